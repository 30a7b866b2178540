/*
 * Builds SDL events by hand and sends them where real ones would go. Events are filled into a
 * zeroed SDL_Event and pass through Deliver, which calls the observers directly or pushes to SDL's
 * queue, as m_target says. The scripted pointer position is kept between calls, so motion carries
 * deltas and button events carry coordinates.
 */
#include "platform/input/InputEventScript.h"

#include <SDL.h>

#include <cstring>

#include "platform/input/SdlKeyTable.h"
#include "platform/window/EventObservers.h"

namespace platform {

template <class E>
void InputEventScript::Deliver(E& event)
{
    if (m_target == Target::Observers) {
        NotifySdlEventObservers(event);
        return;
    }
    // Only a negative result is a failure; 0 means an event filter dropped the event. Once m_ok is
    // false, no later success sets it back.
    if (SDL_PushEvent(&event) < 0)
        m_ok = false;
}

void InputEventScript::Key(std::uint8_t key, bool down, bool repeat)
{
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.timestamp = SDL_GetTicks();
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.scancode = static_cast<SDL_Scancode>(SdlScancodeFromKey(key));
    e.key.keysym.sym = SDL_GetKeyFromScancode(e.key.keysym.scancode);
    Deliver(e);
}

void InputEventScript::Tap(std::uint8_t key)
{
    Key(key, true);
    Key(key, false);
}

void InputEventScript::Text(const char* utf8)
{
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_TEXTINPUT;
    e.text.timestamp = SDL_GetTicks();
    // Cut at a character boundary so the event holds whole characters.
    std::size_t n = utf8 ? std::strlen(utf8) : 0;
    // With SDL's 32-byte field, 30 ASCII bytes and a two-byte character make n 32; it drops to 31,
    // where a continuation byte stands, so n ends at 30.
    if (n >= sizeof e.text.text) {
        n = sizeof e.text.text - 1;
        while (n > 0 && (static_cast<unsigned char>(utf8[n]) & 0xC0) == 0x80)
            --n;
    }
    if (n)
        std::memcpy(e.text.text, utf8, n);
    e.text.text[n] = 0;
    Deliver(e);
}

// Leaves the key down; the release is up to the caller.
void InputEventScript::TypeKey(std::uint8_t key, const char* utf8)
{
    Key(key, true);
    Text(utf8);
}

void InputEventScript::MouseButton(int button, bool down)
{
    SDL_Event e;
    // The zero left in the which field differs from SDL_TOUCH_MOUSEID, so the mouse translation
    // does not drop the event as touch input.
    std::memset(&e, 0, sizeof e);
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.timestamp = SDL_GetTicks();
    e.button.button = static_cast<Uint8>(SdlButtonFromMouseButton(button));
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = m_x;
    e.button.y = m_y;
    Deliver(e);
}

void InputEventScript::Click(int button)
{
    MouseButton(button, true);
    MouseButton(button, false);
}

void InputEventScript::MouseMove(int x, int y)
{
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_MOUSEMOTION;
    e.motion.timestamp = SDL_GetTicks();
    e.motion.x = x;
    e.motion.y = y;
    // The deltas need the old position, so m_x and m_y change only afterwards: (10, 5) to (13, 4)
    // gives 3 and -1.
    e.motion.xrel = x - m_x;
    e.motion.yrel = y - m_y;
    m_x = x;
    m_y = y;
    Deliver(e);
}

void InputEventScript::MouseWheel(int notches)
{
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_MOUSEWHEEL;
    e.wheel.timestamp = SDL_GetTicks();
    e.wheel.y = notches;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    Deliver(e);
}

void InputEventScript::Window(int windowEvent, int data1, int data2)
{
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_WINDOWEVENT;
    e.window.timestamp = SDL_GetTicks();
    e.window.event = static_cast<Uint8>(windowEvent);
    e.window.data1 = data1;
    e.window.data2 = data2;
    Deliver(e);
}

void InputEventScript::FocusGained() { Window(SDL_WINDOWEVENT_FOCUS_GAINED, 0, 0); }
void InputEventScript::FocusLost() { Window(SDL_WINDOWEVENT_FOCUS_LOST, 0, 0); }
void InputEventScript::PointerEnter() { Window(SDL_WINDOWEVENT_ENTER, 0, 0); }
void InputEventScript::PointerLeave() { Window(SDL_WINDOWEVENT_LEAVE, 0, 0); }
// The size travels in data1 and data2, which the mouse translation hands to OnClientSize.
void InputEventScript::ClientSize(int width, int height) { Window(SDL_WINDOWEVENT_SIZE_CHANGED, width, height); }

}
