#include "game/screens/cGameForm.h"

#include "game/core/MainThreadServices.h"

void cGameForm::Show()
{
    // As a modal form shows, with the input capture taken on the main
    // thread: a location's first step may open a screen on its loader thread.
    cForm::Show();
    mainthread::SetCapture(this, true);
    m_isOpen = true;
}
