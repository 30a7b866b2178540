#include "engine/input/cMouseEventThread.h"

#include "engine/app/cWin32Application.h"

bool ReadInputDevice(platform::InputDevice& device, void* target, std::size_t size)
{
    if (device.GetDeviceState(target, size))
        return true;
    for (int attempt = 0; attempt < 5; ++attempt) {
        device.Acquire();
        if (device.GetDeviceState(target, size))
            return true;
    }
    return false;
}

cMouseEventThread::cMouseEventThread(std::shared_ptr<platform::MouseDevice> mouse, const cWin32Application* app)
    : m_mouse(std::move(mouse)), m_app(app)
{
    if (m_mouse)
        m_mouse->SetEventNotification(&m_event);
    Reset();
}

cMouseEventThread::~cMouseEventThread()
{
    // The thread may wait for a change with no time-out: ask it to stop, wake
    // it, and wait for it before the event, the lock and the latches go.
    RequestStop();
    m_event.Set();
    StopAndJoin();
    if (m_mouse)
        m_mouse->SetEventNotification(nullptr);
}

void cMouseEventThread::Run()
{
    // The suspend check sits here, between passes and outside the lock.
    while (WaitWhileSuspended()) {
        m_event.Wait();
        if (IsStopRequested())
            break;
        if (IsSuspended())
            continue; // the change came in while pausing: wait at the top
        if (!m_app || !m_app->IsFocused())
            continue;
        cMouseEventThread::Guard guard(m_lock);
        if (IsCursorInside()) {
            if (m_pollHook)
                m_pollHook();
            Poll();
            ++m_polls;
        }
    }
}

void cMouseEventThread::Poll()
{
    cMouseEventThread::Guard guard(m_lock);
    if (!m_mouse)
        return;
    platform::MouseState state;
    if (!ReadInputDevice(*m_mouse, &state, sizeof state))
        return; // a failed read latches nothing
    for (int b = 0; b < kButtons; ++b)
        if (state.buttons[b] != 0)
            m_latched[b] = state.buttons[b];
}

void cMouseEventThread::Reset()
{
    cMouseEventThread::Guard guard(m_lock);
    if (!IsCursorInside())
        return; // outside, a held button keeps its latch until the cursor is back
    for (auto& b : m_latched)
        b = 0;
    Poll();
}

bool cMouseEventThread::IsCursorInside() const
{
    if (!m_mouse || !m_app || !m_app->IsFocused())
        return false;
    return m_mouse->IsCursorInClient();
}

std::uint8_t cMouseEventThread::GetLatched(int button) const
{
    if (button < 0 || button >= kButtons)
        return 0;
    cMouseEventThread::Guard guard(m_lock);
    return m_latched[button];
}

void cMouseEventThread::SetPollHook(std::function<void()> hook)
{
    cMouseEventThread::Guard guard(m_lock);
    m_pollHook = std::move(hook);
}
