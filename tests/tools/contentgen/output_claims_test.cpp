// One writer per file of the sample: a file that a second generator writes
// (however its path is spelled) is refused whichever comes first, naming
// both, and the first one's bytes stay; a file copied from content/ is the
// copy's; a file written past WriteBytes is found by the check of a fresh
// folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "tools/contentgen/ContentFiles.h"
#include "tools/contentgen/Generator.h"

namespace {

// One step of a case. The writes run in list order, so the first entry for a path is the one that
// claims it.
struct Write {
    const char* writer; // the generator's name, or "" for a write outside any
    const char* path;   // below the data folder
    const char* bytes;
};

TEST(OutputClaims, AFileWrittenByTwoGeneratorsFailsNamingBothAndKeepsTheFirst)
{
    struct Case {
        const char* what;
        std::vector<Write> writes;
        bool lastOk;
        const char* kept; // the file's bytes at the end, of writes.back().path
    };
    // The fourth case's odd path comes back to the claimed file: "sounds/./.." is the data folder,
    // and "sounds//roll.wav" below it is the first write's sounds/roll.wav.
    const Case cases[] = {
        {"one generator, twice", {{"bag", "sounds/roll.wav", "a"}, {"bag", "sounds/roll.wav", "b"}}, true, "b"},
        {"two generators", {{"bag", "sounds/roll.wav", "a"}, {"code_enter1", "sounds/roll.wav", "b"}}, false, "a"},
        {"the other order", {{"code_enter1", "sounds/roll.wav", "a"}, {"bag", "sounds/roll.wav", "b"}}, false, "a"},
        {"spelled otherwise",
         {{"bag", "sounds/roll.wav", "a"}, {"code_enter2", "sounds/./../sounds//roll.wav", "b"}},
         false,
         "a"},
        {"two files", {{"bag", "sounds/roll.wav", "a"}, {"keypads", "sounds/click.wav", "b"}}, true, "b"},
        {"outside any generator", {{"bag", "sounds/roll.wav", "a"}, {"", "sounds/roll.wav", "b"}}, true, "b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kit::TempDir folder("rqx-output-claims");
        const contentgen::Context ctx = contentgen::MakeContext(folder.Path());
        // Made before any write, because a path that goes through "sounds/.." resolves on disk
        // only when that folder exists.
        std::filesystem::create_directories(ctx.data + "/sounds");
        // Both are overwritten by each write, so after the loop they hold the last write's result
        // and messages, which is what lastOk describes.
        bool ok = true;
        std::string said;
        for (const Write& w : c.writes) {
            testing::internal::CaptureStderr();
            if (*w.writer) {
                // Lives for this one write, so the name does not carry over to the next entry,
                // which may have another writer or none.
                contentgen::WriterScope scope(w.writer);
                ok = contentgen::WriteBytes(ctx.data + "/" + w.path, w.bytes);
            } else {
                ok = contentgen::WriteBytes(ctx.data + "/" + w.path, w.bytes);
            }
            // Fetched before the next turn of the loop, as gtest allows just one stderr capture at
            // a time.
            said = testing::internal::GetCapturedStderr();
        }
        EXPECT_EQ(ok, c.lastOk) << said;
        // Read through the last write's own spelling. In "two files" that is click.wav with "b",
        // while roll.wav is not looked at.
        EXPECT_EQ(kit::ReadText(ctx.data + "/" + c.writes.back().path), c.kept);
        // An accepted write has no refusal to look into.
        if (c.lastOk)
            continue;
        // Both names must stand in the message of the refused write alone, for example "bag" and
        // "code_enter1".
        for (const char* name : {c.writes.front().writer, c.writes.back().writer})
            EXPECT_NE(said.find(name), std::string::npos) << said;
        EXPECT_NE(said.find("roll.wav"), std::string::npos) << said;
    }
}

TEST(OutputClaims, AGeneratorThatWritesOverACopiedFileFails)
{
    kit::TempDir source("rqx-claims-source");
    kit::WriteText(source.Path() + "/data/location1/location1.xml", "<scenario/>");
    kit::TempDir folder("rqx-output-claims");
    const contentgen::Context ctx = contentgen::MakeContext(folder.Path());
    // Copying is also what claims the file, so the refusal below depends on it. The copy goes to
    // the output root, which puts the source's data/ at ctx.data.
    ASSERT_TRUE(contentgen::CopyContent(source.Path(), ctx));
    testing::internal::CaptureStderr();
    // The lambda hands back WriteBytes' result, so a refused write makes the whole generator fail.
    const bool ok = contentgen::RunGeneratorAs(
        "rooms", [](const contentgen::Context& c) { return contentgen::WriteBytes(c.data + "/location1/location1.xml", "x"); },
        ctx);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(ok);
    EXPECT_NE(said.find(contentgen::kContentCopy), std::string::npos) << said;
    // The author's own file is named, not only its copy.
    EXPECT_NE(said.find(source.Path() + "/data/location1/location1.xml"), std::string::npos) << said;
    // Looked for with its quotes, so that a path which happens to contain the word does not
    // satisfy the check.
    EXPECT_NE(said.find("\"rooms\""), std::string::npos) << said;
    EXPECT_EQ(kit::ReadText(ctx.data + "/location1/location1.xml"), "<scenario/>");
}

TEST(OutputClaims, AFileWrittenPastWriteBytesIsFoundInAFreshFolder)
{
    kit::TempDir source("rqx-claims-source");
    kit::WriteText(source.Path() + "/data/game_config.xml", "<game_config/>");
    kit::TempDir folder("rqx-output-claims");
    const contentgen::Context ctx = contentgen::MakeContext(folder.Path());
    ASSERT_TRUE(contentgen::CopyContent(source.Path(), ctx));
    ASSERT_TRUE(contentgen::RunGeneratorAs(
        "sounds", [](const contentgen::Context& c) { return contentgen::WriteBytes(c.data + "/sounds.wav", "s"); }, ctx));
    // One capture spans both checks, so the last expectation holds for the passing run as well as
    // the failing one.
    testing::internal::CaptureStderr();
    // Passes at first: game_config.xml was claimed by the copy and sounds.wav by its generator.
    EXPECT_TRUE(contentgen::CheckEveryFileHasAWriter(ctx));
    // Written by the test kit instead of WriteBytes, so nothing claims it and the same check now
    // fails.
    kit::WriteText(ctx.data + "/music/stray.ogg", "o");
    EXPECT_FALSE(contentgen::CheckEveryFileHasAWriter(ctx));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("stray.ogg"), std::string::npos) << said;
    EXPECT_EQ(said.find("sounds.wav"), std::string::npos) << said;
}

} // namespace
