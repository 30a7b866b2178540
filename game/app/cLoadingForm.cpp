/*
 * Runs the loading screen on two threads: the loading thread builds the game's forms outside the
 * scene tree while the main thread plays the progress animation. Run publishes its progress
 * through Step, and Update lets the animation go no further than that. When the building ends,
 * HandOver queues the forms for the tree, and its callback InstallQuitConfirmation sets
 * m_loadingDone, which Update needs before it hides the screen. SetState then brings up the main
 * menu and has the screen deleted. A stop between steps leaves the built forms to the destructor,
 * which joins the thread before it touches them.
 */
#include "game/app/cLoadingForm.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "engine/app/cWin32Application.h"
#include "engine/core/cLog.h"
#include "engine/forms/cLogoForm.h"
#include "engine/forms/cMainMenuForm.h"
#include "engine/forms/cMessageBoxes.h"
#include "engine/forms/cOptionsForm.h"
#include "engine/forms/cYesNoBox.h"
#include "engine/gui/WidgetSupport.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/cSceneResource.h"
#include "engine/text/cTextManager.h"
#include "game/core/cGameServices.h"
#include "game/minigames/cSpecialEffect.h"
#include "game/dialogs/cDialogManager.h"
#include "game/panel/cGamePanel.h"
#include "game/screens/cHelpManager.h"
#include "game/screens/cMapForm.h"
#include "game/screens/cMovieForm.h"

namespace {

// A plain page form of the scene "page_rotate", detached, that turns away
// with the sound "journal_page".
cForm* MakePage(const std::string& name)
{
    // Without a parent the page stays out of the scene tree while the thread fills it; HandOver
    // attaches it later.
    auto* page = new cForm(name, nullptr, false);
    BuildSceneInto(*page, "page_rotate");
    page->SetHideSound("journal_page");
    return page;
}

void PlayOn(cObject* object, const std::string& clip)
{
    object->GetMotionControl().Play(clip);
    object->GetAnimationControl().Play(clip);
}

// The watch is created on first use and holds null until ShowCredits fills it.
cObjectWatch<cMovieForm>& Credits()
{
    static cObjectWatch<cMovieForm> credits;
    return credits;
}

} // namespace

cLoadingForm::cLoadingForm() : cForm("loading", nullptr, true), m_onGameHandler(CreateEvent("on_game"))
{
    LoadScene("game_loading", false);
    // Each logo is given the form that follows it, so the chain is built from its end: this
    // screen, the developer's logo, then the publisher's, which shows first.
    auto* developer = new cLogoForm("vosteks_logo", this);
    auto* publisher = new cLogoForm("quorin_logo", developer);
    m_developerLogo = developer;
    m_publisherLogo = publisher;
    publisher->Show();
}

cLoadingForm::~cLoadingForm()
{
    // The thread writes the members that DeleteUnattached reads and frees, so it must have ended
    // before anything else here runs.
    StopAndJoin();
    if (!m_loadingDone) {
        // Until loading is done the close handler points at this object, so it is replaced before
        // the object goes. The later handler is a static function and may stay.
        if (cWin32Application::HasInstance())
            cWin32Application::GetInstance()->SetCloseHandler(cWin32Application::Handler());
        DeleteUnattached();
    }
    if (cSceneManager::HasInstance()) {
        cSceneManager* scene = cSceneManager::GetInstance();
        scene->DeleteLater(m_developerLogo.Get());
        scene->DeleteLater(m_publisherLogo.Get());
    }
}

void cLoadingForm::DeleteUnattached()
{
    // An object with a parent belongs to that parent; deleting it here as well would free it
    // twice.
    auto dropIfLoose = [](cObject* object) {
        if (object && !object->GetParent())
            delete object;
    };
    dropIfLoose(m_effectForm);
    dropIfLoose(m_mapEffect);
    dropIfLoose(m_appear);
    m_effectForm = m_mapEffect = nullptr;
    m_appear = nullptr;
    // A menu that has a transition is checked and deleted through the transition, not directly.
    if (cMainMenuForm* menu = m_mainMenu.Get())
        dropIfLoose(menu->GetTransition() ? menu->GetTransition() : menu);
}

void cLoadingForm::Show()
{
    cWin32Application::GetInstance()->SetCloseHandler(
        cWin32Application::Handler(new cMemberDelegate<cLoadingForm, bool>(this, &cLoadingForm::CloseWhileLoading)));
    // Reset before Resume: a store made after the thread has started could wipe out the progress
    // of its first step.
    m_progress.store(0.0f, std::memory_order_release);
    m_shownTime = 0.0f;
    m_loadingDone = false;
    // The scene stands in the first pose of "loading"; Update drives it from now on.
    PlayOn(this, "loading");
    GetMotionControl().StopAll();
    GetAnimationControl().StopAll();
    cForm::Show();
    if (!m_threadStarted) {
        m_threadStarted = true;
        Resume();
    }
    m_animationLength = GetMotionControl().GetLength("loading");
}

