// The options forms' check boxes and buttons clicked through the real input
// path: SDL mouse events pushed into the window's queue, pumped by the
// program's own loop, read by the mouse thread and the input manager. A
// click is made as a player makes it: the pointer comes onto the control,
// the button goes down, comes up, and the pointer moves on at once (a frame
// later, or with the release in the same frame). One click each toggles the
// box and writes the setting; the close button closes the form.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <tuple>

#include "engine/app/cWin32Application.h"
#include "engine/core/cConfigManager.h"
#include "engine/forms/cOptionsForm.h"
#include "engine/forms/cProfileWriter.h"
#include "engine/graphics/cGraphicsText.h"
#include "engine/scene/cCameraObject.h"
#include "engine/scene/cSceneManager.h"
#include "game/app/cGame.h"
#include "platform/input/InputEventScript.h"
#include "tests/game/app/game_support.h"

using namespace rendertest;

namespace {

// The middle of an object's box in window pixels (the scene's y runs up).
void ScreenCentre(cObject* o, int& x, int& y)
{
    const float* box = o->GetBoundingBox();
    const matrix& w = o->GetTransform().GetWorld();
    x = int((box[0] + box[3]) / 2 + w.m[3][0]);
    y = int(768 - ((box[1] + box[4]) / 2 + w.m[3][1]));
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Control {
    const char* scene;
    const char* path;
    // The setting the box writes; empty for a button.
    const char* key;
};

std::ostream& operator<<(std::ostream& out, const Control& c)
{
    return out << c.scene << ":" << c.path;
}

// A control, and whether the pointer leaves it in the frame whose input
// holds the release (else in the next frame).
using Case = std::tuple<Control, bool>;

class OptionsClicks : public gametest::SampleGameTest, public ::testing::WithParamInterface<Case> {
protected:
    OptionsClicks() : SampleGameTest("OptionsClicksTest") {}
};

TEST_P(OptionsClicks, OneClickThroughTheWindowsInputAnswers)
{
    const Control& control = std::get<0>(GetParam());
    const bool leaveWithRelease = std::get<1>(GetParam());
    std::unique_ptr<cGame> game = std::make_unique<cGame>();
    cGraphicsText::GetInstance()->SetLayoutRect(cGraphics::GetInstance()->GetScreenRect());
    auto* camera = new cCameraObject("camera", cSceneManager::GetInstance()->GetRoot());
    ApplySceneCamera(camera->GetCamera());
    auto* form = new cOptionsForm(control.scene);
    platform::InputEventScript sdl(platform::InputEventScript::Target::SdlQueue);

    cConfigManager* config = cConfigManager::GetInstance();
    std::string before;
    bool checkedBefore = false;
    int waited = 0;
    auto wait = [&](int frames) { return ++waited >= frames ? (waited = 0, true) : false; };
    std::vector<std::function<bool()>> steps{
        [&] {
            if (!form->GetParent())
                return false;
            form->Show();
            return true;
        },
        [&] { return form->GetState() == cForm::Working && wait(3); },
        [&] {
            cObject* target = form->FindByPath(control.path);
            if (!target)
                return false;
            checkedBefore = target->GetProperty("checked") == "true";
            if (*control.key)
                before = config->GetValue(control.key);
            int x = 0, y = 0;
            ScreenCentre(target, x, y);
            sdl.MouseMove(x, y);
            return true;
        },
        [&] { return sdl.MouseButton(0, true), true; },
        [&] {
            sdl.MouseButton(0, false);
            if (leaveWithRelease)
                sdl.MouseMove(1000, 20);
            return true;
        },
        [&] { return leaveWithRelease || (sdl.MouseMove(1000, 20), true); },
        [&] { return wait(5); },
    };
    size_t at = 0;
    gametest::ScriptedGame shell(*game);
    shell.step = [&] {
        if (at < steps.size() && steps[at]())
            ++at;
        return at < steps.size() && shell.frames < 300;
    };
    cWin32Application::GetInstance()->Run(&shell);
    ASSERT_EQ(at, steps.size()) << "the form never came to take clicks";

    if (!*control.key) {
        // The close button hides the form.
        EXPECT_NE(form->GetState(), cForm::Working) << "the button did not answer";
        return;
    }
    cObject* box = form->FindByPath(control.path);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetProperty("checked") == "true", !checkedBefore) << "the box did not toggle";
    const std::string after = config->GetValue(control.key);
    EXPECT_NE(after, before) << control.key << " was not changed";
    cProfileWriter::FinishPending();
    const std::string saved = ReadFile(config->GetConfigFilePath());
    EXPECT_NE(saved.find(std::string("id=\"") + control.key + "\" value=\"" + after + "\""), std::string::npos)
        << saved;
}

INSTANTIATE_TEST_SUITE_P(BothForms, OptionsClicks,
                         ::testing::Combine(::testing::Values(Control{"options", "window_options/fullscreen", "video.window"},
                                           Control{"options", "window_options/low_quality", "video.width"},
                                           Control{"options", "window_options/close", ""},
                                           Control{"in_game_options", "window_options/fullscreen", "video.window"},
                                           Control{"in_game_options", "window_options/low_quality", "video.width"},
                                           Control{"in_game_options", "window_options/close", ""}),
                                            ::testing::Bool()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             const Control& c = std::get<0>(info.param);
                             std::string name = std::string(c.scene) + "_" + c.path +
                                                (std::get<1>(info.param) ? "_leaving_with_the_release" : "_leaving_after");
                             for (char& c : name)
                                 if (!isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

} // namespace
