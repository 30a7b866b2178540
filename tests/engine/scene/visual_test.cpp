// Visuals on the CPU-only device: the slots' defaults of every kind from one
// table, PackColour, the model visual's calls into its animator, bounds, hit
// test and draw, the masked visual's render target and mask placement, and
// the text visual's alignment codes, layout and appear effect.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

#include "engine/core/cXmlDocument.h"
#include "engine/graphics/cAnimator.h"
#include "tests/engine/graphics/model_support.h"
#include "engine/gui/cMaskedModelVisual.h"
#include "engine/gui/cModelVisual.h"
#include "engine/gui/cParticleVisual.h"
#include "engine/gui/cTextVisual.h"
#include "engine/gui/cVertexBufferVisual.h"
#include "engine/render/cTexture.h"
#include "tests/engine/render/text_support.h"
#include "engine/scene/cObject.h"
#include "engine/text/cTextManager.h"
#include "tools/contentgen/ModelWriter.h"
#include "tools/contentgen/ParticleWriter.h"

namespace {

using modeltest::LogLines;

// Checks the packing of four floats in the order alpha, red, green, blue into 0xAARRGGBB. Each
// component is clamped to 0..1, multiplied by 255 and cut off, not rounded: 0.5 gives 127.5 and
// packs as 0x7F, 0.1 gives 25.5 and packs as 0x19.
TEST(PackColour, ComponentsAreClampedBeforePacking)
{
    struct Case {
        float argb[4];
        uint32_t packed;
    };
    // NaN compares false with everything, so a plain pair of comparisons could let it through to
    // the integer conversion, which is undefined for it. The last row expects it to pack as 0.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {{1.5f, -0.2f, 0.5f, 1.0f}, 0xFF007FFFu},
        {{1, 1, 1, 1}, 0xFFFFFFFFu},
        {{0, 0, 0, 0}, 0x00000000u},
        {{0.5f, 0.25f, 0.75f, 0.1f}, 0x7F3FBF19u},
        {{nan, 2.0f, -1.0f, 1e30f}, 0x00FF00FFu},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cVisual::PackColour(c.argb), c.packed) << std::hex << c.packed;
}

// An animator that notes what the visual asks of it.
class NoteAnimator : public cAnimator {
public:
    // Command overrides append a line to notes and change nothing else, so a Play leaves the
    // current name and playing flag as SetState put them. A test can thus check what the visual
    // sends and what it reads independently of each other.
    explicit NoteAnimator(cModelControllerBase* owner) : cAnimator(owner) {}
    std::vector<std::string> notes;
    bool looping = false;

    // Writes the base class's fields directly; the visual's getters for name, time, length and
    // playing get their answers from these.
    void SetState(const std::string& name, bool playing, float time, float length)
    {
        m_currentName = name;
        m_playing = playing;
        m_time = time;
        m_length = length;
    }
    bool IsLooping() const override { return looping; }
    void SetTime(float t) override { notes.push_back("time " + std::to_string(t)); }
    void Update(float dt) override { notes.push_back("update " + std::to_string(dt)); }
    void Play(uint32_t track, const AnimationRequest& r) override
    {
        // std::to_string prints floats with six decimals and a bool as 0 or 1, which is the form
        // the expected strings must have.
        notes.push_back("play " + std::to_string(track) + " " + r.name + " " + std::to_string(r.weight) + " " +
                        std::to_string(r.fadeTime) + " " + std::to_string(r.loop));
    }
    void SetBoolParam(const std::string& name, bool value) override
    {
        notes.push_back("bool " + name + " " + std::to_string(value));
    }
    void SetFloatParam(const std::string& name, float value) override
    {
        notes.push_back("float " + name + " " + std::to_string(value));
    }
    void ReservedSlot12(uint32_t) override {}
    void ReservedSlot13(uint32_t) override {}
    void Stop(uint32_t track) override { notes.push_back("stop " + std::to_string(track)); }
    void ApplyToEffect(cShaderEffect*) override {}
    // The copy starts with empty notes and default state.
    cAnimator* Clone(cModelControllerBase* owner) const override { return new NoteAnimator(owner); }
};

// Gives each test a parentless object to carry the visual under test, a folder for generated
// models, and optional fonts. Files must be written to the folder before Mount, and a visual is
// handed to the object with SetVisual before SetModel, because the object passes the model name on
// to the visual it has.
class VisualTest : public modeltest::NullGraphicsTest {
protected:
    void SetUp() override
    {
        NullGraphicsTest::SetUp();
        m_owner = std::make_unique<cObject>("owner", nullptr);
    }
    void TearDown() override
    {
        // The owner goes first and takes its visual with it, while the fonts and the graphics
        // device that visual may use still exist; then the fonts, then the device.
        m_owner.reset();
        m_fonts.reset();
        NullGraphicsTest::TearDown();
    }

