#include "engine/forms/cOptionsForm.h"

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/PropertyValue.h"
#include "engine/core/cConfigManager.h"
#include "engine/core/cLog.h"
#include "engine/forms/cProfileWriter.h"
#include "engine/gui/cCursorManager.h"
#include "engine/render/cGraphics.h"
#include "platform/window/Window.h"

namespace {

const char kSound[] = "window_options/sound";
const char kMusic[] = "window_options/music";
const char kFullScreen[] = "window_options/fullscreen";
const char kLowQuality[] = "window_options/low_quality";
const char kHelp[] = "window_options/help";
const char kToMainMenu[] = "window_options/to_main_menu";

bool IsLowQuality(int width, int height)
{
    return width == 800 && height == 600;
}

// A changed setting outlasts a crash: the configuration file is handed to
// the profile writer's thread at once (the frame does not wait for the
// disk, and changes that come while a write runs, a slider dragged, land
// as one write).
void SaveSettingsLater()
{
    std::string path;
    std::string text;
    if (cConfigManager::GetInstance()->PrepareSave(path, text))
        cProfileWriter::GetInstance()->Write(path, std::vector<uint8_t>(text.begin(), text.end()));
}

} // namespace

cOptionsForm::cOptionsForm(const std::string& sceneName)
    : cModalForm("Options Menu", nullptr, false),
      m_onBack(CreateEvent("back_to_mmenu")),
      m_onHelp(CreateEvent("help")),
      m_onClose(CreateEvent("close"))
{
    LoadScene(sceneName, true);

    BindChild(kSound, "on_change", [this](cObject* o) { OnSoundVolume(o); });
    BindChild(kMusic, "on_change", [this](cObject* o) { OnMusicVolume(o); });
    BindChild(kFullScreen, "on_click", [this](cObject* o) { OnFullScreen(o); });
    BindChild(kHelp, "on_click", [this](cObject*) { RaiseEvent(m_onHelp); });
    BindChild(kToMainMenu, "on_click", [this](cObject*) { RaiseEvent(m_onBack); });
    BindChild(kLowQuality, "on_click", [this](cObject* o) { OnLowQuality(o); });
    BindChild("window_options/close", "on_click", [this](cObject*) {
        Hide();
        RaiseEvent(m_onClose);
    });
    AttachLater();
}

void cOptionsForm::Show()
{
    cModalForm::Show();

    // A button whose event its owner does not answer would do nothing: it
    // is not shown (the main menu's options have no way back to the main
    // menu, and no owner has a help screen to show).
    if (cObject* help = FindByPath(kHelp))
        help->SetVisible(bool(m_onHelp));
    if (cObject* back = FindByPath(kToMainMenu))
        back->SetVisible(bool(m_onBack));

    cConfigManager* config = cConfigManager::GetInstance();
    const bool windowed = PropertyTextToBool(config->GetValue("video.window"));
    const float music = PropertyTextToFloat(config->GetValue("music_volume"));
    const float sound = PropertyTextToFloat(config->GetValue("sound_volume"));

    // The controls raise their events as they are set; with the store
    // already holding these values the handlers have nothing to write (the
    // volumes are kept exactly as stored until a slider is moved).
    m_showing = true;
    if (cObject* box = FindByPath(kFullScreen))
        box->SetProperty("checked", windowed ? "false" : "true");
    if (cObject* box = FindByPath(kLowQuality)) {
        const bool low = IsLowQuality(PropertyTextToInt(config->GetValue("video.width")),
                                      PropertyTextToInt(config->GetValue("video.height")));
        const std::string value = low ? "true" : "false";
        if (box->GetProperty("checked") != value)
            box->SetProperty("checked", value);
    }
    if (cObject* slider = FindByPath(kMusic))
        slider->SetProperty("cur", PropertyFloatToText(music * 100.0f));
    if (cObject* slider = FindByPath(kSound))
        slider->SetProperty("cur", PropertyFloatToText(sound * 100.0f));
    m_showing = false;

    // In front of the deeper objects of its layer.
    matrix world = GetTransform().GetWorld();
    world.m[3][2] = -1000.0f;
    GetTransform().SetWorldMatrix(world);
    RefreshTransforms();
}

