// Pack files: a hand-assembled pack, the writer's layout, a folder and its
// pack side by side, and writing into files.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <thread>

#include "tests/engine/archiver/archiver_support.h"
#include "pack_support.h"
#include "resource_support.h"
#include "engine/core/cFileStream.h"
#include "engine/core/cStream.h"
#include "engine/resources/cDataResource.h"
#include "engine/resources/cResourcePack.h"
#include "engine/resources/cXmlResource.h"
#include "support/failing_writes.h"

using namespace rtest;

namespace {

// "hello" as a "Zlib" block with one stored deflate block, by hand.
using PackFiles = ResourceTest;

} // namespace

// Checks the pack format from both ends: packs built or taken apart byte by byte, and packs that
// the resource manager writes and mounts itself. Most tests fill a folder, mount it, write it out
// as a pack and then mount or parse the result, so the folder has to be mounted before WritePack
// or WritePackFile can name it as a root. A pack mounted after its folder takes over the lookups,
// which is how Get reaches the packed copy. The rest covers failed writes, replacing existing
// files and reading one pack from two threads.
TEST_F(PackFiles, HandAssembledPackMounts)
{
    const std::string xml = "<menu a=\"1\"/>";
    ByteWriter index;
    // The index is three tables, each led by its count: methods, kinds and names. Entries refer to
    // them by 0-based position, so method 0 is "" (stored as is) and method 1 is "Zlib".
    index.U32(2).Str("").Str("Zlib");
    index.U32(2).Str("xml").Str("data");
    index.U32(2).Str("menu").Str("blob");
    ByteWriter pack;
    // The empty string after the magic is the index's own method, so the index follows as plain
    // bytes behind its size. The closing 2 is the number of entries.
    pack.Raw("RDFZ").Str("").U32(index.Size()).Raw(index.bytes).U32(2);
    // An entry is five 32-bit numbers, 20 bytes, so the blocks start 2 * 20 bytes past this point.
    // The size has to be taken here, before the entries themselves are appended.
    const uint32_t first = pack.Size() + 2 * 20;
    // The XML is 13 bytes long, so the second block starts at first + 13.
    const uint32_t second = first + uint32_t(xml.size());
    pack.U32(first).U32(uint32_t(xml.size())).U32(0).U32(0).U32(0);
    pack.U32(second).U32(uint32_t(kHelloBlock.size())).U32(1).U32(1).U32(1);
    pack.Raw(xml).Raw(kHelloBlock);
    WriteBytes(folder / "data", pack.bytes);

    M()->Mount(folder / "data");
    cResourcePack* root = M()->GetRoot(folder / "data");
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->IsPackFile());
    ASSERT_EQ(root->GetResources().size(), 2u);

    cXmlResource* menu = Get<cXmlResource>("menu");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetRoot()->name, "menu");
    EXPECT_EQ(XmlGetAttribute(menu->GetRoot(), "a", ""), "1");
    // A block inside a pack has no file path of its own, and its method is the name taken from the
    // method table.
    EXPECT_TRUE(menu->GetSource().GetPath().empty());
    EXPECT_EQ(menu->GetSource().GetMethod(), "");

    cDataResource* blob = Get<cDataResource>("blob");
    ASSERT_NE(blob, nullptr);
    EXPECT_EQ(blob->GetSource().GetMethod(), "Zlib");
    EXPECT_EQ(StreamBytes(blob->GetData()), ToBytes("hello"));
    M()->ReleaseResource(menu);
    M()->ReleaseResource(blob);
}

