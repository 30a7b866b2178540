/*
 * Checks the binary layout that the stream helpers read and write: a little-endian 32-bit count
 * followed by the elements, with strings counted in bytes and wide strings in 16-bit units. Fixed
 * byte tables pin the layout, and several tests feed written bytes back through the matching
 * readers. The rest hand over counts that the remaining bytes cannot satisfy and expect an empty
 * result and a failed stream. Reading and writing share one position, so a test that reads its own
 * output first seeks back to the start or opens a view on it.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/cStream.h"

namespace {

cMemoryStream Bytes(const std::vector<uint8_t>& bytes)
{
    // For an empty vector this passes size 0 and a pointer that may be null, which is what the
    // NoBytesAtAll case does.
    return cMemoryStream(bytes.data(), uint32_t(bytes.size()));
}

std::vector<uint8_t> Contents(cMemoryStream& s)
{
    // Copies from the start of the buffer whatever the current position is, so it works right
    // after writing.
    return std::vector<uint8_t>(s.GetBuffer(), s.GetBuffer() + s.GetSize());
}

} // namespace

TEST(StreamStrings, ReadStringFixtures)
{
    cMemoryStream abc = Bytes({0x03, 0, 0, 0, 'a', 'b', 'c', 0x7F});
    std::string text = "old";
    EXPECT_EQ(3u, ReadString(abc, text));
    EXPECT_EQ("abc", text);
    // Four count bytes and three characters put the position at 7; the trailing 0x7F must stay
    // unread.
    EXPECT_EQ(7u, abc.Seek(0, 1));
    EXPECT_FALSE(abc.HasFailed());

    cMemoryStream empty = Bytes({0, 0, 0, 0});
    text = "old";
    // A zero count is a valid empty string. A refused count also returns 0, so only HasFailed
    // tells the two apart.
    EXPECT_EQ(0u, ReadString(empty, text));
    EXPECT_EQ("", text);
    EXPECT_FALSE(empty.HasFailed());
}

TEST(StreamStrings, WriteStringFixture)
{
    cMemoryStream s;
    // The writer's result includes the count, 4 + 2 = 6, while ReadString returns the payload
    // alone.
    EXPECT_EQ(6u, WriteString(s, "hi"));
    EXPECT_EQ((std::vector<uint8_t>{2, 0, 0, 0, 'h', 'i'}), Contents(s));
}

TEST(StreamStrings, WideStringFixture)
{
    // "Я€" then a surrogate pair: units 042F 20AC D83D DE00, little-endian.
    const std::vector<uint8_t> bytes = {4, 0, 0, 0, 0x2F, 0x04, 0xAC, 0x20, 0x3D, 0xD8, 0x00, 0xDE};
    cMemoryStream in = Bytes(bytes);
    std::u16string text;
    // The count of 4 is in units and the result in bytes: 4 * 2 = 8. The surrogate pair takes two
    // of those units.
    EXPECT_EQ(8u, ReadWString(in, text));
    EXPECT_EQ(std::u16string(u"\u042F\u20AC\U0001F600"), text);

    cMemoryStream out;
    EXPECT_EQ(12u, WriteWString(out, text));
    EXPECT_EQ(bytes, Contents(out));
}

TEST(StreamStrings, ListFixtureAndRoundTrip)
{
    const std::vector<uint8_t> bytes = {3, 0, 0, 0, 1, 0, 0, 0, 'x', 0, 0, 0, 0, 2, 0, 0, 0, 'y', 'z'};
    cMemoryStream in = Bytes(bytes);
    // The old element must disappear, since the reader replaces the list and does not append to
    // it.
    std::vector<std::string> list = {"stale"};
    ReadStringVector(in, list);
    EXPECT_EQ((std::vector<std::string>{"x", "", "yz"}), list);
    EXPECT_FALSE(in.HasFailed());

    cMemoryStream out;
    WriteStringVector(out, list);
    EXPECT_EQ(bytes, Contents(out));
}

TEST(StreamStrings, MapFixtureKeyOrderAndFirstValueWins)
{
    // Listed out of order on purpose: the map sorts its keys, so the bytes hold "a", "ab", "b".
    std::map<std::string, std::u16string> map = {{"b", u"B"}, {"a", u""}, {"ab", u"\u00E9"}};
    cMemoryStream out;
    WriteStringWStringMap(out, map);
    const std::vector<uint8_t> expected = {3, 0, 0, 0,
        1, 0, 0, 0, 'a', 0, 0, 0, 0,
        2, 0, 0, 0, 'a', 'b', 1, 0, 0, 0, 0xE9, 0x00,
        1, 0, 0, 0, 'b', 1, 0, 0, 0, 'B', 0x00};
    EXPECT_EQ(expected, Contents(out));

    out.Seek(0, 0);
    std::map<std::string, std::u16string> back = {{"zz", u"old"}};
    ReadStringWStringMap(out, back);
    EXPECT_EQ(map, back);

    const std::vector<uint8_t> dup = {2, 0, 0, 0,
        1, 0, 0, 0, 'k', 1, 0, 0, 0, '1', 0,
        1, 0, 0, 0, 'k', 1, 0, 0, 0, '2', 0};
    // The map still holds three entries from the round trip, so a size of 1 also proves that
    // reading clears it.
    cMemoryStream d = Bytes(dup);
    ReadStringWStringMap(d, back);
    ASSERT_EQ(1u, back.size());
    EXPECT_EQ(u"1", back["k"]);
}

// Counts larger than the bytes left are refused before anything is allocated
// (a 4 GiB allocation would abort under the address sanitizer).
struct CorruptCase {
    // Becomes part of the test name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    std::vector<uint8_t> bytes;
};

// gtest finds this overload through the argument's type and prints the name instead of the
// object's raw bytes.
void PrintTo(const CorruptCase& c, std::ostream* os)
{
    *os << c.name;
}

class CorruptCounts : public ::testing::TestWithParam<CorruptCase> {};

TEST_P(CorruptCounts, AreRefusedAndMarkFailed)
{
    // Each reader gets a stream of its own, because the failed state and the position left by one
    // would spoil the check of the next.
    cMemoryStream a = Bytes(GetParam().bytes);
    std::string text = "x";
    EXPECT_EQ(0u, ReadString(a, text));
    EXPECT_TRUE(text.empty());
    EXPECT_TRUE(a.HasFailed());

    cMemoryStream b = Bytes(GetParam().bytes);
    std::u16string wide = u"x";
    EXPECT_EQ(0u, ReadWString(b, wide));
    EXPECT_TRUE(wide.empty());
    EXPECT_TRUE(b.HasFailed());

    cMemoryStream c = Bytes(GetParam().bytes);
    std::vector<std::string> list = {"x"};
    ReadStringVector(c, list);
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(c.HasFailed());

    cMemoryStream d = Bytes(GetParam().bytes);
    std::map<std::string, std::u16string> map = {{"x", u"y"}};
    ReadStringWStringMap(d, map);
    EXPECT_TRUE(map.empty());
    EXPECT_TRUE(d.HasFailed());
}

// HalfAHugeCount aims at 32-bit wrap-around: 0x80000000 units of 2 bytes make 2^32, which would
// wrap to 0 and seem to fit in the zero bytes left.
INSTANTIATE_TEST_SUITE_P(Table, CorruptCounts,
    ::testing::Values(CorruptCase{"HugeCountThreeBytesLeft", {0xFF, 0xFF, 0xFF, 0xFF, 1, 2, 3}},
        CorruptCase{"CountOneBeyond", {0x04, 0, 0, 0, 1, 2, 3}},
        CorruptCase{"HalfAHugeCount", {0x00, 0x00, 0x00, 0x80}},
        CorruptCase{"CountCutShort", {0x03, 0}},
        CorruptCase{"NoBytesAtAll", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Taken as a byte count, 3 would fit in the 5 bytes left; as units it needs 6.
TEST(StreamStrings, WideCountNeedsTwoBytesPerUnit)
{
    cMemoryStream s = Bytes({3, 0, 0, 0, 'a', 0, 'b', 0, 'c'}); // 5 bytes for 3 units
    std::u16string text;
    EXPECT_EQ(0u, ReadWString(s, text));
    EXPECT_TRUE(s.HasFailed());
}

TEST(StreamStrings, ListWhoseElementIsCorruptIsEmpty)
{
    // The list count passes, as 2 * 4 = 8 is within the 10 bytes left. The first element reads
    // well, then the second claims 9 bytes with one left, and "a" is dropped too.
    cMemoryStream s = Bytes({2, 0, 0, 0, 1, 0, 0, 0, 'a', 9, 0, 0, 0, 'b'});
    std::vector<std::string> list;
    ReadStringVector(s, list);
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(s.HasFailed());
}

TEST(StreamStrings, ListCountMustLeaveFourBytesPerElement)
{
    // Three elements cannot fit in 8 bytes, even before reading them.
    cMemoryStream s = Bytes({3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    std::vector<std::string> list;
    ReadStringVector(s, list);
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(s.HasFailed());
}

// The one count check every reader makes: the elements a count announces
// must fit in the bytes left at their smallest size.
TEST(StreamCounts, ReadCountRefusesCountsWhoseElementsCannotFit)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        // Smallest size of one element. A 0 is taken as 1, so 5 such elements still need 5 bytes
        // and are refused with 4 left.
        uint32_t minBytes;
        bool fits;
        uint32_t count;
    };
    const Case cases[] = {
        {"ExactlyFits", {2, 0, 0, 0, 1, 2, 3, 4, 5, 6}, 3, true, 2},
        {"OneByteShort", {2, 0, 0, 0, 1, 2, 3, 4, 5}, 3, false, 0},
        {"ZeroNeedsNothing", {0, 0, 0, 0}, 100, true, 0},
        {"ZeroSizeCountsAsOne", {5, 0, 0, 0, 1, 2, 3, 4}, 0, false, 0},
        {"HugeCountHugeElements", {0xFF, 0xFF, 0xFF, 0xFF, 1}, 0xFFFFFFFFu, false, 0},
        {"CountCutShort", {1, 0, 0}, 1, false, 0},
    };
    for (const Case& c : cases) {
        cMemoryStream s = Bytes(c.bytes);
        // A value no case expects, which shows that a refused count is set to 0 and not left
        // alone.
        uint32_t count = 77;
        EXPECT_EQ(c.fits, ReadCount(s, count, c.minBytes)) << c.name;
        EXPECT_EQ(c.count, count) << c.name;
        EXPECT_EQ(!c.fits, s.HasFailed()) << c.name;
    }
    // The product must be formed in 64 bits. The largest one still fits there, and 0x80000000 * 2
    // is 2^32, one more than the limit given, where 32 bits would wrap to 0.
    EXPECT_TRUE(CountFits(0xFFFFFFFFu, 0xFFFFFFFFu, ~uint64_t(0)));
    EXPECT_FALSE(CountFits(0x80000000u, 2, 0xFFFFFFFFu));
}

TEST(StreamValues, FixedSizeFixtures)
{
    cMemoryStream out;
    WriteUInt32(out, 0x11223344u);
    WriteInt32(out, -2);
    WriteFloat(out, 1.5f);
    WriteBool(out, true);
    WriteUInt16(out, 0xBEEF);
    WriteUInt8(out, 0x7A);
    // The float 1.5 is 0x3FC00000, stored low byte first, and the bool takes a single byte.
    const std::vector<uint8_t> expected = {0x44, 0x33, 0x22, 0x11, 0xFE, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0xC0, 0x3F,
        0x01, 0xEF, 0xBE, 0x7A};
    EXPECT_EQ(expected, Contents(out));

    out.Seek(0, 0);
    uint32_t u;
    int32_t i;
    float f;
    bool b;
    uint16_t h;
    uint8_t c;
    EXPECT_TRUE(ReadUInt32(out, u));
    EXPECT_TRUE(ReadInt32(out, i));
    EXPECT_TRUE(ReadFloat(out, f));
    EXPECT_TRUE(ReadBool(out, b));
    EXPECT_TRUE(ReadUInt16(out, h));
    EXPECT_TRUE(ReadUInt8(out, c));
    EXPECT_EQ(0x11223344u, u);
    EXPECT_EQ(-2, i);
    EXPECT_EQ(1.5f, f);
    EXPECT_TRUE(b);
    EXPECT_EQ(0xBEEF, h);
    EXPECT_EQ(0x7A, c);
    EXPECT_FALSE(out.HasFailed());
    // The six reads used up all 16 bytes, so this one fails and sets its output to 0.
    EXPECT_FALSE(ReadUInt32(out, u));
    EXPECT_EQ(0u, u);
    EXPECT_TRUE(out.HasFailed());
}

TEST(StreamStrings, RoundTripThroughView)
{
    cMemoryStream out;
    WriteUInt32(out, 0xDEADBEEF);
    WriteString(out, "name");
    WriteWString(out, u"\u041F\u0440");
    // The view starts behind the 4-byte marker, so both strings must be read relative to the view.
    // Reaching its end shows that they consumed exactly the remaining 16 bytes.
    cMemoryViewStream view(&out, 4, out.GetSize() - 4);
    std::string s;
    std::u16string w;
    EXPECT_EQ(4u, ReadString(view, s));
    EXPECT_EQ(4u, ReadWString(view, w));
    EXPECT_EQ("name", s);
    EXPECT_EQ(u"\u041F\u0440", w);
    EXPECT_TRUE(view.IsEof());
}
