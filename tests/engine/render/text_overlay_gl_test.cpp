// The game object's frame-rate overlay drawn by OpenGL: the sample game's
// fonts reach the text renderer through "game_config", the overlay stays
// hidden until its switch is turned on, and then shows the measured rate in
// the top left corner of the presented frame. Frame steps are handed in by
// the test, so the rate is exact.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/StringFunctions.h"
#include "engine/graphics/GraphicsResourceKinds.h"
#include "engine/graphics/cDebugManager.h"
#include "engine/graphics/cFontResource.h"
#include "engine/render/cGraphics.h"
#include "engine/graphics/cGraphicsText.h"
#include "render_gl_support.h"
#include "text_gl_support.h"
#include "engine/resources/cResourceManager.h"
#include "support/sample_content.h"
#include "game/app/cGame.h"
#include "platform/gpu/GpuDevice.h"
#include "platform/gpu/Screenshot.h"

namespace {

using namespace rendertest;
using textgl::Lit;

class GameOverlay : public GlGraphicsTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CreateHiddenApplication("OverlayTest", "overlay test"));
        CreateGl(Windowed(1024, 768));
        ASSERT_NE(cGraphics::GetDevice(), nullptr);
        GetDevice().SetPresentCapture(true);

        RegisterGraphicsResourceKinds(*cResourceManager::GetInstance());
        ASSERT_NO_FATAL_FAILURE(kit::MountSample());
    }
};

} // namespace

TEST_F(GameOverlay, HiddenUntilSwitchedOnThenShowsTheRateAtTheTopLeft)
{
    cGame game;
    cGraphicsText::GetInstance()->SetLayoutRect(cGraphics::GetInstance()->GetScreenRect());
    ASSERT_NE(cGraphicsText::GetInstance()->GetFont(0), nullptr) << "font 0 comes from game_config";
    ASSERT_NE(cGraphicsText::GetInstance()->GetFont(6), nullptr);
    EXPECT_FALSE(game.IsOverlayShown());

    // Hidden: nothing but the black clear.
    ASSERT_TRUE(game.Update(0.25f));
    game.Render();
    uint32_t lit = 0;
    for (uint32_t p : GetDevice().GetPresentedFrame().pixels)
        lit += Lit(p);
    EXPECT_EQ(lit, 0u);
    EXPECT_EQ(game.GetOverlay()->GetFrames(), 0) << "frames are counted only when drawn";

    game.SetOverlayShown(true);
    // Steps of 1/64 s after the 0.25 s above: the 48th step completes the
    // second, after 47 drawn frames (each update comes before its frame's draw).
    for (int frame = 0; frame < 49; ++frame) {
        ASSERT_TRUE(game.Update(1.0f / 64));
        game.Render();
    }
    EXPECT_EQ(ToUtf8String(cGraphicsText::GetInstance()->GetLastPrintedText()), "FPS=47.00, tri: 0");

    const Image& frame = GetDevice().GetPresentedFrame();
    ASSERT_EQ(frame.width, 1024u);
    ASSERT_EQ(frame.height, 768u);
    const float lineHeight = float(cGraphicsText::GetInstance()->GetFont(0)->GetLineHeight());
    uint32_t inLine = 0;
    uint32_t outside = 0;
    for (uint32_t y = 0; y < frame.height; ++y)
        for (uint32_t x = 0; x < frame.width; ++x)
            if (Lit(frame.At(x, y)))
                ++(y <= uint32_t(lineHeight) && x < 260 ? inLine : outside);
    EXPECT_GT(inLine, 100u) << "the line shows in the top left corner";
    EXPECT_EQ(outside, 0u);

    const std::string folder = std::string(RQX_BINARY_DIR) + "/test-output/text";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(platform::gpu::SavePng(frame, folder + "/game_overlay.png"));
}
