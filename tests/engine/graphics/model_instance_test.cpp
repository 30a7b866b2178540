// Model instances and their material controllers on the CPU-only device:
// drawing with and without an effect, texture keys and stages, the texture
// offset, copies of deforming instances, rebuilding on a new model, missing
// resources, and the animator precedence of the model's tables.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/graphics/cAnimator.h"
#include "engine/graphics/cMaterialController.h"
#include "engine/graphics/cModel.h"
#include "engine/graphics/cModelController.h"
#include "engine/graphics/cMorphingAnimator.h"
#include "engine/graphics/cSkeletalAnimator.h"
#include "engine/graphics/cTextureAnimator.h"
#include "model_support.h"
#include "engine/render/cTexture.h"
#include "engine/render/shader/cShaderEffect.h"
#include "platform/gpu/ImageDecode.h"
#include "tools/contentgen/GenEffects.h"
#include "tools/contentgen/ModelWriter.h"

namespace {

using namespace modeltest;
using namespace platform::gpu;
using contentgen::ModelDesc;

// Moves every vertex of its instance's private buffer along x by dt; counts
// the effects it was handed.
class ShiftingAnimator : public cAnimator {
public:
    // The deforms flag decides whether the instance gives itself a private vertex buffer when this
    // animator is set, so one class serves both kinds of test.
    ShiftingAnimator(cModelControllerBase* owner, bool deforms) : cAnimator(owner), m_deforms(deforms) {}

    bool DeformsVertices() const override { return m_deforms; }
    bool IsLooping() const override { return false; }
    void SetTime(float) override {}
    // Adds to the x already in the buffer, so calls add up: two updates of 5 move the vertices by
    // 10. Without a private buffer it does nothing, which keeps the model's shared vertices
    // untouched.
    void Update(float dt) override
    {
        cVertexBuffer* vb = m_owner->GetPrivateVertexBuffer();
        if (!vb)
            return;
        auto* bytes = static_cast<uint8_t*>(vb->Lock(0, 0, true));
        ASSERT_NE(bytes, nullptr);
        // The position leads each vertex, so the float at the start of every stride is x. Taking
        // the stride from the buffer keeps this independent of the vertex format.
        for (uint32_t i = 0; i < vb->GetCount(); ++i)
            reinterpret_cast<float*>(bytes + i * vb->GetStride())[0] += dt;
        vb->Unlock();
    }
    void Play(uint32_t, const AnimationRequest&) override {}
    void ReservedSlot12(uint32_t) override {}
    void ReservedSlot13(uint32_t) override {}
    void Stop(uint32_t) override {}
    void ApplyToEffect(cShaderEffect*) override { ++effectsApplied; }
    // The copy constructor takes over the old owner along with the flag and the counter, so the
    // owner has to be replaced. Otherwise the animator of a copied instance would go on moving the
    // vertices of the original. The caller takes over the new object.
    cAnimator* Clone(cModelControllerBase* owner) const override
    {
        auto* copy = new ShiftingAnimator(*this);
        copy->m_owner = owner;
        return copy;
    }

