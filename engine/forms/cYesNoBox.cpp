/*
 * Binds each button's click to Answer with that button's own event, so both share one path.
 */
#include "engine/forms/cYesNoBox.h"

cYesNoBox::cYesNoBox()
    : cDialogBox("Message Box (Yes/No )", "mb_yn"), m_onYes(CreateEvent("on_yes")), m_onNo(CreateEvent("on_no"))
{
    BindChild("window_profile_small/yes", "on_click", [this](cObject*) { Answer(m_onYes); });
    BindChild("window_profile_small/no", "on_click", [this](cObject*) { Answer(m_onNo); });
}
