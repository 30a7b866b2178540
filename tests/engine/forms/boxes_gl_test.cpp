// The start-up flow on the real window with the OpenGL device: SDL events
// pushed through the window's queue reach the scene through the main loop.
// The publisher's logo plays out and hands over to the developer's, which a
// click skips; once it has closed the name-entry box opens, takes typed
// letters and Enter; a frame read back before the Enter shows the box's
// window and buttons where its scene puts them.
#include "tests/engine/gui/widgets_gl_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/app/cGameInterface.h"
#include "engine/app/cWin32Application.h"
#include "engine/core/Singletone.h"
#include "engine/forms/cEditBoxForm.h"
#include "engine/forms/cLogoForm.h"
#include "engine/forms/cMessageBoxes.h"
#include "engine/gui/WidgetSupport.h"
#include "engine/gui/WidgetTypes.h"
#include "engine/input/cInputManager.h"
#include "engine/scene/cCameraObject.h"
#include "engine/scene/cSceneManager.h"
#include "tests/engine/graphics/model_support.h"
#include "platform/input/InputEventScript.h"
#include "platform/input/KeyCodes.h"
#include "support/scene_readback.h"
#include "support/temp_dir.h"
#include "support/sample_content.h"

namespace {

using namespace platform::gpu;
namespace key = platform::key;

// Frames of 0.05 s whatever the clock says.
constexpr float kStep = 0.05f;

class BoxesGl : public widgettest::GlWidgetTest {
protected:
    BoxesGl() : GlWidgetTest("BoxesGlTest", "boxes test") {}
};

using kit::ReadBackScene;

// The pixel at logical screen (x, y), y upwards as scenes place things.
uint32_t At(const Image& img, float x, float y)
{
    const uint32_t px = uint32_t(x * float(img.width) / 1024.0f);
    const uint32_t py = uint32_t((768.0f - y) * float(img.height) / 768.0f);
    return img.At(px, py);
}
int Red(uint32_t c) { return int((c >> 16) & 0xFF); }
int Green(uint32_t c) { return int((c >> 8) & 0xFF); }
int Blue(uint32_t c) { return int(c & 0xFF); }

TEST_F(BoxesGl, LogosChainThenTheNameEntryTakesTypedLettersAndEnter)
{
    SetWidgetSoundPlayer([](const cSoundHandle&) {});

    ASSERT_NO_FATAL_FAILURE(kit::MountSample());

    ASSERT_TRUE(cInputManager::GetInstance()->Init(false));

    // The loading flow: publisher's logo, developer's logo, the loading
    // screen; the boxes are made on a loader thread meanwhile.
    auto* loading = new cForm("loading", scene->GetRoot(), false);
    auto* developer = new cLogoForm("vosteks_logo", loading);
    auto* publisher = new cLogoForm("quorin_logo", developer);
    std::thread loader([] { cMessageBoxes::Create(); });
    loader.join();
    publisher->Show();

    platform::InputEventScript sdl(platform::InputEventScript::Target::SdlQueue);
    sdl.MouseMove(900, 700);
    int accepted = 0;
    std::string acceptedText;
    cObjectHandler onAccept(new cFunctionObjectDelegate<cObject*>([&](cObject* o) {
        ++accepted;
        EXPECT_EQ(o, nullptr);
        acceptedText = cMessageBoxes::GetEditBoxText();
    }));

    enum Phase { PublisherPlays, DeveloperShown, DeveloperSkipped, BoxOpening, Typing, Entered } phase = PublisherPlays;
    int mark = 0;
    Image shot;
    cEditBoxForm* box = nullptr;
    const char* letters[] = {"A", "n", "n"};
    const std::uint8_t keys[] = {key::A, key::N, key::N};
    int typed = 0;

    widgettest::SceneLoop game(kStep, 600, true);
    game.onFrame = [&](int frame) {
        switch (phase) {
        case PublisherPlays:
            if (developer->IsVisible()) {
                EXPECT_EQ(publisher->GetState(), cForm::Disappear) << "handed over as it starts to disappear";
                EXPECT_GE(frame * kStep, 2.2f) << "left alone through appear and working";
                EXPECT_FALSE(loading->IsVisible());
                phase = DeveloperShown;
                mark = frame;
            }
            return true;
        case DeveloperShown:
            if (frame == mark + 10)  // half a second in: past the skip delay
                sdl.MouseButton(0, true);
            if (frame == mark + 11) {
                sdl.MouseButton(0, false);
                EXPECT_EQ(developer->GetState(), cForm::Disappear) << "skipped by the click";
                EXPECT_TRUE(loading->IsVisible());
                EXPECT_EQ(loading->GetProperty("logo_end"), "false");
                phase = DeveloperSkipped;
            }
            return true;
        case DeveloperSkipped:
            if (loading->GetProperty("logo_end") == "true") {
                EXPECT_FALSE(developer->IsVisible());
                cMessageBoxes::ShowEditBox(u"New player", u"Please enter your name:", "", onAccept, {}, {});
                box = cMessageBoxes::GetEditBox();
                EXPECT_NE(box, nullptr);
                EXPECT_TRUE(box && box->IsVisible()) << "attached by the update after the loader thread";
                phase = BoxOpening;
            }
            return box != nullptr || phase == DeveloperSkipped;
        case BoxOpening:
            if (box->GetState() == cForm::Working) {
                phase = Typing;
                mark = frame;
            }
            return true;
        case Typing: {
            const int step = frame - mark;
            if (typed < 3) {
                if (step % 2 == 1)
                    sdl.TypeKey(keys[typed], letters[typed]);
                else
                    sdl.Key(keys[typed++], false);
                return true;
            }
            if (step == 8) {
                EXPECT_EQ(cMessageBoxes::GetEditBoxText(), "Ann");
                EXPECT_TRUE(box->FindByPath(cEditBoxForm::kOkPath)->IsEnabled());
                shot = ReadBackScene();
                sdl.Key(key::Enter, true);
            }
            if (step == 9)
                sdl.Key(key::Enter, false);
            if (step == 12) {
                phase = Entered;
                return false;
            }
            return true;
        }
        case Entered:
            return false;
        }
        return false;
    };
    cWin32Application::GetInstance()->Run(&game);

    ASSERT_EQ(phase, Entered) << "stopped at frame " << game.frame;
    EXPECT_EQ(accepted, 1);
    EXPECT_EQ(acceptedText, "Ann");
    EXPECT_EQ(box->GetState(), cForm::Disappear);

    ASSERT_GT(shot.width, 0u);
    // The window: dark walnut inside 272..752 x 264..504; black around it.
    const uint32_t window = At(shot, 300, 330);
    EXPECT_GT(Red(window), Blue(window) + 10) << std::hex << window;
    EXPECT_LT(Red(window) + Green(window) + Blue(window), 0x90) << std::hex << window;
    const uint32_t outside = At(shot, 200, 380);
    EXPECT_LT(Red(outside) + Green(outside) + Blue(outside), 30) << std::hex << outside;
    // OK (green, enabled) at 352..480 x 272..320, Cancel (red) at 544..672.
    const uint32_t ok = At(shot, 365, 312);
    EXPECT_GT(Green(ok), Red(ok) + 40) << std::hex << ok;
    const uint32_t cancel = At(shot, 557, 312);
    EXPECT_GT(Red(cancel), Green(cancel) + 40) << std::hex << cancel;
    // The entry field: dark, between the buttons and the prompt.
    const uint32_t entry = At(shot, 600, 340);
    EXPECT_LT(Red(entry) + Green(entry) + Blue(entry), 0x90) << std::hex << entry;

    SetWidgetSoundPlayer(nullptr);
}

} // namespace
