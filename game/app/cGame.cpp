#include "game/app/cGame.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <memory>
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
#include "engine/resources/cResourceManager.h"
#include "engine/scene/cSceneResource.h"
#include "game/app/GameMain.h"
#include "game/core/cGameProgress.h"
#include "game/core/cGameServices.h"
#include "platform/system/File.h"
#include "platform/system/SystemError.h"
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
    // What the frame did that is worth keeping goes to the disk now.
    SaveRequestedProgress();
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

namespace {

// The longest location name: a location is a scene named after its files,
// and no file name is longer.
constexpr size_t kMaxLocationNameBytes = 255;

// The start file's text up to its first zero byte, or "" when it cannot be
// read or holds no name. Only as much is read as a name can be: the file may
// be anything, of any size. Its absence is worth a note, any other failure a
// warning.
std::string ReadStartFile(const std::string& path)
{
    // Only read: a start file that may not be written is still a start file.
    // A folder or a named pipe is refused by the open.
    int error = 0;
    std::unique_ptr<platform::File> file =
        platform::File::Open(path, platform::File::OpenExisting, platform::File::ReadAccess, error);
    if (!file) {
        if (error == ENOENT)
            LOG_INFO("No \"%s\": the game starts in the first location", path.c_str());
        else if (error == platform::File::kNotRegularFile)
            LOG_WARNING("\"%s\" is not a regular file: the game starts in the first location", path.c_str());
        else
            LOG_WARNING("\"%s\" cannot be read (%s): the game starts in the first location", path.c_str(),
                        platform::ErrorText(error).c_str());
        return {};
    }
    std::string text(kMaxLocationNameBytes + 1, '\0');
    const int64_t read = file->Read(text.data(), text.size());
    text.resize(size_t(std::max<int64_t>(read, 0)));
    const size_t end = text.find('\0');
    if (end == std::string::npos && text.size() > kMaxLocationNameBytes) {
        LOG_WARNING("\"%s\" holds more than a location name (%zu bytes at most): the game starts in the first location",
                    path.c_str(), kMaxLocationNameBytes);
        return {};
    }
    return text.substr(0, end);
}

bool IsLocationScene(const std::string& name)
{
    if (!cResourceManager::IsCreated())
        return false;
    cResourceManager* resources = cResourceManager::GetInstance();
    std::lock_guard<std::recursive_mutex> guard(resources->GetLock());
    return ResourceRegistry<cSceneResource>::Find(name) != nullptr;
}

// Whether a location of that name can be built. Without any scene at all
// (no resources, or roots that hold none) nothing can be told apart, and
// every name is taken as it is.
bool IsKnownLocation(const std::string& name)
{
    if (!cResourceManager::IsCreated())
        return true;
    cResourceManager* resources = cResourceManager::GetInstance();
    std::lock_guard<std::recursive_mutex> guard(resources->GetLock());
    return ResourceRegistry<cSceneResource>::Get().empty() || IsLocationScene(name);
}

} // namespace

std::string cGame::ChooseStartLocation(cGameProgress* progress, const std::string& startupFile)
{
    if (progress && progress->restartRequested)
        progress->Reset();
    std::string name = progress ? progress->currentLocation : std::string();
    // A saved location that is not in the game (a damaged save, a location
    // the game no longer has) would start the game on a black screen and be
    // saved again: the game starts as a new one would.
    if (!name.empty() && !IsKnownLocation(name)) {
        LOG_ERROR("The saved location \"%s\" does not exist: the game starts where a new game starts", name.c_str());
        name.clear();
    }
    if (name.empty()) {
        name = ReadStartFile(startupFile);
        if (!name.empty() && !IsLocationScene(name))
            LOG_ERROR("\"%s\" names the location \"%s\", which does not exist", startupFile.c_str(), name.c_str());
    }
    if (name.empty())
        name = "location1";
    return name;
}

void cGame::OnGameStart(cObject*)
{
    StartGame();
}

void cGame::StartGame()
{
    const std::string name = ChooseStartLocation(cGameProgress::GetCurrent());
    LOG_INFO("The game starts in \"%s\"", name.c_str());
    LocationLoader().StartLoader(name, true);
    if (cForm* menu = cGameServices::GetMainMenu())
        menu->Hide();
}
