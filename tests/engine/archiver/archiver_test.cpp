// Compression methods: the stored form, the "Zlib" method's block layout,
// the archiver's modes, and corrupt blocks.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "archiver_support.h"
#include "engine/archiver/cArchiver.h"
#include "engine/archiver/cZlibArchiver.h"
#include "engine/core/cStream.h"
#include "support/byte_writer.h"
#include "support/fresh_services.h"
#include "support/log_catcher.h"

namespace {

// Some tests register fake methods; the next test starts with the built-in ones.
const bool kFreshServices = kit::DeleteServicesAfterEachTest();

using kit::Bytes;
using kit::CaptureLog;
using kit::Le32;
using kit::RandomBytes;

// The copy covers the buffer from its start to its full size, whatever the stream position, so a
// test can inspect a stream right after writing to it without a Seek.
Bytes ToBytes(cMemoryStream& s)
{
    return Bytes(s.GetBuffer(), s.GetBuffer() + s.GetSize());
}

cMemoryStream FromBytes(const Bytes& b)
{
    return cMemoryStream(b.data(), uint32_t(b.size()));
}

// Text-like bytes that compress well but not trivially.
Bytes TextBytes(size_t n, uint32_t seed)
{
    // mt19937 gives the same numbers for the same seed on any platform, so size and seed fix the
    // text. The eight words average 5 bytes and a pick carries 3 bits, which is why deflate
    // shrinks long texts far below half their size.
    static const char* words[] = {"door ", "key ", "lamp ", "cellar ", "note\n", "the ", "of ", "garden "};
    std::mt19937 rng(seed);
    Bytes b;
    b.reserve(n);
    while (b.size() < n) {
        const char* w = words[rng() % 8];
        // The inner loop checks the length too, so the last word may be cut and the result has
        // exactly n bytes: for n = 8, the picks "door " and "lamp " give "door lam".
        for (const char* p = w; *p && b.size() < n; ++p)
            b.push_back(uint8_t(*p));
    }
    return b;
}

// A method that "compresses" to a fixed number of bytes below (or at) the
// input's size and counts its destruction.
class FakeMethod : public cArchiverMethod {
public:
    FakeMethod(const char* name, int shrinkBy, int* destroyed = nullptr)
        : m_name(name), m_shrinkBy(shrinkBy), m_destroyed(destroyed) {}
    ~FakeMethod() override
    {
        if (m_destroyed)
            ++*m_destroyed;
    }
    const char* GetName() override { return m_name; }
    bool Compress(cStream& in, cMemoryStream& out) override
    {
        const uint32_t n = in.GetSize();
        // The comparison keeps the unsigned subtraction from wrapping. With a shrinkBy of 10, an
        // input of 4096 bytes gives 4086, and one of 4 bytes gives 0 instead of a size near 4 GiB.
        const uint32_t size = n > uint32_t(m_shrinkBy) ? n - m_shrinkBy : 0;
        // The output is the first letter of the name repeated. It has a size that can be compared
        // but no trace of the input, so Uncompress has nothing to restore and reports failure.
        Bytes fill(size, uint8_t(m_name[0]));
        out.Write(fill.data(), size);
        return true;
    }
    bool Uncompress(cStream&, cMemoryStream&) override { return false; }

private:
    const char* m_name;
    int m_shrinkBy;
    int* m_destroyed;
};

} // namespace

TEST(Archiver, MethodNamesAreStoredThenZlib)
{
    std::vector<std::string> names;
    cArchiver::GetInstance()->GetMethodNames(names);
    EXPECT_EQ(names, (std::vector<std::string>{"", "Zlib"}));
    EXPECT_EQ(cArchiver::GetInstance()->GetDefaultMethod(), "Zlib");
}

