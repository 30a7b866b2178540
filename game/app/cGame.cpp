#include "game/app/cGame.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/app/cWin32Application.h"
#include "engine/core/cLog.h"
#include "engine/forms/cProfileManager.h"
#include "engine/graphics/cDebugManager.h"
#include "engine/graphics/cFontResource.h"
#include "engine/gui/cCursorManager.h"
#include "engine/input/cInputManager.h"
#include "engine/render/cGraphics.h"
#include "engine/graphics/cGraphicsText.h"
#include "engine/resources/cResourceHandle.h"
#include "engine/resources/cXmlResource.h"
#include "engine/scene/cSceneManager.h"
#include "engine/sound/cSoundManager.h"
#include "engine/sound/cSoundPlayer.h"
#include "engine/text/cTextManager.h"
#include "platform/input/KeyCodes.h"

namespace {

// "name" of a "text" entry: the XML text resource goes to the text manager.
void ImportTexts(cXmlNode* section)
{
    cTextManager* manager = cTextManager::GetInstance();
    for (cXmlNode* entry = section->GetFirstChild(); entry; entry = entry->GetNext())
        if (entry->name == "text")
            manager->ImportXml(cResourceHandle<cXmlResource>(XmlGetAttribute(entry, "name", "")));
}

// "font": the font resource "name" under the id "id" (0 when absent).
void BindFonts(cXmlNode* section)
{
    cGraphicsText* text = cGraphicsText::GetInstance();
    for (cXmlNode* entry = section->GetFirstChild(); entry; entry = entry->GetNext()) {
        if (entry->name != "font")
            continue;
        const std::string name = XmlGetAttribute(entry, "name", "");
        const std::string idText = XmlGetAttribute(entry, "id", "0");
        errno = 0;
        char* end = nullptr;
        const long id = std::strtol(idText.c_str(), &end, 10);
        if (errno != 0 || id < 0 || id > cGame::kMaxFontId) {
            LOG_ERROR("game_config: font %s has the id %s outside 0..%d; it is not bound", name.c_str(),
                      idText.c_str(), cGame::kMaxFontId);
            continue;
        }
        text->SetFont(int(id), cResourceHandle<cFontResource>(name));
    }
}

// "cursor": the drawn cursor "name" with the model "model", and its hot spot
// "offset" ("x y z"; missing numbers read as 0) when the attribute is set.
void AddCursors(cXmlNode* section)
{
    cCursorManager* cursors = cCursorManager::GetInstance();
    for (cXmlNode* entry = section->GetFirstChild(); entry; entry = entry->GetNext()) {
        if (entry->name != "cursor")
            continue;
        const std::string name = XmlGetAttribute(entry, "name", "");
        cursors->AddCursor(name, XmlGetAttribute(entry, "model", ""));
        const std::string offset = XmlGetAttribute(entry, "offset", "");
        if (offset.empty())
            continue;
        // "%f %f %f" in the C locale, whatever the user's locale.
        float hot[3] = {0.0f, 0.0f, 0.0f};
        const char* p = offset.data();
        const char* const end = p + offset.size();
        for (float& value : hot) {
            while (p < end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r'))
                ++p;
            if (p < end && *p == '+')
                ++p;
            const std::from_chars_result read = std::from_chars(p, end, value);
            if (read.ec != std::errc())
                break;
            p = read.ptr;
        }
        cursors->SetHotSpot(name, hot);
    }
}

} // namespace

cGame::cGame()
{
    // 1. The frame-rate overlay over the logical screen.
    const float textPosition[3] = {0.0f, 0.0f, 0.0f};
    m_overlay = std::make_unique<cDebugManager>(1024.0f, 768.0f, 1.0f, 2000.0f, textPosition);
    // 2. The game's configuration.
    LoadGameConfig();
    // 3. The menu music, held for the game object's life.
    m_menuMusic = cSoundHandle("track00menu");
    cSoundManager::GetInstance()->PlayMusic(m_menuMusic);
    // 4. The window's title from the text "game_title", when it has one.
    const std::u16string& title = cTextManager::GetInstance()->GetText("game_title");
    if (!title.empty())
        cWin32Application::GetInstance()->SetTitleW(title);
    // 5. The overlay starts hidden.
    m_overlayShown = false;
}

cGame::~cGame() = default;

void cGame::LoadGameConfig()
{
    cResourceManager* resources = cResourceManager::GetInstance();
    cXmlResource* config = resources->GetResource<cXmlResource>("game_config");
    if (!config)
        return;
    for (cXmlNode* section = config->GetRoot()->GetFirstChild(); section; section = section->GetNext()) {
        if (section->name == "texts")
            ImportTexts(section);
        else if (section->name == "fonts")
            BindFonts(section);
        else if (section->name == "cursors")
            AddCursors(section);
    }
    resources->ReleaseResource(config);
}

bool cGame::CheckDevice()
{
    return cGraphics::IsDeviceReady();
}

bool cGame::Update(float dt)
{
    ++m_frames;
    m_overlay->Update(dt);
    cInputManager* input = cInputManager::GetInstance();
    input->Update(dt);
    // Cheat key: F1 on its press toggles the overlay.
    if (cProfileManager::GetInstance()->cheatMode && input->IsPressed(cInputManager::kKeyboardSlot, platform::key::F1))
        m_overlayShown = !m_overlayShown;
    cSceneManager* scene = cSceneManager::GetInstance();
    scene->ProcessInput();
    scene->Update(dt);
    cCursorManager::GetInstance()->Update(dt);
    cSoundManager::GetInstance()->Update(dt);
    cSoundPlayer::GetInstance()->Update();
    return true;
}

void cGame::Render()
{
    cGraphics* graphics = cGraphics::GetInstance();
    graphics->BeginFrame();
    cSceneManager::GetInstance()->Render();
    cCursorManager::GetInstance()->Draw();
    if (m_overlayShown)
        m_overlay->Draw();
    graphics->EndFrame();
}
