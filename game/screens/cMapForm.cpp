/*
 * Shows which locations the current player has opened and lets one be selected, reading the list
 * from the progress afresh at each use. Show latches the mode, resets the buttons and pins and
 * picks a page. Update then notices the idle loader and steps an announcement from 1 (a location
 * was added) through 2 (it is selected) back to 0. A click on "close" leads through OnCloseClick
 * and Hide to IsDisappearFinished, and the loading mode does its final hiding only there. Location
 * numbers count from 1, while the stored list and the button vector count from 0.
 */
#include "game/screens/cMapForm.h"

#include <algorithm>
#include <climits>

#include "engine/core/cLog.h"
#include "engine/core/cProperty.h"
#include "engine/scene/cSceneResource.h"
#include "engine/sound/cSoundManager.h"
#include "game/core/MainThreadServices.h"
#include "game/core/cGameProgress.h"
#include "game/core/cGameServices.h"
#include "game/core/cLocationInterface.h"

cObjectWatch<cMapForm> cMapForm::sInstance;

namespace {

cObject* TargetOf(cForm* mapEffect)
{
    if (!mapEffect)
        return nullptr;
    if (cObject* target = mapEffect->FindByPath("rt/target"))
        return target;
    LOG_ERROR("The page \"%s\" has no \"rt/target\": the map sits on the page itself", mapEffect->GetName().c_str());
    return mapEffect;
}

const std::vector<int32_t>& OpenedLocations()
{
    // The empty list gives the function something to return by reference when there is no player,
    // so callers see "nothing opened" and need no null test.
    static const std::vector<int32_t> none;
    const cGameProgress* progress = cGameProgress::GetCurrent();
    return progress ? progress->mapLocations : none;
}

void ShowObject(cObject* object, bool visible)
{
    if (object)
        object->SetVisible(visible);
}

} // namespace

// The form hangs under the page's target, but the page itself is watched separately because Show,
// Hide and the disappearing drive it directly.
cMapForm::cMapForm(cForm* mapEffect) : cGameForm("map", TargetOf(mapEffect)), m_mapEffect(mapEffect)
{
    sInstance = this;
    LoadScene("diary", false);
    // Buttons are collected from "1" and pins from "location0", so location index i has button i
    // but pin i + 1. Pin 0 stands for no selection.
    GetHierarchy().CollectNumbered(m_buttons, "", 1);
    GetHierarchy().CollectNumbered(m_pins, "location", 0);
    m_diaryText = FindChild("diary_text");
    if (!m_diaryText)
        LOG_WARNING("%s", "The map has no \"diary_text\"");

    for (cObject* button : m_buttons)
        button->SetEventHandler("on_click", ObjectHandler([this, button](cObject*) { SelectLocation(button); }));
    BindIntProperty(GetProperties().GetValues(), "complete", {},
                    Accessor<int>([this](int* number) { AddOpenedLocation(*number); }));
    SetChildEventHandler("close", "on_click", ObjectHandler([this](cObject* sender) { OnCloseClick(sender); }));

    AssignSound(m_mapMusic, "track07map");
    m_announceState = 0;
    m_loadingMode = true;
    m_nextShowIsLoading = true;
    cGameServices::Map().Set(this);
}

cMapForm::~cMapForm()
{
    cGameServices::Map().Clear(this);
}

void cMapForm::OnLoaded()
{
    SetLayer(50);
}

// Returns -1 for null or a foreign object. Callers add 1, which turns that into pin 0 and diary
// text "location0".
int cMapForm::IndexOf(cObject* button) const
{
    auto found = std::find(m_buttons.begin(), m_buttons.end(), button);
    return found == m_buttons.end() ? -1 : int(found - m_buttons.begin());
}

cObject* cMapForm::NewestButton() const
{
    const std::vector<int32_t>& opened = OpenedLocations();
    if (opened.empty())
        return nullptr;
    // The list grows at its end, so its last entry is the newest location. An index without a
    // button gives null here, whereas Show falls back to the last button.
    const int32_t newest = opened.back();
    return newest >= 0 && size_t(newest) < m_buttons.size() ? m_buttons[size_t(newest)] : nullptr;
}

void cMapForm::PlayBoth(const std::string& clip)
{
    GetMotionControl().Play(clip);
    GetAnimationControl().Play(clip);
}