TEST_F(PackFiles, WriterTablesFollowTheRootsOrder)
{
    cResourcePack root(folder / "none");
    root.AddResource(new FakeTexture("a", MemorySource("texture bytes")));
    root.AddResource(new cXmlResource("b", MemorySource("<b/>")));
    root.AddResource(new cDataResource("a", MemorySource("data bytes")));
    cMemoryStream out;
    ASSERT_TRUE(root.Write(&out, 0));
    const Bytes b = StreamBytes(out);
    const ParsedPack p = ParsePack(b);

    // The constant and the literal letters are both checked, which also pins the byte order of the
    // magic in the file.
    EXPECT_EQ(Le32(b, 0), cResourcePack::kMagic);
    EXPECT_EQ(Bytes(b.begin(), b.begin() + 4), ToBytes("RDFZ"));
    EXPECT_EQ(p.indexMethod, "Zlib");
    EXPECT_EQ(p.methods, (std::vector<std::string>{"", "Zlib"}));
    // Kinds and names are listed in order of first use and without repeats: the second "a" adds no
    // name, so the third entry points back to name 0.
    EXPECT_EQ(p.kinds, (std::vector<std::string>{"texture", "xml", "data"}));
    EXPECT_EQ(p.names, (std::vector<std::string>{"a", "b"}));
    ASSERT_EQ(p.entries.size(), 3u);
    const uint32_t kinds[] = {0, 1, 2};
    const uint32_t names[] = {0, 1, 0};
    const char* texts[] = {"texture bytes", "<b/>", "data bytes"};
    // Blocks lie back to back after the table, so each offset is the one before plus that block's
    // stored size, and the last sum must be the length of the whole pack.
    uint32_t expectedOffset = p.tableEnd;
    for (size_t i = 0; i < 3; ++i) {
        const PackEntry& e = p.entries[i];
        EXPECT_EQ(e.kind, kinds[i]) << i;
        EXPECT_EQ(e.name, names[i]) << i;
        EXPECT_EQ(e.method, 1u) << i;
        EXPECT_EQ(e.offset, expectedOffset) << i;
        EXPECT_EQ(InflateBlock(BlockOf(b, e)), ToBytes(texts[i])) << i;
        expectedOffset += e.size;
    }
    EXPECT_EQ(b.size(), expectedOffset);
    EXPECT_EQ(out.GetPosition(), p.tableEnd); // left just after the table
}

TEST_F(PackFiles, EmptyRootWritesHeaderIndexAndAnEmptyTable)
{
    cResourcePack root(folder / "none");
    cMemoryStream out;
    ASSERT_TRUE(root.Write(&out, 0));
    const Bytes b = StreamBytes(out);
    const ParsedPack p = ParsePack(b);
    ByteWriter index;
    // Even with no resources the method table lists both methods; the two zeros are the counts of
    // kinds and names.
    index.U32(2).Str("").Str("Zlib").U32(0).U32(0);
    EXPECT_EQ(p.indexMethod, "Zlib");
    EXPECT_EQ(p.index, index.bytes);
    // A "Zlib" block opens with its uncompressed size as a 32-bit little-endian number, and the
    // stored index follows the same rule.
    EXPECT_EQ(Le32(p.storedIndex, 0), index.Size());
    EXPECT_TRUE(p.entries.empty());
    // Magic 4, the method "Zlib" 8 (a 4-byte length and 4 letters), index size 4, the index block,
    // and an entry count of 4 bytes.
    EXPECT_EQ(b.size(), 4u + 8u + 4u + p.storedIndex.size() + 4u);
}

