// The keyboard device fed with scripted window events (no display).
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/input/InputDevices.h"
#include "platform/input/InputEventScript.h"

using namespace platform;

namespace {

using State = std::array<std::uint8_t, 256>;

// Each test follows one cycle: script some events, call Read() to take a snapshot, then ask Text()
// about that snapshot. Text() without a fresh Read() still answers for the previous one.
class KeyboardDeviceTest : public ::testing::Test {
protected:
    KeyboardDevice keyboard; // attached to the pump's event observers
    InputEventScript script;

    State Read()
    {
        State s;
        // The checks expect 0 or 0x80, so a byte the device failed to write would show up as 0x55.
        s.fill(0x55);
        EXPECT_TRUE(keyboard.GetDeviceState(s.data(), s.size()));
        return s;
    }
    std::u16string Text(std::uint8_t k)
    {
        char16_t buf[KeyboardDevice::kMaxKeyText];
        // The returned count sets the length, so no terminator is relied on, and a count of 0
        // gives an empty string.
        const int n = keyboard.GetKeyText(k, buf, KeyboardDevice::kMaxKeyText);
        return std::u16string(buf, buf + n);
    }
    // A fatal failure here makes gtest skip the test body, so the tests can take an acquired
    // keyboard for granted.
    void SetUp() override { ASSERT_TRUE(keyboard.Acquire()); }
};

}

// Makes its own device because the fixture's is already acquired when a test body starts.
TEST(KeyboardDevice, ReadFailsUntilAcquiredAndLeavesTheTarget)
{
    KeyboardDevice keyboard;
    State s;
    s.fill(0x55);
    EXPECT_FALSE(keyboard.GetDeviceState(s.data(), s.size()));
    EXPECT_EQ(s[0], 0x55);
    EXPECT_EQ(s[255], 0x55);
    EXPECT_TRUE(keyboard.Acquire());
    EXPECT_TRUE(keyboard.GetDeviceState(s.data(), s.size()));
    // The earlier 0x55 turning into 0 shows that a successful read overwrites the target even with
    // no key down.
    EXPECT_EQ(s[0], 0);
    keyboard.Unacquire();
    EXPECT_FALSE(keyboard.GetDeviceState(s.data(), s.size()));
}

// The device is acquired here, so the arguments alone cause the failures. The size must be exactly
// 256: one byte short is refused, not filled in part.
TEST_F(KeyboardDeviceTest, WrongSizeOrNullTargetFails)
{
    State s;
    s.fill(0x55);
    EXPECT_FALSE(keyboard.GetDeviceState(s.data(), 255));
    EXPECT_FALSE(keyboard.GetDeviceState(s.data(), 16));
    EXPECT_FALSE(keyboard.GetDeviceState(nullptr, 256));
    EXPECT_EQ(s[0], 0x55);
}

TEST_F(KeyboardDeviceTest, HeldKeyReadsDownInEveryReadUntilReleased)
{
    script.Key(0x1E, true);
    for (int i = 0; i < 3; ++i) {
        State s = Read();
        EXPECT_EQ(s[0x1E], 0x80);
        EXPECT_EQ(s[0x1F], 0);
    }
    script.Key(0x1E, false);
    EXPECT_EQ(Read()[0x1E], 0);
}

// Both events arrive before the first read. The device has to remember the press past the release,
// or a quick tap would be lost. The first read reports it and uses it up.
TEST_F(KeyboardDeviceTest, TapBetweenTwoReadsReadsDownExactlyOnce)
{
    script.Tap(0x01);
    EXPECT_EQ(Read()[0x01], 0x80);
    EXPECT_EQ(Read()[0x01], 0);
}

