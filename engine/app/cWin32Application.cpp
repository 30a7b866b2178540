#include "engine/app/cWin32Application.h"

#include "engine/core/cLog.h"
#include "platform/common/Utf.h"
#include "platform/system/Process.h"
#include "platform/system/SystemError.h"

cWin32Application::cWin32Application() : m_clock(&platform::SystemClock()), m_source(&platform::AppWindowMessages())
{
    platform::BeginTimerPeriod(1);
    platform::SetMainThreadAffinity();
    m_frequency = platform::SystemClock().Frequency();
}

cWin32Application::~cWin32Application()
{
    m_closeHandler.Reset();
    m_focusListeners.clear();
    // The services that drew into the window were deleted before this one.
    platform::DestroyAppWindow();
}

bool cWin32Application::Create(const cAppParams& params, const char* className, const char* title)
{
    m_params = params;
    m_commandLine = params.commandLine ? params.commandLine : "";
    m_params.commandLine = m_commandLine.c_str();
    std::string name = std::string(className ? className : "") + "my_project";

    if (m_params.singleInstance) {
        switch (m_lock.Acquire(name)) {
        case platform::InstanceLock::Acquired:
            break;
        case platform::InstanceLock::AlreadyRunning:
            // Another copy runs in this login: it owns the saved games.
            if (m_params.dataFolder.empty())
                LOG_WARNING("%s", "Another copy of the game is running: this one leaves");
            else
                LOG_WARNING("Another copy of the game is running on the saved games in %s: this one leaves "
                            "without touching them",
                            m_params.dataFolder.c_str());
            return false;
        case platform::InstanceLock::Failed:
            LOG_WARNING("Single-instance lock %s unavailable (%s); starting without it", m_lock.GetPath().c_str(),
                        platform::ErrorText(m_lock.GetError()).c_str());
            break;
        }
        if (!HoldDataFolder(name)) {
            m_lock.Release();
            return false;
        }
    }
    if (m_params.parentWindow)
        LOG_WARNING("%s", "A parent window is not supported; the window is made top-level");

    m_title = title ? title : "";
    std::string error;
    switch (platform::CreateAppWindow(title ? title : "", 1024, 768, &error)) {
    case platform::WindowResult::Ok:
        break;
    case platform::WindowResult::InitFailed:
        LOG_ERROR("Class registering failed: %s", error.c_str());
        return false;
    case platform::WindowResult::CreateFailed:
        LOG_ERROR("Creation window failed: %s", error.c_str());
        return false;
    }
    platform::GetClientSize(m_clientWidth, m_clientHeight);
    if (m_params.showCommand != 0)
        platform::ShowAppWindow(true);
    return true;
}

bool cWin32Application::HoldDataFolder(const std::string& name)
{
    // The runtime folder is one per login: two logins on one home (or a
    // remote one) would each pass the lock above and then write over each
    // other's saved games. The lock beside the saved games stops that; the
    // system drops it when its holder dies, so a killed copy never blocks.
    const std::string& folder = m_params.dataFolder;
    if (folder.empty())
        return true;
    const std::string path = folder + (folder.back() == '/' ? "" : "/") + platform::InstanceLock::FileNameFor(name);
    if (m_lock.IsHeld() && m_lock.GetPath() == path)
        return true; // the runtime folder is the data folder: held already
    switch (m_dataLock.AcquireIn(folder, name)) {
    case platform::InstanceLock::Acquired:
        return true;
    case platform::InstanceLock::AlreadyRunning:
        LOG_WARNING("Another copy of the game is running on the saved games in %s (another login on this home?): "
                    "this one leaves without touching them",
                    folder.c_str());
        return false;
    case platform::InstanceLock::Failed:
        LOG_WARNING("The lock %s on the saved games is unavailable (%s); starting without it", path.c_str(),
                    platform::ErrorText(m_dataLock.GetError()).c_str());
        return true;
    }
    return true;
}

double cWin32Application::Now() const
{
    platform::Clock* clock = m_clock.load(std::memory_order_acquire);
    int64_t frequency = m_frequency.load(std::memory_order_acquire);
    return static_cast<double>(clock->Counter()) / static_cast<double>(frequency > 0 ? frequency : 1);
}

double cWin32Application::GetTime() const
{
    return Now();
}

