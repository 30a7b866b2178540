/*
 * Keeps two plain pointers, never deleted here and null until set; the setters replace them, the
 * getters return them.
 */
#include "game/minigames/MiniGameServices.h"

namespace {

cMiniGamePanel* sPanel = nullptr;
cMiniGameDialogs* sDialogs = nullptr;

} // namespace

cMiniGamePanel* GetMiniGamePanel()
{
    return sPanel;
}

void SetMiniGamePanel(cMiniGamePanel* panel)
{
    sPanel = panel;
}

cMiniGameDialogs* GetMiniGameDialogs()
{
    return sDialogs;
}

void SetMiniGameDialogs(cMiniGameDialogs* dialogs)
{
    sDialogs = dialogs;
}
