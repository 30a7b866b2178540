#include "engine/input/cInputManager.h"

#include <algorithm>
#include <cstring>

#include "engine/app/cWin32Application.h"
#include "engine/core/cLog.h"
#include "engine/input/cMouseEventThread.h"
#include "platform/input/InputDevices.h"

// ------------------------------------------------------------------ cInputSlot

cInputSlot::cInputSlot() : current(new std::uint8_t[kSize]), previous(new std::uint8_t[kSize])
{
    std::memset(current, 0, kSize);
    std::memset(previous, 0, kSize);
}

cInputSlot::~cInputSlot()
{
    delete[] current;
    delete[] previous;
}

void cInputSlot::Swap()
{
    std::swap(current, previous);
}

// --------------------------------------------------------------- cInputManager

cInputManager::cInputManager()
    // The application is made first, so that it is also deleted after this
    // manager: the mouse thread reads its focus flag until it is joined here.
    : m_app(cWin32Application::GetInstance())
{
}

cInputManager::~cInputManager()
{
    if (!m_focusListener.IsEmpty())
        m_app->RemoveFocusListener(m_focusListener);
    // The thread goes first: it ends before its event and its lock go.
    delete m_mouseThread;
    m_mouseThread = nullptr;
    for (auto& device : m_devices) {
        if (device)
            device->Unacquire();
        device.reset(); // slots 0 and 1 share the keyboard
    }
    m_keyboard.reset();
    m_mouse.reset();
}

bool cInputManager::Init(bool useJoysticks)
{
    if (m_initialized)
        return true; // once: a second call would start a second mouse thread

    // Every device follows the events the window's pump takes; the client
    // area is the application window's.
    m_keyboard = std::make_shared<platform::KeyboardDevice>();
    m_devices[kKeyboardSlot] = m_keyboard;
    m_devices[kCombinedSlot] = m_keyboard;
    m_mouse = std::make_shared<platform::MouseDevice>();
    m_mouse->SetWindow(m_app->GetWindow());
    m_devices[kMouseSlot] = m_mouse;

    m_mouseThread = new cMouseEventThread(m_mouse, m_app);

    if (useJoysticks)
        LOG_INFO("%s", "Joysticks are not supported; their input slots stay empty");

    ReadCursor();
    m_mouseThread->Resume();
    m_focusListener = MakeDelegate(this, &cInputManager::OnFocus);
    m_app->AddFocusListener(m_focusListener);
    m_initialized = true;
    return true;
}

