// Starts the real program headless, each run in a folder of its own.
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
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// CPU time (clock ticks) the process has used so far.
long CpuTicks(pid_t pid)
{
    std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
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

class Program : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/rqx-e2e-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        fs::create_directories(folder / "home");
        fs::create_directories(folder / "share");
        fs::create_directories(folder / "run");
    }
    void TearDown() override
    {
        for (pid_t p : started)
            if (p > 0 && waitpid(p, nullptr, WNOHANG) == 0) {
                kill(p, SIGKILL);
                waitpid(p, nullptr, 0);
            }
        fs::remove_all(folder);
    }

    pid_t Start(const std::string& name)
    {
        fs::path log = folder / (name + ".err");
        pid_t pid = fork();
        if (pid == 0) {
            if (chdir(folder.c_str()) != 0)
                _exit(120);
            int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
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
        started.push_back(pid);
        return pid;
    }

    std::string Output(const std::string& name) { return ReadFile(folder / (name + ".err")); }

    // Waits for the process to end; false when it has not ended in time (the
    // limit only guards against a hang).
    bool Wait(pid_t pid, int& status, int seconds = 60)
    {
        for (int i = 0; i < seconds * 200; ++i) {
            pid_t r = waitpid(pid, &status, WNOHANG);
            if (r == pid)
                return true;
            Nap();
        }
        return false;
    }

    // Waits until the program has entered its main loop and spent some
    // processor time in it.
    bool WaitUntilLooping(pid_t pid, const std::string& name)
    {
        for (int i = 0; i < 60 * 200; ++i) {
            if (waitpid(pid, nullptr, WNOHANG) != 0)
                return false;
            if (Output(name).find("Main loop started") != std::string::npos) {
                long start = CpuTicks(pid);
                for (int j = 0; j < 60 * 200; ++j) {
                    if (CpuTicks(pid) >= start + 2)
                        return true;
                    Nap();
                }
                return false;
            }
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

    fs::path folder;
    std::vector<pid_t> started;
};

TEST_F(Program, RunsFramesUntilATerminationSignalThenExitsWithZero)
{
    for (int sig : {SIGTERM, SIGINT}) {
        std::string name = "first" + std::to_string(sig);
        pid_t pid = Start(name);
        ASSERT_TRUE(WaitUntilLooping(pid, name)) << Output(name);
        ASSERT_EQ(kill(pid, sig), 0);
        int status = 0;
        ASSERT_TRUE(Wait(pid, status)) << "no exit after signal " << sig;
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_GT(FramesRun(name), 0) << Output(name);
        EXPECT_EQ(Output(name).find("Error"), std::string::npos) << Output(name);
    }
}

TEST_F(Program, SecondInstanceLeavesAtOnceWithoutAWindow)
{
    pid_t first = Start("first");
    ASSERT_TRUE(WaitUntilLooping(first, "first")) << Output("first");

    pid_t second = Start("second");
    int status = 0;
    ASSERT_TRUE(Wait(second, status)) << "the second instance did not leave";
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(Output("second"), "") << "it neither opened a window nor ran a loop";

    EXPECT_EQ(waitpid(first, nullptr, WNOHANG), 0) << "the first instance still runs";
    ASSERT_EQ(kill(first, SIGTERM), 0);
    ASSERT_TRUE(Wait(first, status));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    // With the first gone, a new start runs again.
    pid_t third = Start("third");
    ASSERT_TRUE(WaitUntilLooping(third, "third")) << Output("third");
    kill(third, SIGTERM);
    ASSERT_TRUE(Wait(third, status));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}
