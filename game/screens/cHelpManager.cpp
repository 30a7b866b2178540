#include "game/screens/cHelpManager.h"

#include "engine/core/cLog.h"
#include "engine/forms/cModalForm.h"
#include "engine/input/cInputManager.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/cSceneResource.h"
#include "game/core/MainThreadServices.h"
#include "game/core/cGameProgress.h"
#include "game/core/cGameServices.h"

cObjectWatch<cHelpManager> cHelpManager::sInstance;

namespace {

// Hidden without its just-shown state.
void HideNow(cObject* object)
{
    if (object)
        object->SetVisible(false);
}

} // namespace

cHelpManager::cHelpManager(cObject* parent) : cForm("help_manager", parent, false)
{
    m_window = new cModalForm("help", this, false);
    BuildSceneInto(*m_window, "window_help");
    for (const char* anchor : kAnchors)
        m_arrows[anchor] = m_window->FindByPath(std::string("arrow_") + anchor);
    sInstance = this;
    cGameServices::Help().Set(this);
}

cHelpManager::~cHelpManager()
{
    cGameServices::Help().Clear(this);
}

cObject* cHelpManager::GetArrow(const std::string& anchor) const
{
    auto found = m_arrows.find(anchor);
    return found == m_arrows.end() ? nullptr : found->second.Get();
}

void cHelpManager::ShowHelp(const std::string& anchor, const std::string& key, cObject* object, cObject* highlight)
{
    cGameProgress* progress = cGameProgress::GetCurrent();
    if (!key.empty() && progress) {
        auto shown = progress->helpShown.find(key);
        if (shown != progress->helpShown.end() && shown->second)
            return;
    }
    m_inputDelay = kInputDelay;
    m_helpKey = key;
    m_highlight = highlight;
    m_hasHighlight = highlight != nullptr;
    m_pulseRising = false;
    for (auto& arrow : m_arrows)
        HideNow(arrow.second.Get());

    if (object) {
        for (cObject* child : object->GetHierarchy().GetChildren())
            child->SetProperty("light", "true");
        // An anchor the window has no arrow for shows none (its entry stays empty).
        if (cObject* arrow = m_arrows[anchor].Get()) {
            arrow->SetVisible(true);
            arrow->SetLayer(100);
        }
        const matrix& at = object->GetTransform().GetWorld();
        matrix place = m_window->GetTransform().GetWorld();
        place.m[3][0] = at.m[3][0];
        place.m[3][1] = at.m[3][1];
        place.m[3][2] = -1000.0f;
        m_window->GetTransform().SetWorldMatrix(place);
        m_window->RefreshTransforms();
    }
    m_window->SetLayer(100);
    m_window->Show();
    mainthread::SetCapture(this, true);
    m_active = true;
}

bool cHelpManager::ProcessInput()
{
    if (!m_active || !(m_inputDelay < 0.0f))
        return false;
    if (!cInputManager::GetInstance()->IsPressed(cInputManager::kMouseSlot, 0))
        return false;
    cObject* highlight = m_highlight.Get();
    if (m_hasHighlight && !highlight)
        // The object to click is gone: any click closes, or the help would
        // hold the input for good.
        LOG_WARNING("The help \"%s\" lost the object it points the player to", m_helpKey.c_str());
    if (highlight) {
        float ray[6];
        highlight->GetLocalPickRay(ray);
        if (!highlight->HitTestVisual(ray))
            return false;
    }

    m_active = false;
    if (cGameProgress* progress = cGameProgress::GetCurrent())
        progress->helpShown[m_helpKey] = true;
    SetCapture(false);
    m_window->Hide();

    if (highlight) {
        highlight->ProcessInputTree(true);
        const float white[4] = {1, 1, 1, 1};
        highlight->GetTransform().SetColor(white);
        m_highlight.Reset();
    }
    m_hasHighlight = false;

    // The same click goes on to the scene in this frame: once while the
    // location knows it is the help's click, once as an ordinary one.
    cSceneManager* scene = cSceneManager::GetInstance();
    m_passingClick = true;
    scene->ProcessInput();
    scene->Update(0.0f);
    m_passingClick = false;
    scene->ProcessInput();
    scene->Update(0.0f);
    return false;
}

void cHelpManager::Update(float dt)
{
    cForm::Update(dt);
    m_inputDelay -= dt;
    cObject* highlight = m_highlight.Get();
    if (!highlight)
        return;
    const colour& now = highlight->GetTransform().GetCombinedColor();
    float a = now.a;
    if (m_pulseRising) {
        a += dt;
        if (a >= kPulseHigh) {
            a = kPulseHigh;
            m_pulseRising = false;
        }
    } else {
        a -= dt;
        if (a <= kPulseLow) {
            a = kPulseLow;
            m_pulseRising = true;
        }
    }
    const float argb[4] = {a, now.r, now.g, now.b};
    highlight->GetTransform().SetColor(argb);
}

void cHelpManager::Show()
{
    // A help still open goes with its window, and so do the holds on the
    // input of both (the window is modal): kept, every click would stay
    // with a help that no longer shows.
    HideNow(m_window);
    cSceneManager::GetInstance()->ReleaseCapturesIn(this);
    m_passingClick = false;
    cForm::Show();
    m_active = false;
}

void cHelpManager::Hide()
{
    SetCapture(false);
    cForm::Hide();
}
