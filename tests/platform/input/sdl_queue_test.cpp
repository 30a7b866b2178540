// Events pushed into SDL's own queue reach the devices through the window's
// real message pump (needs a video driver: offscreen or X).
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>

#include "platform/input/InputDevices.h"
#include "platform/input/InputEventScript.h"
#include "platform/window/Window.h"
#include "platform/window/WindowMessages.h"

using namespace platform;

namespace {

class SdlQueueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        std::string error;
        ASSERT_EQ(CreateAppWindow("input test", 640, 480, &error), WindowResult::Ok) << error;
        ShowAppWindow(true);
        Pump(); // whatever the window system says first
        mouse.SetWindow(GetSdlWindow());
        script.FocusGained();
        script.ClientSize(640, 480);
        script.PointerEnter();
        Pump();
        ASSERT_TRUE(keyboard.Acquire());
        ASSERT_TRUE(mouse.Acquire());
    }
    void TearDown() override { DestroyAppWindow(); }

    // Takes every waiting message, as the main loop does between frames.
    void Pump()
    {
        WindowMessage m;
        int guard = 0;
        while (AppWindowMessages().Take(m) && ++guard < 10000) {
        }
    }

    KeyboardDevice keyboard;
    MouseDevice mouse;
    InputEventScript script{InputEventScript::Target::SdlQueue};
};

}

TEST_F(SdlQueueTest, KeysArriveWithTheirCodesAndText)
{
    script.Key(0x2A, true);      // left Shift
    script.TypeKey(0x1E, "A");   // A
    script.Tap(0x9C);            // keypad Enter, up again before the read
    script.Key(0x29, true);      // the key left of 1
    ASSERT_TRUE(script.Ok());
    Pump();
    std::array<std::uint8_t, 256> s{};
    ASSERT_TRUE(keyboard.GetDeviceState(s.data(), s.size()));
    for (int k = 0; k < 256; ++k) {
        const bool expected = k == 0x2A || k == 0x1E || k == 0x9C || k == 0x29;
        EXPECT_EQ(s[k], expected ? 0x80 : 0) << "key " << k;
    }
    char16_t text[10];
    ASSERT_EQ(keyboard.GetKeyText(0x1E, text, 10), 1);
    EXPECT_EQ(text[0], u'A');
    ASSERT_EQ(keyboard.GetKeyText(0x9C, text, 10), 1);
    EXPECT_EQ(text[0], u'\r');
}

TEST_F(SdlQueueTest, MouseButtonsAndMotionArrive)
{
    script.MouseMove(30, 40);
    script.Click(1);              // right button, released before the read
    script.MouseButton(2, true);  // middle, held
    script.MouseWheel(1);
    ASSERT_TRUE(script.Ok());
    Pump();
    MouseState s;
    ASSERT_TRUE(mouse.GetDeviceState(&s, sizeof s));
    EXPECT_EQ(s.buttons[0], 0);
    EXPECT_EQ(s.buttons[1], 0x80);
    EXPECT_EQ(s.buttons[2], 0x80);
    EXPECT_EQ(s.buttons[3], 0);
    EXPECT_EQ(s.z, 120);
    int x = 0, y = 0;
    mouse.GetCursorPos(x, y);
    EXPECT_EQ(x, 30);
    EXPECT_EQ(y, 40);
    EXPECT_TRUE(mouse.IsCursorInClient());
}