    // Writes <name>.model into the test's folder.
    void WriteModel(const std::string& name, const contentgen::ModelDesc& desc)
    {
        // The qualified call is needed: inside the fixture the plain name finds this method and
        // not the generator's function.
        m_folder.Write(name + ".model", contentgen::WriteModel(desc));
    }
    // One triangle (0, 0), (0, 100), (100, 0) at z 0, in a box to (100, 100).
    contentgen::ModelDesc Triangle()
    {
        contentgen::ModelDesc m;
        // The box is twice as large as the triangle's area, so a point such as (90, 90) lies in
        // the box but misses the triangle. The hit test relies on that.
        m.box = cBoundingBox(0, 0, 0, 100, 100, 0);
        m.vertexFormat = contentgen::kTexturedVertexFormat;
        contentgen::AppendVertices(m, {{0, 0, 0, 0xFFFFFFFF, 0, 1}, {0, 100, 0, 0xFFFFFFFF, 0, 0},
                                       {100, 0, 0, 0xFFFFFFFF, 1, 1}});
        m.indices = {0, 1, 2};
        ModelMaterial material;
        material.triangleCount = 1;
        // One texture slot without a picture. The masked visual needs a slot to put its render
        // target into; a model without materials has none.
        material.textureNames = {""};
        m.materials.push_back(material);
        return m;
    }
    // The fonts of the text renderer's tests under ids 0.
    void Fonts()
    {
        // Kept in a member because the text visuals go on using the fonts after this returns;
        // TearDown releases them. Call this before SetFontId(0), or there is no font behind the
        // id.
        m_fonts = std::make_unique<texttest::MemoryResources>();
        m_fonts->AddTexture("test_font_picture", 64, 64);
        m_fonts->AddFont("test_font", "test_font_picture");
        texttest::MemoryResources::SetFont(0, "test_font");
    }

    std::unique_ptr<cObject> m_owner;
    std::unique_ptr<texttest::MemoryResources> m_fonts;
};

// Runs the same calls and queries on five kinds of visual that have nothing loaded. Each must
// accept them, report zero, false or an empty name, and draw nothing.
TEST_F(VisualTest, SlotDefaultsOfEveryKind)
{
    struct Kind {
        const char* name;
        std::function<cVisual*(cObject*)> make;
        // True for the plain model visual alone. The masked visual does hold an instance,
        // reachable through its own GetInstance, but does not offer it through the base class's
        // getters.
        bool hasInstance;
    };
    const Kind kinds[] = {
        {"model", [](cObject* o) { return new cModelVisual(o); }, true},
        {"masked model", [](cObject* o) { return new cMaskedModelVisual(o); }, false},
        {"text", [](cObject* o) { return new cTextVisual(o); }, false},
        {"vertex buffer", [](cObject* o) { return new cVertexBufferVisual(o); }, false},
        {"particles", [](cObject* o) { return new cParticleVisual(o); }, false},
    };
    LogLines log;
    Mount();
    for (const Kind& kind : kinds) {
        cObject owner("o", nullptr);
        cVisual* v = kind.make(&owner);
        // From here the object owns the visual and deletes it at the end of the loop's pass, so v
        // is valid within this pass only.
        owner.SetVisual(v);
        // Commands on an empty visual do nothing and never fail.
        v->Play("walk");
        v->SetLoop("walk", true);
        v->SetTime(1.0f);
        v->SetPosition(0.5f);
        v->AddAnimation("walk", 2.0f);
        v->SetTextureOffset(0.5f, 0.5f);
        v->SetModel("no_such_model");
        v->UpdateBounds();
        v->Update(0.1f);
        v->Draw();
        v->Stop();

        EXPECT_EQ(v->GetLength(), 0.0f) << kind.name;
        EXPECT_EQ(v->GetTime(), 0.0f) << kind.name;
        EXPECT_FALSE(v->IsPlaying()) << kind.name;
        EXPECT_FALSE(v->IsPlayingNamed("walk")) << kind.name;
        EXPECT_FALSE(v->IsPlayingNamed("")) << kind.name;
        EXPECT_FALSE(v->IsCurrent("walk")) << kind.name;
        EXPECT_EQ(v->GetCurrentName(), "") << kind.name;
        EXPECT_FALSE(v->IsLooping()) << kind.name;
        EXPECT_EQ(v->GetModelController() != nullptr, kind.hasInstance) << kind.name;
        EXPECT_EQ(v->GetModelInstance() != nullptr, kind.hasInstance) << kind.name;
        EXPECT_EQ(v->GetParticleSystem(), nullptr) << kind.name;
        // Starts at z -10 and runs along z through the plane z 0 at (50, 50). With a real model's
        // box that could hit; an empty box must refuse it.
        const float ray[6] = {50, 50, -10, 0, 0, 20};
        EXPECT_FALSE(v->HitTest(ray)) << kind.name << ": empty box";
        // The count is not reset between kinds, so a draw by one kind would show up in its own
        // pass and in the passes after it.
        EXPECT_EQ(cGraphics::GetTriangleCount(), 0u) << kind.name << " drew";
    }
}

