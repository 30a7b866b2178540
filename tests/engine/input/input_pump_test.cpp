// Events pushed into SDL's queue travel through the real window, its message
// pump and the main loop into the input manager (offscreen video driver).
#include <SDL.h>

#include "input_support.h"

using M = cInputManager;

namespace {

// Unlike InputManagerFixture this sets nothing up: the test creates the window and the manager
// itself, and only the removal of the singletons is common to every test.
class InputPump : public ::testing::Test {
protected:
    void TearDown() override { DeleteAllSingletons(); }
};

}

TEST_F(InputPump, PushedEventsReachTheManagerWithTheirCodesAndButtons)
{
    cWin32Application* app = cWin32Application::GetInstance();
    cAppParams params;
    params.singleInstance = false;
    ASSERT_TRUE(app->Create(params, "Sample_2", "Loading..."));
    cInputManager* input = cInputManager::GetInstance();
    ASSERT_TRUE(input->Init(false));

    platform::InputEventScript sdl(platform::InputEventScript::Target::SdlQueue);
    // All of this is queued before Run starts, so frame 1 samples the whole batch at once and has
    // to account for each event in it.
    sdl.MouseMove(50, 60);
    sdl.Key(0x2A, true);      // left Shift
    sdl.TypeKey(0x1E, "A");   // A
    sdl.Tap(0x9C);            // keypad Enter, within the frame
    sdl.Key(0x29, true);      // the key left of 1
    sdl.Click(1);             // right button, within the frame
    ASSERT_TRUE(sdl.Ok());

    FrameGame game;
    game.onFrame = [&](int frame) {
        const std::uint8_t* keys = input->GetSlot(M::kKeyboardSlot).current;
        const std::uint8_t* mouse = input->GetSlot(M::kMouseSlot).current;
        std::u16string text;
        switch (frame) {
        case 1:
            // The whole table is compared, so a stray code shows up as well. Key 0x9C has already
            // been released by the Tap, yet must read 0x80 for this frame, or quick taps would be
            // lost.
            for (int k = 0; k < 256; ++k) {
                const bool down = k == 0x2A || k == 0x1E || k == 0x9C || k == 0x29;
                EXPECT_EQ(keys[k], down ? 0x80 : 0) << "key " << k;
            }
            EXPECT_TRUE(input->IsPressed(M::kCombinedSlot, M::kEnter));
            EXPECT_TRUE(input->IsPressed(M::kCombinedSlot, M::kShift));
            EXPECT_FALSE(input->IsDown(M::kCombinedSlot, M::kCtrl));
            // Mouse buttons read 1 when down, where keys read 0x80. The right button was pressed
            // and released before this frame and still has to show once.
            EXPECT_EQ(mouse[0], 0);
            EXPECT_EQ(mouse[1], 1);
            EXPECT_EQ(mouse[2], 0);
            EXPECT_EQ(input->GetCursorPosition()[0], 50.0f);
            EXPECT_EQ(input->GetCursorPosition()[1], 60.0f);
            // 0x2A and 0x29 are down too but add nothing to the text.
            input->GetTypedText(text);
            EXPECT_EQ(text, u"A\r"); // key codes ascending: A, then keypad Enter
            // These are pushed after this frame's Update, so they first show in frame 2.
            sdl.Key(0x1E, false);
            sdl.MouseMove(70, 80);
            sdl.MouseButton(0, true);
            sdl.MouseButton(2, true);
            return true;
        case 2:
            // 0x9C and the right button get no new event in between: the second half of a tap
            // within one frame is reported a frame late. 0x2A was never let go and stays down.
            EXPECT_TRUE(input->IsReleased(M::kKeyboardSlot, 0x1E));
            EXPECT_TRUE(input->IsReleased(M::kKeyboardSlot, 0x9C));
            EXPECT_TRUE(input->IsReleased(M::kCombinedSlot, M::kEnter));
            EXPECT_TRUE(input->IsDown(M::kKeyboardSlot, 0x2A));
            EXPECT_TRUE(input->IsPressed(M::kMouseSlot, 0));
            EXPECT_TRUE(input->IsReleased(M::kMouseSlot, 1));
            EXPECT_TRUE(input->IsPressed(M::kMouseSlot, 2));
            EXPECT_EQ(input->GetCursorPosition()[0], 70.0f);
            EXPECT_EQ(input->GetCursorPosition()[1], 80.0f);
            return false;
        default:
            ADD_FAILURE() << "frame " << frame;
            return false;
        }
    };
    app->Run(&game);
    // Without this count a loop that ended early would skip the checks of frame 2 and still pass.
    EXPECT_EQ(game.frame, 2);
}
