// The input manager fed with scripted window events (no display).
#include <thread>

#include "input_support.h"

using M = cInputManager;

namespace {
// Scripted window events are queued, Update turns them into one frame's state, and the tests read
// that state through slots for mouse, keyboard and combined keys. Each slot keeps a current and a
// previous frame, so pressed and released are the differences between two updates and last for a
// single one. A mouse thread latches button changes between updates, which is why a click shorter
// than a frame is still seen. Typed text is available in two forms: the characters of the keys
// down in this frame, and a queue of what was typed since the last one.
constexpr int kLeft = 0, kRight = 1, kMiddle = 2, kExtra = 3;
constexpr std::uint8_t kA = 0x1E, kB = 0x30, kEnter = 0x1C, kPadEnter = 0x9C, kBackspace = 0x0E,
                       kLShift = 0x2A, kEsc = 0x01;
}

using InputManager = InputManagerFixture;

// The button is already up when the first update runs, so what is reported comes from the latch.
// The release is held back for one update so that the press and the release each get their own
// frame; the third update shows neither.
TEST_F(InputManager, ClickWithinOneFrameIsPressedInTheNextUpdateAndReleasedInTheOneAfter)
{
    script.Click(kLeft);
    input->Update(0.0f);
    EXPECT_TRUE(Pressed(M::kMouseSlot, kLeft));
    EXPECT_TRUE(Down(M::kMouseSlot, kLeft));
    input->Update(0.0f);
    EXPECT_FALSE(Down(M::kMouseSlot, kLeft));
    EXPECT_TRUE(Released(M::kMouseSlot, kLeft));
    input->Update(0.0f);
    EXPECT_FALSE(Pressed(M::kMouseSlot, kLeft));
    EXPECT_FALSE(Released(M::kMouseSlot, kLeft));
}

TEST_F(InputManager, HeldButtonIsDownEveryFrameAndPressedOnlyInTheFirst)
{
    script.MouseButton(kLeft, true);
    input->Update(0.0f);
    EXPECT_TRUE(Pressed(M::kMouseSlot, kLeft));
    for (int i = 0; i < 5; ++i) {
        input->Update(0.0f);
        EXPECT_TRUE(Down(M::kMouseSlot, kLeft));
        EXPECT_FALSE(Pressed(M::kMouseSlot, kLeft));
    }
    // Unlike a click within one frame, this release is not held back: the button was already
    // reported down in earlier frames, so a single update is enough.
    script.MouseButton(kLeft, false);
    // Released in the frame whose input holds the release, though a held
    // button is latched again at every frame.
    input->Update(0.0f);
    EXPECT_TRUE(Released(M::kMouseSlot, kLeft));
}

TEST_F(InputManager, EachButtonHasItsOwnByteHoldingOne)
{
    for (int b : {kLeft, kRight, kMiddle, kExtra}) {
        script.MouseButton(b, true);
        input->Update(0.0f);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(input->GetSlot(M::kMouseSlot).current[i], i == b ? 1 : 0) << "button " << b << " byte " << i;
        // Two updates run before the next button: the first reports the release, and the second
        // lets that edge pass so the next button starts with every byte at rest.
        script.MouseButton(b, false);
        input->Update(0.0f);
        input->Update(0.0f);
    }
}

TEST_F(InputManager, HeldKeyIsNotPressedAgain)
{
    script.Key(kA, true);
    input->Update(0.0f);
    EXPECT_TRUE(Pressed(M::kKeyboardSlot, kA));
    // A key that is down holds 0x80 in the keyboard slot, while the mouse and combined slots hold
    // 1.
    EXPECT_EQ(input->GetSlot(M::kKeyboardSlot).current[kA], 0x80);
    for (int i = 0; i < 5; ++i) {
        script.Key(kA, true, true); // the keyboard's auto-repeat
        input->Update(0.0f);
        EXPECT_TRUE(Down(M::kKeyboardSlot, kA));
        EXPECT_FALSE(Pressed(M::kKeyboardSlot, kA));
    }
    script.Key(kA, false);
    input->Update(0.0f);
    EXPECT_TRUE(Released(M::kKeyboardSlot, kA));
    EXPECT_FALSE(Down(M::kKeyboardSlot, kA));
}

