// The real program in pack mode, each run in a folder of its own.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const char* kProgram = RQX_BINARY_DIR "/rqx";

using Bytes = std::vector<char>;

Bytes ReadBytes(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteText(const fs::path& p, const std::string& text)
{
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

class PackMode : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/rqx-pack-e2e-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        for (const char* d : {"home", "share", "run"})
            fs::create_directories(folder / d);
        WriteText(folder / "data/menu.xml", "<menu title=\"Start\"><item name=\"play\"/></menu>");
        WriteText(folder / "data/ui/readme.txt", "A file of no particular kind.\n");
        WriteText(folder / "data/ui/Notes.TXT", "Upper-case names are lowered.\n");
        std::string big;
        std::mt19937 rng(7);
        for (int i = 0; i < 300000; ++i)
            big += char('a' + rng() % 26);
        WriteText(folder / "data/levels/level1.bin", big);
        WriteText(folder / "localization/menu.xml", "<menu title=\"Debut\"/>");
        WriteText(folder / "localization/texts.xml", "<group name=\"texts\"/>");
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    // Runs the program with one argument to its end; the exit status, or -1
    // when it did not end normally (the wait limit only guards against a hang).
    int Run(const std::string& argument, const std::string& name)
    {
        const fs::path log = folder / (name + ".err");
        const pid_t pid = fork();
        if (pid == 0) {
            if (chdir(folder.c_str()) != 0)
                _exit(120);
            const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (fd < 0)
                _exit(121);
            dup2(fd, 1);
            dup2(fd, 2);
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            setenv("HOME", (folder / "home").c_str(), 1);
            setenv("XDG_DATA_HOME", (folder / "share").c_str(), 1);
            setenv("XDG_RUNTIME_DIR", (folder / "run").c_str(), 1);
            execl(kProgram, kProgram, argument.c_str(), static_cast<char*>(nullptr));
            _exit(122);
        }
        int status = 0;
        for (int i = 0; i < 120 * 100; ++i) {
            if (waitpid(pid, &status, WNOHANG) == pid)
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            timespec ts{0, 10 * 1000 * 1000};
            nanosleep(&ts, nullptr);
        }
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return -1;
    }

    std::string Output(const std::string& name)
    {
        std::ifstream in(folder / (name + ".err"));
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path folder;
};

} // namespace

TEST_F(PackMode, WritesBothPacksThatASecondRunMountsInPlaceOfTheFolders)
{
    ASSERT_EQ(Run("-pack", "first"), 0) << Output("first");
    const Bytes data = ReadBytes(folder / "my_data");
    const Bytes localization = ReadBytes(folder / "my_localization");
    ASSERT_GT(data.size(), 4u);
    ASSERT_GT(localization.size(), 4u);
    EXPECT_EQ(std::string(data.begin(), data.begin() + 4), "RDFZ");
    EXPECT_EQ(std::string(localization.begin(), localization.begin() + 4), "RDFZ");
    EXPECT_FALSE(fs::exists(folder / "my_data.tmp"));
    EXPECT_FALSE(fs::exists(folder / "my_localization.tmp"));
    EXPECT_LT(data.size(), 300000u); // the large level was compressed
    EXPECT_EQ(Output("first").find("Could not write the pack file"), std::string::npos) << Output("first");

    // The packs take the folders' places; the folders are out of reach.
    fs::rename(folder / "data", folder / "data.folder");
    fs::rename(folder / "localization", folder / "localization.folder");
    fs::rename(folder / "my_data", folder / "data");
    fs::rename(folder / "my_localization", folder / "localization");

    // "-pack" inside a longer word switches the same mode on. Packing the
    // mounted packs again gives the same bytes only if the second run found
    // every resource, with its kind and its bytes, in the packs.
    ASSERT_EQ(Run("rebuild-packs", "second"), 0) << Output("second");
    EXPECT_TRUE(ReadBytes(folder / "my_data") == data);
    EXPECT_TRUE(ReadBytes(folder / "my_localization") == localization);
}

TEST_F(PackMode, AFailedWriteGivesAnErrorExitAndNoPack)
{
    fs::create_directories(folder / "my_data.tmp"); // the temporary file cannot be made
    const int status = Run("-pack", "failing");
    EXPECT_NE(status, 0);
    EXPECT_NE(status, -1) << "it must end on its own";
    EXPECT_FALSE(fs::exists(folder / "my_data"));
    EXPECT_NE(Output("failing").find("Could not write the pack file my_data"), std::string::npos)
        << Output("failing");
    // The other root is still written.
    EXPECT_TRUE(fs::exists(folder / "my_localization"));
}
