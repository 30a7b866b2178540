#pragma once
// The name-entry box ("Edit Box", scene "edit_box"): a title, a prompt, one
// line of text entry, OK and Cancel, under "window_profile_small_q/". OK is
// enabled only while the entry, trimmed of blanks, is not empty; Enter
// accepts when OK is enabled, Escape cancels. While the entry holds as much
// as it takes (its "max_length"), the note "text_full" shows that typing
// stops there. Events "on_accept", "on_cancel" (each followed by the box
// hiding) and "on_edit" (every change of the entry), all raised with no
// object.

#include "engine/forms/cDialogBox.h"

class cEditBoxForm : public cDialogBox {
public:
    static constexpr const char* kOkPath = "window_profile_small_q/ok";
    static constexpr const char* kCancelPath = "window_profile_small_q/cancel";
    static constexpr const char* kEntryPath = "window_profile_small_q/edit_box";
    static constexpr const char* kTitlePath = "window_profile_small_q/text_title";
    static constexpr const char* kTextPath = "window_profile_small_q/text_window";
    static constexpr const char* kFullPath = "window_profile_small_q/text_full";

    cEditBoxForm();

    bool ProcessInput() override;

    void SetTitle(const std::string& text);
    void SetText(const std::string& text);
    // The entry's text; the accept state follows it.
    void SetEditText(const std::string& text);
    // The entry's text trimmed of leading and trailing blanks, as UTF-8.
    void GetEditText(std::string& out);
    bool IsAcceptAllowed() const { return m_acceptAllowed; }

    void OnTextChanged(cObject* sender);

private:
    void Accept() { Answer(m_onAccept); }
    void Cancel() { Answer(m_onCancel); }

    cObjectHandler& m_onAccept;
    cObjectHandler& m_onCancel;
    cObjectHandler& m_onEdit;
    bool m_acceptAllowed = false;
};