TEST_F(PackFiles, PackOfAFolderMountsLikeTheFolder)
{
    const Bytes theme = RandomBytes(600000, 1);
    const std::string notes(100, 'n');
    folder.Write("data/menu.xml", "<menu/>");
    folder.Write("data/readme", "read me");
    folder.Write("data/notes.txt", notes);
    folder.Write("data/ui/button.tga", "ui button");
    folder.Write("data/button.png", "top button");
    folder.Write("data/fonts.resource", "<l><resource name=\"Big_Font\" type=\"font\" size=\"32\"/>"
                                        "<resource name=\"small\" type=\"font\" size=\"8\"/></l>");
    folder.Write("data/music/theme.wav", theme);
    folder.Write("data/music/click.wav", "short click");
    M()->Mount(folder / "data");
    ASSERT_TRUE(M()->WritePackFile(folder / "data", folder / "data.pack", 0));
    // Mounted second, so for each name the pack's resource is the one that lookups return.
    M()->Mount(folder / "data.pack");

    const auto& dir = M()->GetRoot(folder / "data")->GetResources();
    const auto& pack = M()->GetRoot(folder / "data.pack")->GetResources();
    // Eight files give nine resources: fonts.resource is replaced by the two fonts it declares.
    ASSERT_EQ(dir.size(), 9u);
    ASSERT_EQ(pack.size(), dir.size());
    for (size_t i = 0; i < dir.size(); ++i) {
        EXPECT_EQ(pack[i]->GetName(), dir[i]->GetName()) << i;
        EXPECT_STREQ(pack[i]->GetTypeName(), dir[i]->GetTypeName()) << i;
        EXPECT_TRUE(SourceBytes(pack[i]) == WrittenBytes(dir[i])) << dir[i]->GetName();
        // A name resolves to the same position in both roots.
        cResource* winner = ResourceRegistry<cResource>::Find(dir[i]->GetName());
        // There is no break, so the last match stays. That matters for "button", which occurs
        // twice: the later one in the root wins the lookup. The entry matches at least itself, so
        // the starting 0 is never left by accident.
        size_t lastInDir = 0;
        for (size_t k = 0; k < dir.size(); ++k)
            if (dir[k]->GetName() == dir[i]->GetName())
                lastInDir = k;
        ASSERT_NE(winner, nullptr);
        EXPECT_EQ(winner, pack[lastInDir]) << dir[i]->GetName();
    }
    FakeFont* font = Get<FakeFont>("Big_Font");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->GetSize(), "32"); // read back from its binary form
    M()->ReleaseResource(font);

    const Bytes file = ReadBytes(folder / "data.pack");
    const ParsedPack p = ParsePack(file);
    // The checks below sit behind name tests; without these flags a pack lacking either entry
    // would skip them and still pass.
    bool sawTheme = false, sawNotes = false;
    for (const PackEntry& e : p.entries) {
        if (p.names[e.name] == "theme") {
            sawTheme = true;
            EXPECT_EQ(e.method, 0u); // large sounds stay as they are, for streaming
            EXPECT_TRUE(BlockOf(file, e) == theme);
        }
        if (p.names[e.name] == "notes") {
            sawNotes = true;
            EXPECT_EQ(p.methods[e.method], "Zlib");
            // The first four bytes of the block hold the uncompressed size, here the 100 letters
            // of notes.
            EXPECT_EQ(Le32(BlockOf(file, e), 0), 100u);
        }
    }
    EXPECT_TRUE(sawTheme && sawNotes);
}

TEST_F(PackFiles, MountingReadsOnlyTheIndex)
{
    folder.Write("data/a.txt", std::string(5000, 'a'));
    folder.Write("data/b.txt", std::string(5000, 'b'));
    M()->Mount(folder / "data");
    ASSERT_TRUE(M()->WritePackFile(folder / "data", folder / "p", 0));
    Bytes file = ReadBytes(folder / "p");
    // Only the blocks are overwritten; header, index and table stay valid. The size at the head of
    // each block now reads 0xEEEEEEEE.
    for (const PackEntry& e : ParsePack(file).entries)
        std::fill(file.begin() + e.offset, file.begin() + e.offset + e.size, 0xEE);
    WriteBytes(folder / "p", file);

    const std::string mountLog = CaptureLog([&] { M()->Mount(folder / "p"); });
    // The damaged blocks are not looked at: only the root's own line.
    EXPECT_EQ(mountLog, "Resource root \"" + (folder / "p") + "\": pack file " + (folder / "p") +
                            ", 2 resources\n");
    EXPECT_EQ(M()->GetRoot(folder / "p")->GetResources().size(), 2u);
    // The failure shows in the log and in empty data, not in the pointer: Get still returns the
    // resource, which has to be released as usual.
    cDataResource* a = nullptr;
    const std::string loadLog = CaptureLog([&] { a = Get<cDataResource>("a"); });
    ASSERT_NE(a, nullptr);
    EXPECT_NE(loadLog.find("zlib uncompression failed"), std::string::npos);
    EXPECT_NE(loadLog.find("data a cannot be loaded: its bytes cannot be uncompressed (Zlib)"), std::string::npos)
        << loadLog;
    EXPECT_EQ(a->GetData().GetSize(), 0u);
    M()->ReleaseResource(a);
}

