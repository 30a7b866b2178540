#pragma once
// One company logo at start-up. Its scene decides everything: the form runs
// "appear", plays a one-shot "working" and then "disappear" on its own. A
// click after the skip delay (0.3 s) starts "disappear" at the point that
// mirrors how far the logo had got. Logos chain through an owner: when the
// logo starts to disappear it shows its owner (so the next screen fades in
// meanwhile), and when it has closed it sets the owner's "logo_end" to
// "true" and hides every message box.

#include <string>

#include "engine/forms/cForm.h"

class cLogoForm : public cForm {
public:
    static constexpr float kSkipDelay = 0.3f;

    // Under the scene root at z -1000, built from the scene of that name;
    // the owner's "logo_end" becomes "false". Hidden until shown.
    cLogoForm(const std::string& sceneName, cObject* owner);

    bool ProcessInput() override;
    void Update(float dt) override;
    void SetState(int state) override;

    float GetSkipDelay() const { return m_skipDelay; }

private:
    cObjectWatch<cObject> m_owner;
    float m_skipDelay = kSkipDelay;
};
