// Pack blocks read through the resource manager (libdeflate) against the same
// blocks inflated by zlib directly: every byte the same.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "pack_support.h"
#include "resource_support.h"
#include "support/temp_dir.h"
#include "engine/core/cFileStream.h"
#include "engine/core/cStream.h"
#include "engine/resources/cDataResource.h"
#include "engine/resources/cResourcePack.h"

using namespace rtest;

namespace {

// Generates contents that compress well or badly, writes them into one pack and reads each entry
// back along two paths: the resource manager, and InflateBlock on the raw block cut from the file.
// The fixed seeds give the same bytes on each run. The contents list and the pack's entry table
// are walked with one index, so the pack must keep the order in which the resources were added.
Bytes Random(size_t n, uint32_t seed)
{
    std::mt19937 rng(seed);
    Bytes b(n);
    for (auto& x : b)
        x = uint8_t(rng());
    return b;
}

// Fills exactly n bytes: the inner size check cuts the last word short once the room is used up.
Bytes Text(size_t n, uint32_t seed)
{
    static const char* words[] = {"door ", "key ", "lamp ", "cellar ", "note\n", "the ", "garden ", "Bridge "};
    std::mt19937 rng(seed);
    Bytes b;
    b.reserve(n);
    while (b.size() < n)
        for (const char* p = words[rng() % 8]; *p && b.size() < n; ++p)
            b.push_back(uint8_t(*p));
    return b;
}

// Rows of a soft gradient with a little noise, as computed pictures are.
Bytes Picture(size_t n, uint32_t seed)
{
    std::mt19937 rng(seed);
    Bytes b(n);
    // Within a row of 1024 bytes the value climbs by one each four bytes, from 0 to 255, plus 0 to
    // 2 of noise; the cast wraps at the top, so 255 + 2 is stored as 1.
    for (size_t i = 0; i < n; ++i)
        b[i] = uint8_t((i % 1024) / 4 + rng() % 3);
    return b;
}

Bytes Concat(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

cResourceSource MemorySource(const Bytes& bytes)
{
    return cResourceSource(new cMemoryStream(bytes.data(), uint32_t(bytes.size())), "");
}

} // namespace

TEST(PackDecoders, EveryEntryReadsAsZlibInflatesIt)
{
    // Stored, fixed and dynamic deflate blocks; tiny and empty entries; and
    // blocks inflating to far more than 16 times their size, whose output
    // room has to grow.
    std::vector<std::pair<std::string, Bytes>> contents = {
        {"empty", {}},
        {"one", {0x2A}},
        {"short_text", Text(100, 1)},
        {"random", Random(100000, 2)},
        {"picture", Picture(262144, 3)},
        {"mixed", Concat(Text(150000, 4), Random(150000, 5))},
        {"zeros_6mb", Bytes(6u << 20, 0)},
        {"pattern_12mb", Concat(Bytes(12u << 20, 0x55), Text(5000, 6))},
    };
    for (uint32_t i = 0; i < 8; ++i)
        contents.push_back({"text_64k_" + std::to_string(i), Text(65536, 10 + i)});

    kit::TempDir folder("rqx-decoders");
    const std::string path = folder / "decoders.pack";
    {
        cResourcePack root("/nonexistent-root-for-tests");
        for (const auto& [name, bytes] : contents)
            root.AddResource(new cDataResource(name, MemorySource(bytes)));
        // The stream lives only in this block, so it is gone before the file is read back and
        // mounted.
        cFileStream out(path, FILE_CREATE_ALWAYS, FILE_ACCESS_READ | FILE_ACCESS_WRITE, FILE_SHARE_READ_BIT);
        ASSERT_TRUE(root.Write(&out, 0));
    }

    const Bytes file = kit::ReadBytes(path);
    const ParsedPack p = ParsePack(file);
    // Equal counts make contents[i] valid for each entry in the loop below.
    ASSERT_EQ(p.entries.size(), contents.size());
    cResourceManager* manager = cResourceManager::GetInstance();
    manager->Mount(path);
    for (size_t i = 0; i < p.entries.size(); ++i) {
        const PackEntry& e = p.entries[i];
        const std::string& name = p.names[e.name];
        ASSERT_EQ(p.methods[e.method], "Zlib") << name;
        const Bytes byZlib = InflateBlock(BlockOf(file, e));
        cDataResource* r = manager->GetResource<cDataResource>(name);
        ASSERT_NE(r, nullptr) << name;
        const Bytes byManager = StreamBytes(r->GetData());
        manager->ReleaseResource(r);
        // Sizes are compared by value but contents through EXPECT_TRUE, so a mismatch in a 12 MB
        // entry prints no byte dump.
        EXPECT_EQ(byManager.size(), byZlib.size()) << name;
        EXPECT_TRUE(byManager == byZlib) << name;
        // Two decoders could agree on wrong output; this ties both to the bytes that went in.
        EXPECT_TRUE(byManager == contents[i].second) << name;
    }
}
