// The sample game's models, written by the sample game's generator (compiled
// in), load through the resource manager with their textures and effect.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/graphics/cModel.h"
#include "engine/graphics/cModelController.h"
#include "engine/graphics/model_test_support.h"
#include "engine/render/shader/cShaderEffect.h"
#include "tools/contentgen/Generator.h"

// The generators compiled into the test register here.
namespace contentgen {
static std::vector<std::pair<std::string, GeneratorFn>>& Registered()
{
    static std::vector<std::pair<std::string, GeneratorFn>> list;
    return list;
}
bool RegisterGenerator(const char* name, GeneratorFn fn)
{
    Registered().emplace_back(name, fn);
    return true;
}
}

namespace {

using namespace modeltest;

class SampleModels : public NullGraphicsTest {
protected:
    void SetUp() override
    {
        NullGraphicsTest::SetUp();
        contentgen::Context ctx;
        ctx.root = m_folder.Path();
        ctx.data = ctx.root + "/data";
        ctx.localization = ctx.root + "/localization";
        int ran = 0;
        for (auto& [name, fn] : contentgen::Registered()) {
            ASSERT_TRUE(fn(ctx)) << name;
            ++ran;
        }
        ASSERT_EQ(ran, 2);  // effects and models
        cResourceManager::GetInstance()->Mount(ctx.data);
    }
};

TEST_F(SampleModels, LoadWithTheirTexturesAndEffect)
{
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
        EXPECT_EQ(m.GetFirstIndex(), 6u * i);
        EXPECT_EQ(m.GetTriangleCount(), 2u);
    }
    ASSERT_EQ(three.GetMaterials()[1].GetTextures().size(), 2u);
    EXPECT_EQ(three.GetMaterials()[1].GetTextures()[1], nullptr);

    cModelController frames{cModelRef("sample_frames")};
    ASSERT_NE(frames.GetModel(), nullptr);
    const TextureFrameTable& table = frames.GetModel()->GetTextureFrames();
    EXPECT_EQ(table.frameCount, 8u);
    EXPECT_EQ(table.columns, 4u);
    EXPECT_EQ(table.frameWidth, 0.25f);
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
    EXPECT_EQ(Device().GetDrawRecords().size(), 2u);
    Device().SetDrawRecording(false);
    cGraphics::GetInstance()->EndFrame();

    EXPECT_EQ(log.Count("not found"), 0) << log.All();
    EXPECT_EQ(log.Count("refused"), 0) << log.All();
}

}  // namespace
