// Starts the real program headless, each run in a folder of its own.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <regex>
#include <sstream>
#include <string>

#include "support/program_runner.h"

namespace {

using namespace kit;

// CPU time (clock ticks) the process has used so far.
long CpuTicks(pid_t pid)
{
    std::string stat = ReadText("/proc/" + std::to_string(pid) + "/stat");
    size_t close = stat.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::istringstream in(stat.substr(close + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && in >> field; ++i) {
        if (i == 14)
            utime = std::stol(field);
        if (i == 15)
            stime = std::stol(field);
    }
    return utime + stime;
}

// Whether the process runs the program (it has passed its exec) and has a
// handler of its own for the signal (the SigCgt mask of /proc).
bool CatchesAsTheProgram(pid_t pid, int sig)
{
    std::error_code error;
    const fs::path exe = fs::read_symlink("/proc/" + std::to_string(pid) + "/exe", error);
    if (error || exe != fs::canonical(kProgram, error))
        return false;
    std::smatch m;
    const std::string status = ReadText("/proc/" + std::to_string(pid) + "/status");
    if (!std::regex_search(status, m, std::regex("SigCgt:\\s*([0-9a-fA-F]+)")))
        return false;
    return (std::stoull(m[1], nullptr, 16) >> (sig - 1)) & 1;
}

class Program : public ProgramRun {
protected:
    Program() : ProgramRun("rqx-e2e") {}

    // Waits until the program has entered its main loop and spent some
    // processor time in it.
    bool WaitUntilLooping(pid_t pid, const std::string& name)
    {
        if (!ProgramRun::WaitUntilLooping(pid, name))
            return false;
        long start = CpuTicks(pid);
        for (int j = 0; j < 60 * 200; ++j) {
            if (CpuTicks(pid) >= start + 2)
                return true;
            Nap();
        }
        return false;
    }

    long FramesRun(const std::string& name)
    {
        std::smatch m;
        std::string out = Output(name);
        if (!std::regex_search(out, m, std::regex("Main loop ended after ([0-9]+) frames")))
            return -1;
        return std::stol(m[1]);
    }
};

TEST_F(Program, RunsFramesUntilATerminationSignalThenExitsWithZero)
{
    // A kill or a service's stop, Ctrl+C, the terminal closed or a logout:
    // each ends the program in order, which writes the configuration last.
    const fs::path config = DataFolder() / "Vostek's games" / "rqx" / "rqx.xml";
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        std::string name = "first" + std::to_string(sig);
        fs::remove(config);
        pid_t pid = Start(name);
        ASSERT_TRUE(WaitUntilLooping(pid, name)) << Output(name);
        // SIGQUIT keeps its default (a core dump): nothing catches it.
        EXPECT_TRUE(CatchesAsTheProgram(pid, sig)) << sig;
        EXPECT_FALSE(CatchesAsTheProgram(pid, SIGQUIT));
        ASSERT_EQ(kill(pid, sig), 0);
        int status = 0;
        ASSERT_TRUE(Wait(pid, status)) << "no exit after signal " << sig;
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_GT(FramesRun(name), 0) << Output(name);
        EXPECT_TRUE(fs::is_regular_file(config)) << sig << Output(name);
        EXPECT_EQ(ErrorsBeyondMissingScenes(Output(name)), "") << Output(name);
    }
}

TEST_F(Program, ATerminationSignalAtAnyPointOfStartUpEndsInOrderWithZero)
{
    // From the moment the program catches the signal (before its static
    // objects, so before the crash handler, the configuration, the log and
    // the window) to the main loop: every point ends with code 0. (Before
    // it, only the loader and the libraries' own initialisers run; that the
    // handler is in place before main is shown by the window unit tests.)
    for (int sig : {SIGTERM, SIGINT}) {
        for (long delayMs : {0L, 3L, 10L, 30L, 80L, 200L}) {
            const std::string name = "start" + std::to_string(sig) + "-" + std::to_string(delayMs);
            pid_t pid = Start(name);
            bool caught = false;
            for (int i = 0; i < 60 * 1000 && !caught; ++i) {
                caught = CatchesAsTheProgram(pid, sig);
                if (!caught && waitpid(pid, nullptr, WNOHANG) != 0)
                    break;
                if (!caught) {
                    timespec ts{0, 1000 * 1000};
                    nanosleep(&ts, nullptr);
                }
            }
            ASSERT_TRUE(caught) << name << Output(name);
            timespec delay{0, delayMs * 1000 * 1000};
            nanosleep(&delay, nullptr);
            ASSERT_EQ(kill(pid, sig), 0);
            int status = 0;
            ASSERT_TRUE(Wait(pid, status)) << name << ": no exit after the signal";
            ASSERT_TRUE(WIFEXITED(status)) << name << ": ended by signal "
                                           << (WIFSIGNALED(status) ? WTERMSIG(status) : 0) << Output(name);
            EXPECT_EQ(WEXITSTATUS(status), 0) << name;
            EXPECT_EQ(ErrorsBeyondMissingScenes(Output(name)), "") << name << Output(name);
        }
    }
}

TEST_F(Program, SecondInstanceLeavesAtOnceWithoutAWindow)
{
    pid_t first = Start("first");
    ASSERT_TRUE(WaitUntilLooping(first, "first")) << Output("first");
    const fs::path logFile = DataFolder() / "Vostek's games" / "rqx" / "rqx.txt";
    const std::string firstLog = ReadText(logFile);
    ASSERT_NE(firstLog.find("Main loop started"), std::string::npos) << firstLog;

    pid_t second = Start("second");
    int status = 0;
    ASSERT_TRUE(Wait(second, status)) << "the second instance did not leave";
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // It neither opened a window nor ran a loop, and the running instance's
    // log still holds every line it wrote; the second speaks on its own
    // standard error only.
    EXPECT_EQ(Output("second").find("Main loop started"), std::string::npos) << Output("second");
    EXPECT_NE(Output("second").find("belongs to a running instance"), std::string::npos) << Output("second");
    EXPECT_NE(Output("second").find("Another copy of the game is running"), std::string::npos) << Output("second");
    EXPECT_EQ(ReadText(logFile).rfind(firstLog, 0), 0u) << ReadText(logFile);

    // Another login on the same home (or a remote one): a runtime folder of
    // its own, the same saved games. It leaves as the second did, saying why
    // on its standard error (the log file stays the running copy's).
    const Environment otherLogin = {{"XDG_RUNTIME_DIR", (folder / "run2").string()}};
    fs::create_directories(folder / "run2");
    pid_t elsewhere = Start("elsewhere", {}, otherLogin);
    ASSERT_TRUE(Wait(elsewhere, status)) << "the copy of the other login did not leave";
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const fs::path savedGames = DataFolder() / "Vostek's games" / "rqx";
    EXPECT_EQ(Output("elsewhere").find("Main loop started"), std::string::npos) << Output("elsewhere");
    EXPECT_NE(Output("elsewhere").find("Another copy of the game is running on the saved games in " +
                                       savedGames.string()),
              std::string::npos)
        << Output("elsewhere");
    EXPECT_EQ(ReadText(logFile).rfind(firstLog, 0), 0u) << ReadText(logFile);

    EXPECT_EQ(waitpid(first, nullptr, WNOHANG), 0) << "the first instance still runs";
    ASSERT_EQ(kill(first, SIGTERM), 0);
    ASSERT_TRUE(Wait(first, status));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    // With the first gone, a new start runs again, the other login's too.
    pid_t third = Start("third", {}, otherLogin);
    ASSERT_TRUE(WaitUntilLooping(third, "third")) << Output("third");
    // Killed, it leaves its locks behind as files only: the next start runs.
    kill(third, SIGKILL);
    ASSERT_TRUE(Wait(third, status));
    pid_t fourth = Start("fourth");
    ASSERT_TRUE(WaitUntilLooping(fourth, "fourth")) << Output("fourth");
    kill(fourth, SIGTERM);
    ASSERT_TRUE(Wait(fourth, status));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}
