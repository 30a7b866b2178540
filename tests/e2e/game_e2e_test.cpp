// The real program on the sample game under Xvfb with SDL's X11 driver:
// real pointer motion through xdotool, the window's pixels and the X
// server's cursor read back. At 1024 x 768 the drawn cursor model shows at
// the mouse point; at 800 x 600 the X cursor is the program's own 48 x 48
// pointer and nothing is drawn. The window carries the sample's title.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>
#include <stdlib.h>

#include <memory>
#include <string>

#include "support/program_runner.h"

namespace {

using namespace kit;

bool IsPaper(unsigned long pixel)
{
    return ((pixel >> 16) & 0xFF) > 0xD0 && ((pixel >> 8) & 0xFF) > 0xD0 && (pixel & 0xFF) > 0xC0;
}

class GameProgram : public ProgramRun {
protected:
    GameProgram() : ProgramRun("rqx-game-e2e", "work") {}

    void SetUp() override
    {
        ProgramRun::SetUp();
        ASSERT_NO_FATAL_FAILURE(CopySample("data/game_config.xml"));
    }

    void WriteVideoConfig(int width, int height)
    {
        WriteText(DataFolder() / "Vostek's games" / "rqx" / "rqx.xml",
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config>\n\t<config>\n"
                  "\t\t<item id=\"video.window\" value=\"true\"/>\n"
                  "\t\t<item id=\"video.width\" value=\"" + std::to_string(width) + "\"/>\n"
                  "\t\t<item id=\"video.height\" value=\"" + std::to_string(height) + "\"/>\n"
                  "\t</config>\n</config>\n");
    }

    // The program on the X server the tests run under.
    pid_t StartOnX(const std::string& name) { return Start(name, {}, {{"SDL_VIDEODRIVER", "x11"}}); }

    // The window of the program started as pid, found by the sample's title
    // (other tests' programs may have windows of the same title on this X
    // server at the same time).
    Window FindWindow(pid_t pid)
    {
        for (int i = 0; i < 100; ++i) {
            const std::string id =
                RunCommand({"xdotool", "search", "--pid", std::to_string(pid), "--name", "The Clockmaker's Attic"});
            if (!id.empty())
                return Window(std::stoul(id));
            Nap();
        }
        return 0;
    }

    // The pixel bounds of the drawn pointer's light paper within a box around
    // (x, y); false when none is seen within a few seconds.
    bool FindPaper(Display* display, Window window, int x, int y, int& left, int& top)
    {
        for (int attempt = 0; attempt < 400; ++attempt) {
            XImage* image = XGetImage(display, window, x - 20, y - 20, 80, 80, AllPlanes, ZPixmap);
            if (image) {
                left = top = 1 << 20;
                for (int py = 0; py < 80; ++py)
                    for (int px = 0; px < 80; ++px)
                        if (IsPaper(XGetPixel(image, px, py))) {
                            left = std::min(left, x - 20 + px);
                            top = std::min(top, y - 20 + py);
                        }
                XDestroyImage(image);
                if (left < (1 << 20))
                    return true;
            }
            Nap();
        }
        return false;
    }

    // At 1024 x 768 the drawn cursor shows at the mouse point in the window
    // titled by the sample's game_title, and the X cursor is hidden.
    void DrawnCursorAt1024x768(Display* display)
    {
        WriteVideoConfig(1024, 768);
        const pid_t pid = StartOnX("drawn");
        ASSERT_TRUE(WaitUntilLooping(pid, "drawn")) << Output("drawn");
        EXPECT_NE(Output("drawn").find("Cursors: drawn"), std::string::npos) << Output("drawn");
        const Window window = FindWindow(pid);
        ASSERT_NE(window, 0u) << "no window titled as the sample's game_title";
        EXPECT_EQ(RunCommand({"xdotool", "getwindowname", std::to_string(window)}), "The Clockmaker's Attic");

        XWindowAttributes attributes;
        ASSERT_TRUE(XGetWindowAttributes(display, window, &attributes));
        ASSERT_GT(attributes.width, 400);
        const int x = attributes.width / 3, y = attributes.height / 2;
        RunCommand({"xdotool", "mousemove", "--window", std::to_string(window), std::to_string(x), std::to_string(y)});
        int left = 0, top = 0;
        ASSERT_TRUE(FindPaper(display, window, x, y, left, top)) << "the pointer model was not drawn";
        // The pointer's tip is its top-left corner, placed at the mouse point by
        // its hot spot: its paper starts just below and right of the ink rim.
        EXPECT_GE(left, x);
        EXPECT_LE(left, x + 4);
        EXPECT_GE(top, y);
        EXPECT_LE(top, y + 6);

        // The X cursor itself is hidden over the window.
        XFixesCursorImage* cursor = XFixesGetCursorImage(display);
        ASSERT_NE(cursor, nullptr);
        bool anyOpaque = false;
        for (int i = 0; i < cursor->width * cursor->height; ++i)
            anyOpaque |= ((cursor->pixels[i] >> 24) & 0xFF) != 0;
        EXPECT_FALSE(anyOpaque) << "the system pointer shows over the drawn one";
        XFree(cursor);
        StopOnceLooping(pid, "drawn");
    }

