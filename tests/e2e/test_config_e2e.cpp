// The real program's configuration file and log, each run in a folder of its own.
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
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const char* kProgram = RQX_BINARY_DIR "/rqx";
const char* kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// Sleeps 5 ms. Wait and WaitUntilLooping count 200 naps as one second, so the length and that
// factor must change together.
void Nap()
{
    timespec ts{0, 5 * 1000 * 1000};
    nanosleep(&ts, nullptr);
}

// A file that cannot be opened gives an empty string, so a caller may poll a file that does not
// exist yet.
std::string ReadFile(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const fs::path& p, const std::string& text)
{
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

// Gives each test a temporary folder and starts the program with its home, data and runtime
// folders inside it, so runs share nothing with the user's files. Every child's process id is kept
// for TearDown.
class ProgramConfig : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the final name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/rqx-config-e2e-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        data = folder / "share";
        fs::create_directories(folder / "home");
        fs::create_directories(data);
        fs::create_directories(folder / "run");
        fs::create_directories(folder / "work");
    }
    void TearDown() override
    {
        // WNOHANG gives 0 only for a child that still runs. One that a test has already waited for
        // gives -1 and is left alone, since its id may belong to another process by now. The p > 0
        // test keeps out the -1 of a failed fork, which kill would take as every process it may
        // signal.
        for (pid_t p : started)
            if (p > 0 && waitpid(p, nullptr, WNOHANG) == 0) {
                kill(p, SIGKILL);
                waitpid(p, nullptr, 0);
            }
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    fs::path UserFolder() const { return data / "Vostek's games" / "rqx"; }
    fs::path ConfigFile() const { return UserFolder() / "rqx.xml"; }
    fs::path LogFile() const { return UserFolder() / "rqx.txt"; }

    // Forks and runs the program with its output going to a file named after the run, and returns
    // without waiting. Exit codes 120, 121 and 122 mean that the child failed at chdir, open or
    // execv, before any program code ran.
    pid_t Start(const std::string& name, const std::vector<std::string>& args = {})
    {
        fs::path out = folder / (name + ".err");
        pid_t pid = fork();
        if (pid == 0) {
            if (chdir((folder / "work").c_str()) != 0)
                _exit(120);
            int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (fd < 0)
                _exit(121);
            dup2(fd, 1);
            dup2(fd, 2);
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            setenv("HOME", (folder / "home").c_str(), 1);
            setenv("XDG_DATA_HOME", data.c_str(), 1);
            setenv("XDG_RUNTIME_DIR", (folder / "run").c_str(), 1);
            std::vector<char*> argv;
            argv.push_back(const_cast<char*>(kProgram));
            // The pointers refer to the strings in args, which live until execv replaces the
            // process; execv needs the null pointer at the end.
            for (const std::string& a : args)
                argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(kProgram, argv.data());
            // _exit skips the exit handlers and stream buffers copied from the test process, which
            // exit would run and flush a second time.
            _exit(122);
        }
        started.push_back(pid);
        return pid;
    }

    std::string Output(const std::string& name) { return ReadFile(folder / (name + ".err")); }

    // Waits for the process to end; false when it has not ended in time (the
    // limit only guards against a hang).
    bool Wait(pid_t pid, int& status, int seconds = 60)
    {
        for (int i = 0; i < seconds * 200; ++i) {
            if (waitpid(pid, &status, WNOHANG) == pid)
                return true;
            Nap();
        }
        return false;
    }

    // Polls the captured output for the line that marks the main loop; false when the process ends
    // first or 60 seconds of naps pass.
    bool WaitUntilLooping(pid_t pid, const std::string& name)
    {
        for (int i = 0; i < 60 * 200; ++i) {
            // Anything but 0 means that the child is gone; its status is discarded here.
            if (waitpid(pid, nullptr, WNOHANG) != 0)
                return false;
            if (Output(name).find("Main loop started") != std::string::npos)
                return true;
            Nap();
        }
        return false;
    }

    // Starts the program, lets it reach its main loop and ends it with SIGTERM.
    void RunOnce(const std::string& name)
    {
        pid_t pid = Start(name);
        ASSERT_TRUE(WaitUntilLooping(pid, name)) << Output(name);
        ASSERT_EQ(kill(pid, SIGTERM), 0);
        int status = 0;
        ASSERT_TRUE(Wait(pid, status)) << "no exit after SIGTERM";
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }

    fs::path folder;
    fs::path data;
    std::vector<pid_t> started;
};

// The ids of the file's items; fails when the file is not the store's layout.
std::vector<std::string> SavedIds(const std::string& text)
{
    std::vector<std::string> ids;
    EXPECT_EQ(text.rfind(kDeclaration, 0), 0u) << text;
    std::string body = text.substr(std::string(kDeclaration).size());
    if (body == "<config>\n\t<config/>\n</config>")
        return ids;
    EXPECT_EQ(body.rfind("<config>\n\t<config>\n", 0), 0u) << text;
    const std::string end = "\n\t</config>\n</config>";
    // The size is compared first, because the unsigned subtraction would wrap for a body shorter
    // than the ending.
    EXPECT_TRUE(body.size() >= end.size() && body.compare(body.size() - end.size(), end.size(), end) == 0) << text;
    std::regex item("\t\t<item id=\"([^\"]*)\" value=\"[^\"]*\"/>");
    for (std::sregex_iterator it(body.begin(), body.end(), item), stop; it != stop; ++it)
        ids.push_back((*it)[1]);
    return ids;
}

