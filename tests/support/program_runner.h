#pragma once
// The real program started from a test: each run in a folder of its own,
// with its home, data and runtime folders inside it, standard output and
// error caught in a file, and the process ended however the test ends; the
// sample game copied in, and helper commands (xdotool) run without a shell.

#include <gtest/gtest.h>

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "support/temp_dir.h"

namespace kit {

namespace fs = std::filesystem;

// The program this build made.
extern const char* const kProgram;

// A short pause between two looks at a running process.
void Nap();

// Runs a command (looked up on PATH) without a shell and gives the first
// line it printed on standard output ("" when it could not be run).
std::string RunCommand(const std::vector<std::string>& args);

// Environment variables set for a run, after the runner's own (so they may
// replace them: SDL_VIDEODRIVER is "offscreen" unless set here).
using Environment = std::vector<std::pair<std::string, std::string>>;

// The lines of a program's output that report an error, leaving out the
// scenes missing from a folder that holds no game (a program started without
// content still builds its first screens, and says what it lacks).
std::string ErrorsBeyondMissingScenes(const std::string& output);

// A fresh temporary folder (TempDir) holding "home", "share" (the data folder) and
// "run"; the program works in the folder itself or in a subfolder of it.
// Every process started is killed at the end if it still runs, and the
// folder is removed.
class ProgramRun : public ::testing::Test {
protected:
    // prefix: the folder's name before the random part; work: the working
    // subfolder, or empty for the folder itself.
    explicit ProgramRun(std::string prefix, std::string work = "")
        : m_prefix(std::move(prefix)), m_work(std::move(work))
    {
    }

    void SetUp() override;
    void TearDown() override;

    fs::path DataFolder() const { return folder / "share"; }
    fs::path WorkFolder() const { return m_work.empty() ? folder : folder / m_work; }

    // Copies the sample game this build generated into the working folder;
    // fails the test when the sample lacks the file of that relative path
    // (contentgen has not run). Call under ASSERT_NO_FATAL_FAILURE.
    void CopySample(const std::string& mustHave);

    // Starts the program with the arguments and environment; what it writes
    // goes to the output file of the run's name.
    pid_t Start(const std::string& name, const std::vector<std::string>& args = {}, const Environment& env = {});

    std::string Output(const std::string& name) const;

    // Waits for the process to end; false when it has not ended in time (the
    // limit only guards against a hang).
    static bool Wait(pid_t pid, int& status, int seconds = 60);

    // Runs the program with the arguments to its end: its exit status, or -1
    // when it did not end normally (killed after the limit, which only
    // guards against a hang).
    int RunToEnd(const std::string& name, const std::vector<std::string>& args, int seconds = 120);

    // Waits until the program says its main loop has started; false when it
    // ended before or did not get there in time.
    bool WaitUntilLooping(pid_t pid, const std::string& name) const;

    // Waits until the program loops, ends it with SIGTERM and expects a
    // normal exit with status zero.
    void StopOnceLooping(pid_t pid, const std::string& name);

    fs::path folder;
    std::vector<pid_t> started;

private:
    std::unique_ptr<TempDir> m_dir;
    std::string m_prefix;
    std::string m_work;
};

}