// Replaces the instance's animator with the noting one and checks the exact calls, in order, that
// the visual turns its own commands into. Loop and speed travel as a bool and a float parameter
// named after the animation.
TEST_F(VisualTest, ModelVisualDrivesTheAnimatorOnTrackZero)
{
    auto* visual = new cModelVisual(m_owner.get());
    m_owner->SetVisual(visual);
    auto* animator = new NoteAnimator(&visual->GetInstance());
    visual->GetInstance().SetAnimator(animator);

    // The length of 2 s must be set before SetPosition: a position is a fraction of the current
    // length, so 0.5 becomes "time 1.000000".
    animator->SetState("walk", true, 0.25f, 2.0f);
    visual->SetPosition(0.5f);
    visual->Play("run");
    visual->SetLoop("run", true);
    visual->AddAnimation("run", 3.0f);
    visual->SetTime(0.75f);
    visual->Update(0.1f);
    visual->Stop();
    // Play goes out on track 0 with weight 1, no fade and loop off; looping is asked for
    // separately by SetLoop, which arrives as "bool run 1".
    EXPECT_EQ(animator->notes, (std::vector<std::string>{"time 1.000000", "play 0 run 1.000000 0.000000 0",
                                                         "bool run 1", "float run 3.000000", "time 0.750000",
                                                         "update 0.100000", "stop 0"}));
    EXPECT_FLOAT_EQ(visual->GetLength(), 2.0f);
    EXPECT_FLOAT_EQ(visual->GetTime(), 0.25f);
    EXPECT_TRUE(visual->IsPlaying());
    EXPECT_TRUE(visual->IsPlayingNamed("walk"));
    // Play("run") was noted but not acted on, so the animator still says "walk" and the visual
    // must believe the animator, not its own last command.
    EXPECT_FALSE(visual->IsPlayingNamed("run"));
    EXPECT_TRUE(visual->IsCurrent("walk"));
    EXPECT_EQ(visual->GetCurrentName(), "walk");
    EXPECT_FALSE(visual->IsLooping());
    animator->looping = true;
    EXPECT_TRUE(visual->IsLooping());

    // Stopped: still current, no longer playing.
    animator->SetState("walk", false, 0.25f, 2.0f);
    EXPECT_FALSE(visual->IsPlayingNamed("walk"));
    EXPECT_TRUE(visual->IsCurrent("walk"));
    // The owner's animation control still finds the length of a stopped animation, as long as it
    // is the current one.
    EXPECT_FLOAT_EQ(m_owner->GetAnimationControl().GetLength("walk"), 2.0f);
}

// Takes the path the previous test cut short: a model file with morph keys brings its own
// animator, and commands given to the object's animation control or straight to the visual reach
// it.
TEST_F(VisualTest, ModelVisualPlaysTheModelsOwnAnimator)
{
    // A quad whose top edge rises and falls through three morph keys; clip
    // "breathe" of 2 s, looping.
    contentgen::ModelDesc m = contentgen::TexturedQuad(0, 0, 128, 128, 0, {""});
    MorphChannel positions;
    // Each key lists the quad's four corners. The first and last key are equal, so a looping clip
    // closes without a jump.
    for (float top : {128.0f, 160.0f, 128.0f})
        positions.keys.push_back({{0, 0, 0}, {0, top, 0}, {128, top, 0}, {128, 0, 0}});
    m.morphChannels = {positions};
    m.morphKeyTimes = {0, 1, 2};
    // The four values are the first key time, the last key time, the duration in seconds and the
    // loop flag.
    m.morphClips = {{"breathe", {0, 2, 2.0f, true}}};
    WriteModel("breathing", m);
    Mount();
    auto* visual = new cModelVisual(m_owner.get());
    m_owner->SetVisual(visual);
    m_owner->SetModel("breathing");
    ASSERT_NE(visual->GetInstance().GetAnimator(), nullptr);

    m_owner->GetAnimationControl().Play("breathe");
    EXPECT_TRUE(m_owner->GetAnimationControl().IsPlaying("breathe"));
    EXPECT_TRUE(m_owner->GetAnimationControl().IsLooping("breathe"));
    EXPECT_FLOAT_EQ(visual->GetLength(), 2.0f);
    visual->SetPosition(0.5f);
    // Half of the 2 s length. The update of 0.25 s below continues from here and so gives 1.25.
    EXPECT_FLOAT_EQ(visual->GetTime(), 1.0f);
    m_owner->Update(0.25f);
    EXPECT_FLOAT_EQ(m_owner->GetAnimationControl().GetPlayingTime(), 1.25f);

    // Scene data's "speed" is the clip's duration from its next start.
    visual->AddAnimation("breathe", 3.0f);
    m_owner->GetAnimationControl().Stop("breathe");
    EXPECT_FALSE(visual->IsPlaying());
    // The new duration shows only after this restart; the Stop before it makes Play begin the clip
    // anew. SetLoop below, in contrast, acts on the clip that is already playing.
    visual->Play("breathe");
    EXPECT_FLOAT_EQ(visual->GetLength(), 3.0f);
    visual->SetLoop("breathe", false);
    EXPECT_FALSE(visual->IsLooping());
}

