#include "game/screens/cGameForm.h"

void cGameForm::Show()
{
    cModalForm::Show();
    m_isOpen = true;
}
