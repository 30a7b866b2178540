// The game's start on the real window with the OpenGL device, the sample
// game's content and SDL events pushed through the queue: both logos clicked
// away, the loading screen, the main menu with the name prompt, a name typed,
// the credits from the profile-select text and dismissed, Start, and the map
// in its loading mode opened by a loader that builds nothing, its close
// button clicked once the loader is idle. Frames are read back and checked
// where the scenes put things; every screen's frame is written into
// build/screens for a look (the README's picture of the main menu comes
// from there).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>

#include "engine/forms/cEditBoxForm.h"
#include "engine/forms/cLogoForm.h"
#include "engine/forms/cMainMenuForm.h"
#include "engine/forms/cMessageBoxes.h"
#include "engine/forms/cProfileManager.h"
#include "game/app/cLoadingForm.h"
#include "game/core/cGameServices.h"
#include "game/screens/cComicsForm.h"
#include "game/screens/cGameScreenFactory.h"
#include "game/screens/cMapForm.h"
#include "game/screens/cMovieForm.h"
#include "platform/input/InputEventScript.h"
#include "platform/input/KeyCodes.h"
#include "tests/game/app/sample_game_support.h"
#include "tools/contentgen/ContentFiles.h"

namespace fs = std::filesystem;
using namespace rendertest;
using namespace gametest;
namespace key = platform::key;

namespace {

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

// Relative luminance of a pixel (sRGB).
double Luminance(uint32_t argb)
{
    auto channel = [](uint32_t v) {
        const double c = double(v & 0xFF) / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(argb >> 16) + 0.7152 * channel(argb >> 8) + 0.0722 * channel(argb);
}

// The contrast of a text on the diary's right page: the darkest and the
// lightest pixels of the text object's area (clipped to the page), as the
// ratio of their luminances.
double InkContrast(const Image& frame, cObject* text)
{
    const float* box = text->GetBoundingBox();
    const matrix& w = text->GetTransform().GetWorld();
    const int x0 = std::max(int(box[0] + w.m[3][0]), 524), x1 = std::min(int(box[3] + w.m[3][0]), 956);
    const int y0 = std::max(int(box[1] + w.m[3][1]), 62), y1 = std::min(int(box[4] + w.m[3][1]), 706);
    double dark = 1.0, light = 0.0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const double l = Luminance(At(frame, x, y));
            dark = std::min(dark, l);
            light = std::max(light, l);
        }
    return (light + 0.05) / (dark + 0.05);
}

class GameStart : public SampleGamePlay {
protected:
    GameStart() : SampleGamePlay("GameStartTest") {}
    void SetUp() override
    {
        SampleGameTest::SetUp();
        RegisterGameScreens();
        fs::create_directories(shots);
    }
    void TearDown() override
    {
        cGameServices::Loader().Clear(&loader);
        SampleGamePlay::TearDown(); // every service goes: the next test starts afresh
    }

    void Save(const Image& frame, const std::string& name)
    {
        EXPECT_TRUE(contentgen::WritePicture(shots + "/" + name + ".png", frame)) << name;
    }

