#include "engine/forms/cMessageBoxes.h"

#include <functional>
#include <mutex>

#include "engine/core/StringFunctions.h"
#include "engine/core/cLog.h"
#include "engine/forms/cEditBoxForm.h"
#include "engine/forms/cOkBox.h"
#include "engine/forms/cYesNoBox.h"

namespace {

// The boxes belong to the tree; the service only watches them, so a box the
// tree has deleted reads null here and any number of others may watch it
// too. Create (any thread) writes the watches under g_slotLock; every read
// takes it as well.
std::mutex g_slotLock;
cObjectWatch<cOkBox> g_okBox;
cObjectWatch<cYesNoBox> g_yesNoBox;
cObjectWatch<cEditBoxForm> g_editBox;
std::mutex g_createLock;

template <class Box>
Box* Load(const cObjectWatch<Box>& slot)
{
    std::lock_guard<std::mutex> guard(g_slotLock);
    return slot.Get();
}

// Runs show on the box now, later (once it has closed) or never, by its state.
void Request(cDialogBox* box, const char* what, std::function<void()> show)
{
    if (!box) {
        LOG_INFO("The %s is asked for before the message boxes exist; nothing is shown", what);
        return;
    }
    if (!box->GetParent()) {
        LOG_INFO("The %s is asked for before it is attached to the scene; nothing is shown", what);
        return;
    }
    if (box->IsVisible()) {
        // Still disappearing from its last answer: shown once it has closed.
        // A box that is appearing or working keeps its question.
        if (box->GetState() == cForm::Disappear && !box->HasWhenClosed())
            box->SetWhenClosed(std::move(show));
        return;
    }
    show();
}

void ShowBox(cDialogBox* box)
{
    // Last among its parent's children, so it is updated after them; a move
    // only when needed, since it ends the walk over the parent's children.
    if (cObject* parent = box->GetParent()) {
        const auto& children = parent->GetHierarchy().GetChildren();
        if (children.empty() || children.back() != box)
            box->MoveInParent(false);
    }
    box->Show();
}

template <class Box>
void Make(cObjectWatch<Box>& slot)
{
    if (Load(slot))
        return;
    // Built outside the slot lock: loading its scene takes a while.
    Box* box = new Box();
    {
        std::lock_guard<std::mutex> guard(g_slotLock);
        slot = box;
    }
    box->AttachLater();
}

} // namespace

void cMessageBoxes::Create()
{
    std::lock_guard<std::mutex> once(g_createLock);
    Make(g_okBox);
    Make(g_yesNoBox);
    Make(g_editBox);
}

void cMessageBoxes::SetShowSound(const std::string& soundName)
{
    if (cOkBox* box = Load(g_okBox))
        box->SetShowSound(soundName);
    if (cYesNoBox* box = Load(g_yesNoBox))
        box->SetShowSound(soundName);
    if (cEditBoxForm* box = Load(g_editBox))
        box->SetShowSound(soundName);
}

void cMessageBoxes::HideAll()
{
    cDialogBox* boxes[] = {Load(g_okBox), Load(g_yesNoBox), Load(g_editBox)};
    for (cDialogBox* box : boxes) {
        if (!box)
            continue;
        box->ClearWhenClosed();
        if (box->IsVisible())
            box->Hide();
    }
}

void cMessageBoxes::ShowOk(const std::u16string& title, const std::u16string& text, const cObjectHandler& onOk)
{
    cOkBox* box = Load(g_okBox);
    Request(box, "OK box", [=]() {
        SetSmallBoxTitle(box, ToUtf8String(title));
        SetSmallBoxText(box, ToUtf8String(text));
        box->SetEventHandler("on_ok", onOk);
        ShowBox(box);
    });
}

void cMessageBoxes::ShowYesNo(const std::u16string& title, const std::u16string& text, const cObjectHandler& onYes,
                              const cObjectHandler& onNo)
{
    cYesNoBox* box = Load(g_yesNoBox);
    Request(box, "Yes/No box", [=]() {
        SetSmallBoxTitle(box, ToUtf8String(title));
        SetSmallBoxText(box, ToUtf8String(text));
        box->SetEventHandler("on_yes", onYes);
        box->SetEventHandler("on_no", onNo);
        ShowBox(box);
    });
}

void cMessageBoxes::ShowEditBox(const std::u16string& title, const std::u16string& text,
                                const std::string& initialText, const cObjectHandler& onAccept,
                                const cObjectHandler& onCancel, const cObjectHandler& onEdit)
{
    cEditBoxForm* box = Load(g_editBox);
    Request(box, "edit box", [=]() {
        box->SetTitle(ToUtf8String(title));
        box->SetText(ToUtf8String(text));
        // The entry is filled before the handlers are bound, so the caller's
        // "on_edit" hears only the player's changes.
        box->SetEventHandler("on_edit", cObjectHandler());
        box->SetEditText(initialText);
        box->SetEventHandler("on_accept", onAccept);
        box->SetEventHandler("on_cancel", onCancel);
        box->SetEventHandler("on_edit", onEdit);
        ShowBox(box);
    });
}

std::string cMessageBoxes::GetEditBoxText()
{
    std::string text;
    if (cEditBoxForm* box = Load(g_editBox))
        box->GetEditText(text);
    return text;
}

cOkBox* cMessageBoxes::GetOkBox() { return Load(g_okBox); }
cYesNoBox* cMessageBoxes::GetYesNoBox() { return Load(g_yesNoBox); }
cEditBoxForm* cMessageBoxes::GetEditBox() { return Load(g_editBox); }