void cLoadingForm::Update(float dt)
{
    cForm::Update(dt);
    // With a length of 10 and a progress of 0.3 the limit is 3: a shown time of 2.95 plus a dt of
    // 0.1 stops at 3 and waits there until the next step raises the limit.
    const float limit = GetProgress() * m_animationLength;
    m_shownTime = std::clamp(m_shownTime + dt, 0.0f, limit);
    GetMotionControl().SetTime("loading", m_shownTime);
    // The motion takes a time, the animation a fraction from 0 to 1; a clip of zero length stays
    // at 0 instead of dividing by zero.
    GetAnimationControl().SetPositionOf("loading", m_animationLength > 0.0f ? m_shownTime / m_animationLength : 0.0f);
    // Progress reaches 1 before the hand-over, so the animation may end first; m_loadingDone makes
    // the screen wait for the forms. The Working test keeps Hide from being called again once the
    // screen is closing.
    if (m_loadingDone && std::fabs(m_shownTime - m_animationLength) < 0.001f && cForm::m_state == Working)
        Hide();
}

void cLoadingForm::SetState(int state)
{
    cForm::SetState(state);
    if (state == Disappear) {
        if (cMainMenuForm* menu = m_mainMenu.Get()) {
            LOG_INFO("%s", "Loading screen closing: the main menu shows");
            menu->Show();
            menu->GetMotionControl().Play("working");
            menu->GetAnimationControl().Play("working");
            menu->GetMotionControl().Play("appear");
            menu->GetAnimationControl().Play("appear");
        } else {
            LOG_ERROR("%s", "The loading screen closes without a main menu");
        }
    } else if (state == Closing) {
        // Deletion is deferred because this call is still running inside the object.
        cSceneManager::GetInstance()->DeleteLater(this);
    }
}

bool cLoadingForm::Step(float progress)
{
    // The release store pairs with the acquire load in GetProgress, which the main thread calls in
    // Update.
    m_progress.store(progress, std::memory_order_release);
    if (m_stepGate)
        m_stepGate(progress);
    // Checked after the gate, so a stop requested while the gate holds the thread still prevents
    // the next step.
    return !IsStopRequested();
}

// Each Step comes before the work it announces, so 0.3 means that the conversations are about to
// be built. An early return skips HandOver and leaves the finished forms in the members for the
// destructor.
void cLoadingForm::Run()
{
    cMessageBoxes::Create();
    cMessageBoxes::SetShowSound("menu_appear");

    if (!Step(0.1f))
        return;
    // The page the locations, the panel, the conversations and the help
    // window sit in (under its "rt/target").
    m_effectForm = MakePage("effect");

    if (!Step(0.2f))
        return;
    // The game panel, under the effect form's "rt/target"; hidden until a
    // location shows it.
    new cGamePanel(m_effectForm);

    if (!Step(0.3f))
        return;
    // The conversations, inside the effect form.
    new cDialogManager(m_effectForm);

    if (!Step(0.4f))
        return;
    // The map gets a page of its own, so its layer can be set apart from the effect form's.
    m_mapEffect = MakePage("map_effect");
    m_mapEffect->SetLayer(50);
    cMapForm* map = new cMapForm(m_mapEffect);

    if (!Step(0.5f))
        return;
    new cHelpManager(m_effectForm);

    if (!Step(0.6f))
        return;
    // The overlay that celebrates a solved puzzle.
    cSpecialEffect::Create();

    if (!Step(0.7f))
        return;
    // cGame::StartGame loads locations through this same loader, so the map is set before the menu
    // that can start a game is built.
    LocationLoader().SetMapForm(map);

    if (!Step(0.8f))
        return;
    BuildMainMenu();

    if (!Step(1.0f))
        return;
    HandOver();
}