// The extended codes are the plain ones plus 0x80: 0x9C is 0x1C + 0x80 and 0xB8 is 0x38 + 0x80.
// Dropping the high bit would light the plain key's byte instead.
TEST_F(KeyboardDeviceTest, ExtendedKeysUseTheirOwnBytes)
{
    script.Key(0x9C, true); // keypad Enter
    script.Key(0xB8, true); // right Alt
    State s = Read();
    EXPECT_EQ(s[0x9C], 0x80);
    EXPECT_EQ(s[0xB8], 0x80);
    EXPECT_EQ(s[0x1C], 0);
    EXPECT_EQ(s[0x38], 0);
}

// Covers three kinds of key that must not come back with the focus: one held when it was lost, one
// tapped but not yet read, and one pressed while away.
TEST_F(KeyboardDeviceTest, FocusLossUnacquiresForgetsKeysAndRefusesAcquire)
{
    script.Key(0x2A, true);
    script.Tap(0x10);
    script.FocusLost();
    EXPECT_FALSE(keyboard.IsAcquired());
    EXPECT_FALSE(keyboard.Acquire());
    State s;
    EXPECT_FALSE(keyboard.GetDeviceState(s.data(), s.size()));
    script.Key(0x11, true); // goes to another window
    script.FocusGained();
    // Acquire() works again once the focus is back. Without it Read() would fail.
    ASSERT_TRUE(keyboard.Acquire());
    s = Read();
    EXPECT_EQ(s[0x2A], 0);
    EXPECT_EQ(s[0x10], 0);
    EXPECT_EQ(s[0x11], 0);
}

TEST_F(KeyboardDeviceTest, KeysWithoutACodeAreIgnored)
{
    // Calls the device directly, without the script. Code 0 must not mark byte 0 as a held key.
    keyboard.OnKeyDown(0);
    State s = Read();
    for (auto b : s) {
        EXPECT_EQ(b, 0);
    }
}

// Typed text, as each key that is down gives it.
struct TextCase {
    const char* name;
    std::uint8_t key;
    const char* text; // what the window's text input sends after the key (null: nothing)
    std::u16string expected;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of TextCase.
// Failures then show the case name instead of the raw bytes of the struct.
void PrintTo(const TextCase& c, std::ostream* os)
{
    *os << c.name;
}

class KeyTextTest : public KeyboardDeviceTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(KeyTextTest, KeyGivesItsCharacters)
{
    const TextCase& c = GetParam();
    script.Key(c.key, true);
    // Enter, Backspace, Tab and Escape get no text event, so the device must supply their control
    // character from the key code. The dead key, Shift and F1 get none either and must stay empty.
    if (c.text)
        script.Text(c.text);
    // Text becomes visible through a read; without this call Text() would still see the empty
    // state from before the key.
    Read();
    EXPECT_EQ(Text(c.key), c.expected);
}

// The last argument turns each case name into the test's suffix, so names must be unique and use
// letters, digits and underscores. The surrogate_pair case turns four UTF-8 bytes into two UTF-16
// units.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyTextTest,
    ::testing::Values(TextCase{"letter", 0x1E, "a", u"a"}, TextCase{"shifted_letter", 0x1E, "A", u"A"},
                      TextCase{"digit", 0x02, "1", u"1"}, TextCase{"space", 0x39, " ", u" "},
                      TextCase{"two_byte", 0x28, "\xC3\xA9", u"\u00E9"},
                      TextCase{"three_byte", 0x12, "\xE2\x82\xAC", u"\u20AC"},
                      TextCase{"surrogate_pair", 0x1E, "\xF0\x9F\x98\x80", u"\U0001F600"},
                      TextCase{"enter", 0x1C, nullptr, u"\r"}, TextCase{"keypad_enter", 0x9C, nullptr, u"\r"},
                      TextCase{"backspace", 0x0E, nullptr, u"\b"}, TextCase{"tab", 0x0F, nullptr, u"\t"},
                      TextCase{"escape", 0x01, nullptr, u"\x1B"}, TextCase{"dead_key", 0x1A, nullptr, u""},
                      TextCase{"shift_alone", 0x2A, nullptr, u""}, TextCase{"f1", 0x3B, nullptr, u""}),
    [](const auto& info) { return std::string(info.param.name); });

