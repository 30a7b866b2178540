#pragma once
// The game on the real window with the sample game's content: the set-up of
// game_support.h, the game object started as game main starts it, and a
// script of steps run one frame at a time by the program's own loop with a
// fixed frame step (the test's clock), input pushed through SDL's queue.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/app/cWin32Application.h"
#include "engine/core/cConfigManager.h"
#include "engine/forms/cProfileManager.h"
#include "engine/graphics/GraphicsResourceKinds.h"
#include "engine/graphics/cGraphicsText.h"
#include "engine/gui/WidgetTypes.h"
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
#include "support/temp_dir.h"
#include "tests/game/app/game_support.h"

namespace gametest {

// The centre of an object's visual box in window pixels (the logical screen
// is the window; y downwards).
inline void ScreenCentre(cObject* o, int& x, int& y)
{
    const float* box = o->GetBoundingBox();
    const matrix& w = o->GetTransform().GetWorld();
    x = int((box[0] + box[3]) / 2 + w.m[3][0]);
    y = int(768 - ((box[1] + box[4]) / 2 + w.m[3][1]));
}

// One step of a script: true when it is done (the next step runs at the
// next frame), false to be asked again at the next frame.
using Step = std::function<bool()>;

// Counts frames: true once every n calls.
struct FrameWait {
    int waited = 0;
    bool operator()(int frames) { return ++waited >= frames ? (waited = 0, true) : false; }
};

// The steps of a and then those of b.
inline std::vector<Step> Then(std::vector<Step> a, const std::vector<Step>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Steps that type "Ann" through SDL's queue, each key down and up a frame.
inline std::vector<Step> TypeAnn(platform::InputEventScript& sdl)
{
    std::vector<Step> steps;
    for (const auto& typed : {std::pair{platform::key::A, "A"}, {platform::key::N, "n"}, {platform::key::N, "n"}}) {
        const auto key = typed.first;
        const char* const text = typed.second;
        steps.push_back([&sdl, key, text] { sdl.TypeKey(key, text); return true; });
        steps.push_back([&sdl, key] { sdl.Key(key, false); return true; });
    }
    return steps;
}

// The sample game's set-up (game_support.h) with the game object started as
// game main starts it, and scripts of steps run on the program's own loop.
class SampleGamePlay : public SampleGameTest {
protected:
    // Every frame is this long, whatever the wall clock says.
    static constexpr float kFrame = ScriptedGame::kStep;

    explicit SampleGamePlay(const char* className) : SampleGameTest(className) {}

    // The game object (its "game_config" read), frames captured, and the
    // scene camera over the logical screen, as game main sets them up.
    std::unique_ptr<cGame> StartGame()
    {
        cGraphics::GetDevice()->SetPresentCapture(true);
        auto game = std::make_unique<cGame>();
        cGraphicsText::GetInstance()->SetLayoutRect(cGraphics::GetInstance()->GetScreenRect());
        auto* camera = new cCameraObject("camera", cSceneManager::GetInstance()->GetRoot());
        rendertest::ApplySceneCamera(camera->GetCamera());
        return game;
    }

    // Runs the steps in order, one frame each at the least, on the program's
    // own loop; stops after the last or after the shell's bound of frames.
    // The number of steps done.
    size_t RunSteps(cGame& game, const std::vector<Step>& steps)
    {
        ScriptedGame shell(game);
        size_t at = 0;
        shell.step = [&] {
            if (at < steps.size() && steps[at]())
                ++at;
            return at < steps.size();
        };
        cWin32Application::GetInstance()->Run(&shell);
        return at;
    }
};

}
