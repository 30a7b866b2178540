/*
 * Starts child processes with fork and exec and follows them by polling. ProgramRun keeps one
 * temporary folder for each test: SetUp makes it, Start sends a run's output to a file there and
 * records the pid, and TearDown kills what still runs before removing the folder. The waiting
 * methods share that pid and file: waitpid with WNOHANG tells whether the child has ended, and
 * Output rereads the file to see how far it got. A pid is reaped once, by whichever method first
 * sees it end.
 */
#include "support/program_runner.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "support/sample_content.h"

namespace kit {

const char* const kProgram = RQX_BINARY_DIR "/rqx";

void Nap()
{
    // Five milliseconds, so 200 naps make about one second; the polling loops count their limits
    // this way.
    timespec ts{0, 5 * 1000 * 1000};
    nanosleep(&ts, nullptr);
}

std::string RunCommand(const std::vector<std::string>& args)
{
    if (args.empty())
        return "";
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return "";
    const pid_t pid = fork();
    if (pid == 0) {
        // Only standard output goes into the pipe; what the command writes to standard error stays
        // with the test's own.
        dup2(pipeFds[1], 1);
        close(pipeFds[0]);
        close(pipeFds[1]);
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        // Reached only when execvp failed. _exit leaves without running the exit handlers and
        // stream buffers copied from the test process.
        _exit(127);
    }
    // The parent must drop its write end, or read would never report the end of the output and the
    // loop below would hang.
    close(pipeFds[1]);
    std::string out;
    char buffer[256];
    ssize_t n;
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0)
        out.append(buffer, size_t(n));
    close(pipeFds[0]);
    // After a failed fork pid is -1, and waitpid(-1) would reap any other child of the test.
    if (pid > 0)
        waitpid(pid, nullptr, 0);
    const size_t end = out.find('\n');
    return end == std::string::npos ? out : out.substr(0, end);
}

void ProgramRun::SetUp()
{
    m_dir = std::make_unique<TempDir>(m_prefix);
    ASSERT_FALSE(m_dir->Path().empty());
    folder = m_dir->Path();
    for (const char* sub : {"home", "share", "run"})
        fs::create_directories(folder / sub);
    fs::create_directories(WorkFolder());
}

void ProgramRun::TearDown()
{
    // A result of 0 means still running. A child reaped earlier gives -1, so its pid, which the
    // system may have reused, is not signalled.
    for (pid_t p : started)
        if (p > 0 && waitpid(p, nullptr, WNOHANG) == 0) {
            kill(p, SIGKILL);
            waitpid(p, nullptr, 0);
        }
    m_dir.reset();
}

void ProgramRun::CopySample(const std::string& mustHave)
{
    const std::string folder = SampleFolder();
    ASSERT_FALSE(folder.empty());
    const fs::path sample = folder;
    ASSERT_TRUE(fs::exists(sample / mustHave)) << "the sample game has no " << (sample / mustHave);
    fs::create_directories(WorkFolder());
    fs::copy(sample, WorkFolder(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

pid_t ProgramRun::Start(const std::string& name, const std::vector<std::string>& args, const Environment& env)
{
    const fs::path out = folder / (name + ".err");
    const fs::path work = WorkFolder();
    pid_t pid = fork();
    // The child exits with 120, 121 or 122 when the folder, the output file or the program itself
    // fails, so RunToEnd's result tells which step went wrong.
    if (pid == 0) {
        if (chdir(work.c_str()) != 0)
            _exit(120);
        int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0)
            _exit(121);
        dup2(fd, 1);
        dup2(fd, 2);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("HOME", (folder / "home").c_str(), 1);
        setenv("XDG_DATA_HOME", DataFolder().c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (folder / "run").c_str(), 1);
        // The program draws as fast as it can, on the wall clock: software
        // OpenGL draws on one thread, so the program takes one processor and
        // leaves the others to the tests beside it.
        setenv("LP_NUM_THREADS", "1", 1);
        // Set last with overwrite on, so a caller's value wins over the defaults above.
        for (const auto& [variable, value] : env)
            setenv(variable.c_str(), value.c_str(), 1);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(kProgram));
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(kProgram, argv.data());
        _exit(122);
    }
    started.push_back(pid);
    return pid;
}

std::string ErrorsBeyondMissingScenes(const std::string& output)
{
    std::string errors;
    size_t start = 0;
    while (start < output.size()) {
        size_t end = output.find('\n', start);
        if (end == std::string::npos)
            end = output.size();
        const std::string line = output.substr(start, end - start);
        if (line.find("Error") != std::string::npos && line.find("is missing or could not be read") == std::string::npos)
            errors += line + "\n";
        // A last line without a newline has end at output.size(), so start passes the size and the
        // loop stops.
        start = end + 1;
    }
    return errors;
}

std::string ProgramRun::Output(const std::string& name) const
{
    return ReadText(folder / (name + ".err"));
}

bool ProgramRun::Wait(pid_t pid, int& status, int seconds)
{
    for (int i = 0; i < seconds * 200; ++i) {
        if (waitpid(pid, &status, WNOHANG) == pid)
            return true;
        Nap();
    }
    return false;
}

int ProgramRun::RunToEnd(const std::string& name, const std::vector<std::string>& args, int seconds)
{
    const pid_t pid = Start(name, args);
    int status = 0;
    if (Wait(pid, status, seconds))
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Killed and reaped here, so TearDown finds nothing left to do for this pid.
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}

bool ProgramRun::WaitUntilLooping(pid_t pid, const std::string& name) const
{
    for (int i = 0; i < 60 * 200; ++i) {
        // Anything but 0 means the process has ended, and this call has then reaped it: its exit
        // status can't be read afterwards.
        if (waitpid(pid, nullptr, WNOHANG) != 0)
            return false;
        if (Output(name).find("Main loop started") != std::string::npos)
            return true;
        Nap();
    }
    return false;
}

void ProgramRun::StopOnceLooping(pid_t pid, const std::string& name)
{
    // The wait comes first so that SIGTERM reaches a program already in its main loop and not one
    // still starting.
    ASSERT_TRUE(WaitUntilLooping(pid, name)) << Output(name);
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    int status = 0;
    ASSERT_TRUE(Wait(pid, status)) << "no exit after SIGTERM";
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}
