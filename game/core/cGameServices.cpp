/*
 * Holds the one registration slot for each shared service and for the two shared forms. Each slot
 * is a static inside its accessor, so it is built on first use, even when another static's
 * constructor or a loader thread asks first, and later calls get the same one. The form slots stay
 * behind getters and setters, while the service slots are handed out by reference and do their own
 * locking.
 */
#include "game/core/cGameServices.h"

namespace {

// The engine forms the game shares, watched.
struct FormSlot {
    std::mutex lock;
    cObjectWatch<cForm> form;

    cForm* Get()
    {
        std::lock_guard<std::mutex> guard(lock);
        // The lock covers reading the watch only; the form can still be destroyed after the
        // pointer is returned.
        return form.Get();
    }
    void Set(cForm* f)
    {
        std::lock_guard<std::mutex> guard(lock);
        form.Reset(f);
    }
};

FormSlot& EffectFormSlot()
{
    static FormSlot slot;
    return slot;
}

FormSlot& MainMenuSlot()
{
    static FormSlot slot;
    return slot;
}

} // namespace

cServiceSlot<cGamePanelInterface>& cGameServices::Panel()
{
    static cServiceSlot<cGamePanelInterface> slot;
    return slot;
}

cServiceSlot<cDialogManagerInterface>& cGameServices::Dialogs()
{
    static cServiceSlot<cDialogManagerInterface> slot;
    return slot;
}

cServiceSlot<cHelpManagerInterface>& cGameServices::Help()
{
    static cServiceSlot<cHelpManagerInterface> slot;
    return slot;
}

cServiceSlot<cMapFormInterface>& cGameServices::Map()
{
    static cServiceSlot<cMapFormInterface> slot;
    return slot;
}

cServiceSlot<cLocationLoaderInterface>& cGameServices::Loader()
{
    static cServiceSlot<cLocationLoaderInterface> slot;
    return slot;
}

cServiceSlot<cMiniGameFactoryInterface>& cGameServices::MiniGames()
{
    static cServiceSlot<cMiniGameFactoryInterface> slot;
    return slot;
}

cServiceSlot<cGameScreenFactoryInterface>& cGameServices::Screens()
{
    static cServiceSlot<cGameScreenFactoryInterface> slot;
    return slot;
}

cForm* cGameServices::GetEffectForm() { return EffectFormSlot().Get(); }
void cGameServices::SetEffectForm(cForm* form) { EffectFormSlot().Set(form); }
cForm* cGameServices::GetMainMenu() { return MainMenuSlot().Get(); }
void cGameServices::SetMainMenu(cForm* form) { MainMenuSlot().Set(form); }
