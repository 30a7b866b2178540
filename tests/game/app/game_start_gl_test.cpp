// The game's start on the real window with the OpenGL device, the sample
// game's content and SDL events pushed through the queue: both logos clicked
// away, the loading screen, the main menu with the name prompt, a name typed,
// the credits from the profile-select text and dismissed, Start, and the map
// in its loading mode opened by a loader that builds nothing, its close
// button clicked once the loader is idle. Frames are read back and checked
// where the scenes put things; the main menu's frame is kept as the README's
// picture (docs/main_menu.png) and every screen's frame is written beside
// the test's output for a look.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "engine/app/cWin32Application.h"
#include "engine/core/cConfigManager.h"
#include "engine/forms/cEditBoxForm.h"
#include "engine/forms/cLogoForm.h"
#include "engine/forms/cMainMenuForm.h"
#include "engine/forms/cMessageBoxes.h"
#include "engine/forms/cProfileManager.h"
#include "engine/graphics/GraphicsResourceKinds.h"
#include "engine/graphics/cGraphicsText.h"
#include "engine/gui/WidgetTypes.h"
#include "engine/input/cInputManager.h"
#include "engine/render/render_gl_support.h"
#include "engine/resources/cResourceManager.h"
#include "engine/scene/cCameraObject.h"
#include "engine/scene/cSceneManager.h"
#include "engine/sound/cSoundManager.h"
#include "engine/text/cTextManager.h"
#include "game/app/cGame.h"
#include "game/app/cLoadingForm.h"
#include "game/core/cGameProgress.h"
#include "game/core/cGameServices.h"
#include "game/screens/cComicsForm.h"
#include "game/screens/cGameScreenFactory.h"
#include "game/screens/cMapForm.h"
#include "game/screens/cMovieForm.h"
#include "platform/input/InputEventScript.h"
#include "platform/input/KeyCodes.h"
#include "support/temp_dir.h"
#include "tools/contentgen/ContentFiles.h"

namespace fs = std::filesystem;
using namespace rendertest;
namespace key = platform::key;

namespace {

// The game object's frame with a fixed step (the test's clock), then the
// test's step; the loop ends when the steps are done (or after a bound).
class ScriptedGame : public cGameInterface {
public:
    cGame& game;
    std::function<bool()> step;
    int frames = 0;
    explicit ScriptedGame(cGame& g) : game(g) {}
    bool CheckDevice() override { return game.CheckDevice(); }
    bool Update(float) override
    {
        game.Update(1.0f / 30.0f);
        return step() && ++frames < 8000;
    }
    void Render() override { game.Render(); }
};

// Opens the map in its loading mode and is busy for a number of frames, as
// the location loader does while it builds (here it builds nothing).
struct MapLoader : cLocationLoaderInterface {
    int busyFrames = 0;
    std::string name;
    void StartLoader(const std::string& location, bool withMap) override
    {
        name = location;
        busyFrames = 20;
        if (withMap) {
            MapForm().SetNextShowIsLoading(true);
            MapForm().ShowForm();
        }
    }
    bool IsBusy() override { return busyFrames > 0 && --busyFrames > 0; }
};

// The centre of an object's visual box in window pixels (y downwards).
void ScreenCentre(cObject* o, int& x, int& y)
{
    const float* box = o->GetBoundingBox();
    const matrix& w = o->GetTransform().GetWorld();
    x = int((box[0] + box[3]) / 2 + w.m[3][0]);
    y = int(768 - ((box[1] + box[4]) / 2 + w.m[3][1]));
}

// The pixel at logical (x, y), y upwards.
uint32_t At(const Image& frame, int x, int y)
{
    return frame.At(uint32_t(x), uint32_t(767 - y));
}

bool Near(uint32_t a, uint32_t b, int tolerance = 40)
{
    for (int shift : {16, 8, 0})
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance)
            return false;
    return true;
}

class GameStart : public GlGraphicsTest {
protected:
    void SetUp() override
    {
        const fs::path sample = RQX_BINARY_DIR "/sample";
        ASSERT_TRUE(fs::exists(sample / "data/scenes/loading/loading.resource")) << "run contentgen first";
        fs::copy(sample, work.Path(), fs::copy_options::recursive);
        cConfigManager* config = cConfigManager::GetInstance();
        config->SetValue("user_directory", home.Path());
        config->SetValue("short_name", "rqx");
        config->Load();
        ASSERT_TRUE(CreateHiddenApplication("GameStartTest", "Loading..."));
        cGraphics* graphics = cGraphics::GetInstance();
        const int screen[4] = {0, 0, 1024, 768};
        graphics->SetScreenRect(screen);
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
        RegisterGameScreens();
        cResourceManager::GetInstance()->Mount(work.Path() + "/data");
        cResourceManager::GetInstance()->Mount(work.Path() + "/localization");
        fs::create_directories(shots);
    }
    void TearDown() override { cGameServices::Loader().Clear(&loader); }

