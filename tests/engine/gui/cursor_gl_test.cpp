// The drawn cursor on OpenGL: after a scene frame the cursor model's pixels
// lie at the mouse point plus the hot spot, over whatever the scene drew.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/app/cAppParams.h"
#include "engine/app/cWin32Application.h"
#include "engine/gui/cCursorManager.h"
#include "engine/input/cInputManager.h"
#include "engine/render/cTexture.h"
#include "model_support.h"
#include "platform/gpu/ImageDecode.h"
#include "platform/input/InputEventScript.h"
#include "tools/contentgen/ModelWriter.h"

namespace {

using namespace modeltest;
using namespace platform::gpu;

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

bool IsRed(uint32_t argb) { return ((argb >> 16) & 0xFF) > 0xC0 && ((argb >> 8) & 0xFF) < 0x40 && (argb & 0xFF) < 0x40; }

TEST(CursorGl, TheDrawnCursorsPixelsAreAtTheMousePointPlusTheHotSpot)
{
    cAppParams params;
    params.showCommand = 0;
    params.singleInstance = false;
    cWin32Application* app = cWin32Application::GetInstance();
    ASSERT_TRUE(app->Create(params, "CursorGlTest", "cursor test"));
    std::unique_ptr<Adapter> gl = CreateAdapter("gl");
    ASSERT_NE(gl, nullptr);
    cGraphics* g = cGraphics::GetInstance();
    g->SetAdapter(std::make_unique<LargeScreenAdapter>(std::move(gl)));
    VideoSettings settings;
    settings.width = 1024;
    settings.height = 768;
    settings.window = true;
    ASSERT_TRUE(g->Create(settings));
    const int screen[4] = {0, 0, 1024, 768};
    g->SetScreenRect(screen);
    RegisterGraphicsResourceKinds(*cResourceManager::GetInstance());

    // A red square of 16 x 16 whose top-left corner is the model's origin.
    Folder folder;
    std::string png;
    ASSERT_TRUE(EncodePng(Image(8, 8, 0xFFFF0000), true, png));
    folder.Write("cursors/red.png", png);
    folder.Write("cursors/red.model", contentgen::WriteModel(contentgen::TexturedQuad(0, -16, 16, 0, 0, {"cursors/red.png"})));
    cResourceManager::GetInstance()->Mount(folder.Path());

    app->WindowProc([] {
        platform::WindowMessage m;
        m.type = platform::WindowMessage::ActivateApp;
        m.param = 1;
        return m;
    }());
    cInputManager* input = cInputManager::GetInstance();
    ASSERT_TRUE(input->Init(false));
    platform::InputEventScript script;
    script.ClientSize(1024, 768);
    script.PointerEnter();
    script.MouseMove(400, 300);
    input->Update(0.0f);

    cCursorManager* cursors = cCursorManager::GetInstance();
    cursors->AddCursor("cursor", "red");
    const float hot[3] = {40, -20, 0};
    cursors->SetHotSpot("cursor", hot);
    cursors->Select("cursor");
    cursors->Show(true);

    std::unique_ptr<cTexture> target(cTexture::CreateRenderTarget());
    ASSERT_TRUE(target && !target->IsEmpty());
    std::shared_ptr<Surface> level;
    ASSERT_EQ(target->GetTexture()->GetSurfaceLevel(0, level), Result::Ok);
    g->BeginFrame();
    g->SetRenderTarget(target.get());
    cGraphics::Clear(0xFF000000);
    cursors->Draw();
    Image pixels;
    ASSERT_EQ(cGraphics::GetDevice()->ReadSurface(*level, pixels), Result::Ok);
    g->SetRenderTarget(nullptr);
    g->EndFrame();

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
    DeleteAllSingletons();
}

} // namespace
