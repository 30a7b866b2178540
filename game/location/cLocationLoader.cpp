#include "game/location/cLocationLoader.h"

#include <condition_variable>

#include "engine/core/cLog.h"
#include "engine/core/cThread.h"
#include "engine/forms/cMessageBoxes.h"
#include "engine/gui/cCursorManager.h"
#include "engine/render/cGraphics.h"
#include "engine/scene/cSceneManager.h"
#include "game/core/cGameServices.h"
#include "game/location/cLocationForm.h"
#include "platform/system/Process.h"

std::atomic<bool> cLocationLoader::sBusy{false};

namespace {

// The cursor is the main thread's: selected there, in the order asked.
void SelectCursorLater(const std::string& name)
{
    cSceneManager::GetInstance()->RunLater([name] { cCursorManager::GetInstance()->Select(name); });
}

// Shows the attached location once the pictures queued before its hand-over
// are on the device: a bounded amount goes up at each update (and in each
// frame's start) until then, so that its first frame does not stop for all
// of them. A room whose pictures fit one step shows at once. Nothing is
// shown once it went, no longer waits to be shown, or a map took it over.
void ShowWhenUploaded(const cObjectWatch<cObject>& location, uint64_t ticket)
{
    cLocationInterface* pending = cLocationInterface::sPendingShow.Get();
    if (!location || !pending || pending->GetForm() != location.Get() || MapForm().IsFormVisible())
        return;
    const platform::gpu::Device* device = cGraphics::GetDevice();
    cGraphics::PreLoadQueued(cGraphics::kPreLoadBytesPerFrame);
    if (device && device->IsDeviceThread() && !cGraphics::IsPreLoaded(ticket)) {
        cSceneManager::GetInstance()->RunLater([location, ticket] { ShowWhenUploaded(location, ticket); });
        return;
    }
    pending->ShowForm();
}

} // namespace

// The loader's one thread: it builds each location asked for, one at a time,
// and waits between builds. One thread for every build keeps what the builds
// allocate in one heap of the C library's: a thread that ends leaves its heap
// to whichever thread starts next, and a room's worth of free memory left in
// a heap another thread took over stays resident for ever, while the next
// build grows a heap of its own again.
class cLocationLoader::cBuildThread : public cThread {
public:
    ~cBuildThread() override
    {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_quit = true;
        }
        m_signal.notify_all();
        StopAndJoin();
    }

    // Starts building the location (the previous build has been handed over).
    void Build(std::string name, std::function<void()> gate)
    {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_name = std::move(name);
            m_gate = std::move(gate);
            m_startFrame = cGraphics::GetPresentedFrames();
            m_startNow = false;
            m_pending = true;
            m_done = false;
        }
        m_signal.notify_all();
    }

    void Run() override
    {
        for (;;) {
            std::string name;
            std::function<void()> gate;
            uint64_t startFrame = 0;
            {
                std::unique_lock<std::mutex> hold(m_lock);
                m_signal.wait(hold, [this] { return m_pending || m_quit; });
                if (!m_pending)
                    return;
                m_pending = false;
                name = std::move(m_name);
                gate = std::move(m_gate);
                startFrame = m_startFrame;
            }
            BuildOne(name, gate, startFrame);
            {
                std::lock_guard<std::mutex> guard(m_lock);
                m_done = true;
            }
            m_signal.notify_all();
        }
    }

    // Blocks until the build asked for last has handed its location over (a
    // stop is never asked before that, so no build is skipped); a build still
    // waiting for its frame begins at once.
    void WaitUntilBuilt()
    {
        m_startNow.store(true);
        std::unique_lock<std::mutex> hold(m_lock);
        m_signal.wait(hold, [this] { return m_done; });
    }

