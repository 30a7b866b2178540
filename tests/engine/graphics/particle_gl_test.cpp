// A burst of particles drawn by OpenGL into an off-screen target (a render
// target of the back buffer's size): its pixels light up where the camera
// puts the emitter, in the colour of the particles' key, and nowhere far
// from it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/graphics/cParticleSystem.h"
#include "model_support.h"
#include "engine/math/Random.h"
#include "engine/render/cCamera.h"
#include "engine/render/cTexture.h"
#include "platform/gpu/ImageDecode.h"

namespace {

using namespace modeltest;
using namespace platform::gpu;

class ParticleGl : public GlModelTest {
protected:
    ParticleGl() : GlModelTest("ParticleGlTest") {}
    void SetUp() override
    {
        GlModelTest::SetUp();
        SeedRandom(3);
    }
};

TEST_F(ParticleGl, ABurstLightsPixelsWhereTheCameraPutsTheEmitterAndNowhereFarFromIt)
{
    std::string png;
    ASSERT_TRUE(EncodePng(Image(16, 16, 0xFFFFFFFF), true, png));
    m_folder.Write("dot.png", png);
    cResourceManager::GetInstance()->Mount(m_folder.Path());

    // Five squares of side 40, opaque orange, flying right at 40 units per
    // second: after 0.1 s their centres lie 0 to 8 units right of the
    // emitter (4 of flight, up to 4 either way of the burst's spread).
    ParticleSystemData d;
    d.burstCount = 5;
    d.emissionPeriod = 0.1f;
    d.windowLength = 1.0f;
    d.lifetimeBase = 5.0f;
    d.sizeBase = 40.0f;
    d.speedBase = 4.0f;
    d.polarAngle = kPi / 2;  // horizontal
    d.textureName = "dot";
    d.colourKeys = {{0.0f, {1.0f, 1.0f, 0.5f, 0.0f}}};
    d.clips = {{"play", 1.0f, true}};
    cParticleSystem system(d);
    ASSERT_NE(system.GetTexture(), nullptr);
    matrix at;
    const vector3 emitter(300, 500, 0);
    MatrixTranslation(at, emitter);
    system.SetEmitterMatrix(at);

    Image pixels;
    ASSERT_NO_FATAL_FAILURE(DrawOffScreen(
        [&] {
            cCamera camera;
            kit::ApplySceneCamera(camera);
            system.Play("play");
            system.Update(0.1f);
            ASSERT_EQ(system.GetParticles().size(), 5u);
            system.Draw();
        },
        pixels));

    // Rows count down from the top of the 768-row target; y counts up.
    auto at768 = [&](uint32_t x, uint32_t y) { return pixels.At(x, 768 - y); };
    const uint32_t centre = at768(300, 500);
    EXPECT_NEAR(int(centre >> 16 & 0xFF), 0xFF, 3) << std::hex << centre;
    EXPECT_NEAR(int(centre >> 8 & 0xFF), 0x80, 3) << std::hex << centre;
    EXPECT_NEAR(int(centre & 0xFF), 0x00, 3) << std::hex << centre;
    int lit = 0, stray = 0;
    for (uint32_t y = 1; y <= 768; ++y)
        for (uint32_t x = 0; x < 1024; ++x) {
            if ((at768(x, y) & 0x00FFFFFF) == 0)
                continue;
            ++lit;
            if (std::abs(int(x) - 300) > 30 || std::abs(int(y) - 500) > 30)
                ++stray;
        }
    EXPECT_GE(lit, 40 * 40);
    EXPECT_EQ(stray, 0);
}

}  // namespace
