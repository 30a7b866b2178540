/*
 * Checks the path from SDL events and termination signals to the WindowMessage values a loop
 * consumes. Translation and the observer list are tested on their own first, then SdlMessageSource
 * without SDL's event system, and last with it, where events go through the real queue. The signal
 * count and the observer list belong to the process, not to a test. Tests therefore drain earlier
 * interrupts before they expect an empty source, and remove each observer they add, since the
 * callbacks refer to locals.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <signal.h>

#include <string>
#include <vector>

#include "platform/window/EventObservers.h"
#include "platform/system/TerminationSignals.h"
#include "platform/window/SdlEvents.h"
#include "support/bounded_wait.h"

namespace {

using platform::WindowMessage;
using M = WindowMessage;

// SDL reports window changes under the single type SDL_WINDOWEVENT and tells them apart by
// window.event. The rest is zeroed so that translation never reads indeterminate fields.
SDL_Event WindowEvent(Uint8 which)
{
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = which;
    return e;
}

SDL_Event Plain(Uint32 type)
{
    SDL_Event e{};
    e.type = type;
    return e;
}

// A new source reports every termination signal of the process so far (the
// signal test raises three): takes them, so the source starts with nothing
// pending whichever tests ran before. Call before queueing any event.
void TakeEarlierInterrupts(platform::SdlMessageSource& source)
{
    WindowMessage m;
    // The count is read once, before the first Take; with no signal so far the loop does nothing.
    // A failed ASSERT leaves only this helper: the calling test goes on, with the failure
    // recorded.
    for (int i = platform::TerminationRequests(); i > 0; --i) {
        ASSERT_TRUE(source.Take(m));
        ASSERT_EQ(m.type, WindowMessage::Interrupt);
    }
}

TEST(SdlEvents, TranslationTable)
{
    // The param column matters for ActivateApp, where 1 is focus gained and 0 focus lost. Events
    // without a meaning of their own still give a message, Other, so taking one from the queue is
    // never mistaken for an empty queue.
    struct Case {
        const char* name;
        SDL_Event event;
        M::Type type;
        int64_t param;
    } cases[] = {
        {"signal quit", Plain(SDL_QUIT), M::Interrupt, 0},
        {"close button", WindowEvent(SDL_WINDOWEVENT_CLOSE), M::Close, 0},
        {"focus gained", WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), M::ActivateApp, 1},
        {"focus lost", WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), M::ActivateApp, 0},
        {"restored", WindowEvent(SDL_WINDOWEVENT_RESTORED), M::Restore, 0},
        {"exposed", WindowEvent(SDL_WINDOWEVENT_EXPOSED), M::Paint, 0},
        {"pointer entered", WindowEvent(SDL_WINDOWEVENT_ENTER), M::SetCursor, 0},
        {"moved", WindowEvent(SDL_WINDOWEVENT_MOVED), M::Other, 0},
        {"key", Plain(SDL_KEYDOWN), M::Other, 0},
        {"mouse button", Plain(SDL_MOUSEBUTTONDOWN), M::Other, 0},
        {"user event", Plain(SDL_USEREVENT), M::Other, 0},
    };
    for (auto& c : cases) {
        WindowMessage m = platform::TranslateSdlEvent(c.event);
        EXPECT_EQ(m.type, c.type) << c.name;
        EXPECT_EQ(m.param, c.param) << c.name;
    }
}

TEST(EventObservers, CalledInOrderUntilRemoved)
{
    std::vector<std::string> calls;
    // Each entry joins the observer's letter and the event type, so the final comparison checks
    // order, receiver and event at once.
    int a = platform::AddSdlEventObserver([&](const SDL_Event& e) { calls.push_back("a" + std::to_string(e.type)); });
    int b = platform::AddSdlEventObserver([&](const SDL_Event& e) { calls.push_back("b" + std::to_string(e.type)); });
    EXPECT_NE(a, b);
    platform::NotifySdlEventObservers(Plain(SDL_KEYDOWN));
    platform::RemoveSdlEventObserver(a);
    platform::RemoveSdlEventObserver(12345); // unknown id: nothing
    platform::NotifySdlEventObservers(Plain(SDL_KEYUP));
    platform::RemoveSdlEventObserver(b);
    // Nobody is registered any more, so this adds no entry: the list stays at a and b for the key
    // down, then b for the key up.
    platform::NotifySdlEventObservers(Plain(SDL_KEYUP));
    std::string down = std::to_string(SDL_KEYDOWN), up = std::to_string(SDL_KEYUP);
    EXPECT_EQ(calls, (std::vector<std::string>{"a" + down, "b" + down, "b" + up}));
}

TEST(EventObservers, ObserverRemovedDuringANotificationIsNotCalledAgain)
{
    std::vector<std::string> calls;
    // Captured by reference, because the first observer is made before the second one's id exists;
    // it holds the real id by the time of the notification.
    int second = 0;
    const int first = platform::AddSdlEventObserver([&](const SDL_Event&) {
        calls.push_back("first");
        platform::RemoveSdlEventObserver(second);
    });
    second = platform::AddSdlEventObserver([&](const SDL_Event&) { calls.push_back("second"); });
    platform::NotifySdlEventObservers(Plain(SDL_KEYDOWN));
    // The removal must count in the pass already running. Walking a copy of the list made at its
    // start, without checking again, would still call the second observer.
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    // It refers to this test's locals: later tests must never call it.
    platform::RemoveSdlEventObserver(first);
}

TEST(SdlMessageSource, WithoutTheEventSystemOnlyPostedQuitsArrive)
{
    platform::SdlMessageSource source;
    TakeEarlierInterrupts(source);
    WindowMessage m;
    EXPECT_FALSE(source.Peek());
    EXPECT_FALSE(source.Take(m));
    // Must not block.
    EXPECT_TRUE(kit::FinishesWithin([&] { source.Wait(); }, "waiting without the event system"));
    // The exit code travels in the message's param, and one Take uses the quit up.
    source.PostQuit(3);
    EXPECT_TRUE(source.Peek());
    ASSERT_TRUE(source.Take(m));
    EXPECT_EQ(m.type, M::Quit);
    EXPECT_EQ(m.param, 3);
    EXPECT_FALSE(source.Peek());
}

TEST(SdlMessageSource, TerminationSignalsAreCaughtFromBeforeMainAndArriveAsInterrupts)
{
    // A kill or a service's stop, Ctrl+C, the terminal closed or a logout.
    const int kStops[] = {SIGTERM, SIGINT, SIGHUP};
    // Installed by static initialisation, so already in place when any test
    // (or the program's start-up) runs.
    for (int sig : kStops) {
        struct sigaction now = {};
        // A null new action only reads the current one, so the check leaves the handlers as they
        // are.
        ASSERT_EQ(sigaction(sig, nullptr, &now), 0);
        EXPECT_NE(now.sa_handler, SIG_DFL) << sig;
        EXPECT_NE(now.sa_handler, SIG_IGN) << sig;
    }
    // SIGQUIT gets no handler: it keeps its default, the process dying with
    // a core dump (or stays ignored where the parent ignored it).
    struct sigaction quit = {};
    ASSERT_EQ(sigaction(SIGQUIT, nullptr, &quit), 0);
    EXPECT_TRUE(quit.sa_handler == SIG_DFL || quit.sa_handler == SIG_IGN);
    // Before any window or event system: each signal is counted once and is
    // one interrupt message.
    platform::SdlMessageSource source;
    // Signals of earlier tests stay in the count, and the new source owes a message for each of
    // those too. With before = 2, the three raised here make 5 interrupts to take.
    const int before = platform::TerminationRequests();
    int raised = 0;
    for (int sig : kStops) {
        ASSERT_EQ(raise(sig), 0) << sig;
        // raise returns only after the handler has run in this thread, so the count can be read at
        // once without waiting.
        EXPECT_EQ(platform::TerminationRequests(), before + ++raised) << sig;
    }
    WindowMessage m;
    for (int i = 0; i < before + raised; ++i) {
        EXPECT_TRUE(source.Peek());
        ASSERT_TRUE(source.Take(m));
        EXPECT_EQ(m.type, M::Interrupt);
    }
    EXPECT_FALSE(source.Peek());
    source.Wait(); // must not block
}

// Starts SDL's events alone, with no video and no window, which is enough for a working queue.
// Shutting them down after each test also discards events left in the queue, such as the one the
// last test never takes.
class EventSystem : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_EVENTS); }
};

TEST_F(EventSystem, PeekLeavesTheEventAndTakeShowsItToTheObserversFirst)
{
    platform::SdlMessageSource source;
    // Has to come before the pushes: the helper expects nothing but interrupts and would otherwise
    // swallow or trip over the test's own events.
    TakeEarlierInterrupts(source);
    std::vector<Uint32> seen;
    int id = platform::AddSdlEventObserver([&](const SDL_Event& e) { seen.push_back(e.type); });

    SDL_Event user = Plain(SDL_USEREVENT);
    // SDL copies the event into its queue and returns 1 when it was added, 0 when a filter dropped
    // it. The local can therefore be pushed again further down.
    ASSERT_EQ(SDL_PushEvent(&user), 1);
    SDL_Event quit = Plain(SDL_QUIT);
    ASSERT_EQ(SDL_PushEvent(&quit), 1);

    EXPECT_TRUE(source.Peek());
    // The second call would fail if the first had removed something, and seen being empty shows
    // that observers are not told at this stage.
    EXPECT_TRUE(source.Peek());
    EXPECT_TRUE(seen.empty()) << "peeking takes nothing";

    WindowMessage m;
    ASSERT_TRUE(source.Take(m));
    EXPECT_EQ(m.type, M::Other);
    // One Take handles one event: the quit pushed after it has not reached the observer yet.
    EXPECT_EQ(seen, (std::vector<Uint32>{SDL_USEREVENT}));
    ASSERT_TRUE(source.Take(m));
    EXPECT_EQ(m.type, M::Interrupt);
    EXPECT_EQ(seen, (std::vector<Uint32>{SDL_USEREVENT, SDL_QUIT}));
    EXPECT_FALSE(source.Peek());
    EXPECT_FALSE(source.Take(m));

    // A posted quit comes before queued events.
    ASSERT_EQ(SDL_PushEvent(&user), 1);
    // Posted after the user event was queued, yet taken first; the user event is kept and follows
    // as Other.
    source.PostQuit(0);
    ASSERT_TRUE(source.Take(m));
    EXPECT_EQ(m.type, M::Quit);
    ASSERT_TRUE(source.Take(m));
    EXPECT_EQ(m.type, M::Other);
    platform::RemoveSdlEventObserver(id);
}

TEST_F(EventSystem, WaitReturnsWhenAnEventIsQueued)
{
    platform::SdlMessageSource source;
    TakeEarlierInterrupts(source);
    SDL_Event user = Plain(SDL_USEREVENT);
    ASSERT_EQ(SDL_PushEvent(&user), 1);
    // The event is queued beforehand, so Wait has a reason to return at once. Should it block,
    // FinishesWithin ends the test program with a message after its bound.
    EXPECT_TRUE(kit::FinishesWithin([&] { source.Wait(); }, "waiting with an event queued"));
    EXPECT_TRUE(source.Peek()) << "waiting takes nothing";
}

}
