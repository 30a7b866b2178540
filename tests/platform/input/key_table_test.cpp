// Scan-code translation between SDL and the engine's keyboard state.
#include <SDL.h>
#include <gtest/gtest.h>

#include <set>

#include "platform/input/KeyCodes.h"
#include "platform/input/SdlKeyTable.h"

using namespace platform;

namespace {

// One expected translation: an SDL scancode and the code it must give. The code is spelled out as
// a number, not taken from the key constants, so a wrong constant cannot hide a wrong table entry.
struct Pair {
    SDL_Scancode sdl;
    int key; // written as plain numbers: the codes the rest of the engine reads
};

// Every key the brief of the keyboard names, with its code by hand.
const Pair kExpected[] = {
    {SDL_SCANCODE_ESCAPE, 0x01}, {SDL_SCANCODE_BACKSPACE, 0x0E}, {SDL_SCANCODE_TAB, 0x0F},
    {SDL_SCANCODE_RETURN, 0x1C}, {SDL_SCANCODE_KP_ENTER, 0x9C}, {SDL_SCANCODE_GRAVE, 0x29},
    {SDL_SCANCODE_SPACE, 0x39}, {SDL_SCANCODE_LSHIFT, 0x2A}, {SDL_SCANCODE_RSHIFT, 0x36},
    {SDL_SCANCODE_LCTRL, 0x1D}, {SDL_SCANCODE_RCTRL, 0x9D}, {SDL_SCANCODE_LALT, 0x38},
    {SDL_SCANCODE_RALT, 0xB8}, {SDL_SCANCODE_UP, 0xC8}, {SDL_SCANCODE_DOWN, 0xD0},
    {SDL_SCANCODE_LEFT, 0xCB}, {SDL_SCANCODE_RIGHT, 0xCD},
    // letters
    {SDL_SCANCODE_A, 0x1E}, {SDL_SCANCODE_B, 0x30}, {SDL_SCANCODE_C, 0x2E}, {SDL_SCANCODE_D, 0x20},
    {SDL_SCANCODE_E, 0x12}, {SDL_SCANCODE_F, 0x21}, {SDL_SCANCODE_G, 0x22}, {SDL_SCANCODE_H, 0x23},
    {SDL_SCANCODE_I, 0x17}, {SDL_SCANCODE_J, 0x24}, {SDL_SCANCODE_K, 0x25}, {SDL_SCANCODE_L, 0x26},
    {SDL_SCANCODE_M, 0x32}, {SDL_SCANCODE_N, 0x31}, {SDL_SCANCODE_O, 0x18}, {SDL_SCANCODE_P, 0x19},
    {SDL_SCANCODE_Q, 0x10}, {SDL_SCANCODE_R, 0x13}, {SDL_SCANCODE_S, 0x1F}, {SDL_SCANCODE_T, 0x14},
    {SDL_SCANCODE_U, 0x16}, {SDL_SCANCODE_V, 0x2F}, {SDL_SCANCODE_W, 0x11}, {SDL_SCANCODE_X, 0x2D},
    {SDL_SCANCODE_Y, 0x15}, {SDL_SCANCODE_Z, 0x2C},
    // digits
    {SDL_SCANCODE_1, 0x02}, {SDL_SCANCODE_2, 0x03}, {SDL_SCANCODE_3, 0x04}, {SDL_SCANCODE_4, 0x05},
    {SDL_SCANCODE_5, 0x06}, {SDL_SCANCODE_6, 0x07}, {SDL_SCANCODE_7, 0x08}, {SDL_SCANCODE_8, 0x09},
    {SDL_SCANCODE_9, 0x0A}, {SDL_SCANCODE_0, 0x0B},
    // function keys
    {SDL_SCANCODE_F1, 0x3B}, {SDL_SCANCODE_F2, 0x3C}, {SDL_SCANCODE_F3, 0x3D}, {SDL_SCANCODE_F4, 0x3E},
    {SDL_SCANCODE_F5, 0x3F}, {SDL_SCANCODE_F6, 0x40}, {SDL_SCANCODE_F7, 0x41}, {SDL_SCANCODE_F8, 0x42},
    {SDL_SCANCODE_F9, 0x43}, {SDL_SCANCODE_F10, 0x44}, {SDL_SCANCODE_F11, 0x57}, {SDL_SCANCODE_F12, 0x58},
    // keypad
    {SDL_SCANCODE_KP_0, 0x52}, {SDL_SCANCODE_KP_1, 0x4F}, {SDL_SCANCODE_KP_2, 0x50}, {SDL_SCANCODE_KP_3, 0x51},
    {SDL_SCANCODE_KP_4, 0x4B}, {SDL_SCANCODE_KP_5, 0x4C}, {SDL_SCANCODE_KP_6, 0x4D}, {SDL_SCANCODE_KP_7, 0x47},
    {SDL_SCANCODE_KP_8, 0x48}, {SDL_SCANCODE_KP_9, 0x49}, {SDL_SCANCODE_KP_PERIOD, 0x53},
    {SDL_SCANCODE_KP_PLUS, 0x4E}, {SDL_SCANCODE_KP_MINUS, 0x4A}, {SDL_SCANCODE_KP_MULTIPLY, 0x37},
    {SDL_SCANCODE_KP_DIVIDE, 0xB5}, {SDL_SCANCODE_NUMLOCKCLEAR, 0x45},
    // punctuation
    {SDL_SCANCODE_MINUS, 0x0C}, {SDL_SCANCODE_EQUALS, 0x0D}, {SDL_SCANCODE_LEFTBRACKET, 0x1A},
    {SDL_SCANCODE_RIGHTBRACKET, 0x1B}, {SDL_SCANCODE_SEMICOLON, 0x27}, {SDL_SCANCODE_APOSTROPHE, 0x28},
    {SDL_SCANCODE_BACKSLASH, 0x2B}, {SDL_SCANCODE_COMMA, 0x33}, {SDL_SCANCODE_PERIOD, 0x34},
    {SDL_SCANCODE_SLASH, 0x35}, {SDL_SCANCODE_NONUSBACKSLASH, 0x56},
    // editing and the rest of the main block
    {SDL_SCANCODE_CAPSLOCK, 0x3A}, {SDL_SCANCODE_INSERT, 0xD2}, {SDL_SCANCODE_DELETE, 0xD3},
    {SDL_SCANCODE_HOME, 0xC7}, {SDL_SCANCODE_END, 0xCF}, {SDL_SCANCODE_PAGEUP, 0xC9},
    {SDL_SCANCODE_PAGEDOWN, 0xD1}, {SDL_SCANCODE_PRINTSCREEN, 0xB7}, {SDL_SCANCODE_SCROLLLOCK, 0x46},
    {SDL_SCANCODE_PAUSE, 0xC5}, {SDL_SCANCODE_LGUI, 0xDB}, {SDL_SCANCODE_RGUI, 0xDC},
    {SDL_SCANCODE_APPLICATION, 0xDD},
};

}

