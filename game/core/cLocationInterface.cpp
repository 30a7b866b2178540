/*
 * Implements the locked references and texts that carry a location change, and the static services
 * that act on the location and panel registered at the moment of the call. Where a service needs
 * the current location it reads sCurrent once into a local and tests it, since there may be none;
 * the panel and the loader need no test because their accessors fall back to do-nothing instances.
 * A thread-local mark tells building threads from the others, and OnMainThread uses it to run work
 * now or queue it.
 */
#include "game/core/cLocationInterface.h"

#include "engine/core/Singletone.h"
#include "engine/forms/cForm.h"
#include "engine/forms/cMessageBoxes.h"
#include "engine/scene/cSceneManager.h"
#include "game/core/cGameProgress.h"
#include "game/core/MainThreadServices.h"
#include "game/core/cGameServices.h"

cLocationRef cLocationInterface::sCurrent;
cLocationRef cLocationInterface::sPendingShow;
cLocationRef cLocationInterface::sReplaced;
cSharedText cLocationInterface::sNextLocation;
std::atomic<bool> cLocationInterface::sHideAtOnce{false};
std::atomic<bool> cLocationInterface::sIspyMode{false};
std::atomic<bool> cLocationInterface::sIspySearch{false};

cLocationRef& cLocationRef::operator=(cLocationInterface* location)
{
    // Asked before the lock is taken, so the location's own code does not run while the mutex is
    // held.
    cForm* form = location ? location->GetForm() : nullptr;
    std::lock_guard<std::mutex> guard(m_lock);
    // A location without a form in the tree cannot be watched: none is held.
    m_location = form ? location : nullptr;
    m_form.Reset(form);
    return *this;
}

cLocationInterface* cLocationRef::Get() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    // m_location may point at a destroyed location by now; the watch on its form decides whether
    // it is handed out.
    return m_form ? m_location : nullptr;
}

cSharedText& cSharedText::operator=(const std::string& text)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_text = text;
    return *this;
}

// Returns a copy, because a reference would be read after the lock is released, while another
// thread may be assigning.
std::string cSharedText::Get() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_text;
}

bool cSharedText::IsEmpty() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_text.empty();
}

const std::string& cLocationInterface::NoText()
{
    static const std::string none;
    return none;
}

const std::vector<cObject*>& cLocationInterface::NoObjects()
{
    static const std::vector<cObject*> none;
    return none;
}

namespace {

thread_local bool t_buildingThread = false;

// Sounds kept loaded for the program's life; deleted with the other services
// at exit, before the resource manager.
class cPreloadedSounds : public Singletone<cPreloadedSounds> {
public:
    void Add(const std::string& name)
    {
        cSoundHandle sound(name);
        // A sound that did not load is not kept, so a later call with the same name tries again.
        if (!sound)
            return;
        std::lock_guard<std::mutex> guard(m_lock);
        // The loaded sounds are compared, not the names they were asked for by.
        for (const cSoundHandle& held : m_sounds)
            if (held.Get() == sound.Get())
                return;
        m_sounds.push_back(std::move(sound));
    }

private:
    std::mutex m_lock;
    std::vector<cSoundHandle> m_sounds;
};

} // namespace

void cLocationInterface::ShowPanel(bool show)
{
    cGamePanelInterface& panel = GamePanel();
    cGameProgress* progress = cGameProgress::GetCurrent();
    if (!show) {
        panel.HideForm();
        if (progress)
            progress->panelShown = false;
        return;
    }
    panel.MoveFormToBack();
    panel.SetFormWorldZ(-1000.0f);
    panel.ShowForm();
    cLocationInterface* current = sCurrent.Get();
    panel.ShowClothes(current ? current->GetLocationName() : std::string());
    if (progress && current) {
        // AddToCursor may append to the list it walks: a copy is walked.
        const std::vector<std::string> carried = progress->cursorObjects;
        for (const std::string& path : carried)
            current->AddToCursor(path);
    }
    if (progress)
        progress->panelShown = true;
}

void cLocationInterface::PreloadSound(const std::string& name)
{
    cPreloadedSounds::GetInstance()->Add(name);
}

void cLocationInterface::PanelRemoveInventory(const std::string& name, int count)
{
    GamePanel().RemoveInventoryItem(name, count);
}

bool cLocationInterface::PanelHasInventory(const std::string& name, int count)
{
    return GamePanel().HasInventoryItem(name, count);
}

void cLocationInterface::SolveAim(const std::string& name)
{
    GamePanel().SolveAim(name);
}

void cLocationInterface::LeaveLocationForMap()
{
    mainthread::ClearSounds();
    if (cLocationInterface* current = sCurrent.Get())
        current->HideForm();
    cMessageBoxes::HideAll();
}

void cLocationInterface::BackToMainMenu(bool withEffect)
{
    mainthread::ClearSounds();
    // Set before HideForm, so that the hide it governs already sees it: withEffect false makes it
    // true.
    sHideAtOnce = !withEffect;
    if (cLocationInterface* current = sCurrent.Get()) {
        current->HideForm();
        LocationLoader().ReleaseAfterLeaving(current->GetForm());
    }
    if (cForm* menu = cGameServices::GetMainMenu()) {
        menu->Show();
        menu->GetMotionControl().Play("working");
        menu->GetAnimationControl().Play("working");
        menu->GetMotionControl().Play("appear");
        menu->GetAnimationControl().Play("appear");
    }
    mainthread::SelectCursor("cursor");
}

void cLocationInterface::OnMainThread(std::function<void()> work)
{
    // A thread that never called SetBuildingThread counts as the main thread here and runs the
    // work on the spot. Queued work runs after this call has returned, so it must not capture
    // references to the caller's locals.
    if (!t_buildingThread) {
        work();
        return;
    }
    cSceneManager::GetInstance()->RunLater(std::move(work));
}

void cLocationInterface::SetBuildingThread(bool building)
{
    // Changes the calling thread's mark only, so the building thread must call this itself; the
    // mark holds until that thread clears it.
    t_buildingThread = building;
}

bool cLocationInterface::IsBuildingThread()
{
    return t_buildingThread;
}

void UseHintInCurrentLocation()
{
    if (cLocationInterface* current = cLocationInterface::sCurrent.Get())
        current->UseHint();
}
