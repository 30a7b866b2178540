#pragma once
// The game's pointing help: a small window ("help", from the scene
// "window_help") with an arrow beside a scene object, optionally pulsing a
// second object (the highlight) that the player must click to close it. A
// help with a key is shown once per saved game (the progress's helpShown).
// The click that closes the window is handed on to the scene in the same
// frame, so it also reaches what lies under it.
//
// Built once by the loading thread under the "effect" form; the location
// shows it with itself and hides it when it closes. Registered as the game's
// help window (cGameServices::Help) while it lives.

#include <map>
#include <string>

#include "engine/forms/cForm.h"
#include "engine/scene/cObjectWatch.h"
#include "game/core/cHelpManagerInterface.h"

class cModalForm;

class cHelpManager : public cForm, public cHelpManagerInterface {
public:
    // Clicks count only this long after a help is shown.
    static constexpr float kInputDelay = 0.3f;
    // The highlight's alpha swings between these at one unit per second.
    static constexpr float kPulseLow = 0.4f;
    static constexpr float kPulseHigh = 1.0f;

    explicit cHelpManager(cObject* parent);
    ~cHelpManager() override;

    // cHelpManagerInterface
    cForm* GetForm() override { return this; }
    void ShowHelp(const std::string& anchor, const std::string& key, cObject* object, cObject* highlight) override;
    bool IsActive() override { return m_active; }
    bool IsPassingClick() override { return m_passingClick; }

    // cForm
    bool ProcessInput() override;
    void Update(float dt) override;
    void Show() override;
    void Hide() override;

    cModalForm* GetWindow() const { return m_window; }
    cObject* GetArrow(const std::string& anchor) const;
    cObject* GetHighlight() const { return m_highlight.Get(); }
    float GetInputDelay() const { return m_inputDelay; }
    const std::string& GetHelpKey() const { return m_helpKey; }

    // The one help manager, or null.
    static cHelpManager* GetInstance() { return sInstance.Get(); }

private:
    static cObjectWatch<cHelpManager> sInstance;

    cModalForm* m_window = nullptr;
    std::map<std::string, cObjectWatch<cObject>> m_arrows;
    cObjectWatch<cObject> m_highlight;
    std::string m_helpKey;
    float m_inputDelay = 0.0f;
    bool m_active = false;
    bool m_passingClick = false;
    bool m_hasHighlight = false;
    bool m_pulseRising = false;
};
