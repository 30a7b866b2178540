#pragma once
// The game tests' set-up: a folder of the test's own (removed at the end),
// the hidden application of the class name given, the graphics device at
// 1024 x 768 in a window, and the text manager made before any root is read,
// as game main does. For the tests that play the sample game's screens: the
// sample copied into such a folder and its services started as game main
// starts them, and the game object's frame driven with a fixed step.

#include <functional>
#include <string>

#include "engine/app/cGameInterface.h"
#include "engine/core/cConfigManager.h"
#include "engine/forms/cProfileManager.h"
#include "engine/graphics/GraphicsResourceKinds.h"
#include "engine/gui/WidgetTypes.h"
#include "engine/input/cInputManager.h"
#include "engine/resources/cResourceManager.h"
#include "engine/scene/cSceneManager.h"
#include "engine/sound/cSoundManager.h"
#include "engine/text/cTextManager.h"
#include "game/app/cGame.h"
#include "game/core/cGameProgress.h"
#include "support/sample_content.h"
#include "support/temp_dir.h"
#include "tests/engine/render/render_gl_support.h"

namespace gametest {

class GameTest : public rendertest::GlGraphicsTest {
protected:
    explicit GameTest(const char* className) : m_className(className) {}

    void SetUp() override
    {
        ASSERT_TRUE(CreateHiddenApplication(m_className, "Loading..."));
        CreateDevice(rendertest::Windowed(1024, 768));
        cTextManager::GetInstance();
    }

    // Writes a file below the test's folder.
    void Write(const std::string& relative, const std::string& text) const { m_dir.Write(relative, text); }

    kit::TempDir m_dir{"rqx-game"};
    const std::string folder = m_dir.Path();

private:
    const char* m_className;
};

// The build tree's sample game mounted, the configuration in a folder of the
// test's; the window, the OpenGL device, input, profiles, widgets, scene,
// texts and sound started.
class SampleGameTest : public rendertest::GlGraphicsTest {
protected:
    explicit SampleGameTest(const char* className) : m_className(className) {}

    void SetUp() override
    {
        cConfigManager* config = cConfigManager::GetInstance();
        config->SetValue("user_directory", home.Path());
        config->SetValue("short_name", "rqx");
        config->Load();
        ASSERT_TRUE(CreateHiddenApplication(m_className, "Loading..."));
        const int screen[4] = {0, 0, 1024, 768};
        cGraphics::GetInstance()->SetScreenRect(screen);
        RegisterGraphicsResourceKinds(*cResourceManager::GetInstance());
        VideoSettings settings;
        settings.window = true;
        CreateGl(settings);
        ASSERT_TRUE(cInputManager::GetInstance()->Init(false));
        cProfileManager::GetInstance()->Init(&CreateGameProgress, 17);
        RegisterWidgetTypes();
        cSceneManager::GetInstance();
        cTextManager::GetInstance();
        cSoundManager::GetInstance();
        ASSERT_NO_FATAL_FAILURE(kit::MountSample());
    }

    kit::TempDir home{"rqx-sample-game-home"};

private:
    const char* m_className;
};

// The game object's frame stepped by a fixed time whatever the clock says,
// then the test's step; the loop ends when the step says so (or after a
// bounded number of frames).
class ScriptedGame : public cGameInterface {
public:
    static constexpr float kStep = 1.0f / 30.0f;

    explicit ScriptedGame(cGame& g) : game(g) {}
    bool CheckDevice() override { return game.CheckDevice(); }
    bool Update(float) override
    {
        game.Update(kStep);
        return step() && ++frames < 6000;
    }
    void Render() override { game.Render(); }

    cGame& game;
    std::function<bool()> step;
    int frames = 0;
};

}
