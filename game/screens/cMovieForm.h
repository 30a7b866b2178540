#pragma once
// An animated sequence: a scene of the screen's name whose animation and
// motion "movie" run once. The screen closes itself when the longer of the
// two has ended; unless it is flagged "notclicked", the player may dismiss
// it with a click or Escape after its first two seconds. The credits are a
// movie screen named "credits".

#include <string>

#include "game/core/cGameScreenInterface.h"
#include "game/screens/cGameForm.h"

class cMovieForm : public cGameForm, public cGameScreenInterface {
public:
    // Input counts only this long after Show.
    static constexpr float kInputDelay = 2.0f;

    // Under parent, or under the scene root without one.
    cMovieForm(const std::string& name, cObject* parent);

    // cGameScreenInterface
    cForm* GetForm() override { return this; }
    bool IsOpen() override { return m_isOpen; }

    // cForm
    void OnLoaded() override;
    bool ProcessInput() override;
    void Update(float dt) override;
    void SetState(int state) override;
    void Show() override;
    void Hide() override;

    bool IsNotClickable() const { return m_notClickable; }
    bool HasNoMovie() const { return m_noMovie; }
    float GetRemaining() const { return m_remaining; }

private:
    bool m_notClickable = false;
    bool m_noMovie = false;
    float m_remaining = 0.0f;
    float m_inputDelay = 0.0f;
};