// Shift is still down when the text arrives, yet the text must go to the letter, which went down
// later.
TEST_F(KeyboardDeviceTest, ShiftedLetterTypesCapitalWhileShiftTypesNothing)
{
    script.Key(0x2A, true);
    script.TypeKey(0x1E, "A");
    State s = Read();
    EXPECT_EQ(s[0x2A], 0x80);
    EXPECT_EQ(s[0x1E], 0x80);
    EXPECT_EQ(Text(0x1E), u"A");
    EXPECT_EQ(Text(0x2A), u"");
}

TEST_F(KeyboardDeviceTest, HeldKeyKeepsItsTextInEveryReadAndLosesItAfterRelease)
{
    script.TypeKey(0x1E, "a");
    for (int i = 0; i < 3; ++i) {
        Read();
        EXPECT_EQ(Text(0x1E), u"a");
    }
    // The key was already reported as down, so after the release the next read clears its text
    // along with its state.
    script.Key(0x1E, false);
    Read();
    EXPECT_EQ(Text(0x1E), u"");
}

TEST_F(KeyboardDeviceTest, TappedKeyKeepsItsTextForTheOneReadThatShowsIt)
{
    script.TypeKey(0x30, "b");
    // The release comes before any read and must not throw the text away. State and text last for
    // the same single read.
    script.Key(0x30, false);
    EXPECT_EQ(Read()[0x30], 0x80);
    EXPECT_EQ(Text(0x30), u"b");
    Read();
    EXPECT_EQ(Text(0x30), u"");
}

TEST_F(KeyboardDeviceTest, RepeatWithNewShiftStateReplacesTheText)
{
    script.TypeKey(0x1E, "a");
    Read();
    // The third argument marks an auto-repeat. The text after it replaces the old one: the result
    // is "A", not "aA".
    script.Key(0x1E, true, true);
    script.Text("A");
    Read();
    EXPECT_EQ(Text(0x1E), u"A");
}

TEST_F(KeyboardDeviceTest, TextBelongsToTheLastKeyThatWentDown)
{
    script.TypeKey(0x1E, "a");
    script.TypeKey(0x30, "b");
    Read();
    EXPECT_EQ(Text(0x1E), u"a");
    EXPECT_EQ(Text(0x30), u"b");
}

TEST_F(KeyboardDeviceTest, TextWithoutAKeyDownIsDropped)
{
    script.Text("x");
    script.TypeKey(0x1E, "a");
    script.Key(0x1E, false);
    // This read uses up the tapped key and its "a", so the later loop can expect all 256 codes to
    // be empty.
    Read();
    script.Text("y"); // the key is gone: nobody owns this text
    Read();
    for (int k = 0; k < 256; ++k) {
        EXPECT_EQ(Text(static_cast<std::uint8_t>(k)), u"") << k;
    }
}

// After 9 units a lone high surrogate would still fit, but half a pair is not a character, so the
// whole pair is left out.
TEST_F(KeyboardDeviceTest, LongTextIsCutToTheKeyBufferWithoutSplittingAPair)
{
    script.Key(0x1E, true);
    script.Text("abcdefghi");            // 9 units
    script.Text("\xF0\x9F\x98\x80");     // a pair would make 11: dropped
    Read();
    EXPECT_EQ(Text(0x1E), u"abcdefghi");
    char16_t small[3];
    // A smaller caller buffer gets the first units that fit, and the result is the count written.
    // A null buffer or zero room gives 0.
    EXPECT_EQ(keyboard.GetKeyText(0x1E, small, 3), 3);
    EXPECT_EQ(std::u16string(small, small + 3), u"abc");
    EXPECT_EQ(keyboard.GetKeyText(0x1E, nullptr, 3), 0);
    EXPECT_EQ(keyboard.GetKeyText(0x1E, small, 0), 0);
}

