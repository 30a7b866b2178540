// Damaged pack files: every prefix of a valid pack, random damage, and
// hand-made bad fields. Mounting keeps only complete, valid entries and
// never crashes, hangs or allocates what the file does not hold.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>

#include "tests/engine/archiver/archiver_support.h"
#include "pack_support.h"
#include "resource_support.h"
#include "engine/core/cStream.h"
#include "engine/resources/cDataResource.h"
#include "engine/resources/cResourcePack.h"
#include "engine/resources/cXmlResource.h"

using namespace rtest;

namespace {

std::string Repeated(const std::string& word, int times)
{
    std::string s;
    for (int i = 0; i < times; ++i)
        s += word;
    return s;
}

// A small valid pack: stored and compressed entries (mode 1 keeps the
// smaller form of each).
const std::map<std::string, std::string>& SmallContents()
{
    // The middle text is 293 bytes of mostly repeated words, so zlib shrinks it. The others are 3
    // and 12 bytes long, and zlib's own header and checksum would make them larger, so they stay
    // stored.
    static const std::map<std::string, std::string> contents = {
        {"alpha", "abc"},
        {"beta", "<beta>" + Repeated("lamp key door ", 20) + "</beta>"},
        {"gamma", "q7#Lm!2x&Zp0"},
    };
    return contents;
}

Bytes SmallPack()
{
    // The path does not exist, so nothing is mounted from disk and the pack holds exactly the
    // three resources added here.
    cResourcePack root("/nonexistent-root-for-tests");
    root.AddResource(new cDataResource("alpha", MemorySource(SmallContents().at("alpha"))));
    root.AddResource(new cXmlResource("beta", MemorySource(SmallContents().at("beta"))));
    root.AddResource(new cDataResource("gamma", MemorySource(SmallContents().at("gamma"))));
    cMemoryStream out;
    EXPECT_TRUE(root.Write(&out, 1));
    return StreamBytes(out);
}

class DamagedPacks : public ResourceTest {
protected:
    // Mounts the bytes as a root of its own (closed again when it goes).
    std::unique_ptr<cResourcePack> MountBytes(const Bytes& bytes, std::string* log = nullptr)
    {
        // Every call overwrites the same file, so the previous root should be gone before the next
        // one is mounted; the loops below end its scope on each pass.
        WriteBytes(folder / "pack", bytes);
        std::unique_ptr<cResourcePack> root;
        // The pack is read in the constructor, so the object has to be made inside the capture for
        // its messages to be caught.
        const std::string text = CaptureLog([&] { root = std::make_unique<cResourcePack>(folder / "pack"); });
        if (log)
            *log = text;
        return root;
    }
};

} // namespace

// Checks the premise of the tests that damage this pack: it must contain both stored and
// compressed entries, or one of the two reading paths would go untested.
TEST_F(DamagedPacks, SmallPackHoldsStoredAndCompressedEntries)
{
    const ParsedPack p = ParsePack(SmallPack());
    std::map<std::string, std::string> methods;
    // Records refer to names and methods by index, so both are looked up in the pack's lists. An
    // empty method name means stored.
    for (const PackEntry& e : p.entries)
        methods[p.names[e.name]] = p.methods[e.method];
    EXPECT_EQ(methods, (std::map<std::string, std::string>{{"alpha", ""}, {"beta", "Zlib"}, {"gamma", ""}}));
}

