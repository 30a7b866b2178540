/*
 * Ties eleven type names to creator functions, so that scene code asking for a type by its string
 * gets the matching widget class. The creators come from one template whose instantiations share a
 * signature, which lets each be passed as a plain function pointer.
 */
#include "engine/gui/WidgetTypes.h"

#include "engine/gui/cButton.h"
#include "engine/gui/cButtonText.h"
#include "engine/gui/cCheckBox.h"
#include "engine/gui/cEditBox.h"
#include "engine/gui/cFlash.h"
#include "engine/gui/cGeometry.h"
#include "engine/gui/cMenuItem.h"
#include "engine/gui/cPSystem.h"
#include "engine/gui/cRenderTarget.h"
#include "engine/gui/cSlider.h"
#include "engine/gui/cTextObject.h"
#include "engine/scene/cSceneManager.h"

namespace {

// T must derive from cObject and have a constructor taking name and parent, or its registration
// below does not compile.
template <class T>
cObject* Create(const std::string& name, cObject* parent)
{
    // The caller receives a raw heap pointer; nothing here keeps or frees it.
    return new T(name, parent);
}

} // namespace

void RegisterWidgetTypes()
{
    cSceneManager::SetEngineTypeCreator("geometry", &Create<cGeometry>);
    cSceneManager::SetEngineTypeCreator("button", &Create<cButton>);
    cSceneManager::SetEngineTypeCreator("text", &Create<cTextObject>);
    cSceneManager::SetEngineTypeCreator("flash", &Create<cFlash>);
    cSceneManager::SetEngineTypeCreator("slider", &Create<cSlider>);
    cSceneManager::SetEngineTypeCreator("checkbox", &Create<cCheckBox>);
    cSceneManager::SetEngineTypeCreator("render_target", &Create<cRenderTarget>);
    cSceneManager::SetEngineTypeCreator("psystem", &Create<cPSystem>);
    cSceneManager::SetEngineTypeCreator("editbox", &Create<cEditBox>);
    cSceneManager::SetEngineTypeCreator("button_text", &Create<cButtonText>);
    cSceneManager::SetEngineTypeCreator("menu_item", &Create<cMenuItem>);
}