TEST_F(PackFiles, WritingOverALongerFileLeavesNoOldBytes)
{
    folder.Write("data/a.xml", "<a/>");
    M()->Mount(folder / "data");
    cMemoryStream expected;
    ASSERT_TRUE(M()->WritePack(folder / "data", &expected, 0));
    // 200000 bytes is far longer than the new pack, so any tail left behind would break the
    // comparison at the end.
    WriteBytes(folder / "old", Bytes(200000, 0xAB));
    {
        // The inner block ends the stream's life before the file is read back.
        cFileStream file(folder / "old", FILE_OPEN_ALWAYS, FILE_ACCESS_READ | FILE_ACCESS_WRITE, FILE_SHARE_READ_BIT);
        ASSERT_TRUE(M()->WritePack(folder / "data", &file, 0));
    }
    EXPECT_TRUE(ReadBytes(folder / "old") == StreamBytes(expected));
}

TEST_F(PackFiles, PackFileIsWrittenThroughATemporaryFile)
{
    folder.Write("data/a.xml", "<a/>");
    M()->Mount(folder / "data");
    ASSERT_TRUE(M()->WritePackFile(folder / "data", folder / "my_data", 0));
    EXPECT_TRUE(std::filesystem::exists(folder / "my_data"));
    // The temporary name is the target's name with ".tmp" added.
    EXPECT_FALSE(std::filesystem::exists(folder / "my_data.tmp"));
    EXPECT_EQ(Le32(ReadBytes(folder / "my_data"), 0), cResourcePack::kMagic);
}

TEST_F(PackFiles, FailedPackWriteIsReportedAndKeepsTheOldFile)
{
    folder.Write("data/a.xml", "<a/>");
    folder.Write("my_data", "old pack");
    M()->Mount(folder / "data");
    // Starts as true so that only a result really returned by WritePackFile can satisfy the check
    // below.
    bool ok = true;
    const std::string log = CaptureLog([&] {
        // Lives only inside the lambda, so writes work again once the call has returned.
        kit::FailingWrites full; // as on a full disk
        ok = M()->WritePackFile(folder / "data", folder / "my_data", 0);
    });
    EXPECT_FALSE(ok);
    EXPECT_NE(log.find("Could not write the pack file " + (folder / "my_data") + ": No space left on device"),
              std::string::npos)
        << log;
    // The old pack survives because the new bytes go to the temporary file first and the target is
    // replaced only after success.
    EXPECT_EQ(ReadBytes(folder / "my_data"), ToBytes("old pack"));
}

TEST_F(PackFiles, UnreadableResourceFailsThePackWrite)
{
    folder.Write("data/gone.bin", "soon deleted");
    M()->Mount(folder / "data");
    // Mounting has already listed the file, so the error comes up only when the writer tries to
    // read its bytes.
    std::filesystem::remove(folder / "data/gone.bin");
    bool ok = true;
    const std::string log = CaptureLog([&] { ok = M()->WritePackFile(folder / "data", folder / "my_data", 0); });
    EXPECT_FALSE(ok);
    EXPECT_NE(log.find("gone"), std::string::npos) << log;
    // Neither a finished pack nor a leftover temporary file may remain, even though the disk
    // itself works here.
    EXPECT_FALSE(std::filesystem::exists(folder / "my_data"));
    EXPECT_FALSE(std::filesystem::exists(folder / "my_data.tmp"));
}

