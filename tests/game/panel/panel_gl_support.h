#pragma once
// The panel's bench on OpenGL: the widgets' OpenGL bench (a hidden window,
// the scene with a camera over the logical screen, the real window's frame
// loop with SDL input), the game's object types, the sample's panel, items,
// fonts and texts (and location1 when asked) in a folder of the test's own,
// a player's progress, and frames read back that are also kept in the build
// tree (frames/panel_<name>.png) to be looked at.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/cWin32Application.h"
#include "engine/core/cConfigManager.h"
#include "engine/graphics/cFontResource.h"
#include "engine/graphics/cGraphicsText.h"
#include "tests/engine/gui/widgets_gl_support.h"
#include "tests/game/location/layout_support.h"
#include "engine/input/cInputManager.h"
#include "engine/resources/cXmlResource.h"
#include "engine/sound/cSoundResource.h"
#include "engine/text/cTextManager.h"
#include "game/core/cGameProgress.h"
#include "game/objects/GameObjectTypes.h"
#include "game/objects/cInventory.h"
#include "game/objects/cLight.h"
#include "platform/gpu/Screenshot.h"
#include "support/manual_clock.h"
#include "support/sample_content.h"
#include "support/temp_dir.h"
#include "tools/contentgen/Drawing.h"

namespace paneltest {

inline uint32_t Red(uint32_t c) { return (c >> 16) & 0xFF; }
inline uint32_t Green(uint32_t c) { return (c >> 8) & 0xFF; }
inline uint32_t Blue(uint32_t c) { return c & 0xFF; }
// The items' brass: warm and bright, red well above blue.
inline bool IsBrass(uint32_t c) { return Red(c) > 0x90 && Red(c) > Blue(c) + 0x50 && Green(c) > 0x60; }

// Pixels of a window rectangle that pass the test.
inline int Count(const platform::gpu::Image& frame, int x0, int y0, int x1, int y1,
                 const std::function<bool(uint32_t)>& test)
{
    int n = 0;
    if (x0 < 0 || y0 < 0 || x1 > int(frame.width) || y1 > int(frame.height))
        return -1;  // no frame, or a rectangle that leaves it
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            n += test(frame.At(uint32_t(x), uint32_t(y)));
    return n;
}

// The middle of what a player sees of an object's picture, in the window
// (y downwards); the middle of its box when it has no picture.
inline void WindowCentre(cObject* o, int& x, int& y)
{
    float wx = 0, wy = 0;
    layouttest::SeenMiddle(o, wx, wy);
    x = int(wx);
    y = int(768 - wy);
}

// The contrast of the letters in a window rectangle (y downwards) against
// what lies behind them there: the most frequent colour is the ground, the
// pixel farthest from it in luminance the ink.
inline double TextContrast(const platform::gpu::Image& frame, int x0, int y0, int x1, int y1)
{
    std::map<uint32_t, int> colours;
    for (int y = std::max(y0, 0); y < std::min(y1, int(frame.height)); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, int(frame.width)); ++x)
            ++colours[frame.At(uint32_t(x), uint32_t(y)) & 0xFFFFFF];
    if (colours.empty())
        return 0;
    const uint32_t ground =
        std::max_element(colours.begin(), colours.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
    const float g = contentgen::Luminance(ground | 0xFF000000u);
    uint32_t ink = ground;
    for (const auto& [c, n] : colours)
        if (std::abs(contentgen::Luminance(c | 0xFF000000u) - g) > std::abs(contentgen::Luminance(ink | 0xFF000000u) - g))
            ink = c;
    return contentgen::Contrast(ink | 0xFF000000u, ground | 0xFF000000u);
}

class PanelGlTest : public widgettest::GlWidgetTest {
protected:
    explicit PanelGlTest(const char* className, std::vector<const char*> textResources = {})
        : GlWidgetTest(className, "panel test"), m_texts(std::move(textResources))
    {
    }

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(GlWidgetTest::SetUp());
        // The game's own types, Pip's characters among them.
        RegisterGameObjectTypes();
        RegisterSoundKind(cResourceManager::GetInstance());
        cTextManager* texts = cTextManager::GetInstance();
        ASSERT_NO_FATAL_FAILURE(kit::MountSample());
        texts->ImportXml(cResourceHandle<cXmlResource>("panel_texts"));
        for (const char* name : m_texts)
            texts->ImportXml(cResourceHandle<cXmlResource>(name));
        cGraphicsText* text = cGraphicsText::GetInstance();
        text->SetLayoutRect(cGraphics::GetInstance()->GetScreenRect());
        for (const auto& [id, name] : {std::pair{0, "sans_16"}, {2, "sans_20"}, {3, "sans_bold_24"}, {6, "tooltip_22"}})
            text->SetFont(id, cResourceHandle<cFontResource>(name));
        cConfigManager::GetInstance()->SetValue("engine_directory", profiles.Path());
        progress = std::make_unique<cGameProgress>();
        progress->Reload();
        ASSERT_TRUE(cInputManager::GetInstance()->Init(false));
    }
    void TearDown() override
    {
        GlWidgetTest::TearDown();
        progress.reset();
    }

    // Runs at most maxFrames frames of step seconds (0.05 s unless told)
    // through the application's own loop, onFrame after each (false ends the
    // run). The application's clock, which the scenario's delays read, moves
    // with the frames.
    void RunFrames(int maxFrames, const std::function<bool()>& onFrame, float step = 0.05f)
    {
        kit::ManualClock clock;
        cWin32Application* application = cWin32Application::GetInstance();
        application->SetClock(&clock);
        widgettest::SceneLoop game(step, maxFrames, false);
        game.onFrame = [&](int) {
            clock.Advance(step);
            return onFrame();
        };
        application->Run(&game);
        application->SetClock(nullptr);
    }

    // A frame drawn (drawOver after the scene) and read back, and kept as
    // frames/panel_<name>.png.
    platform::gpu::Image Frame(const std::string& name, const std::function<void()>& drawOver = nullptr)
    {
        platform::gpu::Image pixels = RenderFrame(drawOver);
        std::filesystem::create_directories(RQX_BINARY_DIR "/frames");
        EXPECT_TRUE(platform::gpu::SavePng(pixels, RQX_BINARY_DIR "/frames/panel_" + name + ".png"));
        return pixels;
    }

    kit::TempDir sample{"rqx-panel-gl-sample"};
    kit::TempDir profiles{"rqx-panel-gl-profiles"};
    std::unique_ptr<cGameProgress> progress;

private:
    std::vector<const char*> m_texts;
};

}
