/*
 * Exercises folder listing, recursive creation, the directory stack, renaming and deleting against
 * a real temporary folder. A test fills the folder through Touch and std::filesystem, calls the
 * engine functions with paths built from root, then checks the returned lists or looks at the disk
 * again. The current directory belongs to the whole process, so the fixture saves it before a test
 * and puts it back afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/files/cDirectory.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

class Directories : public ::testing::Test {
protected:
    void SetUp() override { start = fs::current_path(); }
    // Runs even when an ASSERT ends a test between PushDirectory and PopDirectory, and before the
    // temp member is destroyed, so the process is no longer inside the folder by then.
    void TearDown() override { fs::current_path(start); }
    // The stream is a temporary, so the file is written and closed when the statement ends. The
    // parent folder must already exist: ofstream makes none, and a failed open goes unnoticed
    // here.
    void Touch(const std::string& relative) const { std::ofstream(dir / relative) << "x"; }

    // Keeps the order of the list, so comparing the result checks the sorting as well as the
    // contents.
    static std::vector<std::string> Names(const std::vector<cFilePath>& files)
    {
        std::vector<std::string> names;
        for (const cFilePath& f : files)
            names.push_back(f.full);
        return names;
    }

    // Must stay declared before dir and root, because members are initialised in declaration order
    // and both read temp.
    kit::TempDir temp{"rqx-dir"};
    fs::path dir = temp.Path();
    std::string root = temp.Path();
    fs::path start;
};

} // namespace

TEST_F(Directories, EmptyFolderGivesTwoEmptyLists)
{
    std::vector<std::string> dirs;
    std::vector<cFilePath> files;
    ListDirectory(dirs, files, root + "/*.*");
    EXPECT_TRUE(dirs.empty());
    EXPECT_TRUE(files.empty());
}

TEST_F(Directories, ListingIsSortedAndSplitsFoldersFromFiles)
{
    for (const char* f : {"b.txt", "A.TXT", "c", "a.txt", "Zeta.xml", "_under.png"})
        Touch(f);
    for (const char* d : {"sub2", "Sub1", "alpha"})
        fs::create_directory(dir / d);

    std::vector<std::string> dirs;
    std::vector<cFilePath> files;
    ListDirectory(dirs, files, root + "/*.*");
    EXPECT_EQ((std::vector<std::string>{"alpha", "Sub1", "sub2"}), dirs);
    // The order ignores case by comparing lower-case letters: '_' (0x5F) comes before 'a' (0x61),
    // though it would follow 'A' (0x41). A.TXT and a.txt are then equal, and the upper-case one
    // goes first. Both exist only on a case-sensitive file system.
    EXPECT_EQ((std::vector<std::string>{"_under.png", "A.TXT", "a.txt", "b.txt", "c", "Zeta.xml"}), Names(files));
    ASSERT_EQ(6u, files.size());
    EXPECT_EQ("txt", files[1].extension); // bare names, split
    EXPECT_EQ("", files[1].directory);

    // A backslash before the pattern separates the folder too, and the pattern is kept as it was
    // given. The match ignores case, so *.txt also finds A.TXT.
    cDirectoryListing txt(root + "\\*.txt");
    EXPECT_EQ(root + "\\*.txt", txt.pattern);
    EXPECT_TRUE(txt.directories.empty());
    std::vector<std::string> txtNames;
    for (const cFilePath& f : txt.files)
        txtNames.push_back(f.full);
    EXPECT_EQ((std::vector<std::string>{"A.TXT", "a.txt", "b.txt"}), txtNames);
}

TEST_F(Directories, ListingOfOnePath)
{
    Touch("one.DAT");
    fs::create_directory(dir / "folder");
    std::vector<std::string> dirs;
    std::vector<cFilePath> files;
    // Without wildcards the path names a single entry, which is listed by its bare name. That name
    // keeps its case while the extension is lowered.
    ListDirectory(dirs, files, root + "/one.DAT");
    EXPECT_TRUE(dirs.empty());
    ASSERT_EQ(1u, files.size());
    EXPECT_EQ("one.DAT", files[0].full);
    EXPECT_EQ("dat", files[0].extension);

    ListDirectory(dirs, files, root + "/folder/");
    EXPECT_EQ(std::vector<std::string>{"folder"}, dirs);
    EXPECT_EQ(1u, files.size()); // appended to, not cleared

    // Fresh lists, since the ones above already hold entries and ListDirectory appends.
    std::vector<std::string> none;
    std::vector<cFilePath> noFiles;
    ListDirectory(none, noFiles, root + "/missing");
    ListDirectory(none, noFiles, root + "/missing/*.*");
    ListDirectory(none, noFiles, "");
    EXPECT_TRUE(none.empty());
    EXPECT_TRUE(noFiles.empty());
}

TEST_F(Directories, ListingInCurrentDirectory)
{
    Touch("here.txt");
    ASSERT_TRUE(PushDirectory(root));
    cDirectoryListing listing("*.*");
    // Popped before the checks, so a failing ASSERT cannot leave the push unpaired.
    PopDirectory();
    ASSERT_EQ(1u, listing.files.size());
    EXPECT_EQ("here", listing.files.front().name);
}

TEST_F(Directories, LinksToFoldersAreLeftOut)
{
    fs::create_directory(dir / "real");
    Touch("real/f.txt");
    // The link points back to the parent of real, so following it would lead round in a circle.
    fs::create_directory_symlink(dir, dir / "real" / "loop");
    fs::create_symlink(dir / "real" / "f.txt", dir / "real" / "alias.txt");
    std::vector<std::string> dirs;
    std::vector<cFilePath> files;
    ListDirectory(dirs, files, root + "/real/*");
    EXPECT_TRUE(dirs.empty());
    // A link to a file is listed like a file, under the link's own name.
    EXPECT_EQ((std::vector<std::string>{"alias.txt", "f.txt"}), Names(files));
}

TEST_F(Directories, CreateRecursiveMakesMissingParents)
{
    // Mixes both separators on purpose: where a backslash is legal in a file name, "two\three"
    // taken literally would become one folder.
    const std::string deep = root + "/one/two\\three";
    CreateDirectoryRecursive(deep);
    EXPECT_TRUE(fs::is_directory(dir / "one"));
    EXPECT_TRUE(fs::is_directory(dir / "one" / "two"));
    EXPECT_TRUE(fs::is_directory(dir / "one" / "two" / "three"));

    Touch("one/two/three/keep.txt");
    CreateDirectoryRecursive(deep); // existing: nothing happens
    EXPECT_TRUE(fs::exists(dir / "one" / "two" / "three" / "keep.txt"));

    Touch("plain");
    CreateDirectoryRecursive(root + "/plain"); // a file stays a file
    EXPECT_TRUE(fs::is_regular_file(dir / "plain"));
    CreateDirectoryRecursive(root + "/plain/below"); // cannot be made under a file
    EXPECT_FALSE(fs::exists(dir / "plain" / "below"));

    CreateDirectoryRecursive("");
    ASSERT_TRUE(PushDirectory(root));
    // A relative path is created below the current directory, here root.
    CreateDirectoryRecursive("rel/a");
    PopDirectory();
    EXPECT_TRUE(fs::is_directory(dir / "rel" / "a"));
}

TEST_F(Directories, PushesAndPopsRestoreTheCurrentDirectory)
{
    fs::create_directories(dir / "x" / "y");
    const std::string before = GetCurrentDirectory();
    EXPECT_EQ(fs::current_path().string(), before);
    ASSERT_TRUE(PushDirectory(root + "/x"));
    // Compared in canonical form because the system reports the current directory with symbolic
    // links resolved.
    EXPECT_EQ(fs::canonical(dir / "x").string(), GetCurrentDirectory());
    ASSERT_TRUE(PushDirectory("y"));
    EXPECT_EQ(fs::canonical(dir / "x" / "y").string(), GetCurrentDirectory());
    PopDirectory();
    EXPECT_EQ(fs::canonical(dir / "x").string(), GetCurrentDirectory());
    PopDirectory();
    EXPECT_EQ(before, GetCurrentDirectory());

    // A failed change still pushes, so the pop stays paired.
    EXPECT_FALSE(PushDirectory(root + "/missing"));
    EXPECT_EQ(before, GetCurrentDirectory());
    PopDirectory();
    EXPECT_EQ(before, GetCurrentDirectory());

    // An unpaired pop is refused.
    ::testing::internal::CaptureStderr();
    PopDirectory();
    // Fetching the captured text also ends the capture. The refusal has to name PopDirectory on
    // stderr.
    EXPECT_NE(std::string::npos, ::testing::internal::GetCapturedStderr().find("PopDirectory"));
    EXPECT_EQ(before, GetCurrentDirectory());
}

TEST_F(Directories, DeleteAndRename)
{
    Touch("a");
    Touch("b");
    EXPECT_EQ(0, RenameFile(root + "/a", root + "/b")); // replaces the target
    EXPECT_FALSE(fs::exists(dir / "a"));
    EXPECT_TRUE(fs::exists(dir / "b"));
    // The first rename moved a away, so the source is missing now and the result is nonzero.
    EXPECT_NE(0, RenameFile(root + "/a", root + "/c"));
    EXPECT_TRUE(DeleteFile(root + "/b"));
    EXPECT_FALSE(fs::exists(dir / "b"));
    EXPECT_FALSE(DeleteFile(root + "/b"));
    fs::create_directory(dir / "d");
    EXPECT_FALSE(DeleteFile(root + "/d")); // folders are not files
}

TEST_F(Directories, UserAndExeDirectories)
{
    // The test runner points XDG_DATA_HOME into the build tree; use our own.
    const std::string data = root + "/share";
    // The final 1 makes setenv replace a value that is already set.
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    EXPECT_EQ(data, GetUserDirectory());
    EXPECT_TRUE(fs::is_directory(dir / "share")); // made when missing

    const std::string exe = GetExeDirectory();
    // Asserted, because back() on an empty string is undefined.
    ASSERT_FALSE(exe.empty());
    EXPECT_NE('/', exe.back());
    EXPECT_TRUE(fs::exists(fs::path(exe) / RQX_TEST_PROGRAM));
}