private:
    static constexpr double kFrameWaitSlice = 0.001;

    void BuildOne(const std::string& name, const std::function<void()>& gate, uint64_t startFrame)
    {
        // The frame that started the build goes first (polled: a frame takes
        // milliseconds, the build much longer).
        const int slices = int(sFrameWaitLimit.load() / kFrameWaitSlice);
        for (int slice = 0; slice < slices && !m_startNow.load() && cGraphics::GetPresentedFrames() == startFrame;
             ++slice) {
            if (!WaitFor(kFrameWaitSlice))
                break;
        }
        cLocationInterface::SetBuildingThread(true);
        SelectCursorLater("hours");
        if (gate)
            gate();
        auto* form = new cLocationForm(name, nullptr);
        SelectCursorLater("cursor");
        {
            cSceneManager* scene = cSceneManager::GetInstance();
            std::lock_guard<std::recursive_mutex> lock(scene->GetLock());
            form->SetShowSound("journal_page");
            cObject* target = nullptr;
            if (cForm* effect = cGameServices::GetEffectForm())
                target = effect->FindByPath("rt/target");
            if (!target)
                target = scene->GetRoot();
            scene->ReparentLater(form, target, ObjectHandler(&cLocationLoader::OnLocationAttached));
        }
        sBusy.store(false, std::memory_order_release);
    }

    std::mutex m_lock;
    std::condition_variable m_signal;
    // The build asked for (under m_lock).
    std::string m_name;
    std::function<void()> m_gate;
    uint64_t m_startFrame = 0;  // frames presented when the build was asked for
    bool m_pending = false;     // asked for, not yet begun
    bool m_done = true;         // the last build asked for has handed over
    bool m_quit = false;
    std::atomic<bool> m_startNow{false};
};

cLocationLoader::cLocationLoader()
{
    cGameServices::Loader().Set(this);
}

cLocationLoader::~cLocationLoader()
{
    Wait();
    cGameServices::Loader().Clear(this);
}

void cLocationLoader::StartLoader(const std::string& name, bool withMap)
{
    if (IsBusy()) {
        LOG_ERROR("Location '%s' is not loaded: another location is being loaded", name.c_str());
        return;
    }
    // The last build has queued its location: this returns at once.
    Wait();
    sBusy.store(true, std::memory_order_release);
    if (withMap) {
        if (cMapFormInterface* map = GetMapForm()) {
            map->SetNextShowIsLoading(true);
            map->ShowForm();
        }
    }
    std::function<void()> gate;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        gate = m_gate;
    }
    if (!m_thread) {
        m_thread = std::make_unique<cBuildThread>();
        m_thread->Resume();
    }
    m_thread->Build(name, std::move(gate));
}

void cLocationLoader::Wait()
{
    if (m_thread)
        m_thread->WaitUntilBuilt();
}

void cLocationLoader::SetMapForm(cMapFormInterface* map)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_map = map;
    m_mapForm.Reset(map ? map->GetForm() : nullptr);
}

cMapFormInterface* cLocationLoader::GetMapForm()
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_map && m_mapForm)
        return m_map;
    // Without a map of its own the registered one serves.
    cMapFormInterface* registered = cGameServices::Map().Find();
    return registered && registered->FormExists() ? registered : nullptr;
}

void cLocationLoader::SetBuildGate(std::function<void()> gate)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_gate = std::move(gate);
}

void cLocationLoader::ReleaseAfterLeaving(cObject* location)
{
    ReleaseWhenGone(cObjectWatch<cObject>(location));
}

void cLocationLoader::ReleaseWhenGone(const cObjectWatch<cObject>& location)
{
    // Asked again at each update while the location lives (its resources go
    // with it).
    if (location) {
        cSceneManager::GetInstance()->RunLater([location] { ReleaseWhenGone(location); });
        return;
    }
    // A location being built or shown since needs what is kept.
    if (sBusy.load(std::memory_order_acquire) || cLocationInterface::sCurrent.Get())
        return;
    ReleaseLeftMemory();
}

void cLocationLoader::ReleaseLeftMemory()
{
    size_t kept = 0;
    if (platform::gpu::Device* device = cGraphics::GetDevice())
        kept = device->ReleaseKeptStorage();
    platform::ReleaseFreeMemory();
    sReleases.fetch_add(1);
    LOG_INFO("Back at the menu: the rooms' memory went back (%zu MB of kept pictures)", kept >> 20);
}

void cLocationLoader::OnLocationAttached(cObject* location)
{
    cMessageBoxes::HideAll();
    // The map shows the location when it closes; with no map open the
    // location would wait for ever, so it shows now.
    if (MapForm().IsFormVisible())
        return;
    cLocationInterface* pending = cLocationInterface::sPendingShow.Get();
    if (pending && pending->GetForm() == location) {
        if (MapForm().FormExists())
            LOG_INFO("Location '%s' is shown without the map: the map is not open", pending->GetLocationName().c_str());
        ShowWhenUploaded(location, cGraphics::GetPreLoadTicket());
    }
}
