// The drawn cursor on OpenGL: after a scene frame the cursor model's pixels
// lie at the mouse point plus the hot spot, over whatever the scene drew.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "cursor_support.h"
#include "engine/gui/cCursorManager.h"
#include "engine/render/cTexture.h"
#include "tests/engine/graphics/model_support.h"
#include "platform/gpu/ImageDecode.h"
#include "tools/contentgen/ModelWriter.h"

namespace {

using namespace modeltest;
using namespace platform::gpu;

bool IsRed(uint32_t argb) { return ((argb >> 16) & 0xFF) > 0xC0 && ((argb >> 8) & 0xFF) < 0x40 && (argb & 0xFF) < 0x40; }

class CursorGl : public GlModelTest {
protected:
    CursorGl() : GlModelTest("CursorGlTest") {}
};

TEST_F(CursorGl, TheDrawnCursorsPixelsAreAtTheMousePointPlusTheHotSpot)
{
    cGraphics* g = cGraphics::GetInstance();
    const int screen[4] = {0, 0, 1024, 768};
    g->SetScreenRect(screen);

    // A red square of 16 x 16 whose top-left corner is the model's origin.
    std::string png;
    ASSERT_TRUE(EncodePng(Image(8, 8, 0xFFFF0000), true, png));
    m_folder.Write("cursors/red.png", png);
    m_folder.Write("cursors/red.model", contentgen::WriteModel(contentgen::TexturedQuad(0, -16, 16, 0, 0, {"cursors/red.png"})));
    cResourceManager::GetInstance()->Mount(m_folder.Path());

    ASSERT_NO_FATAL_FAILURE(cursortest::PointerAt(400, 300));

    cCursorManager* cursors = cCursorManager::GetInstance();
    cursors->AddCursor("cursor", "red");
    const float hot[3] = {40, -20, 0};
    cursors->SetHotSpot("cursor", hot);
    cursors->Select("cursor");
    cursors->Show(true);

    Image pixels;
    ASSERT_NO_FATAL_FAILURE(DrawOffScreen([&] { cursors->Draw(); }, pixels));

    // Rows from the top: the square spans x 440..456 and rows 320..336.
    int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
    for (uint32_t y = 0; y < pixels.height; ++y)
        for (uint32_t x = 0; x < pixels.width; ++x)
            if (IsRed(pixels.At(x, y))) {
                left = std::min(left, int(x));
                right = std::max(right, int(x));
                top = std::min(top, int(y));
                bottom = std::max(bottom, int(y));
            }
    ASSERT_GE(right, 0) << "the cursor was drawn";
    EXPECT_NEAR(left, 440, 1);
    EXPECT_NEAR(right, 455, 1);
    EXPECT_NEAR(top, 320, 1);
    EXPECT_NEAR(bottom, 335, 1);
}

} // namespace
