/*
 * Runs the application's main loop against a queue, a clock and a game that the tests script, then
 * checks which calls the game received, which time steps it was given and what Run returned. The
 * fixture connects the scripted queue and clock to the application singleton before Run. An
 * unfocused loop with no messages left calls the queue's Wait, where a test's onWait hook pushes
 * what comes next. A quit stays set in the application object, so tests that call Run for several
 * cases delete the singletons and connect a new object between them. The last test leaves the loop
 * aside and checks that Create refuses a second instance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/app/cWin32Application.h"
#include "platform/system/InstanceLock.h"
#include "support/log_catcher.h"
#include "support/temp_dir.h"
#include "support/window_messages.h"

namespace {

using platform::WindowMessage;
using M = WindowMessage;

using kit::Message;

// A message queue the test fills; Wait asks the test for what arrives next.
class ScriptedQueue : public kit::MessageQueue {
public:
    // Counts the call and lets onWait supply messages. If the queue is still empty, the test fails
    // and a Quit with code -1 is queued, so the loop ends instead of hanging.
    void Wait() override
    {
        ++waits;
        if (onWait)
            onWait();
        if (queue.empty()) {
            ADD_FAILURE() << "the loop waits for a message that never comes";
            queue.push_back(Message(M::Quit, -1));
        }
    }
    void PostQuit(int code) override
    {
        ++quitsPosted;
        queue.push_back(Message(M::Quit, code));
    }
    std::function<void()> onWait;
    int waits = 0;
    int quitsPosted = 0;
};

// A clock that reads a list of times, one per reading; the last one repeats.
class ScriptedClock : public platform::Clock {
public:
    explicit ScriptedClock(int64_t frequency) : frequency(frequency) {}
    int64_t Counter() override
    {
        ++reads;
        if (times.empty())
            return 0;
        int64_t t = times.front();
        // The last time stays in the list, so a loop that reads more often than planned sees no
        // time pass.
        if (times.size() > 1)
            times.pop_front();
        return t;
    }
    int64_t Frequency() override { return frequency; }
    std::deque<int64_t> times;
    int64_t frequency;
    int reads = 0;
};

// Records each call by name in the order it came and lets a hook decide the answer. Without a hook
// CheckDevice and Update return true, which keeps the loop going.
class ScriptedGame : public cGameInterface {
public:
    bool CheckDevice() override
    {
        calls.push_back("check");
        return checkDevice ? checkDevice() : true;
    }
    bool Update(float dt) override
    {
        calls.push_back("update");
        // Stored before the hook runs, so a hook that looks at dts.size() already counts the
        // current frame.
        dts.push_back(dt);
        return update ? update(dt) : true;
    }
    void Render() override { calls.push_back("render"); }
    int Count(const std::string& what) const
    {
        int n = 0;
        for (auto& c : calls)
            n += c == what;
        return n;
    }
    std::function<bool()> checkDevice;
    std::function<bool(float)> update;
    std::vector<std::string> calls;
    std::vector<float> dts;
};

struct Listener {
    void OnFocus(bool v) { told.push_back(v); }
    void OnOther(bool v) { other.push_back(v); }
    void OnClose(bool quit) { closes.push_back(quit); }
    std::vector<bool> told, other, closes;
};

// Every call builds a new delegate, so two handles for the same listener and method can match only
// by content, which DuplicateListenersAreNotAdded relies on.
cWin32Application::Handler Bind(Listener* l, void (Listener::*m)(bool))
{
    return cWin32Application::Handler(new cMemberDelegate<Listener, bool>(l, m));
}

class MainLoop : public ::testing::Test {
protected:
    void SetUp() override
    {
        app = cWin32Application::GetInstance();
        // The application works with pointers to fixture members; TearDown deletes it before those
        // members are destroyed.
        app->SetMessageSource(&queue);
        app->SetClock(&clock);
    }
    void TearDown() override { DeleteAllSingletons(); }

    // Ends the loop after `frames` updates.
    void StopAfter(int frames)
    {
        // With frames = 1 the first Update finds dts.size() at 1, which is not below 1, so the
        // loop ends after that frame.
        game.update = [this, frames](float) { return static_cast<int>(game.dts.size()) < frames; };
    }

    ScriptedQueue queue;
    ScriptedClock clock{1000000000};
    ScriptedGame game;
    cWin32Application* app = nullptr;
};

int64_t Ticks(double seconds)
{
    // Rounded, not truncated, because a product such as 10.29 * 1e9 may come out just below the
    // whole number.
    return std::llround(seconds * 1e9);
}

TEST_F(MainLoop, FrameStepTable)
{
    struct Case {
        const char* name;
        std::vector<double> times; // the first is read when the loop starts
        std::vector<float> dts;
    } cases[] = {
        {"a long step is cut to 0.1", {10.0, 10.25}, {0.1f}},
        {"a short step is kept", {10.0, 10.05}, {0.05f}},
        {"a step of exactly 0.1", {2.0, 2.1}, {0.1f}},
        {"a negative step gives 0 and the next frame measures from the old time",
         {10.0, 10.25, 10.24, 10.29},
         {0.1f, 0.0f, static_cast<float>(10.29 - 10.25)}},
        {"no time passes", {5.0, 5.0, 5.0}, {0.0f, 0.0f}},
    };
    for (auto& c : cases) {
        cWin32Application* fresh = app;
        ScriptedClock caseClock(1000000000);
        for (double t : c.times)
            caseClock.times.push_back(Ticks(t));
        ScriptedGame caseGame;
        size_t frames = c.dts.size();
        caseGame.update = [&caseGame, frames](float) { return caseGame.dts.size() < frames; };
        fresh->SetClock(&caseClock);
        EXPECT_EQ(fresh->Run(&caseGame), 0) << c.name;
        ASSERT_EQ(caseGame.dts.size(), c.dts.size()) << c.name;
        for (size_t i = 0; i < c.dts.size(); ++i) {
            EXPECT_FLOAT_EQ(caseGame.dts[i], c.dts[i]) << c.name << ", frame " << i;
        }
        // Update returned false: the loop set quit, so the next run needs a new object.
        DeleteAllSingletons();
        app = cWin32Application::GetInstance();
        app->SetMessageSource(&queue);
    }
}

TEST_F(MainLoop, FrameStepsAddUpToTheClockOverManyFrames)
{
    // 1/30 s is not a float: the part lost in each conversion is carried on.
    const int frames = 10000;
    // 100 ticks at 3000 a second are exactly 1/30 s. The clock is attached again below because its
    // frequency changes after SetUp.
    clock.frequency = 3000;
    app->SetClock(&clock);
    for (int i = 0; i <= frames; ++i)
        clock.times.push_back(static_cast<int64_t>(i) * 100);
    StopAfter(frames);
    app->Run(&game);
    ASSERT_EQ(game.dts.size(), static_cast<size_t>(frames));
    double sum = 0.0;
    for (float dt : game.dts)
        sum += dt;
    EXPECT_NEAR(sum, frames * 100.0 / 3000.0, 1e-6);
    // Without the carry every frame would lose the same rounding error.
    EXPECT_GT(std::abs(frames * static_cast<double>(static_cast<float>(1.0 / 30.0)) - frames / 30.0), 1e-6);
}

TEST_F(MainLoop, ClampedFrameDropsTheCarry)
{
    // Steps of 1/30 s carry a remainder; a clamped frame starts afresh, so the
    // total is the clock time minus exactly what the clamp cut off.
    clock.frequency = 3000;
    app->SetClock(&clock);
    // 900 ticks are 0.3 s, which the loop cuts to 0.1. The three steps on either side of it must
    // each add up to 300 ticks, or 0.1 s.
    std::vector<int64_t> steps = {100, 100, 100, 900, 100, 100, 100};
    int64_t t = 0;
    clock.times.push_back(t);
    for (int64_t s : steps)
        clock.times.push_back(t += s);
    StopAfter(static_cast<int>(steps.size()));
    app->Run(&game);
    ASSERT_EQ(game.dts.size(), steps.size());
    EXPECT_FLOAT_EQ(game.dts[3], 0.1f);
    double before = 0.0, after = 0.0;
    for (int i = 0; i < 3; ++i)
        before += game.dts[i];
    for (int i = 4; i < 7; ++i)
        after += game.dts[i];
    EXPECT_NEAR(before, 0.1, 1e-8);
    EXPECT_NEAR(after, 0.1, 1e-8);
}

TEST_F(MainLoop, UpdateReturningFalseStillRendersThatFrame)
{
    game.update = [](float) { return false; };
    EXPECT_EQ(app->Run(&game), 0);
    // The expected calls hold no "check": a loop that keeps the focus does not ask the device.
    EXPECT_EQ(game.calls, (std::vector<std::string>{"update", "render"}));
    EXPECT_TRUE(app->IsQuit());
}

TEST_F(MainLoop, QuitFromInsideUpdateEndsAfterThatRenderWithZero)
{
    // The last message taken (the focus gained, parameter 1) is no exit code.
    queue.queue.push_back(Message(M::ActivateApp, 1));
    // Update itself returns true, so only the Quit call can end the loop; the third frame is still
    // rendered.
    game.update = [this](float) {
        if (game.dts.size() == 3)
            app->Quit();
        return true;
    };
    EXPECT_EQ(app->Run(&game), 0);
    EXPECT_EQ(game.Count("update"), 3);
    EXPECT_EQ(game.Count("render"), 3);
    EXPECT_EQ(game.calls.back(), "render");
}

TEST_F(MainLoop, QuitBeforeRunReturnsAtOnce)
{
    app->Quit();
    queue.queue.push_back(Message(M::Quit, 9));
    EXPECT_EQ(app->Run(&game), 0);
    EXPECT_TRUE(game.calls.empty());
    // The quit flag is looked at before the queue, so the message and its code 9 stay untouched.
    EXPECT_EQ(queue.queue.size(), 1u);
    EXPECT_TRUE(app->IsRunning());
}

TEST_F(MainLoop, QuitMessageEndsTheLoopWithItsCode)
{
    queue.queue.push_back(Message(M::Paint));
    queue.queue.push_back(Message(M::Other));
    queue.queue.push_back(Message(M::Quit, 7));
    queue.queue.push_back(Message(M::Paint));
    EXPECT_EQ(app->Run(&game), 7);
    EXPECT_TRUE(game.calls.empty()) << "no frame runs while messages wait";
    EXPECT_EQ(queue.queue.size(), 1u);
}

TEST_F(MainLoop, OneMessagePerPassThenFrames)
{
    queue.queue.push_back(Message(M::Other));
    queue.queue.push_back(Message(M::Other));
    int framesSeen = 0;
    game.update = [&](float) {
        ++framesSeen;
        if (framesSeen == 1) {
            EXPECT_TRUE(queue.queue.empty()) << "both messages are handled before the first frame";
        }
        if (framesSeen == 2)
            queue.queue.push_back(Message(M::Quit, 0));
        return true;
    };
    app->Run(&game);
    EXPECT_EQ(framesSeen, 2);
}

TEST_F(MainLoop, FocusListenersAreToldOncePerRealChange)
{
    Listener l;
    app->AddFocusListener(Bind(&l, &Listener::OnFocus));
    // Run starts out focused, so only the first Activate with 0 is a change here; the ActivateApp
    // messages before and after it repeat the current state.
    queue.queue = {
        Message(M::Activate, 1),     // activation with a non-zero value: ignored
        Message(M::Activate, 2),
        Message(M::ActivateApp, 1),  // already focused: nothing
        Message(M::Activate, 0),     // focus lost: false
        Message(M::ActivateApp, 0),  // already lost: nothing
        Message(M::Activate, 0),     // nothing
    };
    queue.onWait = [&] {
        queue.queue.push_back(Message(M::ActivateApp, 1)); // back: true
        queue.queue.push_back(Message(M::ActivateApp, 1)); // nothing
        queue.onWait = nullptr;
    };
    StopAfter(1);
    app->Run(&game);
    EXPECT_EQ(l.told, (std::vector<bool>{false, true}));
    EXPECT_EQ(queue.waits, 1);
    EXPECT_TRUE(app->IsFocused());
}

TEST_F(MainLoop, FocusChangesBeforeRunAreRecordedButNotTold)
{
    Listener l;
    app->AddFocusListener(Bind(&l, &Listener::OnFocus));
    EXPECT_FALSE(app->IsFocused());
    // Handed over directly, without Run: the flag follows each message, but listeners hear of
    // changes only once the loop runs.
    app->WindowProc(Message(M::ActivateApp, 1));
    EXPECT_TRUE(app->IsFocused());
    app->WindowProc(Message(M::Activate, 0));
    EXPECT_FALSE(app->IsFocused());
    EXPECT_TRUE(l.told.empty());
}

TEST_F(MainLoop, UnfocusedLoopRendersOnlyWhenTheDeviceIsReadyAndWaits)
{
    // With a ready device the loop checks and renders while unfocused, waits, then checks, updates
    // and renders. Otherwise the first check fails and nothing is drawn, the second fails after
    // the focus is back, and the third lets the frame run.
    struct Case {
        bool deviceReady;
        std::vector<std::string> calls;
    } cases[] = {
        {true, {"check", "render", "check", "update", "render"}},
        {false, {"check", "check", "check", "update", "render"}},
    };
    for (auto& c : cases) {
        ScriptedGame g;
        int checks = 0;
        // While unfocused the device answers c.deviceReady; after the focus
        // returns the first check fails once when it was not ready.
        g.checkDevice = [&] { return ++checks == 1 ? c.deviceReady : (c.deviceReady || checks > 2); };
        g.update = [](float) { return false; };
        queue.queue = {Message(M::ActivateApp, 0)};
        queue.onWait = [&] { queue.queue.push_back(Message(M::ActivateApp, 1)); };
        app->Run(&g);
        EXPECT_EQ(g.calls, c.calls) << "device ready " << c.deviceReady;
        DeleteAllSingletons();
        app = cWin32Application::GetInstance();
        app->SetMessageSource(&queue);
        app->SetClock(&clock);
    }
}

TEST_F(MainLoop, FailedDeviceChecksAfterRefocus)
{
    // The return of the focus tells the listeners true, and each of the first three failed checks
    // tells them true again. Three failures thus give four trues and then a frame. A fourth
    // failure in a row ends the loop without another call, which is why 4 and 10 failures give the
    // same list.
    struct Case {
        int failures;     // failed checks in a row after the focus returns
        bool framesRun;
        std::vector<bool> told;
    } cases[] = {
        {0, true, {false, true}},
        {3, true, {false, true, true, true, true}},
        {4, false, {false, true, true, true, true}},
        {10, false, {false, true, true, true, true}},
    };
    for (auto& c : cases) {
        Listener l;
        app->AddFocusListener(Bind(&l, &Listener::OnFocus));
        ScriptedGame g;
        bool unfocused = true;
        int failed = 0;
        g.checkDevice = [&] {
            if (unfocused)
                return false;
            // With 3 failures, the checks that find failed at 0, 1 and 2 fail, and the one that
            // finds 3 succeeds.
            return failed++ >= c.failures;
        };
        g.update = [](float) { return false; };
        queue.queue = {Message(M::ActivateApp, 0)};
        queue.onWait = [&] {
            unfocused = false;
            queue.queue.push_back(Message(M::ActivateApp, 1));
        };
        app->Run(&g);
        EXPECT_EQ(g.Count("update") == 1, c.framesRun) << c.failures << " failures";
        EXPECT_EQ(l.told, c.told) << c.failures << " failures";
        EXPECT_EQ(g.Count("render"), c.framesRun ? 1 : 0) << c.failures << " failures";
        DeleteAllSingletons();
        app = cWin32Application::GetInstance();
        app->SetMessageSource(&queue);
        app->SetClock(&clock);
    }
}

TEST_F(MainLoop, FailureCountRestartsWhenThePassRunsUnfocused)
{
    // Three failures, focus lost and back, three more failures: never four in a row.
    int phase = 0, failedInPhase = 0;
    // Phases 0 and 2 are spent unfocused, 1 and 3 focused. Each focused phase fails three checks
    // and passes the fourth, six failures in all, which would end the loop if they were counted
    // together.
    game.checkDevice = [&] {
        if (phase == 0 || phase == 2)
            return false; // unfocused passes
        if (failedInPhase < 3) {
            ++failedInPhase;
            return false;
        }
        return true;
    };
    queue.queue = {Message(M::ActivateApp, 0)};
    queue.onWait = [&] {
        ++phase;
        failedInPhase = 0;
        queue.queue.push_back(Message(M::ActivateApp, 1));
    };
    game.update = [&](float) {
        // The first frame, in phase 1, gives up the focus and goes on; the second, in phase 3,
        // ends the loop.
        if (phase == 1) {
            phase = 2;
            queue.queue.push_back(Message(M::ActivateApp, 0));
            return true;
        }
        return false;
    };
    app->Run(&game);
    EXPECT_EQ(phase, 3);
    EXPECT_EQ(game.Count("update"), 2);
}

TEST_F(MainLoop, CloseWithAHandlerCallsItWithTheQuitFlagAndKeepsTheWindow)
{
    Listener l;
    app->SetCloseHandler(Bind(&l, &Listener::OnClose));
    queue.queue = {Message(M::Close)};
    StopAfter(1);
    EXPECT_EQ(app->Run(&game), 0);
    // The handler gets the quit flag, still false here, and no quit is posted in its place.
    EXPECT_EQ(l.closes, (std::vector<bool>{false}));
    EXPECT_EQ(queue.quitsPosted, 0);
    EXPECT_EQ(game.Count("update"), 1) << "the loop goes on after the handler";

    app->WindowProc(Message(M::Close)); // quit is now set: the handler sees it
    EXPECT_EQ(l.closes, (std::vector<bool>{false, true}));

    app->SetCloseHandler(cWin32Application::Handler());
    app->WindowProc(Message(M::Close));
    EXPECT_EQ(l.closes.size(), 2u);
    EXPECT_EQ(queue.quitsPosted, 1) << "an empty handle removes the handler";
}

TEST_F(MainLoop, CloseWithoutAHandlerEndsTheLoopWithZero)
{
    queue.queue = {Message(M::Close)};
    EXPECT_EQ(app->Run(&game), 0);
    // The close is answered by posting a quit, which the loop takes before it runs a frame.
    EXPECT_EQ(queue.quitsPosted, 1);
    EXPECT_TRUE(game.calls.empty());
}

TEST_F(MainLoop, AnInterruptEndsTheLoopAtOnceWithZeroWithoutAskingTheCloseHandler)
{
    // SIGTERM / SIGINT: whatever the close button would do (here a handler
    // that asks the player), the loop ends on the interrupt's own pass; the
    // messages behind it and the next frame never come.
    struct Case {
        const char* name;
        bool handler;
        std::vector<WindowMessage> before;
    } cases[] = {
        {"with a close handler", true, {}},
        {"without one", false, {}},
        {"after frames and a close the handler answered", true, {Message(M::Close)}},
    };
    for (const Case& c : cases) {
        Listener l;
        if (c.handler)
            app->SetCloseHandler(Bind(&l, &Listener::OnClose));
        // assign also drops the two messages the previous case left behind. In the last case the
        // handler is told false for a Close before the first frame, and the loop goes on.
        queue.queue.assign(c.before.begin(), c.before.end());
        bool sent = false;
        game.update = [&](float) {
            // Put in place during the first update. A result of 0 rather than 7 shows that the
            // interrupt, not the Quit behind it, ended the loop.
            if (!sent)
                queue.queue = {Message(M::Interrupt), Message(M::Close), Message(M::Quit, 7)};
            sent = true;
            return true;
        };
        EXPECT_EQ(app->Run(&game), 0) << c.name;
        EXPECT_EQ(game.Count("update"), 1) << c.name;
        EXPECT_EQ(l.closes, std::vector<bool>(c.before.size(), false)) << c.name << ": the close handler is not asked";
        EXPECT_EQ(queue.queue.size(), 2u) << c.name << ": nothing behind the interrupt is taken";
        DeleteAllSingletons();
        app = cWin32Application::GetInstance();
        app->SetMessageSource(&queue);
        app->SetClock(&clock);
        // Clears the call record and the hook, which refers to this case's locals.
        game = ScriptedGame();
    }
}

TEST_F(MainLoop, DuplicateListenersAreNotAdded)
{
    Listener a, b;
    app->AddFocusListener(Bind(&a, &Listener::OnFocus));
    app->AddFocusListener(Bind(&a, &Listener::OnFocus)); // built anew, equal
    app->AddFocusListener(Bind(&a, &Listener::OnOther));
    app->AddFocusListener(Bind(&b, &Listener::OnFocus));
    // Listeners are equal when object and method both match, so the second Bind of a and OnFocus
    // is dropped and three remain.
    EXPECT_EQ(app->GetFocusListenerCount(), 3u);

    // b is registered and so is OnOther, but not as a pair, so nothing is removed.
    app->RemoveFocusListener(Bind(&b, &Listener::OnOther)); // never added
    EXPECT_EQ(app->GetFocusListenerCount(), 3u);
    app->RemoveFocusListener(Bind(&a, &Listener::OnOther));
    EXPECT_EQ(app->GetFocusListenerCount(), 2u);

    queue.queue = {Message(M::ActivateApp, 0)};
    queue.onWait = [&] { queue.queue.push_back(Message(M::Quit, 0)); };
    app->Run(&game);
    EXPECT_EQ(a.told, (std::vector<bool>{false}));
    EXPECT_EQ(b.told, (std::vector<bool>{false}));
    EXPECT_TRUE(a.other.empty());
}

TEST_F(MainLoop, GetTimeReadsTheClock)
{
    ScriptedClock c(4);
    c.times = {10};
    app->SetClock(&c);
    EXPECT_DOUBLE_EQ(app->GetTime(), 2.5);
}

TEST(Application, SecondInstanceIsRefusedWithoutAWindow)
{
    // The first instance holds the lock of its runtime folder, or (another
    // login on the same home, with a runtime folder of its own) that of the
    // folder of the saved games. Either way the copy says why it leaves.
    const struct {
        const char* held;
        bool saysSo;
    } cases[] = {{"run", true}, {"data", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.held);
        const kit::TempDir temp("rqx-app");
        ASSERT_FALSE(temp.Path().empty());
        const std::filesystem::path folder = temp.Path();
        std::filesystem::create_directories(folder / "run");
        setenv("XDG_RUNTIME_DIR", (folder / "run").c_str(), 1);

        platform::InstanceLock other; // the first instance
        // The name must match the one Create uses for the title "Sample_2", or the two locks would
        // not meet.
        ASSERT_EQ(other.AcquireIn(folder / c.held, "Sample_2my_project"), platform::InstanceLock::Acquired);

        cAppParams params;
        params.commandLine = "";
        params.dataFolder = folder / "data";
        cWin32Application* app = cWin32Application::GetInstance();
        {
            kit::LogCatcher log;
            EXPECT_FALSE(app->Create(params, "Sample_2", "Loading..."));
            EXPECT_EQ(app->GetWindow(), nullptr);
            // The message names the data folder in both cases, also when the runtime folder's lock
            // was the one held.
            EXPECT_EQ(log.Contains("Another copy of the game is running on the saved games in " + params.dataFolder),
                      c.saysSo)
                << log.Text();
        }
        // Refused, it holds neither lock.
        platform::InstanceLock run, data;
        // Probes both folders: the one held by the first instance reports AlreadyRunning, the
        // other can be acquired. With "data" held, this shows that Create keeps no lock on the
        // runtime folder after refusing.
        EXPECT_EQ(run.AcquireIn(folder / "run", "Sample_2my_project"),
                  std::string(c.held) == "run" ? platform::InstanceLock::AlreadyRunning
                                               : platform::InstanceLock::Acquired);
        EXPECT_EQ(data.AcquireIn(folder / "data", "Sample_2my_project"),
                  std::string(c.held) == "data" ? platform::InstanceLock::AlreadyRunning
                                                : platform::InstanceLock::Acquired);
        // This test has no fixture to delete the singletons, and the next case needs a new
        // application object.
        DeleteAllSingletons();
    }
}

}