void cOptionsForm::StoreVolume(const std::string& key, cObject* slider)
{
    if (m_showing || !slider)
        return;
    const float volume = PropertyTextToFloat(slider->GetProperty("cur")) / 100.0f;
    cConfigManager* config = cConfigManager::GetInstance();
    const std::string text = PropertyFloatToText(volume);
    if (config->GetValue(key) == text)
        return;
    config->SetValue(key, text);
    SaveSettingsLater();
}

void cOptionsForm::OnSoundVolume(cObject* sender)
{
    StoreVolume("sound_volume", sender);
}

void cOptionsForm::OnMusicVolume(cObject* sender)
{
    StoreVolume("music_volume", sender);
}

void cOptionsForm::OnFullScreen(cObject* sender)
{
    if (!sender)
        return;
    cConfigManager* config = cConfigManager::GetInstance();
    const std::string previous = config->GetValue("video.window");
    const bool windowed = PropertyTextToBool(previous);
    const bool checked = PropertyTextToBool(sender->GetProperty("checked"));
    if (checked == !windowed)
        return;
    config->SetValue("video.window", checked ? "false" : "true");
    ResetDevice(config->GetValue("video.width"), config->GetValue("video.height"), previous);
    SaveSettingsLater();
}

void cOptionsForm::OnLowQuality(cObject* sender)
{
    if (!sender)
        return;
    cConfigManager* config = cConfigManager::GetInstance();
    const std::string width = config->GetValue("video.width");
    const std::string height = config->GetValue("video.height");
    const bool checked = PropertyTextToBool(sender->GetProperty("checked"));
    if (IsLowQuality(PropertyTextToInt(width), PropertyTextToInt(height)) == checked)
        return;

    const bool windowed = PropertyTextToBool(config->GetValue("video.window"));
    // The window disappears while its size changes, so no half-drawn frame of
    // the old size is seen.
    if (windowed)
        platform::ShowAppWindow(false);
    config->SetValue("video.width", checked ? "800" : "1024");
    config->SetValue("video.height", checked ? "600" : "768");
    if (ResetDevice(width, height, config->GetValue("video.window")) && cCursorManager::HasInstance()) {
        // 800 x 600 draws with the system's cursors, the other modes with
        // the drawn one.
        cCursorManager::GetInstance()->SetSystemMode(checked);
    }
    if (windowed)
        platform::ShowAppWindow(true);
    SaveSettingsLater();
}

bool cOptionsForm::ResetDevice(const std::string& previousWidth, const std::string& previousHeight,
                               const std::string& previousWindow)
{
    if (!cGraphics::HasInstance())
        return false;
    cGraphics* graphics = cGraphics::GetInstance();
    if (graphics->Reset(graphics->GetVideoSettings()))
        return true;

    cConfigManager* config = cConfigManager::GetInstance();
    LOG_ERROR("The display mode %sx%s %s could not be set; keeping %sx%s %s",
              config->GetValue("video.width").c_str(), config->GetValue("video.height").c_str(),
              PropertyTextToBool(config->GetValue("video.window")) ? "windowed" : "full screen",
              previousWidth.c_str(), previousHeight.c_str(),
              PropertyTextToBool(previousWindow) ? "windowed" : "full screen");
    config->SetValue("video.width", previousWidth);
    config->SetValue("video.height", previousHeight);
    config->SetValue("video.window", previousWindow);
    if (!graphics->Reset(graphics->GetVideoSettings()))
        LOG_ERROR("The previous display mode could not be set again either");

    // The boxes show the mode that is kept.
    m_showing = true;
    if (cObject* box = FindByPath(kFullScreen))
        box->SetProperty("checked", PropertyTextToBool(previousWindow) ? "false" : "true");
    if (cObject* box = FindByPath(kLowQuality))
        box->SetProperty("checked", IsLowQuality(PropertyTextToInt(previousWidth), PropertyTextToInt(previousHeight))
                                        ? "true"
                                        : "false");
    m_showing = false;
    return false;
}
