// The real program's configuration file and log, each run in a folder of its own.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "support/program_runner.h"

namespace {

using namespace kit;

// Used both to write input files and to check saved ones, so a saved file must begin with exactly
// these bytes, newline included.
const char* kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// The three paths are built from data, which is filled only in SetUp, so they must not be used in
// a constructor.
class ProgramConfig : public ProgramRun {
protected:
    ProgramConfig() : ProgramRun("rqx-config-e2e", "work") {}
    void SetUp() override
    {
        ProgramRun::SetUp();
        data = DataFolder();
    }

    fs::path UserFolder() const { return data / "Vostek's games" / "rqx"; }
    fs::path ConfigFile() const { return UserFolder() / "rqx.xml"; }
    fs::path LogFile() const { return UserFolder() / "rqx.txt"; }

    // Starts the program, lets it reach its main loop and ends it with SIGTERM.
    void RunOnce(const std::string& name) { StopOnceLooping(Start(name), name); }

    fs::path data;
};

// The ids of the file's items; fails when the file is not the store's layout.
std::vector<std::string> SavedIds(const std::string& text)
{
    // The checks are EXPECT, not ASSERT, because an ASSERT can only leave a function that returns
    // void. The ids come back in file order, with duplicates kept.
    std::vector<std::string> ids;
    // A search with rfind from position 0 can match only there, so this is a test for "starts
    // with".
    EXPECT_EQ(text.rfind(kDeclaration, 0), 0u) << text;
    std::string body = text.substr(std::string(kDeclaration).size());
    // A store without items has its inner element self-closed and would not pass the checks below.
    if (body == "<config>\n\t<config/>\n</config>")
        return ids;
    EXPECT_EQ(body.rfind("<config>\n\t<config>\n", 0), 0u) << text;
    const std::string end = "\n\t</config>\n</config>";
    // The size is tested first, since the unsigned subtraction would wrap round for a body shorter
    // than the ending.
    EXPECT_TRUE(body.size() >= end.size() && body.compare(body.size() - end.size(), end.size(), end) == 0) << text;
    // The first group is the id: an item with id "log" and value "false" yields log.
    std::regex item("\t\t<item id=\"([^\"]*)\" value=\"[^\"]*\"/>");
    for (std::sregex_iterator it(body.begin(), body.end(), item), stop; it != stop; ++it)
        ids.push_back((*it)[1]);
    return ids;
}

// Used in both directions: a run without a file may save nothing beyond these keys, and a run with
// other items must add every one of them.
const std::set<std::string> kSavedKeys = {"video.x",      "video.y",      "video.width",  "video.height",
                                          "video.bpp",    "video.window", "music_volume", "sound_volume"};

TEST_F(ProgramConfig, ARunEndedBySigtermLeavesTheConfigurationAndAFramedLog)
{
    RunOnce("run");
    // An ASSERT, because the steps after it read this file.
    ASSERT_TRUE(fs::is_regular_file(ConfigFile())) << Output("run");
    for (const std::string& id : SavedIds(ReadText(ConfigFile()))) {
        EXPECT_TRUE(kSavedKeys.count(id)) << "not a saved key: " << id;
    }
    // No temporary file may be left beside the finished one.
    EXPECT_FALSE(fs::exists(ConfigFile().string() + ".tmp"));

    const std::string log = ReadText(LogFile());
    // The pattern must match the whole log, so nothing may stand before the header or after the
    // end line. [\s\S]* is used because a dot does not match a newline, and [ 0-9][0-9] accepts a
    // day padded with a space, such as " 5".
    const std::regex framed("======== rqx Log: [A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9][0-9] [0-9]{2}:[0-9]{2}:[0-9]{2} "
                            "[0-9]{4} ========\n\n"
                            "[\\s\\S]*Main loop started\n[\\s\\S]*"
                            "\n======== rqx Log end: [A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9][0-9] [0-9]{2}:[0-9]{2}:"
                            "[0-9]{2} [0-9]{4} ========\n");
    EXPECT_TRUE(std::regex_match(log, framed)) << log;
}

TEST_F(ProgramConfig, SettingsOutsideTheBoundKeysAreReadAndWrittenBack)
{
    // "log" = "false": the run writes no log file. Every item of the file
    // stays in it, the ones this run never reads too.
    WriteText(ConfigFile(), std::string(kDeclaration) +
                                "<config>\n\t<config>\n"
                                "\t\t<item id=\"log\" value=\"false\"/>\n"
                                "\t\t<item id=\"hint_recharge_seconds\" value=\"20\"/>\n"
                                "\t\t<item id=\"custom\" value=\"1\"/>\n"
                                "\t</config>\n</config>");
    RunOnce("run");
    EXPECT_FALSE(fs::exists(LogFile()));
    // With the log file off, standard error is the one place left to show that the loop was
    // reached.
    EXPECT_NE(Output("run").find("Main loop started"), std::string::npos) << "messages still reach standard error";
    const std::string saved = ReadText(ConfigFile());
    // Whole items are compared, so a changed value fails as surely as a lost item.
    for (const char* item : {"<item id=\"log\" value=\"false\"/>", "<item id=\"hint_recharge_seconds\" value=\"20\"/>",
                             "<item id=\"custom\" value=\"1\"/>"})
        EXPECT_NE(saved.find(item), std::string::npos) << item << "\n" << saved;
    std::set<std::string> ids;
    for (const std::string& id : SavedIds(saved))
        ids.insert(id);
    // The input held none of these eight keys, so the three items written above must have grown to
    // at least eleven.
    for (const std::string& key : kSavedKeys)
        EXPECT_TRUE(ids.count(key)) << key;
}

TEST_F(ProgramConfig, ACorruptFileIsReportedAndReplacedByAGoodOne)
{
    // The text breaks off inside a value, as a half-written file would, and leaves every element
    // open.
    WriteText(ConfigFile(), std::string(kDeclaration) + "<config>\n\t<config>\n\t\t<item id=\"log\" value=\"fal");
    RunOnce("run");
    EXPECT_NE(Output("run").find("Warning: The configuration file"), std::string::npos) << Output("run");
    EXPECT_TRUE(fs::exists(LogFile())) << "the defaults hold: \"log\" stays on";
    // Read before the log opened, the warning still reaches the log file.
    EXPECT_NE(ReadText(LogFile()).find("Warning: The configuration file"), std::string::npos) << ReadText(LogFile());
    // The ids are not needed; the call is made for its layout checks, which show that the broken
    // text has been replaced by a complete file.
    SavedIds(ReadText(ConfigFile()));
}

TEST_F(ProgramConfig, NamedPipesInPlaceOfItsFilesNeverHoldTheProgram)
{
    // Nothing ever writes into these pipes: a plain open of any of them for
    // reading would wait for ever.
    fs::create_directories(UserFolder());
    // Both pipes must exist before the program starts, so that it meets them on its first attempt
    // to read.
    for (const fs::path& pipe : {ConfigFile(), UserFolder() / "profiles.data"})
        ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0) << pipe;
    RunOnce("run");
    const std::string log = ReadText(LogFile());
    // Each pipe must be reported in the log, so the run has noticed them and not merely got past
    // them.
    EXPECT_NE(log.find(ConfigFile().string() + " is not a regular file"), std::string::npos) << log;
    EXPECT_NE(log.find("profiles.data exists but cannot be read"), std::string::npos) << log;
    EXPECT_TRUE(fs::is_fifo(UserFolder() / "profiles.data")) << "the list is never written over";
}

