// The mouse device fed with scripted window events (no display).
#include <gtest/gtest.h>

#include "platform/input/InputDevices.h"
#include "platform/input/InputEventScript.h"
#include "platform/input/WaitableEvent.h"
#include "platform/window/Letterbox.h"

using namespace platform;

namespace {

// SetUp leaves the pointer at (100, 100) in an 800 x 600 client, with no motion waiting and the
// event unsignalled. The numbers in the tests count from there.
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
        // Takes the motion of the first move; otherwise it would be added to the first delta a
        // test reads.
        Read();
        // The set-up's own move signals the event, so it has to be cleared after the last scripted
        // change.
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

// Like a key tap, a press released before the read is kept for one read.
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
    // Buttons go down one at a time and all four bytes are checked, so a swapped or shared byte
    // would show.
    for (int b = 0; b < 4; ++b) {
        script.MouseButton(b, true);
        MouseState s = Read();
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(s.buttons[i], i == b ? 0x80 : 0) << "button " << b << " byte " << i;
        script.MouseButton(b, false);
        Read();
    }
}

// Motion adds up from (100, 100): 10 + 10 gives 20 across, -5 - 5 gives -10 down. Each wheel step
// counts 120, so 2 - 1 steps give 120. A read clears these sums but not the cursor position.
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
    // A successful wait also resets the event, so each check proves that its own change signalled.
    // A timeout of 0 polls without blocking.
    EXPECT_TRUE(notified.WaitFor(std::chrono::milliseconds(0)));
    script.MouseButton(0, true);
    EXPECT_TRUE(notified.WaitFor(std::chrono::milliseconds(0)));
    script.MouseWheel(1);
    EXPECT_TRUE(notified.WaitFor(std::chrono::milliseconds(0)));
    script.ClientSize(640, 480); // not a mouse change
    EXPECT_FALSE(notified.IsSet());
    // A null event switches notification off; the release after it must leave the old event alone.
    mouse.SetEventNotification(nullptr);
    script.MouseButton(0, false);
    EXPECT_FALSE(notified.IsSet());
}

TEST_F(MouseDeviceTest, CursorInClientFollowsPositionLeaveAndFocus)
{
    EXPECT_TRUE(mouse.IsCursorInClient());
    script.MouseMove(-3, 50); // a held button captures the mouse: motion outside
    EXPECT_FALSE(mouse.IsCursorInClient());
    // The client covers 0 to 799 and 0 to 599. 800 is the first column outside, and (799, 599) is
    // the last pixel inside.
    script.MouseMove(800, 50);
    EXPECT_FALSE(mouse.IsCursorInClient());
    script.MouseMove(799, 599);
    EXPECT_TRUE(mouse.IsCursorInClient());
    // The last position was inside, so leaving must count on its own, as must losing the focus
    // below. Both returns work without a new motion event.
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
    // Positions are not clamped to the client.
    script.MouseMove(-20, 900);
    int x = 0, y = 0;
    mouse.GetCursorPos(x, y);
    EXPECT_EQ(x, -20);
    EXPECT_EQ(y, 900);
}

TEST_F(MouseDeviceTest, AwayFromTheWindowWithoutAButtonThePointerQueryGivesThePosition)
{
    // No motion arrives once the pointer has left: the position comes from
    // the global pointer minus the window's place, even far outside.
    int qx = -250, qy = 1400;
    // The lambda captures by reference, so changing qx and qy later changes its answer. That shows
    // the query is asked again at each call and not cached.
    mouse.SetPointerQuery([&](int& x, int& y) {
        x = qx;
        y = qy;
        return true;
    });
    int x = 0, y = 0;
    mouse.GetCursorPos(x, y);
    EXPECT_EQ(x, 100) << "over the window the events decide";
    script.MouseMove(799, 10);
    script.PointerLeave();
    mouse.GetCursorPos(x, y);
    EXPECT_EQ(x, -250);
    EXPECT_EQ(y, 1400);
    qx = 1000;
    qy = -5;
    mouse.GetCursorPos(x, y);
    EXPECT_EQ(x, 1000);
    EXPECT_EQ(y, -5);

    // A held button captures the mouse: its motion events are the truth.
    script.PointerEnter();
    // The position now lies outside the client again, as after the leave, but the held button
    // makes the events win over the query.
    script.MouseButton(0, true);
    script.MouseMove(-30, 700);
    mouse.GetCursorPos(x, y);
    EXPECT_EQ(x, -30);
    EXPECT_EQ(y, 700);
    script.MouseButton(0, false);
}

