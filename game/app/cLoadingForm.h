#pragma once
// The first game screen. Its constructor chains the two logos in front of it
// (the publisher's "quorin_logo", then the developer's "vosteks_logo"); when
// the second logo starts to disappear the loading screen shows and starts its
// thread, which builds the game's long-lived forms away from the scene tree
// while the scene's "loading" motion and animation follow the progress, never
// running ahead of the building. Once the built forms are in the tree and the
// display has caught up, the screen hides, shows the main menu and deletes
// itself.
//
// Closing the window while loading ends the program at once (the thread is
// stopped between its steps and joined); afterwards it asks Yes/No. The main
// menu's profile-select text opens the credits.

#include <atomic>
#include <functional>
#include <string>

#include "engine/core/cThread.h"
#include "engine/forms/cForm.h"
#include "engine/scene/cObjectWatch.h"

class cLogoForm;
class cMainMenuForm;
class cMapForm;
class cMovieForm;

class cLoadingForm : public cForm, public cThread {
public:
    // Attached to the scene root; the publisher's logo shows at once.
    cLoadingForm();
    // Stops the thread first; what it built and never handed over goes too.
    ~cLoadingForm() override;

    // cForm
    bool ProcessInput() override { return false; }
    void Update(float dt) override;
    void SetState(int state) override;
    void Show() override;

    // cThread: the building, once.
    void Run() override;

    // Callback of the last hand-over (main thread): loading is done.
    void InstallQuitConfirmation(cObject* effect);
    // Window-close handler while loading: the program ends without a question.
    void CloseWhileLoading(bool quit);
    // Window-close handler afterwards: asks "exit_title" / "quit_game"; when
    // the Yes/No box cannot be shown (no scene), quits at once.
    static void ConfirmQuit(bool quit);
    static void QuitGame(cObject* sender);
    // "on_click" of the main menu's "main_menu_back/text_profile_select": the
    // credits, made once and kept for the program's life. These outlive the
    // loading screen, so they keep no state of its own.
    static void ShowCredits(cObject* sender);
    // The main menu's "on_options" and the options window's "close".
    static void FadeOut(cObject* sender);
    static void FadeIn(cObject* sender);
    // The credits screen, or null before the first ShowCredits.
    static cMovieForm* GetCredits();

    // Called on the loading thread before each step with the step's progress
    // (tests hold the building back with it). Set before Show.
    void SetStepGate(std::function<void(float)> gate) { m_stepGate = std::move(gate); }

    float GetProgress() const { return m_progress.load(std::memory_order_acquire); }
    float GetShownTime() const { return m_shownTime; }
    float GetAnimationLength() const { return m_animationLength; }
    bool IsLoadingDone() const { return m_loadingDone; }
    cLogoForm* GetDeveloperLogo() const { return m_developerLogo.Get(); }
    cLogoForm* GetPublisherLogo() const { return m_publisherLogo.Get(); }
    cMainMenuForm* GetMainMenu() const { return m_mainMenu.Get(); }

private:
    // Sets the progress, passes the gate; false when a stop was asked for.
    bool Step(float progress);
    void BuildMainMenu();
    void HandOver();
    // Deletes, on the main thread, what the thread built that never reached the tree.
    void DeleteUnattached();

    cObjectHandler& m_onGameHandler;
    cObjectWatch<cLogoForm> m_developerLogo;
    cObjectWatch<cLogoForm> m_publisherLogo;
    // Built by the thread (owned by this screen until the hand-over).
    cForm* m_effectForm = nullptr;
    cForm* m_mapEffect = nullptr;
    cObject* m_appear = nullptr;
    cObjectWatch<cMainMenuForm> m_mainMenu;
    std::function<void(float)> m_stepGate;
    std::atomic<float> m_progress{0.0f};
    float m_animationLength = 0.0f;
    float m_shownTime = 0.0f;
    bool m_loadingDone = false;
    bool m_threadStarted = false;
};
