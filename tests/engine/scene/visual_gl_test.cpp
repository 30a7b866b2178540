// The masked model visual on OpenGL: a red square drawn between BeginMask
// and EndMask into the top left quarter of the screen shows in the top left
// quarter of the read-back frame (the render target is not turned upside
// down on its way to the screen), in the frame model's place.
#include <gtest/gtest.h>

#include <iomanip>
#include <memory>
#include <sstream>

#include "engine/app/cAppParams.h"
#include "engine/app/cWin32Application.h"
#include "engine/graphics/cModelController.h"
#include "engine/graphics/model_support.h"
#include "engine/gui/cMaskedModelVisual.h"
#include "engine/render/cCamera.h"
#include "engine/render/cTexture.h"
#include "engine/scene/cObject.h"
#include "platform/gpu/ImageDecode.h"
#include "tools/contentgen/ModelWriter.h"

namespace {

using namespace modeltest;
using namespace platform::gpu;

::testing::AssertionResult Near(uint32_t actual, uint32_t expected, int tolerance = 3)
{
    for (int shift = 0; shift < 32; shift += 8) {
        const int a = int((actual >> shift) & 0xFF), e = int((expected >> shift) & 0xFF);
        if (a - e > tolerance || e - a > tolerance) {
            std::ostringstream s;
            s << std::hex << std::setfill('0') << "0x" << std::setw(8) << actual << " is not 0x" << std::setw(8)
              << expected;
            return ::testing::AssertionFailure() << s.str();
        }
    }
    return ::testing::AssertionSuccess();
}

// The OpenGL layer on a large screen, so the 1024 x 768 window keeps its size.
class LargeScreenAdapter : public Adapter {
public:
    explicit LargeScreenAdapter(std::unique_ptr<Adapter> inner) : m_inner(std::move(inner)) {}
    DisplayMode GetDesktopMode() const override { return DisplayMode{1920, 1200, 60, Format::X8R8G8B8}; }
    uint32_t GetModeCount(Format) const override { return 0; }
    Result EnumMode(Format, uint32_t, DisplayMode&) const override { return Result::InvalidCall; }
    Result CreateDevice(const PresentParameters& params, std::unique_ptr<Device>& out) override
    {
        const Result r = m_inner->CreateDevice(params, out);
        m_lastError = m_inner->GetLastError();
        return r;
    }

private:
    std::unique_ptr<Adapter> m_inner;
};

class MaskedVisualGl : public ::testing::Test {
protected:
    void SetUp() override
    {
        cAppParams params;
        params.showCommand = 0;
        params.singleInstance = false;
        ASSERT_TRUE(cWin32Application::GetInstance()->Create(params, "MaskedVisualGlTest", "masked visual test"));
        std::unique_ptr<Adapter> gl = CreateAdapter("gl");
        ASSERT_NE(gl, nullptr);
        cGraphics* g = cGraphics::GetInstance();
        g->SetAdapter(std::make_unique<LargeScreenAdapter>(std::move(gl)));
        VideoSettings settings;
        settings.width = 1024;
        settings.height = 768;
        settings.window = true;
        ASSERT_TRUE(g->Create(settings));
        RegisterGraphicsResourceKinds(*cResourceManager::GetInstance());
    }
    void TearDown() override { DeleteAllSingletons(); }

    static void ApplyCamera(cCamera& camera)
    {
        camera.SetOrtho(0, 0, 1024, 768, 1, 2000);
        matrix eye;
        const float place[3] = {0, 0, -1800};
        MatrixTranslation(eye, place);
        camera.SetView(eye);
        camera.Apply();
    }

    Folder m_folder;
};

TEST_F(MaskedVisualGl, MaskShowsTheRightWayUp)
{
    Image red(8, 8, 0xFFFF0000);
    std::string png;
    ASSERT_TRUE(EncodePng(red, true, png));
    m_folder.Write("red.png", png);
    // The red square: the top left quarter of the screen (y upwards).
    m_folder.Write("square.model", contentgen::WriteModel(contentgen::TexturedQuad(0, 384, 512, 768, 0, {"red"})));
    // The frame: the whole screen, with one empty texture slot for the mask.
    m_folder.Write("frame.model", contentgen::WriteModel(contentgen::TexturedQuad(0, 0, 1024, 768, 0, {""})));
    cResourceManager::GetInstance()->Mount(m_folder.Path());

    cObject owner("mask", nullptr);
    auto* visual = new cMaskedModelVisual(&owner);
    owner.SetVisual(visual);
    owner.SetModel("frame");
    ASSERT_NE(visual->GetRenderTarget(), nullptr);
    cModelController square{cModelRef("square")};
    ASSERT_NE(square.GetModel(), nullptr);

    cGraphics* g = cGraphics::GetInstance();
    g->BeginFrame();
    cCamera camera;
    ApplyCamera(camera);
    visual->BeginMask();
    ApplyCamera(camera);
    cGraphics::SetWorldMatrix(IdentityMatrix);
    const float white[4] = {1, 1, 1, 1};
    square.Draw(white);
    visual->EndMask();

    Image pixels;
    const auto back = cGraphics::GetBackBuffer();
    ASSERT_TRUE(back);
    ASSERT_EQ(cGraphics::GetDevice()->ReadSurface(*back, pixels), Result::Ok);
    g->EndFrame();
    ASSERT_EQ(pixels.width, 1024u);
    // Rows count down from the top; the square is in the top left quarter.
    EXPECT_TRUE(Near(pixels.At(100, 100), 0xFFFF0000)) << "top left";
    EXPECT_TRUE(Near(pixels.At(400, 300), 0xFFFF0000)) << "top left, near the middle";
    EXPECT_TRUE(Near(pixels.At(100, 600), 0xFF000000)) << "bottom left: a flipped mask would be red here";
    EXPECT_TRUE(Near(pixels.At(800, 100), 0xFF000000)) << "top right";
}

}  // namespace