int cWin32Application::Run(cGameInterface* game)
{
    m_running = true;
    m_focused = true;
    double last = Now();
    double carry = 0.0;
    int failures = 0;
    bool wasInactive = false;
    int64_t result = 0;
    if (m_quit || !game)
        return 0;

    for (;;) {
        if (m_source->Peek()) {
            platform::WindowMessage message;
            if (m_source->Take(message)) {
                // Only a quit message carries an exit code; another
                // message's parameter (a focus flag) is no exit code.
                if (message.type == platform::WindowMessage::Quit) {
                    result = message.param;
                    break;
                }
                WindowProc(message);
            }
        } else if (!IsFocused()) {
            failures = 0;
            wasInactive = true;
            if (game->CheckDevice())
                game->Render();
            m_source->Wait();
        } else {
            bool frame = true;
            if (wasInactive && !game->CheckDevice()) {
                frame = false;
                if (++failures > 3)
                    break;
                // Let the services try to restore themselves; checked again next pass.
                TellFocusListeners(true);
            }
            if (frame) {
                wasInactive = false;
                double now = Now();
                double sum = now - last + carry;
                float dt = static_cast<float>(sum);
                if (dt >= 0.1) {
                    dt = 0.1f;
                    carry = 0.0;
                    last = now;
                } else if (dt >= 0.0f) {
                    // The part of the step that the float could not hold goes to the next frame.
                    carry = sum - static_cast<double>(dt);
                    last = now;
                } else {
                    dt = 0.0f;
                }
                if (!game->Update(dt))
                    m_quit = true;
                game->Render();
            }
        }
        if (m_quit)
            break;
    }
    return static_cast<int>(result);
}

void cWin32Application::Quit()
{
    m_quit = true;
}

void cWin32Application::TellFocusListeners(bool focused)
{
    // A copy: a listener may add or remove listeners while it is told.
    std::vector<Handler> listeners = m_focusListeners;
    for (auto& l : listeners)
        if (!l.IsEmpty())
            l->Invoke(focused);
}

void cWin32Application::DefaultClose()
{
    // The window goes away and the loop ends with 0. The window object itself
    // stays until exit, because the graphics device still holds its surface.
    platform::ShowAppWindow(false);
    m_source->PostQuit(0);
}

int64_t cWin32Application::WindowProc(const platform::WindowMessage& message)
{
    using M = platform::WindowMessage;
    switch (message.type) {
    case M::Activate:
        // Only deactivation is taken from here; activation comes with ActivateApp.
        if (IsFocused() && message.param == 0) {
            m_focused = false;
            if (m_running)
                TellFocusListeners(false);
        }
        return 0;
    case M::ActivateApp: {
        bool now = message.param == 1;
        if (now != IsFocused()) {
            m_focused = now;
            if (m_running)
                TellFocusListeners(now);
        }
        return 0;
    }
    case M::Close:
        if (!m_closeHandler.IsEmpty()) {
            Handler handler = m_closeHandler; // the handler may replace itself
            handler->Invoke(m_quit);
        } else {
            DefaultClose();
        }
        return 0;
    case M::Interrupt:
        // SIGINT / SIGTERM / SIGHUP (a kill, Ctrl+C, the terminal closed, a
        // logout, a service stop): the window goes at once and the loop ends
        // after this pass, whatever the close button would do; the program
        // goes through its ordinary end (progress and settings saved) with 0.
        // Nothing behind it in the queue is taken.
        platform::ShowAppWindow(false);
        m_quit = true;
        return 0;
    case M::SetCursor:
        platform::ApplyCursor(m_cursor);
        return 0;
    case M::Restore:
        platform::RaiseAppWindow();
        return 0;
    case M::Paint:
    case M::ScreenSave:
    case M::Quit:
    case M::None:
    case M::Other:
        return 0;
    }
    return 0;
}

bool cWin32Application::SetDisplayMode(int x, int y, int width, int height, bool fullScreen)
{
    platform::SetAppWindowMode(x, y, width, height, fullScreen);
    m_fullScreen = fullScreen;
    m_clientWidth = width;
    m_clientHeight = height;
    return true;
}

cWin32Application::CursorHandle cWin32Application::SetCursor(CursorHandle cursor)
{
    m_cursor = cursor;
    return platform::ApplyCursor(cursor);
}

void cWin32Application::ShowCursor(bool visible)
{
    platform::ShowAppCursor(visible);
}

void cWin32Application::SetTitle(const std::string& title)
{
    m_title = title;
    platform::SetAppWindowTitle(title);
}

void cWin32Application::SetTitleW(const std::u16string& title)
{
    SetTitle(platform::Utf16ToUtf8(title));
}

void cWin32Application::SetCloseHandler(const Handler& handler)
{
    m_closeHandler = handler;
}

void cWin32Application::AddFocusListener(const Handler& listener)
{
    for (auto& l : m_focusListeners)
        if (l == listener)
            return;
    m_focusListeners.push_back(listener);
}

void cWin32Application::RemoveFocusListener(const Handler& listener)
{
    for (auto it = m_focusListeners.begin(); it != m_focusListeners.end(); ++it) {
        if (*it == listener) {
            m_focusListeners.erase(it);
            return;
        }
    }
}

void cWin32Application::SetMessageSource(platform::MessageSource* source)
{
    m_source = source ? source : &platform::AppWindowMessages();
}

void cWin32Application::SetClock(platform::Clock* clock)
{
    platform::Clock* c = clock ? clock : &platform::SystemClock();
    m_frequency = c->Frequency();
    m_clock = c;
}
