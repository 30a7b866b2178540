// What a path names, opening only regular files, and the safe replacement of
// a file: a temporary file made exclusively beside it, never through a link
// planted there, renamed over it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/system/Directory.h"
#include "platform/system/File.h"
#include "support/bounded_wait.h"
#include "support/failing_writes.h"

namespace fs = std::filesystem;

namespace {

class Files : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "rqx-files-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    std::string Path(const std::string& name) const { return folder + "/" + name; }
    void Put(const std::string& name, const std::string& text) const
    {
        std::ofstream out(Path(name), std::ios::binary);
        out << text;
    }
    std::string Get(const std::string& name) const
    {
        std::ifstream in(Path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void Pipe(const std::string& name) const { ASSERT_EQ(mkfifo(Path(name).c_str(), 0644), 0); }
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // Replaces name with text through ReplaceFile.
    bool Replace(const std::string& name, const std::string& text, int& error) const
    {
        return platform::ReplaceFile(
            Path(name), [&](platform::File& file) { return file.Write(text.data(), text.size()) == int64_t(text.size()); },
            error);
    }

    std::string folder;
};

} // namespace

TEST_F(Files, PathKindsTellRegularFilesFromPipesAndFolders)
{
    Put("file", "x");
    fs::create_directory(Path("folder"));
    Pipe("pipe");
    fs::create_symlink(Path("file"), Path("link-to-file"));
    fs::create_symlink(Path("pipe"), Path("link-to-pipe"));
    fs::create_symlink(Path("nothing"), Path("dangling"));
    const struct {
        const char* name;
        platform::PathKind kind;
    } cases[] = {
        {"file", platform::PathKind::File},       {"folder", platform::PathKind::Folder},
        {"pipe", platform::PathKind::Other},      {"link-to-file", platform::PathKind::File},
        {"link-to-pipe", platform::PathKind::Other}, {"dangling", platform::PathKind::Missing},
        {"nothing", platform::PathKind::Missing},
    };
    for (const auto& c : cases)
        EXPECT_EQ(int(platform::GetPathKind(Path(c.name))), int(c.kind)) << c.name;
    EXPECT_EQ(int(platform::GetPathKind("/dev/null")), int(platform::PathKind::Other));
}

TEST_F(Files, OnlyRegularFilesOpenAndAPipeNeverHoldsTheOpen)
{
    Pipe("pipe");
    fs::create_symlink(Path("pipe"), Path("link-to-pipe"));
    fs::create_directory(Path("folder"));
    const struct {
        const char* name;
        int mode;
        int access;
        int error;
    } cases[] = {
        {"pipe", platform::File::OpenExisting, platform::File::ReadAccess, platform::File::kNotRegularFile},
        {"link-to-pipe", platform::File::OpenExisting, platform::File::ReadAccess, platform::File::kNotRegularFile},
        {"pipe", platform::File::OpenAlways, platform::File::ReadAccess | platform::File::WriteAccess,
         platform::File::kNotRegularFile},
        {"folder", platform::File::OpenExisting, platform::File::ReadAccess, EISDIR},
    };
    for (const auto& c : cases) {
        int error = 0;
        bool opened = true;
        ASSERT_TRUE(kit::FinishesWithin(
            [&] { opened = platform::File::Open(Path(c.name), c.mode, c.access, error) != nullptr; }, c.name));
        EXPECT_FALSE(opened) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
    }
    // A pipe opened for writing alone has no reader: refused as well.
    int error = 0;
    bool opened = true;
    ASSERT_TRUE(kit::FinishesWithin(
        [&] {
            opened = platform::File::Open(Path("pipe"), platform::File::CreateAlways, platform::File::WriteAccess,
                                          error) != nullptr;
        },
        "a pipe opened for writing"));
    EXPECT_FALSE(opened);
    EXPECT_NE(error, 0);

    // A regular file opens and reads as before.
    Put("file", "abc");
    std::unique_ptr<platform::File> file =
        platform::File::Open(Path("file"), platform::File::OpenExisting, platform::File::ReadAccess, error);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(error, 0);
    char bytes[4] = {};
    EXPECT_EQ(file->Read(bytes, 4), 3);
}

TEST_F(Files, TheTemporaryFileIsNewAndNeverALinkPlantedBesideTheTarget)
{
    // Links at the names a fixed temporary name would have used, pointing
    // outside the folder: nothing may be written through them.
    const std::string outside = Path("outside");
    Put("outside", "untouched");
    Put("profile", "old");
    fs::create_symlink(outside, Path("profile.tmp"));
    fs::create_symlink(outside + "-new", Path("other.tmp"));

    std::string seen;
    bool regular = false;
    int error = 0;
    ASSERT_TRUE(platform::ReplaceFile(
        Path("profile"),
        [&](platform::File& file) {
            // While it is written, the temporary file is a regular file of its
            // own beside the target, named after it.
            for (const auto& e : fs::directory_iterator(folder)) {
                const std::string name = e.path().filename().string();
                if (name.rfind("profile.tmp", 0) == 0 && name.size() == std::string("profile.tmp").size() + 6) {
                    seen = name;
                    regular = fs::is_regular_file(fs::symlink_status(e.path()));
                }
            }
            return file.Write("new", 3) == 3;
        },
        error));
    EXPECT_TRUE(regular) << seen;
    EXPECT_EQ(Get("profile"), "new");
    EXPECT_EQ(Get("outside"), "untouched");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(Path("profile"))));
    EXPECT_FALSE(fs::exists(outside + "-new"));

    ASSERT_TRUE(Replace("other", "fresh", error));
    EXPECT_EQ(Get("other"), "fresh");
    EXPECT_FALSE(fs::exists(outside + "-new"));
    EXPECT_EQ(Get("outside"), "untouched");
}

