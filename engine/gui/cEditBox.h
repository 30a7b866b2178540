#pragma once
// "editbox": a line of text typed on the keyboard, shown with a blinking
// caret ("_", every 0.5 s) at its end. Every visible and enabled edit box
// that the input pass reaches takes the keyboard. Every key typed since the
// last frame shows at once, in the order typed, however many came in one
// frame; a key held on repeats every 0.25 s. Typing stops at "max_length"
// (22), and the typing sound ("sound") plays for each step that stays below
// it. Backspace removes the last character (repeating while held); Enter
// raises "on_enter"; every change of the text raises "on_change".
//
// Only printable characters are typed: Escape, Tab, Enter and the other
// control characters are keys, never text.

#include <string>

#include "engine/gui/WidgetSupport.h"
#include "engine/gui/cTextVisual.h"
#include "engine/scene/cObject.h"

class cEditBox : public cObject {
public:
    static constexpr float kBlinkTime = 0.5f;
    static constexpr float kRepeatTime = 0.25f;

    cEditBox(const std::string& name, cObject* parent);
    ~cEditBox() override;
    bool ProcessInput() override;
    void Update(float dt) override;
    // A box enabled again starts without a key repeat still pending.
    void ResetInput() override { m_repeatTimer = 0.0f; }
    const char* GetTypeName() const override { return "editbox"; }

    // Takes what was typed since the last frame into the text, once per
    // frame whoever calls first: the box's own input pass, or a dialog that
    // must see the whole text before it acts on this frame's Enter. True
    // when a key was typed in this frame.
    bool TakeTypedText();
    // The same for a box that opens in this frame: only what was typed
    // after the first mark (the key that opened it) is taken; nothing when
    // the mark is not there.
    void TakeTypedTextAfter(const std::u16string& mark);
    // The key, held on from now, types nothing until it is let go.
    void HoldBackKey(int key) { m_heldBack = key; }

    // Replaces the text (no length limit), refreshes, raises "on_change".
    void SetText(const std::u16string& text);
    const std::u16string& GetText() const { return m_text; }
    int GetMaxLength() const { return m_maxLength; }
    bool IsCaretOn() const { return m_caretOn; }
    float GetRepeatTimer() const { return m_repeatTimer; }
    cTextVisual* GetTextVisual() const { return m_textVisual; }
    void SetTypingSound(const std::string& name) { AssignSound(m_sound, name); }

private:
    void Refresh();
    // Appends typed text, cut at the maximum length (silently once there).
    void Append(const std::u16string& typed);
    // Types a queue of typed characters (see TakeTypedText).
    bool Type(const std::u16string& queue);

    cTextVisual* m_textVisual;
    cSoundHandle m_sound;
    cObjectHandler& m_onEnter;
    cObjectHandler& m_onChange;
    float m_blinkTimer = 0.0f;
    float m_repeatTimer = 0.0f;
    int m_maxLength = 22;
    std::u16string m_text;
    char16_t m_caret = u'_';
    bool m_caretOn = false;
    unsigned m_takenFrame = ~0u; // the input frame whose typed text is in
    bool m_typedThisFrame = false;
    int m_heldBack = -1; // a key code, or none
};
