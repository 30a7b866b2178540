// The one place where SDL events become input-device calls: the pump's
// observers translate focus, key, text, motion, button and wheel events into
// the devices' own On... calls.

#include "platform/input/SdlInput.h"

#include <SDL.h>

#include "platform/input/InputDevices.h"
#include "platform/input/SdlKeyTable.h"
#include "platform/window/EventObservers.h"

namespace platform {

namespace {

// Focus changes reach every device; true when the event was one.
bool TranslateFocus(const SDL_Event& event, InputDevice& device)
{
    if (event.type != SDL_WINDOWEVENT)
        return false;
    if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        device.OnFocusChanged(true);
        return true;
    }
    if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        device.OnFocusChanged(false);
        return true;
    }
    return false;
}

void Translate(const SDL_Event& event, KeyboardDevice& keyboard)
{
    if (TranslateFocus(event, keyboard))
        return;
    switch (event.type) {
    case SDL_KEYDOWN:
        // A key without a code of ours still says whose text follows.
        keyboard.OnKeyDown(KeyFromSdlScancode(event.key.keysym.scancode), event.key.repeat != 0);
        break;
    case SDL_KEYUP:
        if (std::uint8_t k = KeyFromSdlScancode(event.key.keysym.scancode))
            keyboard.OnKeyUp(k);
        break;
    case SDL_TEXTINPUT:
        keyboard.OnText(event.text.text);
        break;
    default:
        break;
    }
}

void Translate(const SDL_Event& event, MouseDevice& mouse)
{
    if (TranslateFocus(event, mouse))
        return;
    switch (event.type) {
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_ENTER: mouse.OnPointerInWindow(true); break;
        case SDL_WINDOWEVENT_LEAVE: mouse.OnPointerInWindow(false); break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED: mouse.OnClientSize(event.window.data1, event.window.data2); break;
        default: break;
        }
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.which != SDL_TOUCH_MOUSEID)
            mouse.OnMotion(event.motion.x, event.motion.y, event.motion.xrel, event.motion.yrel);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (event.button.which != SDL_TOUCH_MOUSEID) {
            const int b = MouseButtonFromSdl(event.button.button);
            if (b >= 0) {
                // A button event also says where the pointer is.
                mouse.OnMotion(event.button.x, event.button.y, 0, 0);
                mouse.OnButton(b, event.type == SDL_MOUSEBUTTONDOWN);
            }
        }
        break;
    case SDL_MOUSEWHEEL:
        if (event.wheel.which != SDL_TOUCH_MOUSEID)
            mouse.OnWheel(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y);
        break;
    default:
        break;
    }
}

}  // namespace

int StartSdlInput(KeyboardDevice& keyboard)
{
    return AddSdlEventObserver([&keyboard](const SDL_Event& e) { Translate(e, keyboard); });
}

int StartSdlInput(MouseDevice& mouse)
{
    return AddSdlEventObserver([&mouse](const SDL_Event& e) { Translate(e, mouse); });
}

void StopSdlInput(int id)
{
    RemoveSdlEventObserver(id);
}

void MouseDevice::SetWindow(void* window)
{
    auto* w = static_cast<SDL_Window*>(window);
    if (!w)
        return;
    int width = 0, height = 0, x = 0, y = 0;
    SDL_GetWindowSize(w, &width, &height);
    const bool over = SDL_GetMouseFocus() == w;
    if (over)
        SDL_GetMouseState(&x, &y);
    OnWindowState(width, height, over, x, y);
    // Away from the window with no button held, no motion arrives: the
    // pointer is then the global position minus the window's.
    std::lock_guard<std::mutex> g(m_mutex);
    m_windowQuery = [w](int& px, int& py) {
        int gx = 0, gy = 0, left = 0, top = 0;
        SDL_GetGlobalMouseState(&gx, &gy);
        SDL_GetWindowPosition(w, &left, &top);
        px = gx - left;
        py = gy - top;
        return true;
    };
}

}