bool cInputManager::Update(float)
{
    m_frameNumber.fetch_add(1, std::memory_order_relaxed);
    // 1. Keyboard, and what was typed since the last frame.
    m_typedQueue.clear();
    if (m_devices[kKeyboardSlot]) {
        cInputSlot& keys = m_slots[kKeyboardSlot];
        keys.Swap();
        if (!ReadInputDevice(*m_devices[kKeyboardSlot], keys.current, cInputSlot::kSize)) {
            // Nothing known about this frame: keep the last state, so that a
            // failed read neither presses nor releases anything.
            std::memcpy(keys.current, keys.previous, cInputSlot::kSize);
        } else if (m_keyboard) {
            m_keyboard->GetTypedQueue(m_typedQueue);
        }
    }

    // 2. Enter, Alt, Ctrl and Shift, whichever of the pair is down.
    if (m_devices[kCombinedSlot]) {
        const std::uint8_t* k = m_slots[kKeyboardSlot].current;
        cInputSlot& combined = m_slots[kCombinedSlot];
        combined.Swap();
        combined.current[kEnter] = (k[platform::key::Enter] || k[platform::key::KeypadEnter]) ? 1 : 0;
        combined.current[kAlt] = (k[platform::key::LeftAlt] || k[platform::key::RightAlt]) ? 1 : 0;
        combined.current[kCtrl] = (k[platform::key::LeftCtrl] || k[platform::key::RightCtrl]) ? 1 : 0;
        combined.current[kShift] = (k[platform::key::LeftShift] || k[platform::key::RightShift]) ? 1 : 0;
    }

    // 3. Mouse buttons from the thread's latches.
    if (m_devices[kMouseSlot] && m_mouseThread) {
        cMouseEventThread::Guard guard(m_mouseThread->GetLock());
        // What the pump delivered before this frame belongs to this frame,
        // whether or not the mouse thread has run since.
        if (m_mouseThread->IsCursorInside())
            m_mouseThread->Poll();
        cInputSlot& mouse = m_slots[kMouseSlot];
        mouse.Swap();
        const bool inside = m_mouseThread->IsCursorInside();
        for (int b = 0; b < cMouseEventThread::kButtons; ++b) {
            mouse.current[b] = (m_mouseThread->GetLatched(b) & 0x80) ? 1 : 0;
            // A held button is latched again at every frame, so one that came
            // up since the last frame (and was not pressed again) still reads
            // down: over the client area its release belongs to this frame.
            int x = 0, y = 0;
            if (inside && mouse.current[b] && mouse.previous[b] && m_mouse &&
                m_mouse->GetButtonPoint(b, false, false, x, y))
                mouse.current[b] = 0;
        }
        m_mouseThread->Reset();
    }

    // 4. Cursor: where the pointer is, except in a frame that reports a
    //    mouse button going down or up: there it is where the pointer was
    //    when the button changed, so that a click is judged where it was
    //    made though the pointer may have moved on before the frame came.
    ReadCursor();
    if (m_devices[kMouseSlot] && m_mouse) {
        const cInputSlot& mouse = m_slots[kMouseSlot];
        bool placed = false;
        for (int b = 0; b < cMouseEventThread::kButtons; ++b) {
            if (mouse.current[b] == mouse.previous[b])
                continue;
            // Every reported change is taken, so none is left to a later
            // frame; the first button's place counts.
            int x = 0, y = 0;
            if (m_mouse->GetButtonPoint(b, mouse.current[b] != 0, true, x, y) && !placed) {
                m_cursor[0] = static_cast<float>(x);
                m_cursor[1] = static_cast<float>(y);
                placed = true;
            }
        }
    }
    return true;
}

void cInputManager::ReadCursor()
{
    if (!m_mouse)
        return;
    int x = 0, y = 0;
    m_mouse->GetCursorPos(x, y);
    m_cursor[0] = static_cast<float>(x);
    m_cursor[1] = static_cast<float>(y);
    m_cursor[2] = 0.0f;
}

bool cInputManager::GetTypedText(std::u16string& out, int leftOut)
{
    out.clear();
    for (int code = 0; code < cInputSlot::kSize; ++code)
        if (code != leftOut)
            out += GetKeyText(code);
    return !out.empty();
}

std::u16string cInputManager::GetKeyText(int key) const
{
    if (!m_keyboard || key < 0 || key >= cInputSlot::kSize || !m_slots[kKeyboardSlot].current[key])
        return std::u16string();
    char16_t buffer[platform::KeyboardDevice::kMaxKeyText];
    const int n = m_keyboard->GetKeyText(static_cast<std::uint8_t>(key), buffer, platform::KeyboardDevice::kMaxKeyText);
    return std::u16string(buffer, buffer + std::max(n, 0));
}

void cInputManager::OnFocus(bool focused)
{
    if (!m_mouseThread)
        return;
    if (focused) {
        // Resume only what a focus loss paused: focus-gained is also told
        // repeatedly while the device restores itself.
        if (m_mouseThread->IsSuspended())
            m_mouseThread->Resume();
    } else if (!m_mouseThread->IsSuspended()) {
        m_mouseThread->Suspend();
    }
}

bool cInputManager::IsDown(int slot, int i) const
{
    if (slot < 0 || slot >= kSlotCount || i < 0 || i >= cInputSlot::kSize)
        return false;
    return m_slots[slot].current[i] != 0;
}

bool cInputManager::IsPressed(int slot, int i) const
{
    if (slot < 0 || slot >= kSlotCount || i < 0 || i >= cInputSlot::kSize)
        return false;
    const cInputSlot& s = m_slots[slot];
    return s.current[i] != s.previous[i] && s.current[i] != 0;
}

bool cInputManager::IsReleased(int slot, int i) const
{
    if (slot < 0 || slot >= kSlotCount || i < 0 || i >= cInputSlot::kSize)
        return false;
    const cInputSlot& s = m_slots[slot];
    return s.current[i] != s.previous[i] && s.current[i] == 0;
}