// The key is up again before the first update, so it must be remembered until a frame has reported
// it. As with the mouse, its release comes one update later.
TEST_F(InputManager, KeyTappedWithinOneFrameIsPressedOnceThenReleased)
{
    script.Tap(kEsc);
    input->Update(0.0f);
    EXPECT_TRUE(Pressed(M::kKeyboardSlot, kEsc));
    input->Update(0.0f);
    EXPECT_TRUE(Released(M::kKeyboardSlot, kEsc));
    input->Update(0.0f);
    EXPECT_FALSE(Pressed(M::kKeyboardSlot, kEsc));
}

// A keyboard code and the byte of the combined slot that it has to set.
struct CombinedCase {
    std::uint8_t key;
    int index;
};

class CombinedKeys : public InputManagerFixture, public ::testing::WithParamInterface<CombinedCase> {};

TEST_P(CombinedKeys, EitherKeyOfThePairSetsItsByte)
{
    const CombinedCase c = GetParam();
    script.Key(c.key, true);
    input->Update(0.0f);
    // The other bytes are checked as well, so a key that set a neighbour's byte would fail here.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(input->GetSlot(M::kCombinedSlot).current[i], i == c.index ? 1 : 0) << "byte " << i;
    EXPECT_TRUE(Pressed(M::kCombinedSlot, c.index));
    input->Update(0.0f);
    EXPECT_TRUE(Down(M::kCombinedSlot, c.index));
    EXPECT_FALSE(Pressed(M::kCombinedSlot, c.index));
    script.Key(c.key, false);
    input->Update(0.0f);
    EXPECT_TRUE(Released(M::kCombinedSlot, c.index));
}

// Two codes lead to each of the four bytes. The case name uses the code in decimal, so 0x1C
// becomes "key_28"; the codes all differ, which keeps the names unique as the test framework
// requires.
INSTANTIATE_TEST_SUITE_P(Pairs, CombinedKeys,
                         ::testing::Values(CombinedCase{0x1C, M::kEnter}, CombinedCase{0x9C, M::kEnter},
                                           CombinedCase{0x38, M::kAlt}, CombinedCase{0xB8, M::kAlt},
                                           CombinedCase{0x1D, M::kCtrl}, CombinedCase{0x9D, M::kCtrl},
                                           CombinedCase{0x2A, M::kShift}, CombinedCase{0x36, M::kShift}),
                         [](const auto& info) { return "key_" + std::to_string(info.param.key); });

TEST_F(InputManager, CombinedEnterStaysDownWhileEitherEnterIsHeld)
{
    script.Key(kEnter, true);
    input->Update(0.0f);
    // One Enter takes over from the other within a single frame. The combined byte is down before
    // and after, so it shows no edge, while the keyboard slot, which tracks each key by itself,
    // reports the first one released.
    script.Key(kPadEnter, true);
    script.Key(kEnter, false);
    input->Update(0.0f);
    EXPECT_TRUE(Down(M::kCombinedSlot, M::kEnter));
    EXPECT_FALSE(Pressed(M::kCombinedSlot, M::kEnter));
    EXPECT_FALSE(Released(M::kCombinedSlot, M::kEnter));
    EXPECT_TRUE(Released(M::kKeyboardSlot, kEnter));
}