TEST_F(DamagedPacks, WrongMagicMountsNothingAndSaysSo)
{
    const Bytes valid = SmallPack();
    // The wrong heads are a changed last letter, the letters reversed, lower case and zeros, so
    // the comparison must cover all four bytes, their order and their case.
    const Bytes heads[] = {ToBytes("RDFY"), ToBytes("ZFDR"), ToBytes("rdfz"), Bytes{0, 0, 0, 0}};
    for (const Bytes& head : heads) {
        Bytes b = valid;
        // Only the first four bytes change; the rest stays a valid pack, so the refusal is due to
        // the magic alone.
        std::copy(head.begin(), head.end(), b.begin());
        std::string log;
        auto root = MountBytes(b, &log);
        EXPECT_TRUE(root->GetResources().empty());
        EXPECT_NE(log.find("not a pack file"), std::string::npos) << log;
    }
    // These files are shorter than the magic itself, so the reader must cope with a head it cannot
    // read in full.
    for (size_t n : {0u, 1u, 3u}) {
        auto root = MountBytes(Bytes(valid.begin(), valid.begin() + n));
        EXPECT_TRUE(root->GetResources().empty()) << n;
    }
}

TEST_F(DamagedPacks, EveryPrefixMountsOnlyCompleteEntries)
{
    const Bytes valid = SmallPack();
    size_t previous = 0;
    for (size_t n = 0; n <= valid.size(); ++n) {
        auto root = MountBytes(Bytes(valid.begin(), valid.begin() + n));
        const auto& resources = root->GetResources();
        // One more byte can complete an entry but never remove one, so the count may not fall as
        // the prefix grows.
        EXPECT_GE(resources.size(), previous) << "prefix " << n;
        previous = resources.size();
        for (cResource* r : resources) {
            auto expected = SmallContents().find(r->GetName());
            ASSERT_NE(expected, SmallContents().end()) << "prefix " << n;
            // A block the cut reaches cannot be read; a whole one reads exactly.
            const bool whole = r->GetSource().GetDamage().empty();
            // The size a resource reports may not exceed the file, or a reader could reserve room
            // for bytes that are not there.
            EXPECT_LE(r->GetSource().GetSize(), n) << "prefix " << n;
            cMemoryStream out;
            bool read = false;
            CaptureLog([&] { read = r->GetSource().ReadAll(out); });
            if (whole)
                EXPECT_EQ(StreamBytes(out), ToBytes(expected->second)) << "prefix " << n << " " << r->GetName();
            else
                EXPECT_FALSE(read) << "prefix " << n << " " << r->GetName();
        }
    }
    // The last prefix is the whole pack and must give all three entries. Without this, a reader
    // that mounts nothing would pass the loop.
    EXPECT_EQ(previous, SmallContents().size());
}

TEST_F(DamagedPacks, RandomDamageNeverCrashesOrAllocatesWildly)
{
    const Bytes valid = SmallPack();
    // The fixed seed gives the same damage on every run, so a failing round can be repeated.
    std::mt19937 rng(20240601);
    size_t largest = 0;
    for (int round = 0; round < 1500; ++round) {
        Bytes b = valid;
        const int hits = 1 + int(rng() % 6);
        for (int h = 0; h < hits; ++h) {
            const size_t at = rng() % b.size();
            // A hit is a random byte, one flipped bit or 0xFF. The last tends to turn counts,
            // sizes and offsets into very large numbers, which random bytes do less often.
            switch (rng() % 3) {
            case 0: b[at] = uint8_t(rng()); break;
            case 1: b[at] ^= uint8_t(1u << (rng() % 8)); break;
            default: b[at] = 0xFF; break;
            }
        }
        // About one round in five is also cut, to any length from 0 up to one byte less than the
        // whole.
        if (rng() % 5 == 0)
            b.resize(rng() % b.size());
        alloc_probe::Reset();
        auto root = MountBytes(b);
        for (cResource* r : root->GetResources()) {
            EXPECT_LE(r->GetSource().GetSize(), b.size());
            // The bytes read are ignored, because damaged data has no right answer; what counts is
            // that reading returns and stays within the memory limit.
            CaptureLog([&] { SourceBytes(r); });
        }
        largest = std::max(largest, alloc_probe::Largest());
    }
    // The limit is checked only when the probe is active, since its figure means nothing
    // otherwise.
    if (alloc_probe::Active()) {
        EXPECT_LT(largest, size_t(64) << 20);
    }
}

