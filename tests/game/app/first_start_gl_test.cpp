// A first start on the real window with the OpenGL device, the sample game's
// content and SDL events pushed through the queue: no profile yet, so the
// main menu asks for a name; "Ann" typed and Enter; the greeting shows her
// in a read-back frame; the options opened and the music slider dragged;
// the configuration file, saved as the program saves it at exit, holds the
// new volume.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "engine/core/StringFunctions.h"
#include "engine/forms/cEditBoxForm.h"
#include "engine/forms/cMainMenuForm.h"
#include "engine/forms/cMessageBoxes.h"
#include "engine/forms/cOptionsForm.h"
#include "engine/gui/cSlider.h"
#include "engine/gui/cTextObject.h"
#include "engine/gui/cTextVisual.h"
#include "platform/input/InputEventScript.h"
#include "platform/input/KeyCodes.h"
#include "tests/game/app/sample_game_support.h"

using namespace rendertest;
using namespace gametest;
namespace key = platform::key;

namespace {

// Pixels of the image's rows [y0, y1) that differ from the reference.
int Changed(const Image& a, const Image& b, uint32_t y0, uint32_t y1)
{
    int n = 0;
    for (uint32_t y = y0; y < y1 && y < a.height; ++y)
        for (uint32_t x = 0; x < a.width; ++x)
            n += a.At(x, y) != b.At(x, y);
    return n;
}

class FirstStart : public SampleGameTest {
protected:
    FirstStart() : SampleGameTest("FirstStartTest") {}
};

TEST_F(FirstStart, NamePromptGreetingAndAMusicVolumeThatReachesTheFile)
{
    cConfigManager* config = cConfigManager::GetInstance();
    std::unique_ptr<cGame> game = StartGame();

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
    std::vector<Step> steps;
    Image beforeName, afterName;
    FrameWait wait;
    auto boxWorking = [] { return cMessageBoxes::GetEditBox() && cMessageBoxes::GetEditBox()->GetState() == cForm::Working; };
    int knobX = 0, knobY = 0;

    steps = Then(Then({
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
            return true;
        }}, TypeAnn(sdl)), {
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
                EXPECT_EQ(ToUtf8String(greeting->GetTextVisual()->GetText()), "Welcome back, Ann!");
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
    });
    EXPECT_EQ(RunSteps(*game, steps, 6000), steps.size());

    const std::string music = config->GetValue("music_volume");
    EXPECT_NE(music, musicBefore);
    EXPECT_LT(PropertyTextToFloat(music), 0.9f);
    // The program's save at exit.
    game.reset();
    ASSERT_TRUE(config->Save());
    std::ifstream in(config->GetConfigFilePath());
    std::stringstream file;
    file << in.rdbuf();
    EXPECT_NE(file.str().find("<item id=\"music_volume\" value=\"" + music + "\"/>"), std::string::npos)
        << file.str();
}

}
