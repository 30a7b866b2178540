// The sample game's particle systems, written by the sample game's generator
// (compiled in), load through the resource manager with their picture and
// play as their names say.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/graphics/cModelController.h"
#include "engine/graphics/cParticleResource.h"
#include "engine/graphics/cParticleSystem.h"
#include "model_support.h"
#include "engine/math/Random.h"
#include "engine/resources/cResourceHandle.h"
#include "support/sample_content.h"

namespace {

using namespace modeltest;

// The base fixture is set up first, then the random sequence is seeded, then the sample is
// mounted, so each test starts from the same random numbers and finds the generated content ready.
class SampleParticles : public NullGraphicsTest {
protected:
    void SetUp() override
    {
        NullGraphicsTest::SetUp();
        SeedRandom(7);
        // A fatal failure inside a helper returns from that helper alone; the macro is what makes
        // SetUp stop as well.
        ASSERT_NO_FATAL_FAILURE(kit::MountSample());
    }
};

TEST_F(SampleParticles, TheFountainRisesFallsAndChangesColour)
{
    cResourceHandle<cParticleResource> resource("sample_fountain");
    ASSERT_TRUE(resource);
    const ParticleSystemData& d = resource->GetData();
    EXPECT_EQ(d.colourKeys.size(), 3u);
    // The system works from the resource's own data, so the handle is declared first and is
    // released after the system is gone.
    cParticleSystem system(d);
    ASSERT_NE(system.GetTexture(), nullptr);
    ASSERT_NE(system.GetTexture()->GetTexture(), nullptr);
    system.Play("play");
    ASSERT_TRUE(system.IsLooping());
    // The flags gather over 120 frames, 2 s in all, so no single particle has to rise, fall and
    // change colour within one frame.
    bool rising = false, falling = false, tinted = false;
    for (int frame = 0; frame < 120; ++frame) {
        system.Update(1.0f / 60);
        for (const Particle* p : system.GetParticles()) {
            rising |= p->GetVelocity().y > 0;
            falling |= p->GetVelocity().y < 0;
            tinted |= p->GetColour() != 0xFFFFFFFFu;
        }
    }
    EXPECT_GT(system.GetParticles().size(), 60u);
    EXPECT_TRUE(rising);
    EXPECT_TRUE(falling);
    EXPECT_TRUE(tinted);
}

TEST_F(SampleParticles, TheBurstPuffsOnlyAtTheStartOfItsClip)
{
    cResourceHandle<cParticleResource> resource("sample_burst");
    ASSERT_TRUE(resource);
    cParticleSystem system(resource->GetData());
    system.Play("play");
    int bursts = 0;
    // 270 frames of 1/60 s run the looping clip for 4.5 s. The final 0.02 in the bound below is a
    // little more than one frame, since the clip time is read after the step.
    for (int frame = 0; frame < 270; ++frame) {
        system.Update(1.0f / 60);
        // The emission timer is 0 right after an emission.
        if (system.GetEmissionTimer() == 0.0f) {
            ++bursts;
            EXPECT_LE(system.GetClipTime(), 0.15f + 0.1f + 0.02f) << frame;
        }
    }
    EXPECT_GE(bursts, 4);  // two in each of the three clips at least
    system.Play("once");
    EXPECT_FALSE(system.IsLooping());
}

TEST_F(SampleParticles, TheSparkleGlintsOverTheStar)
{
    cResourceHandle<cParticleResource> resource("sample_sparkle");
    ASSERT_TRUE(resource);
    cModelController star{cModelRef("sample_star")};
    ASSERT_NE(star.GetModel(), nullptr);
    const cBoundingBox& box = star.GetModel()->GetBoundingBox();
    EXPECT_NEAR(box.maximum.y, 120.0f, 1e-3f);

    cParticleSystem system(resource->GetData());
    // The system uses this pointer in its later updates. star is declared before the system and so
    // outlives it.
    system.SetShape(&star);
    matrix at;
    const vector3 place(512, 384, 0);
    MatrixTranslation(at, place);
    system.SetEmitterMatrix(at);
    system.Play("play");
    int far = 0, born = 0;
    for (int frame = 0; frame < 60; ++frame) {
        system.Update(1.0f / 60);
        for (const Particle* p : system.GetParticles()) {
            // The emitter matrix is a pure translation, so subtracting place brings a birth place
            // back into the model's own coordinates, where its box applies.
            const vector3 offset = p->GetSpawn() - place;
            EXPECT_GE(offset.x, box.minimum.x - 1e-3f);
            EXPECT_LE(offset.x, box.maximum.x + 1e-3f);
            EXPECT_GE(offset.y, box.minimum.y - 1e-3f);
            EXPECT_LE(offset.y, box.maximum.y + 1e-3f);
            far += std::sqrt(offset.x * offset.x + offset.y * offset.y) > 40.0f;
            // Counts live particles frame by frame, so one particle adds to it many times; it
            // proves that the box checks above ran at all.
            ++born;
        }
    }
    EXPECT_GT(born, 0);
    EXPECT_GT(far, 0);
}

}  // namespace