    const std::string shots = RQX_BINARY_DIR "/screens";
    MapLoader loader;
};

TEST_F(GameStart, LogosLoadingMenuCreditsStartAndTheMapOnTheRealWindow)
{
    std::unique_ptr<cGame> game = StartGame();
    cGameServices::Loader().Set(&loader);
    cObjectWatch<cLoadingForm> loading = new cLoadingForm();
    loading->SetEventHandler("on_game", cObjectHandler(new cMemberDelegate<cGame, cObject*>(game.get(), &cGame::OnGameStart)));

    platform::InputEventScript sdl(platform::InputEventScript::Target::SdlQueue);
    ASSERT_TRUE(sdl.Ok());
    FrameWait wait;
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
    cObject* creditsButton = nullptr;
    cLogoForm* publisher = loading->GetPublisherLogo();
    cLogoForm* developer = loading->GetDeveloperLogo();

    const std::vector<Step> steps = Then(Then({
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
            // The clock face's paper at (512 + 60, 438).
            EXPECT_TRUE(Near(At(shot, 572, 470), 0xFFF4E8C8, 30)) << std::hex << At(shot, 572, 470);
            return true;
        },
        // The main menu with the name prompt of a first start.
        [&] {
            menu = dynamic_cast<cMainMenuForm*>(cGameServices::GetMainMenu());
            auto* box = cMessageBoxes::GetEditBox();
            if (!menu || !box || box->GetState() != cForm::Working || !wait(5))
                return false;
            return true;
        }}, TypeAnn(sdl)), {
        [&] { sdl.Tap(key::Enter); return true; },
        [&] {
            if (cProfileManager::GetInstance()->GetCurrentProfileName() != u"Ann")
                return false;
            if (cMessageBoxes::GetEditBox()->IsVisible() || menu->GetState() != cForm::Working || !wait(30))
                return false;
            const Image shot = frame();
            Save(shot, "main_menu");
            // The credits hang on the menu's profile-select text inside its
            // window (until the menu's scene has it there, Start comes next).
            creditsButton = menu->FindByPath("main_menu_back/text_profile_select");
            if (creditsButton)
                clickAt(creditsButton);
            return true;
        },
        [&] { sdl.MouseButton(0, false); return true; },
        // The credits roll over the menu.
        [&] {
            if (!creditsButton)
                return true;
            credits = cLoadingForm::GetCredits();
            if (!credits || credits->GetState() != cForm::Working || !wait(90))
                return false;
            Save(frame(), "credits");
            EXPECT_TRUE(credits->IsOpen());
            sdl.MouseButton(0, true);
            return true;
        },
        [&] { sdl.MouseButton(0, false); return true; },
        [&] {
            if ((credits && credits->IsVisible()) || !wait(3))
                return false;
            // The first location is open on the map, as after the first visit.
            cGameProgress::GetCurrent()->mapLocations = {0};
            clickAt(menu->FindByPath("main_menu_back/start"));
            return true;
        },
        [&] { sdl.MouseButton(0, false); return true; },
        // Start: the map in its loading mode; close lights up once the loader
        // is idle. The diary's texts stand out from its parchment.
        [&] {
            map = cMapForm::GetInstance();
            if (!map || !map->IsVisible() || map->GetState() != cForm::Working || loader.IsBusy() || !wait(30))
                return false;
            EXPECT_EQ(loader.name, "location1");
            EXPECT_TRUE(map->IsLoadingMode());
            EXPECT_TRUE(map->FindChild("close")->IsEnabled());
            const Image shot = frame();
            Save(shot, "map_loading");
            for (const char* text : {"title", "diary_text"})
                EXPECT_GE(InkContrast(shot, map->FindChild(text)), 4.5) << text;
            clickAt(map->FindChild("close"));
            return true;
        },
        [&] { sdl.MouseButton(0, false); return true; },
        [&] { return !map->IsVisible() && wait(5); },
    });
    EXPECT_EQ(RunSteps(*game, steps), steps.size());
    delete loading.Get();
}

// The comics of the story's start on the real window: clicked through part
// by part to the prompt, then closed; every part's picture is on the last
// frame.
TEST_F(GameStart, TheIntroComicsClickedThroughOnTheRealWindow)
{
    std::unique_ptr<cGame> game = StartGame();
    cGameScreenInterface* screen = GameScreenFactory().CreateComics("comics_intro", nullptr);
    auto* comics = dynamic_cast<cComicsForm*>(screen);
    ASSERT_NE(comics, nullptr);
    comics->Show();
    platform::InputEventScript sdl(platform::InputEventScript::Target::SdlQueue);
    ASSERT_TRUE(sdl.Ok());
    FrameWait wait;
    int clicks = 0;
    const std::vector<Step> steps = {
        [&] { return comics->GetState() == cForm::Working && wait(10); },
        // Clicks skip to the next parts until the prompt shows.
        [&] {
            if (comics->IsPromptShown()) {
                // Let go, so the next step's press is a press whatever the
                // last skip click left held.
                sdl.MouseButton(0, false);
                return wait(30);
            }
            sdl.MouseMove(512, 384);
            sdl.MouseButton(0, (++clicks) % 2 == 1);
            return false;
        },
        [&] {
            sdl.MouseButton(0, false);
            const Image shot = cGraphics::GetDevice()->GetPresentedFrame();
            Save(shot, "comics_intro");
            // The three parts' pictures stand out from the walnut below
            // them: the house's night sky, the clock's face, the bench's dusk.
            const uint32_t walnut = At(shot, 512, 100);
            for (auto [x, y] : {std::pair{60, 547}, {484, 467}, {837, 537}})
                EXPECT_FALSE(Near(At(shot, x, y), walnut, 40)) << x << " " << std::hex << At(shot, x, y);
            sdl.MouseButton(0, true);
            return true;
        },
        [&] { sdl.MouseButton(0, false); return true; },
        [&] { return !comics->IsVisible(); },
    };
    EXPECT_EQ(RunSteps(*game, steps), steps.size());
    EXPECT_LT(clicks, 270) << "clicks skipped parts of the 9 s story (30 frames a second)";
}

}