// Checks that the box comes from the model file, that a hit needs the triangle and not just the
// box, and that a draw uses the owner's world matrix and colour.
TEST_F(VisualTest, ModelVisualBoundsHitTestAndDraw)
{
    WriteModel("tri", Triangle());
    Mount();
    auto* visual = new cModelVisual(m_owner.get());
    m_owner->SetVisual(visual);
    m_owner->SetModel("tri");
    ASSERT_NE(visual->GetInstance().GetModel(), nullptr);
    const cBoundingBox& box = visual->GetBoundingBox();
    EXPECT_EQ(box.minimum, vector3(0, 0, 0));
    EXPECT_EQ(box.maximum, vector3(100, 100, 0));

    struct Ray {
        float x, y;
        // A point is inside the triangle when x + y is at most 100: (10, 10) gives 20 and hits,
        // (90, 90) gives 180 and misses though the box contains it.
        bool hit;
        const char* what;
    };
    const Ray rays[] = {
        {10, 10, true, "inside the triangle"},
        {90, 90, false, "inside the box, outside the triangle"},
        {150, 10, false, "outside the box"},
    };
    for (const Ray& r : rays) {
        const float ray[6] = {r.x, r.y, -10, 0, 0, 20};
        EXPECT_EQ(visual->HitTest(ray), r.hit) << r.what;
    }

    matrix world;
    world.m[3][0] = 30;
    world.m[3][2] = 50;
    m_owner->GetTransform().SetLocal(world);
    // Alpha comes first in this array, so this is half transparent white: 0.5 packs to 0x7F and
    // the ones to 0xFF.
    const float half[4] = {0.5f, 1, 1, 1};
    m_owner->GetTransform().SetColor(half);
    // Brings the world matrix and combined colour up to the local values just set, before the draw
    // reads them. Without a parent they equal the local ones, which the checks rely on.
    m_owner->RefreshTransforms();
    const uint32_t before = cGraphics::GetTriangleCount();
    m_owner->DrawSelf();
    EXPECT_EQ(cGraphics::GetTriangleCount(), before + 1);
    EXPECT_EQ(cGraphics::GetWorldMatrix(), world);
    EXPECT_EQ(Device().GetState().Get(platform::gpu::RenderState::TextureFactor), 0x7FFFFFFFu)
        << "drawn with the combined colour";

    // Another name that finds nothing leaves the visual empty.
    m_owner->SetModel("missing");
    EXPECT_EQ(visual->GetInstance().GetModel(), nullptr);
    // A box that holds nothing has its minimum at FLT_MAX. It must be back in that state, or the
    // old triangle's box would still answer hit tests.
    EXPECT_FLOAT_EQ(visual->GetBoundingBox().minimum.x, FLT_MAX);
}

// Follows the mask's cycle: SetModel creates the render target and puts it into the frame's first
// texture slot, BeginMask redirects drawing into it, and EndMask restores the back buffer and
// draws the frame with the result.
TEST_F(VisualTest, MaskedVisualRendersIntoItsTargetAndShowsItNearer)
{
    WriteModel("frame", Triangle());
    contentgen::ModelDesc bare = Triangle();
    bare.materials.clear();
    WriteModel("bare", bare);
    Mount();
    auto* visual = new cMaskedModelVisual(m_owner.get());
    m_owner->SetVisual(visual);
    m_owner->SetModel("frame");
    ASSERT_NE(visual->GetRenderTarget(), nullptr);
    EXPECT_TRUE(visual->GetRenderTarget()->IsRenderTarget());
    EXPECT_EQ(visual->GetInstance().GetMaterials()[0].GetTextures()[0], visual->GetRenderTarget());
    // The box is read after an explicit UpdateBounds here, unlike with the plain model visual,
    // whose box is checked straight after SetModel.
    visual->UpdateBounds();
    EXPECT_EQ(visual->GetBoundingBox().maximum, vector3(100, 100, 0));

    matrix world;
    world.m[3][2] = 40;
    m_owner->GetTransform().SetLocal(world);
    m_owner->RefreshTransforms();
    // Taken before BeginMask, while the back buffer is still the current target, to compare with
    // afterwards.
    const auto backBuffer = cGraphics::GetBackBuffer();
    visual->BeginMask();
    EXPECT_NE(Device().GetState().renderTarget, backBuffer.get());
    // Colour and depth-stencil surfaces are switched as a pair, and EndMask must put both back;
    // the mask has a stencil buffer of its own.
    EXPECT_EQ(Device().GetState().depthStencil, visual->GetStencilBuffer().GetSurface().get());
    const uint32_t before = cGraphics::GetTriangleCount();
    visual->EndMask();
    EXPECT_EQ(Device().GetState().renderTarget, backBuffer.get());
    EXPECT_EQ(Device().GetState().depthStencil, cGraphics::GetDefaultDepthStencil().get());
    // Nothing was drawn between the two calls, so the one added triangle is the frame itself.
    EXPECT_EQ(cGraphics::GetTriangleCount(), before + 1);
    // The owner stands at z 40 and the frame is drawn 100 nearer, at z -60.
    EXPECT_FLOAT_EQ(cGraphics::GetWorldMatrix().m[3][2], 40.0f - 100.0f);

    // Draw itself does nothing: the widget draws through the mask.
    m_owner->DrawSelf();
    EXPECT_EQ(cGraphics::GetTriangleCount(), before + 1);

    // A model without materials gets no target; the mask calls do nothing.
    LogLines log;
    m_owner->SetModel("bare");
    EXPECT_EQ(visual->GetRenderTarget(), nullptr);
    EXPECT_EQ(log.Count("has no material texture"), 1) << log.All();
    visual->BeginMask();
    // Without a target BeginMask must leave the back buffer in place, or later drawing would go
    // astray; EndMask then has nothing to show and adds no triangle.
    EXPECT_EQ(Device().GetState().renderTarget, backBuffer.get());
    visual->EndMask();
    EXPECT_EQ(cGraphics::GetTriangleCount(), before + 1);
}