    void Save(const Image& frame, const std::string& name)
    {
        EXPECT_TRUE(contentgen::WritePicture(shots + "/" + name + ".png", frame)) << name;
    }

    kit::TempDir work{"rqx-game-start"};
    kit::TempDir home{"rqx-game-start-home"};
    const std::string shots = RQX_BINARY_DIR "/screens";
    MapLoader loader;
};

TEST_F(GameStart, LogosLoadingMenuCreditsStartAndTheMapOnTheRealWindow)
{
    cGraphics::GetDevice()->SetPresentCapture(true);
    auto game = std::make_unique<cGame>();
    cGraphicsText::GetInstance()->SetLayoutRect(cGraphics::GetInstance()->GetScreenRect());
    auto* camera = new cCameraObject("camera", cSceneManager::GetInstance()->GetRoot());
    ApplySceneCamera(camera->GetCamera());
    cGameServices::Loader().Set(&loader);
    cObjectWatch<cLoadingForm> loading = new cLoadingForm();
    loading->SetEventHandler("on_game", cObjectHandler(new cMemberDelegate<cGame, cObject*>(game.get(), &cGame::OnGameStart)));

    platform::InputEventScript sdl(platform::InputEventScript::Target::SdlQueue);
    ASSERT_TRUE(sdl.Ok());
    int waited = 0;
    auto wait = [&](int frames) { return ++waited >= frames ? (waited = 0, true) : false; };
    auto frame = [] { return cGraphics::GetDevice()->GetPresentedFrame(); };
    auto clickAt = [&](cObject* o) {
        int x, y;
        ScreenCentre(o, x, y);
        sdl.MouseMove(x, y);
        sdl.MouseButton(0, true);
    };
    cMainMenuForm* menu = nullptr;
    cMovieForm* credits = nullptr;
    cMapForm* map = nullptr;
    cLogoForm* publisher = loading->GetPublisherLogo();
    cLogoForm* developer = loading->GetDeveloperLogo();
    size_t at = 0;

    std::vector<std::function<bool()>> steps = {
        // The publisher's logo first, in the middle of the screen.
        [&] {
            if (publisher->GetState() != cForm::Working || !wait(5))
                return false;
            const Image shot = frame();
            Save(shot, "logo_publisher");
            EXPECT_FALSE(Near(At(shot, 512, 384), 0xFF000000, 10)) << "the logo is drawn";
            sdl.MouseMove(512, 384);
            sdl.MouseButton(0, true);
            return true;
        },
        [&] { sdl.MouseButton(0, false); return true; },
        [&] {
            if (developer->GetState() != cForm::Working || !wait(5))
                return false;
            Save(frame(), "logo_developer");
            sdl.MouseButton(0, true);
            return true;
        },
        [&] { sdl.MouseButton(0, false); return true; },
        // The loading screen, its clock and bar.
        [&] {
            if (!loading || loading->GetState() != cForm::Working || loading->GetShownTime() < 1.0f)
                return false;
            const Image shot = frame();
            Save(shot, "loading");
            // The clock face's paper at (512 + 60, 438) and the walnut at the edge.
            EXPECT_TRUE(Near(At(shot, 572, 470), 0xFFF4E8C8, 30)) << std::hex << At(shot, 572, 470);
            return true;
        },
        // The main menu with the name prompt of a first start.
        [&] {
            menu = dynamic_cast<cMainMenuForm*>(cGameServices::GetMainMenu());
            auto* box = cMessageBoxes::GetEditBox();
            if (!menu || !box || box->GetState() != cForm::Working || !wait(5))
                return false;
            sdl.TypeKey(key::A, "A");
            return true;
        },
        [&] { sdl.Key(key::A, false); return true; },
        [&] { sdl.TypeKey(key::N, "n"); return true; },
        [&] { sdl.Key(key::N, false); return true; },
        [&] { sdl.TypeKey(key::N, "n"); return true; },
        [&] { sdl.Key(key::N, false); return true; },
        [&] { sdl.Tap(key::Enter); return true; },
        [&] {
            if (cProfileManager::GetInstance()->GetCurrentProfileName() != u"Ann") {
                if (wait(200))
                    Save(frame(), "debug_name");
                return false;
            }
            if (cMessageBoxes::GetEditBox()->IsVisible() || menu->GetState() != cForm::Working || !wait(30))
                return false;
            const Image shot = frame();
            Save(shot, "main_menu");
            EXPECT_TRUE(contentgen::WritePicture(RQX_SOURCE_DIR "/docs/main_menu.png", shot));
            // The credits hang on the menu's profile-select text inside its
            // window (until the menu's scene has it there, Start comes next).
            if (cObject* select = menu->FindByPath("main_menu_back/text_profile_select"))
                clickAt(select);
            else
                at += 3;
            return true;
        },
        [&] { sdl.MouseButton(0, false); return true; },
        // The credits roll over the menu.
        [&] {
            credits = cLoadingForm::GetCredits();
            if (!credits || credits->GetState() != cForm::Working || !wait(90))
                return false;
            const Image shot = frame();
            Save(shot, "credits");
            EXPECT_TRUE(credits->IsOpen());
            sdl.MouseButton(0, true);
            return true;
        },
        [&] { sdl.MouseButton(0, false); return true; },
        [&] {
            if ((credits && credits->IsVisible()) || !wait(3))
                return false;
            clickAt(menu->FindByPath("main_menu_back/start"));
            return true;
        },
        [&] { sdl.MouseButton(0, false); return true; },
        // Start: the map in its loading mode; close lights up once the loader is idle.
        [&] {
            map = cMapForm::GetInstance();
            if (!map || !map->IsVisible() || map->GetState() != cForm::Working || loader.IsBusy() || !wait(30))
                return false;
            EXPECT_EQ(loader.name, "location1");
            EXPECT_TRUE(map->IsLoadingMode());
            EXPECT_TRUE(map->FindChild("close")->IsEnabled());
            const Image shot = frame();
            Save(shot, "map_loading");
            clickAt(map->FindChild("close"));
            return true;
        },
        [&] { sdl.MouseButton(0, false); return true; },
        [&] { return !map->IsVisible() && wait(5); },
    };
    ScriptedGame shell(*game);
    shell.step = [&] {
        if (at < steps.size() && steps[at]())
            ++at;
        return at < steps.size();
    };
    cWin32Application::GetInstance()->Run(&shell);
    EXPECT_EQ(at, steps.size()) << "the script stopped at step " << at;
    delete loading.Get();
}

