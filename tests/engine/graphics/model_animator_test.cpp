// The three animators on the CPU-only device: texture frames (frames from
// the clip's fraction, offsets from the grid), morphing (key windows,
// weights, replays, colour and short channels, zero durations) and skeletal
// (key windows, wrapping, bone matrices, tracks, skinning by weights).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/graphics/cModel.h"
#include "engine/graphics/cModelController.h"
#include "engine/graphics/cMorphingAnimator.h"
#include "engine/graphics/cSkeletalAnimator.h"
#include "engine/graphics/cTextureAnimator.h"
#include "model_support.h"
#include "engine/render/cVertexBuffer.h"
#include "tools/contentgen/GenEffects.h"
#include "tools/contentgen/ModelWriter.h"

namespace {

using namespace modeltest;
using contentgen::ModelDesc;

AnimationRequest Clip(const std::string& name)
{
    AnimationRequest r;
    r.name = name;
    return r;
}

// Positions of the vertices the instance draws.
std::vector<vector3> Positions(cModelControllerBase& instance)
{
    std::vector<vector3> out;
    cVertexBuffer* vb = instance.GetVertexBuffer();
    auto* bytes = static_cast<const uint8_t*>(vb->Lock(0, 0, true));
    if (!bytes)
        return out;
    for (uint32_t i = 0; i < vb->GetCount(); ++i) {
        vector3 p;
        std::memcpy(&p, bytes + i * vb->GetStride(), sizeof p);
        out.push_back(p);
    }
    vb->Unlock();
    return out;
}

bool Finite(const std::vector<vector3>& points)
{
    for (const vector3& p : points)
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            return false;
    return !points.empty();
}

class Animators : public NullGraphicsTest {
protected:
    void Add(const std::string& name, const ModelDesc& desc)
    {
        m_folder.Write(name + ".model", contentgen::WriteModel(desc));
    }
};

// ---- Texture frames

ModelDesc FrameGrid(uint32_t frames, uint32_t columns)
{
    ModelDesc m = contentgen::TexturedQuad(0, 0, 1, 1, 0, {});
    m.materials.push_back(m.materials[0]);  // two materials: both move
    m.materials[1].triangleCount = 0;
    m.frameWidth = 0.25f;
    m.frameHeight = 0.5f;
    m.frameCount = frames;
    m.columns = columns;
    m.textureClips = {{"loop", {0, 8, 1.0f, true}},
                      {"once", {0, 8, 1.0f, false}},
                      {"slow", {0, 8, 5.0f, false}},
                      {"zero", {0, 8, 0.0f, true}},
                      {"still", {2, 8, 0.0f, false}},
                      {"back", {7, 3, 1.0f, false}}};
    return m;
}

TEST_F(Animators, TextureFramesTable)
{
    Add("grid", FrameGrid(8, 4));
    Add("grid16", FrameGrid(16, 4));
    Add("nocolumns", FrameGrid(8, 0));
    Mount();
    struct Step {
        const char* what;
        const char* model;
        const char* clip;
        float duration;  // a duration parameter for the clip; 0 = none
        float setTime;   // < 0: none
        float update;    // one update of this step after Play (and SetTime)
        int frame;
        bool playing;
    };
    const Step steps[] = {
        {"looping 0..8 over 1 s at 0.4", "grid", "loop", 0, -1, 0.4f, 3, true},
        {"frame 5 (column 1, row 1)", "grid", "loop", 0, -1, 0.65f, 5, true},
        {"looping wraps", "grid", "loop", 0, -1, 1.3f, 2, true},
        {"one-shot past its end: last frame of the grid", "grid", "once", 0, -1, 1.5f, 7, false},
        {"one-shot past its end on a larger grid: frame to", "grid16", "once", 0, -1, 1.5f, 8, false},
        {"SetTime 2.5 on a 5 s clip is half way", "grid", "slow", 0, 2.5f, 0, 4, true},
        {"SetTime 2.5 on a 1 s clip is half way", "grid", "once", 0, 2.5f, 0, 4, true},
        {"duration parameter 3: a 3 s sweep", "grid", "once", 3, -1, 1.5f, 4, true},
        {"duration parameter 3: ends at 3 s", "grid", "once", 3, -1, 3.1f, 7, false},
        {"no duration, looping: last frame, stopped", "grid", "zero", 0, -1, 0.1f, 7, false},
        {"no duration, not looping: first frame, stopped", "grid", "still", 0, -1, 0.1f, 2, false},
        {"backwards", "grid", "back", 0, -1, 0.5f, 5, true},
        {"no columns", "nocolumns", "loop", 0, -1, 0.65f, 5, true},
    };
    for (const Step& s : steps) {
        cModelController instance{cModelRef(s.model)};
        auto* animator = dynamic_cast<cTextureAnimator*>(instance.GetAnimator());
        ASSERT_NE(animator, nullptr) << s.what;
        if (s.duration > 0)
            animator->SetFloatParam(s.clip, s.duration);
        animator->Play(0, Clip(s.clip));
        EXPECT_TRUE(animator->IsPlaying()) << s.what;
        if (s.setTime >= 0)
            animator->SetTime(s.setTime);
        if (s.update > 0)
            instance.Update(s.update);
        EXPECT_EQ(animator->GetFrame(), s.frame) << s.what;
        EXPECT_EQ(animator->IsPlaying(), s.playing) << s.what;
        const bool grid = std::string(s.model) != "nocolumns";
        const float u = grid ? 0.25f * float(s.frame % 4) : 0.25f * float(s.frame);
        const float v = grid ? 0.5f * float(s.frame / 4) : 0.0f;
        for (const cMaterialController& m : instance.GetMaterials()) {
            EXPECT_FLOAT_EQ(m.GetOffsetU(), u) << s.what;
            EXPECT_FLOAT_EQ(m.GetOffsetV(), v) << s.what;
        }
    }
}

TEST_F(Animators, TextureClipRestartsStopsAndClones)
{
    Add("grid", FrameGrid(8, 4));
    Mount();
    cModelController instance{cModelRef("grid")};
    auto* animator = dynamic_cast<cTextureAnimator*>(instance.GetAnimator());
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(instance.GetPrivateVertexBuffer(), nullptr);  // texture frames move no vertices
    EXPECT_FALSE(animator->IsPlaying());
    EXPECT_EQ(animator->GetFrame(), 0);

    animator->Play(0, Clip("unknown"));
    EXPECT_FALSE(animator->IsPlaying());
    animator->Play(0, Clip("loop"));
    EXPECT_EQ(animator->GetCurrentName(), "") << "the clip's name is not recorded: no form waits for it";
    instance.Update(0.4f);
    animator->Play(0, Clip("loop"));  // restarts even while playing
    EXPECT_EQ(animator->GetFrame(), 0);
    EXPECT_FLOAT_EQ(animator->GetTime(), 0.0f);
    animator->SetBoolParam("once", true);  // the loop flag of a clip's name wins
    animator->Play(0, Clip("once"));
    EXPECT_TRUE(animator->IsLooping());
    instance.Update(1.25f);
    EXPECT_TRUE(animator->IsPlaying());
    EXPECT_EQ(animator->GetFrame(), 2);
    animator->Stop(0);
    instance.Update(0.25f);
    EXPECT_FALSE(animator->IsPlaying());
    EXPECT_EQ(animator->GetFrame(), 2);  // the frame shown stays

    cModelController copy(instance);
    auto* cloned = dynamic_cast<cTextureAnimator*>(copy.GetAnimator());
    ASSERT_NE(cloned, nullptr);
    EXPECT_EQ(cloned->GetOwner(), &copy);
    EXPECT_FALSE(cloned->IsPlaying());
    EXPECT_EQ(cloned->GetFrame(), 0);
    cloned->Play(0, Clip("loop"));
    copy.Update(0.65f);
    EXPECT_FLOAT_EQ(copy.GetMaterials()[0].GetOffsetU(), 0.25f);
    EXPECT_FLOAT_EQ(instance.GetMaterials()[0].GetOffsetU(), 0.5f);  // frame 2 stays on the first
}

// ---- Morphing

// Four vertices; key k puts vertex v at (10 k + v, k, 0); a colour channel
// whose keys would move the colours if it were written.
ModelDesc MorphQuad()
{
    ModelDesc m = contentgen::TexturedQuad(0, 0, 1, 1, 0, {});
    MorphChannel positions;
    positions.component = 0;
    for (int k = 0; k < 3; ++k) {
        positions.keys.emplace_back();
        for (int v = 0; v < 4; ++v)
            positions.keys.back().push_back({10.0f * k + v, float(k), 0});
    }
    MorphChannel colours;
    colours.component = 2;
    colours.keys.assign(3, std::vector<vector3>(4, vector3(5, 5, 5)));
    m.morphChannels = {positions, colours};
    m.morphKeyTimes = {0, 1, 2};
    m.morphClips = {{"open", {0, 2, 2.0f, true}},
                    {"once", {0, 2, 2.0f, false}},
                    {"zero", {0, 2, 0.0f, true}},
                    {"still", {0, 2, 0.0f, false}},
                    {"late", {5, 6, 1.0f, false}}};
    return m;
}

TEST_F(Animators, MorphBlendsNeighbouringKeys)
{
    Add("morph", MorphQuad());
    Mount();
    cModelController instance{cModelRef("morph")};
    auto* animator = dynamic_cast<cMorphingAnimator*>(instance.GetAnimator());
    ASSERT_NE(animator, nullptr);
    ASSERT_NE(instance.GetPrivateVertexBuffer(), nullptr);
    EXPECT_EQ(animator->GetDuration(), 100.0f);
    ASSERT_EQ(animator->GetLayouts().size(), 2u);
    EXPECT_EQ(animator->GetLayouts()[0].kind, cMorphingAnimator::kThreeFloats);
    EXPECT_EQ(animator->GetLayouts()[1].kind, cMorphingAnimator::kColour);
    EXPECT_EQ(animator->GetLayouts()[1].offset, 12u);
    const std::vector<uint8_t> loaded = instance.GetModel()->GetVertexData();

    animator->Play(0, Clip("open"));
    EXPECT_EQ(animator->GetLength(), 2.0f);
    EXPECT_EQ(animator->GetCurrentName(), "open");
    instance.Update(0.5f);
    EXPECT_EQ(animator->GetCurrentKey(), 0);
    EXPECT_EQ(animator->GetNextKey(), 1);
    EXPECT_FLOAT_EQ(animator->GetWeight(), 0.5f);
    std::vector<vector3> p = Positions(instance);
    ASSERT_EQ(p.size(), 4u);
    for (int v = 0; v < 4; ++v) {
        EXPECT_FLOAT_EQ(p[v].x, 5.0f + v) << v;
        EXPECT_FLOAT_EQ(p[v].y, 0.5f) << v;
    }
    // The colours (bytes 12..15 of each vertex) stay as loaded.
    const uint8_t* deformed = animator->GetVertices();
    for (int v = 0; v < 4; ++v) {
        EXPECT_EQ(std::memcmp(deformed + v * 24 + 12, loaded.data() + v * 24 + 12, 4), 0) << v;
    }

    // A playing looping clip is not restarted; after Stop it is.
    animator->Play(0, Clip("open"));
    EXPECT_FLOAT_EQ(animator->GetTime(), 0.5f);
    instance.Update(1.0f);
    EXPECT_FLOAT_EQ(Positions(instance)[0].x, 15.0f);
    animator->Stop(0);
    animator->Play(0, Clip("open"));
    EXPECT_FLOAT_EQ(animator->GetTime(), 0.0f);
    EXPECT_FLOAT_EQ(Positions(instance)[0].x, 0.0f);
    // Looping past the end wraps.
    instance.Update(2.5f);
    EXPECT_TRUE(animator->IsPlaying());
    EXPECT_FLOAT_EQ(Positions(instance)[1].x, 6.0f);
    // Its loop flag follows a parameter of its name at once.
    animator->SetBoolParam("open", false);
    EXPECT_FALSE(animator->IsLooping());
    instance.Update(5.0f);
    EXPECT_FALSE(animator->IsPlaying());
    EXPECT_FLOAT_EQ(Positions(instance)[0].x, 20.0f);  // the last key

    // SetTime shows the time's place even while stopped.
    animator->SetTime(1.5f);
    EXPECT_FALSE(animator->IsPlaying());
    EXPECT_FLOAT_EQ(Positions(instance)[0].x, 15.0f);
}

TEST_F(Animators, MorphEdgeCasesStayFinite)
{
    ModelDesc shortChannels = MorphQuad();
    shortChannels.morphChannels[0].keys.resize(2);        // fewer key arrays than key times
    shortChannels.morphChannels[0].keys[1].resize(2);     // fewer values than vertices
    MorphChannel normals;                                  // the format has no normal
    normals.component = 1;
    normals.keys.assign(3, std::vector<vector3>(4, vector3(1, 1, 1)));
    MorphChannel beyond;                                   // no such component
    beyond.component = 11;
    beyond.keys = normals.keys;
    MorphChannel texture;                                  // texture set 0: two floats
    texture.component = 3;
    texture.keys = {std::vector<vector3>(4, vector3(0, 0, 9)), std::vector<vector3>(4, vector3(1, 1, 9)),
                    std::vector<vector3>(4, vector3(2, 2, 9))};
    shortChannels.morphChannels.push_back(normals);
    shortChannels.morphChannels.push_back(beyond);
    shortChannels.morphChannels.push_back(texture);
    Add("short", shortChannels);
    ModelDesc noTimes = MorphQuad();
    noTimes.morphKeyTimes.clear();
    Add("notimes", noTimes);
    Mount();

    cModelController instance{cModelRef("short")};
    auto* animator = dynamic_cast<cMorphingAnimator*>(instance.GetAnimator());
    ASSERT_NE(animator, nullptr);
    const auto& layouts = animator->GetLayouts();
    ASSERT_EQ(layouts.size(), 5u);
    EXPECT_EQ(layouts[2].kind, cMorphingAnimator::kSkipped);
    EXPECT_EQ(layouts[3].kind, cMorphingAnimator::kSkipped);
    EXPECT_EQ(layouts[4].kind, cMorphingAnimator::kTwoFloats);
    EXPECT_EQ(layouts[4].offset, 16u);

    animator->Play(0, Clip("once"));
    instance.Update(0.5f);  // between keys 0 and 1: key array 1 covers two vertices
    std::vector<vector3> p = Positions(instance);
    ASSERT_TRUE(Finite(p));
    EXPECT_FLOAT_EQ(p[1].x, 6.0f);
    EXPECT_FLOAT_EQ(p[2].x, 2.0f);  // not covered by key array 1: as key 0 left it
    float uv[2];
    std::memcpy(uv, animator->GetVertices() + 16, 8);
    EXPECT_FLOAT_EQ(uv[0], 0.5f);
    EXPECT_FLOAT_EQ(uv[1], 0.5f);
    instance.Update(1.0f);  // between keys 1 and 2: the position channel has no key array 2
    EXPECT_TRUE(Finite(Positions(instance)));

    // No duration: looping, the last key's pose, stopped; not looping, the
    // first key's pose, stopped; never a NaN.
    animator->Play(0, Clip("zero"));
    instance.Update(0.1f);
    EXPECT_FALSE(animator->IsPlaying());
    EXPECT_TRUE(Finite(Positions(instance)));
    animator->Play(0, Clip("still"));
    instance.Update(0.1f);
    EXPECT_FALSE(animator->IsPlaying());
    EXPECT_FLOAT_EQ(Positions(instance)[1].x, 1.0f) << "key 0";
    animator->SetFloatParam("once", 0.0f);
    animator->Play(0, Clip("once"));
    animator->SetTime(3.0f);
    instance.Update(0.1f);
    EXPECT_TRUE(Finite(Positions(instance)));
    EXPECT_TRUE(std::isfinite(animator->GetTime()));

    // A clip past every key time, and a model without key times: nothing plays.
    animator->Stop(0);
    animator->Play(0, Clip("late"));
    EXPECT_FALSE(animator->IsPlaying());
    cModelController none{cModelRef("notimes")};
    auto* idle = dynamic_cast<cMorphingAnimator*>(none.GetAnimator());
    ASSERT_NE(idle, nullptr);
    idle->Play(0, Clip("open"));
    EXPECT_FALSE(idle->IsPlaying());
    idle->SetTime(1.0f);
    none.Update(1.0f);
    EXPECT_EQ(Positions(none)[3].x, 1.0f);
}

TEST_F(Animators, CopiedMorphingInstanceMovesOnItsOwn)
{
    Add("morph", MorphQuad());
    Mount();
    cModelController original{cModelRef("morph")};
    original.GetAnimator()->Play(0, Clip("open"));
    original.Update(0.5f);
    cModelController copy(original);
    ASSERT_NE(copy.GetPrivateVertexBuffer(), nullptr);
    EXPECT_NE(copy.GetPrivateVertexBuffer(), original.GetPrivateVertexBuffer());
    ASSERT_NE(copy.GetAnimator(), nullptr);
    EXPECT_NE(copy.GetAnimator(), original.GetAnimator());
    EXPECT_FALSE(copy.GetAnimator()->IsPlaying());  // a clone starts in its constructed state
    copy.GetAnimator()->Play(0, Clip("open"));
    copy.Update(1.5f);
    EXPECT_FLOAT_EQ(Positions(copy)[0].x, 15.0f);
    EXPECT_FLOAT_EQ(Positions(original)[0].x, 5.0f);
}

// ---- Skeletal

// A chain b0 -> b1 -> b2, one skin record each; vertex 0 follows b1, vertex 1
// half b1 and half b0, vertex 2 follows b2, vertex 3 nothing; a pair past the
// vertices. Clips "wave" (parameter "wave_length", key times 0..2) and "turn"
// (start 1, end 2). Every clip drives every track: the plain chain's track
// moves b1 by (10, 0, 0) at every key, the turning chain's scales b0 by 2
// and turns it 90 degrees about z.
ModelDesc Chain(bool turning = false)
{
    ModelDesc m = contentgen::TexturedQuad(0, 0, 1, 1, 0, {});
    m.boneNames = {"b0", "b1", "b2"};
    SkinRecord s0, s1, s2;
    s0.boneName = "b0";
    s0.weights = {{1, 0.5f}};
    s1.boneName = "b1";
    s1.weights = {{0, 1.0f}, {1, 0.5f}, {99, 1.0f}};
    s2.boneName = "b2";
    s2.weights = {{2, 1.0f}};
    m.skins = {s0, s1, s2};
    BoneRecord b0, b1, b2;
    b0.name = "b0";
    b0.skinIndex = 0;
    b1.name = "b1";
    b1.skinIndex = 1;
    b2.name = "b2";
    b2.skinIndex = 2;
    b1.children = {b2};
    b0.children = {b1};
    m.boneTree = {b0};
    m.skeletalClips = {{"wave", {"wave_length", 0, 2}}, {"turn", {"", 1, 2}}};
    m.skeletalKeyTimes = {0, 0.5f, 1, 1.5f, 2};
    BoneTrack move;
    move.boneName = "b1";
    move.translationKeys.assign(5, vector3(10, 0, 0));
    BoneTrack turn;
    turn.boneName = "b0";
    const float s = std::sqrt(0.5f);
    turn.scaleKeys.assign(5, vector3(2, 2, 2));
    turn.rotationKeys.assign(5, quaternion(0, 0, s, s));  // 90 degrees about z
    BoneTrack missing;
    missing.boneName = "nobody";
    missing.translationKeys.assign(5, vector3(1, 1, 1));
    m.boneTracks = {turning ? turn : move, missing};
    return m;
}

TEST_F(Animators, SkeletalSetsKeyWindowsAndWrapping)
{
    Add("turning", Chain(true));
    Mount();
    cModelController instance{cModelRef("turning")};
    auto* animator = dynamic_cast<cSkeletalAnimator*>(instance.GetAnimator());
    ASSERT_NE(animator, nullptr);
    cSkeletalAnimationSet* turn = animator->GetSet("turn");
    cSkeletalAnimationSet* wave = animator->GetSet("wave");
    ASSERT_NE(turn, nullptr);
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(turn->GetFirstKey(), 2u);
    EXPECT_EQ(turn->GetLastKey(), 4u);
    EXPECT_EQ(wave->GetFirstKey(), 0u);
    EXPECT_EQ(wave->GetLastKey(), 4u);
    ASSERT_EQ(wave->GetChannels().size(), 1u);  // the track of an unknown bone is left out
    EXPECT_EQ(wave->GetChannels()[0].bone, &animator->GetBones()[0]);
    EXPECT_EQ(turn->GetState(), cSkeletalAnimationSet::Stopped);

    // Default length 1: 1.25 wraps to 0.25, a quarter of the way through the window.
    animator->Play(0, Clip("turn"));
    EXPECT_EQ(animator->GetTrackTime(0), 1.0f);
    EXPECT_TRUE(animator->IsTrackPlaying(0));
    instance.Update(1.25f);
    EXPECT_FLOAT_EQ(turn->GetTime(), 0.25f);
    EXPECT_FLOAT_EQ(turn->GetKeyTime(), 1.25f);
    EXPECT_EQ(turn->GetCurrentKey(), 2u);
    EXPECT_EQ(turn->GetNextKey(), 3u);
    // Scale 2 with a 90-degree turn about z: first row (0, 2, 0).
    const BoneRecord& b0 = animator->GetBones()[0];
    EXPECT_NEAR(b0.local(0, 0), 0.0f, 1e-6);
    EXPECT_NEAR(b0.local(0, 1), 2.0f, 1e-6);
    EXPECT_NEAR(b0.local(0, 2), 0.0f, 1e-6);

    // One clip on tracks 0 and 1 advances twice per update.
    animator->Play(0, Clip("wave"));
    animator->Play(1, Clip("wave"));
    EXPECT_EQ(animator->GetTrack(0), animator->GetTrack(1));
    instance.Update(0.1f);
    EXPECT_FLOAT_EQ(wave->GetTime(), 0.2f);
    // Unknown tracks and clips.
    EXPECT_FALSE(animator->IsTrackPlaying(8));
    EXPECT_EQ(animator->GetTrackTime(8), 0.0f);
    EXPECT_FALSE(animator->IsTrackPlaying(5));
    animator->Play(8, Clip("wave"));
    animator->Play(2, Clip("nothing"));
    EXPECT_EQ(animator->GetTrack(2), nullptr);
    // Stop fades out; with fade time 0 the next advance stops it.
    animator->Stop(0);
    EXPECT_TRUE(animator->IsTrackPlaying(1));
    instance.Update(0.1f);
    EXPECT_FALSE(animator->IsTrackPlaying(1));
    // The length comes from the float parameter the clip names.
    animator->SetFloatParam("wave_length", 4.0f);
    animator->Play(0, Clip("wave"));
    EXPECT_EQ(animator->GetTrackTime(0), 4.0f);
}

TEST_F(Animators, SkinningMovesOnlyWeightedVerticesByTheirWeights)
{
    Add("chain", Chain());
    ModelDesc withEffect = Chain();
    withEffect.shaderName = "textured";
    Add("chain_fx", withEffect);
    m_folder.Write("textured.fx", contentgen::SampleTexturedEffect());
    Mount();
    cModelController instance{cModelRef("chain")};
    auto* animator = dynamic_cast<cSkeletalAnimator*>(instance.GetAnimator());
    ASSERT_NE(animator, nullptr);
    ASSERT_NE(instance.GetPrivateVertexBuffer(), nullptr);
    ASSERT_EQ(animator->GetInfluences().size(), 4u);  // the pair of vertex 99 is dropped
    const std::vector<vector3> before = Positions(instance);
    ASSERT_EQ(before.size(), 4u);

    animator->Play(0, Clip("wave"));
    instance.Update(0.1f);
    const std::vector<vector3> after = Positions(instance);
    EXPECT_FLOAT_EQ(after[0].x, before[0].x + 10);  // all b1
    EXPECT_FLOAT_EQ(after[1].x, before[1].x + 5);   // half b1, half b0
    EXPECT_FLOAT_EQ(after[1].y, before[1].y);
    EXPECT_FLOAT_EQ(after[2].x, before[2].x + 10);  // b2 follows its parent b1
    EXPECT_EQ(after[3], before[3]);                 // no weights: as loaded
    EXPECT_FLOAT_EQ(animator->GetBoneMatrix("b1")(3, 0), 10.0f);
    EXPECT_EQ(animator->GetBoneMatrix("b0"), IdentityMatrix);
    EXPECT_EQ(&animator->GetBoneMatrix("nobody"), &IdentityMatrix);

    // A length of 0: the last key's pose, stopped, and finite.
    animator->SetFloatParam("wave_length", 0.0f);
    animator->Stop(0);
    instance.Update(0.1f);
    animator->Play(0, Clip("wave"));
    instance.Update(0.1f);
    EXPECT_TRUE(Finite(Positions(instance)));
    EXPECT_FALSE(animator->IsTrackPlaying(0));

    // With an effect the vertices are left alone.
    cModelController shaded{cModelRef("chain_fx")};
    ASSERT_NE(shaded.GetEffect(), nullptr);
    shaded.GetAnimator()->Play(0, Clip("wave"));
    shaded.Update(0.1f);
    EXPECT_EQ(Positions(shaded), before);
}

TEST_F(Animators, ClonedSkeletonUsesItsOwnBones)
{
    Add("chain", Chain());
    Mount();
    cModelController original{cModelRef("chain")};
    auto* first = dynamic_cast<cSkeletalAnimator*>(original.GetAnimator());
    ASSERT_NE(first, nullptr);
    first->Play(0, Clip("wave"));
    original.Update(0.1f);

    cModelController copy(original);
    auto* second = dynamic_cast<cSkeletalAnimator*>(copy.GetAnimator());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetOwner(), &copy);
    EXPECT_EQ(second->GetTrack(0), nullptr);
    cSkeletalAnimationSet* wave = second->GetSet("wave");
    ASSERT_NE(wave, nullptr);
    EXPECT_NE(wave, first->GetSet("wave"));
    EXPECT_EQ(wave->GetState(), cSkeletalAnimationSet::Stopped);
    for (const auto& channel : wave->GetChannels()) {
        EXPECT_EQ(channel.bone, FindBone(second->GetBones(), channel.bone->name));
    }
    EXPECT_EQ(second->GetSkinMatrices()[1](3, 0), 10.0f);  // copied
    EXPECT_EQ(second->GetInfluences().size(), 4u);

