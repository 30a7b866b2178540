// A first start on the real window with the OpenGL device, the sample game's
// content and SDL events pushed through the queue: no profile yet, so the
// main menu asks for a name; "Ann" typed and Enter; the greeting shows her
// in a read-back frame; the options opened and the music slider dragged;
// the configuration file holds the new volume as soon as the slider moved,
// and again once saved as the program saves it at exit.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine/core/StringFunctions.h"
#include "engine/core/cConfigManager.h"
#include "engine/forms/cEditBoxForm.h"
#include "engine/forms/cMainMenuForm.h"
#include "engine/forms/cMessageBoxes.h"
#include "engine/forms/cOptionsForm.h"
#include "engine/forms/cProfileWriter.h"
#include "engine/forms/cProfileManager.h"
#include "engine/graphics/GraphicsResourceKinds.h"
#include "engine/graphics/cGraphicsText.h"
#include "engine/gui/WidgetTypes.h"
#include "engine/gui/cSlider.h"
#include "engine/gui/cTextObject.h"
#include "engine/gui/cTextVisual.h"
#include "engine/input/cInputManager.h"
#include "tests/engine/render/render_gl_support.h"
#include "engine/resources/cResourceManager.h"
#include "engine/scene/cCameraObject.h"
#include "engine/scene/cSceneManager.h"
#include "engine/sound/cSoundManager.h"
#include "engine/text/cTextManager.h"
#include "game/app/cGame.h"
#include "game/core/cGameProgress.h"
#include "platform/input/InputEventScript.h"
#include "platform/input/KeyCodes.h"
#include "tests/game/app/game_support.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using namespace rendertest;
namespace key = platform::key;

