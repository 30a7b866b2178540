/*
 * Moves a form through its states: Update asks the current state's finished test, and SetState
 * carries out the entry actions of the next one. Entering appear, working or disappear starts the
 * clips of that name and records in m_stateAnimationPlaying whether any began, which the finished
 * tests read on later updates. Show and Hide enter their states directly, whatever the current one
 * is.
 */
#include "engine/forms/cForm.h"

#include "engine/scene/cSceneManager.h"
#include "engine/scene/cSceneResource.h"

namespace {

const char* StateName(int state)
{
    switch (state) {
    case cForm::Appear: return "appear";
    case cForm::Working: return "working";
    case cForm::Disappear: return "disappear";
    default: return nullptr;
    }
}

cObject* ParentFor(cObject* parent, bool attachToRoot)
{
    // A given parent wins over attachToRoot. The scene manager is asked for only when the root is
    // wanted, so a detached form can be built without it.
    if (parent)
        return parent;
    return attachToRoot ? cSceneManager::GetInstance()->GetRoot() : nullptr;
}

} // namespace

cForm::cForm(const std::string& name, cObject* parent, bool attachToRoot)
    : cObject(name, ParentFor(parent, attachToRoot))
{
    SetVisible(false);
}

cForm::~cForm()
{
    m_showSound.Reset();
    m_hideSound.Reset();
}

void cForm::Update(float dt)
{
    cObject::Update(dt);
    // The state is read once, so one entered here is first tested in the next update. With no
    // clips, a shown form reaches Working in its first update.
    switch (m_state) {
    case Appear:
        if (IsAppearFinished(dt))
            SetState(Working);
        break;
    case Working:
        if (IsWorkingFinished(dt))
            SetState(Disappear);
        break;
    case Disappear:
        if (IsDisappearFinished(dt))
            SetState(Closing);
        break;
    case Closing:
        // Closing lasts until this next update; OnHidden has already run on entering it.
        SetState(Hidden);
        break;
    default:
        break;
    }
}

bool cForm::IsAppearFinished(float)
{
    if (!m_stateAnimationPlaying)
        return true;
    return !GetAnimationControl().IsAnyPlaying() && !GetMotionControl().IsAnyPlaying();
}

bool cForm::IsWorkingFinished(float)
{
    if (!m_stateAnimationPlaying)
        return false;
    return !GetAnimationControl().IsAnyPlaying() && !GetMotionControl().IsAnyPlaying();
}

bool cForm::IsDisappearFinished(float)
{
    if (!m_stateAnimationPlaying)
        return true;
    // Asks by name, so another clip that still loops cannot keep the form from closing.
    return !GetAnimationControl().IsPlaying("disappear") && !GetMotionControl().IsPlaying("disappear");
}

void cForm::SetState(int state)
{
    // Stored first, so code called from here on, such as OnHidden, already sees the new state.
    SetStateValue(state);
    if (state == Hidden) {
        SetVisible(false);
        if (cSceneManager::HasInstance())
            cSceneManager::GetInstance()->ReleaseCapturesIn(this);
        return;
    }
    if (const char* name = StateName(state)) {
        SetVisible(true);
        GetAnimationControl().Play(name);
        GetMotionControl().Play(name);
        // Asked after both Play calls: a form whose content has no clip of this name gets false
        // here.
        m_stateAnimationPlaying = GetAnimationControl().IsPlaying(name) || GetMotionControl().IsPlaying(name);
        return;
    }
    if (state == Closing) {
        SetVisible(false);
        if (cSceneManager::HasInstance())
            cSceneManager::GetInstance()->ReleaseCapturesIn(this);
        // Comes last, so an override finds the form invisible and its captures released.
        OnHidden();
    }
}

void cForm::Show()
{
    PlayWidgetSound(m_showSound);
    SetState(Appear);
}

void cForm::Hide()
{
    PlayWidgetSound(m_hideSound);
    SetState(Disappear);
}

void cForm::SetChildEventHandler(const std::string& path, const std::string& event, const cObjectHandler& handler)
{
    if (cObject* child = FindByPath(path))
        child->SetEventHandler(event, handler);
}

void cForm::BindChild(const std::string& path, const std::string& event, std::function<void(cObject*)> f)
{
    SetChildEventHandler(path, event, ObjectHandler(std::move(f)));
}

void cForm::LoadScene(const std::string& sceneName, bool loopWorking)
{
    BuildSceneInto(*this, sceneName);
    if (loopWorking) {
        GetAnimationControl().SetLoop("working", true);
        GetMotionControl().SetLoop("working", true);
    }
}

void cForm::AttachLater(std::initializer_list<cObject*> objects, cObject* parent)
{
    cSceneManager* scene = cSceneManager::GetInstance();
    // Taken before the root is read and held through the loop. It is recursive, so a call made
    // here may take it again on this thread.
    std::lock_guard<std::recursive_mutex> guard(scene->GetLock());
    if (!parent)
        parent = scene->GetRoot();
    for (cObject* object : objects)
        if (object)
            scene->ReparentLater(object, parent, cObjectHandler());
}
