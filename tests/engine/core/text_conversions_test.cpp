/*
 * Checks the text conversions and small container helpers against fixed expectations: UTF-8 to and
 * from 16-bit units, trimming, replacing, number and matrix text, and removal by value. The table
 * suites run each encoding or decoding case through the sibling functions too, so those must
 * agree. Outputs often start as stale text or an odd number, which shows what a call overwrites
 * and what it leaves. The UTF-8 code works on one 16-bit unit at a time, so a surrogate pair
 * becomes two three-byte sequences, and four-byte input is not decoded.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstring>
#include <memory>
#include <list>
#include <string>
#include <vector>

#include "engine/core/PropertyValue.h"
#include "engine/core/StringFunctions.h"

namespace {

// Takes ints because a braced list of plain chars would reject values above 0x7F as narrowing
// where char is signed.
std::string Bytes(std::initializer_list<int> bytes)
{
    std::string s;
    for (int b : bytes)
        s.push_back(char(b));
    return s;
}

} // namespace

struct DecodeCase {
    const char* name;
    // A std::string with an explicit length can carry the zero bytes that some cases need.
    std::string utf8;
    std::u16string expected;
};

void PrintTo(const DecodeCase& c, std::ostream* os)
{
    *os << c.name;
}

class Utf8Decode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8Decode, Table)
{
    std::u16string out = u"stale";
    DecodeUtf8(GetParam().utf8, out);
    EXPECT_EQ(GetParam().expected, out);
    EXPECT_EQ(GetParam().expected, ToWideString(GetParam().utf8));
    std::u16string same;
    Utf8ToWide(GetParam().utf8, same);
    EXPECT_EQ(GetParam().expected, same);
}

INSTANTIATE_TEST_SUITE_P(Cases, Utf8Decode,
    ::testing::Values(DecodeCase{"Empty", "", u""},
        DecodeCase{"Ascii", "Abc 1", u"Abc 1"},
        DecodeCase{"TwoByte", Bytes({0xD0, 0x9F, 0xD1, 0x80}), u"\u041F\u0440"},
        DecodeCase{"ThreeByte", Bytes({0xE2, 0x82, 0xAC}), u"\u20AC"},
        DecodeCase{"StrayContinuation", Bytes({0x41, 0x80, 0x42}), u"A\uFFFDB"},
        DecodeCase{"FourByteGivesFourReplacements", Bytes({0xF0, 0x9F, 0x98, 0x80}), u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        DecodeCase{"ThreeByteCutAtEnd", Bytes({0xE0, 0xA0}), u"\uFFFD\uFFFD"},
        DecodeCase{"ThreeByteCutAfterLead", Bytes({0x61, 0xE2}), u"a\uFFFD"},
        DecodeCase{"TwoByteCutAtEnd", Bytes({0x7A, 0xC3}), u"z\uFFFD"},
        DecodeCase{"ContinuationNotChecked", Bytes({0xC3, 0x41}), u"\u00C1"},
        DecodeCase{"EncodedSurrogateKeptAsUnit", Bytes({0xED, 0xA0, 0xBD}), u"\xD83D"},
        DecodeCase{"StopsAtZeroByte", std::string("ab\0cd", 5), u"ab"},
        DecodeCase{"CutByZeroByte", std::string("\xE2\x82\0\x41", 4), u"\uFFFD\uFFFD"},
        DecodeCase{"FiveOnesLead", Bytes({0xF8, 0x41}), u"\uFFFDA"}),
    [](const auto& info) { return std::string(info.param.name); });

// A result of 0 means that nothing was decoded and U+FFFD was stored. A caller walking through
// text must then step over one byte itself, or it would stay at the same place.
TEST(Utf8DecodeChar, ReturnsBytesUsed)
{
    char16_t unit = 0;
    EXPECT_EQ(1, DecodeUtf8Char("A", &unit));
    EXPECT_EQ(u'A', unit);
    EXPECT_EQ(2, DecodeUtf8Char("\xC3\xA9", &unit));
    EXPECT_EQ(u'\u00E9', unit);
    EXPECT_EQ(3, DecodeUtf8Char("\xE2\x82\xAC", &unit));
    EXPECT_EQ(u'\u20AC', unit);
    EXPECT_EQ(0, DecodeUtf8Char("\xF0\x9F\x98\x80", &unit));
    EXPECT_EQ(u'\uFFFD', unit);
    EXPECT_EQ(0, DecodeUtf8Char("\xBF", &unit));
    EXPECT_EQ(u'\uFFFD', unit);
}

TEST(Utf8DecodeChar, CutSequenceReadsNothingPastTerminator)
{
    // The lead byte sits right before the end of an allocation of exactly two
    // bytes; the address sanitizer catches any read of a third.
    std::unique_ptr<char[]> text(new char[2]{'\xE2', '\0'});
    char16_t unit = 0;
    EXPECT_EQ(0, DecodeUtf8Char(text.get(), &unit));
    EXPECT_EQ(u'\uFFFD', unit);
}

struct EncodeCase {
    const char* name;
    std::u16string text;
    std::string expected;
};

void PrintTo(const EncodeCase& c, std::ostream* os)
{
    *os << c.name;
}

class Utf8Encode : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(Utf8Encode, Table)
{
    EXPECT_EQ(GetParam().expected, EncodeUtf8(GetParam().text));
    EXPECT_EQ(GetParam().expected, ToUtf8String(GetParam().text));
    std::string out = "stale";
    WideToUtf8(GetParam().text, out);
    EXPECT_EQ(GetParam().expected, out);
}

// The cases sit on both sides of each length change: 0x7F and 0x80, 0x7FF and 0x800. For 0x80 the
// lead is C0 + 2 and the second byte 80 + 0. The pair D83D DE00 gives six bytes, where standard
// UTF-8 would use the four bytes F0 9F 98 80.
INSTANTIATE_TEST_SUITE_P(Cases, Utf8Encode,
    ::testing::Values(EncodeCase{"Empty", u"", ""},
        EncodeCase{"Ascii", u"Hi!", "Hi!"},
        EncodeCase{"Last1Byte", u"\x7F", Bytes({0x7F})},
        EncodeCase{"First2Byte", u"\x80", Bytes({0xC2, 0x80})},
        EncodeCase{"EAcute", u"\u00E9", Bytes({0xC3, 0xA9})},
        EncodeCase{"Last2Byte", u"\u07FF", Bytes({0xDF, 0xBF})},
        EncodeCase{"First3Byte", u"\u0800", Bytes({0xE0, 0xA0, 0x80})},
        EncodeCase{"Euro", u"\u20AC", Bytes({0xE2, 0x82, 0xAC})},
        EncodeCase{"HighSurrogateAlone", u"\xD83D", Bytes({0xED, 0xA0, 0xBD})},
        EncodeCase{"PairAsTwoSequences", u"\U0001F600", Bytes({0xED, 0xA0, 0xBD, 0xED, 0xB8, 0x80})},
        EncodeCase{"LastUnit", u"\uFFFF", Bytes({0xEF, 0xBF, 0xBF})},
        EncodeCase{"ZeroUnit", std::u16string(1, u'\0'), std::string(1, '\0')}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Utf8, EveryUnitRoundTripsExceptZero)
{
    // Starts at 1 because decoding stops at a zero byte, so unit 0 would come back as empty text.
    // Surrogates are included and must survive too.
    for (uint32_t u = 1; u <= 0xFFFF; ++u) {
        const std::u16string one(1, char16_t(u));
        // ASSERT ends the loop at the first mismatch, which avoids thousands of reports.
        ASSERT_EQ(one, ToWideString(ToUtf8String(one))) << u;
    }
}

struct TrimCase {
    const char* name;
    std::string text;
    std::string expected;
};

void PrintTo(const TrimCase& c, std::ostream* os)
{
    *os << c.name;
}

class Trim : public ::testing::TestWithParam<TrimCase> {};

TEST_P(Trim, Table)
{
    std::string text = GetParam().text;
    TrimString(text);
    EXPECT_EQ(GetParam().expected, text);
}

// Every byte up to and including the space is trimmed from both ends, zero bytes too. The
// comparison must be unsigned: 0xA0 is negative as a signed char and would be cut off. '!' is
// 0x21, the first value that is kept.
INSTANTIATE_TEST_SUITE_P(Cases, Trim,
    ::testing::Values(TrimCase{"LetterBetweenControls", Bytes({'\t', ' ', 0xD0, 0x96, '\n'}), Bytes({0xD0, 0x96})},
        TrimCase{"OnlyBlanks", "   ", ""},
        TrimCase{"Empty", "", ""},
        TrimCase{"InnerBlanksKept", "  a b  ", "a b"},
        TrimCase{"ZeroAndUnitSeparator", std::string("\0\x1F x\x01\0", 6), "x"},
        TrimCase{"HighBytesKept", Bytes({0xA0, 'x', 0xA0}), Bytes({0xA0, 'x', 0xA0})},
        TrimCase{"ByteAfterSpaceKept", "!\r\n", "!"}),
    [](const auto& info) { return std::string(info.param.name); });

struct ReplaceCase {
    const char* name;
    std::string text, what, with, expected;
};

void PrintTo(const ReplaceCase& c, std::ostream* os)
{
    *os << c.name;
}

class Replace : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(Replace, Table)
{
    std::string text = GetParam().text;
    ReplaceAll(text, GetParam().what, GetParam().with);
    EXPECT_EQ(GetParam().expected, text);
}

// FormedByReplacement goes "aab", "ab", "b", and FormedAcrossPrefix goes "xxxyy", "xxy", "x". In
// both, a match appears that was not in the original text.
INSTANTIATE_TEST_SUITE_P(Cases, Replace,
    ::testing::Values(ReplaceCase{"EscapedLineEnds", "a\\nb\\n", "\\n", "\n", "a\nb\n"},
        ReplaceCase{"LineEndToEscape", "x\ny", "\n", "\\n", "x\\ny"},
        ReplaceCase{"NotFound", "abc", "z", "y", "abc"},
        ReplaceCase{"ToNothing", "a--b--", "--", "", "ab"},
        // Restarting from the beginning replaces matches that a replacement forms.
        ReplaceCase{"FormedByReplacement", "aab", "ab", "b", "b"},
        ReplaceCase{"FormedAcrossPrefix", "xxxyy", "xy", "", "x"},
        ReplaceCase{"EmptyWhatChangesNothing", "abc", "", "x", "abc"},
        // Would never end when searching again from the start: one pass.
        ReplaceCase{"WithContainsWhat", "a.a", "a", "aa", "aa.aa"},
        ReplaceCase{"WholeText", "same", "same", "other", "other"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReplaceAllLimits, EndlessFormingStopsWithAnError)
{
    // Each replacement forms a new "ab" in front of it, forever.
    std::string text = "aab";
    ::testing::internal::CaptureStderr();
    // The new text does not itself contain "ab", so the single-pass rule does not apply. The text
    // goes "aab", "abbaa", "bbaabaa" and grows by two characters each time.
    ReplaceAll(text, "ab", "bbaa");
    EXPECT_NE(std::string::npos, ::testing::internal::GetCapturedStderr().find("ReplaceAll stopped"));
    EXPECT_LT(text.size(), 100000u);

    // Long but finite chains still finish: each pass moves one "b" left.
    std::string sorted = std::string(200, 'b') + std::string(200, 'a');
    // Each replacement swaps one neighbouring pair, so moving 200 letters past 200 others takes
    // 40,000 replacements. A limit on their number has to lie above that.
    ReplaceAll(sorted, "ba", "ab");
    EXPECT_EQ(std::string(200, 'a') + std::string(200, 'b'), sorted);
}

TEST(FormatString, NeverPastTwoHundredFiftyFiveCharacters)
{
    char buffer[300];
    // The fill makes a write past the end visible: 255 characters and the terminator use indexes 0
    // to 255, so index 256 must still be 'Z'. Callers therefore need room for 256 bytes.
    std::memset(buffer, 'Z', sizeof buffer);
    const std::string long_text(400, 'q');
    FormatString(buffer, "%s", long_text.c_str());
    EXPECT_EQ(255u, std::strlen(buffer));
    EXPECT_EQ('Z', buffer[256]);
    FormatString(buffer, "%d-%s", 42, "x");
    EXPECT_STREQ("42-x", buffer);
}

TEST(NumberText, IntegersAndFloats)
{
    std::string out = "stale";
    // The smallest int is written as a difference because 2147483648 alone does not fit in an int.
    FormatInt(-2147483647 - 1, out);
    EXPECT_EQ("-2147483648", out);
    EXPECT_EQ("0", IntToString(0));
    EXPECT_EQ("123", IntToString(123));
    EXPECT_EQ("0.500000", FloatToString(0.5f));
    EXPECT_EQ("-1.250000", FloatToString(-1.25f));
    // Leading blanks are skipped and reading stops at the first character that cannot continue the
    // number. Text without a number gives 0.
    EXPECT_EQ(2.5f, StringToFloat(" 2.5xyz"));
    EXPECT_EQ(-3.0f, StringToFloat("-3"));
    EXPECT_EQ(0.0f, StringToFloat("abc"));
    EXPECT_EQ(0.0f, StringToFloat("--1"));
}

TEST(NumberText, IndependentOfUserLocale)
{
    // A locale with a decimal comma, when the machine has one.
    const char* set = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    // With neither locale installed, the checks below still run in the locale already set.
    if (!set)
        set = std::setlocale(LC_NUMERIC, "fr_FR.UTF-8");
    EXPECT_EQ("1.500000", FloatToString(1.5f));
    EXPECT_EQ(1.5f, StringToFloat("1.5"));
    float m[4][4] = {};
    EXPECT_EQ(12, ParseMatrix4x3("0.5 1 2 3 4 5 6 7 8 9 10 11", m));
    EXPECT_EQ(0.5f, m[0][0]);
    // The locale belongs to the whole process, so it is put back for the tests that follow.
    std::setlocale(LC_NUMERIC, "C");
}

TEST(ParseMatrix, TwelveNumbers)
{
    float m[4][4];
    for (auto& row : m)
        for (float& x : row)
            x = -7;
    // The numbers fill the first three columns row by row, so the fifth lands in m[1][1]. The
    // fourth column is not in the text; the function sets it to 0, 0, 0, 1.
    EXPECT_EQ(12, ParseMatrix4x3("1 2 3 4 5 6 7 8 9 10 11 12", m));
    const float expected[4][4] = {{1, 2, 3, 0}, {4, 5, 6, 0}, {7, 8, 9, 0}, {10, 11, 12, 1}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(expected[r][c], m[r][c]) << r << "," << c;
        }
}

TEST(ParseMatrix, TooFewNumbersKeepTheRest)
{
    float m[4][4];
    for (auto& row : m)
        for (float& x : row)
            x = -7;
    // Reading ends at "six", so the 7 is never reached and the result is 5. Unread cells keep
    // their -7, but the fourth column is written all the same.
    EXPECT_EQ(5, ParseMatrix4x3("  1.5\t-2 3e1\n4 +5 six 7", m));
    const float expected[4][4] = {{1.5f, -2, 30, 0}, {4, 5, -7, 0}, {-7, -7, -7, 0}, {-7, -7, -7, 1}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(expected[r][c], m[r][c]) << r << "," << c;
        }

    // Even empty text succeeds with a count of 0 and leaves the earlier numbers in place.
    EXPECT_EQ(0, ParseMatrix4x3("", m));
    EXPECT_EQ(1.5f, m[0][0]);
    EXPECT_EQ(1.0f, m[3][3]);
}

TEST(NumberText, ReadAsTheCLibraryReadsInTheCLocale)
{
    // Two signs are no number at all; hexadecimal and special forms are numbers.
    struct Case {
        const char* text;
        float value;
    } cases[] = {
        {"--5", 0.0f}, {"+-5", 0.0f}, {"-+5", 0.0f}, {"- 5", 0.0f},   {"0x10", 16.0f}, {" -0x1p3", -8.0f},
        {"1e3x", 1000.0f}, {"1e", 1.0f}, {".5.5", 0.5f}, {"\v\f7", 7.0f},
    };
    // Both float readers must agree on every row. "1e" is 1 because an exponent without digits is
    // not part of the number, and " -0x1p3" is -1 * 2^3 = -8.
    for (const Case& c : cases) {
        EXPECT_EQ(StringToFloat(c.text), c.value) << c.text;
        EXPECT_EQ(PropertyTextToFloat(c.text), c.value) << c.text;
    }
    EXPECT_TRUE(std::isinf(StringToFloat("-infinity")));
    EXPECT_TRUE(std::isnan(StringToFloat("nan(1)")));
    for (const char* text : {"--5", "+-5", "-+5"}) {
        EXPECT_EQ(PropertyTextToInt(text), 0) << text;
    }

    // "%f %f ..." reads "0x10" as one number, then 2.
    float m[4][4] = {};
    EXPECT_EQ(2, ParseMatrix4x3("0x10 2", m));
    EXPECT_EQ(16.0f, m[0][0]);
    EXPECT_EQ(2.0f, m[0][1]);
    // The double sign ends the reading, so the 5 behind it is not picked up and the count is 1.
    EXPECT_EQ(1, ParseMatrix4x3("3 --4 5", m));
    EXPECT_EQ(3.0f, m[0][0]);
}

TEST(ParseMatrix, HugeExponentsAndMatrixType)
{
    // Any type with a 4x4 float member m can stand in for the plain array, as this local one does.
    struct Matrix {
        float m[4][4] = {};
    } mat;
    // Values out of range still count as read: overflow gives an infinity with its sign, underflow
    // gives 0, and only the "x" ends the reading.
    EXPECT_EQ(3, ParseMatrix4x3("1e999 -1e999 1e-999 x", mat));
    EXPECT_TRUE(std::isinf(mat.m[0][0]) && mat.m[0][0] > 0);
    EXPECT_TRUE(std::isinf(mat.m[0][1]) && mat.m[0][1] < 0);
    EXPECT_EQ(0.0f, mat.m[0][2]);
}

TEST(Containers, IndexOfAndEraseValue)
{
    int a = 0, b = 0, c = 0;
    std::vector<int*> items = {&a, &b, &a, &c};
    EXPECT_EQ(0, IndexOf(items, &a));
    EXPECT_EQ(3, IndexOf(items, &c));
    int absent = 0;
    EXPECT_EQ(-1, IndexOf(items, &absent));
    // Only the first match goes, and the others keep their order, so the second &a moves to index
    // 1.
    EXPECT_TRUE(EraseValue(items, &a));
    EXPECT_EQ((std::vector<int*>{&b, &a, &c}), items);
    EXPECT_FALSE(EraseValue(items, &absent));
    EXPECT_EQ(3u, items.size());
}

TEST(Containers, ListRemoveFirstLeavesLaterCopies)
{
    int a = 0, b = 0;
    std::list<int*> list = {&b, &a, &b, &a};
    EXPECT_TRUE(ListRemoveFirst(list, &a));
    EXPECT_EQ((std::list<int*>{&b, &b, &a}), list);
    int absent = 0;
    EXPECT_FALSE(ListRemoveFirst(list, &absent));
    EXPECT_EQ(3u, list.size());
}

namespace {

// Counts destructor calls in a variable owned by the test, which remains readable after the object
// is gone.
struct Counted {
    explicit Counted(int& d) : deaths(d) {}
    virtual ~Counted() { ++deaths; }
    int& deaths;
};
struct Derived : Counted {
    using Counted::Counted;
    // Adds to the base destructor's own increment, so a Derived deleted through a Counted pointer
    // raises the count by 2. A rise of 1 would mean this destructor was skipped.
    ~Derived() override { ++deaths; }
};

} // namespace

TEST(Containers, ResetOwnedPointer)
{
    int deaths = 0;
    Counted* slot = nullptr;
    ResetOwnedPointer(slot, new Derived(deaths));
    EXPECT_EQ(0, deaths);
    Counted* same = slot;
    ResetOwnedPointer(slot, same); // the same object stays alive
    EXPECT_EQ(0, deaths);
    ResetOwnedPointer(slot, new Counted(deaths));
    EXPECT_EQ(2, deaths); // deleted through the virtual destructor
    // Passing null deletes the held object and leaves the slot null, taking the count from 2 to 3.
    ResetOwnedPointer(slot, nullptr);
    EXPECT_EQ(3, deaths);
    EXPECT_EQ(nullptr, slot);
}
