#pragma once
// Scripted keyboard, mouse and window events, built as the window's pump would
// take them from SDL. Tests and automated runs use it without SDL headers.
//
// Target::Observers hands each event straight to the pump's event observers
// (no display needed); Target::SdlQueue pushes it into SDL's event queue, where
// the window's real pump takes it (needs SDL's video subsystem).

#include <cstdint>

namespace platform {

class InputEventScript {
public:
    enum class Target { Observers, SdlQueue };

    explicit InputEventScript(Target target = Target::Observers) : m_target(target) {}

    // A key by key code (KeyCodes.h); repeat marks the keyboard's auto-repeat.
    void Key(std::uint8_t key, bool down, bool repeat = false);
    // Press and release.
    void Tap(std::uint8_t key);
    // Text input, as the window's text input gives it after a key went down.
    void Text(const char* utf8);
    // A key going down that types text, then that text.
    void TypeKey(std::uint8_t key, const char* utf8);

    // Mouse button by byte index (0 left, 1 right, 2 middle, 3 extra) at the
    // current scripted position.
    void MouseButton(int button, bool down);
    void Click(int button);
    // Moves the pointer to (x, y) in client pixels.
    void MouseMove(int x, int y);
    void MouseWheel(int notches);

    void FocusGained();
    void FocusLost();
    void PointerEnter();
    void PointerLeave();
    void ClientSize(int width, int height);

    // False when an event could not be delivered (SDL's queue refused it).
    bool Ok() const { return m_ok; }

private:
    void Window(int windowEvent, int data1, int data2);
    template <class E> void Deliver(E& event);

    Target m_target;
    int m_x = 0;
    int m_y = 0;
    bool m_ok = true;
};

}