// The first character sets the horizontal part (r is 1, c is 2) and the second the vertical part
// (t is 4, c is 12), and the two are added: "rt" is 1 + 4 = 5, "cc" is 2 + 12 = 14. Characters
// that are not known add nothing, so "xt" still gives 4, and capitals don't count.
TEST_F(VisualTest, TextAlignmentCodes)
{
    struct Case {
        const char* code;
        uint32_t flags;
    };
    const Case cases[] = {{"rt", 5}, {"cc", 14}, {"l", 0}, {"", 0}, {"c", 2}, {"r", 1}, {"lc", 12},
                          {"xt", 4}, {"cb", 2},  {"R", 0}};
    // Lives on the stack and is never passed to SetVisual, since an object deletes the visual it
    // is given.
    cTextVisual visual(m_owner.get());
    for (const Case& c : cases) {
        visual.SetAlignment(c.code);
        EXPECT_EQ(visual.GetAlignment(), c.flags) << c.code;
    }
}

// Walks one visual through font, frame model, alignment, drawing and text ids. The steps build on
// each other: the font id and alignment set early stay in force to the end.
TEST_F(VisualTest, TextLayoutAndItsFrameModel)
{
    Fonts();
    WriteModel("frame", Triangle());
    Mount();
    auto* visual = new cTextVisual(m_owner.get());
    m_owner->SetVisual(visual);
    float viewport[6];
    cGraphics::GetViewportBounds(viewport);
    // Without a frame model the layout area is the viewport; index 3 holds the viewport's largest
    // x.
    EXPECT_FLOAT_EQ(visual->GetLayoutArea().maximum.x, viewport[3]);

    // Without a font id the text is kept but nothing is laid out or drawn.
    visual->SetText(u"ABC");
    EXPECT_EQ(visual->GetBlock().vertexCount, 0u);
    visual->SetFontId(0);
    // Setting the font lays out the text that was kept: three characters of four vertices each.
    // The buffer is sized for six per character, hence 18 below, so its size must not be taken for
    // the number of vertices in use.
    EXPECT_EQ(visual->GetBlock().vertexCount, 12u);
    EXPECT_EQ(visual->GetVertices().size(), 18u) << "room for six vertices per character";

    m_owner->SetModel("frame");
    EXPECT_EQ(visual->GetLayoutArea().maximum, vector3(100, 100, 0));
    visual->SetAlignment("cc");
    EXPECT_EQ(visual->GetBlock().flags, 14u);
    const cBoundingBox& box = visual->GetBoundingBox();
    // Centred text reaches half its width to the left of the origin, while the frame reaches to x
    // 100. The box must cover both.
    EXPECT_LE(box.minimum.x, -visual->GetBlock().bounds.maximum.x / 2);
    EXPECT_GE(box.maximum.x, 100.0f);

    // Drawing restores the depth test and the renderer's layout rectangle;
    // while the text appears, alpha comes from the vertices.
    const int rect[4] = {1, 2, 3, 4};
    cGraphicsText::GetInstance()->SetLayoutRect(rect);
    cGraphics::GetInstance()->SetDepthTest(true);
    cGraphics::GetInstance()->BeginFrame();
    // Clears the counters after BeginFrame, so the one draw call counted is the text's.
    Device().ResetStats();
    m_owner->DrawSelf();
    EXPECT_EQ(Device().GetStats().drawCalls, 1u);
    EXPECT_FALSE(cGraphicsText::GetInstance()->GetAlphaFromVertexColour());
    EXPECT_TRUE(cGraphics::GetInstance()->GetDepthTest());
    // The visual draws with its own layout area; the 3 set above must be back afterwards for
    // whoever uses the shared renderer next.
    EXPECT_EQ(cGraphicsText::GetInstance()->GetLayoutRect()[2], 3);
    visual->SetAppear(true);
    m_owner->DrawSelf();
    // The first draw left this off. It stays on after this one, so each draw has to set it for
    // itself.
    EXPECT_TRUE(cGraphicsText::GetInstance()->GetAlphaFromVertexColour());
    EXPECT_EQ(visual->GetBlock().flags, 14u) << "the block's own flags are back";

    // Text ids come from the text manager; unknown ones give an empty text.
    cXmlDocument texts;
    ASSERT_TRUE(texts.ParseText("<group><block name=\"texts\"><group name=\"menu\"><group name=\"main\">"
                                "<phrase name=\"hello\" text=\"AB\"/></group></group></block></group>"));
    cTextManager::GetInstance()->ImportXmlRoot(&texts.root);
    // The id is the path of group names and the phrase name, joined by backslashes. The text is
    // laid out at once because the font id is already set: two characters give 8 vertices.
    visual->SetTextId("menu\\main\\hello");
    EXPECT_EQ(visual->GetText(), u"AB");
    EXPECT_EQ(visual->GetBlock().vertexCount, 8u);
    visual->SetTextId("menu\\main\\nothing");
    EXPECT_EQ(visual->GetText(), u"");
    EXPECT_EQ(visual->GetBlock().vertexCount, 0u);
    // Nothing to compare: drawing an empty text just has to get through.
    m_owner->DrawSelf();
}

