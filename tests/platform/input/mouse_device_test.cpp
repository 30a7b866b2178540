// The mouse device fed with scripted window events (no display).
#include <gtest/gtest.h>

#include "platform/input/InputDevices.h"
#include "platform/input/InputEventScript.h"
#include "platform/input/WaitableEvent.h"

using namespace platform;

namespace {

class MouseDeviceTest : public ::testing::Test {
protected:
    MouseDevice mouse;
    WaitableEvent notified;
    InputEventScript script;

    void SetUp() override
    {
        mouse.SetEventNotification(&notified);
        ASSERT_TRUE(mouse.Acquire());
        script.ClientSize(800, 600);
        script.PointerEnter();
        script.MouseMove(100, 100);
        Read();
        notified.Reset();
    }
    MouseState Read()
    {
        MouseState s;
        EXPECT_TRUE(mouse.GetDeviceState(&s, sizeof s));
        return s;
    }
};

}

TEST_F(MouseDeviceTest, ClickBetweenTwoReadsReadsDownExactlyOnce)
{
    script.Click(0);
    EXPECT_EQ(Read().buttons[0], 0x80);
    EXPECT_EQ(Read().buttons[0], 0);
}

TEST_F(MouseDeviceTest, HeldButtonReadsDownUntilReleased)
{
    script.MouseButton(1, true);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Read().buttons[1], 0x80);
    script.MouseButton(1, false);
    EXPECT_EQ(Read().buttons[1], 0);
}

TEST_F(MouseDeviceTest, EachSdlButtonLandsInItsOwnByte)
{
    for (int b = 0; b < 4; ++b) {
        script.MouseButton(b, true);
        MouseState s = Read();
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(s.buttons[i], i == b ? 0x80 : 0) << "button " << b << " byte " << i;
        script.MouseButton(b, false);
        Read();
    }
}

TEST_F(MouseDeviceTest, MotionAndWheelAccumulateUntilRead)
{
    script.MouseMove(110, 95);
    script.MouseMove(120, 90);
    script.MouseWheel(2);
    script.MouseWheel(-1);
    MouseState s = Read();
    EXPECT_EQ(s.x, 20);
    EXPECT_EQ(s.y, -10);
    EXPECT_EQ(s.z, 120);
    s = Read();
    EXPECT_EQ(s.x, 0);
    EXPECT_EQ(s.y, 0);
    EXPECT_EQ(s.z, 0);
    int x = 0, y = 0;
    mouse.GetCursorPos(x, y);
    EXPECT_EQ(x, 120);
    EXPECT_EQ(y, 90);
}

TEST_F(MouseDeviceTest, ChangesSignalTheNotificationEvent)
{
    script.MouseMove(101, 100);
    EXPECT_TRUE(notified.WaitFor(std::chrono::milliseconds(0)));
    script.MouseButton(0, true);
    EXPECT_TRUE(notified.WaitFor(std::chrono::milliseconds(0)));
    script.MouseWheel(1);
    EXPECT_TRUE(notified.WaitFor(std::chrono::milliseconds(0)));
    script.ClientSize(640, 480); // not a mouse change
    EXPECT_FALSE(notified.IsSet());
    mouse.SetEventNotification(nullptr);
    script.MouseButton(0, false);
    EXPECT_FALSE(notified.IsSet());
}

TEST_F(MouseDeviceTest, CursorInClientFollowsPositionLeaveAndFocus)
{
    EXPECT_TRUE(mouse.IsCursorInClient());
    script.MouseMove(-3, 50); // a held button captures the mouse: motion outside
    EXPECT_FALSE(mouse.IsCursorInClient());
    script.MouseMove(800, 50);
    EXPECT_FALSE(mouse.IsCursorInClient());
    script.MouseMove(799, 599);
    EXPECT_TRUE(mouse.IsCursorInClient());
    script.PointerLeave();
    EXPECT_FALSE(mouse.IsCursorInClient());
    script.PointerEnter();
    EXPECT_TRUE(mouse.IsCursorInClient());
    script.FocusLost();
    EXPECT_FALSE(mouse.IsCursorInClient());
    script.FocusGained();
    EXPECT_TRUE(mouse.IsCursorInClient());
}

TEST_F(MouseDeviceTest, PositionOutsideTheClientMayBeNegativeOrBeyondItsSize)
{
    script.MouseMove(-20, 900);
    int x = 0, y = 0;
    mouse.GetCursorPos(x, y);
    EXPECT_EQ(x, -20);
    EXPECT_EQ(y, 900);
}

TEST_F(MouseDeviceTest, FocusLossForgetsButtonsAndIgnoresClicksUntilFocusReturns)
{
    script.MouseButton(0, true);
    script.FocusLost();
    notified.Reset();
    MouseState s;
    EXPECT_FALSE(mouse.GetDeviceState(&s, sizeof s));
    EXPECT_FALSE(mouse.Acquire());
    script.Click(1);
    EXPECT_FALSE(notified.IsSet());
    script.FocusGained();
    ASSERT_TRUE(mouse.Acquire());
    s = Read();
    EXPECT_EQ(s.buttons[0], 0);
    EXPECT_EQ(s.buttons[1], 0);
}

TEST_F(MouseDeviceTest, WrongSizeFailsAndLeavesTheTarget)
{
    script.Click(0);
    unsigned char buf[20];
    std::fill(std::begin(buf), std::end(buf), 0x55);
    EXPECT_FALSE(mouse.GetDeviceState(buf, 12));
    EXPECT_FALSE(mouse.GetDeviceState(buf, 20));
    EXPECT_EQ(buf[12], 0x55);
    EXPECT_EQ(Read().buttons[0], 0x80); // the failed reads consumed nothing
}

TEST_F(MouseDeviceTest, ButtonsOutOfRangeAreIgnored)
{
    mouse.OnButton(4, true);
    mouse.OnButton(-1, true);
    MouseState s = Read();
    for (auto b : s.buttons)
        EXPECT_EQ(b, 0);
}

TEST(MouseDeviceUnknownSize, EnterAndLeaveDecideWhileTheClientSizeIsUnknown)
{
    MouseDevice mouse;
    InputEventScript script;
    EXPECT_FALSE(mouse.IsCursorInClient());
    script.MouseMove(5000, 10);
    EXPECT_TRUE(mouse.IsCursorInClient());
    script.PointerLeave();
    EXPECT_FALSE(mouse.IsCursorInClient());
    script.PointerEnter();
    EXPECT_TRUE(mouse.IsCursorInClient());
    script.MouseMove(-1, 10);
    EXPECT_FALSE(mouse.IsCursorInClient());
}
