// The real program's graphics device, seen from outside: the display mode it
// opens for the saved settings, in a folder of its own for each run.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "support/program_runner.h"

namespace {

using namespace kit;

class ProgramDisplay : public ProgramRun {
protected:
    ProgramDisplay() : ProgramRun("rqx-render-e2e", "work") {}

    fs::path ConfigFile() const { return DataFolder() / "Vostek's games" / "rqx" / "rqx.xml"; }
    std::string Output() const { return ProgramRun::Output("run"); }

    void WriteConfig(const std::string& items)
    {
        WriteText(ConfigFile(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config>\n\t<config>\n" + items +
                                    "\t</config>\n</config>\n");
    }

    void Start() { pid = ProgramRun::Start("run"); }

    // Waits (bounded only against a hang) until the loop runs, then asks the
    // program to end and waits for it.
    void RunUntilLooping() { StopOnceLooping(pid, "run"); }

    // The back-buffer size and kind the device reported.
    bool DisplayMode(int& width, int& height, std::string& kind) const
    {
        std::smatch m;
        const std::string out = Output();
        if (!std::regex_search(out, m, std::regex("Display mode ([0-9]+)x([0-9]+) (windowed|full screen)")))
            return false;
        width = std::stoi(m[1]);
        height = std::stoi(m[2]);
        kind = m[3];
        return true;
    }

    pid_t pid = -1;
};

TEST_F(ProgramDisplay, AWindowAsTheSettingsAskShrunkBelowTheScreenAt4To3)
{
    WriteConfig("\t\t<item id=\"video.window\" value=\"true\"/>\n");
    Start();
    RunUntilLooping();
    int width = 0, height = 0;
    std::string kind;
    ASSERT_TRUE(DisplayMode(width, height, kind)) << Output();
    EXPECT_EQ(kind, "windowed");
    EXPECT_LE(width, 1024);
    EXPECT_GT(width, 0);
    EXPECT_EQ(height, width * 3 / 4) << "4:3";
    EXPECT_EQ(ErrorsBeyondMissingScenes(Output()), "") << Output();

    // The wanted settings are saved, not the size the screen allowed.
    const std::string saved = ReadText(ConfigFile());
    EXPECT_NE(saved.find("<item id=\"video.window\" value=\"true\"/>"), std::string::npos) << saved;
    EXPECT_NE(saved.find("<item id=\"video.width\" value=\"1024\"/>"), std::string::npos) << saved;
    EXPECT_NE(saved.find("<item id=\"video.height\" value=\"768\"/>"), std::string::npos) << saved;
}

TEST_F(ProgramDisplay, StartUpLinesNameTheDriverTheRendererAndTheRootsFound)
{
    // Started in a folder with "data" but without "localization".
    WriteText(WorkFolder() / "data" / "a.txt", "a");
    Start();
    RunUntilLooping();
    const std::string out = Output();
    std::smatch m;
    ASSERT_TRUE(std::regex_search(out, m, std::regex("Video driver offscreen, OpenGL renderer ([^\n]+), version "
                                                     "([0-9]+\\.[0-9]+)[^\n]*\n(Display mode [^\n]+)")))
        << out;
    EXPECT_FALSE(m[1].str().empty());
    const std::string work = fs::canonical(WorkFolder()).string();
    EXPECT_NE(out.find("Resource root \"data\": folder " + work + "/data, 1 resources"), std::string::npos) << out;
    EXPECT_NE(out.find("Warning: Resource root \"localization\" not found: " + work +
                       "/localization is neither a folder nor a pack file"),
              std::string::npos)
        << out;
}

TEST_F(ProgramDisplay, FullScreenByDefault)
{
    Start();
    RunUntilLooping();
    int width = 0, height = 0;
    std::string kind;
    ASSERT_TRUE(DisplayMode(width, height, kind)) << Output();
    EXPECT_EQ(kind, "full screen");
    EXPECT_GT(width, 0);
    EXPECT_GT(height, 0);
    const std::string saved = ReadText(ConfigFile());
    EXPECT_NE(saved.find("<item id=\"video.window\" value=\"false\"/>"), std::string::npos) << saved;
}

} // namespace