namespace {

// The centre of an object's visual box in window pixels (logical screen =
// window, y downwards).
void ScreenCentre(cObject* o, int& x, int& y)
{
    const float* box = o->GetBoundingBox();
    const matrix& w = o->GetTransform().GetWorld();
    const float cx = (box[0] + box[3]) / 2 + w.m[3][0];
    const float cy = (box[1] + box[4]) / 2 + w.m[3][1];
    x = int(cx);
    y = int(768 - cy);
}

// Pixels of the image's rows [y0, y1) that differ from the reference.
int Changed(const Image& a, const Image& b, uint32_t y0, uint32_t y1)
{
    int n = 0;
    for (uint32_t y = y0; y < y1 && y < a.height; ++y)
        for (uint32_t x = 0; x < a.width; ++x)
            n += a.At(x, y) != b.At(x, y);
    return n;
}

class FirstStart : public gametest::SampleGameTest {
protected:
    FirstStart() : SampleGameTest("FirstStartTest") {}
};

TEST_F(FirstStart, NamePromptGreetingAndAMusicVolumeThatReachesTheFile)
{
    cConfigManager* config = cConfigManager::GetInstance();
    cGraphics::GetDevice()->SetPresentCapture(true);
    std::unique_ptr<cGame> game = std::make_unique<cGame>();
    cGraphicsText::GetInstance()->SetLayoutRect(cGraphics::GetInstance()->GetScreenRect());
    auto* camera = new cCameraObject("camera", cSceneManager::GetInstance()->GetRoot());
    ApplySceneCamera(camera->GetCamera());

    cMessageBoxes::Create();
    cMessageBoxes::SetShowSound("menu_appear");
    auto* menu = new cMainMenuForm("page_rotate");
    menu->SetMenuMusic("track00menu");
    menu->SetStartSound("game_start");
    menu->SetShowSound("mainmenuappear");
    bool shown = false;

    platform::InputEventScript sdl(platform::InputEventScript::Target::SdlQueue);
    ASSERT_TRUE(sdl.Ok());
    const std::string musicBefore = config->GetValue("music_volume");
    std::vector<std::function<bool()>> steps;
    size_t at = 0;
    Image beforeName, afterName;
    int waited = 0;
    auto wait = [&](int frames) { return ++waited >= frames ? (waited = 0, true) : false; };
    auto boxWorking = [] { return cMessageBoxes::GetEditBox() && cMessageBoxes::GetEditBox()->GetState() == cForm::Working; };
    int knobX = 0, knobY = 0;

    steps = {
        // The menu shown once the boxes are in the tree (the first update).
        [&] {
            if (!shown && cMessageBoxes::GetEditBox() && cMessageBoxes::GetEditBox()->GetParent()) {
                menu->Show();
                shown = true;
            }
            return shown;
        },
        // The name prompt open: a frame without a name read back.
        [&] {
            if (!boxWorking() || !wait(3))
                return false;
            beforeName = cGraphics::GetDevice()->GetPresentedFrame();
            sdl.TypeKey(key::A, "A");
            return true;
        },
        [&] { sdl.Key(key::A, false); return true; },
        [&] { sdl.TypeKey(key::N, "n"); return true; },
        [&] { sdl.Key(key::N, false); return true; },
        [&] { sdl.TypeKey(key::N, "n"); return true; },
        [&] { sdl.Key(key::N, false); return true; },
        [&] {
            std::string typed;
            cMessageBoxes::GetEditBox()->GetEditText(typed);
            EXPECT_EQ(typed, "Ann");
            sdl.Tap(key::Enter);
            return true;
        },
        // Ann is current, greeted, and the box has gone: the greeting's band
        // of the frame differs from the frame before.
        [&] {
            if (cProfileManager::GetInstance()->GetCurrentProfileName() != u"Ann")
                return false;
            if (cMessageBoxes::GetEditBox()->IsVisible() || menu->GetState() != cForm::Working || !wait(3))
                return false;
            afterName = cGraphics::GetDevice()->GetPresentedFrame();
            auto* greeting = dynamic_cast<cTextObject*>(menu->FindChild("text_profile_welcome"));
            EXPECT_NE(greeting, nullptr);
            if (greeting) {
                EXPECT_EQ(ToUtf8String(greeting->GetTextVisual()->GetText()), "Welcome, Ann!");
            }
            // The greeting's area: logical y 560 to 600, rows 168 to 208.
            EXPECT_GT(Changed(beforeName, afterName, 168, 208), 50) << "the greeting is drawn";
            int x, y;
            ScreenCentre(menu->FindByPath("main_menu_back/options"), x, y);
            sdl.MouseMove(x, y);
            return true;
        },
        [&] { sdl.MouseButton(0, true); return true; },
        [&] { sdl.MouseButton(0, false); return true; },
        // The options open: press on the music knob and drag it left.
        [&] {
            if (menu->GetOptionsForm()->GetState() != cForm::Working || !wait(3))
                return false;
            auto* slider = dynamic_cast<cSlider*>(menu->GetOptionsForm()->FindByPath("window_options/music"));
            EXPECT_NE(slider, nullptr);
            if (!slider)
                return true;
            ScreenCentre(slider->GetKnob(), knobX, knobY);
            sdl.MouseMove(knobX, knobY);
            return true;
        },
        [&] { return wait(2); },
        [&] { sdl.MouseButton(0, true); return true; },
        [&] { knobX -= 40; sdl.MouseMove(knobX, knobY); return true; },
        [&] { knobX -= 40; sdl.MouseMove(knobX, knobY); return true; },
        [&] { knobX -= 40; sdl.MouseMove(knobX, knobY); return true; },
        [&] { sdl.MouseButton(0, false); return true; },
        [&] { return wait(2); },
    };
    gametest::ScriptedGame shell(*game);
    shell.step = [&] {
        while (at < steps.size()) {
            if (!steps[at]())
                return true;
            ++at;
            return true;
        }
        return false;
    };
    cWin32Application::GetInstance()->Run(&shell);
    EXPECT_EQ(at, steps.size()) << "the script stopped at step " << at;

    const std::string music = config->GetValue("music_volume");
    EXPECT_NE(music, musicBefore);
    EXPECT_LT(PropertyTextToFloat(music), 0.9f);
    auto fileText = [&] {
        std::ifstream in(config->GetConfigFilePath());
        std::stringstream file;
        file << in.rdbuf();
        return file.str();
    };
    const std::string item = "<item id=\"music_volume\" value=\"" + music + "\"/>";
    // On the disk as the slider moved (what a crash or a kill now would
    // leave), and again after the program's save at exit.
    cProfileWriter::FinishPending();
    EXPECT_NE(fileText().find(item), std::string::npos) << "before the exit: " << fileText();
    game.reset();
    ASSERT_TRUE(config->Save());
    EXPECT_NE(fileText().find(item), std::string::npos) << fileText();
}

}
