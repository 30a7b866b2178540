/*
 * Checks the text building of the crash code, which works in fixed buffers. Pieces are appended
 * one after another, and whatever does not fit is cut while the text stays terminated; the false
 * result is how a caller learns of the cut. The last test covers the free functions for copying,
 * measuring and comparing text.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/crash/SafeText.h"

using platform::SafeText;
using platform::SafeTextBuffer;

namespace {

struct NumberCase {
    bool hex;
    int64_t value;
    // A minimum width filled with zeros, not counting a minus sign: -42 with 4 digits gives -0042.
    int digits;
    const char* expected;
};

// INT64_MIN is here because its positive value does not fit in int64_t, so simply negating it
// would overflow. As hex, -1 is the unsigned value with all 64 bits set.
const NumberCase kSafeTextNumbersCases[] = {
    NumberCase{true, 0, 4, "0000"},
    NumberCase{true, 0x33, 4, "0033"},
    NumberCase{true, 0xABCDEF, 4, "ABCDEF"}, // wider than the minimum: never cut
    NumberCase{true, 0x7FFC46337A88, 16, "00007FFC46337A88"},
    NumberCase{true, -1, 16, "FFFFFFFFFFFFFFFF"},
    NumberCase{true, 0xC0000005, 8, "C0000005"},
    NumberCase{false, 0, 1, "0"},
    NumberCase{false, 7, 4, "0007"},
    NumberCase{false, 1536, 4, "1536"},
    NumberCase{false, 123456, 4, "123456"},
    NumberCase{false, -42, 4, "-0042"},
    NumberCase{false, INT64_MIN, 1, "-9223372036854775808"},
    NumberCase{false, 24, 2, "24"},
    NumberCase{false, 2024 % 100, 2, "24"},
    NumberCase{false, 5, 2, "05"}};

TEST(CrashSafeTextNumbers, FormatLikePrintf)
{
    for (const NumberCase& c : kSafeTextNumbersCases) {
        SCOPED_TRACE(&c - kSafeTextNumbersCases);
        SafeTextBuffer<64> t;
        if (c.hex)
            t.AppendHex(static_cast<uint64_t>(c.value), c.digits);
        else
            t.AppendDec(c.value, c.digits);
        EXPECT_STREQ(t.c_str(), c.expected);
    }
}

TEST(CrashSafeText, PiecesAreCutToTheRoomLeft)
{
    SafeTextBuffer<8> t; // 7 characters
    EXPECT_TRUE(t.Append("abc"));
    EXPECT_EQ(t.Room(), 4u);
    // Four of the five characters fit, so "defg" is kept, and a partial append still returns
    // false.
    EXPECT_FALSE(t.Append("defgh"));
    EXPECT_STREQ(t.c_str(), "abcdefg");
    EXPECT_EQ(t.size(), 7u);
    EXPECT_FALSE(t.AppendChar('x'));
    EXPECT_FALSE(t.AppendHex(0xFF, 2));
    EXPECT_STREQ(t.c_str(), "abcdefg");
}

TEST(CrashSafeText, NumberCutInTheMiddleKeepsItsLeadingDigits)
{
    SafeTextBuffer<5> t;
    t.Append("ab");
    // Two places are left for five digits. The remaining 12 looks like a complete number, so the
    // result has to be checked.
    EXPECT_FALSE(t.AppendDec(12345, 1));
    EXPECT_STREQ(t.c_str(), "ab12");
}

TEST(CrashSafeText, AppendCountedStopsAtNul)
{
    SafeTextBuffer<16> t;
    // The count is an upper limit. Ending early at the NUL is a success, as is appending a null
    // pointer below.
    EXPECT_TRUE(t.Append("path\0tail", 9));
    EXPECT_STREQ(t.c_str(), "path");
    EXPECT_TRUE(t.Append("xyz", 2));
    EXPECT_STREQ(t.c_str(), "pathxy");
    EXPECT_TRUE(t.Append(nullptr));
    EXPECT_STREQ(t.c_str(), "pathxy");
}

TEST(CrashSafeText, ClearAndRepeat)
{
    SafeTextBuffer<40> t;
    t.Append("old");
    t.Clear();
    EXPECT_STREQ(t.c_str(), "");
    EXPECT_TRUE(t.AppendRepeated('!', 33));
    EXPECT_EQ(std::string(t.c_str()), std::string(33, '!'));
}

TEST(CrashSafeText, ZeroCapacityHoldsNothing)
{
    SafeText t(nullptr, 0);
    EXPECT_FALSE(t.Append("a"));
    // Even without storage the text can be read as an empty string.
    EXPECT_STREQ(t.c_str(), "");
    EXPECT_EQ(t.Room(), 0u);
}

TEST(CrashSafeText, Helpers)
{
    char small[4];
    platform::SafeCopy(small, sizeof small, "abcdef");
    EXPECT_STREQ(small, "abc");
    EXPECT_EQ(platform::SafeLength("abc"), 3u);
    EXPECT_EQ(platform::SafeLength(nullptr), 0u);
    EXPECT_TRUE(platform::SafeStartsWith("_ZN2ns", "_Z"));
    EXPECT_FALSE(platform::SafeStartsWith("_", "_Z"));
    EXPECT_TRUE(platform::SafeEqual("a", "a"));
    EXPECT_FALSE(platform::SafeEqual("a", "ab"));
    EXPECT_STREQ(platform::SafeBaseName("/usr/lib/libc.so.6"), "libc.so.6");
    EXPECT_STREQ(platform::SafeBaseName("rqx"), "rqx");
    // Nothing follows the last slash.
    EXPECT_STREQ(platform::SafeBaseName("/dir/"), "");
}

} // namespace
