// Full screen on a screen that is not 4:3 (an Xvfb started by the test), the
// window covering it: on a 16:9 screen the 1024 x 768 back buffer is shown
// in its own shape between black bars and a pointer position on that screen
// reaches the engine in back-buffer pixels; on a 5:4 screen (1280 x 1024,
// whose only mode the back buffer takes) the game's viewport keeps the 4:3
// picture between bars above and below, and the pointer maps through the
// same rectangle onto what is drawn there.
#include <gtest/gtest.h>

#include <SDL.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/input/SdlInput.h"
#include "platform/window/EventObservers.h"
#include "render_gl_support.h"
#include "platform/input/InputDevices.h"
#include "platform/window/Letterbox.h"

extern char** environ;

namespace {

using namespace rendertest;

constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

class FullScreenOnX : public GlGraphicsTest {
protected:
    explicit FullScreenOnX(const char* screen) : m_screen(screen) {}

    void SetUp() override
    {
        // Xvfb picks a free display and writes its number to the pipe.
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        const std::string fd = std::to_string(fds[1]);
        std::vector<std::string> args = {"Xvfb", "-displayfd", fd, "-screen", "0", m_screen, "-nolisten", "tcp"};
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        const int spawned = posix_spawnp(&m_server, "Xvfb", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (spawned != 0) {
            close(fds[0]);
            GTEST_SKIP() << "Xvfb cannot be started";
        }
        std::string display;
        char c = 0;
        while (read(fds[0], &c, 1) == 1 && c != '\n')
            display += c;
        close(fds[0]);
        ASSERT_FALSE(display.empty()) << "Xvfb gave no display";
        setenv("DISPLAY", (":" + display).c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
    }
    void TearDown() override
    {
        GlGraphicsTest::TearDown();
        if (m_server > 0) {
            kill(m_server, SIGTERM);
            waitpid(m_server, nullptr, 0);
        }
    }

    // Presents frames (with a white 200 x 200 square in the middle of the
    // logical screen) until the window has covered the screen for a while
    // (the X server resizes the window's surface a little after SDL reports
    // the new size).
    Image PresentSquare(cGraphics* g, uint32_t screenWidth, uint32_t screenHeight)
    {
        GetDevice().SetPresentCapture(true);
        const auto square = QuadTriangles(412, 284, 612, 484, 0, kWhite);
        int fullFrames = 0;
        for (int i = 0; i < 400; ++i) {
            SDL_PumpEvents();
            g->BeginFrame();
            cCamera camera;
            ApplySceneCamera(camera);
            if (!BindVertices(square, kColorFvf))
                break;
            cGraphics::DrawTriangles(0, 2);
            g->EndFrame();
            const Image& shown = GetDevice().GetPresentedFrame();
            fullFrames = shown.width == screenWidth && shown.height == screenHeight ? fullFrames + 1 : 0;
            if (fullFrames == 20)
                return shown;
            SDL_Delay(10);
        }
        return GetDevice().GetPresentedFrame();
    }

    pid_t m_server = -1;
    std::string m_screen;
};

class FullScreen16x9 : public FullScreenOnX {
protected:
    FullScreen16x9() : FullScreenOnX("1920x1080x24") {}
};

class FullScreen5x4 : public FullScreenOnX {
protected:
    FullScreen5x4() : FullScreenOnX("1280x1024x24") {}
};

// The extent of the white pixels along one row or column.
int WhiteRun(const Image& frame, bool row, uint32_t at, uint32_t& first)
{
    int count = 0;
    first = UINT32_MAX;
    const uint32_t n = row ? frame.width : frame.height;
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t p = row ? frame.At(i, at) : frame.At(at, i);
        if (Near(p, kWhite, 8)) {
            if (first == UINT32_MAX)
                first = i;
            ++count;
        }
    }
    return count;
}

TEST_F(FullScreen16x9, TheBackBufferKeepsItsShapeAndTheMouseMapsIntoIt)
{
    ASSERT_TRUE(CreateHiddenApplication("Sample_2", "Loading..."));
    cGraphics* g = CreateGl(FullScreen(1024, 768), Mode(1920, 1080));
    ASSERT_NE(g, nullptr);
    const Image frame = PresentSquare(g, 1920, 1080);
    ASSERT_EQ(frame.width, 1920u);
    ASSERT_EQ(frame.height, 1080u);

    // 1024 x 768 scaled by 1080 / 768 is 1440 x 1080, 240 pixels of bar on
    // each side; the square stays square (200 x 1.40625 = 281 pixels).
    uint32_t left = 0, top = 0;
    const int width = WhiteRun(frame, true, 540, left);
    const int height = WhiteRun(frame, false, 960, top);
    EXPECT_NEAR(width, 281, 2);
    EXPECT_NEAR(height, 281, 2);
    EXPECT_NEAR(int(left), 240 + int(412 * 1.40625), 2);
    for (uint32_t x : {0u, 120u, 238u, 1682u, 1800u, 1919u}) {
        EXPECT_TRUE(Near(frame.At(x, 540), kBlack, 0)) << "bar at x " << x;
    }

    // A pointer on the square's top left corner, in the middle of the
    // screen, and on the left bar, as SDL reports it in window pixels.
    platform::MouseDevice mouse(false);
    mouse.SetWindow(cWin32Application::GetInstance()->GetWindow());
    mouse.OnFocusChanged(true);
    // The window's pump hands each SDL event to the device through the input translation.
    const int feed = platform::StartSdlInput(mouse);
    struct Case {
        int x, y;
        int bx, by;
    } cases[] = {{int(left), int(top), 412, 284}, {960, 540, 512, 384}, {120, 540, -86, 384}};
    for (const Case& c : cases) {
        SDL_Event motion{};
        motion.type = SDL_MOUSEMOTION;
        motion.motion.x = c.x;
        motion.motion.y = c.y;
        platform::NotifySdlEventObservers(motion);
        int x = 0, y = 0;
        mouse.GetCursorPos(x, y);
        EXPECT_NEAR(x, c.bx, 1) << c.x << "," << c.y;
        EXPECT_NEAR(y, c.by, 1) << c.x << "," << c.y;
    }
    platform::StopSdlInput(feed);
}

TEST_F(FullScreen5x4, ThePictureKeeps4To3BetweenBarsAboveAndBelowAndThePointerHitsWhatIsDrawn)
{
    ASSERT_TRUE(CreateHiddenApplication("Sample_2", "Loading..."));
    // The OpenGL layer as the program has it: the X screen's own mode list.
    cGraphics* g = CreateDevice(FullScreen(1024, 768), platform::gpu::CreateAdapter("gl"));
    ASSERT_NE(g, nullptr);
    const Image frame = PresentSquare(g, 1280, 1024);
    ASSERT_EQ(frame.width, 1280u);
    ASSERT_EQ(frame.height, 1024u);
    EXPECT_TRUE(g->IsLetterbox());

    // The 1280 x 1024 buffer shows the picture at 1280 x 960, 32 pixels of
    // bar above and below; the square stays square (200 x 1.25 = 250).
    uint32_t left = 0, top = 0;
    const int width = WhiteRun(frame, true, 512, left);
    const int height = WhiteRun(frame, false, 640, top);
    EXPECT_NEAR(width, 250, 2);
    EXPECT_NEAR(height, 250, 2) << "a square drawn as a square, not 266 pixels high";
    EXPECT_NEAR(int(left), int(412 * 1.25), 2);
    EXPECT_NEAR(int(top), 32 + int((768 - 484) * 1.25), 2);
    for (uint32_t y : {0u, 16u, 31u, 992u, 1010u, 1023u}) {
        EXPECT_TRUE(Near(frame.At(640, y), kBlack, 0)) << "bar at y " << y;
    }

    // The pointer as SDL reports it in window pixels, through the device and
    // the scene's camera, lands on the logical point drawn under it: the
    // square's corners, the middle of the screen, and the top bar (above the
    // picture).
    platform::MouseDevice mouse(false);
    mouse.SetWindow(cWin32Application::GetInstance()->GetWindow());
    mouse.OnFocusChanged(true);
    const int feed = platform::StartSdlInput(mouse);
    cCamera camera;
    kit::SetSceneCamera(camera);
    struct Case {
        int x, y;
        float lx, ly; // logical, y upwards
    } cases[] = {{int(left), int(top), 412, 484},
                 {int(left) + width - 1, int(top) + height - 1, 612, 284},
                 {640, 512, 512, 384},
                 {640, 16, 512, 781}};
    for (const Case& c : cases) {
        SDL_Event motion{};
        motion.type = SDL_MOUSEMOTION;
        motion.motion.x = c.x;
        motion.motion.y = c.y;
        platform::NotifySdlEventObservers(motion);
        int x = 0, y = 0;
        mouse.GetCursorPos(x, y);
        float ray[6];
        camera.ScreenToRay(ray, vector3(float(x), float(y), 0.0f), nullptr);
        EXPECT_NEAR(ray[0], c.lx, 2.5f) << c.x << "," << c.y;
        EXPECT_NEAR(ray[1], c.ly, 2.5f) << c.x << "," << c.y;
    }
    platform::StopSdlInput(feed);
}

}