    // The copy starts from the model's vertices and moves them on its own.
    const std::vector<vector3> moved = Positions(original);
    EXPECT_FLOAT_EQ(Positions(copy)[0].x, moved[0].x - 10);
    second->Play(0, Clip("wave"));
    copy.Update(0.1f);
    EXPECT_EQ(Positions(copy), moved);
    first->Stop(0);
    EXPECT_EQ(Positions(original), moved);
}

// A skeleton of 96 KB: one bone, 2,800 tracks that all name it, 2,300 clips.
// The channels (a bone and its keys per track) are made once per animator
// and shared by every clip's set, so building an instance holds memory in
// proportion to the file, not one channel per clip per track.
TEST_F(Animators, SkeletonChannelsAreMadeOncePerAnimatorNotPerClip)
{
    ModelDesc m;
    m.boneTree.resize(1);
    m.boneTree[0].name = "b";
    m.boneTracks.resize(2800);
    for (BoneTrack& track : m.boneTracks)
        track.boneName = "b";
    for (int i = 0; i < 2300; ++i)
        m.skeletalClips.push_back({"c" + std::to_string(i), {"", 0, 1}});
    const std::string bytes = contentgen::WriteModel(m);
    ASSERT_LE(bytes.size(), 96u * 1024);
    m_folder.Write("many_clips.model", bytes);
    Mount();
    cModelRef model("many_clips");  // loaded here, not counted below

    alloc_probe::Reset();
    cModelController instance{model};
    if (AllocationProbeActive()) {
        EXPECT_LT(alloc_probe::Peak(), alloc_probe::kHeldPerFileByte * bytes.size())
            << alloc_probe::Peak() << " bytes held";
    }
    auto* animator = dynamic_cast<cSkeletalAnimator*>(instance.GetAnimator());
    ASSERT_NE(animator, nullptr);
    const auto& channels = animator->GetSet("c0")->GetChannels();
    EXPECT_EQ(channels.size(), 2800u);
    EXPECT_EQ(&animator->GetSet("c2299")->GetChannels(), &channels);
}