// Returns the top byte of a vertex's 0xAARRGGBB colour. The index must be below the size of the
// vertex buffer.
uint8_t Alpha(const cTextVisual& v, int i)
{
    return uint8_t(v.GetVertices()[size_t(i)].color >> 24);
}

TEST_F(VisualTest, TextRevealsTwoVerticesPerStep)
{
    Fonts();
    auto* visual = new cTextVisual(m_owner.get());
    m_owner->SetVisual(visual);
    visual->SetFontId(0);
    // Both "1" and "true" switch a flag on, and the owner's properties reach the visual that is in
    // place, so SetVisual has to come first.
    m_owner->SetProperty("anim_text", "1");
    m_owner->SetProperty("appear_text", "true");
    EXPECT_TRUE(visual->GetAnimate());
    EXPECT_TRUE(visual->GetAppear());
    visual->SetText(u"AB");  // 8 vertices
    ASSERT_EQ(visual->GetBlock().vertexCount, 8u);
    EXPECT_TRUE(visual->IsPlaying());
    // The running effect counts as an animation of the object, so code that waits for the object
    // also waits for the text.
    EXPECT_TRUE(m_owner->IsAnimating());
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(Alpha(*visual, i), 0) << i;

    // After the first 0.05 s the first pair is fully visible, the rest transparent.
    visual->Update(0.05f);
    // The timer has just run out, so the pair is opaque, but it is counted as revealed only by the
    // next update.
    EXPECT_EQ(visual->GetRevealed(), 0);
    EXPECT_EQ(Alpha(*visual, 0), 255);
    EXPECT_EQ(Alpha(*visual, 1), 255);
    for (int i = 2; i < 8; ++i)
        EXPECT_EQ(Alpha(*visual, i), 0) << i;

    // At 0.075 s the first pair is revealed and the second starts to fade in.
    visual->Update(0.025f);
    EXPECT_EQ(visual->GetRevealed(), 2);
    EXPECT_EQ(visual->GetVertices()[0].color, 0xFFFFFFFFu);
    EXPECT_EQ(visual->GetVertices()[1].color, 0xFFFFFFFFu);
    // The time beyond the 0.05 s is dropped and not credited to the next pair, which therefore
    // starts at alpha 0.
    EXPECT_EQ(Alpha(*visual, 2), 0);
    EXPECT_EQ(Alpha(*visual, 3), 0);
    visual->Update(0.0125f);
    // 0.0125 of 0.05 s is a quarter of the fade: 0.25 * 255 = 63.75, cut off to 63.
    EXPECT_EQ(Alpha(*visual, 2), 63);
    EXPECT_EQ(Alpha(*visual, 3), 63);
    EXPECT_EQ(Alpha(*visual, 4), 0);
    EXPECT_EQ(visual->GetVertices()[5].color, 0x00FFFFFFu) << "later vertices: the colour's RGB, alpha 0";

    // Without the animate flag only Update(0) acts, and it does not advance.
    m_owner->SetProperty("anim_text", "false");
    visual->Update(0.5f);
    EXPECT_EQ(visual->GetRevealed(), 2);
    m_owner->SetProperty("anim_text", "true");

    // To the end: never past the vertex count, then the effect is over.
    for (int i = 0; i < 20; ++i) {
        // Longer than one fade, yet an update completes one pair at most. Twenty updates are far
        // more than the three remaining pairs need, so the surplus ones test the upper limit.
        visual->Update(0.06f);
        EXPECT_LE(visual->GetRevealed(), 8);
    }
    EXPECT_EQ(visual->GetRevealed(), 8);
    EXPECT_FALSE(visual->GetAppear());
    // The visual writes the end of the effect back to the owner's property, which was set to
    // "true" above.
    EXPECT_EQ(m_owner->GetProperty("appear_text"), "false");
    EXPECT_FALSE(visual->IsPlaying());
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(visual->GetVertices()[size_t(i)].color, 0xFFFFFFFFu) << i;
}