TEST_F(KeyboardDeviceTest, TextIsTheStateOfTheLastReadNotOfLaterEvents)
{
    script.TypeKey(0x1E, "a");
    Read();
    script.TypeKey(0x30, "b"); // not read yet
    EXPECT_EQ(Text(0x30), u"");
    EXPECT_EQ(Text(0x1E), u"a");
}

TEST(KeyboardDeviceDetached, OnlyTheDirectCallsFeedADetachedDevice)
{
    // Passing false keeps the device off the pump's observers, so the scripted 0x1E never reaches
    // it while the direct call for 0x30 does.
    KeyboardDevice keyboard(false);
    ASSERT_TRUE(keyboard.Acquire());
    InputEventScript script;
    script.Key(0x1E, true);
    keyboard.OnKeyDown(0x30);
    State s;
    ASSERT_TRUE(keyboard.GetDeviceState(s.data(), s.size()));
    EXPECT_EQ(s[0x1E], 0);
    EXPECT_EQ(s[0x30], 0x80);
}

// The typed queue: what was typed between two reads, in order.
TEST_F(KeyboardDeviceTest, TheTypedQueueKeepsEveryKeyInOrderRepeatsIncludedUntilTheNextRead)
{
    auto queue = [&] {
        std::u16string q;
        keyboard.GetTypedQueue(q);
        return q;
    };
    // "hello" with a Backspace and a character no key of ours types: all
    // between two reads, each key up before the next goes down.
    for (const auto& [k, text] : {std::pair<std::uint8_t, const char*>{0x23, "h"}, {0x12, "e"}, {0x26, "l"},
                                  {0x26, "l"}, {0x0E, nullptr}, {0x26, "l"}, {0x18, "o"}, {0, "\xC3\xA9"}}) {
        // Code 0 marks no key, but its text still enters the queue, unlike the text kept per key.
        // Backspace has no text and queues its own \b, which does not erase the "l" before it.
        script.Key(k, true);
        if (text)
            script.Text(text);
        script.Key(k, false);
    }
    EXPECT_EQ(queue(), u"") << "nothing before the read that takes it";
    Read();
    EXPECT_EQ(queue(), u"hell\blo\u00E9");
    // The keyboard's own auto-repeat types nothing more; a new press does.
    script.TypeKey(0x1E, "a");
    // Repeats replace a key's own text but add nothing here: neither the second "a" nor the
    // repeated Backspace may appear.
    script.Key(0x1E, true, true);
    script.Text("a");
    script.Key(0x0E, true, true);
    Read();
    EXPECT_EQ(queue(), u"a");
    Read();
    EXPECT_EQ(queue(), u"") << "read once";
    // Losing the focus forgets what was typed.
    script.TypeKey(0x30, "b");
    script.FocusLost();
    script.FocusGained();
    ASSERT_TRUE(keyboard.Acquire());
    Read();
    EXPECT_EQ(queue(), u"");
}

TEST_F(KeyboardDeviceTest, TheTypedQueueStopsAtItsLimitWithoutSplittingAPair)
{
    std::string text(KeyboardDevice::kMaxTypedQueue - 1, 'x');
    // Each press carries up to 20 units, more than a key's own text holds. The queue must take
    // them in full, or it would not be one short of its limit afterwards.
    for (size_t i = 0; i < text.size(); i += 20) {
        script.Key(0x2D, true);
        script.Text(text.substr(i, 20).c_str());
        script.Key(0x2D, false);
    }
    script.TypeKey(0x1E, "\xF0\x9F\x98\x80"); // a pair, one unit of room left: dropped
    script.Text("y");                         // the last unit
    script.Text("z");                         // no room
    Read();
    std::u16string q;
    keyboard.GetTypedQueue(q);
    // The dropped pair does not close the queue: "y" still takes the last unit, and "z" finds it
    // full.
    ASSERT_EQ(q.size(), KeyboardDevice::kMaxTypedQueue);
    EXPECT_EQ(q.back(), u'y');
}