// A skeleton of 80 KB: 1,300 bones, 1,300 tracks of bones the tree does not
// hold, 1,300 clips. Each track's bone is looked up once per animator (the
// clips share the channels), through an index of the tree's names that
// finds, of two bones of one name, the first depth-first as FindBone does.
TEST_F(Animators, EachTracksBoneIsLookedUpOncePerAnimator)
{
    ModelDesc m;
    BoneRecord a, dup;
    a.name = "a";
    dup.name = "dup";
    a.children = {dup};
    m.boneTree = {a, dup};
    for (int i = 0; i < 1300; ++i) {
        m.boneTree.emplace_back().name = "b" + std::to_string(i);
        m.boneTracks.emplace_back().boneName = "x" + std::to_string(i);
        m.skeletalClips.push_back({"c" + std::to_string(i), {"", 0, 1}});
    }
    m.boneTracks.emplace_back().boneName = "dup";
    m.boneTracks.emplace_back().boneName = "b7";
    const std::string bytes = contentgen::WriteModel(m);
    ASSERT_LE(bytes.size(), 80u * 1024);
    m_folder.Write("many_bones.model", bytes);
    Mount();

    cModelController instance{cModelRef("many_bones")};
    auto* animator = dynamic_cast<cSkeletalAnimator*>(instance.GetAnimator());
    ASSERT_NE(animator, nullptr);
    const auto& channels = animator->GetSet("c0")->GetChannels();
    ASSERT_EQ(channels.size(), 2u);
    EXPECT_EQ(channels[0].bone, &animator->GetBones()[0].children[0]);
    EXPECT_EQ(channels[1].bone, FindBone(animator->GetBones(), "b7"));
    for (const char* clip : {"c1", "c650", "c1299"}) {
        EXPECT_EQ(&animator->GetSet(clip)->GetChannels(), &channels) << clip;
    }
}

}  // namespace
