// Benchmarks of pack files, each against a baseline measured in the same run:
//  1. the cost of reading every entry through the resource manager (lookup,
//     load, decompression, release) against reading the same blocks from the
//     file and inflating them directly, on the sample game's packs and on a
//     pack of 64 KB text blocks: with zlib (the usual library; the manager
//     inflates with libdeflate, so its ratio should stay under 0.7) and with
//     libdeflate called directly (what a user would pick; under 1.1), cost
//     ratios of our time over the baseline's (lower is better, bench_common.h);
//  2. mounting a pack of 10000 entries with large blocks against one of 10000
//     entries with tiny blocks: mounting reads only the index and the entry
//     table, so the ratio should stay near 1 whatever the blocks hold; and the
//     time of reading the index and table alone against a whole mount.
//
// Run by hand: bench_pack [passes] [sample game folder]. The sample game
// folder (default: "sample" beside the build's bench folder, as written by
// contentgen) gives its packs "my_data" and "my_localization" when it has
// them (rqx -pack), otherwise packs written here from its "data" and
// "localization" folders.
#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_common.h"
#include "engine/core/cFileStream.h"
#include "engine/core/cStream.h"
#include "engine/resources/cDataResource.h"
#include "engine/resources/cResourceManager.h"
#include "engine/resources/cResourcePack.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::string TextLike(size_t n, std::mt19937& rng)
{
    static const char* words[] = {"door ",  "key ",    "lamp ", "cellar ", "note\n", "the ",  "of ",
                                  "garden ", "bridge ", "map ",  "coin ",   "tower ", "river ", "candle "};
    std::string s;
    s.reserve(n);
    while (s.size() < n) {
        s += words[rng() % 14];
        if (rng() % 7 == 0)
            s += char('A' + rng() % 26);
    }
    s.resize(n);
    return s;
}

std::string RandomBytes(size_t n, std::mt19937& rng)
{
    std::string s(n, '\0');
    for (auto& c : s)
        c = char(rng());
    return s;
}

cResourceSource MemorySource(const std::string& bytes)
{
    return cResourceSource(new cMemoryStream(bytes.data(), uint32_t(bytes.size())), "");
}

// Writes a pack of the given contents (named prefix0, prefix1, ...) to path.
void WritePack(const std::string& path, const std::vector<std::string>& contents, const std::string& prefix = "e")
{
    cResourcePack root("/nonexistent-bench-root");
    for (size_t i = 0; i < contents.size(); ++i)
        root.AddResource(new cDataResource(prefix + std::to_string(i), MemorySource(contents[i])));
    cFileStream out(path, FILE_CREATE_ALWAYS, FILE_ACCESS_READ | FILE_ACCESS_WRITE, FILE_SHARE_READ_BIT);
    if (!root.Write(&out, 0)) {
        std::fprintf(stderr, "writing %s failed\n", path.c_str());
        std::exit(1);
    }
}