    // Goes up once per ApplyToEffect, which lets a test tell a call per draw from a call per
    // material or per pass.
    int effectsApplied = 0;

private:
    bool m_deforms;
};

// Encodes a picture of a single colour. The check is an EXPECT because ASSERT macros return
// without a value and cannot be used in a function that returns a string.
std::string Png(uint32_t w, uint32_t h, uint32_t argb)
{
    std::string bytes;
    EXPECT_TRUE(EncodePng(Image(w, h, argb), true, bytes));
    return bytes;
}

// A quad model of four vertices whose materials draw (first index, triangles)
// ranges of 18 indices that repeat its two triangles.
ModelDesc Quad(const std::string& shader, std::vector<std::vector<std::string>> textures,
               std::vector<std::pair<uint32_t, uint32_t>> ranges = {{0, 2}})
{
    ModelDesc m = contentgen::TexturedQuad(-1, -1, 1, 1, 0, {});
    m.shaderName = shader;
    m.indices.clear();
    // Repeating the quad's two triangles three times gives 18 valid indices, so ranges can start
    // at different places and still draw real triangles. A range must end at 18 or below: {9, 3}
    // uses 9 + 3 * 3 = 18 and just fits.
    for (int i = 0; i < 3; ++i)
        m.indices.insert(m.indices.end(), {0, 1, 2, 2, 3, 0});
    m.materials.clear();
    // The ranges decide how many materials there are. A material without an entry in textures gets
    // no texture slots, and entries beyond the ranges are ignored. Quad("", {}) is therefore one
    // untextured material.
    for (size_t i = 0; i < ranges.size(); ++i) {
        ModelMaterial material;
        material.firstIndex = ranges[i].first;
        material.triangleCount = ranges[i].second;
        if (i < textures.size())
            material.textureNames = textures[i];
        m.materials.push_back(material);
    }
    return m;
}

class ModelInstance : public NullGraphicsTest {
protected:
    void SetUp() override
    {
        NullGraphicsTest::SetUp();
        m_folder.Write("textures/wood.png", Png(8, 8, 0xFF806040));
        m_folder.Write("textures/rock.png", Png(8, 8, 0xFF808080));
        m_folder.Write("effects/two_pass.fx", contentgen::SampleTwoPassEffect());
        m_folder.Write("effects/textured.fx", contentgen::SampleTexturedEffect());
    }

    // Writes the model as <name>.model; Mount() afterwards.
    void AddModel(const std::string& name, const ModelDesc& desc)
    {
        m_folder.Write("models/" + name + ".model", contentgen::WriteModel(desc));
    }

    // Every call takes a new reference and keeps it until TearDown, so calling this changes the
    // reference counts a test may be checking. A name that is not found gives null and holds
    // nothing.
    cTexture* TextureOf(const std::string& name)
    {
        cTextureResource* r = cResourceManager::GetInstance()->GetResource<cTextureResource>(name);
        if (!r)
            return nullptr;
        m_held.push_back(r);
        return r->GetTexture();
    }

    // Draws the instance in a frame, its draw calls recorded.
    std::vector<DrawRecord> DrawRecorded(cModelController& instance, const float colour[4])
    {
        // Old records are cleared before the draw, so the result holds this instance's calls
        // alone. They are copied out while recording is still on, and the copy outlives the frame.
        cGraphics::GetInstance()->BeginFrame();
        Device().SetDrawRecording(true);
        Device().ClearDrawRecords();
        instance.Draw(colour);
        std::vector<DrawRecord> records = Device().GetDrawRecords();
        Device().SetDrawRecording(false);
        cGraphics::GetInstance()->EndFrame();
        return records;
    }

    void TearDown() override
    {
        // The references go back before the base class takes its part down, while the resources
        // are still there to release.
        for (cResource* r : m_held)
            r->Release();
        NullGraphicsTest::TearDown();
    }