TEST_F(DamagedPacks, EntriesWithBadFieldsAreSkipped)
{
    ByteWriter index;
    // The index lists two methods, one kind and two names, each list with its count in front.
    // Valid indexes are therefore 0 and 1 for methods and names, and only 0 for kinds.
    index.U32(2).Str("").Str("Zlib").U32(1).Str("data").U32(2).Str("good").Str("../evil");
    ByteWriter head;
    head.Raw("RDFZ").Str("").U32(index.Size()).Raw(index.bytes);
    const uint32_t entries = 7;
    // The blocks start after the head, the 4-byte entry count and seven records of 20 bytes. A
    // record is five 32-bit values in the order offset, size, kind, name, method.
    const uint32_t data = head.Size() + 4 + entries * 20;
    const uint32_t fileSize = data + 4;
    ByteWriter pack = head;
    pack.U32(entries);
    pack.U32(data).U32(4).U32(0).U32(0).U32(0);        // valid
    pack.U32(data).U32(4).U32(1).U32(0).U32(0);        // kind index out of range
    pack.U32(data).U32(4).U32(0).U32(2).U32(0);        // name index out of range
    pack.U32(data).U32(4).U32(0).U32(0).U32(2);        // method index out of range
    pack.U32(data).U32(5).U32(0).U32(0).U32(0);        // runs past the end: mounted, cannot load
    // In 32 bits 0xFFFFFFF0 + 0x20 comes to 0x10, which would look well inside the file. The end
    // must be worked out in a wider type to see that it lies outside.
    pack.U32(0xFFFFFFF0u).U32(0x20).U32(0).U32(0).U32(0); // offset + size wraps 32 bits: the same
    pack.U32(data).U32(4).U32(0).U32(1).U32(0);        // a name that climbs out of the root
    pack.Raw("good");
    // Confirms the offsets worked out by hand; if the layout above changes, this fails before the
    // results become misleading.
    ASSERT_EQ(pack.Size(), fileSize);
    std::string log;
    auto root = MountBytes(pack.bytes, &log);
    // Of the seven, one is valid and two have blocks past the end but still mount. The three bad
    // indexes are counted as skipped, and the climbing name is refused with a message of its own.
    ASSERT_EQ(root->GetResources().size(), 3u);
    EXPECT_EQ(root->GetResources()[0]->GetName(), "good");
    EXPECT_EQ(SourceBytes(root->GetResources()[0]), ToBytes("good"));
    for (int i : {1, 2}) {
        EXPECT_FALSE(root->GetResources()[i]->GetSource().GetDamage().empty());
        EXPECT_LE(root->GetResources()[i]->GetSource().GetSize(), fileSize);
    }
    EXPECT_NE(log.find("3 of 7 entries skipped"), std::string::npos) << log;
    EXPECT_NE(log.find("the blocks of 2 entries run past the end"), std::string::npos) << log;
    EXPECT_NE(log.find("not allowed"), std::string::npos) << log;
}