TEST(Archiver, FirstMethodStaysDefaultAndSameNameReplacesEarlier)
{
    int destroyed = 0;
    cArchiver* archiver = cArchiver::GetInstance();
    // The archiver owns what is registered: adding the second "Aaa" deletes the first, which the
    // counter shows as 1 while the second is still in place.
    archiver->RegisterMethod(new FakeMethod("Aaa", 1, &destroyed));
    archiver->RegisterMethod(new FakeMethod("Aaa", 2, &destroyed));
    EXPECT_EQ(destroyed, 1);
    // The entry already in the vector shows that GetMethodNames appends. The methods follow in
    // name order, not in order of registration: "Aaa" comes after the built-in "Zlib" in time but
    // before it in the list.
    std::vector<std::string> names{"kept"};
    archiver->GetMethodNames(names);
    EXPECT_EQ(names, (std::vector<std::string>{"kept", "", "Aaa", "Zlib"}));
    EXPECT_EQ(archiver->GetDefaultMethod(), "Zlib");
}

TEST(Archiver, StoredUncompressIsACopy)
{
    const Bytes input = RandomBytes(3000, 1);
    cMemoryStream in = FromBytes(input);
    cMemoryStream out;
    EXPECT_TRUE(cArchiver::GetInstance()->Uncompress(in, out, ""));
    EXPECT_EQ(ToBytes(out), input);
}

// Checks the reading side alone, with a block no compressor made. The next test does the reverse
// and lets zlib read what the archiver wrote, so an error shared by writer and reader cannot hide.
TEST(ZlibBlock, HandAssembledBlockReads)
{
    cMemoryStream in = FromBytes(kHelloBlock);
    cMemoryStream out;
    ASSERT_TRUE(cArchiver::GetInstance()->Uncompress(in, out, "Zlib"));
    EXPECT_EQ(ToBytes(out), (Bytes{'h', 'e', 'l', 'l', 'o'}));
}

TEST(ZlibBlock, LayoutIsSizeThenOneZlibStream)
{
    const Bytes input = TextBytes(100000, 2);
    cMemoryStream in = FromBytes(input);
    cMemoryStream block;
    std::string method;
    cArchiver::GetInstance()->Compress(in, block, 0, method);
    EXPECT_EQ(method, "Zlib");
    const Bytes b = ToBytes(block);
    ASSERT_GT(b.size(), 6u);
    EXPECT_EQ(Le32(b, 0), input.size());
    // In the first zlib byte the low half, 8, means deflate and the high half, 7, gives the
    // window: 2^(7+8) = 32768 bytes.
    EXPECT_EQ(b[4], 0x78); // a zlib header with a 32 KiB window
    Bytes plain(input.size());
    // uncompress takes the buffer's capacity in n and leaves the number of bytes produced there,
    // so n must be set before the call and checked after it.
    uLongf n = plain.size();
    ASSERT_EQ(uncompress(plain.data(), &n, b.data() + 4, b.size() - 4), Z_OK);
    EXPECT_EQ(n, input.size());
    EXPECT_EQ(plain, input);
}

TEST(ZlibBlock, EmptyInputIsZeroSizeAndAnEmptyStream)
{
    cMemoryStream in;
    cMemoryStream block;
    std::string method;
    cArchiver::GetInstance()->Compress(in, block, 0, method);
    EXPECT_EQ(method, "Zlib");
    const Bytes b = ToBytes(block);
    // The shortest stream for no data has 8 bytes: 2 of header, 2 for a final block holding just
    // the end code (3 + 7 bits), and 4 of checksum. With the size field that makes 12.
    ASSERT_GE(b.size(), 4u + 8u); // size, zlib header, empty final block, Adler-32
    EXPECT_EQ(Le32(b, 0), 0u);
    // Gives uncompress a real address to point at, although a capacity of 0 means that no output
    // is expected.
    uint8_t dummy = 0;
    uLongf n = 0;
    EXPECT_EQ(uncompress(&dummy, &n, b.data() + 4, b.size() - 4), Z_OK);

    cMemoryStream again = FromBytes(b);
    cMemoryStream out;
    EXPECT_TRUE(cArchiver::GetInstance()->Uncompress(again, out, "Zlib"));
    EXPECT_EQ(out.GetSize(), 0u);
}

