// The sample game's models, written by the sample game's generators, load through the resource manager with their textures and effect.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/graphics/cModel.h"
#include "engine/graphics/cAnimator.h"
#include "engine/graphics/cModelController.h"
#include "engine/render/cVertexBuffer.h"
#include "model_support.h"
#include "engine/render/shader/cShaderEffect.h"
#include "support/sample_content.h"

namespace {

using namespace modeltest;

// Loads the sample game's models by name, each through its own controller, and checks what
// arrives. The fixture brings up the device before it mounts the sample content. The test first
// compares loaded data such as texture names, index ranges and the frame table, then counts the
// draws of a model with an effect. Last it plays clips, steps them with Update and reads the
// results from material offsets and vertices. One log catcher spans all of this.
class SampleModels : public NullGraphicsTest {
protected:
    void SetUp() override
    {
        NullGraphicsTest::SetUp();
        // A fatal assertion inside a helper leaves only that helper; the wrapper makes SetUp stop
        // as well.
        ASSERT_NO_FATAL_FAILURE(kit::MountSample());
    }
};

TEST_F(SampleModels, LoadWithTheirTexturesAndEffect)
{
    // Declared before the first controller so that lines logged while the models load are counted
    // at the end too.
    LogLines log;
    cModelController quad{cModelRef("sample_quad")};
    ASSERT_NE(quad.GetModel(), nullptr);
    ASSERT_EQ(quad.GetMaterials().size(), 1u);
    EXPECT_EQ(quad.GetMaterials()[0].GetTextureName(0), "sample_crate");
    EXPECT_NE(quad.GetMaterials()[0].GetTextures()[0], nullptr);
    EXPECT_EQ(quad.GetEffect(), nullptr);

    cModelController three{cModelRef("sample_three_materials")};
    ASSERT_NE(three.GetModel(), nullptr);
    ASSERT_EQ(three.GetMaterials().size(), 3u);
    const char* names[3] = {"sample_red", "sample_green", "sample_blue"};
    for (int i = 0; i < 3; ++i) {
        const cMaterialController& m = three.GetMaterials()[i];
        EXPECT_EQ(m.GetTextureName(0), names[i]);
        EXPECT_NE(m.GetTextures()[0], nullptr) << names[i];
        // Two triangles take 2 * 3 = 6 indices, so the three materials start at 0, 6 and 12.
        EXPECT_EQ(m.GetFirstIndex(), 6u * i);
        EXPECT_EQ(m.GetTriangleCount(), 2u);
    }
    // The size must hold before slot 1 is read; the second slot exists but carries no texture.
    ASSERT_EQ(three.GetMaterials()[1].GetTextures().size(), 2u);
    EXPECT_EQ(three.GetMaterials()[1].GetTextures()[1], nullptr);

    cModelController frames{cModelRef("sample_frames")};
    ASSERT_NE(frames.GetModel(), nullptr);
    const TextureFrameTable& table = frames.GetModel()->GetTextureFrames();
    EXPECT_EQ(table.frameCount, 8u);
    EXPECT_EQ(table.columns, 4u);
    // A fraction of the texture's width: 1 / 4 columns = 0.25, which a float holds exactly.
    EXPECT_EQ(table.frameWidth, 0.25f);
    // Fatal, because at() below throws when the clip is missing.
    ASSERT_EQ(table.clips.count("walk"), 1u);
    EXPECT_TRUE(table.clips.at("walk").loop);
    EXPECT_EQ(ChooseModelAnimation(frames.GetModel()), ModelAnimationKind::TextureFrames);

    cModelController glow{cModelRef("sample_glow")};
    ASSERT_NE(glow.GetEffect(), nullptr);
    ASSERT_TRUE(glow.GetEffect()->HasEffect());
    EXPECT_EQ(glow.GetEffect()->GetEffect()->GetPassCount(), 2u);
    cGraphics::GetInstance()->BeginFrame();
    Device().SetDrawRecording(true);
    const float white[4] = {1, 1, 1, 1};
    glow.Draw(white);
    // One record for each of the effect's two passes.
    EXPECT_EQ(Device().GetDrawRecords().size(), 2u);
    Device().SetDrawRecording(false);
    cGraphics::GetInstance()->EndFrame();

    // The animated samples: frames, morph keys and a skinned chain.
    frames.GetAnimator()->Play(0, AnimationRequest{1.0f, "walk"});
    frames.Update(0.25f);
    // Two columns of 0.25 each give 0.5.
    EXPECT_FLOAT_EQ(frames.GetMaterials()[0].GetOffsetU(), 0.5f);  // frame 2
    cModelController morph{cModelRef("sample_morph")};
    ASSERT_NE(morph.GetAnimator(), nullptr);
    EXPECT_EQ(ChooseModelAnimation(morph.GetModel()), ModelAnimationKind::Morphing);
    morph.GetAnimator()->Play(0, AnimationRequest{1.0f, "breathe"});
    EXPECT_TRUE(morph.GetAnimator()->IsPlaying());
    morph.Update(1.0f);
    cModelController chain{cModelRef("sample_chain")};
    ASSERT_NE(chain.GetAnimator(), nullptr);
    EXPECT_EQ(ChooseModelAnimation(chain.GetModel()), ModelAnimationKind::Skeletal);
    chain.GetAnimator()->Play(0, AnimationRequest{1.0f, "sway"});
    EXPECT_TRUE(chain.GetAnimator()->IsTrackPlaying(0));
    chain.Update(0.5f);
    // Read after Update, so the vertex reflects the pose of this step; each lock is released
    // before the next one is taken.
    auto* top = static_cast<const float*>(chain.GetPrivateVertexBuffer()->Lock(8, 1, true));
    ASSERT_NE(top, nullptr);
    EXPECT_LT(top[0], -10.0f);  // the tip bends over with the middle
    EXPECT_TRUE(std::isfinite(top[1]));
    chain.GetPrivateVertexBuffer()->Unlock();
    auto* bottom = static_cast<const float*>(chain.GetPrivateVertexBuffer()->Lock(0, 1, true));
    ASSERT_NE(bottom, nullptr);
    EXPECT_EQ(bottom[0], 0.0f);  // no weights: stays put
    EXPECT_EQ(bottom[1], 0.0f);
    chain.GetPrivateVertexBuffer()->Unlock();

    EXPECT_EQ(log.Count("not found"), 0) << log.All();
    EXPECT_EQ(log.Count("refused"), 0) << log.All();
}

}  // namespace