void cMapForm::StopBoth(const std::string& clip)
{
    GetMotionControl().Stop(clip);
    GetAnimationControl().Stop(clip);
}

// A clip may exist as a motion, an animation or both, so it counts as finished only when neither
// is playing.
bool cMapForm::IsPlayingEither(const std::string& clip)
{
    return GetMotionControl().IsPlaying(clip) || GetAnimationControl().IsPlaying(clip);
}

void cMapForm::Show()
{
    SetLayer(50);
    cLocationInterface::sPendingShow = nullptr;
    PlayBoth("start");
    m_loadingMode = m_nextShowIsLoading;
    // The mode request holds for one showing. A browse showing needs SetNextShowIsLoading(false)
    // before each Show, or the map opens in loading mode.
    m_nextShowIsLoading = true;
    m_loadCompleteHandled = false;
    m_announceRevealed = false;
    // The "map" action of a location's first step shows it on the loader thread.
    mainthread::PlayMusic(m_mapMusic);
    if (cForm* effect = m_mapEffect.Get())
        effect->Show();
    m_appearDelay = kAppearDelay;
    cGameForm::Show();
    SetFormWorldZ(-1600.0f);

    for (cObject* pin : m_pins)
        pin->SetVisible(false);
    const std::vector<int32_t>& opened = OpenedLocations();
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        const bool open = std::find(opened.begin(), opened.end(), int32_t(i)) != opened.end();
        m_buttons[i]->SetVisible(open);
        m_buttons[i]->SetEnabled(true);
    }
    // SelectLocation returns early for the button already selected. Without this reset, reopening
    // on the same page would leave its pin hidden and its button enabled, since the loops above
    // have just reset both.
    m_selected = nullptr;
    cObject* select = nullptr;
    if (!opened.empty() && opened.back() >= 0 && !m_buttons.empty())
        select = size_t(opened.back()) < m_buttons.size() ? m_buttons[size_t(opened.back())] : m_buttons.back();
    // A page asked for (the room being travelled to) when the player has
    // reached it: the list holds location numbers less one.
    const int page = m_nextShowPage - 1;
    m_nextShowPage = 0;
    // A request for location 3 looks for index 2 in the opened list and is dropped if it is not
    // there. No request gives -1 and keeps the newest page.
    if (page >= 0 && size_t(page) < m_buttons.size() && std::find(opened.begin(), opened.end(), page) != opened.end())
        select = m_buttons[size_t(page)];
    SelectLocation(select);
    m_isOpen = false;

    cObject* close = FindChild("close");
    if (m_loadingMode) {
        PlayBoth("main");
        PlayBoth("loading");
        if (close)
            close->SetEnabled(false);
    } else {
        PlayBoth("start");
        PlayBoth("visible");
        if (close)
            close->SetEnabled(true);
    }
}

void cMapForm::SelectLocation(cObject* button)
{
    // Null is let through even when nothing is selected, so that Show on an empty list still
    // reveals pin 0 and sets its text.
    if (button && button == m_selected)
        return;
    const int previous = IndexOf(m_selected);
    if (cObject* pin = size_t(previous + 1) < m_pins.size() ? m_pins[size_t(previous + 1)] : nullptr)
        pin->SetVisible(false);
    if (m_selected)
        m_selected->SetEnabled(true);

    m_selected = IndexOf(button) >= 0 ? button : nullptr;
    if (m_selected)
        m_selected->SetEnabled(false);
    const int index = IndexOf(m_selected);
    if (size_t(index + 1) < m_pins.size())
        ShowObject(m_pins[size_t(index + 1)], true);
    if (m_diaryText)
        m_diaryText->SetProperty("text_id", "diary\\location" + std::to_string(index + 1));
    PlayBoth("hide");
    GetMotionControl().Stop("hide");
    GetAnimationControl().Stop("hide");
}