// The name becomes part of the test's name, where GoogleTest accepts only letters, digits and
// underscores.
struct RoundTripCase {
    const char* name;
    Bytes input;
};

class ZlibRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(ZlibRoundTrip, EveryModeGivesTheInputBack)
{
    const Bytes& input = GetParam().input;
    for (int mode : {0, 1, 2}) {
        cMemoryStream in = FromBytes(input);
        cMemoryStream block;
        // "unset" names no registered method, so if Compress failed to report its choice, the
        // Uncompress below would fail too. The block is handed over without a Seek, so it has to
        // be read from its start wherever Compress left the position.
        std::string method = "unset";
        EXPECT_TRUE(cArchiver::GetInstance()->Compress(in, block, mode, method));
        cMemoryStream out;
        ASSERT_TRUE(cArchiver::GetInstance()->Uncompress(block, out, method)) << "mode " << mode;
        EXPECT_TRUE(ToBytes(out) == input) << "mode " << mode;
    }
}

INSTANTIATE_TEST_SUITE_P(Inputs, ZlibRoundTrip,
                         ::testing::Values(RoundTripCase{"empty", {}}, RoundTripCase{"one_byte", {0x42}},
                                           RoundTripCase{"text_5mb", TextBytes(5u << 20, 3)},
                                           RoundTripCase{"random_5mb", RandomBytes(5u << 20, 4)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ArchiverModes, RandomMegabyte)
{
    const Bytes input = RandomBytes(1u << 20, 5);
    struct Expect {
        int mode;
        const char* method;
    };
    // Random bytes do not compress, which separates the modes: 0 keeps the "Zlib" result at any
    // size, 1 compares sizes and ends with the stored form, 2 stores without trying to save space,
    // and an unknown mode such as 7 stores as well.
    for (Expect e : {Expect{0, "Zlib"}, Expect{1, ""}, Expect{2, ""}, Expect{7, ""}}) {
        cMemoryStream in = FromBytes(input);
        cMemoryStream out;
        std::string method = "unset";
        cArchiver::GetInstance()->Compress(in, out, e.mode, method);
        EXPECT_EQ(method, e.method) << "mode " << e.mode;
        if (e.mode == 0)
            EXPECT_GT(out.GetSize(), input.size()); // kept although larger
        else
            EXPECT_TRUE(ToBytes(out) == input) << "mode " << e.mode;
    }
}

TEST(ArchiverModes, SmallestModePicksZlibForText)
{
    const Bytes input = TextBytes(200000, 6);
    cMemoryStream in = FromBytes(input);
    cMemoryStream out;
    std::string method;
    cArchiver::GetInstance()->Compress(in, out, 1, method);
    EXPECT_EQ(method, "Zlib");
    EXPECT_LT(out.GetSize(), input.size() / 2);
}

TEST(ArchiverModes, SmallestModeKeepsTheEarlierCandidateOnATie)
{
    cArchiver* archiver = cArchiver::GetInstance();
    // The sizes to compare are 4096 stored, 4096 for "Copy", 4086 for "Alpha" and 4086 for "Beta";
    // "Zlib" makes random input larger. A candidate must be strictly smaller to replace the best
    // so far, so "Beta" cannot displace "Alpha".
    archiver->RegisterMethod(new FakeMethod("Copy", 0));   // same size as stored: stored stays
    archiver->RegisterMethod(new FakeMethod("Alpha", 10)); // first of two equal savings
    archiver->RegisterMethod(new FakeMethod("Beta", 10));
    const Bytes input = RandomBytes(4096, 7);
    cMemoryStream in = FromBytes(input);
    cMemoryStream out;
    std::string method;
    archiver->Compress(in, out, 1, method);
    EXPECT_EQ(method, "Alpha");
    EXPECT_EQ(out.GetSize(), input.size() - 10);
}

TEST(ArchiverModes, CompressAppendsAtThePosition)
{
    cMemoryStream out;
    out.Write("head", 4);
    const Bytes input = TextBytes(1000, 8);
    cMemoryStream in = FromBytes(input);
    std::string method;
    cArchiver::GetInstance()->Compress(in, out, 2, method);
    const Bytes b = ToBytes(out);
    // Mode 2 adds no header of its own, so the size is exactly 4 + 1000. The assertion must come
    // before the comparisons, which read that many bytes from b.
    ASSERT_EQ(b.size(), 4 + input.size());
    EXPECT_EQ(std::memcmp(b.data(), "head", 4), 0);
    EXPECT_TRUE(std::equal(input.begin(), input.end(), b.begin() + 4));
}

TEST(ArchiverModes, CompressReadsAViewStreamWhole)
{
    const Bytes input = TextBytes(50000, 9);
    cMemoryStream backing = FromBytes(input);
    // The view works on the backing stream through its address, so backing is declared first and
    // outlives it.
    cMemoryViewStream view(&backing, 0, uint32_t(input.size()));
    view.Seek(100, 0); // compression takes the whole stream, not the rest
    cMemoryStream block;
    std::string method;
    cArchiver::GetInstance()->Compress(view, block, 0, method);
    cMemoryStream out;
    ASSERT_TRUE(cArchiver::GetInstance()->Uncompress(block, out, method));
    EXPECT_TRUE(ToBytes(out) == input);
}

TEST(ArchiverUncompress, UnknownMethodLogsAndLeavesOutAlone)
{
    cMemoryStream in = FromBytes(kHelloBlock);
    cMemoryStream out;
    out.Write("abc", 3);
    // Starts as true so that the false checked below can only come from the call.
    bool ok = true;
    const std::string log = CaptureLog([&] { ok = cArchiver::GetInstance()->Uncompress(in, out, "Lzma"); });
    EXPECT_FALSE(ok);
    EXPECT_NE(log.find("archiver method not found \n"), std::string::npos) << log;
    EXPECT_EQ(ToBytes(out), (Bytes{'a', 'b', 'c'}));
}

// Holds a function rather than finished bytes, so the compressor runs inside the test that needs
// the block and not while the tests are being registered.
struct CorruptCase {
    const char* name;
    std::function<Bytes()> make;
};

Bytes ValidTextBlock()
{
    const Bytes input = TextBytes(1000, 10);
    cMemoryStream in = FromBytes(input);
    cMemoryStream block;
    // Calls the method directly, without the archiver's choice of mode, so the result is a "Zlib"
    // block in any case. The 1000 input bytes are the true size that the cases claiming 1001 and
    // 999 miss by one.
    cZlibArchiver zlib;
    zlib.Compress(in, block);
    return ToBytes(block);
}

// Rewrites just the little-endian size field and leaves the stream intact; 1001 (0x3E9) becomes E9
// 03 00 00. The block comes by value, so the caller's copy stays as it was, and it must have at
// least 4 bytes.
Bytes WithSize(Bytes b, uint32_t size)
{
    b[0] = uint8_t(size);
    b[1] = uint8_t(size >> 8);
    b[2] = uint8_t(size >> 16);
    b[3] = uint8_t(size >> 24);
    return b;
}

class ZlibCorrupt : public ::testing::TestWithParam<CorruptCase> {};

TEST_P(ZlibCorrupt, FailsLogsAndLeavesOutAlone)
{
    const Bytes block = GetParam().make();
    cMemoryStream in = FromBytes(block);
    cMemoryStream out;
    out.Write("xy", 2);
    bool ok = true;
    // Reset and Largest enclose the call tightly, so that neither building the block nor the
    // comparisons below count towards the measured allocation.
    alloc_probe::Reset();
    const std::string log = CaptureLog([&] { ok = cArchiver::GetInstance()->Uncompress(in, out, "Zlib"); });
    const size_t largest = alloc_probe::Largest();
    EXPECT_FALSE(ok);
    EXPECT_NE(log.find("zlib uncompression failed"), std::string::npos) << log;
    EXPECT_EQ(ToBytes(out), (Bytes{'x', 'y'}));
    // The limit of 64 MiB leaves ample room for reading the megabyte block but lies far below the
    // 1 GiB and 4 GiB that two of the cases claim.
    if (alloc_probe::Active()) {
        EXPECT_LT(largest, size_t(64) << 20);
    }
}

// The size field must match what the stream yields exactly, in both directions. A size of 0 does
// not excuse a missing stream: "size_field_only" fails, whereas the 12-byte block of an empty
// input reads well.
INSTANTIATE_TEST_SUITE_P(
    Blocks, ZlibCorrupt,
    ::testing::Values(
        CorruptCase{"shorter_than_size_field", [] { return Bytes{0x05, 0x00, 0x00}; }},
        CorruptCase{"size_field_only", [] { return Bytes{0x00, 0x00, 0x00, 0x00}; }},
        CorruptCase{"claims_4_gib", [] { return WithSize(ValidTextBlock(), 0xFFFFFFFFu); }},
        CorruptCase{"claims_one_more", [] { return WithSize(ValidTextBlock(), 1001); }},
        CorruptCase{"claims_one_less", [] { return WithSize(ValidTextBlock(), 999); }},
        CorruptCase{"claims_zero", [] { return WithSize(ValidTextBlock(), 0); }},
        CorruptCase{"stream_cut_short",
                    [] {
                        // Takes away the 4 checksum bytes and the last 6 bytes of compressed data,
                        // so the input ends before the stream does.
                        Bytes b = ValidTextBlock();
                        b.resize(b.size() - 10);
                        return b;
                    }},
        CorruptCase{"checksum_damaged",
                    [] {
                        // The last byte belongs to the Adler-32. The data still inflates to the
                        // right 1000 bytes, so only comparing the checksum reveals the damage.
                        Bytes b = ValidTextBlock();
                        b.back() ^= 0x55;
                        return b;
                    }},
        CorruptCase{"garbage_stream", [] { return WithSize(RandomBytes(600, 11), 1000); }},
        CorruptCase{"hand_block_length_lies",
                    [] {
                        // Works on a copy, as the shared block is const. Index 7 is the low byte
                        // of LEN, after 4 size bytes, 2 header bytes and the byte that opens the
                        // stored block.
                        Bytes b = kHelloBlock;
                        b[7] = 0x06; // stored LEN 6 no longer matches NLEN
                        return b;
                    }},
        // A megabyte that cannot compress, declared as a gigabyte: plausible
        // by ratio, so the reader must find out by inflating, not by allocating.
        CorruptCase{"random_megabyte_claims_a_gigabyte",
                    [] {
                        // Deflate can reach about 1032 to 1, and the claim is just under 1024
                        // times the block's size, so no check of the ratio alone could turn it
                        // down.
                        const Bytes input = RandomBytes(1u << 20, 12);
                        cMemoryStream in = FromBytes(input);
                        cMemoryStream block;
                        cZlibArchiver().Compress(in, block);
                        return WithSize(ToBytes(block), 1u << 30);
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

// A "Zlib" block around a stream made by zlib's deflate with the given
// settings (and a preset dictionary when one is given).
Bytes DeflateBlock(const Bytes& input, int level, int windowBits, int memLevel, int strategy,
                   const std::string& dictionary = "")
{
    // The zeroed struct leaves the allocator hooks null, which tells deflateInit2 to use zlib's
    // own.
    z_stream zs{};
    EXPECT_EQ(deflateInit2(&zs, level, Z_DEFLATED, windowBits, memLevel, strategy), Z_OK);
    // The dictionary has to be set after deflateInit2 and before the first call of deflate.
    if (!dictionary.empty())
        deflateSetDictionary(&zs, reinterpret_cast<const Bytef*>(dictionary.data()), uInt(dictionary.size()));
    // deflateBound covers the worst case for these settings, so a single deflate with Z_FINISH can
    // take the whole input and must end with Z_STREAM_END. The unused tail is cut off below, once
    // total_out is known.
    Bytes block(4 + deflateBound(&zs, uLong(input.size())));
    block[0] = uint8_t(input.size());
    block[1] = uint8_t(input.size() >> 8);
    block[2] = uint8_t(input.size() >> 16);
    block[3] = uint8_t(input.size() >> 24);
    zs.next_in = const_cast<Bytef*>(input.data());
    zs.avail_in = uInt(input.size());
    zs.next_out = block.data() + 4;
    zs.avail_out = uInt(block.size() - 4);
    EXPECT_EQ(deflate(&zs, Z_FINISH), Z_STREAM_END);
    block.resize(4 + zs.total_out);
    deflateEnd(&zs);
    return block;
}

} // namespace

// Whatever zlib's writer settings made the stream (stored, fixed and dynamic
// blocks, small windows, a preset dictionary, bytes after the stream), the
// reader accepts exactly what zlib's uncompress accepts, with the same bytes.
TEST(ZlibBlock, EveryKindOfStreamReadsAsZlibReadsIt)
{
    const Bytes text = TextBytes(300000, 20);
    Bytes mixed = RandomBytes(70000, 21);
    mixed.insert(mixed.end(), text.begin(), text.begin() + 70000);
    struct Case {
        const char* name;
        Bytes block;
    };
    // The numbers are level, window bits and memory level. Window bits of 9 mean 2^9 = 512 bytes.
    // A stored block holds at most 65535 bytes, so the 300000 bytes at level 0 need several of
    // them.
    std::vector<Case> cases = {
        {"level_0_stored", DeflateBlock(text, 0, 15, 8, Z_DEFAULT_STRATEGY)},
        {"level_1", DeflateBlock(text, 1, 15, 8, Z_DEFAULT_STRATEGY)},
        {"level_9", DeflateBlock(text, 9, 15, 9, Z_DEFAULT_STRATEGY)},
        {"fixed_codes", DeflateBlock(text, 6, 15, 8, Z_FIXED)},
        {"huffman_only", DeflateBlock(mixed, 6, 15, 8, Z_HUFFMAN_ONLY)},
        {"run_lengths", DeflateBlock(mixed, 6, 15, 8, Z_RLE)},
        {"filtered", DeflateBlock(mixed, 6, 15, 1, Z_FILTERED)},
        {"window_512", DeflateBlock(text, 6, 9, 8, Z_DEFAULT_STRATEGY)},
        {"random", DeflateBlock(RandomBytes(200000, 22), 6, 15, 8, Z_DEFAULT_STRATEGY)},
        {"preset_dictionary", DeflateBlock(text, 6, 15, 8, Z_DEFAULT_STRATEGY, "door key lamp cellar")},
    };
    Bytes trailing = DeflateBlock(text, 6, 15, 8, Z_DEFAULT_STRATEGY);
    trailing.insert(trailing.end(), {1, 2, 3, 4, 5, 6, 7, 8});
    cases.push_back({"bytes_after_the_stream", trailing});

    for (const Case& c : cases) {
        const uint32_t declared = Le32(c.block, 0);
        Bytes byZlib(declared);
        uLongf n = declared;
        // uncompress also returns Z_OK when the stream yields less than the buffer holds, so the
        // size is compared separately to match the block's rule of an exact size.
        const bool zlibOk = uncompress(byZlib.data(), &n, c.block.data() + 4, uLong(c.block.size() - 4)) == Z_OK &&
                            n == declared;
        cMemoryStream in = FromBytes(c.block);
        cMemoryStream out;
        bool ok = false;
        CaptureLog([&] { ok = cArchiver::GetInstance()->Uncompress(in, out, "Zlib"); });
        EXPECT_EQ(ok, zlibOk) << c.name;
        // Pins the reference as well: zlib must refuse the dictionary stream, since uncompress has
        // no way to supply one, and accept the rest. Without this, two readers that both failed on
        // everything would agree.
        EXPECT_EQ(zlibOk, std::string(c.name) != "preset_dictionary") << c.name;
        if (ok && zlibOk) {
            EXPECT_TRUE(ToBytes(out) == byZlib) << c.name;
        }
    }
}