TEST_F(ProgramConfig, ACopyThatLeavesBecauseAnotherRunsWritesNothingIntoTheDataFolder)
{
    // Only one of the eight saved keys is present, so a save by any of the runs would add the
    // others and change the text.
    const std::string settings = std::string(kDeclaration) +
                                 "<config>\n\t<config>\n"
                                 "\t\t<item id=\"video.window\" value=\"true\"/>\n"
                                 "\t\t<item id=\"hint_recharge_seconds\" value=\"20\"/>\n"
                                 "\t</config>\n</config>";
    WriteText(ConfigFile(), settings);
    pid_t first = Start("first");
    ASSERT_TRUE(WaitUntilLooping(first, "first")) << Output("first");
    // Taken once the first copy is looping, so the files it made while starting are part of the
    // state compared against.
    const auto before = ReadTree(data.string());

    // In the same runtime folder, and in another one (another login on the
    // same home): each leaves with 0 and says why on standard error.
    fs::create_directories(folder / "run2");
    // The empty environment adds no override, so that copy shares the first one's runtime folder.
    // The other gets a separate folder and can meet the first only through the saved games.
    const std::pair<const char*, Environment> copies[] = {
        {"second", {}}, {"elsewhere", {{"XDG_RUNTIME_DIR", (folder / "run2").string()}}}};
    for (const auto& [name, env] : copies) {
        pid_t copy = Start(name, {}, env);
        int status = 0;
        ASSERT_TRUE(Wait(copy, status)) << name << " did not leave";
        ASSERT_TRUE(WIFEXITED(status)) << name;
        EXPECT_EQ(WEXITSTATUS(status), 0) << name;
        EXPECT_NE(Output(name).find("Another copy of the game is running on the saved games in " +
                                    UserFolder().string()),
                  std::string::npos)
            << name << ": " << Output(name);
        // Compared after each copy, so a failure names the one that wrote.
        EXPECT_EQ(ReadTree(data.string()), before) << name << " wrote into the data folder";
    }

    // The running copy killed: its settings are still the file's.
    kill(first, SIGKILL);
    // SIGKILL cannot be caught, so the first copy has no chance to save at its end. An unchanged
    // file therefore shows that neither its start nor the other copies rewrote the settings.
    int status = 0;
    ASSERT_TRUE(Wait(first, status));
    EXPECT_EQ(ReadText(ConfigFile()), settings);
}

TEST_F(ProgramConfig, AnUnwritableDataFolderStillRunsAndLogsToStandardError)
{
    // A file where the data folder should be.
    fs::remove_all(data);
    // With a plain file at this path no folder can be made below it, so the program can create
    // neither its configuration nor its log there.
    WriteText(data, "not a folder");
    RunOnce("run");
    const std::string out = Output("run");
    EXPECT_NE(out.find("Main loop started"), std::string::npos) << out;
    EXPECT_NE(out.find("messages go to standard error only"), std::string::npos) << out;
    // The program must also leave the obstacle as it found it, not replace it with a folder.
    EXPECT_EQ(ReadText(data), "not a folder");
}

TEST_F(ProgramConfig, BuildingPacksDoesNotSaveTheConfiguration)
{
    // With -pack the program is expected to end by itself, so the test waits for the exit instead
    // of using RunOnce, which would stop it with a signal.
    pid_t pid = Start("pack", {"-pack"});
    int status = 0;
    ASSERT_TRUE(Wait(pid, status, 120)) << "no exit after -pack";
    // The folder's presence shows that the run got as far as its user data, so the missing file
    // below means that nothing was saved, not that the program ended too early.
    EXPECT_TRUE(fs::is_directory(UserFolder())) << "loaded as usual";
    EXPECT_FALSE(fs::exists(ConfigFile())) << Output("pack");
}

} // namespace