// Covers what resets the reveal and what keeps it, and which visual the owner's text properties
// act on after the visual has been exchanged.
TEST_F(VisualTest, TextRevealRestartsOnANewTextAndOnAnimRestart)
{
    Fonts();
    auto* visual = new cTextVisual(m_owner.get());
    m_owner->SetVisual(visual);
    visual->SetFontId(0);
    visual->SetAnimate(true);
    visual->SetAppear(true);
    visual->SetText(u"ABC");
    visual->Update(0.06f);
    visual->Update(0.06f);
    // Each 0.06 s update finishes one pair, so two of them give 4.
    ASSERT_EQ(visual->GetRevealed(), 4);

    // With the animate flag the revealed count carries over to a new text.
    visual->SetText(u"CBA");
    EXPECT_EQ(visual->GetRevealed(), 4);
    // Without it a new text starts from the first vertex.
    visual->SetAnimate(false);
    visual->SetText(u"ABC");
    EXPECT_EQ(visual->GetRevealed(), 0);
    // The timer restarts with the count: a full 0.05 s for the first pair.
    EXPECT_FLOAT_EQ(visual->GetRevealTimer(), 0.05f);

    visual->SetAnimate(true);
    visual->Update(0.06f);
    EXPECT_EQ(visual->GetRevealed(), 2);
    m_owner->SetProperty("anim_restart", "1");
    // Setting the property acts at once, without waiting for an update.
    EXPECT_EQ(visual->GetRevealed(), 0);

    // Another text visual takes the owner's place: the properties reach it,
    // not the one that went.
    auto* next = new cTextVisual(m_owner.get());
    // This deletes the earlier text visual; the pointer to it must not be used from here on.
    m_owner->SetVisual(next);
    m_owner->SetProperty("appear_text", "1");
    EXPECT_TRUE(next->GetAppear());
    m_owner->SetProperty("appear_text", "0");
    EXPECT_FALSE(next->GetAppear());

    // Another kind of visual: the properties are plain texts again.
    m_owner->SetVisual(new cVertexBufferVisual(m_owner.get()));
    m_owner->SetProperty("appear_text", "true");
    m_owner->SetProperty("anim_restart", "1");
    EXPECT_EQ(m_owner->GetProperty("appear_text"), "true");
}

// The reveal changes alpha only; red, green and blue come from the owner's combined colour, for
// visible and hidden vertices alike.
TEST_F(VisualTest, RevealUsesTheOwnersCombinedColour)
{
    Fonts();
    auto* visual = new cTextVisual(m_owner.get());
    m_owner->SetVisual(visual);
    // Order alpha, red, green, blue: opaque, full red, half green (0.5 packs to 0x7F), no blue,
    // thus 0xFFFF7F00.
    const float tint[4] = {1.0f, 1.0f, 0.5f, 0.0f};
    m_owner->GetTransform().SetColor(tint);
    m_owner->RefreshTransforms();
    visual->SetFontId(0);
    visual->SetAnimate(true);
    visual->SetAppear(true);
    visual->SetText(u"A");
    visual->Update(0.06f);
    EXPECT_EQ(visual->GetVertices()[0].color, 0xFFFF7F00u);
    // Vertex 2 belongs to the second pair, which is still hidden: same RGB, alpha 0.
    EXPECT_EQ(visual->GetVertices()[2].color, 0x00FF7F00u);
}

TEST_F(VisualTest, VertexBufferVisualDrawsItsTriangles)
{
    auto* visual = new cVertexBufferVisual(m_owner.get());
    m_owner->SetVisual(visual);
    cGraphics::GetInstance()->BeginFrame();
    Device().ResetStats();
    m_owner->DrawSelf();
    EXPECT_EQ(Device().GetStats().drawCalls, 0u) << "an empty buffer draws nothing";
    visual->GetVertexBuffer().SetFVF(contentgen::kTexturedVertexFormat);
    // Zeroed vertices will do, as only the counts are checked: six vertices make two triangles in
    // a single draw call.
    const contentgen::TexturedVertex v[6] = {};
    visual->GetVertexBuffer().SetData(v, 6);
    matrix world;
    world.m[3][1] = 12;
    m_owner->GetTransform().SetLocal(world);
    m_owner->RefreshTransforms();
    Device().ResetStats();
    m_owner->DrawSelf();
    EXPECT_EQ(Device().GetStats().drawCalls, 1u);
    EXPECT_EQ(Device().GetStats().triangles, 2u);
    EXPECT_EQ(cGraphics::GetWorldMatrix(), world);
}

// Burst 3 every 0.5 s in the window 0..2 of a looping clip "loop" of 2 s;
// particles live 1 s.
std::string Fountain()
{
    ParticleSystemData d;
    d.burstCount = 3;
    d.emissionPeriod = 0.5f;
    d.windowLength = 2.0f;
    d.lifetimeBase = 1.0f;
    d.speedBase = 0.1f;
    d.sizeBase = 10.0f;
    d.spinScale = 1.0f;
    d.clips = {{"loop", 2.0f, true}};
    return contentgen::WriteParticleSystem(d);
}

