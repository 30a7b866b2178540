/*
 * Builds the title screen and takes the player from the logos through the name prompt to the start
 * of the game. Show either prompts at once or leaves that to Update, which also waits for the
 * start clips before it raises "on_game". The flags m_namePromptPending and m_startPending carry
 * this work over to a later Update, while m_logoEnd, switched through the property "logo_end",
 * decides whether the menu may be used yet.
 */
#include "engine/forms/cMainMenuForm.h"

#include "engine/app/cWin32Application.h"
#include "engine/core/StringFunctions.h"
#include "engine/core/cConfigManager.h"
#include "engine/core/cLog.h"
#include "engine/forms/cMessageBoxes.h"
#include "engine/forms/cOptionsForm.h"
#include "engine/forms/cProfileManager.h"
#include "engine/forms/cProfileMenuForm.h"
#include "engine/gui/cEditBox.h"
#include "engine/input/cInputManager.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/cSceneResource.h"
#include "engine/sound/cSoundManager.h"
#include "engine/text/cTextManager.h"
#include "platform/input/KeyCodes.h"


cMainMenuForm::cMainMenuForm(const std::string& transitionScene)
    : cModalForm("Main Menu", nullptr, false),
      m_onGame(CreateEvent("on_game")),
      m_onOptions(CreateEvent("on_options")),
      m_onHighScore(CreateEvent("on_high_score")),
      m_onHelp(CreateEvent("on_help"))
{
    bool attachMenu = true;
    cObject* transition = nullptr;
    if (!transitionScene.empty()) {
        transition = new cObject("disappear", nullptr);
        BuildSceneInto(*transition, transitionScene);
        transition->SetLayer(kTransitionLayer);
        // With the target found, the menu hangs below the transition and only the transition is
        // queued for attachment. Without it both are queued, and the menu stands on its own at the
        // root.
        if (cObject* target = transition->FindByPath("rt/target")) {
            SetParent(target, false);
            attachMenu = false;
        } else {
            LOG_ERROR("The transition scene \"%s\" has no \"rt/target\"; the main menu goes to the root",
                      transitionScene.c_str());
        }
    }

    m_transition = transition;
    LoadScene("mainmenu", true);

    m_options = new cOptionsForm("options");
    m_profileMenu = new cProfileMenuForm();
    m_options->SetLayer(kWindowLayer);
    m_profileMenu->SetLayer(kWindowLayer);
    auto* console = new cEditBox("console", this);
    console->SetVisible(false);
    console->SetProperty("max_length", "16");
    console->SetProperty("font_id", "0");
    console->SetEventHandler("on_enter", ObjectHandler([this](cObject* o) { OnCheatCheck(o); }));
    m_console = console;

    const cObjectHandler start = ObjectHandler([this](cObject* o) { OnStart(o); });
    const cObjectHandler options = ObjectHandler([this](cObject* o) { OnOptions(o); });
    const cObjectHandler quit = ObjectHandler([this](cObject* o) { OnQuit(o); });
    // A button may sit directly under the menu or under "main_menu_back", so "start" and
    // "main_menu_back/start" get the same handler.
    for (const char* prefix : {"", "main_menu_back/"}) {
        SetChildEventHandler(std::string(prefix) + "start", "on_click", start);
        SetChildEventHandler(std::string(prefix) + "options", "on_click", options);
        SetChildEventHandler(std::string(prefix) + "quit", "on_click", quit);
    }
    BindChild("text_profile_select", "on_click", [this](cObject* o) { OnProfileMenu(o); });
    BindChild("high_score", "on_click", [this](cObject*) { RaiseEvent(m_onHighScore); });
    BindChild("help", "on_click", [this](cObject*) { RaiseEvent(m_onHelp); });

    m_greetingPrefix = LocalText("profile_welcome_0");
    m_greetingSuffix = LocalText("profile_welcome_1");
    // Ties the property to m_logoEnd, so a logo that sets "logo_end" on its owner changes the flag
    // that Show, Update and SetStateValue test. The flag starts true, so a menu without a logo
    // opens at once.
    BindBoolVariable(GetProperties().GetValues(), "logo_end", &m_logoEnd);

    // The menu rides the transition's target, or goes to the root itself.
    AttachLater({transition, attachMenu ? this : nullptr});
}