    // At 800 x 600 the X cursor is the program's own 48 x 48 pointer and
    // nothing is drawn.
    void SystemCursorAt800x600(Display* display)
    {
        WriteVideoConfig(800, 600);
        const pid_t pid = StartOnX("system");
        ASSERT_TRUE(WaitUntilLooping(pid, "system")) << Output("system");
        EXPECT_NE(Output("system").find("Cursors: system"), std::string::npos) << Output("system");
        const Window window = FindWindow(pid);
        ASSERT_NE(window, 0u);
        XWindowAttributes attributes;
        ASSERT_TRUE(XGetWindowAttributes(display, window, &attributes));
        const int x = attributes.width / 3, y = attributes.height / 2;
        RunCommand({"xdotool", "mousemove", "--window", std::to_string(window), std::to_string(x), std::to_string(y)});

        // The X server's cursor becomes the 48 x 48 pointer with its hot spot at
        // the corner: the ink of its tip there, transparent at the far corner.
        bool seen = false;
        for (int attempt = 0; attempt < 400 && !seen; ++attempt) {
            XFixesCursorImage* cursor = XFixesGetCursorImage(display);
            if (cursor && cursor->width == 48 && cursor->height == 48) {
                seen = true;
                EXPECT_EQ(cursor->xhot, 0);
                EXPECT_EQ(cursor->yhot, 0);
                EXPECT_EQ((cursor->pixels[0] >> 24) & 0xFF, 0xFFu) << "the tip";
                EXPECT_EQ((cursor->pixels[47] >> 24) & 0xFF, 0u) << "beside the arrow";
            }
            if (cursor)
                XFree(cursor);
            if (!seen)
                Nap();
        }
        EXPECT_TRUE(seen) << "the program's pointer never became the X cursor";
        int left = 0, top = 0;
        EXPECT_FALSE(FindPaper(display, window, x, y, left, top)) << "a drawn cursor in system mode";
        StopOnceLooping(pid, "system");
    }
};

struct DisplayCloser {
    void operator()(Display* d) const { XCloseDisplay(d); }
};

// One test for both modes: they share the X server's one pointer, so they
// never run side by side.
TEST_F(GameProgram, TheDrawnCursorAt1024x768AndTheSystemCursorAt800x600)
{
    if (!getenv("DISPLAY") || RunCommand({"xdotool", "version"}).empty())
        GTEST_SKIP() << "needs an X server and xdotool";
    std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(nullptr));
    ASSERT_TRUE(display);
    {
        SCOPED_TRACE("1024 x 768: the drawn cursor");
        DrawnCursorAt1024x768(display.get());
    }
    if (HasFatalFailure())
        return;
    SCOPED_TRACE("800 x 600: the system cursor");
    SystemCursorAt800x600(display.get());
}

TEST_F(GameProgram, AnArgumentHoldingPackWritesBothPacksOfTheSample)
{
    for (const char* argument : {"-pack", "x-packy"}) {
        fs::remove(WorkFolder() / "my_data");
        fs::remove(WorkFolder() / "my_localization");
        const pid_t pid = Start(argument, {argument});
        int status = 0;
        ASSERT_TRUE(Wait(pid, status, 120)) << argument;
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << Output(argument);
        for (const char* pack : {"my_data", "my_localization"}) {
            const std::string bytes = ReadText(WorkFolder() / pack);
            ASSERT_GE(bytes.size(), 4u) << argument << " " << pack;
            EXPECT_EQ(bytes.substr(0, 4), "RDFZ") << argument << " " << pack;
        }
    }
    EXPECT_FALSE(fs::exists(DataFolder() / "Vostek's games" / "rqx" / "rqx.xml")) << "pack mode saves no configuration";
}

TEST_F(GameProgram, ADeviceThatCannotBeMadeStopsInOrderWithAMessageAndAnErrorExit)
{
    // An OpenGL below what the device needs: no context can be made.
    const pid_t pid = Start("nodevice", {}, {{"MESA_GL_VERSION_OVERRIDE", "3.0"}});
    int status = 0;
    ASSERT_TRUE(Wait(pid, status, 120));
    ASSERT_TRUE(WIFEXITED(status)) << "not a crash: " << Output("nodevice");
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(Output("nodevice").find("The graphics device could not be created; the program stops"),
              std::string::npos)
        << Output("nodevice");
    EXPECT_TRUE(fs::exists(DataFolder() / "Vostek's games" / "rqx" / "rqx.xml")) << "the configuration is saved";
}

} // namespace
