#pragma once
// The mouse thread: wakes whenever the mouse device reports a change and,
// while the application has the focus and the cursor is over the client area,
// reads the mouse and latches every button it finds down. The input manager's
// update takes the latches once per frame and resets them, so a click that
// starts and ends between two frames is still seen.
//
// Pausing is cooperative: the thread checks its suspend count only between
// passes, never while it holds its lock, so pausing it can never leave the lock
// taken. The destructor stops and joins the thread even while it waits for a
// change without a time-out.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "engine/core/cThread.h"

class cWin32Application;
#include "platform/input/InputDevices.h"
#include "platform/input/WaitableEvent.h"

class cMouseEventThread : public cThread {
public:
    static constexpr int kButtons = platform::key::MouseButtonCount;
    // The lock of the latched buttons: re-entrant (the update holds it while
    // it resets, which polls), always entered through a scoped guard.
    using Lock = std::recursive_mutex;
    using Guard = std::lock_guard<Lock>;

    // Registers the change notification with the device and resets the
    // latches once. Created suspended: the owner resumes it. The application
    // (whose focus flag it reads) must outlive the thread.
    cMouseEventThread(std::shared_ptr<platform::MouseDevice> mouse, const cWin32Application* app);
    ~cMouseEventThread() override;

    void Run() override;

    // Reads the mouse and latches the buttons that are down (never clears a latch).
    void Poll();
    // When the cursor is over the client area: clears the latches and polls
    // once, so a button still held is latched again at once.
    void Reset();
    // The application has the focus and the cursor is over its client area.
    bool IsCursorInside() const;

    Lock& GetLock() { return m_lock; }
    // Latched byte of a button (bit 7 set when latched); read under GetLock.
    std::uint8_t GetLatched(int button) const;

    // Passes in which the thread itself polled (for tests and diagnostics).
    int GetPollCount() const { return m_polls.load(); }
    // Called by the thread under its lock right before each of its own polls
    // (tests use it to hold the thread inside the lock).
    void SetPollHook(std::function<void()> hook);

private:
    platform::WaitableEvent m_event;
    std::shared_ptr<platform::MouseDevice> m_mouse;
    const cWin32Application* m_app;
    std::uint8_t m_latched[kButtons] = {0, 0, 0, 0};
    mutable Lock m_lock;
    std::atomic<int> m_polls{0};
    std::function<void()> m_pollHook;
};

// Reads a device by the engine's rule: when a read fails, acquire and read
// again, up to five times; false when every read failed (target untouched).
bool ReadInputDevice(platform::InputDevice& device, void* target, std::size_t size);
