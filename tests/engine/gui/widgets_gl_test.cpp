// Widgets on OpenGL. A render target whose page animation plays draws its
// subtree into its texture and shows it through its page (only where the
// page is), and draws it directly again once the page has stopped. And the
// whole input path once: SDL mouse and key events pushed through the real
// window's event queue click a button and type into an edit box.
#include "widgets_gl_support.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/app/cGameInterface.h"
#include "engine/app/cWin32Application.h"
#include "tests/engine/graphics/model_support.h"
#include "engine/gui/WidgetSupport.h"
#include "engine/gui/WidgetTypes.h"
#include "engine/gui/cButton.h"
#include "engine/gui/cEditBox.h"
#include "engine/gui/cRenderTarget.h"
#include "engine/input/cInputManager.h"
#include "engine/scene/cCameraObject.h"
#include "engine/scene/cSceneManager.h"
#include "platform/gpu/ImageDecode.h"
#include "platform/input/InputEventScript.h"
#include "tools/contentgen/ModelWriter.h"

namespace {

using namespace modeltest;
using namespace platform::gpu;

// Leaves some room for rounding and filtering instead of asking for exactly 0xFFFF0000: red must
// be above 0xC0, green and blue below 0x40.
bool IsRed(uint32_t argb)
{
    return ((argb >> 16) & 0xFF) > 0xC0 && ((argb >> 8) & 0xFF) < 0x40 && (argb & 0xFF) < 0x40;
}
// Ignores the alpha byte, so the clear colour 0xFF000000 counts as black.
bool IsBlack(uint32_t argb) { return (argb & 0xFFFFFF) == 0; }

class WidgetsGl : public widgettest::GlWidgetTest {
protected:
    WidgetsGl() : GlWidgetTest("WidgetsGlTest", "widgets test") {}

    void SetUp() override
    {
        // A fatal failure in the base's SetUp only returns from that function; the macro stops
        // this one too, before it goes on without a device.
        ASSERT_NO_FATAL_FAILURE(GlWidgetTest::SetUp());
        std::string png;
        // One plain red image serves both the full-screen quad and the button's block, so any
        // pixel they cover can be tested by colour alone.
        ASSERT_TRUE(EncodePng(Image(8, 8, 0xFFFF0000), true, png));
        m_folder.Write("red.png", png);
        m_folder.Write("screen.model", contentgen::WriteModel(contentgen::TexturedQuad(0, 0, 1024, 768, 0, {"red"})));
        m_folder.Write("block.model", contentgen::WriteModel(contentgen::TexturedQuad(0, 0, 200, 100, 0, {"red"})));
        m_folder.Write("line.model", contentgen::WriteModel(contentgen::TexturedQuad(0, 0, 300, 40, 0, {""})));
        // The middle half of the screen, its texture coordinates its own
        // place on the screen, with a one-second clip "turn".
        contentgen::ModelDesc page;
        const float x0 = 256, y0 = 192, x1 = 768, y1 = 576;
        page.box = cBoundingBox(x0, y0, 0, x1, y1, 0);
        page.vertexFormat = contentgen::kTexturedVertexFormat;
        // The page samples the part of the texture that lies where the page itself lies on the
        // screen. The corner (256, 192) gets u = 0.25 and v = 1 - 0.25 = 0.75; v is turned over
        // because the scene's y runs upwards and the texture's rows downwards.
        auto u = [](float x) { return x / 1024.0f; };
        auto v = [](float y) { return 1.0f - y / 768.0f; };
        contentgen::AppendVertices(page, {{x0, y0, 0, 0xFFFFFFFF, u(x0), v(y0)}, {x0, y1, 0, 0xFFFFFFFF, u(x0), v(y1)},
                                          {x1, y1, 0, 0xFFFFFFFF, u(x1), v(y1)}, {x1, y0, 0, 0xFFFFFFFF, u(x1), v(y0)}});
        // Two triangles over the four corners; triangleCount below has to agree with these six
        // indices.
        page.indices = {0, 1, 2, 2, 3, 0};
        ModelMaterial material;
        material.triangleCount = 2;
        material.textureNames = {""};
        page.materials.push_back(material);
        page.frameWidth = page.frameHeight = 1;
        page.frameCount = page.columns = 1;
        page.textureClips = {{"turn", {0, 0, 1.0f, false}}};
        m_folder.Write("page.model", contentgen::WriteModel(page));
        cResourceManager::GetInstance()->Mount(m_folder.Path());
    }

    static void Place(cObject* o, float x, float y)
    {
        // Replaces the whole local matrix, so any earlier rotation or scale of the object is lost.
        matrix m;
        const float t[3] = {x, y, 0};
        MatrixTranslation(m, t);
        o->GetTransform().SetLocal(m);
    }