TEST_F(PackFiles, WritingAnUnmountedRootFails)
{
    cMemoryStream out;
    bool ok = true;
    // No root named "data" was mounted in this test; the log has to name the root that was asked
    // for.
    const std::string log = CaptureLog([&] { ok = M()->WritePack("data", &out, 0); });
    EXPECT_FALSE(ok);
    EXPECT_NE(log.find("data"), std::string::npos);
}

TEST_F(PackFiles, RepackingAMountedPackOverItselfKeepsItReadable)
{
    folder.Write("data/a.txt", std::string(3000, 'a'));
    M()->Mount(folder / "data");
    ASSERT_TRUE(M()->WritePackFile(folder / "data", folder / "p", 0));
    M()->Mount(folder / "p");
    // Source and target are the same file, so its blocks must be read before it is replaced, and
    // the mounted root must read correctly from the file that takes its place.
    ASSERT_TRUE(M()->WritePackFile(folder / "p", folder / "p", 0));
    cDataResource* a = Get<cDataResource>("a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(StreamBytes(a->GetData()), ToBytes(std::string(3000, 'a')));
    M()->ReleaseResource(a);
}

TEST_F(PackFiles, OnePackIsReadFromTwoThreadsAtOnce)
{
    const Bytes theme = RandomBytes(600000, 2);
    folder.Write("data/theme.wav", theme);
    // Each text has its own length and letter, from 20000 times 'a' to 20011 times 'l', so bytes
    // from a neighbouring block or a wrong size show up.
    for (int i = 0; i < 12; ++i)
        folder.Write("data/t" + std::to_string(i) + ".txt", std::string(20000 + i, char('a' + i)));
    M()->Mount(folder / "data");
    ASSERT_TRUE(M()->WritePackFile(folder / "data", folder / "p", 0));
    M()->Mount(folder / "p");

    FakeSound* sound = Get<FakeSound>("theme");
    ASSERT_NE(sound, nullptr);
    cStream* stream = sound->GetSource().GetStream(); // the streaming reader's view
    ASSERT_NE(stream, nullptr);
    ASSERT_EQ(stream->GetSize(), theme.size());

    // Both threads add to this counter, hence the atomic; the test's own thread checks it after
    // the joins.
    std::atomic<int> wrong{0};
    std::thread streamer([&] {
        Bytes chunk(4096);
        for (int pass = 0; pass < 20; ++pass) {
            // Each pass leaves the stream at its end, so the next one has to rewind first.
            stream->Seek(0, 0);
            size_t at = 0;
            // A read of 0 bytes ends the pass. The 600000 bytes take 146 full chunks of 4096 and a
            // last one of 1984, so only the first n bytes of the chunk are compared.
            while (uint32_t n = stream->Read(chunk.data(), uint32_t(chunk.size()))) {
                if (!std::equal(chunk.begin(), chunk.begin() + n, theme.begin() + at))
                    ++wrong;
                at += n;
            }
            // Catches a stream that ends early, which the chunk comparison alone would miss.
            if (at != theme.size())
                ++wrong;
        }
    });
    std::thread loader([&] {
        for (int pass = 0; pass < 30; ++pass) {
            for (int i = 0; i < 12; ++i) {
                cDataResource* d = Get<cDataResource>("t" + std::to_string(i));
                if (!d || StreamBytes(d->GetData()) != ToBytes(std::string(20000 + i, char('a' + i))))
                    ++wrong;
                M()->ReleaseResource(d);
            }
            // Reads the same source that the other thread is streaming from; neither reader may
            // disturb the other's position.
            cMemoryStream whole; // a whole read beside the streaming one
            sound->GetSource().ReadAll(whole);
            if (StreamBytes(whole) != theme)
                ++wrong;
        }
    });
    // Both threads use locals by reference as well as the sound, so they must be finished before
    // the count is read and the sound released.
    streamer.join();
    loader.join();
    EXPECT_EQ(wrong, 0);
    M()->ReleaseResource(sound);
}
