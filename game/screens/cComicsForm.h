#pragma once
// An illustrated story told page by page: a scene of the screen's name whose
// motion and animation "show" run through "parts" parts (the number is the
// property "parts" of the scene's child "root"). A click jumps to the start
// of the next part; when everything has stopped the prompt "press_any_key"
// fades in, and the next click closes the screen.

#include <string>

#include "game/core/cGameScreenInterface.h"
#include "game/screens/cGameForm.h"

class cTextObject;

class cComicsForm : public cGameForm, public cGameScreenInterface {
public:
    // The prompt's fade-in.
    static constexpr float kPromptFade = 0.8f;

    cComicsForm(const std::string& name, cObject* parent);

    // cGameScreenInterface
    cForm* GetForm() override { return this; }
    bool IsOpen() override { return m_isOpen; }

    // cForm
    bool ProcessInput() override;
    void Update(float dt) override;
    void Show() override;

    cTextObject* GetPrompt() const { return m_prompt; }
    float GetPartLength() const { return m_partLength; }
    bool IsPromptShown() const { return m_promptShown; }

private:
    cTextObject* m_prompt = nullptr;
    float m_partLength = 0.0f;
    float m_promptTime = 0.0f;
    bool m_promptShown = false;
    bool m_startPending = false;
};
