#pragma once
// Keyboard and mouse, sampled once per frame. For every device the manager
// keeps the state of this frame and of the previous one, so that any reader
// can tell down, pressed (down now, up before) and released (up now, down
// before) without events. It also keeps the cursor position in the window's
// client pixels and turns the keys that are down into typed characters.
//
// Main thread only, except for the mouse thread it owns (cMouseEventThread),
// which latches button presses between two frames.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Singletone.h"
#include "engine/core/cDelegate.h"
#include "platform/input/KeyCodes.h"

namespace platform {
class InputDevice;
class KeyboardDevice;
class MouseDevice;
}
class cMouseEventThread;
class cWin32Application;

// One device's double-buffered state: two 256-byte buffers, swapped by
// pointer at each sampling so the old current becomes previous without a copy.
class cInputSlot : public NoCopy {
public:
    static constexpr int kSize = 256;

    cInputSlot();
    ~cInputSlot() override;

    void Swap();
    std::uint8_t* current;
    std::uint8_t* previous;
};

class cInputManager : public Singletone<cInputManager> {
public:
    // The slots.
    static constexpr int kKeyboardSlot = 0; // 256 bytes by key code (KeyCodes.h): 0x80 down
    static constexpr int kCombinedSlot = 1; // kEnter, kAlt, kCtrl, kShift: 1 down
    static constexpr int kMouseSlot = 2;    // left, right, middle, extra: 1 down
    static constexpr int kSlotCount = 7;    // 3 to 6: joysticks, never present here
    // Bytes of the combined slot.
    static constexpr int kEnter = 0;
    static constexpr int kAlt = 1;
    static constexpr int kCtrl = 2;
    static constexpr int kShift = 3;

    cInputManager();
    ~cInputManager() override;

    // Opens the keyboard and the mouse on the application window, starts the
    // mouse thread and listens to the window's focus. Joysticks are not
    // available on this platform: asking for them leaves their slots empty.
    bool Init(bool useJoysticks);
    // Samples every device; dt is not used. Always true.
    bool Update(float dt);
    // Clears out, then appends the characters of every key down this frame in
    // ascending key-code order, but for the key leftOut (none when it is not
    // a key code); true when out is not empty.
    bool GetTypedText(std::u16string& out, int leftOut = -1);
    // The characters the key types, when it is down this frame; empty
    // otherwise, and for a key that types nothing.
    std::u16string GetKeyText(int key) const;
    // Everything typed between the previous sampling and this frame's, in
    // the order it was typed: each key's text once per press (a letter
    // typed twice in one frame counts twice), and a backspace character
    // ('\b') for each press of Backspace. Empty when nothing was typed.
    const std::u16string& GetTypedQueue() const { return m_typedQueue; }
    // Counts the samplings: readers that must take this frame's typed text
    // once whoever asks first tell frames apart by it.
    // Readable from any thread.
    unsigned GetFrameNumber() const { return m_frameNumber.load(std::memory_order_relaxed); }
    // Focus listener: true resumes the mouse thread, false pauses it.
    void OnFocus(bool focused);

    const cInputSlot& GetSlot(int slot) const { return m_slots[slot]; }
    // The three tests every reader applies to byte i of a slot.
    bool IsDown(int slot, int i) const;
    bool IsPressed(int slot, int i) const;
    bool IsReleased(int slot, int i) const;

    // Cursor position: x, y in client pixels (may lie outside the client
    // area), z always 0. In a frame that reports a mouse button pressed or
    // released, where the pointer was when that button went down or up.
    const float* GetCursorPosition() const { return m_cursor; }

    bool IsInitialized() const { return m_initialized; }
    cMouseEventThread* GetMouseThread() const { return m_mouseThread; }

private:
    void ReadCursor();

    cWin32Application* m_app;
    cMouseEventThread* m_mouseThread = nullptr;
    std::shared_ptr<platform::KeyboardDevice> m_keyboard;
    std::shared_ptr<platform::MouseDevice> m_mouse;
    std::shared_ptr<platform::InputDevice> m_devices[kSlotCount];
    cInputSlot m_slots[kSlotCount];
    float m_cursor[3] = {0.0f, 0.0f, 0.0f};
    std::u16string m_typedQueue;
    std::atomic<unsigned> m_frameNumber{0};
    cSharedPtr<cDelegate<bool>> m_focusListener;
    bool m_initialized = false;
};