TEST(KeyTable, MapsEveryNamedKeyToItsCode)
{
    for (const Pair& p : kExpected) {
        // EXPECT_EQ carries on after a mismatch, so one run reports each wrong key under its SDL
        // name.
        EXPECT_EQ(KeyFromSdlScancode(p.sdl), p.key) << SDL_GetScancodeName(p.sdl);
    }
}

// The named constants are the codes stored settings and other parts read.
static_assert(key::Escape == 0x01 && key::Backspace == 0x0E && key::Grave == 0x29 && key::Enter == 0x1C);
// F1 to F6 must stay consecutive: 0x3B + 5 = 0x40, the number kExpected holds for F6. As a
// static_assert, a changed constant stops the build before any test runs.
static_assert(key::F1 == 0x3B && key::F2 == key::F1 + 1 && key::F6 == key::F1 + 5);
// The second key of each of these pairs has the first one's code with bit 0x80 set: Enter 0x1C
// gives 0x9C, left Ctrl 0x1D gives 0x9D.
static_assert(key::KeypadEnter == (key::Enter | 0x80) && key::RightCtrl == (key::LeftCtrl | 0x80) &&
              key::RightAlt == (key::LeftAlt | 0x80));
// Shift does not follow the 0x80 rule: 0x2A | 0x80 would be 0xAA, yet right Shift is 0x36, so both
// are pinned by value.
static_assert(key::LeftShift == 0x2A && key::RightShift == 0x36);

TEST(KeyTable, NamedConstantsAreWhatTheTableGivesForTheirKeys)
{
    const std::pair<SDL_Scancode, int> named[] = {
        {SDL_SCANCODE_ESCAPE, key::Escape}, {SDL_SCANCODE_BACKSPACE, key::Backspace},
        {SDL_SCANCODE_GRAVE, key::Grave}, {SDL_SCANCODE_F1, key::F1}, {SDL_SCANCODE_F2, key::F2},
        {SDL_SCANCODE_F3, key::F3}, {SDL_SCANCODE_F4, key::F4}, {SDL_SCANCODE_F5, key::F5},
        {SDL_SCANCODE_F6, key::F6}, {SDL_SCANCODE_RETURN, key::Enter}, {SDL_SCANCODE_KP_ENTER, key::KeypadEnter},
        {SDL_SCANCODE_LALT, key::LeftAlt}, {SDL_SCANCODE_RALT, key::RightAlt}, {SDL_SCANCODE_LCTRL, key::LeftCtrl},
        {SDL_SCANCODE_RCTRL, key::RightCtrl}, {SDL_SCANCODE_LSHIFT, key::LeftShift},
        {SDL_SCANCODE_RSHIFT, key::RightShift},
    };
    for (auto [scancode, constant] : named) {
        EXPECT_EQ(KeyFromSdlScancode(scancode), constant) << SDL_GetScancodeName(scancode);
        // The cast loses nothing, as the largest constant here is 0xB8 (184). The very same
        // scancode must come back, which is stricter than the round trip in the next test.
        EXPECT_EQ(SdlScancodeFromKey(static_cast<std::uint8_t>(constant)), scancode) << constant;
    }
}