void cLoadingForm::BuildMainMenu()
{
    // The menu queues its own attachment to the tree: the lock keeps the main
    // thread from taking it in while it is still being wired here.
    cSceneManager* scene = cSceneManager::GetInstance();
    std::lock_guard<std::recursive_mutex> guard(scene->GetLock());

    auto* menu = new cMainMenuForm("page_rotate");
    m_mainMenu = menu;
    // The static handlers and cGame::StartGame find the menu through the services, as they have no
    // loading screen to ask.
    cGameServices::SetMainMenu(menu);
    cGameServices::SetEffectForm(m_effectForm);

    if (cObject* start = menu->FindByPath("main_menu_back/start"))
        start->SetProperty("click_snd", "");
    menu->SetChildEventHandler("main_menu_back/text_profile_select", "on_click",
                               ObjectHandler(&cLoadingForm::ShowCredits));
    menu->SetHideSound("journal_page");
    menu->SetMenuMusic("track00menu");
    menu->SetStartSound("game_start");
    menu->SetEventHandler("on_game", m_onGameHandler);
    menu->SetEventHandler("on_options", ObjectHandler(&cLoadingForm::FadeOut));
    if (cOptionsForm* options = menu->GetOptionsForm())
        options->SetEventHandler("close", ObjectHandler(&cLoadingForm::FadeIn));
    menu->SetSubFormSounds("", "menu_appear");
    menu->SetShowSound("mainmenuappear");

    // Built detached like the pages; HandOver hangs it under the menu.
    m_appear = new cObject("appear", nullptr);
    BuildSceneInto(*m_appear, "main_menu_appear");
}

void cLoadingForm::HandOver()
{
    cSceneManager* scene = cSceneManager::GetInstance();
    // One lock around all three requests keeps the main thread from taking in only some of them.
    // The callback goes with the last request, the effect form.
    std::lock_guard<std::recursive_mutex> guard(scene->GetLock());
    scene->ReparentLater(m_appear, m_mainMenu.Get(), cObjectHandler());
    scene->ReparentLater(m_mapEffect, scene->GetRoot(), cObjectHandler());
    scene->ReparentLater(m_effectForm, scene->GetRoot(),
                         cObjectHandler(new cMemberDelegate<cLoadingForm, cObject*>(
                             this, &cLoadingForm::InstallQuitConfirmation)));
}

void cLoadingForm::InstallQuitConfirmation(cObject*)
{
    // From here on Update may hide the screen, and the destructor no longer deletes the built
    // forms or clears the close handler.
    m_loadingDone = true;
    LOG_INFO("%s", "Loading done: closing the window now asks before quitting");
    cWin32Application::GetInstance()->SetCloseHandler(
        cWin32Application::Handler(new cFunctionDelegate<bool>(&cLoadingForm::ConfirmQuit)));
}

void cLoadingForm::CloseWhileLoading(bool)
{
    // The thread ends its current step (it may hold the resource or the
    // scene lock inside it) and is joined; nothing it built is handed over.
    StopAndJoin();
    cWin32Application::GetInstance()->Quit();
    // m_loadingDone is still false here, so the destructor will drop this handler and delete the
    // forms that have no parent.
    cSceneManager::GetInstance()->DeleteLater(this);
}

void cLoadingForm::ConfirmQuit(bool)
{
    // A Yes/No box without its scene (its resources missing or damaged)
    // shows nothing and can never be answered: closing the window then
    // simply quits, or nothing but a kill would end the program.
    cYesNoBox* box = cMessageBoxes::GetYesNoBox();
    if (!box || !box->GetParent() || !box->FindByPath("window_profile_small/yes")) {
        LOG_WARNING("%s", "The quit question cannot be shown (the Yes/No box has no scene): the game quits");
        QuitGame(nullptr);
        return;
    }
    cTextManager* texts = cTextManager::GetInstance();
    // Yes leads to QuitGame; the empty second handler means that No runs nothing here.
    cMessageBoxes::ShowYesNo(texts->GetText("exit_title"), texts->GetText("quit_game"),
                             ObjectHandler(&cLoadingForm::QuitGame), cObjectHandler());
}

void cLoadingForm::QuitGame(cObject*)
{
    cWin32Application::GetInstance()->Quit();
}

cMovieForm* cLoadingForm::GetCredits()
{
    return Credits().Get();
}

void cLoadingForm::ShowCredits(cObject*)
{
    cMovieForm* credits = Credits().Get();
    if (!credits) {
        credits = new cMovieForm("credits", nullptr);
        Credits() = credits;
    }
    credits->Show();
    // Set at each opening, since the same form is reused.
    credits->SetProperty("notclicked", "false");
}

void cLoadingForm::FadeOut(cObject*)
{
    // The menu is looked up at each call, and without one nothing plays.
    if (cForm* menu = cGameServices::GetMainMenu())
        PlayOn(menu, "fade_out");
}

void cLoadingForm::FadeIn(cObject*)
{
    if (cForm* menu = cGameServices::GetMainMenu())
        PlayOn(menu, "fade_in");
}
