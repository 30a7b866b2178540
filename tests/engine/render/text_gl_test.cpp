// Text drawn by OpenGL in the sample game's own font: the fonts are made
// here by the sample game's generator (FreeType over DejaVu Sans), mounted
// like the game mounts them, drawn, and the frame is read back. Every lit
// pixel must lie in a glyph quad the layout placed, and every glyph must
// light pixels in its quad. The frames are kept as PNG files in
// <build>/test-output/text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/graphics/GraphicsResourceKinds.h"
#include "engine/graphics/cFontResource.h"
#include "engine/render/cCamera.h"
#include "engine/render/cGraphics.h"
#include "engine/graphics/cGraphicsText.h"
#include "render_gl_support.h"
#include "text_gl_support.h"
#include "engine/resources/cResourceHandle.h"
#include "engine/resources/cResourceManager.h"
#include "support/sample_content.h"
#include "platform/gpu/GpuDevice.h"

namespace {

using namespace rendertest;
using textgl::Lit;

const float kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};

// A glyph quad on the screen: pixel columns x0..x1, rows y0..y1 (exclusive).
struct ScreenRect {
    int x0, y0, x1, y1;
};

class TextGl : public GlGraphicsTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CreateHiddenApplication("TextTest", "text test"));
        CreateGl(Windowed(1024, 768));
        ASSERT_NE(cGraphics::GetDevice(), nullptr);

        // The sample game's fonts.
        cResourceManager* manager = cResourceManager::GetInstance();
        RegisterGraphicsResourceKinds(*manager);
        manager->RegisterCreator("font", &CreateFontResource);
        ASSERT_NO_FATAL_FAILURE(kit::MountSample());

        cGraphicsText* text = cGraphicsText::GetInstance();
        text->SetFont(0, cResourceHandle<cFontResource>("sans_16"));
        text->SetFont(3, cResourceHandle<cFontResource>("sans_bold_24"));
        ASSERT_NE(text->GetFont(0), nullptr);
        ASSERT_NE(text->GetFont(0)->GetTexture(), nullptr);
        ASSERT_NE(text->GetFont(3), nullptr);
        const int screen[4] = {0, 0, 1024, 768};
        text->SetLayoutRect(screen);
    }

    // The overlay's kind of camera: the logical screen seen from z -1000.
    void ApplyCamera() { ApplyScreenCamera(m_camera, -1000); }

    static void Keep(const std::string& name)
    {
        const std::string folder = std::string(RQX_BINARY_DIR) + "/test-output/text";
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(cGraphics::SaveScreenshot(folder + "/" + name + ".png"));
    }

    // The screen rectangles of a block's quads moved by (dx, dy) in logical
    // units (y upwards; the back buffer is the 1024 x 768 logical screen).
    static std::vector<ScreenRect> ScreenRects(const TextBlock& block, float dx, float dy)
    {
        std::vector<ScreenRect> rects;
        for (uint32_t i = 0; i + 3 < block.vertexCount; i += 4) {
            const TextVertex& bottomLeft = block.vertices[i];
            const TextVertex& topRight = block.vertices[i + 2];
            if (topRight.x <= bottomLeft.x)
                continue; // empty glyph
            rects.push_back({int(bottomLeft.x + dx), int(768 - (topRight.y + dy)), int(topRight.x + dx + 0.999f),
                             int(768 - (bottomLeft.y + dy) + 0.999f)});
        }
        return rects;
    }

    // Every lit pixel within one pixel of some quad; every quad lit.
    static void ExpectTextOnlyInQuads(const Image& frame, const std::vector<ScreenRect>& quads, const char* what)
    {
        ASSERT_FALSE(quads.empty()) << what;
        std::vector<int> litInQuad(quads.size(), 0);
        int stray = 0;
        for (uint32_t y = 0; y < frame.height; ++y)
            for (uint32_t x = 0; x < frame.width; ++x) {
                if (!Lit(frame.At(x, y)))
                    continue;
                bool inside = false;
                for (size_t q = 0; q < quads.size(); ++q) {
                    const ScreenRect& r = quads[q];
                    if (int(x) >= r.x0 - 1 && int(x) <= r.x1 && int(y) >= r.y0 - 1 && int(y) <= r.y1) {
                        inside = true;
                        ++litInQuad[q];
                    }
                }
                if (!inside && ++stray <= 5)
                    ADD_FAILURE() << what << ": lit pixel outside every glyph at " << x << "," << y;
            }
        EXPECT_EQ(stray, 0) << what;
        for (size_t q = 0; q < quads.size(); ++q)
            EXPECT_GE(litInQuad[q], 3) << what << ": glyph " << q << " at " << quads[q].x0 << "," << quads[q].y0
                                       << " shows nothing";
    }

    cCamera m_camera;
};

} // namespace