TEST_F(MouseDeviceTest, PositionsReachTheEngineInBackBufferPixels)
{
    // A 1024 x 768 back buffer shown in a 1920 x 1080 window: 1440 x 1080
    // with bars of 240 at the sides.
    script.ClientSize(1920, 1080);
    // This size is set by a free function and outlives the fixture, so the test puts it back to 0
    // x 0 at the end. Otherwise later tests would get scaled positions.
    SetPresentedBufferSize(1024, 768);
    const struct {
        int wx, wy, x, y;
    } cases[] = {{240, 0, 0, 0}, {960, 540, 512, 384}, {1679, 1079, 1023, 767}, {100, 540, -100, 384},
                 {1900, 1080, 1180, 768}};
    // The scale is 1440 / 1024 = 1.40625. Window x 960 gives (960 - 240) / 1.40625 = 512. Window x
    // 100 lies in the left bar: -140 / 1.40625 is about -99.6 and must become -100, where cutting
    // towards zero would give -99.
    for (const auto& c : cases) {
        script.MouseButton(0, true); // captured, so positions outside count too
        script.MouseMove(c.wx, c.wy);
        int x = 0, y = 0;
        mouse.GetCursorPos(x, y);
        EXPECT_EQ(x, c.x) << c.wx;
        EXPECT_EQ(y, c.y) << c.wy;
    }
    SetPresentedBufferSize(0, 0);
}

// The smaller of the two ratios sets the scale. For 1280 x 1024 they are 1.25 and 1.33, so the
// picture is 1280 x 960 and (1024 - 960) / 2 = 32 rows stay above it. With 1921 columns the 481
// spare ones split into 240 and 241.
TEST(Letterbox, TheBackBufferKeepsItsShapeCentredInTheWindow)
{
    const struct {
        int bw, bh, ww, wh;
        PresentRect r;
    } cases[] = {
        {1024, 768, 1920, 1080, {240, 0, 1440, 1080}}, // 16:9 screen: bars at the sides
        {1024, 768, 1024, 768, {0, 0, 1024, 768}},     // the same size: the whole window
        {1024, 768, 1280, 1024, {0, 32, 1280, 960}},   // 5:4: bars above and below
        {1024, 768, 2048, 1536, {0, 0, 2048, 1536}},   // twice the size
        {1280, 800, 1024, 768, {0, 64, 1024, 640}},
        {1024, 768, 1921, 1080, {240, 0, 1440, 1080}}, // odd bar pixel on the right
        {0, 768, 800, 600, {0, 0, 800, 600}},          // no back buffer: the window
        {1024, 768, 0, 0, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        const PresentRect r = LetterboxRect(c.bw, c.bh, c.ww, c.wh);
        EXPECT_EQ(r.x, c.r.x) << c.ww << "x" << c.wh;
        EXPECT_EQ(r.y, c.r.y) << c.ww << "x" << c.wh;
        EXPECT_EQ(r.width, c.r.width) << c.ww << "x" << c.wh;
        EXPECT_EQ(r.height, c.r.height) << c.ww << "x" << c.wh;
    }
    double x = 0, y = 0;
    WindowToBackBuffer(1024, 768, 1280, 1024, 640, 32, x, y);
    EXPECT_DOUBLE_EQ(x, 512);
    EXPECT_DOUBLE_EQ(y, 0);
    // The point is in the upper bar: (0 - 32) / 1.25 = -25.6. This function neither rounds nor
    // clamps.
    WindowToBackBuffer(1024, 768, 1280, 1024, 640, 0, x, y);
    EXPECT_DOUBLE_EQ(y, -25.6);
}

TEST_F(MouseDeviceTest, FocusLossForgetsButtonsAndIgnoresClicksUntilFocusReturns)
{
    script.MouseButton(0, true);
    script.FocusLost();
    // The press before the focus loss signalled the event; clearing it lets the check below speak
    // for the click alone.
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
    // Leaves a click waiting, so that a refused read which used it up would be noticed at the end.
    script.Click(0);
    unsigned char buf[20];
    std::fill(std::begin(buf), std::end(buf), 0x55);
    EXPECT_FALSE(mouse.GetDeviceState(buf, 12));
    // A buffer that is too large is refused as well; the size must match MouseState exactly.
    EXPECT_FALSE(mouse.GetDeviceState(buf, 20));
    EXPECT_EQ(buf[12], 0x55);
    EXPECT_EQ(Read().buttons[0], 0x80); // the failed reads consumed nothing
}

TEST_F(MouseDeviceTest, ButtonsOutOfRangeAreIgnored)
{
    // Valid buttons are 0 to 3. These calls go straight to the device and test the first value
    // past each end.
    mouse.OnButton(4, true);
    mouse.OnButton(-1, true);
    MouseState s = Read();
    for (auto b : s.buttons)
        EXPECT_EQ(b, 0);
}

// No client size is sent, so there is no right or lower edge to compare with and x = 5000 counts
// as inside. Motion alone is enough to count as entered, while a negative position is outside at
// any size. None of this needs Acquire().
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
