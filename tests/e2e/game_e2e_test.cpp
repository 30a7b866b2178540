// The real program on the sample game under Xvfb with SDL's X11 driver:
// real pointer motion, clicks and typing through xdotool, the window's
// pixels and the X server's cursor read back. A new player goes from the
// logos through the name prompt, Start, the intro comics and the map to
// location1 and quits through the question. At 1024 x 768 the drawn cursor model shows at
// the mouse point; at 800 x 600 the X cursor is the program's own 48 x 48
// pointer and nothing is drawn. The window carries the sample's title.
// SIGTERM, SIGINT and SIGHUP end the program at once, at the menu and in a
// room, and the next start finds the room as it was.
#include <gtest/gtest.h>

// Before X11's headers, whose macros clash with the picture types.
#include "tools/contentgen/ContentFiles.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/window/Letterbox.h"
#include "support/program_runner.h"
#include "tests/game/playthrough/playthrough_support.h"

namespace {

using namespace kit;

bool IsPaper(unsigned long pixel)
{
    return ((pixel >> 16) & 0xFF) > 0xD0 && ((pixel >> 8) & 0xFF) > 0xD0 && (pixel & 0xFF) > 0xC0;
}

struct DisplayCloser {
    void operator()(Display* d) const { XCloseDisplay(d); }
};

// The X server can refuse a connection for a moment while many test
// programs come and go on it: a few tries over about five seconds.
Display* OpenDisplay()
{
    for (int i = 0; i < 1000; ++i) { // a nap is 5 ms
        if (Display* d = XOpenDisplay(nullptr))
            return d;
        Nap();
    }
    return nullptr;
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

    // The program started on X at 1024 x 768 for a player's run: looping,
    // its window found, the screens folder made and the pointer parked at
    // the top right, out of the way of what the tests read. Skipped without
    // an X server and xdotool.
    struct PlayerRun {
        Display* display = nullptr; // open while the test runs
        pid_t pid = 0;
        Window window = 0;
        std::string id; // the window for xdotool
        fs::path shots;
    };
    void StartPlayerRun(const std::string& name, PlayerRun& run)
    {
        if (!getenv("DISPLAY") || RunCommand({"xdotool", "version"}).empty())
            GTEST_SKIP() << "needs an X server and xdotool";
        m_display.reset(OpenDisplay());
        run.display = m_display.get();
        ASSERT_TRUE(run.display);
        WriteVideoConfig(1024, 768);
        run.pid = StartOnX(name);
        ASSERT_TRUE(WaitUntilLooping(run.pid, name)) << Output(name);
        run.window = FindWindow(run.pid);
        ASSERT_NE(run.window, 0u);
        run.id = std::to_string(run.window);
        run.shots = RQX_BINARY_DIR "/screens";
        fs::create_directories(run.shots);
        RunCommand({"xdotool", "mousemove", "--window", run.id, "1000", "20"});
    }

    // The window's close button, as the window manager sends it.
    static void SendClose(Display* display, Window window)
    {
        XEvent close{};
        close.xclient.type = ClientMessage;
        close.xclient.window = window;
        close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        close.xclient.format = 32;
        close.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
        close.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, window, False, NoEventMask, &close);
        XFlush(display);
    }

    // The program as pid ends by itself with 0.
    void ExpectEndsWithZero(pid_t pid, const std::string& name)
    {
        int status = 0;
        ASSERT_TRUE(Wait(pid, status, 60)) << "Yes did not quit";
        ASSERT_TRUE(WIFEXITED(status)) << Output(name);
        EXPECT_EQ(WEXITSTATUS(status), 0) << Output(name);
    }

    // A click with the pointer resting over the place before, during and
    // after it (the program reads its input once a frame), then the pointer
    // (drawn by the program) out of the way of the pixels the tests read.
    static void ClickAt(const PlayerRun& run, int x, int y);
    // Waits until the window's frame satisfies the test (a bound guards
    // against a hang), calling meanwhile every tenth look; the last frame
    // seen is kept in frame and written out as e2e_<what>.png, or
    // e2e_<what>_missing.png when the test never passes.
    bool WaitFor(const PlayerRun& run, const std::string& name, const std::string& what,
                 const std::function<bool(const platform::gpu::Image&)>& seen, platform::gpu::Image& frame,
                 const std::function<void()>& meanwhile = {});
    // The window's close button, the quit question in its box and Yes
    // clicked (again, when a busy machine lost the click), then the program
    // ends with 0.
    void QuitWithYes(const PlayerRun& run, const std::string& name);
    // From the publisher's logo to the main menu, a new player typing the
    // name Kim into its box.
    void LogosToMenu(const PlayerRun& run, const std::string& name, bool newPlayer);
    // From the publisher's logo to the workshop, location1, with its panel:
    // a new player types the name Kim and goes through the story's opening;
    // a returning one goes from Start through the map.
    void LogosToLocation1(const PlayerRun& run, const std::string& name, bool newPlayer);
    // The same from the main menu on.
    void MenuToLocation1(const PlayerRun& run, const std::string& name, bool newPlayer);
    // A termination signal: the program ends by itself within 2 s, with 0.
    void StopsAtOnceWith(const PlayerRun& run, const std::string& name, int sig);

