#include "platform/input/InputDevices.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/common/Utf.h"
#include "platform/input/SdlInput.h"
#include "platform/input/WaitableEvent.h"
#include "platform/window/Letterbox.h"

namespace platform {

// ---------------------------------------------------------------- InputDevice

InputDevice::InputDevice() = default;

InputDevice::~InputDevice()
{
    DetachFromPump();
}

void InputDevice::DetachFromPump()
{
    if (m_observerId > 0)
        StopSdlInput(m_observerId);
    m_observerId = -1;
}

bool InputDevice::Acquire()
{
    std::lock_guard<std::mutex> g(m_mutex);
    if (!m_focused)
        return false;
    m_acquired = true;
    return true;
}

void InputDevice::Unacquire()
{
    std::lock_guard<std::mutex> g(m_mutex);
    m_acquired = false;
}

bool InputDevice::IsAcquired() const
{
    std::lock_guard<std::mutex> g(m_mutex);
    return m_acquired;
}

void InputDevice::OnFocusChanged(bool focused)
{
    std::lock_guard<std::mutex> g(m_mutex);
    m_focused = focused;
    if (!focused) {
        // What is released while another window has the focus is never seen:
        // start again from nothing held.
        m_acquired = false;
        ClearLocked();
    }
}

bool InputDevice::HasFocus() const
{
    std::lock_guard<std::mutex> g(m_mutex);
    return m_focused;
}

// ------------------------------------------------------------- KeyboardDevice

namespace {
// Keys whose typed character is a control character rather than text input.
char16_t ControlCharacter(std::uint8_t k)
{
    switch (k) {
    case key::Enter:
    case key::KeypadEnter: return u'\r';
    case key::Backspace: return u'\b';
    case key::Tab: return u'\t';
    case key::Escape: return 0x1B;
    default: return 0;
    }
}
}

KeyboardDevice::KeyboardDevice(bool attachToPump)
{
    if (attachToPump)
        m_observerId = StartSdlInput(*this);
}

KeyboardDevice::~KeyboardDevice()
{
    DetachFromPump();
}

bool KeyboardDevice::GetDeviceState(void* out, std::size_t size)
{
    std::lock_guard<std::mutex> g(m_mutex);
    if (!m_acquired || !out || size != kStateSize)
        return false;
    auto* bytes = static_cast<std::uint8_t*>(out);
    for (std::size_t k = 0; k < kStateSize; ++k) {
        const bool down = m_held[k] || m_latched[k];
        bytes[k] = down ? 0x80 : 0;
        m_readText[k] = down ? m_text[k] : KeyText{};
        m_latched[k] = false;
        if (!m_held[k])
            m_text[k] = KeyText{}; // its press has been seen now
    }
    m_readTyped.swap(m_typed);
    m_typed.clear();
    return true;
}

void KeyboardDevice::GetTypedQueue(std::u16string& out) const
{
    std::lock_guard<std::mutex> g(m_mutex);
    out = m_readTyped;
}

int KeyboardDevice::GetKeyText(std::uint8_t key, char16_t* out, int capacity) const
{
    if (!out || capacity <= 0)
        return 0;
    std::lock_guard<std::mutex> g(m_mutex);
    const KeyText& t = m_readText[key];
    const int n = std::min(t.count, capacity);
    std::copy(t.units, t.units + n, out);
    return n;
}

void KeyboardDevice::OnKeyDown(std::uint8_t k, bool repeat)
{
    std::lock_guard<std::mutex> g(m_mutex);
    if (!m_focused)
        return;
    m_textRepeat = repeat;
    if (k == 0) {
        m_textKey = 0; // its text is typed, but belongs to no key of ours
        return;
    }
    m_held[k] = true;
    m_latched[k] = true;
    if (k == key::Backspace && !repeat)
        AppendTypedLocked(u"\b", 1);
    if (char16_t c = ControlCharacter(k)) {
        m_text[k] = KeyText{};
        m_text[k].units[0] = c;
        m_text[k].count = 1;
        m_textKey = 0;
    } else {
        // The text input that follows (if any) says what this key types now,
        // with the shift state of this moment; a key that types nothing has none.
        m_text[k] = KeyText{};
        m_textKey = k;
        m_textFresh = true;
    }
}

void KeyboardDevice::OnKeyUp(std::uint8_t k)
{
    if (k == 0)
        return;
    std::lock_guard<std::mutex> g(m_mutex);
    m_held[k] = false;
    if (m_textKey == k) {
        m_textKey = 0;
        m_textRepeat = false;
    }
    if (!m_latched[k])
        m_text[k] = KeyText{};
}

void KeyboardDevice::OnText(const char* utf8)
{
    std::lock_guard<std::mutex> g(m_mutex);
    if (!m_focused)
        return;
    if (!m_textRepeat) {
        // Typed once, whichever key (if any) it came from.
        char16_t units[64]; // one text event holds at most 31 bytes
        AppendTypedLocked(units, Utf8ToUtf16Units(utf8, units, int(std::size(units))));
    }
    if (m_textKey == 0 || !(m_held[m_textKey] || m_latched[m_textKey]))
        return; // text without a key (input methods) has no key to belong to
    KeyText& t = m_text[m_textKey];
    if (m_textFresh)
        t = KeyText{};
    m_textFresh = false;
    t.count += Utf8ToUtf16Units(utf8, t.units + t.count, kMaxKeyText - t.count);
}

void KeyboardDevice::ClearLocked()
{
    std::fill(std::begin(m_held), std::end(m_held), false);
    std::fill(std::begin(m_latched), std::end(m_latched), false);
    std::fill(std::begin(m_text), std::end(m_text), KeyText{});
    m_textKey = 0;
    m_textRepeat = false;
    m_typed.clear();
    m_readTyped.clear();
}

void KeyboardDevice::AppendTypedLocked(const char16_t* units, int count)
{
    if (count <= 0 || m_typed.size() >= kMaxTypedQueue)
        return;
    std::size_t n = std::min(std::size_t(count), kMaxTypedQueue - m_typed.size());
    // A surrogate pair is kept whole or dropped whole.
    if (n < std::size_t(count) && n > 0 && units[n - 1] >= 0xD800 && units[n - 1] < 0xDC00)
        --n;
    m_typed.append(units, n);
}

// ---------------------------------------------------------------- MouseDevice

MouseDevice::MouseDevice(bool attachToPump)
{
    if (attachToPump)
        m_observerId = StartSdlInput(*this);
}

MouseDevice::~MouseDevice()
{
    DetachFromPump();
    SetEventNotification(nullptr);
}

bool MouseDevice::GetDeviceState(void* out, std::size_t size)
{
    std::lock_guard<std::mutex> g(m_mutex);
    if (!m_acquired || !out || size != sizeof(MouseState))
        return false;
    MouseState s;
    s.x = m_dx;
    s.y = m_dy;
    s.z = m_dz;
    for (int b = 0; b < key::MouseButtonCount; ++b) {
        s.buttons[b] = (m_held[b] || m_latched[b]) ? 0x80 : 0;
        m_latched[b] = false;
    }
    m_dx = m_dy = m_dz = 0;
    std::memcpy(out, &s, sizeof s);
    return true;
}

void MouseDevice::SetEventNotification(WaitableEvent* event)
{
    std::lock_guard<std::mutex> g(m_mutex);
    m_notify = event;
}

void MouseDevice::OnWindowState(int width, int height, bool pointerOver, int x, int y)
{
    std::lock_guard<std::mutex> g(m_mutex);
    m_width = std::max(width, 0);
    m_height = std::max(height, 0);
    if (pointerOver) {
        m_pointerInWindow = true;
        m_x = x;
        m_y = y;
    }
}

namespace {

// A point in the window's pixels as the back buffer shows it (the letterbox
// taken away), rounded down.
void ToBackBuffer(int wx, int wy, int width, int height, int& x, int& y)
{
    int bufferWidth = 0, bufferHeight = 0;
    GetPresentedBufferSize(bufferWidth, bufferHeight);
    double bx = wx, by = wy;
    if (width > 0 && height > 0)
        WindowToBackBuffer(bufferWidth, bufferHeight, width, height, wx, wy, bx, by);
    x = int(std::floor(bx));
    y = int(std::floor(by));
}

} // namespace

void MouseDevice::GetCursorPos(int& x, int& y) const
{
    PointerQuery query;
    int wx = 0, wy = 0, width = 0, height = 0;
    bool away = false;
    {
        std::lock_guard<std::mutex> g(m_mutex);
        wx = m_x;
        wy = m_y;
        width = m_width;
        height = m_height;
        // No motion arrives while the pointer is away without a held button.
        away = !m_pointerInWindow && !std::any_of(std::begin(m_held), std::end(m_held), [](bool b) { return b; });
        query = m_pointerQuery ? m_pointerQuery : m_windowQuery;
    }
    if (away && query) {
        int px = 0, py = 0;
        if (query(px, py)) {
            wx = px;
            wy = py;
        }
    }
    ToBackBuffer(wx, wy, width, height, x, y);
}

bool MouseDevice::GetButtonPoint(int button, bool down, bool take, int& x, int& y)
{
    if (button < 0 || button >= key::MouseButtonCount)
        return false;
    int wx = 0, wy = 0, width = 0, height = 0;
    {
        std::lock_guard<std::mutex> g(m_mutex);
        ButtonPoint& point = m_points[button][down ? 1 : 0];
        if (!point.fresh)
            return false;
        if (take)
            point.fresh = false;
        wx = point.x;
        wy = point.y;
        width = m_width;
        height = m_height;
    }
    ToBackBuffer(wx, wy, width, height, x, y);
    return true;
}

void MouseDevice::SetPointerQuery(PointerQuery query)
{
    std::lock_guard<std::mutex> g(m_mutex);
    m_pointerQuery = std::move(query);
}

bool MouseDevice::IsCursorInClient() const
{
    std::lock_guard<std::mutex> g(m_mutex);
    return m_focused && m_pointerInWindow && InClientLocked();
}

bool MouseDevice::InClientLocked() const
{
    if (m_width <= 0 || m_height <= 0)
        return true; // size unknown: trust the pointer's enter and leave
    return m_x >= 0 && m_y >= 0 && m_x < m_width && m_y < m_height;
}

void MouseDevice::OnButton(int button, bool down)
{
    if (button < 0 || button >= key::MouseButtonCount)
        return;
    std::lock_guard<std::mutex> g(m_mutex);
    if (!m_focused)
        return;
    // Only a change has a place: an up without a down before it (or a
    // repeated down) tells nothing. A press makes any earlier release's
    // place stale.
    if (m_held[button] != down) {
        m_points[button][down ? 1 : 0] = ButtonPoint{m_x, m_y, true};
        if (down)
            m_points[button][0].fresh = false;
    }
    m_held[button] = down;
    if (down)
        m_latched[button] = true;
    Notify();
}

void MouseDevice::OnMotion(int x, int y, int dx, int dy)
{
    std::lock_guard<std::mutex> g(m_mutex);
    const bool moved = x != m_x || y != m_y || dx != 0 || dy != 0;
    m_x = x;
    m_y = y;
    // Motion arrives only over the window, or while a held button captures
    // the mouse: then the position itself tells whether it is over the client.
    m_pointerInWindow = x >= 0 && y >= 0 && InClientLocked();
    if (!m_focused)
        return;
    m_dx += dx;
    m_dy += dy;
    if (moved)
        Notify();
}

void MouseDevice::OnWheel(int notches)
{
    std::lock_guard<std::mutex> g(m_mutex);
    if (!m_focused || notches == 0)
        return;
    m_dz += notches * 120;
    Notify();
}

void MouseDevice::OnPointerInWindow(bool inside)
{
    std::lock_guard<std::mutex> g(m_mutex);
    m_pointerInWindow = inside;
    if (m_focused)
        Notify();
}

void MouseDevice::OnClientSize(int width, int height)
{
    std::lock_guard<std::mutex> g(m_mutex);
    m_width = std::max(width, 0);
    m_height = std::max(height, 0);
}

void MouseDevice::ClearLocked()
{
    std::fill(std::begin(m_held), std::end(m_held), false);
    std::fill(std::begin(m_latched), std::end(m_latched), false);
    for (auto& points : m_points)
        points[0] = points[1] = ButtonPoint{};
    m_dx = m_dy = m_dz = 0;
}

void MouseDevice::Notify()
{
    // Under the device lock, so that no Set can follow SetEventNotification(nullptr).
    if (m_notify)
        m_notify->Set();
}

}
