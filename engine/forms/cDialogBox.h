#pragma once
// What the three shared boxes (edit box, Yes/No box, OK box) have in common:
// a modal form filled from its own scene, "working" looping so the box stays
// open until it is answered, drawn on layer 100 with all its descendants.
// An answer raises its event with no object (so a handler can tell a box's
// answer from a click on a button) and then hides the box.
//
// Keys: a box answers keys only while it holds the input capture and once
// it has been updated since it was shown, so the Enter that answers one box
// never also answers a box that the answer's handler opens in the same
// frame, and a box that is disappearing answers nothing.
//
// The text helpers of the small boxes live here as well.

#include <functional>
#include <string>

#include "engine/forms/cModalForm.h"

class cDialogBox : public cModalForm {
public:
    static constexpr int kLayer = 100;

    // Detached (the message-box service attaches it); the scene of that name
    // becomes the children.
    cDialogBox(const std::string& name, const std::string& sceneName);

    // Blocks the box's own controls while it is disappearing, so a second
    // click on a fading box never answers it again.
    bool ProcessInput() override { return !IsAnswerable(); }
    void Update(float dt) override;
    void SetState(int state) override;
    void Show() override;

    // Run once the box has closed (entered state 4), then forgotten. The
    // message-box service keeps a request that came while the box was still
    // disappearing here.
    void SetWhenClosed(std::function<void()> action) { m_whenClosed = std::move(action); }
    bool HasWhenClosed() const { return bool(m_whenClosed); }
    void ClearWhenClosed() { m_whenClosed = nullptr; }

    // True when the box holds the active input capture and has been updated
    // since it was last shown: only then does it answer keys.
    bool TakesKeys() const;
    // Appearing or working: the box can still be answered.
    bool IsAnswerable() const { return m_state == Appear || m_state == Working; }

protected:
    // Raises the event with no object, then hides the box.
    void Answer(const cObjectHandler& event);

private:
    std::function<void()> m_whenClosed;
    bool m_keysReady = false;
};

// Removes every leading and trailing unit of value 32 or less (blanks, tabs,
// line ends, other control characters); inner units stay.
void TrimWString(std::u16string& text);

// "text" of "window_profile_small/text_title" and ".../text_window" of a
// Yes/No or OK box (nothing when the box's scene lacks them).
void SetSmallBoxTitle(cObject* box, const std::string& text);
void SetSmallBoxText(cObject* box, const std::string& text);