    std::unique_ptr<Display, DisplayCloser> m_display;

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
        // Low on the left, where no screen of the start puts light paper.
        const int x = attributes.width / 8, y = attributes.height * 7 / 8;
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
        // Low on the left, where no screen of the start puts light paper.
        const int x = attributes.width / 8, y = attributes.height * 7 / 8;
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

// One test for both modes: they share the X server's one pointer, so they
// never run side by side.
TEST_F(GameProgram, TheDrawnCursorAt1024x768AndTheSystemCursorAt800x600)
{
    if (!getenv("DISPLAY") || RunCommand({"xdotool", "version"}).empty())
        GTEST_SKIP() << "needs an X server and xdotool";
    std::unique_ptr<Display, DisplayCloser> display(OpenDisplay());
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

using platform::gpu::Image;

// The window's pixels (y downwards), or an empty picture when it cannot be read.
Image Grab(Display* display, Window window)
{
    XImage* image = XGetImage(display, window, 0, 0, 1024, 768, AllPlanes, ZPixmap);
    if (!image)
        return Image();
    Image frame(1024, 768);
    for (uint32_t y = 0; y < 768; ++y)
        for (uint32_t x = 0; x < 1024; ++x)
            frame.At(x, y) = 0xFF000000u | uint32_t(XGetPixel(image, int(x), int(y)) & 0xFFFFFF);
    XDestroyImage(image);
    return frame;
}

bool Near(uint32_t a, uint32_t b, int tolerance)
{
    for (int shift : {16, 8, 0})
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance)
            return false;
    return true;
}

uint32_t At(const Image& f, int x, int y)
{
    return f.At(uint32_t(x), uint32_t(y));
}

// What the window shows, where the scenes put things. A dialog box over
// the main menu: its brass frame reaches left of the menu's window (at
// (279, 380)).
bool BoxShows(const Image& f)
{
    const uint32_t p = At(f, 279, 380);
    return ((p >> 16) & 0xFF) > 150 && ((p >> 16) & 0xFF) > (p & 0xFF) + 60;
}

// The main menu without a box: its Start button is green left of its label.
bool MenuShows(const Image& f)
{
    const uint32_t p = At(f, 430, 323);
    return ((p >> 8) & 0xFF) > ((p >> 16) & 0xFF) + 30 && !BoxShows(f);
}

// The map: the walnut frame and the diary's parchment.
bool MapShows(const Image& f)
{
    return Near(At(f, 40, 384), 0xFF5A2A14, 24) && Near(At(f, 750, 300), 0xFFE2D5AD, 24);
}

// Dark ink on the diary's right page (its text, below the title).
int DiaryInk(const Image& f)
{
    int ink = 0;
    for (int y = 150; y < 600; y += 2)
        for (int x = 560; x < 940; x += 2)
            ink += ((At(f, x, y) >> 16) & 0xFF) < 0x90;
    return ink;
}

// The workshop's wall and the panel's hint button and objectives.
bool WorkshopShows(const Image& f)
{
    return Near(At(f, 40, 384), 0xFF604429, 24) && Near(At(f, 178, 680), 0xFFF2C041, 30) &&
           Near(At(f, 924, 677), 0xFF2A5F34, 24);
}

// The diary's title page, before any room is written in: its inked frame.
bool TitleShows(const Image& f)
{
    return Near(At(f, 84, 400), 0xFF4A3018, 30);
}

// The bench drawer shut: its front's brass handle at (430, 555).
bool DrawerShut(const Image& f)
{
    return Near(At(f, 430, 555), 0xFFC8A040, 30);
}

// The workshop's door open: the dark doorway where the shut door shows its
// upper wooden panel, at (890, 300).
bool DoorOpen(const Image& f)
{
    return Near(At(f, 890, 300), 0xFF120C08, 24);
}

// The search's notebook in the panel, in the slots' place: its dark page
// at (400, 690).
bool NotebookShows(const Image& f)
{
    return Near(At(f, 400, 690), 0xFF3F362B, 16);
}

// An item's gold (not the notebook's red margin nor its white words) in
// the panel's first slot.
bool GoldInFirstSlot(const Image& f)
{
    int gold = 0;
    for (int y = 680; y < 732; ++y)
        for (int x = 256; x < 308; ++x) {
            const uint32_t p = At(f, x, y);
            const int r = int((p >> 16) & 0xFF), g = int((p >> 8) & 0xFF), b = int(p & 0xFF);
            gold += r > 0x90 && g > 0x60 && r > b + 0x50;
        }
    return gold > 40;
}

// The search's help note over the panel's hint lamp: its brass frame at
// (8, 614) round its dark ground at (30, 614).
bool SearchHelpShows(const Image& f)
{
    return Near(At(f, 8, 614), 0xFFEECF85, 30) && Near(At(f, 30, 614), 0xFF2F1F13, 16);
}

// An item's brass in the panel's first slot, round (282, 706) (the slot
// itself is dark).
bool ItemInFirstSlot(const Image& f)
{
    int brass = 0;
    for (int y = 680; y < 732; ++y)
        for (int x = 256; x < 308; ++x) {
            const uint32_t p = At(f, x, y);
            const int r = int((p >> 16) & 0xFF), b = int(p & 0xFF);
            brass += r > 0x90 && r > b + 0x40;
        }
    return brass > 40;
}

void GameProgram::ClickAt(const PlayerRun& run, int x, int y)
{
    RunCommand({"xdotool", "mousemove", "--window", run.id, std::to_string(x), std::to_string(y), "sleep", "0.4",
                "mousedown", "1", "sleep", "0.4", "mouseup", "1", "sleep", "0.4", "mousemove", "--window", run.id,
                "1000", "20"});
}

bool GameProgram::WaitFor(const PlayerRun& run, const std::string& name, const std::string& what,
                          const std::function<bool(const Image&)>& seen, Image& frame,
                          const std::function<void()>& meanwhile)
{
    for (int attempt = 0; attempt < 600; ++attempt) {
        frame = Grab(run.display, run.window);
        if (frame.width && seen(frame)) {
            contentgen::WritePicture((run.shots / ("e2e_" + what + ".png")).string(), frame);
            return true;
        }
        if (meanwhile && attempt % 10 == 9)
            meanwhile();
        Nap();
    }
    if (frame.width)
        contentgen::WritePicture((run.shots / ("e2e_" + what + "_missing.png")).string(), frame);
    ADD_FAILURE() << "no " << what << " on the window (" << frame.width << " pixels wide)\n" << Output(name);
    return false;
}

void GameProgram::LogosToMenu(const PlayerRun& run, const std::string& name, bool newPlayer)
{
    Image frame;
    auto click = [&](int x, int y) { ClickAt(run, x, y); };
    // The publisher's logo in the middle of the black screen.
    ASSERT_TRUE(WaitFor(run, name, name + "_logo", [](const Image& f) { return !Near(At(f, 512, 384), 0xFF000000, 16); },
                        frame));
    // Clicks skip the logos until the loading screen's clock face shows
    // (its paper at (572, 297)).
    ASSERT_TRUE(WaitFor(run, name, name + "_loading", [](const Image& f) { return Near(At(f, 572, 297), 0xFFF4E8C8, 30); },
                        frame, [&] { click(512, 384); }));
    if (newPlayer) {
        // The main menu asks a first-time player's name in its box.
        ASSERT_TRUE(WaitFor(run, name, name + "_name_prompt", BoxShows, frame));
        RunCommand({"xdotool", "windowfocus", "--sync", run.id});
        // Typed as a quick typist types, faster than the frames come on a busy
        // machine without a graphics card: "Kimm", a Backspace, and Enter at
        // once. Every key counts, in order, the doubled letter too.
        RunCommand({"xdotool", "type", "--delay", "30", "Kimm"});
        RunCommand({"xdotool", "key", "--delay", "30", "BackSpace", "Return"});
    }
    ASSERT_TRUE(WaitFor(run, name, name + "_main_menu", MenuShows, frame));
}

void GameProgram::LogosToLocation1(const PlayerRun& run, const std::string& name, bool newPlayer)
{
    ASSERT_NO_FATAL_FAILURE(LogosToMenu(run, name, newPlayer));
    ASSERT_NO_FATAL_FAILURE(MenuToLocation1(run, name, newPlayer));
}

void GameProgram::MenuToLocation1(const PlayerRun& run, const std::string& name, bool newPlayer)
{
    Image frame = Grab(run.display, run.window);
    auto click = [&](int x, int y) { ClickAt(run, x, y); };
    click(512, 323);
    // The menu turns away. On a busy machine a click can go unseen (a box
    // still closing over the menu): Start again once the menu has stood
    // still for a while (not sooner: a second start would be refused).
    const auto clicked = std::chrono::steady_clock::now();
    EXPECT_TRUE(WaitFor(run, name, name + "_after_start", [](const Image& f) {
        const uint32_t p = At(f, 430, 323);
        return ((p >> 8) & 0xFF) <= ((p >> 16) & 0xFF) + 10;
    }, frame, [&] {
        if (MenuShows(frame) && std::chrono::steady_clock::now() - clicked > std::chrono::seconds(8))
            click(512, 323);
    }));
    EXPECT_EQ(Output(name).find("Error"), std::string::npos) << Output(name);
    if (newPlayer) {
        // The map in its loading mode over the story's opening, open on the
        // diary's title page (no location opened yet). Close, once lit, leads to
        // the intro comics: the house under its night sky, the clock's face
        // and the workbench at dusk, side by side once clicked through.
        ASSERT_TRUE(WaitFor(run, name, name + "_map_intro", MapShows, frame));
        EXPECT_TRUE(TitleShows(frame)) << "no location is opened yet: the diary's title page";
        auto comicsShows = [](const Image& f) {
            return Near(At(f, 80, 230), 0xFF131C47, 24) && Near(At(f, 480, 280), 0xFFF3E7C7, 24) &&
                   Near(At(f, 900, 230), 0xFFD59769, 24);
        };
        ASSERT_TRUE(WaitFor(run, name, name + "_comics_intro", comicsShows, frame, [&] {
            if (MapShows(frame))
                click(752, 672);
            else
                click(512, 384);
        }));
        // The last click closes it; the map opens the workshop: its diary
        // page is written.
        ASSERT_TRUE(WaitFor(run, name, name + "_map_location1",
                            [](const Image& f) { return MapShows(f) && !TitleShows(f) && DiaryInk(f) > 200; }, frame,
                            [&] { click(512, 384); }));
    }
    // Close: location1, the workshop, where its scene puts the room's wall,
    // with the panel in front of it (the hint button's gold, the
    // objectives' green).
    ASSERT_TRUE(WaitFor(run, name, name + "_location1", WorkshopShows, frame, [&] {
        if (MapShows(frame))
            click(752, 672);
    }));
}

void GameProgram::StopsAtOnceWith(const PlayerRun& run, const std::string& name, int sig)
{
    ASSERT_EQ(kill(run.pid, sig), 0);
    int status = 0;
    const bool ended = Wait(run.pid, status, 2);
    if (!ended) {
        // Still running (the quit question would be on the window): the
        // test ends it.
        contentgen::WritePicture((run.shots / ("e2e_" + name + "_still_running.png")).string(),
                                 Grab(run.display, run.window));
        kill(run.pid, SIGKILL);
        waitpid(run.pid, nullptr, 0);
    }
    ASSERT_TRUE(ended) << name << ": still running 2 s after signal " << sig << "\n" << Output(name);
    ASSERT_TRUE(WIFEXITED(status)) << Output(name);
    EXPECT_EQ(WEXITSTATUS(status), 0) << Output(name);
}

void GameProgram::QuitWithYes(const PlayerRun& run, const std::string& name)
{
    // The quit question in its box; its Yes button at (416, 468).
    SendClose(run.display, run.window);
    Image frame;
    ASSERT_TRUE(WaitFor(run, name, name + "_quit_question", BoxShows, frame));
    RunCommand({"xdotool", "sleep", "0.5"});
    int status = 0;
    bool ended = false;
    for (int tries = 0; tries < 3 && !ended; ++tries) {
        ClickAt(run, 416, 468);
        ended = Wait(run.pid, status, 20);
    }
    ASSERT_TRUE(ended) << "Yes did not quit";
    ASSERT_TRUE(WIFEXITED(status)) << Output(name);
    EXPECT_EQ(WEXITSTATUS(status), 0) << Output(name);
}

// A player's first game on the real program, driven only by real X input:
// the publisher's logo, both logos clicked away, the loading screen, the
// main menu asking a first-time player's name, "Kim" typed, Start (the menu
// turns away), the map while the story's opening is built, the intro comics
// clicked through, the map opening the workshop, location1 with the panel,
// then the window closed and the quit question answered Yes: the program
// ends with 0 and Kim's progress on disk is in location1. Frames are read
// back from the window and checked where the scenes put things.
TEST_F(GameProgram, ANewPlayerFromTheLogosThroughTheIntroToLocation1AndAQuitAnsweredYes)
{
    PlayerRun run;
    StartPlayerRun("start", run);
    if (IsSkipped() || HasFatalFailure())
        return;
    ASSERT_NO_FATAL_FAILURE(LogosToLocation1(run, "start", true));
    EXPECT_TRUE(DrawerShut(Grab(run.display, run.window))) << "the bench drawer is shut";

    // The window's close button: the question, answered Yes.
    ASSERT_NO_FATAL_FAILURE(QuitWithYes(run, "start"));
    const std::string list = ReadText(DataFolder() / "Vostek's games" / "rqx" / "profiles.data");
    EXPECT_NE(list.find(std::string("K\0i\0m\0", 6)), std::string::npos) << "Kim's profile is saved";
    // Kim's progress (its file named by the name's bytes) starts with the
    // current location.
    const std::string saved = ReadText(DataFolder() / "Vostek's games" / "rqx" / "75105109.profile");
    EXPECT_EQ(saved.substr(0, 13), std::string("\x09\0\0\0location1", 13));
}

// The whole window's pixels (y downwards), or an empty picture.
Image GrabWhole(Display* display, Window window, int width, int height)
{
    XImage* image = XGetImage(display, window, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    if (!image)
        return Image();
    Image whole{uint32_t(width), uint32_t(height)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            whole.At(uint32_t(x), uint32_t(y)) = 0xFF000000u | uint32_t(XGetPixel(image, x, y) & 0xFFFFFF);
    XDestroyImage(image);
    return whole;
}

// Full screen on the X server's own screen (1280 x 1024 under the test
// run's Xvfb: 5:4). The 4:3 picture keeps its shape between bars: the
// loading screen's clock face is as wide as it is high, and the pointer
// lands where the picture shows things: the name box's OK, clicked where it
// shows, takes the name, and the quit question's Yes ends the program.
TEST_F(GameProgram, FullScreenOnTheXScreenKeepsThePictureShapeAndClicksLandWhereThingsShow)
{
    if (!getenv("DISPLAY") || RunCommand({"xdotool", "version"}).empty())
        GTEST_SKIP() << "needs an X server and xdotool";
    m_display.reset(OpenDisplay());
    Display* display = m_display.get();
    ASSERT_TRUE(display);
    WriteText(DataFolder() / "Vostek's games" / "rqx" / "rqx.xml",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config>\n\t<config>\n"
              "\t\t<item id=\"video.window\" value=\"false\"/>\n"
              "\t</config>\n</config>\n");
    const pid_t pid = StartOnX("full");
    ASSERT_TRUE(WaitUntilLooping(pid, "full")) << Output("full");
    const Window window = FindWindow(pid);
    ASSERT_NE(window, 0u);
    const std::string id = std::to_string(window);
    const fs::path shots = RQX_BINARY_DIR "/screens";
    fs::create_directories(shots);
    const int screenWidth = DisplayWidth(display, DefaultScreen(display));
    const int screenHeight = DisplayHeight(display, DefaultScreen(display));
    // Where the picture shows on the screen, and a logical point's pixel.
    const platform::PresentRect picture = platform::LetterboxRect(1024, 768, screenWidth, screenHeight);
    auto px = [&](float x) { return int(picture.x + x * float(picture.width) / 1024.0f); };
    auto py = [&](float y) { return int(picture.y + y * float(picture.height) / 768.0f); }; // y downwards
    auto park = [&] {
        RunCommand({"xdotool", "mousemove", std::to_string(screenWidth - 2), std::to_string(screenHeight - 2)});
    };
    park();

    Image frame;
    auto waitFor = [&](const char* what, const std::function<bool(const Image&)>& seen,
                       const std::function<void()>& meanwhile = {}) {
        for (int attempt = 0; attempt < 400; ++attempt) {
            XWindowAttributes attributes;
            if (XGetWindowAttributes(display, window, &attributes) && attributes.width == screenWidth &&
                attributes.height == screenHeight) {
                frame = GrabWhole(display, window, screenWidth, screenHeight);
                if (frame.width && seen(frame)) {
                    contentgen::WritePicture((shots / (std::string("e2e_full_") + what + ".png")).string(), frame);
                    return true;
                }
            }
            if (meanwhile && attempt % 10 == 9)
                meanwhile();
            Nap();
        }
        if (frame.width)
            contentgen::WritePicture((shots / (std::string("e2e_full_") + what + "_missing.png")).string(), frame);
        ADD_FAILURE() << "no " << what << " on the full screen\n" << Output("full");
        return false;
    };
    auto at = [](const Image& f, int x, int y) { return f.At(uint32_t(x), uint32_t(y)); };
    auto click = [&](float x, float y) {
        RunCommand({"xdotool", "mousemove", std::to_string(px(x)), std::to_string(py(y)), "sleep", "0.4", "mousedown",
                    "1", "sleep", "0.4", "mouseup", "1", "sleep", "0.4"});
        park();
    };

    // The loading screen: the clock's face (paper) at the middle of the
    // picture, its centre at logical (512, 330).
    const int cx = px(512), cy = py(330);
    ASSERT_TRUE(waitFor("loading", [&](const Image& f) { return Near(at(f, px(572), py(297)), 0xFFF4E8C8, 30); },
                        [&] { click(512, 384); }));
    // The face and its brass rim are light on the dark backdrop: from the
    // centre outwards, the last light pixel before a long dark run. The
    // hand lies along at most one of the four ways out: each axis takes the
    // longer of its two.
    auto reach = [&](int dx, int dy) {
        int last = 0, dark = 0;
        for (int i = 1; i < 400 && dark < 40; ++i) {
            const int x = cx + dx * i, y = cy + dy * i;
            if (x < 0 || y < 0 || x >= screenWidth || y >= screenHeight)
                break;
            if (((at(frame, x, y) >> 16) & 0xFF) > 0x70) {
                last = i;
                dark = 0;
            } else {
                ++dark;
            }
        }
        return last;
    };
    const int across = 2 * std::max(reach(-1, 0), reach(1, 0));
    const int down = 2 * std::max(reach(0, -1), reach(0, 1));
    ASSERT_GT(across, 100);
    EXPECT_NEAR(double(across) / double(down), 1.0, 0.025)
        << "the round clock face is " << across << " pixels wide and " << down << " high";
    // The bars beside the picture are black.
    if (picture.y > 2) {
        EXPECT_TRUE(Near(at(frame, screenWidth / 2, picture.y / 2), 0xFF000000, 8)) << "the bar above";
        EXPECT_TRUE(Near(at(frame, screenWidth / 2, screenHeight - 1 - picture.y / 2), 0xFF000000, 8));
    }
    if (picture.x > 2) {
        EXPECT_TRUE(Near(at(frame, picture.x / 2, screenHeight / 2), 0xFF000000, 8)) << "the bar at the side";
    }

    // The name box over the main menu: its brass frame left of the menu.
    auto boxShows = [&](const Image& f) {
        const uint32_t p = at(f, px(279), py(380));
        return ((p >> 16) & 0xFF) > 150 && ((p >> 16) & 0xFF) > (p & 0xFF) + 60;
    };
    ASSERT_TRUE(waitFor("name_prompt", boxShows));
    RunCommand({"xdotool", "windowfocus", "--sync", id});
    RunCommand({"xdotool", "type", "--delay", "30", "Kim"});
    // OK, clicked where the picture shows it (logical 352..480 x 448..496).
    // Clicked again while a box still shows (a busy machine can lose a
    // click; a greeting box takes its OK at the same place).
    click(416, 472);
    ASSERT_TRUE(waitFor("main_menu", [&](const Image& f) {
        const uint32_t p = at(f, px(430), py(323));
        return ((p >> 8) & 0xFF) > ((p >> 16) & 0xFF) + 30 && !boxShows(f);
    }, [&] {
        if (boxShows(frame))
            click(416, 472);
    }));
    // The window's close button: the question, its Yes clicked where it shows.
    SendClose(display, window);
    ASSERT_TRUE(waitFor("quit_question", boxShows));
    RunCommand({"xdotool", "sleep", "0.5"});
    // Clicked again when a busy machine lost the click.
    int status = 0;
    bool ended = false;
    for (int tries = 0; tries < 3 && !ended; ++tries) {
        click(416, 468);
        ended = Wait(pid, status, 20);
    }
    ASSERT_TRUE(ended) << "Yes did not quit";
    ASSERT_TRUE(WIFEXITED(status)) << Output("full");
    EXPECT_EQ(WEXITSTATUS(status), 0) << Output("full");
    const std::string list = ReadText(DataFolder() / "Vostek's games" / "rqx" / "profiles.data");
    EXPECT_NE(list.find(std::string("K\0i\0m\0", 6)), std::string::npos) << "OK took Kim's name";
}

// What a player did in the workshop outlasts the program: the bench drawer
// pulled out and the gear taken from its close-up flies into the panel's
// first slot; the magnifier starts the bench's search; the window is closed
// and the question answered Yes; the program started again switches cheat
// mode on from the menu's console (typed at xdotool's speed) and goes from
// Start through the map back into the workshop, where the search's notebook
// lies alone in the slots' place and its timed help points at the hint lamp
// again; F3 ends the search, and the gear is still in the inventory and the
// drawer still out.
TEST_F(GameProgram, TheWorkshopsGearTakenBeforeAQuitIsStillTakenAfterARestart)
{
    PlayerRun run;
    StartPlayerRun("before", run);
    if (IsSkipped() || HasFatalFailure())
        return;
    ASSERT_NO_FATAL_FAILURE(LogosToLocation1(run, "before", true));
    Image frame;
    ASSERT_TRUE(DrawerShut(Grab(run.display, run.window)));
    // The drawer's front pulled (again while it is shut: a click a busy
    // machine lost), the drawer opened, its gear clicked and its flight
    // into the slot waited for, the close-up closed.
    ClickAt(run, 430, 555);
    ASSERT_TRUE(WaitFor(run, "before", "drawer_out", [](const Image& f) { return !DrawerShut(f); }, frame, [&] {
        if (DrawerShut(frame))
            ClickAt(run, 430, 555);
    }));
    ClickAt(run, 394, 574);
    ClickAt(run, 698, 358);
    ASSERT_TRUE(WaitFor(run, "before", "gear_taken", ItemInFirstSlot, frame, [&] { ClickAt(run, 698, 358); }));
    ClickAt(run, 846, 174);
    // The magnifier starts the bench's search: its notebook covers the
    // slots, the gear with them. The program is quit during the search.
    ClickAt(run, 722, 454);
    ASSERT_TRUE(WaitFor(run, "before", "search", [](const Image& f) { return NotebookShows(f) && !GoldInFirstSlot(f); },
                        frame, [&] {
                            if (!NotebookShows(frame))
                                ClickAt(run, 722, 454);
                        }));
    ASSERT_NO_FATAL_FAILURE(QuitWithYes(run, "before"));

    PlayerRun again;
    StartPlayerRun("after", again);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NO_FATAL_FAILURE(LogosToMenu(again, "after", false));
    // The cheat console, typed as quickly as xdotool types: the grave that
    // opens it and the code at once. Its whole line is the code.
    RunCommand({"xdotool", "windowfocus", "--sync", again.id});
    RunCommand({"xdotool", "type", "`pumpkins"});
    RunCommand({"xdotool", "key", "Return"});
    std::string title;
    for (int i = 0; i < 100 && title != "Cheat mode"; ++i) {
        Nap();
        title = RunCommand({"xdotool", "getwindowname", again.id});
    }
    EXPECT_EQ(title, "Cheat mode");
    ASSERT_NO_FATAL_FAILURE(MenuToLocation1(again, "after", false));
    // The room as it was left: the drawer out, the search's notebook alone
    // in the slots' place (the gear carried, not drawn over it), and the
    // search's timed help over the hint lamp again (9 s after the start).
    EXPECT_TRUE(WaitFor(again, "after", "search_kept",
                        [](const Image& f) { return !DrawerShut(f) && NotebookShows(f) && !GoldInFirstSlot(f); },
                        frame));
    EXPECT_TRUE(WaitFor(again, "after", "search_help", SearchHelpShows, frame));
    // The note clicked away, F3 (cheat mode) ends the search: the slots
    // come back, the gear kept.
    ClickAt(again, 105, 614);
    RunCommand({"xdotool", "key", "F3"});
    EXPECT_TRUE(WaitFor(again, "after", "gear_kept", [](const Image& f) { return !DrawerShut(f) && ItemInFirstSlot(f); },
                        frame, [&] {
                            if (SearchHelpShows(frame))
                                ClickAt(again, 105, 614);
                            else if (NotebookShows(frame))
                                RunCommand({"xdotool", "key", "F3"});
                        }));
    EXPECT_EQ(Output("after").find("not used"), std::string::npos) << Output("after");
    EXPECT_EQ(Output("after").find("starts afresh"), std::string::npos) << Output("after");
    // Closed again: Yes quits.
    ASSERT_NO_FATAL_FAILURE(QuitWithYes(again, "after"));
}

// SIGTERM, SIGINT and SIGHUP (a kill, Ctrl+C in the terminal, the terminal
// closed or a logout) end the real program at once, whatever shows, with 0,
// and the next start finds what the player did: SIGTERM in the workshop just
// after the bench drawer was pulled out (nothing but the program's end saves
// that), SIGINT at the main menu, SIGINT in the drawer's close-up with the
// gear just taken; the start that finds it ends by SIGHUP.
TEST_F(GameProgram, ATerminationSignalEndsTheProgramAtOnceAndTheNextStartFindsTheProgress)
{
    Image frame;
    PlayerRun first;
    StartPlayerRun("sigterm_room", first);
    if (IsSkipped() || HasFatalFailure())
        return;
    ASSERT_NO_FATAL_FAILURE(LogosToLocation1(first, "sigterm_room", true));
    ClickAt(first, 430, 555);
    ASSERT_TRUE(WaitFor(first, "sigterm_room", "sigterm_drawer_out", [](const Image& f) { return !DrawerShut(f); },
                        frame, [&] {
                            if (DrawerShut(frame))
                                ClickAt(first, 430, 555);
                        }));
    ASSERT_NO_FATAL_FAILURE(StopsAtOnceWith(first, "sigterm_room", SIGTERM));

    PlayerRun menu;
    StartPlayerRun("sigint_menu", menu);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NO_FATAL_FAILURE(LogosToMenu(menu, "sigint_menu", false));
    ASSERT_NO_FATAL_FAILURE(StopsAtOnceWith(menu, "sigint_menu", SIGINT));

    PlayerRun room;
    StartPlayerRun("sigint_room", room);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NO_FATAL_FAILURE(LogosToLocation1(room, "sigint_room", false));
    ASSERT_TRUE(WaitFor(room, "sigint_room", "sigterm_kept", [](const Image& f) { return !DrawerShut(f); }, frame))
        << "the drawer pulled out before SIGTERM";
    ClickAt(room, 394, 574);
    ClickAt(room, 698, 358);
    ASSERT_TRUE(WaitFor(room, "sigint_room", "sigint_gear_taken", ItemInFirstSlot, frame,
                        [&] { ClickAt(room, 698, 358); }));
    ASSERT_NO_FATAL_FAILURE(StopsAtOnceWith(room, "sigint_room", SIGINT));

    PlayerRun after;
    StartPlayerRun("signals_after", after);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NO_FATAL_FAILURE(LogosToLocation1(after, "signals_after", false));
    // Back in the drawer's close-up, as it was left, the gear in the first slot.
    EXPECT_TRUE(WaitFor(after, "signals_after", "signals_kept", ItemInFirstSlot, frame));
    EXPECT_EQ(Output("signals_after").find("starts afresh"), std::string::npos) << Output("signals_after");
    ASSERT_NO_FATAL_FAILURE(StopsAtOnceWith(after, "signals_after", SIGHUP));
}

// The xdotool words for a recorded key (a letter typed as it was typed).
std::string XKey(const playthrough::Event& e)
{
    if (!e.text.empty())
        return e.text;
    if (e.key.size() == 1)
        return std::string(1, char(std::tolower(static_cast<unsigned char>(e.key[0]))));
    if (e.key == "Enter")
        return "Return";
    if (e.key == "Space")
        return "space";
    return e.key;
}

// The recorded play of the whole game (tests/game/playthrough), its first
// part on the real program with real X input: each section's clicks and
// keys at their times through xdotool, each "wait" met on the window's
// frames where the test can see it, until the library shows; then the
// window closed and the quit answered Yes, and the player's progress saved
// in location2. Where a wait names a state the window does not show (a
// close-up's state, a puzzle's win), the play rests a few seconds instead.
// Once the key has opened the workshop's door, the window is closed and
// the quit answered Yes, and the program started again goes from Start
// through the map back into the workshop, where the door is drawn open; the
// play goes on there.
TEST_F(GameProgram, TheRecordedPlayFromTheLogosToLocation2OnTheRealProgram)
{
    std::vector<playthrough::Section> sections;
    std::string error;
    ASSERT_TRUE(playthrough::ReadRecording(ReadText(RQX_PLAYTHROUGH_RECORDING), 1.0f / 60.0f, sections, &error))
        << error;
    PlayerRun run, again;
    StartPlayerRun("played", run);
    if (IsSkipped() || HasFatalFailure())
        return;
    // The run the play goes on in, and its output's name.
    PlayerRun* current = &run;
    std::string name = "played";
    RunCommand({"xdotool", "windowfocus", "--sync", current->id});

    // What the window shows at the waits it can show (the same places as
    // the tests above read).
    const std::map<std::string, std::function<bool(const Image&)>> seen = {
        {"form quorin_logo", [](const Image& f) { return !Near(At(f, 512, 384), 0xFF000000, 16); }},
        {"prompt", BoxShows},
        {"menu", MenuShows},
        {"map", MapShows},
        // The first part of the intro comics: the house under its night sky.
        {"form comics_intro", [](const Image& f) { return Near(At(f, 80, 230), 0xFF131C47, 24) && !MapShows(f); }},
        {"location location1 main", WorkshopShows},
        {"location location2 main",
         [](const Image& f) { return !WorkshopShows(f) && !MapShows(f) && !Near(At(f, 512, 384), 0xFF000000, 16); }},
    };
    Image frame;
    auto waitFor = [&](const std::string& what, const std::function<bool(const Image&)>& test) {
        for (int attempt = 0; attempt < 600; ++attempt) {
            frame = Grab(current->display, current->window);
            if (frame.width && test(frame))
                return true;
            Nap();
        }
        if (frame.width)
            contentgen::WritePicture((current->shots / ("e2e_played_missing_" + what + ".png")).string(), frame);
        ADD_FAILURE() << "the window never showed \"" << what << "\"\n" << Output(name);
        return false;
    };
    // A section's events at their times, in one xdotool run.
    auto play = [&](const playthrough::Section& section, float pace) {
        std::vector<std::string> command{"xdotool"};
        float now = 0;
        for (const playthrough::Event& e : section.events) {
            if (e.time > now + 1e-3f) {
                command.insert(command.end(), {"sleep", std::to_string((e.time - now) * pace)});
                now = e.time;
            }
            using K = playthrough::Event::Kind;
            switch (e.kind) {
            case K::Move:
                command.insert(command.end(),
                               {"mousemove", "--window", current->id, std::to_string(e.x), std::to_string(e.y)});
                break;
            case K::Press: command.insert(command.end(), {"mousedown", "1"}); break;
            case K::Release: command.insert(command.end(), {"mouseup", "1"}); break;
            case K::RightPress: command.insert(command.end(), {"mousedown", "3"}); break;
            case K::RightRelease: command.insert(command.end(), {"mouseup", "3"}); break;
            case K::KeyDown: command.insert(command.end(), {"keydown", XKey(e)}); break;
            case K::KeyUp: command.insert(command.end(), {"keyup", XKey(e)}); break;
            case K::Seed: break; // the real program draws from its clock: the first part has no such puzzle
            case K::Close:
            case K::Interrupt:
            case K::Kill: break; // the whole game's recording never quits
            }
        }
        if (command.size() > 1)
            RunCommand(command);
    };
    bool arrived = false;
    for (size_t i = 0; i < sections.size() && !arrived; ++i) {
        const playthrough::Section& section = sections[i];
        const std::string what = playthrough::WaitText(section);
        SCOPED_TRACE("line " + std::to_string(section.line) + ": " + what);
        ASSERT_EQ(section.events.end(), std::find_if(section.events.begin(), section.events.end(), [](const auto& e) {
                      return e.kind == playthrough::Event::Kind::Seed;
                  })) << "a seeded puzzle before the library";
        if (const auto found = seen.find(what); found != seen.end()) {
            ASSERT_TRUE(waitFor(what, found->second));
            // A room looks the same in each of its states: the scenario's
            // step (a search closing its notebook) is given time to end, on
            // the slow frames of a software renderer.
            if (what.rfind("location ", 0) == 0)
                RunCommand({"xdotool", "sleep", "5"});
        } else if (!section.wait.empty()) {
            // A puzzle's win plays its overlay on the game's clock, which a
            // busy machine's slow frames stretch: the room takes clicks again
            // only after it.
            RunCommand({"xdotool", "sleep", what.rfind("won ", 0) == 0 ? "8" : "5"});
        }
        if (what == "location location2 main") {
            arrived = true;
            contentgen::WritePicture((current->shots / "e2e_played_location2.png").string(), frame);
            break;
        }
        if (what == "aim step_clockwork active") {
            // The key has opened the door: quit, start again, and the door
            // is still drawn open.
            ASSERT_TRUE(waitFor("door_open", DoorOpen));
            contentgen::WritePicture((current->shots / "e2e_played_door_open.png").string(), frame);
            ASSERT_NO_FATAL_FAILURE(QuitWithYes(run, name));
            StartPlayerRun("played_again", again);
            ASSERT_FALSE(HasFatalFailure());
            current = &again;
            name = "played_again";
            ASSERT_NO_FATAL_FAILURE(LogosToLocation1(again, name, false));
            EXPECT_TRUE(WaitFor(again, name, "played_door_open_again", DoorOpen, frame))
                << "the workshop's door, opened before the quit, is drawn shut after the start again";
            RunCommand({"xdotool", "windowfocus", "--sync", current->id});
        }
        // A puzzle's clicks at twice the recording's gaps: on a slow frame
        // the game's turn of a wheel or press of a key lags the pointer.
        play(section, what.rfind("puzzle ", 0) == 0 ? 2.0f : 1.0f);
        // The map's close lights up once the location is built, and the
        // logos and the comics take clicks only after a moment: their clicks
        // go again while the next wait is not met yet.
        const bool again = what == "map" || what.rfind("form ", 0) == 0;
        if (again && i + 1 < sections.size())
            if (const auto next = seen.find(playthrough::WaitText(sections[i + 1])); next != seen.end())
                for (int tries = 0; tries < 20 && !next->second(Grab(current->display, current->window)); ++tries) {
                    RunCommand({"xdotool", "sleep", "1"});
                    if (!next->second(Grab(current->display, current->window)))
                        play(section, 1.0f);
                }
    }
    ASSERT_TRUE(arrived) << "the recording never reached the library";

    // The window's close button: the quit question, answered Yes.
    SendClose(current->display, current->window);
    ASSERT_TRUE(waitFor("quit_question", BoxShows));
    RunCommand({"xdotool", "sleep", "0.5", "mousemove", "--window", current->id, "416", "468", "sleep", "0.4", "mousedown",
                "1", "sleep", "0.4", "mouseup", "1"});
    ASSERT_NO_FATAL_FAILURE(ExpectEndsWithZero(current->pid, name));
    // Kim's profile (its file named by the name's bytes) saved in the library.
    const fs::path folder = DataFolder() / "Vostek's games" / "rqx";
    std::string files;
    for (const auto& entry : fs::directory_iterator(folder))
        files += entry.path().filename().string() + " ";
    const std::string list = ReadText(folder / "profiles.data");
    EXPECT_NE(list.find(std::string("K\0i\0m\0", 6)), std::string::npos) << "Kim's profile is listed: " << files;
    const std::string saved = ReadText(folder / "75105109.profile");
    EXPECT_EQ(saved.substr(0, 13), std::string("\x09\0\0\0location2", 13)) << files;
}

// An X error the test expects: ignored (Xlib's default handler would end
// the test's process).
int IgnoreXError(Display*, XErrorEvent*)
{
    return 0;
}

// The window's pixels at whatever size it has now (y downwards), or an empty
// picture when it cannot be read: the program hides its window while it
// changes its size, and a window that is not shown has no pixels to read.
Image GrabWhole(Display* display, Window window)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable ||
        attributes.width <= 0 || attributes.height <= 0)
        return Image();
    // It may be hidden between the look and the read.
    XSync(display, False);
    const auto previous = XSetErrorHandler(&IgnoreXError);
    XImage* image = XGetImage(display, window, 0, 0, unsigned(attributes.width), unsigned(attributes.height), AllPlanes,
                              ZPixmap);
    XSync(display, False);
    XSetErrorHandler(previous);
    if (!image)
        return Image();
    Image frame(uint32_t(attributes.width), uint32_t(attributes.height));
    for (uint32_t y = 0; y < frame.height; ++y)
        for (uint32_t x = 0; x < frame.width; ++x)
            frame.At(x, y) = 0xFF000000u | uint32_t(XGetPixel(image, int(x), int(y)) & 0xFFFFFF);
    XDestroyImage(image);
    return frame;
}

// Light gold pixels (a box's tick) in the 19 x 19 square around (x, y).
int TickPixels(const Image& f, int x, int y)
{
    int n = 0;
    for (int py = y - 9; py <= y + 9; ++py)
        for (int px = x - 9; px <= x + 9; ++px) {
            if (px < 0 || py < 0 || px >= int(f.width) || py >= int(f.height))
                continue;
            const uint32_t p = f.At(uint32_t(px), uint32_t(py));
            n += ((p >> 16) & 0xFF) > 0xC0 && ((p >> 8) & 0xFF) > 0xA0;
        }
    return n;
}

// The main menu's options on the real window: Options clicked, then the
// 800 x 600 box clicked once as a player clicks and moves on at once (the
// pointer leaves the box right after the button comes up, before the frame
// that reports the release). The one click ticks the box: the window
// becomes 800 x 600, the read-back frame shows the box ticked (the full
// screen box beside it not), and the setting is on disk.
TEST_F(GameProgram, OneQuickClickTicksTheOptionsLowQualityBox)
{
    PlayerRun run;
    StartPlayerRun("options", run);
    if (IsSkipped() || HasFatalFailure())
        return;
    ASSERT_NO_FATAL_FAILURE(LogosToMenu(run, "options", true));
    // The options window over the menu (its Close button's green at
    // (560, 519)): the full screen box at (692, 394), the 800 x 600 box at
    // (692, 444), both empty.
    Image frame;
    ClickAt(run, 512, 403);
    ASSERT_TRUE(WaitFor(run, "options", "options_open", [](const Image& f) {
        return Near(At(f, 560, 519), 0xFF2A5E34, 24) && TickPixels(f, 692, 444) == 0;
    }, frame));
    RunCommand({"xdotool", "sleep", "0.5"});
    RunCommand({"xdotool", "mousemove", "--window", run.id, "692", "444", "sleep", "0.4", "mousedown", "1", "sleep",
                "0.1", "mouseup", "1", "mousemove", "--window", run.id, "1000", "20"});
    // At 800 x 600 the picture is scaled by 800 / 1024: the boxes at
    // (541, 308) and (541, 347).
    const fs::path config = DataFolder() / "Vostek's games" / "rqx" / "rqx.xml";
    bool ticked = false, saved = false;
    for (int attempt = 0; attempt < 1000 && !(ticked && saved); ++attempt) {
        frame = GrabWhole(run.display, run.window);
        ticked = frame.width == 800 && frame.height == 600 && TickPixels(frame, 541, 347) > 30 &&
                 TickPixels(frame, 541, 308) < 5;
        saved = ReadText(config).find("id=\"video.width\" value=\"800\"") != std::string::npos;
        if (!(ticked && saved))
            Nap();
    }
    if (frame.width)
        contentgen::WritePicture((run.shots / "e2e_options_low_quality.png").string(), frame);
    EXPECT_TRUE(ticked) << "the box is not ticked on a " << frame.width << " x " << frame.height << " window\n"
                        << Output("options");
    EXPECT_TRUE(saved) << ReadText(config);
    EXPECT_EQ(Output("options").find("Display mode 800x600 windowed"),
              Output("options").rfind("Display mode 800x600 windowed"))
        << "one click, one change";
    StopsAtOnceWith(run, "options", SIGTERM);
}

TEST_F(GameProgram, WithoutTheBoxesScenesClosingTheWindowStillQuits)
{
    // A damaged data folder: the message boxes' scenes are gone, so the
    // question asked before quitting has nothing to show.
    fs::remove(WorkFolder() / "data" / "scenes" / "boxes" / "boxes.resource");
    PlayerRun run;
    StartPlayerRun("noboxes", run);
    if (IsSkipped() || HasFatalFailure())
        return;
    bool loaded = false;
    for (int i = 0; i < 6000 && !loaded; ++i) {
        loaded = Output("noboxes").find("Loading done") != std::string::npos;
        if (!loaded)
            Nap();
    }
    ASSERT_TRUE(loaded) << Output("noboxes");
    SendClose(run.display, run.window);
    ExpectEndsWithZero(run.pid, "noboxes");
    EXPECT_NE(Output("noboxes").find("The quit question cannot be shown"), std::string::npos) << Output("noboxes");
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