TEST_F(DamagedPacks, CutInsideItsEntryTableMountsTheWholeRecordsBeforeTheCut)
{
    // Three entries; the file ends in the middle of the third record, so no
    // block is there at all.
    ByteWriter index;
    index.U32(1).Str("").U32(2).Str("data").Str("xml").U32(3).Str("first").Str("second").Str("third");
    ByteWriter pack;
    pack.Raw("RDFZ").Str("").U32(index.Size()).Raw(index.bytes).U32(3);
    // The offsets refer to the uncut file: blocks of 4, 7 and 2 bytes at data, data + 4 and data +
    // 11.
    const uint32_t data = pack.Size() + 3 * 20;
    pack.U32(data).U32(4).U32(0).U32(0).U32(0);
    pack.U32(data + 4).U32(7).U32(1).U32(1).U32(0);
    pack.U32(data + 11).U32(2).U32(0).U32(2).U32(0);
    // Taking 9 bytes off leaves 11 of the third record's 20, so two records are whole.
    pack.bytes.resize(pack.Size() - 9);
    std::string log;
    auto root = MountBytes(pack.bytes, &log);
    ASSERT_EQ(root->GetResources().size(), 2u) << log;
    EXPECT_EQ(root->GetResources()[0]->GetName(), "first");
    EXPECT_EQ(root->GetResources()[1]->GetName(), "second");
    EXPECT_STREQ(root->GetResources()[1]->GetTypeName(), "xml");
    EXPECT_NE(log.find("2 of 3 entries are complete"), std::string::npos) << log;

    // Looking one up names it and says why it cannot be loaded.
    cResource* first = root->GetResources()[0];
    // Taking the first reference sets off the load, which fails and writes the message. The DecRef
    // below balances it.
    std::string loadLog = CaptureLog([&] { first->AddRef(); });
    EXPECT_NE(loadLog.find("data first cannot be loaded: its block (4 bytes at " + std::to_string(data) +
                           ") runs past the end of the pack"),
              std::string::npos)
        << loadLog;
    first->DecRef();
}

TEST_F(DamagedPacks, CountsBeyondTheFileAreRefusedBeforeAllocating)
{
    struct Case {
        const char* name;
        Bytes bytes;
    };
    ByteWriter hugeIndexSize;
    // The file ends right after the size, so none of the nearly 4 GiB promised is there.
    hugeIndexSize.Raw("RDFZ").Str("").U32(0xFFFFFFF0u);
    ByteWriter hugeMethodName;
    hugeMethodName.Raw("RDFZ").U32(0x7FFFFFFFu).Raw("Zl");
    ByteWriter hugeVector; // a stored index whose first vector claims 2^31 names
    hugeVector.Raw("RDFZ").Str("").U32(8).U32(0x80000000u).U32(0).U32(0);
    ByteWriter hugeTable;
    ByteWriter index;
    index.U32(1).Str("").U32(1).Str("data").U32(1).Str("x");
    // The claimed table would need 0xFFFFFFFF * 20 bytes, about 86 GB, while only four bytes
    // follow the count.
    hugeTable.Raw("RDFZ").Str("").U32(index.Size()).Raw(index.bytes).U32(0xFFFFFFFFu).U32(0);
    const Case cases[] = {{"index size", hugeIndexSize.bytes},
                          {"method name", hugeMethodName.bytes},
                          {"index vector", hugeVector.bytes},
                          {"entry count", hugeTable.bytes}};
    for (const Case& c : cases) {
        alloc_probe::Reset();
        std::string log;
        auto root = MountBytes(c.bytes, &log);
        EXPECT_TRUE(root->GetResources().empty()) << c.name;
        EXPECT_FALSE(log.empty()) << c.name;
        if (alloc_probe::Active()) {
            // The files are tiny, so 1 MiB leaves room for ordinary work and still catches a
            // buffer sized from a claimed count.
            EXPECT_LT(alloc_probe::Largest(), size_t(1) << 20) << c.name;
        }
    }
}

TEST_F(DamagedPacks, IndexInAnUnknownMethodMountsNothing)
{
    ByteWriter pack;
    // The index is complete at 4 bytes, so only the unknown method name can stop the mount.
    pack.Raw("RDFZ").Str("Lzma").U32(4).Raw("junk").U32(0);
    std::string log;
    auto root = MountBytes(pack.bytes, &log);
    EXPECT_TRUE(root->GetResources().empty());
    EXPECT_NE(log.find("archiver method not found "), std::string::npos) << log;
}