TEST_F(InputManager, TypedTextOfLettersShiftedLettersEnterAndBackspace)
{
    // Enter and Backspace give their characters without a text event, while letters need one: the
    // key pressed without text yields nothing. The text is put together by key code, so "b" (0x30)
    // typed before "a" (0x1E) still reads "ab".
    const struct {
        const char* name;
        std::function<void(platform::InputEventScript&)> keys;
        std::u16string text;
    } cases[] = {
        {"letter", [](auto& s) { s.TypeKey(kA, "a"); }, u"a"},
        {"shifted letter", [](auto& s) { s.Key(kLShift, true); s.TypeKey(kA, "A"); }, u"A"},
        {"enter", [](auto& s) { s.Key(kEnter, true); }, u"\r"},
        {"keypad enter", [](auto& s) { s.Key(kPadEnter, true); }, u"\r"},
        {"backspace", [](auto& s) { s.Key(kBackspace, true); }, u"\b"},
        {"two keys in code order", [](auto& s) { s.TypeKey(kB, "b"); s.TypeKey(kA, "a"); }, u"ab"},
        {"dead key", [](auto& s) { s.Key(0x1A, true); }, u""},
        {"tap within the frame", [](auto& s) { s.TypeKey(kB, "b"); s.Key(kB, false); }, u"b"},
    };
    for (const auto& c : cases) {
        c.keys(script);
        input->Update(0.0f);
        // The old content must be replaced even when the call returns false, so the case with an
        // empty result would fail if "stale" were left in place.
        std::u16string text = u"stale";
        EXPECT_EQ(input->GetTypedText(text), !c.text.empty()) << c.name;
        EXPECT_EQ(text, c.text) << c.name;
        // Shift or a letter still held would add to the next case's text. After all codes are
        // released, the two updates give a key tapped within one frame time to be reported and
        // then let go.
        for (int k = 0; k < 256; ++k) // everything up again for the next case
            script.Key(static_cast<std::uint8_t>(k), false);
        input->Update(0.0f);
        input->Update(0.0f);
        EXPECT_EQ(Typed(), u"") << c.name;
    }
}

TEST_F(InputManager, TheTypedQueueHoldsWhatWasTypedSinceTheLastFrameInOrder)
{
    // Four keys, one of them twice, a Backspace among them, all within one
    // frame: each counts, in the order typed; the next frame has none.
    for (const auto& [k, text] : {std::pair<std::uint8_t, const char*>{kB, "b"}, {kA, "a"}, {kBackspace, nullptr},
                                  {kA, "a"}, {kA, "a"}, {kB, "b"}}) {
        // Backspace has no text event here but still has to enter the queue at its place, as "\b"
        // between the first "a" and the second.
        script.Key(k, true);
        if (text)
            script.Text(text);
        script.Key(k, false);
    }
    const unsigned before = input->GetFrameNumber();
    input->Update(0.0f);
    EXPECT_EQ(input->GetTypedQueue(), u"ba\baab");
    EXPECT_EQ(input->GetFrameNumber(), before + 1);
    // The queue keeps order and repeats, while this form lists each key once by its code:
    // Backspace 0x0E, "a" 0x1E, "b" 0x30. Six keystrokes therefore give six characters in one and
    // three in the other.
    EXPECT_EQ(Typed(), u"\bab") << "the keys down this frame, as before";
    input->Update(0.0f);
    EXPECT_EQ(input->GetTypedQueue(), u"");
}

// Text read from the held keys comes back in every frame, not just the first. Shift alone gives no
// character, so letting go of the letter empties the text although Shift is still down.
TEST_F(InputManager, ShiftAndAGiveACapitalInEveryFrameWhileHeld)
{
    script.Key(kLShift, true);
    script.TypeKey(kA, "A");
    for (int i = 0; i < 4; ++i) {
        input->Update(0.0f);
        EXPECT_EQ(Typed(), u"A") << "frame " << i;
    }
    script.Key(kA, false);
    input->Update(0.0f);
    EXPECT_EQ(Typed(), u"");
}

TEST_F(InputManager, CursorFollowsThePointerAlsoOutsideTheClientArea)
{
    script.MouseMove(123, 45);
    input->Update(0.0f);
    EXPECT_EQ(input->GetCursorPosition()[0], 123.0f);
    EXPECT_EQ(input->GetCursorPosition()[1], 45.0f);
    EXPECT_EQ(input->GetCursorPosition()[2], 0.0f);
    // The position is passed on unclamped, so negative values are possible. The third component
    // stays 0.
    script.MouseMove(-10, 700);
    input->Update(0.0f);
    EXPECT_EQ(input->GetCursorPosition()[0], -10.0f);
    EXPECT_EQ(input->GetCursorPosition()[1], 700.0f);
}

