/*
 * Merges three sources into one stream of window messages: a posted quit, termination signals and
 * SDL's event queue. Peek and Take check them in that order, so a quit or a signal goes ahead of
 * waiting SDL events and is delivered even while SDL's events are not started. Take shows an SDL
 * event to the observers before translating it, since translation drops the details of keys and
 * mouse.
 */
#include "platform/window/SdlEvents.h"

#include <SDL.h>

#include "platform/system/TerminationSignals.h"
#include "platform/window/EventObservers.h"

namespace platform {

WindowMessage TranslateSdlEvent(const SDL_Event& event)
{
    WindowMessage m;
    m.type = WindowMessage::Other;
    switch (event.type) {
    case SDL_QUIT:
        // A quit request from outside (SDL's own signal handlers are off and
        // closing the last window does not raise it, see CreateAppWindow).
        m.type = WindowMessage::Interrupt;
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE: m.type = WindowMessage::Close; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: m.type = WindowMessage::ActivateApp; m.param = 1; break;
        case SDL_WINDOWEVENT_FOCUS_LOST: m.type = WindowMessage::ActivateApp; m.param = 0; break;
        case SDL_WINDOWEVENT_RESTORED: m.type = WindowMessage::Restore; break;
        case SDL_WINDOWEVENT_EXPOSED: m.type = WindowMessage::Paint; break;
        case SDL_WINDOWEVENT_ENTER: m.type = WindowMessage::SetCursor; break;
        default: break;
        }
        break;
    default:
        break;
    }
    return m;
}

bool SdlMessageSource::InterruptPending() const
{
    // Compares two running counts: with three signals arrived and one taken, two Interrupt
    // messages are still due.
    return TerminationRequests() > m_interruptsTaken;
}

bool SdlMessageSource::Peek()
{
    if (m_quitPosted || InterruptPending())
        return true;
    if (!SDL_WasInit(SDL_INIT_EVENTS))
        return false;
    // SDL_PeepEvents sees only what is already queued, so new events are gathered first.
    SDL_PumpEvents();
    SDL_Event e;
    return SDL_PeepEvents(&e, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
}

bool SdlMessageSource::Take(WindowMessage& message)
{
    if (m_quitPosted) {
        m_quitPosted = false;
        message.type = WindowMessage::Quit;
        message.param = m_quitCode;
        return true;
    }
    if (InterruptPending()) {
        // SIGTERM, SIGINT or SIGHUP, whenever it came (also before the window existed).
        ++m_interruptsTaken;
        message.type = WindowMessage::Interrupt;
        message.param = 0;
        return true;
    }
    if (!SDL_WasInit(SDL_INIT_EVENTS))
        return false;
    SDL_Event e;
    if (SDL_PollEvent(&e) != 1)
        return false;
    NotifySdlEventObservers(e);
    message = TranslateSdlEvent(e);
    return true;
}

// Returns at once when SDL's events are not started, so a return does not prove that a message
// waits. The null event pointer leaves the event queued for Take.
void SdlMessageSource::Wait()
{
    // In short steps, since a termination signal wakes no SDL wait.
    while (!m_quitPosted && !InterruptPending() && SDL_WasInit(SDL_INIT_EVENTS))
        if (SDL_WaitEventTimeout(nullptr, 100))
            return;
}

void SdlMessageSource::PostQuit(int code)
{
    // One slot, not a queue: a second call before Take replaces the code, and one Quit comes out.
    m_quitPosted = true;
    m_quitCode = code;
}

MessageSource& AppWindowMessages()
{
    static SdlMessageSource* source = new SdlMessageSource();
    return *source;
}

}