uint32_t Le32(const uint8_t* b)
{
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

struct Entry {
    uint32_t offset, size;
};

// Reads the header, the index (inflated by zlib) and the entry table by hand.
std::vector<Entry> ReadTable(cFileStream& file)
{
    uint8_t head[8];
    file.ReadAt(0, head, 8);
    uint64_t at = 8 + Le32(head + 4);
    uint8_t sizeField[4];
    file.ReadAt(at, sizeField, 4);
    const uint32_t indexSize = Le32(sizeField);
    std::vector<uint8_t> stored(indexSize);
    file.ReadAt(at + 4, stored.data(), indexSize);
    std::vector<uint8_t> index(Le32(stored.data()) + 1);
    uLongf n = index.size();
    uncompress(index.data(), &n, stored.data() + 4, stored.size() - 4);
    at += 4 + indexSize;
    uint8_t countField[4];
    file.ReadAt(at, countField, 4);
    const uint32_t count = Le32(countField);
    std::vector<uint8_t> table(size_t(count) * 20);
    file.ReadAt(at + 4, table.data(), uint32_t(table.size()));
    std::vector<Entry> entries(count);
    for (uint32_t i = 0; i < count; ++i)
        entries[i] = {Le32(&table[i * 20]), Le32(&table[i * 20 + 4])};
    return entries;
}

constexpr double kZlibBound = 0.7;
constexpr double kLibdeflateBound = 1.1;

std::string SampleFolderBesideBench(const char* argv0)
{
    // build/bench/pack/bench_pack -> build/sample
    return (fs::absolute(argv0).parent_path() / ".." / ".." / "sample").lexically_normal().string();
}

// The sample game's packs: its own when rqx -pack wrote them, else written
// into folder from its root folders. Empty when there is no sample game.
std::vector<std::string> SamplePacks(const std::string& sample, const std::string& folder)
{
    std::vector<std::string> packs;
    for (const char* root : {"data", "localization"}) {
        const std::string written = sample + "/my_" + root;
        const std::string tree = sample + "/" + root;
        if (fs::is_regular_file(written)) {
            packs.push_back(written);
        } else if (fs::is_directory(tree)) {
            const std::string made = folder + "/my_" + root;
            cResourcePack source(tree);
            cFileStream out(made, FILE_CREATE_ALWAYS, FILE_ACCESS_READ | FILE_ACCESS_WRITE, FILE_SHARE_READ_BIT);
            if (!source.Write(&out, 0)) {
                std::fprintf(stderr, "writing %s failed\n", made.c_str());
                std::exit(1);
            }
            packs.push_back(made);
        }
    }
    return packs;
}

// One entry as the manager reads it: its name, and its block in the pack.
struct Block {
    std::string name;
    cStream* pack;
    uint32_t offset, size;
    bool compressed;
};

// Mounts the packs through the manager and lists the block behind every
// name a lookup finds (a name met twice reads only the resource it finds).
std::vector<Block> MountForReading(const std::vector<std::string>& packs, size_t& plainBytes)
{
    cResourceManager* manager = cResourceManager::GetInstance();
    std::vector<Block> blocks;
    for (const std::string& path : packs) {
        manager->Mount(path);
        for (cResource* r : manager->GetRoot(path)->GetResources()) {
            auto* view = dynamic_cast<cMemoryViewStream*>(r->GetSource().GetStream());
            if (!view || ResourceRegistry<cDataResource>::Find(r->GetName()) != r)
                continue;
            blocks.push_back({r->GetName(), view->GetSource(), view->GetBaseOffset(), view->GetSize(),
                              !r->GetSource().GetMethod().empty()});
            cDataResource* loaded = manager->GetResource<cDataResource>(r->GetName());
            plainBytes += loaded->GetData().GetSize();
            manager->ReleaseResource(loaded);
        }
    }
    return blocks;
}

// Best times of reading every block through the manager, through zlib and
// through libdeflate, each timed sample reading them all `repeats` times.
struct ReadingTimes {
    double manager = 1e30, zlib = 1e30, libdeflate = 1e30;
};

ReadingTimes TimeReading(const std::vector<Block>& blocks, int passes, int repeats, size_t& checksum)
{
    cResourceManager* manager = cResourceManager::GetInstance();
    libdeflate_decompressor* decoder = libdeflate_alloc_decompressor();
    if (!decoder) {
        std::fprintf(stderr, "no libdeflate decompressor\n");
        std::exit(1);
    }
    ReadingTimes best;
    // Reads each block from its pack and inflates it with `inflate` (the
    // block after its four bytes of declared size, into that many bytes).
    auto direct = [&](auto inflate) {
        const Clock::time_point start = Clock::now();
        for (int k = 0; k < repeats; ++k)
            for (const Block& b : blocks) {
                std::unique_ptr<uint8_t[]> block(new uint8_t[b.size]);
                b.pack->ReadAt(b.offset, block.get(), b.size);
                if (!b.compressed) {
                    checksum += b.size;
                    continue;
                }
                const uint32_t declared = Le32(block.get());
                std::unique_ptr<uint8_t[]> plain(new uint8_t[declared]);
                checksum += inflate(block.get() + 4, b.size - 4, plain.get(), declared);
            }
        return Seconds(start);
    };
    for (int pass = 0; pass < passes; ++pass) {
        // Through the manager: lookup, load (read + inflate), release (unload).
        Clock::time_point start = Clock::now();
        for (int k = 0; k < repeats; ++k)
            for (const Block& b : blocks) {
                cDataResource* r = manager->GetResource<cDataResource>(b.name);
                checksum += r->GetData().GetSize();
                manager->ReleaseResource(r);
            }
        best.manager = std::min(best.manager, Seconds(start));

        best.zlib = std::min(best.zlib, direct([](const uint8_t* in, uint32_t inSize, uint8_t* out, uint32_t outSize) {
            uLongf n = outSize;
            uncompress(out, &n, in, inSize);
            return size_t(n);
        }));
        best.libdeflate =
            std::min(best.libdeflate, direct([decoder](const uint8_t* in, uint32_t inSize, uint8_t* out, uint32_t outSize) {
                size_t n = 0;
                libdeflate_zlib_decompress(decoder, in, inSize, out, outSize, &n);
                return n;
            }));
    }
    libdeflate_free_decompressor(decoder);
    return best;
}

// The reading lines of one set of blocks; whether both are within their bounds.
bool ReportReading(const char* what, const ReadingTimes& t)
{
    const std::string zlib = std::string(what) + ": manager vs zlib";
    const std::string libdeflate = std::string(what) + ": manager vs libdeflate";
    bool ok = bench::ReportCost(zlib.c_str(), t.manager, t.zlib, kZlibBound);
    ok &= bench::ReportCost(libdeflate.c_str(), t.manager, t.libdeflate, kLibdeflateBound);
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    const int passes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    char pattern[] = "/tmp/rqx-bench-pack-XXXXXX";
    if (!mkdtemp(pattern)) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    const std::string folder = pattern;
    std::mt19937 rng(12345);
    size_t checksum = 0;
    bool ok = true;

    // ---- 1. reading every entry -------------------------------------------
    cResourceManager* manager = cResourceManager::GetInstance();
    // Every kind reads as plain bytes, so both sides do the same work.
    manager->RegisterCreator("xml", CreateDataResource);

    const std::string sampleFolder = argc > 2 ? argv[2] : SampleFolderBesideBench(argv[0]);
    std::vector<std::string> samplePacks = SamplePacks(sampleFolder, folder);
    if (samplePacks.empty()) {
        std::printf("read sample game packs: skipped, no sample game in %s (run contentgen)\n", sampleFolder.c_str());
    } else {
        size_t plain = 0;
        const std::vector<Block> blocks = MountForReading(samplePacks, plain);
        // The packs are small: each timed sample reads them many times over.
        const ReadingTimes times = TimeReading(blocks, passes, 40, checksum);
        std::printf("read sample game packs: %zu entries, %.2f MB plain\n", blocks.size(), plain / 1e6);
        ok &= ReportReading("read sample game packs", times);
    }

    {
        constexpr int kTextEntries = 1000;
        std::vector<std::string> contents;
        for (int i = 0; i < kTextEntries; ++i)
            contents.push_back(TextLike(65536, rng));
        const std::string textPack = folder + "/text.pack";
        WritePack(textPack, contents, "t");
        contents.clear();
        size_t plain = 0;
        const std::vector<Block> blocks = MountForReading({textPack}, plain);
        const ReadingTimes times = TimeReading(blocks, passes, 1, checksum);
        std::printf("read 64 KB text blocks: %zu entries, %.1f MB plain\n", blocks.size(), plain / 1e6);
        ok &= ReportReading("read 64 KB text blocks", times);
    }

    // ---- 2. mounting ---------------------------------------------------------
    constexpr int kMountEntries = 10000;
    std::vector<std::string> tiny, large;
    for (int i = 0; i < kMountEntries; ++i) {
        tiny.push_back(RandomBytes(16, rng));
        large.push_back(RandomBytes(4096, rng));
    }
    const std::string tinyPack = folder + "/tiny.pack";
    const std::string largePack = folder + "/large.pack";
    WritePack(tinyPack, tiny);
    WritePack(largePack, large);
    tiny.clear();
    large.clear();

    double tinyBest = 1e30, largeBest = 1e30, indexBest = 1e30;
    for (int pass = 0; pass < passes; ++pass) {
        Clock::time_point start = Clock::now();
        { cResourcePack root(tinyPack); }
        tinyBest = std::min(tinyBest, Seconds(start));
        start = Clock::now();
        { cResourcePack root(largePack); }
        largeBest = std::min(largeBest, Seconds(start));
        start = Clock::now();
        {
            cFileStream file(largePack, FILE_OPEN_EXISTING, FILE_ACCESS_READ, FILE_SHARE_READ_BIT);
            checksum += ReadTable(file).size();
        }
        indexBest = std::min(indexBest, Seconds(start));
    }
    std::printf("mount: %d entries; pack sizes %.1f MB and %.1f MB\n", kMountEntries,
                fs::file_size(tinyPack) / 1e6, fs::file_size(largePack) / 1e6);
    ok &= bench::ReportCost("mount: large blocks vs tiny blocks", largeBest, tinyBest, 1.5);
    ok &= bench::ReportCost("mount: whole mount vs index and table alone", largeBest, indexBest, 60.0);
    std::printf("(checksum %zu)\n", checksum);

    std::error_code ec;
    fs::remove_all(folder, ec);
    return ok ? 0 : 1;
}
