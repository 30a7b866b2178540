#include "engine/forms/cMessageBoxes.h"

#include <atomic>
#include <functional>
#include <mutex>

#include "engine/core/StringFunctions.h"
#include "engine/core/cLog.h"
#include "engine/forms/cEditBoxForm.h"
#include "engine/forms/cOkBox.h"
#include "engine/forms/cYesNoBox.h"

namespace {

// Published only once the box is built and its attachment queued.
std::atomic<cOkBox*> g_okBox{nullptr};
std::atomic<cYesNoBox*> g_yesNoBox{nullptr};
std::atomic<cEditBoxForm*> g_editBox{nullptr};
std::mutex g_createLock;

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
Box* Make(std::atomic<Box*>& slot)
{
    if (Box* existing = slot.load())
        return existing;
    Box* box = new Box();
    // The tree owns the box: when it goes, the service forgets it.
    box->SetEventHandler("on_delete", cObjectHandler(new cFunctionObjectDelegate<cObject*>([&slot, box](cObject*) {
                             Box* expected = box;
                             slot.compare_exchange_strong(expected, nullptr);
                         })));
    // Published before it is queued, so the tree cannot have deleted it yet.
    slot.store(box);
    box->AttachLater();
    return box;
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
    if (cOkBox* box = g_okBox.load())
        box->SetShowSound(soundName);
    if (cYesNoBox* box = g_yesNoBox.load())
        box->SetShowSound(soundName);
    if (cEditBoxForm* box = g_editBox.load())
        box->SetShowSound(soundName);
}

void cMessageBoxes::HideAll()
{
    cDialogBox* boxes[] = {g_okBox.load(), g_yesNoBox.load(), g_editBox.load()};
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
    cOkBox* box = g_okBox.load();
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
    cYesNoBox* box = g_yesNoBox.load();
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
    cEditBoxForm* box = g_editBox.load();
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
    if (cEditBoxForm* box = g_editBox.load())
        box->GetEditText(text);
    return text;
}

cOkBox* cMessageBoxes::GetOkBox() { return g_okBox.load(); }
cYesNoBox* cMessageBoxes::GetYesNoBox() { return g_yesNoBox.load(); }
cEditBoxForm* cMessageBoxes::GetEditBox() { return g_editBox.load(); }