cMainMenuForm::~cMainMenuForm()
{
    m_music.Reset();
    m_startSound.Reset();
}

void cMainMenuForm::SetSubFormSounds(const std::string& which, const std::string& soundName)
{
    if (cOptionsForm* options = m_options.Get(); options && (which.empty() || which == "options"))
        options->SetShowSound(soundName);
    if (cProfileMenuForm* profiles = m_profileMenu.Get(); profiles && (which.empty() || which == "profile"))
        profiles->SetShowSound(soundName);
}

void cMainMenuForm::SetStateValue(int state)
{
    // The menu is enabled only in Working and with the logo over; a change to another state
    // disables it.
    SetEnabled(m_logoEnd && state == Working);
    cModalForm::SetStateValue(state);
}

void cMainMenuForm::Show()
{
    GetMotionControl().Play("start");
    GetAnimationControl().Play("start");
    if (cObject* transition = m_transition.Get()) {
        transition->SetVisible(true);
        // The page back at its start, still.
        transition->GetMotionControl().Play("disappear");
        transition->GetAnimationControl().Play("disappear");
        transition->GetMotionControl().StopAll();
        transition->GetAnimationControl().StopAll();
    }
    // Must come before NamePrompt below, or it would close the prompt just opened and forget one
    // still waiting.
    cMessageBoxes::HideAll();
    cModalForm::Show();
    // A start left over from an earlier showing would make Update raise "on_game" without a click.
    m_startPending = false;
    if (m_music && cSoundManager::HasInstance())
        cSoundManager::GetInstance()->PlayMusic(m_music);
    // Behind a logo the prompt is put off: Update asks once "logo_end" has turned true.
    if (!m_logoEnd) {
        m_namePromptPending = true;
        SetEnabled(false);
        return;
    }
    SetEnabled(true);
    NamePrompt();
}

void cMainMenuForm::Hide()
{
    cObject* transition = m_transition.Get();
    // The clips run on the transition when there is one, else on the menu. The transition's own
    // "disappear" is started below, after the form's Hide, which is called on the menu alone.
    cObject* moving = transition ? transition : this;
    moving->GetMotionControl().StopAll();
    moving->GetAnimationControl().StopAll();
    cModalForm::Hide();
    if (transition) {
        transition->GetMotionControl().Play("disappear");
        transition->GetAnimationControl().Play("disappear");
    }
}

bool cMainMenuForm::IsDisappearFinished(float dt)
{
    if (cObject* transition = m_transition.Get()) {
        // The menu counts as still leaving while the transition moves, so it is not closed
        // halfway; after that the transition is hidden and the form's own check decides.
        if (transition->IsAnimating())
            return false;
        transition->SetVisible(false);
    }
    return cModalForm::IsDisappearFinished(dt);
}

void cMainMenuForm::Update(float dt)
{
    cModalForm::Update(dt);

    cInputManager* input = cInputManager::HasInstance() ? cInputManager::GetInstance() : nullptr;
    cEditBox* console = m_console.Get();
    if (console && input && input->IsPressed(cInputManager::kKeyboardSlot, platform::key::Grave)) {
        const bool opening = !console->IsVisible();
        console->SetVisible(opening);
        console->SetText(u"");
        console->SetEnabled(true);
        if (opening) {
            // The line is what is typed after the grave, from the keys that
            // came after it in this frame on (while the menu takes the keys:
            // not under its options or its profiles); the grave itself,
            // typed or held on, is no text.
            cObject* capture = cSceneManager::GetActiveCapture();
            if (IsEnabled() && (!capture || capture == this))
                console->TakeTypedTextAfter(input->GetKeyText(platform::key::Grave));
            console->HoldBackKey(platform::key::Grave);
        }
    }

    // The flag is dropped first, so the prompt is asked once for each Show. A menu that is still
    // appearing stays disabled here, and SetStateValue enables it on Working.
    if (m_namePromptPending && m_logoEnd && !IsEnabled()) {
        m_namePromptPending = false;
        SetEnabled(m_state == Working);
        NamePrompt();
    }

    // Both controls must be done with "game_start". The flag is cleared before the event, so one
    // start raises "on_game" once, and the return leaves the greeting to the next Update.
    if (m_startPending && !GetMotionControl().IsPlaying("game_start") &&
        !GetAnimationControl().IsPlaying("game_start")) {
        SetEnabled(true);
        m_startPending = false;
        RaiseEvent(m_onGame);
        return;
    }

    const std::u16string& current = cProfileManager::GetInstance()->GetCurrentProfileName();
    // The greeting is rebuilt only when the name changes: "Hi ", "Player" and "!" would give "Hi
    // Player!". While no name has been selected yet, both are empty and the text is left as it is.
    if (current != m_lastShownName) {
        m_lastShownName = current;
        if (cObject* greeting = FindChild("text_profile_welcome"))
            greeting->SetProperty("text", ToUtf8String(m_greetingPrefix + current + m_greetingSuffix));
    }
}

