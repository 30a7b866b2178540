/*
 * Checks the conversions between UTF-8 and UTF-16 with tables of valid and malformed input. Bad
 * input must give U+FFFD instead of an error, and output that runs out of room must end on a whole
 * character. Well-formed text is also sent there and back.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/common/Utf.h"

using platform::Utf8ToUtf16Units;

namespace {
// The capacity must not exceed 16, the size of the local buffer.
std::u16string Convert(const char* s, int capacity = 16)
{
    char16_t buf[16];
    const int n = Utf8ToUtf16Units(s, buf, capacity);
    return std::u16string(buf, buf + n);
}
}

TEST(Utf8ToUtf16, Table)
{
    const struct {
        const char* in;
        std::u16string out;
    } cases[] = {
        {"", u""},
        {"Az", u"Az"},
        {"\xC3\xA9", u"\u00E9"},
        {"\xE2\x82\xAC", u"\u20AC"},
        {"\xF0\x9F\x98\x80", u"\U0001F600"},
        {"\xC3", u"\uFFFD"},                  // cut sequence at the end
        {"\xC3(", u"\uFFFD("},                // bad continuation
        {"\xC0\x80", u"\uFFFD\uFFFD"},        // overlong
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"}, // a surrogate in UTF-8
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"}, // beyond U+10FFFF
        {"\x80x", u"\uFFFDx"},
        {"\xFF", u"\uFFFD"},
    };
    // A bad sequence gives one U+FFFD for each byte that cannot be used, and decoding resumes at
    // the next byte: the "(" after a lone 0xC3 survives.
    for (const auto& c : cases)
        EXPECT_EQ(Convert(c.in), c.out) << c.in;
}

TEST(Utf8ToUtf16, StopsAtCapacityWithoutSplittingAPair)
{
    EXPECT_EQ(Convert("abc", 2), u"ab");
    // Capacity counts UTF-16 units. "a" and the pair need 3, so with 2 the output stops after "a".
    EXPECT_EQ(Convert("a\xF0\x9F\x98\x80", 2), u"a");
    EXPECT_EQ(Convert("a\xF0\x9F\x98\x80", 3), u"a\U0001F600");
    char16_t buf[2];
    EXPECT_EQ(Utf8ToUtf16Units(nullptr, buf, 2), 0);
    EXPECT_EQ(Utf8ToUtf16Units("a", nullptr, 2), 0);
    EXPECT_EQ(Utf8ToUtf16Units("a", buf, 0), 0);
}

TEST(Utf16ToUtf8, PairsBecomeOneSequenceAndLoneSurrogatesTheReplacement)
{
    const struct {
        std::u16string in;
        const char* out;
    } cases[] = {
        {u"", ""},
        {u"Az", "Az"},
        {u"\u00E9\u20AC", "\xC3\xA9\xE2\x82\xAC"},
        {u"\U0001F600", "\xF0\x9F\x98\x80"},
        {std::u16string(1, char16_t(0xD83D)) + u"x", "\xEF\xBF\xBDx"}, // high surrogate without its low one
        {std::u16string(1, char16_t(0xDE00)), "\xEF\xBF\xBD"},         // low surrogate alone
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::Utf16ToUtf8(c.in), c.out);
        // What goes out comes back as it was, unless it was malformed.
        if (std::string(c.out).find("\xEF\xBF\xBD") == std::string::npos) {
            // A replaced surrogate cannot be recovered, so those cases skip this way back.
            EXPECT_EQ(Convert(c.out), c.in);
        }
    }
}
