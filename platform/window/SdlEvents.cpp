#include "platform/window/SdlEvents.h"

#include <SDL.h>

#include "platform/window/EventObservers.h"

namespace platform {

WindowMessage TranslateSdlEvent(const SDL_Event& event)
{
    WindowMessage m;
    m.type = WindowMessage::Other;
    switch (event.type) {
    case SDL_QUIT:
        // SDL raises it for SIGINT and SIGTERM (closing the last window does
        // not, see CreateAppWindow).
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

bool SdlMessageSource::Peek()
{
    if (m_quitPosted)
        return true;
    if (!SDL_WasInit(SDL_INIT_EVENTS))
        return false;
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
    if (!SDL_WasInit(SDL_INIT_EVENTS))
        return false;
    SDL_Event e;
    if (SDL_PollEvent(&e) != 1)
        return false;
    NotifySdlEventObservers(e);
    message = TranslateSdlEvent(e);
    return true;
}

void SdlMessageSource::Wait()
{
    if (m_quitPosted || !SDL_WasInit(SDL_INIT_EVENTS))
        return;
    SDL_WaitEvent(nullptr);
}

void SdlMessageSource::PostQuit(int code)
{
    m_quitPosted = true;
    m_quitCode = code;
}

MessageSource& AppWindowMessages()
{
    static SdlMessageSource* source = new SdlMessageSource();
    return *source;
}

}
