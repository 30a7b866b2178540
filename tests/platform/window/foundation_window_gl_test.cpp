/*
 * Drives the window layer and the application object against a real SDL window and compares what
 * they report with what SDL itself says. The first test makes its window through
 * platform::CreateAppWindow alone; the others go through cWin32Application::Create and then look
 * at the same window from both sides. The window and the application singleton are process-wide,
 * so the fixture removes both after each test. One test needs the X11 driver and changes the
 * environment while it runs.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <signal.h>

#include <string>
#include <vector>

#include "engine/app/cWin32Application.h"
#include "platform/window/EventObservers.h"
#include "platform/window/Window.h"

namespace {

class RealWindow : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The singletons go first, while the window still exists; the second call also covers the
        // test that made its window without the application.
        DeleteAllSingletons();
        platform::DestroyAppWindow();
    }
};

TEST_F(RealWindow, OpenGlWindowWithTheAttributesTheDeviceNeeds)
{
    std::string error;
    ASSERT_EQ(platform::CreateAppWindow("Loading...", 640, 480, &error), platform::WindowResult::Ok) << error;
    auto* window = static_cast<SDL_Window*>(platform::GetSdlWindow());
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL);
    EXPECT_EQ(platform::GetAppWindowTitle(), "Loading...");

    // SDL_GL_GetAttribute reads from the current context, so the context has to be created, and
    // thereby made current, before the queries below.
    SDL_GLContext context = SDL_GL_CreateContext(window);
    ASSERT_NE(context, nullptr) << SDL_GetError();
    int major = 0, minor = 0, profile = 0, depth = 0, stencil = 0;
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, &major);
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, &minor);
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, &profile);
    SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &depth);
    SDL_GL_GetAttribute(SDL_GL_STENCIL_SIZE, &stencil);
    // Version as one number: 3.3 gives 33 and passes, 4.0 gives 40, 3.2 gives 32 and fails.
    EXPECT_GE(major * 10 + minor, 33);
    EXPECT_EQ(profile, SDL_GL_CONTEXT_PROFILE_CORE);
    EXPECT_GE(depth, 24);
    EXPECT_EQ(stencil, 8);
    // Deleted here because TearDown destroys the window the context was made for.
    SDL_GL_DeleteContext(context);
}

TEST_F(RealWindow, CreateShowsTheWindowAndDisplayModeSetsTheClientArea)
{
    cAppParams params;
    params.singleInstance = false; // tests run side by side
    cWin32Application* app = cWin32Application::GetInstance();
    ASSERT_TRUE(app->Create(params, "Sample_2", "Loading..."));
    auto* window = static_cast<SDL_Window*>(app->GetWindow());
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN);
    EXPECT_EQ(platform::GetAppWindowTitle(), "Loading...");

    EXPECT_TRUE(app->SetDisplayMode(10, 20, 800, 600, false));
    int w = 0, h = 0;
    ASSERT_TRUE(platform::GetClientSize(w, h));
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
    EXPECT_FALSE(app->IsFullScreen());
    EXPECT_FALSE(platform::IsAppWindowFullScreen());

    EXPECT_TRUE(app->SetDisplayMode(0, 0, 1024, 768, true));
    EXPECT_TRUE(app->IsFullScreen());
    EXPECT_TRUE(platform::IsAppWindowFullScreen());
    EXPECT_EQ(app->GetClientWidth(), 1024);
    EXPECT_EQ(app->GetClientHeight(), 768);

    // Back to a window at the full-screen size: the client area must be 1024 x 768, not the 800 x
    // 600 of the earlier window.
    EXPECT_TRUE(app->SetDisplayMode(0, 0, 1024, 768, false));
    EXPECT_FALSE(platform::IsAppWindowFullScreen());
    ASSERT_TRUE(platform::GetClientSize(w, h));
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 768);
}

TEST_F(RealWindow, TitlesInUtf8AndUtf16)
{
    cAppParams params;
    params.singleInstance = false; // tests run side by side
    cWin32Application* app = cWin32Application::GetInstance();
    ASSERT_TRUE(app->Create(params, "Sample_2", "Loading..."));
    struct Case {
        std::u16string wide;
        std::string utf8;
    } cases[] = {
        {u"Cheat mode", "Cheat mode"},
        {u"Caf\u00e9 \u0416\u20ac", "Caf\xc3\xa9 \xd0\x96\xe2\x82\xac"},
        {std::u16string{0xD83D, 0xDE00}, "\xf0\x9f\x98\x80"},        // a surrogate pair
        {std::u16string{u'a', 0xD800, u'b'}, "a\xef\xbf\xbd" "b"},  // an unpaired one
        {std::u16string{0xDC00}, "\xef\xbf\xbd"},
        {u"", ""},
    };
    for (auto& c : cases) {
        app->SetTitleW(c.wide);
        EXPECT_EQ(platform::GetAppWindowTitle(), c.utf8);
    }
    // The narrow setter takes UTF-8 as it is. The last case left the title empty, so a call
    // without effect would show.
    app->SetTitle("Caf\xc3\xa9");
    EXPECT_EQ(platform::GetAppWindowTitle(), "Caf\xc3\xa9");
}

// A game that asks to go on for a million frames and sends its own process SIGTERM in the third.
// The limit is the fallback: if the signal were lost, the loop would still end and the test would
// fail on the frame count instead of hanging.
class NeverEnding : public cGameInterface {
public:
    bool CheckDevice() override { return true; }
    bool Update(float) override
    {
        if (++frames == 3)
            raise(SIGTERM); // counted by our handler, taken by the loop as a quit request
        return frames < 1000000;
    }
    void Render() override {}
    int frames = 0;
};

TEST_F(RealWindow, TerminateSignalEndsTheLoopCleanly)
{
    cAppParams params;
    params.singleInstance = false; // tests run side by side
    cWin32Application* app = cWin32Application::GetInstance();
    ASSERT_TRUE(app->Create(params, "Sample_2", "Loading..."));
    NeverEnding game;
    EXPECT_EQ(app->Run(&game), 0);
    // A lower bound only: further updates may run between the signal and the moment the loop takes
    // the request.
    EXPECT_GE(game.frames, 3);
    EXPECT_LT(game.frames, 1000000) << "the signal, not the game, ended the loop";
    EXPECT_FALSE(SDL_GetWindowFlags(static_cast<SDL_Window*>(app->GetWindow())) & SDL_WINDOW_SHOWN)
        << "the signal hides the window at once";
}

TEST_F(RealWindow, CursorsApplyAndReportThePreviousOne)
{
    // The offscreen driver has no pointer: use the X server that the test run provides.
    if (!getenv("DISPLAY"))
        GTEST_SKIP() << "needs an X display";
    // Only for this test: the others run on the driver the run chose.
    struct DriverForThisTest {
        // Restores the variable in its destructor, so a failed ASSERT that leaves the test early
        // cannot pass the x11 setting on to later tests.
        DriverForThisTest()
        {
            // The text is copied because setenv may invalidate the pointer from getenv; had tells
            // an unset variable from one set to an empty text.
            if (const char* was = getenv("SDL_VIDEODRIVER"))
                saved = was, had = true;
            setenv("SDL_VIDEODRIVER", "x11", 1);
        }
        ~DriverForThisTest()
        {
            if (had)
                setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
            else
                unsetenv("SDL_VIDEODRIVER");
        }
        std::string saved;
        bool had = false;
    } driver;
    cAppParams params;
    params.singleInstance = false; // tests run side by side
    cWin32Application* app = cWin32Application::GetInstance();
    ASSERT_TRUE(app->Create(params, "Sample_2", "Loading..."));
    platform::CursorHandle arrow = platform::CreateSystemCursor(platform::SystemCursor::Arrow);
    uint32_t pixels[4 * 4];
    for (auto& p : pixels)
        p = 0xFFFF0000u;
    platform::CursorHandle image = platform::CreateImageCursor(pixels, 4, 4, 1, 1);
    ASSERT_NE(image, nullptr);
    // Valid columns are 0 to 3 in a picture 4 wide, so x = 4 is the first one outside.
    EXPECT_EQ(platform::CreateImageCursor(pixels, 4, 4, 4, 0), nullptr) << "hot spot outside the picture";
    EXPECT_EQ(platform::CreateImageCursor(pixels, 0, 4, 0, 0), nullptr);
    app->SetCursor(image);
    EXPECT_EQ(app->SetCursor(arrow), image);
    // Null hides the pointer, and a hidden pointer is reported as null by the next call.
    EXPECT_EQ(app->SetCursor(nullptr), arrow);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    EXPECT_EQ(app->SetCursor(image), nullptr) << "the pointer was hidden";
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    // Takes the image out of use before it is freed.
    app->SetCursor(nullptr);
    platform::FreeCursor(image);
    platform::FreeCursor(arrow);
}

}