void cMapForm::AddOpenedLocation(int number)
{
    cGameProgress* progress = cGameProgress::GetCurrent();
    if (number == 0)
        return;
    if (!progress) {
        LOG_WARNING("Location %d opened on the map without a player", number);
        return;
    }
    // The list holds numbers less one, which the lowest number has not.
    if (number == INT_MIN) {
        LOG_WARNING("Location %d cannot be opened on the map", number);
        return;
    }
    std::vector<int32_t>& opened = progress->mapLocations;
    // A location already in the list keeps its place and is not announced again. A new number 5 is
    // stored as 4 at the end, which makes it the one NewestButton finds.
    if (std::find(opened.begin(), opened.end(), number - 1) != opened.end())
        return;
    opened.push_back(number - 1);
    m_announceState = 1;
}

bool cMapForm::IsAppearFinished(float dt)
{
    if (!m_loadingMode)
        return cGameForm::IsAppearFinished(dt);
    // The delay must fall below zero, not just reach it: with steps of 0.5 s, 1.5 goes to 1.0, 0.5
    // and 0.0, and only the fourth call gets past the test. The colour is forced to white on each
    // call meanwhile.
    m_appearDelay -= dt;
    const float white[4] = {1, 1, 1, 1};
    GetTransform().SetColor(white);
    if (m_appearDelay >= 0.0f)
        return false;
    // Once per showing: a clip started on every call would never end.
    if (m_announceState == 1 && !m_announceRevealed) {
        m_announceRevealed = true;
        ShowObject(NewestButton(), true);
        PlayBoth("hide");
    }
    return cGameForm::IsAppearFinished(dt);
}

void cMapForm::Update(float dt)
{
    cGameForm::Update(dt);
    // Runs once per showing, as Show clears the flag. Until then "close" stays disabled in loading
    // mode.
    if (m_loadingMode && !m_loadCompleteHandled && !LocationLoader().IsBusy()) {
        m_loadCompleteHandled = true;
        PlayBoth("complete");
        StopBoth("main");
        if (cObject* close = FindChild("close"))
            close->SetEnabled(true);
    }
    if (m_state != Working)
        return;
    // Waits for the "hide" clip started in IsAppearFinished. If none is playing, as when a
    // location is added to an open map, the selection follows at once. The else below leaves the
    // test for the end of "show" to a later Update.
    if (m_announceState == 1 && !IsPlayingEither("hide")) {
        if (cObject* newest = NewestButton())
            SelectLocation(newest);
        PlayBoth("show");
        m_announceState = 2;
    } else if (m_announceState == 2 && !IsPlayingEither("show")) {
        m_announceState = 0;
    }
}

void cMapForm::OnCloseClick(cObject* sender)
{
    if (LocationLoader().IsBusy())
        return;
    // A click is ignored while the button is still partly transparent, for instance during a fade.
    if (sender && sender->GetTransform().GetCombinedColor().a < 1.0f)
        return;
    if (m_loadingMode) {
        if (cLocationInterface* pending = cLocationInterface::sPendingShow.Get())
            pending->ShowForm();
    }
    m_isOpen = false;
    Hide();
}

void cMapForm::Hide()
{
    // In loading mode the base Hide is put off until the page's own "disappear" clip has ended,
    // which IsDisappearFinished checks. Browse mode instead restarts the progress's music, if it
    // names any, and hides through the base at once.
    if (m_loadingMode) {
        if (cForm* effect = m_mapEffect.Get())
            effect->Hide();
        SetStateValue(Disappear);
        return;
    }
    cGameProgress* progress = cGameProgress::GetCurrent();
    if (progress && !progress->music.empty()) {
        cSoundHandle music;
        AssignSound(music, progress->music);
        cSoundManager::GetInstance()->PlayMusic(music);
    }
    cGameForm::Hide();
}

bool cMapForm::IsDisappearFinished(float dt)
{
    cForm* effect = m_mapEffect.Get();
    if (m_loadingMode) {
        if (effect && (effect->GetAnimationControl().IsPlaying("disappear") ||
                       effect->GetMotionControl().IsPlaying("disappear")))
            return false;
        // An announcement cut short by closing is dropped, so the next showing does not resume it.
        m_announceState = 0;
        cGameForm::Hide();
        SetVisible(false);
        return true;
    }
    if (!cGameForm::IsDisappearFinished(dt))
        return false;
    if (effect)
        effect->SetVisible(false);
    return true;
}

void cMapForm::SetStateValue(int state)
{
    // The form is enabled in the Working state alone, so it is disabled while it appears and
    // disappears.
    SetEnabled(state == Working);
    cGameForm::SetStateValue(state);
}