// The only ids a saved file may hold. The tests check that nothing else appears, not that all
// eight are present.
const std::set<std::string> kSavedKeys = {"video.x",      "video.y",      "video.width",  "video.height",
                                          "video.bpp",    "video.window", "music_volume", "sound_volume"};

TEST_F(ProgramConfig, ARunEndedBySigtermLeavesTheConfigurationAndAFramedLog)
{
    RunOnce("run");
    ASSERT_TRUE(fs::is_regular_file(ConfigFile())) << Output("run");
    for (const std::string& id : SavedIds(ReadFile(ConfigFile())))
        EXPECT_TRUE(kSavedKeys.count(id)) << "not a saved key: " << id;
    EXPECT_FALSE(fs::exists(ConfigFile().string() + ".tmp"));

    const std::string log = ReadFile(LogFile());
    // [\s\S]* is used because a dot does not match line ends here. A one-digit day is padded with
    // a blank, hence [ 0-9][0-9].
    const std::regex framed("======== rqx Log: [A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9][0-9] [0-9]{2}:[0-9]{2}:[0-9]{2} "
                            "[0-9]{4} ========\n\n"
                            "[\\s\\S]*Main loop started\n[\\s\\S]*"
                            "\n======== rqx Log end: [A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9][0-9] [0-9]{2}:[0-9]{2}:"
                            "[0-9]{2} [0-9]{4} ========\n");
    // regex_match must cover the whole file, so text before the header or after the footer fails
    // too.
    EXPECT_TRUE(std::regex_match(log, framed)) << log;
}

TEST_F(ProgramConfig, SettingsOutsideTheSavedKeysAreReadButNotWrittenBack)
{
    // "log" = "false": the run writes no log file, and the item is dropped
    // from the file at the end.
    WriteFile(ConfigFile(), std::string(kDeclaration) +
                                "<config>\n\t<config>\n"
                                "\t\t<item id=\"log\" value=\"false\"/>\n"
                                "\t\t<item id=\"custom\" value=\"1\"/>\n"
                                "\t</config>\n</config>");
    RunOnce("run");
    EXPECT_FALSE(fs::exists(LogFile()));
    EXPECT_NE(Output("run").find("Main loop started"), std::string::npos) << "messages still reach standard error";
    const std::string saved = ReadFile(ConfigFile());
    EXPECT_EQ(saved.find("\"log\""), std::string::npos) << saved;
    EXPECT_EQ(saved.find("custom"), std::string::npos) << saved;
    for (const std::string& id : SavedIds(saved))
        EXPECT_TRUE(kSavedKeys.count(id)) << id;
}

TEST_F(ProgramConfig, ACorruptFileIsReportedAndReplacedByAGoodOne)
{
    // The file breaks off inside the value, before the item and both elements are closed.
    WriteFile(ConfigFile(), std::string(kDeclaration) + "<config>\n\t<config>\n\t\t<item id=\"log\" value=\"fal");
    RunOnce("run");
    EXPECT_NE(Output("run").find("Warning: The configuration file"), std::string::npos) << Output("run");
    EXPECT_TRUE(fs::exists(LogFile())) << "the defaults hold: \"log\" stays on";
    SavedIds(ReadFile(ConfigFile()));
}

TEST_F(ProgramConfig, ASecondInstanceSavesTheConfigurationToo)
{
    pid_t first = Start("first");
    ASSERT_TRUE(WaitUntilLooping(first, "first")) << Output("first");
    // With no file at this point, the one found after the second run can only be the second's, as
    // the first has not been asked to end.
    ASSERT_FALSE(fs::exists(ConfigFile())) << "the first saves only at its end";

    pid_t second = Start("second");
    int status = 0;
    ASSERT_TRUE(Wait(second, status)) << "the second instance did not leave";
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(fs::is_regular_file(ConfigFile()));

    kill(first, SIGTERM);
    ASSERT_TRUE(Wait(first, status));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST_F(ProgramConfig, AnUnwritableDataFolderStillRunsAndLogsToStandardError)
{
    // A file where the data folder should be.
    fs::remove_all(data);
    WriteFile(data, "not a folder");
    RunOnce("run");
    const std::string out = Output("run");
    EXPECT_NE(out.find("Main loop started"), std::string::npos) << out;
    EXPECT_NE(out.find("messages go to standard error only"), std::string::npos) << out;
    EXPECT_EQ(ReadFile(data), "not a folder");
}

TEST_F(ProgramConfig, BuildingPacksDoesNotSaveTheConfiguration)
{
    pid_t pid = Start("pack", {"-pack"});
    int status = 0;
    ASSERT_TRUE(Wait(pid, status, 120)) << "no exit after -pack";
    // The folder shows that start-up got as far as the user folder, so the missing file is not due
    // to an earlier exit.
    EXPECT_TRUE(fs::is_directory(UserFolder())) << "loaded as usual";
    EXPECT_FALSE(fs::exists(ConfigFile())) << Output("pack");
}

} // namespace
