#pragma once
// The question box ("Message Box (Yes/No )", scene "mb_yn"): a title, a
// text, Yes and No under "window_profile_small/". Yes raises "on_yes", No
// raises "on_no" (with no object), then the box hides. No keys.

#include "engine/forms/cDialogBox.h"

class cYesNoBox : public cDialogBox {
public:
    cYesNoBox();

private:
    cObjectHandler& m_onYes;
    cObjectHandler& m_onNo;
};
