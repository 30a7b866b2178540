#pragma once
// The application window and the main loop: owns the program's only window,
// answers its messages, tells listeners when the application gains or loses
// the focus, routes the close request to the game's handler (a termination
// signal ends the loop without it), and drives the game object: device
// check, update with the frame time, render.
// Everything except GetTime runs on the main thread.

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/app/cAppParams.h"
#include "engine/app/cGameInterface.h"
#include "engine/core/Singletone.h"
#include "engine/core/cDelegate.h"
#include "platform/system/Clock.h"
#include "platform/system/InstanceLock.h"
#include "platform/window/Window.h"
#include "platform/window/WindowMessages.h"

class cWin32Application : public Singletone<cWin32Application> {
public:
    using Handler = cSharedPtr<cDelegate<bool>>;
    using CursorHandle = platform::CursorHandle;

    cWin32Application();
    ~cWin32Application() override;

    // Makes the window. False, without a log line, when another instance holds
    // the single-instance lock; false with a logged warning when a running
    // copy (of another runtime folder: another login on the same home) holds
    // params' data folder; false with a logged error when the window cannot
    // be made. Either lock that cannot be taken for another reason is
    // logged with its reason and the program starts without it.
    bool Create(const cAppParams& params, const char* className, const char* title);
    // The main loop; returns the exit code of the message that ended it (0 normally).
    int Run(cGameInterface* game);
    // Ends the loop after the current pass.
    void Quit();
    // Seconds of the high-resolution clock. Any thread.
    double GetTime() const;
    // Windowed: client area width x height at (x, y). Full screen: the window
    // covers the screen and is not moved. Always true.
    bool SetDisplayMode(int x, int y, int width, int height, bool fullScreen);
    // Applies the cursor now and on every return of the pointer; returns the
    // cursor shown before. A null cursor hides the pointer.
    CursorHandle SetCursor(CursorHandle cursor);
    // Shows or hides the pointer: a flag, so one show undoes any number of hides.
    void ShowCursor(bool visible);
    // The cursor is about to be freed: the window stops applying it.
    void ForgetCursor(CursorHandle cursor)
    {
        if (m_cursor == cursor)
            m_cursor = nullptr;
    }
    void SetTitle(const std::string& title);
    void SetTitleW(const std::u16string& title);
    // The title set last (UTF-8; empty before the first SetTitle).
    const std::string& GetTitle() const { return m_title; }
    // Replaces the close handler; an empty handle removes it. The handler gets
    // the quit flag's value and decides what closing means.
    void SetCloseHandler(const Handler& handler);
    // Appends the handle unless an equal one is already registered.
    void AddFocusListener(const Handler& listener);
    // Removes the first equal handle; nothing when there is none.
    void RemoveFocusListener(const Handler& listener);

    // Handles one message (the window procedure); returns its result.
    int64_t WindowProc(const platform::WindowMessage& message);

    // The application window (null before Create), for the graphics device and input.
    void* GetWindow() const { return platform::GetSdlWindow(); }
    const cAppParams& GetParams() const { return m_params; }
    bool IsFocused() const { return m_focused.load(std::memory_order_acquire); }
    bool IsRunning() const { return m_running; }
    bool IsQuit() const { return m_quit; }
    bool IsFullScreen() const { return m_fullScreen; }
    int GetClientWidth() const { return m_clientWidth; }
    int GetClientHeight() const { return m_clientHeight; }
    size_t GetFocusListenerCount() const { return m_focusListeners.size(); }

    // Replace the message queue and the clock (tests drive Run without a
    // display and with a clock of their own). Null restores the real one.
    void SetMessageSource(platform::MessageSource* source);
    void SetClock(platform::Clock* clock);

private:
    // Takes the lock of params' data folder; false when a running copy holds it.
    bool HoldDataFolder(const std::string& name);
    void TellFocusListeners(bool focused);
    void DefaultClose();
    double Now() const;

    bool m_quit = false;
    std::string m_title;
    bool m_running = false;
    std::atomic<bool> m_focused{false};
    cAppParams m_params;
    std::string m_commandLine; // keeps m_params.commandLine valid
    platform::InstanceLock m_lock;
    // Held in the data folder for the program's life, beside m_lock.
    platform::InstanceLock m_dataLock;
    CursorHandle m_cursor = nullptr;
    int m_clientWidth = 0;
    int m_clientHeight = 0;
    bool m_fullScreen = false;
    std::atomic<platform::Clock*> m_clock;
    std::atomic<int64_t> m_frequency{1};
    platform::MessageSource* m_source;
    std::vector<Handler> m_focusListeners;
    Handler m_closeHandler;
};
