#pragma once
// The message box ("Message Box ( Ok )", scene "mb_ok"): a title, a text and
// OK under "window_profile_small/". OK, or Enter, raises "on_ok" (with no
// object), then the box hides. Escape does nothing.

#include "engine/forms/cDialogBox.h"

class cOkBox : public cDialogBox {
public:
    cOkBox();

    bool ProcessInput() override;

private:
    cObjectHandler& m_onOk;
};
