// The real program's graphics device, seen from outside: the display mode it
// opens for the saved settings, in a folder of its own for each run.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const char* kProgram = RQX_BINARY_DIR "/rqx";

void Nap()
{
    timespec ts{0, 5 * 1000 * 1000};
    nanosleep(&ts, nullptr);
}

std::string ReadFile(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class ProgramDisplay : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/rqx-render-e2e-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        for (const char* sub : {"home", "share", "run", "work"})
            fs::create_directories(folder / sub);
    }
    void TearDown() override
    {
        if (pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    fs::path ConfigFile() const { return folder / "share" / "Vostek's games" / "rqx" / "rqx.xml"; }
    std::string Output() const { return ReadFile(folder / "out.txt"); }

    void WriteConfig(const std::string& items)
    {
        fs::create_directories(ConfigFile().parent_path());
        std::ofstream out(ConfigFile(), std::ios::binary);
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config>\n\t<config>\n" << items
            << "\t</config>\n</config>\n";
    }

    void Start()
    {
        pid = fork();
        if (pid == 0) {
            if (chdir((folder / "work").c_str()) != 0)
                _exit(120);
            int fd = open((folder / "out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (fd < 0)
                _exit(121);
            dup2(fd, 1);
            dup2(fd, 2);
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            setenv("HOME", (folder / "home").c_str(), 1);
            setenv("XDG_DATA_HOME", (folder / "share").c_str(), 1);
            setenv("XDG_RUNTIME_DIR", (folder / "run").c_str(), 1);
            execl(kProgram, kProgram, static_cast<char*>(nullptr));
            _exit(122);
        }
    }

    // Waits (bounded only against a hang) until the loop runs, then asks the
    // program to end and waits for it.
    void RunUntilLooping()
    {
        bool looping = false;
        for (int i = 0; i < 60 * 200 && !looping; ++i) {
            if (waitpid(pid, nullptr, WNOHANG) != 0)
                break;
            looping = Output().find("Main loop started") != std::string::npos;
            if (!looping)
                Nap();
        }
        ASSERT_TRUE(looping) << Output();
        ASSERT_EQ(kill(pid, SIGTERM), 0);
        int status = 0;
        bool ended = false;
        for (int i = 0; i < 60 * 200 && !ended; ++i) {
            ended = waitpid(pid, &status, WNOHANG) == pid;
            if (!ended)
                Nap();
        }
        ASSERT_TRUE(ended);
        pid = -1;
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }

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

    fs::path folder;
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
    EXPECT_EQ(Output().find("Error"), std::string::npos) << Output();

    // The wanted settings are saved, not the size the screen allowed.
    const std::string saved = ReadFile(ConfigFile());
    EXPECT_NE(saved.find("<item id=\"video.window\" value=\"true\"/>"), std::string::npos) << saved;
    EXPECT_NE(saved.find("<item id=\"video.width\" value=\"1024\"/>"), std::string::npos) << saved;
    EXPECT_NE(saved.find("<item id=\"video.height\" value=\"768\"/>"), std::string::npos) << saved;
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
    const std::string saved = ReadFile(ConfigFile());
    EXPECT_NE(saved.find("<item id=\"video.window\" value=\"false\"/>"), std::string::npos) << saved;
}

} // namespace