    // One entry for each successful TextureOf call, so the same resource can be in it more than
    // once and is released as often.
    std::vector<cResource*> m_held;
};

const float kWhite[4] = {1, 1, 1, 1};

TEST_F(ModelInstance, TwoPassEffectDrawsEachMaterialTwiceAndCountsItsTrianglesOnce)
{
    // The ranges end at indices 3, 9 and 18, all within the 18 of the quad. Different starts and
    // lengths make each draw call recognisable, and the third material has no texture slots on
    // purpose.
    AddModel("glow", Quad("two_pass", {{"wood"}, {"rock"}, {}}, {{0, 1}, {3, 2}, {9, 3}}));
    Mount();
    cModelController instance{cModelRef("glow")};
    ASSERT_NE(instance.GetEffect(), nullptr);
    ASSERT_TRUE(instance.GetEffect()->HasEffect());
    // The instance takes over the animator; the pointer is kept just to read its counter after the
    // draw. It does not deform, so the instance must go on drawing the model's own vertices.
    auto* animator = new ShiftingAnimator(&instance, false);
    instance.SetAnimator(animator);
    EXPECT_EQ(instance.GetPrivateVertexBuffer(), nullptr);

    cGraphics::GetInstance()->BeginFrame();
    Device().SetDrawRecording(true);
    const float colour[4] = {0.5f, 1, 0.25f, 0};
    instance.Draw(colour);
    // Three materials in two passes draw 12 triangles, but the counter stands for the model's
    // triangles and must not grow with the passes. It is read before the frame ends.
    EXPECT_EQ(cGraphics::GetTriangleCount(), 6u);  // 1 + 2 + 3, once per material
    const std::vector<DrawRecord> records = Device().GetDrawRecords();
    cGraphics::GetInstance()->EndFrame();

    ASSERT_EQ(records.size(), 6u);
    // Each start appears twice in a row: both passes of one material are drawn before the next
    // material begins, not the whole model once per pass.
    const uint32_t starts[6] = {0, 0, 3, 3, 9, 9};
    const uint32_t triangles[6] = {1, 1, 2, 2, 3, 3};
    for (size_t i = 0; i < records.size(); ++i) {
        EXPECT_TRUE(records[i].call.indexed);
        EXPECT_EQ(records[i].call.startIndex, starts[i]) << i;
        EXPECT_EQ(records[i].call.primitiveCount, triangles[i]) << i;
        EXPECT_EQ(records[i].call.numVertices, 4u) << i;
        EXPECT_EQ(records[i].call.baseVertex, 0) << i;
        EXPECT_NE(records[i].state.program, nullptr) << i;
    }
    // The second pass of each material adds its glow.
    EXPECT_EQ(records[1].state.Get(RenderState::DestBlend), Blend::One);
    // The effect is shared by all materials of the instance, so the animator hands over its values
    // once per draw, whatever the number of materials and passes.
    EXPECT_EQ(animator->effectsApplied, 1);
    const cEffect& effect = *instance.GetEffect()->GetEffect();
    EXPECT_EQ(effect.GetFloats(effect.GetParameterByName("g_Color")), (std::vector<float>{0.5f, 1, 0.25f, 0}));
    // The last material has no texture slots: it leaves the effect's texture as it was.
    EXPECT_EQ(effect.GetTexture(effect.GetParameterByName("g_Texture0")), TextureOf("rock")->GetTexture());
}

TEST_F(ModelInstance, WithoutEffectTheTextureFactorIsThePackedColour)
{
    AddModel("plain", Quad("", {{"wood"}, {"rock"}}, {{0, 2}, {6, 1}}));
    Mount();
    cModelController instance{cModelRef("plain")};
    EXPECT_EQ(instance.GetEffect(), nullptr);
    const float colour[4] = {0.5f, 1, 0.25f, 0};
    const std::vector<DrawRecord> records = DrawRecorded(instance, colour);
    ASSERT_EQ(records.size(), 2u);
    for (const DrawRecord& r : records) {
        // The colour is given as alpha, red, green, blue, and each part is multiplied by 255 and
        // cut off: 127.5 becomes 7F, 255 becomes FF, 63.75 becomes 3F and 0 stays 00. Rounding
        // instead would give 0x80FF4000.
        EXPECT_EQ(r.state.Get(RenderState::TextureFactor), 0x7FFF3F00u);
        EXPECT_EQ(r.state.Get(0, StageState::ColorOp), TexOp::Modulate);
        EXPECT_EQ(r.state.Get(0, StageState::ColorArg1), TexArg::Texture);
        EXPECT_EQ(r.state.Get(0, StageState::ColorArg2), TexArg::TFactor);
        EXPECT_EQ(r.state.Get(0, StageState::AlphaOp), TexOp::Modulate);
        EXPECT_EQ(r.state.Get(0, StageState::AlphaArg2), TexArg::TFactor);
        EXPECT_EQ(r.state.program, nullptr);
    }
    // Both materials share the colour, but each must bind its own texture.
    EXPECT_EQ(records[0].state.texture[0], TextureOf("wood")->GetTexture().get());
    EXPECT_EQ(records[1].state.texture[0], TextureOf("rock")->GetTexture().get());
    EXPECT_EQ(records[1].call.startIndex, 6u);
    EXPECT_EQ(records[1].call.primitiveCount, 1u);

    struct Case {
        float colour[4];
        uint32_t packed;
    };
    // The third row becomes FF for 2, 00 for -1, 00 for the value that is not a number and 7F for
    // 0.5. The last row shows again that parts are cut off: 0.75 * 255 = 191.25 gives BF.
    const Case cases[] = {{{1, 1, 1, 1}, 0xFFFFFFFF},
                          {{0, 0, 0, 0}, 0x00000000},
                          {{2, -1, NAN, 0.5f}, 0xFF00007F},  // clamped; not a number is 0
                          {{0.25f, 0.5f, 0.75f, 1}, 0x3F7FBFFF}};
    for (const Case& c : cases) {
        EXPECT_EQ(cModelController::PackColour(c.colour), c.packed) << std::hex << c.packed;
    }
}

TEST_F(ModelInstance, TextureKeysComeFromFileNames)
{
    Mount();
    LogLines log;
    ModelMaterial material;
    // Covers both kinds of slash, capitals, a name without folder or extension, an empty slot and
    // a picture that does not exist. The key is what remains without folder and extension, in
    // lower case.
    material.textureNames = {"dir/Wood.PNG", "", "rock", "elsewhere\\Gone.tga"};
    cMaterialController controller(material);
    // The textures are looked up in the constructor, so the missing one is logged before anything
    // is drawn. The empty name is no lookup at all and logs nothing.
    EXPECT_EQ(log.Count("itexture[gone] not found"), 1);
    // This takes a reference of its own next to the controller's. The lookup in the count check
    // below adds another, which is how "wood" comes to 3.
    cTexture* wood = TextureOf("wood");
    cTexture* rock = TextureOf("rock");
    ASSERT_EQ(controller.GetTextures().size(), 4u);
    EXPECT_EQ(controller.GetTextures()[0], wood);
    // Empty and missing names keep their place as null, so that slot numbers still match texture
    // stages: "rock" has to stay slot 2.
    EXPECT_EQ(controller.GetTextures()[1], nullptr);
    EXPECT_EQ(controller.GetTextures()[2], rock);
    EXPECT_EQ(controller.GetTextures()[3], nullptr);
    // These numbers count the named slots only, unlike GetTextures. The empty slot is left out, so
    // "rock" is texture 2 but name 1, and the missing "gone" still has a name. A number past the
    // last name gives an empty string.
    EXPECT_EQ(controller.GetTextureName(0), "wood");
    EXPECT_EQ(controller.GetTextureName(1), "rock");
    EXPECT_EQ(controller.GetTextureName(2), "gone");
    EXPECT_EQ(controller.GetTextureName(3), "");
    // Each named slot holds its texture loaded.
    EXPECT_EQ(cResourceManager::GetInstance()->GetResource<cTextureResource>("wood")->GetRefCount(), 3);
    cResourceManager::GetInstance()->GetResource<cTextureResource>("wood")->Release();
    cResourceManager::GetInstance()->GetResource<cTextureResource>("wood")->Release();

    // Applied: slot i on stage i; the empty slot's stage and those above are cleared.
    cGraphics::GetInstance()->BeginFrame();
    // Filling the stages first is what makes the checks mean something: a stage that Apply forgot
    // would still show "rock" from here.
    for (uint32_t stage = 1; stage < 8; ++stage)
        rock->Apply(stage);  // every stage in use
    controller.Apply();
    const DeviceState& s = Device().GetState();
    EXPECT_EQ(s.texture[0], wood->GetTexture().get());
    EXPECT_EQ(s.texture[1], nullptr);
    EXPECT_EQ(s.Get(1, StageState::ColorOp), TexOp::Disable);
    EXPECT_EQ(s.texture[2], rock->GetTexture().get());
    EXPECT_NE(s.Get(2, StageState::ColorOp), TexOp::Disable);
    for (uint32_t stage = 3; stage < 8; ++stage) {
        EXPECT_EQ(s.texture[stage], nullptr) << stage;
        EXPECT_EQ(s.Get(stage, StageState::ColorOp), TexOp::Disable) << stage;
    }

    // No texture names: all eight stages cleared.
    for (uint32_t stage = 1; stage < 8; ++stage)
        rock->Apply(stage);
    cMaterialController bare{ModelMaterial()};
    bare.Apply();
    for (uint32_t stage = 1; stage < 8; ++stage) {
        EXPECT_EQ(Device().GetState().Get(stage, StageState::ColorOp), TexOp::Disable) << stage;
    }
    cGraphics::GetInstance()->EndFrame();

    // SetTexture: a slot in range is replaced, one past it ignored.
    controller.SetTexture(1, rock);
    // There are four slots, 0 to 3, so 4 is the first number outside. The list must not grow to
    // make room for it.
    controller.SetTexture(4, rock);
    EXPECT_EQ(controller.GetTextures()[1], rock);
    EXPECT_EQ(controller.GetTextures().size(), 4u);
}

TEST_F(ModelInstance, TextureOffsetIsScaledIntoTheTextureMatrix)
{
    AddModel("plain", Quad("", {{"wood"}}));
    AddModel("effect", Quad("textured", {{"rock", ""}}));
    Mount();
    cModelController plain{cModelRef("plain")};
    cTexture* wood = TextureOf("wood");
    wood->GetTextureMatrix()(0, 0) = 0.5f;  // a picture that fills half the texture
    wood->GetTextureMatrix()(1, 1) = 0.5f;
    // The offset is given in units of the picture, which covers half of the texture here. In
    // texture coordinates it becomes 0.25 * 0.5 = 0.125 and 0.5 * 0.5 = 0.25.
    plain.SetTextureOffset(0.25f, 0.5f);
    EXPECT_EQ(plain.GetMaterials()[0].GetOffsetU(), 0.25f);
    const std::vector<DrawRecord> records = DrawRecorded(plain, kWhite);
    ASSERT_EQ(records.size(), 1u);
    // With two-dimensional texture coordinates the shift sits in the third row of the matrix, in
    // elements (2, 0) and (2, 1), not in the fourth row as for positions.
    const Matrix4& m = records[0].state.Get(Transform::Texture0);
    EXPECT_FLOAT_EQ(m(2, 0), 0.125f);
    EXPECT_FLOAT_EQ(m(2, 1), 0.25f);
    // The offset is written into the matrix of the texture itself, which is shared by whoever uses
    // that texture, and not into a copy kept by the material.
    EXPECT_FLOAT_EQ(wood->GetTextureMatrix()(2, 0), 0.125f);

    // Through an effect: the same elements, and an empty slot is left alone.
    cModelController withEffect{cModelRef("effect")};
    ASSERT_NE(withEffect.GetEffect(), nullptr);
    cTexture* rock = TextureOf("rock");
    rock->GetTextureMatrix()(0, 0) = 0.25f;
    rock->GetTextureMatrix()(1, 1) = 1.0f;
    // The two axes have different scales, so swapping them would show: 2 * 0.25 = 0.5 along u and
    // -0.5 * 1 = -0.5 along v. A negative offset and one above 1 are passed through without
    // wrapping.
    withEffect.SetTextureOffset(2.0f, -0.5f);
    ASSERT_EQ(DrawRecorded(withEffect, kWhite).size(), 1u);
    EXPECT_FLOAT_EQ(rock->GetTextureMatrix()(2, 0), 0.5f);
    EXPECT_FLOAT_EQ(rock->GetTextureMatrix()(2, 1), -0.5f);
}

TEST_F(ModelInstance, CopyOfADeformingInstanceGetsItsOwnVerticesAndAnimator)
{
    AddModel("quad", Quad("two_pass", {{"wood"}}));
    Mount();
    cModelController original{cModelRef("quad")};
    cModel* model = original.GetModel();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(original.GetVertexBuffer(), &model->GetVertexBuffer());
    // Setting an animator that deforms is what creates the private buffer. Until then the instance
    // draws straight from the model's buffer, as the check before this line shows.
    original.SetAnimator(new ShiftingAnimator(&original, true));
    ASSERT_NE(original.GetPrivateVertexBuffer(), nullptr);
    EXPECT_EQ(original.GetVertexBuffer(), original.GetPrivateVertexBuffer());
    EXPECT_TRUE(original.GetPrivateVertexBuffer()->IsDynamic());
    EXPECT_EQ(original.GetPrivateVertexBuffer()->GetCount(), 4u);

    // What is never changed per instance stays shared: model, effect wrapper and index buffer. The
    // animator and the vertices it writes must be separate, or updating one instance would move
    // both.
    cModelController copy(original);
    EXPECT_EQ(copy.GetModel(), model);
    EXPECT_EQ(copy.GetEffect(), original.GetEffect());  // one wrapper, shared
    EXPECT_EQ(copy.GetIndexBuffer(), &model->GetIndexBuffer());
    EXPECT_EQ(copy.GetMaterials().size(), 1u);
    ASSERT_NE(copy.GetAnimator(), nullptr);
    EXPECT_NE(copy.GetAnimator(), original.GetAnimator());
    // Cloning has to hand over the new owner. An animator still pointing at the original would
    // write into the wrong private buffer.
    EXPECT_EQ(copy.GetAnimator()->GetOwner(), &copy);
    ASSERT_NE(copy.GetPrivateVertexBuffer(), nullptr);
    EXPECT_NE(copy.GetPrivateVertexBuffer(), original.GetPrivateVertexBuffer());
    EXPECT_EQ(copy.GetVertexBuffer(), copy.GetPrivateVertexBuffer());

    // The copy moves 10 to the right; the original stays where it was, and
    // picking follows the vertices each draws.
    copy.Update(10.0f);
    // Reads the x of the first vertex. If the lock fails it returns NAN, which equals nothing, so
    // the comparison fails instead of passing by accident.
    auto firstX = [](cVertexBuffer* vb) {
        auto* p = static_cast<float*>(vb->Lock(0, 1, true));
        const float x = p ? p[0] : NAN;
        vb->Unlock();
        return x;
    };
    // The quad runs from -1 to 1, so a shift of 10 puts the first vertex at 9, while the original
    // keeps -1.
    EXPECT_EQ(firstX(copy.GetVertexBuffer()), 9.0f);
    EXPECT_EQ(firstX(original.GetVertexBuffer()), -1.0f);
    // A ray is its start followed by its direction: both start at z = -5 and look along +z. The
    // original covers x from -1 to 1 and the copy 9 to 11, so each ray meets exactly one of them.
    // A hit test against the model's shared vertices would fail two of the four checks.
    const float atOrigin[6] = {0, 0, -5, 0, 0, 1};
    const float atTen[6] = {10, 0, -5, 0, 0, 1};
    EXPECT_TRUE(original.HitTest(atOrigin));
    EXPECT_FALSE(original.HitTest(atTen));
    EXPECT_FALSE(copy.HitTest(atOrigin));
    EXPECT_TRUE(copy.HitTest(atTen));

    // Assigning a non-deforming instance drops the private buffer.
    cModelController plain{cModelRef("quad")};
    // Assignment must also take away what the source does not have. Keeping the old private buffer
    // would leave the copy drawing vertices that nothing updates any more.
    copy = plain;
    EXPECT_EQ(copy.GetAnimator(), nullptr);
    EXPECT_EQ(copy.GetPrivateVertexBuffer(), nullptr);
    EXPECT_EQ(copy.GetVertexBuffer(), &model->GetVertexBuffer());
}

TEST_F(ModelInstance, SettingAnotherModelRebuildsTheInstance)
{
    AddModel("quad", Quad("two_pass", {{"wood"}}));
    AddModel("strips", Quad("", {{"rock"}, {"wood"}}, {{0, 2}, {6, 2}}));
    Mount();
    cResourceManager* manager = cResourceManager::GetInstance();
    {
        cModelController instance{cModelRef("quad")};
        // Gives the instance everything that depends on the old model, an animator and a private
        // buffer, so that the change of model has something to clear.
        instance.SetAnimator(new ShiftingAnimator(&instance, true));
        ASSERT_NE(instance.GetPrivateVertexBuffer(), nullptr);

        instance.SetModel(cModelRef("strips"));
        cModel* strips = instance.GetModel();
        ASSERT_NE(strips, nullptr);
        // The animator was made for the vertices of the old model and goes with it, even though a
        // caller had set it. "strips" has no animation tables, so no new one takes its place.
        EXPECT_EQ(instance.GetAnimator(), nullptr);
        EXPECT_EQ(instance.GetPrivateVertexBuffer(), nullptr);
        EXPECT_EQ(instance.GetVertexBuffer(), &strips->GetVertexBuffer());
        EXPECT_EQ(instance.GetEffect(), nullptr);
        EXPECT_EQ(instance.GetMaterials().size(), 2u);
        EXPECT_EQ(DrawRecorded(instance, kWhite).size(), 2u);
        // The first model was released with the reference.
        cModelResource* quad = manager->GetResource<cModelResource>("quad");
        // This lookup holds the one reference counted here, so the instance has let go of its own.
        EXPECT_EQ(quad->GetRefCount(), 1);
        quad->Release();

        // A null model empties the instance: it draws and hits nothing.
        instance.SetModel(cModelRef());
        EXPECT_EQ(instance.GetModel(), nullptr);
        EXPECT_EQ(instance.GetVertexBuffer(), nullptr);
        EXPECT_EQ(instance.GetIndexBuffer(), nullptr);
        EXPECT_TRUE(instance.GetMaterials().empty());
        // The frame still runs with an instance that has no model; it just records no draw calls.
        // The calls that follow must also cope with the missing buffers.
        EXPECT_TRUE(DrawRecorded(instance, kWhite).empty());
        const float ray[6] = {0, 0, -5, 0, 0, 1};
        EXPECT_FALSE(instance.HitTest(ray));
        float point[3];
        EXPECT_FALSE(instance.IntersectRay(ray, point));
        instance.Update(0.5f);

        // The instance gets a model again so that leaving the block has one to release. With a
        // null model the check after the block would prove nothing.
        instance.SetModel(cModelRef("strips"));
    }
    // The last instance gone, the model is unloaded.
    cModelResource* strips = manager->GetResource<cModelResource>("strips");
    // The 1 is the lookup's own reference, so the destructor gave back the instance's. Releasing
    // it brings the count to 0 and drops the model, while the resource object can still be asked.
    EXPECT_EQ(strips->GetRefCount(), 1);
    strips->Release();
    EXPECT_EQ(strips->GetModel(), nullptr);
}

TEST_F(ModelInstance, MissingModelShaderAndTexturesAreLoggedAndLeftOut)
{
    AddModel("lost", Quad("no_such_fx", {{"no_such_picture"}}));
    // This file exists and is found under its name, but its text stops inside the technique and
    // does not compile. That is a different case from a shader that is not there.
    m_folder.Write("effects/broken.fx", "technique {");
    AddModel("broken", Quad("broken", {{"wood"}}));
    Mount();
    LogLines log;
    cModelController empty{cModelRef("ghost")};
    EXPECT_EQ(log.Count("model[ghost] not found"), 1);
    EXPECT_EQ(empty.GetModel(), nullptr);
    EXPECT_TRUE(DrawRecorded(empty, kWhite).empty());

    cModelController lost{cModelRef("lost")};
    EXPECT_EQ(log.Count("shader[no_such_fx] not found"), 1);
    EXPECT_EQ(log.Count("itexture[no_such_picture] not found"), 1);
    // A shader that is not found leaves the instance without a wrapper. The broken one below has a
    // wrapper without an effect, so code that wants to use the effect has to check both GetEffect
    // and HasEffect.
    EXPECT_EQ(lost.GetEffect(), nullptr);
    const std::vector<DrawRecord> records = DrawRecorded(lost, kWhite);
    // A missing shader and a missing texture do not stop the drawing: the geometry is still drawn
    // once, untextured, with white packed as 0xFFFFFFFF.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].state.texture[0], nullptr);
    EXPECT_EQ(records[0].state.Get(RenderState::TextureFactor), 0xFFFFFFFFu);

    // A shader whose file is not an effect: the instance's wrapper has no
    // effect, and it draws on the texture factor.
    cModelController broken{cModelRef("broken")};
    ASSERT_NE(broken.GetEffect(), nullptr);
    EXPECT_FALSE(broken.GetEffect()->HasEffect());
    const std::vector<DrawRecord> plain = DrawRecorded(broken, kWhite);
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain[0].state.program, nullptr);
    EXPECT_EQ(plain[0].state.Get(0, StageState::ColorArg2), TexArg::TFactor);
}