TEST_F(InputManager, ButtonReleasedOutsideStaysDownUntilBackInsideAndAFrameHasPassed)
{
    script.MouseButton(kLeft, true);
    input->Update(0.0f);
    EXPECT_TRUE(Pressed(M::kMouseSlot, kLeft));
    // The release takes place outside and is not taken over there, so the button reads down for as
    // long as the pointer is away. The first update after its return reports the release.
    script.MouseMove(-20, 100); // captured: the pointer leaves with the button held
    script.MouseButton(kLeft, false);
    for (int i = 0; i < 3; ++i) {
        input->Update(0.0f);
        EXPECT_TRUE(Down(M::kMouseSlot, kLeft)) << "outside, frame " << i;
    }
    script.MouseMove(50, 100);
    input->Update(0.0f);
    EXPECT_TRUE(Released(M::kMouseSlot, kLeft)); // the frame in which it came back
}

TEST_F(InputManager, ClickOutsideTheClientAreaIsNotSeen)
{
    script.PointerLeave();
    script.Click(kLeft);
    input->Update(0.0f);
    input->Update(0.0f);
    EXPECT_FALSE(Down(M::kMouseSlot, kLeft));
}

TEST_F(InputManager, FailedKeyboardReadsPressAndReleaseNothing)
{
    // The key is pressed and released before the focus goes, so the last good state is up. The
    // failed reads must keep it, and the combined slot, which also reports Enter, must not show a
    // press either.
    script.Key(kEnter, true);
    input->Update(0.0f);
    script.Key(kEnter, false);
    input->Update(0.0f);
    EXPECT_TRUE(Released(M::kKeyboardSlot, kEnter));
    // The keyboard refuses every read (another window has its focus) while
    // the frames go on: the state holds, nothing is pressed again.
    script.FocusLost();
    for (int i = 0; i < 4; ++i) {
        input->Update(0.0f);
        EXPECT_FALSE(Down(M::kKeyboardSlot, kEnter)) << i;
        EXPECT_FALSE(Pressed(M::kKeyboardSlot, kEnter)) << i;
        EXPECT_FALSE(Pressed(M::kCombinedSlot, M::kEnter)) << i;
    }
}

TEST_F(InputManager, MouseThreadLatchesAClickBeforeTheFrame)
{
    cMouseEventThread* thread = input->GetMouseThread();
    ASSERT_NE(thread, nullptr);
    // This reads the thread's own latch, where the high bit marks a button as down; the slot gets
    // its 1 only from the update below. Seeing the bit before any update shows that the thread
    // caught the click by itself.
    script.Click(kRight);
    // Only the thread can latch now (no update runs): wait until it has.
    while (!(thread->GetLatched(kRight) & 0x80))
        std::this_thread::yield();
    EXPECT_GE(thread->GetPollCount(), 1);
    input->Update(0.0f);
    EXPECT_TRUE(Pressed(M::kMouseSlot, kRight));
    input->Update(0.0f);
    EXPECT_TRUE(Released(M::kMouseSlot, kRight));
}

TEST_F(InputManager, InitTwiceKeepsOneThreadAndOneFocusListener)
{
    cMouseEventThread* thread = input->GetMouseThread();
    const size_t listeners = app->GetFocusListenerCount();
    // A second Init reports success and changes nothing: the thread is the same object, and the
    // listener count would be one higher if the manager had registered again.
    EXPECT_TRUE(input->Init(false));
    EXPECT_EQ(input->GetMouseThread(), thread);
    EXPECT_EQ(app->GetFocusListenerCount(), listeners);
}

TEST_F(InputManager, DeletingTheManagerRemovesItsFocusListenerAndStopsItsThread)
{
    const size_t listeners = app->GetFocusListenerCount();
    // The destructor has to wake the waiting thread so that it can end. The fixture's pointer is
    // cleared right after, so it does not keep pointing at the deleted manager.
    delete input; // the thread waits for a change without a time-out
    input = nullptr;
    EXPECT_EQ(app->GetFocusListenerCount(), listeners - 1);
    EXPECT_FALSE(cInputManager::HasInstance());
}

