#pragma once
// The title screen: start, options, profiles, quit, the greeting of the
// current player and the name prompt for a new one, the menu music, and a
// hidden one-line console (the grave key opens and closes it) whose line
// switches cheat mode on when it is the setting "cheat_code": the line is
// what is typed after the grave, which is no text itself.
//
// The menu may sit in a transition scene: a separate object tree whose
// render target ("rt/target") carries the menu, so that it leaves as, say, a
// turning page. Events, raised with the menu: "on_game" (once "game_start"
// has played), "on_options", "on_high_score", "on_help".

#include <string>

#include "engine/forms/cModalForm.h"
#include "engine/gui/WidgetSupport.h"

class cOptionsForm;
class cProfileMenuForm;
class cEditBox;

class cMainMenuForm : public cModalForm {
public:
    // The draw layers of the transition carrying the menu and of the windows
    // the menu opens over itself (options, profile menu); the menu's own
    // objects keep the layers of their scene.
    static constexpr int kTransitionLayer = 60;
    static constexpr int kWindowLayer = 80;

    explicit cMainMenuForm(const std::string& transitionScene);
    ~cMainMenuForm() override;

    void Update(float dt) override;
    bool IsDisappearFinished(float dt) override;
    void SetStateValue(int state) override;
    void Show() override;
    void Hide() override;

    // The sounds the owner chooses (by name; empty: none).
    void SetMenuMusic(const std::string& soundName) { AssignSound(m_music, soundName); }
    void SetStartSound(const std::string& soundName) { AssignSound(m_startSound, soundName); }
    // The show sound of the options window ("options"), of the profile menu
    // ("profile"), of both (""), of neither (anything else).
    void SetSubFormSounds(const std::string& which, const std::string& soundName);

    // The menu's own objects while they live (null once the tree deleted one).
    cOptionsForm* GetOptionsForm() const { return m_options.Get(); }
    cProfileMenuForm* GetProfileMenu() const { return m_profileMenu.Get(); }
    cEditBox* GetConsole() const { return m_console.Get(); }
    cObject* GetTransition() const { return m_transition.Get(); }
    bool IsStartPending() const { return m_startPending; }

    void OnStart(cObject* sender);
    void OnOptions(cObject* sender);
    void OnProfileMenu(cObject* sender);
    // With a sender (the button) asks first; with none ends the main loop.
    void OnQuit(cObject* sender);
    void OnCheatCheck(cObject* console);

private:
    void NamePrompt();
    void OnNameAccepted(cObject*);
    void OnNameCancelled(cObject*);

    cObjectHandler& m_onGame;
    cObjectHandler& m_onOptions;
    cObjectHandler& m_onHighScore;
    cObjectHandler& m_onHelp;
    cObjectWatch<cOptionsForm> m_options;
    cObjectWatch<cProfileMenuForm> m_profileMenu;
    cObjectWatch<cEditBox> m_console;
    cObjectWatch<cObject> m_transition;
    std::u16string m_lastShownName;
    std::u16string m_greetingPrefix;
    std::u16string m_greetingSuffix;
    bool m_startPending = false;
    bool m_logoEnd = true;
    bool m_namePromptPending = false;
    cSoundHandle m_music;
    cSoundHandle m_startSound;
};