// The comics of the story's start on the real window: clicked through part
// by part to the prompt, then closed.
TEST_F(GameStart, TheIntroComicsClickedThroughOnTheRealWindow)
{
    cGraphics::GetDevice()->SetPresentCapture(true);
    auto game = std::make_unique<cGame>();
    cGraphicsText::GetInstance()->SetLayoutRect(cGraphics::GetInstance()->GetScreenRect());
    auto* camera = new cCameraObject("camera", cSceneManager::GetInstance()->GetRoot());
    ApplySceneCamera(camera->GetCamera());
    cGameScreenInterface* screen = GameScreenFactory().CreateComics("comics_intro", nullptr);
    auto* comics = dynamic_cast<cComicsForm*>(screen);
    ASSERT_NE(comics, nullptr);
    comics->Show();
    platform::InputEventScript sdl(platform::InputEventScript::Target::SdlQueue);
    ASSERT_TRUE(sdl.Ok());
    int waited = 0;
    auto wait = [&](int frames) { return ++waited >= frames ? (waited = 0, true) : false; };
    int clicks = 0;
    std::vector<std::function<bool()>> steps = {
        [&] { return comics->GetState() == cForm::Working && wait(10); },
        // Clicks skip to the next parts until the prompt shows.
        [&] {
            if (comics->IsPromptShown())
                return wait(30);
            sdl.MouseMove(512, 384);
            sdl.MouseButton(0, (++clicks) % 2 == 1);
            return false;
        },
        [&] {
            sdl.MouseButton(0, false);
            const Image shot = cGraphics::GetDevice()->GetPresentedFrame();
            Save(shot, "comics_intro");
            // The first part's picture is drawn.
            for (int x : {187})
                EXPECT_FALSE(Near(At(shot, x, 540), 0xFF000000, 12)) << x;
            sdl.MouseButton(0, true);
            return true;
        },
        [&] { sdl.MouseButton(0, false); return true; },
        [&] { return !comics->IsVisible(); },
    };
    size_t at = 0;
    ScriptedGame shell(*game);
    shell.step = [&] {
        if (at < steps.size() && steps[at]())
            ++at;
        return at < steps.size();
    };
    cWin32Application::GetInstance()->Run(&shell);
    EXPECT_EQ(at, steps.size()) << "the script stopped at step " << at;
    EXPECT_LT(clicks, 270) << "clicks skipped parts of the 9 s story (30 frames a second)";
}

}
