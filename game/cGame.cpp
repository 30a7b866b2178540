#include "game/cGame.h"

#include <cstdlib>
#include <string>

#include "engine/app/cWin32Application.h"
#include "engine/graphics/cDebugManager.h"
#include "engine/graphics/cFontResource.h"
#include "engine/input/cInputManager.h"
#include "engine/render/cGraphics.h"
#include "engine/graphics/cGraphicsText.h"
#include "engine/resources/cResourceHandle.h"
#include "engine/resources/cXmlResource.h"
#include "engine/scene/cSceneManager.h"
#include "engine/sound/cSoundManager.h"
#include "engine/sound/cSoundPlayer.h"
#include "engine/text/cTextManager.h"

namespace {

// The game configuration "game_config": localized texts, fonts by id and cursors.
void LoadGameConfig()
{
    cResourceManager* resources = cResourceManager::GetInstance();
    cXmlResource* config = resources->GetResource<cXmlResource>("game_config");
    if (!config)
        return;
    cXmlNode* root = config->GetRoot();
    // "texts": each "text" names an XML resource whose texts go to the text manager.
    if (cXmlNode* texts = root->FindChild("texts")) {
        cTextManager* manager = cTextManager::GetInstance();
        for (cXmlNode* entry = texts->GetFirstChild(); entry; entry = entry->GetNext()) {
            if (entry->name == "text")
                manager->ImportXml(cResourceHandle<cXmlResource>(XmlGetAttribute(entry, "name", "")));
        }
    }
    // "fonts": each entry registers the font resource "name" under "id" (0 when absent).
    if (cXmlNode* fonts = root->FindChild("fonts")) {
        cGraphicsText* text = cGraphicsText::GetInstance();
        for (cXmlNode* entry = fonts->GetFirstChild(); entry; entry = entry->GetNext()) {
            const int id = int(std::strtol(XmlGetAttribute(entry, "id", "0").c_str(), nullptr, 10));
            text->SetFont(id, cResourceHandle<cFontResource>(XmlGetAttribute(entry, "name", "")));
        }
    }
    // "cursors": AddCursor and SetHotSpot per "cursor" -> with the cursor manager.
    resources->ReleaseResource(config);
}

} // namespace

cGame::cGame()
{
    // The frame-rate overlay over the logical screen, switched off.
    const float textPosition[3] = {0.0f, 0.0f, 0.0f};
    m_overlay = std::make_unique<cDebugManager>(1024.0f, 768.0f, 1.0f, 2000.0f, textPosition);
    LoadGameConfig();
    // The menu music.
    cSoundManager::GetInstance()->PlayMusic(cSoundHandle("track00menu"));
    // The window's title from the text "game_title", when there is one.
    const std::u16string& title = cTextManager::GetInstance()->GetText("game_title");
    if (!title.empty())
        cWin32Application::GetInstance()->SetTitleW(title);
}

cGame::~cGame() = default;

bool cGame::CheckDevice()
{
    return cGraphics::IsDeviceReady();
}

bool cGame::Update(float dt)
{
    ++m_frames;
    // In this order, as the services arrive:
    m_overlay->Update(dt);
    cInputManager::GetInstance()->Update(dt);
    // cheat keys (F1 toggles the overlay),
    cSceneManager* scene = cSceneManager::GetInstance();
    scene->ProcessInput();
    scene->Update(dt);
    // Cursor manager -> with the cursor manager.
    cSoundManager::GetInstance()->Update(dt);
    cSoundPlayer::GetInstance()->Update();
    return true;
}

void cGame::Render()
{
    cGraphics* graphics = cGraphics::GetInstance();
    graphics->BeginFrame();
    cSceneManager::GetInstance()->Render();
    // Cursor -> with the cursor manager.
    if (m_overlayShown)
        m_overlay->Draw();
    graphics->EndFrame();
}