// Follows the particle visual from its skipped first update through emission, a changed clip
// length and drawing to the loss of its system.
TEST_F(VisualTest, ParticleVisualSkipsItsFirstUpdate)
{
    m_folder.Write("fountain.psys", Fountain());
    Mount();
    auto* visual = new cParticleVisual(m_owner.get());
    m_owner->SetVisual(visual);
    m_owner->SetModel("fountain");
    cParticleSystem* system = visual->GetParticleSystem();
    ASSERT_NE(system, nullptr);
    matrix world;
    world.m[3][0] = 300;
    m_owner->GetTransform().SetLocal(world);
    m_owner->RefreshTransforms();

    visual->Play("loop");
    EXPECT_TRUE(visual->IsPlaying());
    EXPECT_TRUE(visual->IsLooping());
    EXPECT_FLOAT_EQ(visual->GetLength(), 2.0f);
    // GetTime is the time remaining here, not the time played: it starts at the full length of 2 s
    // while the system's clip time is 0.
    EXPECT_FLOAT_EQ(visual->GetTime(), 2.0f);

    // The first update leaves the system untouched.
    EXPECT_TRUE(visual->GetSkipNextUpdate());
    m_owner->Update(0.6f);
    EXPECT_FALSE(visual->GetSkipNextUpdate());
    EXPECT_TRUE(system->GetParticles().empty());
    EXPECT_FLOAT_EQ(system->GetClipTime(), 0.0f);
    EXPECT_EQ(system->GetEmitterMatrix(), matrix());
    // The next moves the emitter to the world matrix and runs the system.
    m_owner->Update(0.6f);
    EXPECT_EQ(system->GetEmitterMatrix(), world);
    EXPECT_FLOAT_EQ(system->GetClipTime(), 0.6f);
    // At 0.6 s one emission period of 0.5 s has passed, so there is one burst of 3, and none has
    // reached its life of 1 s. The skipped 0.6 s must not count: 1.2 s would have brought more
    // bursts.
    EXPECT_EQ(system->GetParticles().size(), 3u);
    EXPECT_FLOAT_EQ(m_owner->GetAnimationControl().GetPlayingLength(), 2.0f);

    // Scene data's value is the clip's length and remaining time.
    visual->AddAnimation("loop", 5.0f);
    EXPECT_FLOAT_EQ(visual->GetLength(), 5.0f);
    EXPECT_FLOAT_EQ(visual->GetTime(), 5.0f);
    // The name is ignored; the flag goes to the clip in use.
    visual->SetLoop("any name", false);
    EXPECT_FALSE(visual->IsLooping());

    // Drawn without depth test, which is on again afterwards.
    cGraphics::GetInstance()->BeginFrame();
    Device().ResetStats();
    m_owner->DrawSelf();
    // The three particles share one draw call.
    EXPECT_EQ(Device().GetStats().drawCalls, 1u);
    EXPECT_TRUE(cGraphics::GetInstance()->GetDepthTest());

    visual->Stop();
    // Removes the particle system, so the pointer taken above must not be used any more, and the
    // visual's queries have to cope without one.
    m_owner->SetModel("missing");
    EXPECT_EQ(visual->GetParticleSystem(), nullptr);
    EXPECT_FALSE(visual->IsPlaying());
}

// The emission shape is chosen when Play is called: with the flag set and a parent whose visual
// has a model instance it is that instance, otherwise null, and particles start at the emitter's
// position.
TEST_F(VisualTest, ParticlesEmitFromTheParentsModelWhenItHasOne)
{
    m_folder.Write("fountain.psys", Fountain());
    WriteModel("tri", Triangle());
    Mount();
    cObject* child = new cObject("sparks", m_owner.get());
    auto* visual = new cParticleVisual(child);
    child->SetVisual(visual);
    child->SetModel("fountain");
    ASSERT_NE(visual->GetParticleSystem(), nullptr);

    // Without the flag: the emitter's position.
    auto* parentVisual = new cModelVisual(m_owner.get());
    m_owner->SetVisual(parentVisual);
    m_owner->SetModel("tri");
    visual->Play("loop");
    EXPECT_EQ(visual->GetParticleSystem()->GetShape(), nullptr);

    visual->SetEmitFromParent(true);
    // Played again because the flag takes effect at Play; the earlier call chose no shape.
    visual->Play("loop");
    EXPECT_EQ(visual->GetParticleSystem()->GetShape(), &parentVisual->GetInstance());

    // The parent's visual goes: the next update drops the shape instead of
    // keeping a pointer into the deleted visual.
    m_owner->SetVisual(nullptr);
    child->Update(0.1f);
    // The first update after loading is the one the visual skips, so it takes a second one to
    // notice that the parent's visual is gone.
    child->Update(0.1f);
    EXPECT_EQ(visual->GetParticleSystem()->GetShape(), nullptr);
    // A parent whose visual has no model instance, and no parent at all.
    m_owner->SetVisual(new cVertexBufferVisual(m_owner.get()));
    visual->Play("loop");
    EXPECT_EQ(visual->GetParticleSystem()->GetShape(), nullptr);
    child->SetParent(nullptr, false);
    visual->Play("loop");
    EXPECT_EQ(visual->GetParticleSystem()->GetShape(), nullptr);
    // Detached from the owner above, so the test has to delete it itself.
    delete child;
}

}  // namespace