TEST_F(DamagedPacks, EntryWhoseBlockClaimsGigabytesLoadsEmpty)
{
    ByteWriter index;
    index.U32(2).Str("").Str("Zlib").U32(1).Str("data").U32(1).Str("bomb");
    ByteWriter pack;
    pack.Raw("RDFZ").Str("").U32(index.Size()).Raw(index.bytes).U32(1);
    // The count is already written, so the block starts after the single record of 20 bytes.
    const uint32_t data = pack.Size() + 20;
    // Declared 4 GiB; the zlib stream holds "hello".
    const Bytes block = {0xFF, 0xFF, 0xFF, 0xFF, 0x78, 0x01, 0x01, 0x05, 0x00, 0xFA,
                         0xFF, 'h',  'e',  'l',  'l',  'o',  0x06, 0x2C, 0x02, 0x15};
    pack.U32(data).U32(uint32_t(block.size())).U32(0).U32(0).U32(1).Raw(block);
    WriteBytes(folder / "pack", pack.bytes);
    // Mounted through the manager and not MountBytes, because the entry is looked up by name
    // there.
    cResourceManager::GetInstance()->Mount(folder / "pack");
    alloc_probe::Reset();
    cDataResource* bomb = nullptr;
    const std::string log =
        CaptureLog([&] { bomb = cResourceManager::GetInstance()->GetResource<cDataResource>("bomb"); });
    // The lookup still returns an object when its data cannot be unpacked; the failure shows as
    // empty data and a log line.
    ASSERT_NE(bomb, nullptr);
    EXPECT_EQ(bomb->GetData().GetSize(), 0u);
    EXPECT_NE(log.find("zlib uncompression failed"), std::string::npos) << log;
    if (alloc_probe::Active()) {
        EXPECT_LT(alloc_probe::Largest(), size_t(64) << 20);
    }
    cResourceManager::GetInstance()->ReleaseResource(bomb);
}

TEST_F(DamagedPacks, OneLongNameReferencedByThousandsOfEntriesIsNotCopiedForEach)
{
    // A quarter-MiB name that 2,500 entries refer to: each resource would
    // keep its own copy (625 MB). The copies may take only what a pack of
    // this size could need (8 times its size and 1 MiB), so the first few
    // entries mount and the rest are skipped with an error.
    const std::string longName(256 * 1024, 'n');
    ByteWriter index;
    index.U32(2).Str("").Str("Zlib").U32(1).Str("fake").U32(2).Str("short").Str(longName);
    ByteWriter head;
    head.Raw("RDFZ").Str("").U32(index.Size()).Raw(index.bytes);
    const uint32_t entries = 2500;
    const uint32_t data = head.Size() + 4 + entries * 20;
    ByteWriter pack = head;
    pack.U32(entries);
    for (uint32_t i = 0; i + 1 < entries; ++i)
        pack.U32(data).U32(4).U32(0).U32(1).U32(0);
    pack.U32(data).U32(4).U32(0).U32(0).U32(0); // a short name still mounts
    pack.Raw("abcd");
    std::string log;
    auto root = MountBytes(pack.bytes, &log);
    // The pack is 312,209 bytes, so the budget is 312,209 * 8 + 1,048,576 = 3,546,248. That holds
    // 13 names of 262,144 bytes, with room left for the short one: 14 entries mount and 2,499 - 13
    // = 2,486 are skipped.
    const uint64_t budget = uint64_t(pack.Size()) * 8 + (1u << 20);
    size_t nameBytes = 0;
    for (cResource* r : root->GetResources())
        nameBytes += r->GetName().size();
    EXPECT_LE(nameBytes, budget);
    ASSERT_EQ(root->GetResources().size(), size_t(budget / longName.size()) + 1);
    // The short name comes last in the table, so the reader must go on past the skipped entries
    // and not stop at the first that exceeds the budget.
    EXPECT_EQ(root->GetResources().back()->GetName(), "short");
    EXPECT_NE(log.find(std::to_string(entries - 1 - budget / longName.size()) + " entries skipped: their names"),
              std::string::npos)
        << log;
}