TEST_F(ModelInstance, AnimationTablesChooseInOrderOfPrecedence)
{
    // Builds a quad with just the tables asked for. Skeletal data is a single clip without bones
    // or tracks, morph data is one channel whose only key has a vector for each of the four
    // vertices, and frames is the frame count alone, without clips.
    auto with = [](bool skeletal, bool morph, uint32_t frames) {
        ModelDesc d = Quad("", {});
        if (skeletal)
            d.skeletalClips = {{"wave", {"", 0, 1}}};
        if (morph) {
            MorphChannel channel;
            channel.keys = {std::vector<vector3>(4)};
            d.morphChannels = {channel};
        }
        d.frameCount = frames;
        return d;
    };
    struct Case {
        const char* name;
        ModelDesc desc;
        ModelAnimationKind kind;
    };
    // Each row drops the table that won before it or adds a weaker one, which fixes the order as
    // skeletal, morphing, texture frames, none. The case names double as model names, so they must
    // differ from each other.
    const Case cases[] = {
        {"all", with(true, true, 4), ModelAnimationKind::Skeletal},
        {"skeletal_morph", with(true, true, 0), ModelAnimationKind::Skeletal},
        {"morph_frames", with(false, true, 4), ModelAnimationKind::Morphing},
        {"frames", with(false, false, 4), ModelAnimationKind::TextureFrames},
        {"none", with(false, false, 0), ModelAnimationKind::None},
    };
    // All the models are written before Mount, and the loop below then looks them up by name.
    for (const Case& c : cases)
        AddModel(c.name, c.desc);
    Mount();
    EXPECT_EQ(ChooseModelAnimation(nullptr), ModelAnimationKind::None);
    for (const Case& c : cases) {
        cModelController instance{cModelRef(c.name)};
        ASSERT_NE(instance.GetModel(), nullptr) << c.name;
        EXPECT_EQ(ChooseModelAnimation(instance.GetModel()), c.kind) << c.name;
        // No test code sets an animator here: the instance picks and creates it from the model's
        // tables when it is built.
        cAnimator* animator = instance.GetAnimator();
        switch (c.kind) {
        case ModelAnimationKind::Skeletal:
            // The cast gives null for an animator of another class as well as for no animator, so
            // one check covers both.
            EXPECT_NE(dynamic_cast<cSkeletalAnimator*>(animator), nullptr) << c.name;
            break;
        case ModelAnimationKind::Morphing:
            EXPECT_NE(dynamic_cast<cMorphingAnimator*>(animator), nullptr) << c.name;
            break;
        case ModelAnimationKind::TextureFrames:
            EXPECT_NE(dynamic_cast<cTextureAnimator*>(animator), nullptr) << c.name;
            break;
        case ModelAnimationKind::None:
            EXPECT_EQ(animator, nullptr) << c.name;
            break;
        }
        // Only animators that move vertices get a private buffer.
        const bool deforms = c.kind == ModelAnimationKind::Skeletal || c.kind == ModelAnimationKind::Morphing;
        // Texture frames move texture coordinates by the matrix and leave the vertices alone, so
        // that instance shares the model's buffer, as one without any animator does.
        EXPECT_EQ(instance.GetPrivateVertexBuffer() != nullptr, deforms) << c.name;
        if (animator) {
            EXPECT_EQ(animator->GetOwner(), &instance) << c.name;
        }
    }
}

}  // namespace