    Folder m_folder;
};

TEST_F(WidgetsGl, APlayingRenderTargetShowsItsSubtreeOnlyThroughItsPage)
{
    cObject* rt = scene->CreateObject("render_target", "rt", scene->GetRoot());
    rt->SetModel("page");
    cObject* target = new cObject("target", rt);
    // Placed one level further down than the target's direct child, so the test covers a subtree
    // and not only children.
    cObject* red = scene->CreateObject("geometry", "red", target);
    red->SetModel("screen");
    // Must come before the update and the drawing: only while the clip plays does the subtree go
    // into the texture.
    rt->GetAnimationControl().Play("turn");
    scene->Update(0.1f);
    Image pixels = RenderFrame();
    ASSERT_EQ(pixels.width, 1024u);
    EXPECT_TRUE(IsRed(pixels.At(512, 384))) << std::hex << pixels.At(512, 384) << ": inside the page";
    EXPECT_TRUE(IsRed(pixels.At(300, 250)));
    // The red quad covers the whole screen, so it would be red here as well if it were drawn
    // directly; (100, 100) and (900, 700) lie outside the page.
    EXPECT_TRUE(IsBlack(pixels.At(100, 100))) << std::hex << pixels.At(100, 100) << ": not drawn directly";
    EXPECT_TRUE(IsBlack(pixels.At(900, 700)));

    // Together with the 0.1 s above this makes 1.1 s, past the end of the one-second clip.
    for (int i = 0; i < 10; ++i)
        scene->Update(0.1f);
    ASSERT_FALSE(static_cast<cRenderTarget*>(rt)->GetMaskedVisual()->IsPlaying());
    pixels = RenderFrame();
    EXPECT_TRUE(IsRed(pixels.At(100, 100))) << "the page stopped: drawn directly";
    EXPECT_TRUE(IsRed(pixels.At(512, 384)));
}

// A global, because the sound player is set as a plain function, which can't capture a local list.
std::vector<std::string> g_sounds;
// Adds an entry even for an empty handle, so a size of 0 at the end means that the player was not
// called at all.
void Record(const cSoundHandle& sound) { g_sounds.push_back(sound ? "sound" : ""); }

TEST_F(WidgetsGl, PushedSdlEventsClickAButtonAndTypeIntoAnEditBox)
{
    cInputManager* input = cInputManager::GetInstance();
    ASSERT_TRUE(input->Init(false));
    SetWidgetSoundPlayer(&Record);
    auto* button = static_cast<cButton*>(scene->CreateObject("button", "ok", scene->GetRoot()));
    button->SetModel("block");
    Place(button, 100, 100);
    auto* edit = static_cast<cEditBox*>(scene->CreateObject("editbox", "name", scene->GetRoot()));
    edit->SetModel("line");
    edit->SetProperty("max_length", "10");
    Place(edit, 500, 500);
    int clicks = 0, enters = 0;
    // Both handlers hold references to the local counters, so they must not fire after this body
    // has ended.
    button->SetEventHandler("on_click", cObjectHandler(new cFunctionObjectDelegate<cObject*>([&](cObject*) { ++clicks; })));
    edit->SetEventHandler("on_enter", cObjectHandler(new cFunctionObjectDelegate<cObject*>([&](cObject*) { ++enters; })));

    platform::InputEventScript sdl(platform::InputEventScript::Target::SdlQueue);
    // The button spans x 100..300 and y 100..200 upwards: client (200, 618).
    sdl.MouseMove(200, 618);
    ASSERT_TRUE(sdl.Ok());
    // The limit of 60 frames is only a backstop, as the script below ends the loop at frame 10.
    // Drawing is off because the picture is taken separately afterwards.
    widgettest::SceneLoop game(1.0f / 60.0f, 60, false);
    // Runs after a frame's input and update, so an event pushed in step n is first seen in frame n
    // + 1: the press pushed in 1 is checked in 2. Pushing everything at once would lose this
    // order.
    game.onFrame = [&](int frame) {
        switch (frame) {
        case 1:
            sdl.MouseButton(0, true);
            return true;
        case 2:
            EXPECT_TRUE(button->GetPress().IsPressed());
            sdl.MouseButton(0, false);
            return true;
        // Idle frames that give the release time to become a click before frame 5 checks it.
        case 3:
        case 4:
            return true;
        case 5:
            EXPECT_EQ(clicks, 1);
            // Key and text go in together; the matching release is pushed one frame later, so each
            // key is held for a frame.
            sdl.TypeKey(platform::key::H, "H");
            return true;
        case 6:
            sdl.Key(platform::key::H, false);
            return true;
        case 7:
            sdl.TypeKey(platform::key::I, "i");
            return true;
        case 8:
            sdl.Key(platform::key::I, false);
            sdl.Key(platform::key::Enter, true);
            return true;
        case 9:
            sdl.Key(platform::key::Enter, false);
            return true;
        default:
            // Frame 10 gives the release of Enter its frame and then stops the loop, hence the
            // count of 10 below.
            return false;
        }
    };
    cWin32Application::GetInstance()->Run(&game);
    EXPECT_EQ(game.frame, 10);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(edit->GetText(), u"Hi");
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(g_sounds.size(), 0u) << "no sounds were mounted: silence";

    // The frame shows the button where the scene puts it.
    Image pixels = RenderFrame();
    // The image's rows run downwards like the client coordinates, so the button's scene centre at
    // y 150 is found in row 768 - 150 = 618. The second point, x = 400, lies between the button's
    // right edge at 300 and the edit box at 500.
    EXPECT_TRUE(IsRed(pixels.At(200, 618))) << std::hex << pixels.At(200, 618);
    EXPECT_TRUE(IsBlack(pixels.At(400, 618)));
    // The player was set through a free function and would outlast this test, so it is taken back
    // here.
    SetWidgetSoundPlayer(nullptr);
}

}  // namespace