// Starts from codes rather than scancodes, because scancodes may share a code and the reverse
// lookup can return just one of them. So the path checked is code to scancode and back to the same
// code.
TEST(KeyTable, EveryCodeTheTableGivesMapsBackToAScancodeOfTheSameKey)
{
    std::set<int> codes;
    // Zero means no key and is left out; the set folds scancodes that share a code into one entry.
    for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc)
        if (int k = KeyFromSdlScancode(sc))
            codes.insert(k);
    // The named keys above are a subset of what the table knows.
    for (const Pair& p : kExpected) {
        // This also guards the loop below: if the table gave no codes at all, that loop would run
        // zero times and check nothing.
        EXPECT_TRUE(codes.count(p.key)) << p.key;
    }
    for (int k : codes) {
        const int sc = SdlScancodeFromKey(static_cast<std::uint8_t>(k));
        // Scancode 0 is SDL_SCANCODE_UNKNOWN, the answer for no match. Translating it back would
        // add nothing, so the test stops at the first such code.
        ASSERT_NE(sc, 0) << "no scancode for key " << k;
        EXPECT_EQ(KeyFromSdlScancode(sc), k);
    }
}

// The round trip above would accept an alias too, since it gives the same code. Here the choice
// itself is fixed, to the scancodes kExpected pairs with these codes.
TEST(KeyTable, ReverseLookupPrefersTheMainKeyOverItsAlias)
{
    EXPECT_EQ(SdlScancodeFromKey(0x1C), SDL_SCANCODE_RETURN);
    EXPECT_EQ(SdlScancodeFromKey(0x2B), SDL_SCANCODE_BACKSLASH);
    EXPECT_EQ(SdlScancodeFromKey(0x53), SDL_SCANCODE_KP_PERIOD);
}

TEST(KeyTable, UnknownAndOutOfRangeScancodesGiveNoKey)
{
    // SDL_NUM_SCANCODES is the first value past the range, so it catches a bound that is off by
    // one, and the negative values catch a missing lower bound. F24 and MODE are real scancodes
    // within the range that have no code.
    const int codes[] = {SDL_SCANCODE_UNKNOWN, -1, -1000, SDL_NUM_SCANCODES, SDL_NUM_SCANCODES + 5, 1 << 30,
                         SDL_SCANCODE_F24, SDL_SCANCODE_MODE};
    for (int sc : codes) {
        EXPECT_EQ(KeyFromSdlScancode(sc), 0) << sc;
    }
    EXPECT_EQ(SdlScancodeFromKey(0), 0);
    EXPECT_EQ(SdlScancodeFromKey(0xFF), 0);
}

TEST(KeyTable, MouseButtonsFollowTheStateOrderNotSdls)
{
    // SDL numbers left, middle and right as 1, 2 and 3, while the state holds left, right and
    // middle at 0, 1 and 2. Subtracting one would therefore swap right and middle. X1 is 4 in SDL
    // and 3 here; X2 has no index.
    const std::pair<int, int> cases[] = {
        {SDL_BUTTON_LEFT, 0}, {SDL_BUTTON_RIGHT, 1}, {SDL_BUTTON_MIDDLE, 2}, {SDL_BUTTON_X1, 3},
        {SDL_BUTTON_X2, -1}, {0, -1}, {9, -1},
    };
    for (auto [sdl, index] : cases) {
        EXPECT_EQ(MouseButtonFromSdl(sdl), index) << sdl;
        // No button is -1, because 0 is already the left one, so just the real indices go back
        // through the reverse lookup.
        if (index >= 0) {
            EXPECT_EQ(SdlButtonFromMouseButton(index), sdl);
        }
    }
    // In this direction 0 can mean none, as SDL's buttons start at 1. Index 4 is one past the
    // last, X1 at 3.
    EXPECT_EQ(SdlButtonFromMouseButton(4), 0);
    EXPECT_EQ(SdlButtonFromMouseButton(-1), 0);
}
