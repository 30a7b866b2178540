/*
 * Runs the name-entry box: clicks and keys both end in Accept or Cancel, which raise their event
 * and hide the box through Answer. A change reported by the entry goes to OnTextChanged, which
 * sets m_acceptAllowed, the OK button and the full note before it raises on_edit. Enter tests the
 * same flag that enables OK, so both follow one rule.
 */
#include "engine/forms/cEditBoxForm.h"

#include "engine/core/StringFunctions.h"
#include "engine/gui/cEditBox.h"
#include "engine/input/cInputManager.h"
#include "platform/input/KeyCodes.h"

cEditBoxForm::cEditBoxForm()
    : cDialogBox("Edit Box", "edit_box"),
      m_onAccept(CreateEvent("on_accept")),
      m_onCancel(CreateEvent("on_cancel")),
      m_onEdit(CreateEvent("on_edit"))
{
    BindChild(kOkPath, "on_click", [this](cObject*) { Accept(); });
    BindChild(kCancelPath, "on_click", [this](cObject*) { Cancel(); });
    BindChild(kEntryPath, "on_change", [this](cObject* sender) { OnTextChanged(sender); });
    // Nothing is entered yet.
    if (cObject* ok = FindByPath(kOkPath))
        ok->SetEnabled(false);
    if (cObject* full = FindByPath(kFullPath))
        full->SetVisible(false);
}

bool cEditBoxForm::ProcessInput()
{
    // True keeps input from the box's controls while it fades; false leaves them working, even
    // when the box itself may not take keys yet.
    if (!IsAnswerable())
        return true;
    if (!TakesKeys())
        return false;
    cInputManager* input = cInputManager::GetInstance();
    if (input->IsPressed(cInputManager::kCombinedSlot, cInputManager::kEnter)) {
        // The letters typed in the same frame as Enter belong to the answer.
        if (auto* entry = dynamic_cast<cEditBox*>(FindByPath(kEntryPath)))
            entry->TakeTypedText();
        // Tested after TakeTypedText, so a change which that call reports through on_change
        // already counts.
        if (m_acceptAllowed) {
            Accept();
            // Leaves at once, so Escape pressed in the same frame cannot cancel what was just
            // accepted.
            return false;
        }
    }
    if (input->IsPressed(cInputManager::kKeyboardSlot, platform::key::Escape))
        Cancel();
    return false;
}

void cEditBoxForm::SetTitle(const std::string& text)
{
    if (cObject* o = FindByPath(kTitlePath))
        o->SetProperty("text", text);
}

void cEditBoxForm::SetText(const std::string& text)
{
    if (cObject* o = FindByPath(kTextPath))
        o->SetProperty("text", text);
}

void cEditBoxForm::SetEditText(const std::string& text)
{
    if (cObject* o = FindByPath(kEntryPath))
        o->SetProperty("text", text);
}

void cEditBoxForm::GetEditText(std::string& out)
{
    out.clear();
    cObject* entry = FindByPath(kEntryPath);
    if (!entry)
        return;
    std::u16string text = ToWideString(entry->GetProperty("text"));
    TrimWString(text);
    out = ToUtf8String(text);
}

void cEditBoxForm::OnTextChanged(cObject* sender)
{
    std::u16string text;
    if (sender)
        text = ToWideString(sender->GetProperty("text"));
    TrimWString(text);
    m_acceptAllowed = !text.empty();
    if (cObject* ok = FindByPath(kOkPath))
        ok->SetEnabled(m_acceptAllowed);
    // Typing stops silently at the entry's length: the note says why.
    if (cObject* full = FindByPath(kFullPath)) {
        const auto* entry = dynamic_cast<const cEditBox*>(sender);
        // With a maximum of 12 the note appears at size 12. A maximum of 0, or a sender that is no
        // edit box, hides it.
        full->SetVisible(entry && entry->GetMaxLength() > 0 &&
                         entry->GetText().size() >= size_t(entry->GetMaxLength()));
    }
    // A copy held for the call, as the handler may rebind the event.
    cObjectHandler handler = m_onEdit;
    if (handler)
        handler->Invoke(nullptr);
}
