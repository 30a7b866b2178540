// The real program in pack mode, each run in a folder of its own.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "support/program_runner.h"

namespace {

using namespace kit;

class PackMode : public ProgramRun {
protected:
    PackMode() : ProgramRun("rqx-pack-e2e") {}
    void SetUp() override
    {
        ProgramRun::SetUp();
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

    // Runs the program with one argument to its end (ProgramRun::RunToEnd).
    int Run(const std::string& argument, const std::string& name) { return RunToEnd(name, {argument}); }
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
    // A folder with something in it holds the name: the finished pack
    // cannot be moved there.
    fs::create_directories(folder / "my_data" / "in the way");
    const int status = Run("-pack", "failing");
    EXPECT_NE(status, 0);
    EXPECT_NE(status, -1) << "it must end on its own";
    EXPECT_TRUE(fs::is_directory(folder / "my_data"));
    for (const auto& entry : fs::directory_iterator(folder))
        EXPECT_NE(entry.path().filename().string().rfind("my_data.tmp", 0), 0u)
            << "left behind: " << entry.path();
    EXPECT_NE(Output("failing").find("Could not write the pack file my_data"), std::string::npos)
        << Output("failing");
    // The other root is still written.
    EXPECT_TRUE(fs::exists(folder / "my_localization"));
}