TEST_F(TextGl, PrintfDrawsTheLineAtTheTopLeftAndNowhereElse)
{
    cGraphics* g = cGraphics::GetInstance();
    cGraphicsText* text = cGraphicsText::GetInstance();
    g->BeginFrame();
    ApplyCamera();
    matrix world;
    const float at[3] = {40, -30, 0};
    MatrixTranslation(world, at);
    cGraphics::SetWorldMatrix(world);
    g->SetDepthTest(false);
    text->SelectFont(0);
    const char* line = "Hello, \xD0\x9C\xD0\xB8\xD1\x80! \xC3\x80\xC3\xA9 0123";  // Hello, Мир! Àé 0123
    text->Printf(kTextAlignTop, kWhite, "%s", line);
    const Image frame = ReadBack();
    Keep("printf_top_left");
    g->EndFrame();

    // The same line laid out again: placed at the top (768 - line height),
    // then moved by the world translation.
    std::vector<TextVertex> v(6 * text->GetLastPrintedText().size());
    TextBlock block;
    block.vertices = v.data();
    block.vertexCapacity = uint32_t(v.size());
    text->BuildTextBlock(0, text->GetLayoutRect(), block, kWhite, text->GetLastPrintedText().c_str(),
                         kTextSingleLine);
    const float lineHeight = block.bounds.maximum.y;
    EXPECT_GT(lineHeight, 10.0f);
    ExpectTextOnlyInQuads(frame, ScreenRects(block, 40, 768 - lineHeight - 30), "Printf");
}

TEST_F(TextGl, WrappedCentredBlockLandsWhereItsLayoutSays)
{
    cGraphics* g = cGraphics::GetInstance();
    cGraphicsText* text = cGraphicsText::GetInstance();
    const std::u16string paragraph = u"Съешь же ещё этих мягких французских булок, да выпей чаю. "
                                     u"The quick brown fox jumps over the lazy dog.";
    std::vector<TextVertex> v(6 * paragraph.size());
    TextBlock block;
    block.vertices = v.data();
    block.vertexCapacity = uint32_t(v.size());
    block.flags = kTextAlignCenter | kTextAlignMiddle;
    const int box[4] = {0, 0, 420, 300};
    const float green[4] = {1.0f, 0.2f, 1.0f, 0.4f};
    text->BuildTextBlock(3, box, block, kWhite, paragraph.c_str(), 0);
    ASSERT_GT(block.bounds.maximum.y, 2 * block.lineHeight) << "the paragraph wraps";

    g->BeginFrame();
    ApplyCamera();
    cGraphics::SetWorldMatrix(matrix());
    g->SetDepthTest(false);
    text->DrawTextBlock(block, green);
    const Image frame = ReadBack();
    Keep("wrapped_centred");
    g->EndFrame();

    // Placement: centred and in the middle of the 1024 x 768 rectangle.
    const float dx = (1024 - (block.bounds.maximum.x - block.bounds.minimum.x)) * 0.5f - block.bounds.minimum.x;
    const float dy = 768 / 2 - block.bounds.maximum.y * 0.5f;
    ExpectTextOnlyInQuads(frame, ScreenRects(block, dx, dy), "block");
    // The drawing colour tints the glyphs: green strong, red weak.
    uint32_t brightest = 0;
    for (uint32_t p : frame.pixels)
        if (((p >> 8) & 0xFF) > ((brightest >> 8) & 0xFF))
            brightest = p;
    EXPECT_GT((brightest >> 8) & 0xFF, 200u);
    EXPECT_LT((brightest >> 16) & 0xFF, 90u);
}
