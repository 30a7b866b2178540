#pragma once
// Where the game's parts find each other: one registered instance each of the
// panel, the conversation form, the help window, the map, the location
// loader, the puzzle factory and the screens' maker, and the two engine forms
// the game shares (the page-effect form "effect", the main menu). Each part
// registers itself as it is built (the loading screen builds most of them);
// game/app registers the rest.
//
// With nothing registered, each accessor gives that service's do-nothing
// implementation, so every call does nothing and every query answers
// "nothing". A service that is a form in the scene tree is watched: once
// its form is destroyed the accessor gives the do-nothing one again. One
// without a form (a test's stand-in, a factory) stays until it is cleared.
//
// Registering and reading are safe from any thread; using what is read is
// bound by the threading rule of docs/architecture.md.

#include <mutex>
#include <type_traits>

#include "engine/forms/cForm.h"
#include "engine/scene/cObjectWatch.h"
#include "game/core/cDialogManagerInterface.h"
#include "game/core/cFormService.h"
#include "game/core/cGamePanelInterface.h"
#include "game/core/cGameScreenInterface.h"
#include "game/core/cHelpManagerInterface.h"
#include "game/core/cLocationLoaderInterface.h"
#include "game/core/cMapFormInterface.h"
#include "game/core/cMiniGameInterface.h"

// One registered instance of an interface, or none.
template <class Interface>
class cServiceSlot {
public:
    void Set(Interface* service)
    {
        cForm* form = nullptr;
        if constexpr (std::is_base_of_v<cFormService, Interface>)
            form = service ? service->GetForm() : nullptr;
        std::lock_guard<std::mutex> guard(m_lock);
        m_service = service;
        m_watched = form != nullptr;
        m_form.Reset(form);
    }
    // Clears the slot when it holds service.
    void Clear(Interface* service)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_service == service) {
            m_service = nullptr;
            m_watched = false;
            m_form.Reset();
        }
    }
    // The registered instance, or null.
    Interface* Find() const
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_watched && !m_form)
            return nullptr;
        return m_service;
    }
    // The registered instance, or the do-nothing one.
    Interface& Get() const
    {
        static Interface none;
        Interface* found = Find();
        return found ? *found : none;
    }

private:
    mutable std::mutex m_lock;
    Interface* m_service = nullptr;
    bool m_watched = false;
    cObjectWatch<cObject> m_form;
};

class cGameServices {
public:
    static cServiceSlot<cGamePanelInterface>& Panel();
    static cServiceSlot<cDialogManagerInterface>& Dialogs();
    static cServiceSlot<cHelpManagerInterface>& Help();
    static cServiceSlot<cMapFormInterface>& Map();
    static cServiceSlot<cLocationLoaderInterface>& Loader();
    static cServiceSlot<cMiniGameFactoryInterface>& MiniGames();
    static cServiceSlot<cGameScreenFactoryInterface>& Screens();

    // The page-effect form "effect" (the parent of the locations, the panel,
    // the conversations and the help window, under its "rt/target") and the
    // main menu; null while there is none.
    static cForm* GetEffectForm();
    static void SetEffectForm(cForm* form);
    static cForm* GetMainMenu();
    static void SetMainMenu(cForm* form);
};

// The registered instances, or the do-nothing ones.
inline cGamePanelInterface& GamePanel() { return cGameServices::Panel().Get(); }
inline cDialogManagerInterface& DialogManager() { return cGameServices::Dialogs().Get(); }
inline cHelpManagerInterface& HelpManager() { return cGameServices::Help().Get(); }
inline cMapFormInterface& MapForm() { return cGameServices::Map().Get(); }
inline cLocationLoaderInterface& LocationLoader() { return cGameServices::Loader().Get(); }
inline cMiniGameFactoryInterface& MiniGameFactory() { return cGameServices::MiniGames().Get(); }
inline cGameScreenFactoryInterface& GameScreenFactory() { return cGameServices::Screens().Get(); }
