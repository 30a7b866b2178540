#pragma once
// The system keyboard and mouse as the input manager reads them: a device is
// acquired while the window has the focus, and a read gives the whole state at
// once. Both are fed through their On... calls: from the window's event pump
// (SdlInput.cpp turns each SDL event the pump takes into those calls) or, in
// tests and scripted runs, directly. Nothing here knows SDL.
//
// A key or button that went down since the previous read reads as down once
// even if it is already up again, so a press shorter than a frame is never lost.
// Every call may come from any thread; each device has its own lock.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "platform/input/KeyCodes.h"

namespace platform {

class WaitableEvent;

// The mouse's read state: motion since the previous read (the wheel in
// z, 120 per notch) and one byte per button (0x80 down).
struct MouseState {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t z = 0;
    std::uint8_t buttons[key::MouseButtonCount] = {0, 0, 0, 0};
};
static_assert(sizeof(MouseState) == 16, "the mouse state is 16 bytes");

class InputDevice {
public:
    InputDevice();
    virtual ~InputDevice();
    InputDevice(const InputDevice&) = delete;
    InputDevice& operator=(const InputDevice&) = delete;

    // Succeeds only while the window has the focus (a foreground device).
    bool Acquire();
    void Unacquire();
    bool IsAcquired() const;
    // Fails (target untouched) when not acquired or when size is not the device's state size.
    virtual bool GetDeviceState(void* out, std::size_t size) = 0;

    // Window focus: losing it drops the acquisition and forgets what was held.
    void OnFocusChanged(bool focused);
    bool HasFocus() const;

protected:
    virtual void ClearLocked() = 0;
    // Ends the pump's calls (derived destructors call it first thing).
    void DetachFromPump();

    mutable std::mutex m_mutex;
    bool m_focused = true; // the game starts focused; focus events correct it
    bool m_acquired = false;

    int m_observerId = -1; // the pump's observer, while attached
};

class KeyboardDevice : public InputDevice {
public:
    static constexpr std::size_t kStateSize = 256;
    static constexpr int kMaxKeyText = 10; // UTF-16 units per key

    // attachToPump: fed by the window's event pump from construction to destruction.
    explicit KeyboardDevice(bool attachToPump = true);
    ~KeyboardDevice() override;

    // 256 bytes by key code: 0x80 down, 0 up.
    bool GetDeviceState(void* out, std::size_t size) override;
    // The characters the key typed as of the last read (shift and lock states
    // included): up to capacity units into out, returns the count; 0 for keys
    // that type nothing or were up at that read.
    int GetKeyText(std::uint8_t key, char16_t* out, int capacity) const;
    // Everything typed between the read before the last one and the last
    // one, in the order it was typed: the text of every key that went down
    // (a letter typed twice counts twice; the keyboard's own auto-repeat
    // adds nothing) and a backspace character for every press of Backspace.
    // At most kMaxTypedQueue units; what comes beyond that is dropped.
    static constexpr std::size_t kMaxTypedQueue = 256;
    void GetTypedQueue(std::u16string& out) const;

    // Code 0 is a key without a code of ours: it has no state, but the text
    // it types still counts. repeat marks the keyboard's own auto-repeat.
    void OnKeyDown(std::uint8_t key, bool repeat = false);
    void OnKeyUp(std::uint8_t key);
    // Text the last key that went down produced (UTF-8, as the window's text input gives it).
    void OnText(const char* utf8);

private:
    struct KeyText {
        char16_t units[kMaxKeyText] = {};
        int count = 0;
    };
    void ClearLocked() override;
    void AppendTypedLocked(const char16_t* units, int count);

    bool m_held[kStateSize] = {};
    bool m_latched[kStateSize] = {};
    KeyText m_text[kStateSize];     // live, since the key went down
    KeyText m_readText[kStateSize]; // as of the last read
    std::uint8_t m_textKey = 0;     // the key the next text belongs to
    bool m_textFresh = false;       // the next text replaces that key's text
    bool m_textRepeat = false;      // the next text comes from an auto-repeat
    std::u16string m_typed;         // typed since the last read
    std::u16string m_readTyped;     // typed before the last read
};

class MouseDevice : public InputDevice {
public:
    // attachToPump: fed by the window's event pump from construction to destruction.
    explicit MouseDevice(bool attachToPump = true);
    ~MouseDevice() override;

    // A MouseState (16 bytes); the motion starts again from zero after each read.
    bool GetDeviceState(void* out, std::size_t size) override;
    // Set on every motion, button and wheel change while the window has the focus.
    void SetEventNotification(WaitableEvent* event);

    // Takes the client size and whether the pointer is over it from the
    // window (the application window as platform/window hands it out), and
    // asks the window for the pointer while it is away.
    void SetWindow(void* window);
    // Cursor in back-buffer pixels (see platform/window/Letterbox.h), also
    // when the pointer is outside the window: then negative or beyond the
    // size. While the pointer is away from the window and no button captures
    // it, the position comes from the pointer query (below).
    void GetCursorPos(int& x, int& y) const;
    // Where the pointer is relative to the window's client area, wherever it
    // is on the screen; false when that cannot be told. By default the window
    // given to SetWindow answers: the global pointer position minus its own; tests
    // give their own.
    using PointerQuery = std::function<bool(int& x, int& y)>;
    void SetPointerQuery(PointerQuery query);
    // The window has the focus and the cursor is over its client area.
    bool IsCursorInClient() const;
    // Where the pointer was, in back-buffer pixels as GetCursorPos gives it,
    // when the button last went down (down true) or up: true with the place
    // until it is taken (take true forgets it; so does a focus loss), false
    // when the button has not gone that way since.
    bool GetButtonPoint(int button, bool down, bool take, int& x, int& y);

    void OnButton(int button, bool down);
    void OnMotion(int x, int y, int dx, int dy);
    void OnWheel(int notches);
    void OnPointerInWindow(bool inside);
    void OnClientSize(int width, int height);
    // What the window says when the device is given it: its client size, and
    // where the pointer is when it is over the window.
    void OnWindowState(int width, int height, bool pointerOver, int x, int y);

private:
    void ClearLocked() override;
    void Notify();
    bool InClientLocked() const;

    // The window's pointer at a button's change, until it is taken.
    struct ButtonPoint {
        int x = 0, y = 0;
        bool fresh = false;
    };

    bool m_held[key::MouseButtonCount] = {};
    bool m_latched[key::MouseButtonCount] = {};
    ButtonPoint m_points[key::MouseButtonCount][2]; // [button][went down]
    std::int32_t m_dx = 0, m_dy = 0, m_dz = 0;
    int m_x = 0, m_y = 0;
    int m_width = 0, m_height = 0; // 0: not known, no bounds check
    bool m_pointerInWindow = false;
    PointerQuery m_pointerQuery;
    PointerQuery m_windowQuery; // the window's own answer (SetWindow)
    WaitableEvent* m_notify = nullptr;
};

}
