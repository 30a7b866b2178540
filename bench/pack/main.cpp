// Benchmarks of pack files, each a cost ratio against a baseline measured in
// the same run (bench_common.h):
//  1. reading every entry through the resource manager (lookup, load,
//     decompression, release) against reading the same blocks from the file
//     and inflating them with zlib directly; bound 1.25;
//  2. mounting a pack of 10000 entries with large blocks against one of 10000
//     entries with tiny blocks: mounting reads only the index and the entry
//     table, so the ratio stays near 1 whatever the blocks hold (bound 1.5);
//     and a whole mount against reading the index and table alone, the
//     floor of any mount: the rest is making and registering the resources
//     (bound 60).
#include <zlib.h>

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

// Writes a pack of the given contents (named e0, e1, ...) to path.
void WritePack(const std::string& path, const std::vector<std::string>& contents)
{
    cResourcePack root("/nonexistent-bench-root");
    for (size_t i = 0; i < contents.size(); ++i)
        root.AddResource(new cDataResource("e" + std::to_string(i), MemorySource(contents[i])));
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

} // namespace

int main(int argc, char** argv)
{
    const int passes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    char pattern[] = "/tmp/rqx-bench-pack-XXXXXX";
    if (!mkdtemp(pattern)) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    const std::string folder = pattern;
    std::mt19937 rng(12345);

    // ---- 1. reading every entry -------------------------------------------
    constexpr int kEntries = 1200;
    std::vector<std::string> contents;
    size_t plainBytes = 0;
    for (int i = 0; i < kEntries; ++i) {
        contents.push_back(TextLike(16384 + rng() % 131072, rng));
        plainBytes += contents.back().size();
    }
    const std::string readPack = folder + "/read.pack";
    WritePack(readPack, contents);
    contents.clear();

    cResourceManager* manager = cResourceManager::GetInstance();
    manager->Mount(readPack);

    double managerBest = 1e30, zlibBest = 1e30;
    size_t checksum = 0;
    for (int pass = 0; pass < passes; ++pass) {
        // Through the manager: lookup, load (read + inflate), release (unload).
        Clock::time_point start = Clock::now();
        for (int i = 0; i < kEntries; ++i) {
            cDataResource* r = manager->GetResource<cDataResource>("e" + std::to_string(i));
            checksum += r->GetData().GetSize();
            manager->ReleaseResource(r);
        }
        managerBest = std::min(managerBest, Seconds(start));

        // zlib directly on the same blocks of the same file.
        cFileStream file(readPack, FILE_OPEN_EXISTING, FILE_ACCESS_READ, FILE_SHARE_READ_BIT);
        const std::vector<Entry> entries = ReadTable(file);
        start = Clock::now();
        for (const Entry& e : entries) {
            std::unique_ptr<uint8_t[]> block(new uint8_t[e.size]);
            file.ReadAt(e.offset, block.get(), e.size);
            const uint32_t declared = Le32(block.get());
            std::unique_ptr<uint8_t[]> plain(new uint8_t[declared]);
            uLongf n = declared;
            uncompress(plain.get(), &n, block.get() + 4, e.size - 4);
            checksum += n;
        }
        zlibBest = std::min(zlibBest, Seconds(start));
    }
    std::printf("read:  %d entries, %.1f MB plain, %d passes (best of each)\n", kEntries, plainBytes / 1e6, passes);
    bench::ReportCost("read: manager vs zlib on the same blocks", managerBest, zlibBest, 1.25);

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
    bench::ReportCost("mount: large blocks vs tiny blocks", largeBest, tinyBest, 1.5);
    bench::ReportCost("mount: whole mount vs index and table alone", largeBest, indexBest, 60.0);
    std::printf("(checksum %zu)\n", checksum);

    std::error_code ec;
    fs::remove_all(folder, ec);
    return 0;
}