TEST_F(InputManager, DeletingTheManagerWhileItsThreadIsPausedEndsIt)
{
    // Here the thread is suspended and not waiting for input, so the destructor has to end it from
    // that state as well.
    input->OnFocus(false);
    EXPECT_TRUE(input->GetMouseThread()->IsSuspended());
    delete input;
    input = nullptr;
    EXPECT_FALSE(cInputManager::HasInstance());
}

// Without the fixture, this test creates the application and the manager itself and never calls
// Init. Update still returns true, but the scripted key and click reach no slot, and the typed
// text is emptied. It also has to delete the singletons itself at the end.
TEST(InputManagerWithoutInit, UpdateLeavesEverySlotEmpty)
{
    cWin32Application::GetInstance();
    cInputManager* input = cInputManager::GetInstance();
    platform::InputEventScript script;
    script.Key(0x1E, true);
    script.Click(0);
    EXPECT_TRUE(input->Update(0.0f));
    for (int slot = 0; slot < cInputManager::kSlotCount; ++slot)
        for (int i = 0; i < cInputSlot::kSize; ++i) {
            ASSERT_EQ(input->GetSlot(slot).current[i], 0) << slot << " " << i;
            ASSERT_EQ(input->GetSlot(slot).previous[i], 0) << slot << " " << i;
        }
    std::u16string text = u"x";
    EXPECT_FALSE(input->GetTypedText(text));
    EXPECT_TRUE(text.empty());
    input->OnFocus(false); // no thread: nothing to pause
    DeleteAllSingletons();
}

TEST_F(InputManager, ReadersRejectIndicesOutsideTheSlots)
{
    script.Key(kA, true);
    input->Update(0.0f);
    // -1 and kSlotCount lie just outside the valid slots, and 256 and -1 do the same for the byte
    // index. Each reader must answer false without reading the slot arrays.
    EXPECT_FALSE(input->IsDown(-1, 0));
    EXPECT_FALSE(input->IsDown(M::kSlotCount, 0));
    EXPECT_FALSE(input->IsPressed(0, 256));
    EXPECT_FALSE(input->IsReleased(0, -1));
}

// A frame that reports a button going down or up places the cursor where the
// pointer was when it changed, so a click is judged where it was made even
// when the pointer moved on before the frame; other frames follow the pointer.
TEST_F(InputManager, AFrameReportingAButtonChangePlacesTheCursorWhereItChanged)
{
    // Exact comparison of floats works here because the coordinates are small whole numbers.
    auto cursorIs = [&](float x, float y) {
        return input->GetCursorPosition()[0] == x && input->GetCursorPosition()[1] == y;
    };
    // Pressed at (200, 300), moved on to (400, 50) before the frame.
    script.MouseMove(200, 300);
    // The order of the script sets the expected place: the press is recorded at (200, 300), and
    // the later move must not alter it for this frame. The next update has no button change and
    // goes to (400, 50).
    script.MouseButton(kLeft, true);
    script.MouseMove(400, 50);
    input->Update(0.0f);
    EXPECT_TRUE(Pressed(M::kMouseSlot, kLeft));
    EXPECT_TRUE(cursorIs(200, 300));
    input->Update(0.0f);
    EXPECT_TRUE(cursorIs(400, 50)) << "a held button's frames follow the pointer";
    // Released at (210, 310), then moved on at once, before the frame.
    script.MouseMove(210, 310);
    // The same holds for a release: this frame reports (210, 310), and the update after it catches
    // up with the pointer at (700, 20).
    script.MouseButton(kLeft, false);
    script.MouseMove(700, 20);
    input->Update(0.0f);
    EXPECT_TRUE(Released(M::kMouseSlot, kLeft));
    EXPECT_TRUE(cursorIs(210, 310));
    input->Update(0.0f);
    EXPECT_TRUE(cursorIs(700, 20));
}
