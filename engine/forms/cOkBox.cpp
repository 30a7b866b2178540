/*
 * Turns a click on OK or the Enter key into the same Answer call.
 */
#include "engine/forms/cOkBox.h"

#include "engine/input/cInputManager.h"

cOkBox::cOkBox() : cDialogBox("Message Box ( Ok )", "mb_ok"), m_onOk(CreateEvent("on_ok"))
{
    BindChild("window_profile_small/ok", "on_click", [this](cObject*) { Answer(m_onOk); });
}

bool cOkBox::ProcessInput()
{
    // Until the box can be answered, Enter is not even looked at.
    if (!IsAnswerable())
        return true;
    if (TakesKeys() && cInputManager::GetInstance()->IsPressed(cInputManager::kCombinedSlot, cInputManager::kEnter))
        Answer(m_onOk);
    return false;
}