TEST_F(Files, ALinkAtTheTargetIsReplacedAndWhatItPointedToIsLeftAlone)
{
    Put("elsewhere", "kept");
    fs::create_symlink(Path("elsewhere"), Path("config.xml"));
    int error = 0;
    ASSERT_TRUE(Replace("config.xml", "<config/>", error));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(Path("config.xml"))));
    EXPECT_EQ(Get("config.xml"), "<config/>");
    EXPECT_EQ(Get("elsewhere"), "kept");
}

TEST_F(Files, LeftoversOfAnEarlierRunAreRemovedOnlyForTheirOwnTarget)
{
    Put("data", "old");
    // What runs that ended half-way left: the fixed name of older builds and
    // a temporary file of this form; beside them, files that only look alike.
    Put("data.tmp", "half");
    Put("data.tmpAb12Cd", "half");
    Put("data.tmpAb12C", "not ours: five characters");
    Put("data.tmpAb12Cd.bak", "not ours");
    Put("data2.tmpAb12Cd", "another target's");
    int error = 0;
    ASSERT_TRUE(Replace("data", "new", error));
    EXPECT_EQ(Entries(),
              (std::vector<std::string>{"data", "data.tmpAb12C", "data.tmpAb12Cd.bak", "data2.tmpAb12Cd"}));
}

TEST_F(Files, AFailedWriteKeepsTheOldFileAndLeavesNothingBehind)
{
    Put("data", "old");
    int error = 0;
    EXPECT_FALSE(platform::ReplaceFile(
        Path("data"), [](platform::File& file) { return file.Write("par", 3) == 3 && false; }, error));
    EXPECT_EQ(error, 0);
    EXPECT_EQ(Get("data"), "old");
    EXPECT_EQ(Entries(), std::vector<std::string>{"data"});

    // No folder: nothing made, the errno of the creation given.
    EXPECT_FALSE(Replace("missing/data", "x", error));
    EXPECT_EQ(error, ENOENT);

    // A full disk: the temporary file's failed write gives its errno.
    {
        kit::FailingWrites full;
        EXPECT_FALSE(Replace("data", "new", error));
    }
    EXPECT_EQ(error, ENOSPC);
    EXPECT_EQ(Get("data"), "old");
    EXPECT_EQ(Entries(), std::vector<std::string>{"data"});
}

TEST_F(Files, NamesAtTheLengthLimitStillGetATemporaryFile)
{
    // 250 bytes: with ".tmp" and six characters the name would pass 255, so
    // the temporary file's name is cut.
    const std::string name(250, 'n');
    int error = 0;
    ASSERT_TRUE(Replace(name, "long", error)) << error;
    EXPECT_EQ(Get(name), "long");
    EXPECT_EQ(Entries(), std::vector<std::string>{name});
}

TEST_F(Files, TheNewFileHasTheUsualPermissions)
{
    const mode_t mask = umask(022);
    int error = 0;
    ASSERT_TRUE(Replace("data", "x", error));
    umask(mask);
    struct stat st {};
    ASSERT_EQ(stat(Path("data").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}