void cMainMenuForm::NamePrompt()
{
    // Without a selected profile the player goes back and forth between this prompt and the quit
    // question until a name is accepted or the program quits.
    if (!cProfileManager::GetInstance()->GetCurrentProfileName().empty())
        return;
    cMessageBoxes::ShowEditBox(LocalText("enter_title"), LocalText("enter_your_name"), "",
                               ObjectHandler([this](cObject* o) { OnNameAccepted(o); }),
                               ObjectHandler([this](cObject* o) { OnNameCancelled(o); }), cObjectHandler());
}

void cMainMenuForm::OnNameAccepted(cObject*)
{
    const std::u16string name = ToWideString(cMessageBoxes::GetEditBoxText());
    cProfileManager* profiles = cProfileManager::GetInstance();
    // A name that exists already is simply selected.
    profiles->CreateProfile(name);
    profiles->SelectProfile(name);
}

void cMainMenuForm::OnNameCancelled(cObject*)
{
    // Yes passes null to OnQuit, so the question is not asked twice. No asks for the name again;
    // if the edit box is still disappearing, that request is kept and shown once it has closed.
    cMessageBoxes::ShowYesNo(LocalText("exit_title"), LocalText("quit_game"), ObjectHandler([this](cObject*) { OnQuit(nullptr); }),
                             ObjectHandler([this](cObject*) { NamePrompt(); }));
}

void cMainMenuForm::OnStart(cObject*)
{
    // Disabled until Update sees the clips end, so a second click does not restart them.
    SetEnabled(false);
    PlayWidgetSound(m_startSound);
    m_startPending = true;
    GetMotionControl().Play("game_start");
    GetAnimationControl().Play("game_start");
}

void cMainMenuForm::OnOptions(cObject*)
{
    if (cOptionsForm* options = m_options.Get()) {
        options->MoveInParent(false);
        options->Show();
    }
    RaiseEvent(m_onOptions);
}

void cMainMenuForm::OnProfileMenu(cObject*)
{
    if (cProfileMenuForm* profiles = m_profileMenu.Get()) {
        profiles->MoveInParent(false);
        profiles->Show();
    }
}

void cMainMenuForm::OnQuit(cObject* sender)
{
    if (sender) {
        cMessageBoxes::ShowYesNo(LocalText("exit_title"), LocalText("quit_game"),
                                 ObjectHandler([this](cObject*) { OnQuit(nullptr); }), cObjectHandler());
        return;
    }
    cWin32Application::GetInstance()->Quit();
}

void cMainMenuForm::OnCheatCheck(cObject*)
{
    cEditBox* console = m_console.Get();
    if (!console)
        return;
    const std::u16string line = console->GetText();
    const std::string code = cConfigManager::GetInstance()->GetValue("cheat_code");
    // An empty setting matches nothing; without this test, Enter on an empty line would switch
    // cheat mode on.
    if (!code.empty() && line == ToWideString(code)) {
        cProfileManager::GetInstance()->cheatMode = true;
        cWin32Application::GetInstance()->SetTitle("Cheat mode");
    }
    console->SetVisible(false);
}
