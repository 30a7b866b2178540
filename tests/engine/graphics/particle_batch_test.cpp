// Particles updated side by side in batches against each particle's own
// update: the same numbers to the bit, for emitters standing and turned,
// angles small, large and past the inline sine's range, keys and no keys;
// the turned square against the rotation matrix over a wide range of
// angles; a system whose particles die and are born again keeps every live
// particle once, in depth order, drawn as its vertices say.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <vector>

#include "engine/graphics/Particle.h"
#include "engine/graphics/cParticleSystem.h"
#include "engine/graphics/model_support.h"
#include "engine/math/Random.h"
#include "engine/render/cCamera.h"

namespace {

using namespace modeltest;

ParticleSystemData Spinning()
{
    ParticleSystemData d;
    d.burstCount = 40;
    d.emissionPeriod = 0.05f;
    d.windowLength = 100.0f;
    d.lifetimeBase = 1.5f;
    d.lifetimeVariation = 0.4f;
    d.speedBase = 3.0f;
    d.speedVariation = 0.5f;
    d.sizeBase = 8.0f;
    d.sizeVariation = 0.5f;
    d.spinBase = 3;
    d.spinScale = 0.7f;
    d.spinVariation = 0.9f;
    d.angleBase = 2.0f;
    d.angleVariation = 1.0f;
    d.polarAngle = kPi / 2;
    d.polarSpread = kPi;
    d.azimuthSpread = kPi;
    d.acceleration[0] = 0.3f;
    d.acceleration[1] = -0.5f;
    d.growTime = 0.3f;
    d.shrinkTime = 0.4f;
    d.colourKeys = {{0.0f, {1, 1, 0.5f, 0}}, {0.3f, {0.5f, 0.2f, 1, 0.7f}}, {0.8f, {0, 1, 1, 1}}};
    d.clips = {{"loop", 10.0f, true}};
    return d;
}

bool SameBits(float a, float b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

void ExpectSame(const Particle& a, const Particle& b, int index)
{
    for (int k = 0; k < 4; ++k) {
        const ParticleVertex& x = a.GetVertices()[k];
        const ParticleVertex& y = b.GetVertices()[k];
        EXPECT_TRUE(SameBits(x.x, y.x) && SameBits(x.y, y.y) && SameBits(x.z, y.z)) << index << " vertex " << k;
        EXPECT_EQ(x.colour, y.colour) << index;
        EXPECT_EQ(x.u, y.u);
        EXPECT_EQ(x.v, y.v);
    }
    EXPECT_TRUE(SameBits(a.GetAge(), b.GetAge())) << index;
    EXPECT_TRUE(SameBits(a.GetAngle(), b.GetAngle())) << index;
    EXPECT_TRUE(SameBits(a.GetDepth(), b.GetDepth())) << index;
    for (int c = 0; c < 3; ++c) {
        EXPECT_TRUE(SameBits(a.GetOffset()[c], b.GetOffset()[c])) << index;
        EXPECT_TRUE(SameBits(a.GetVelocity()[c], b.GetVelocity()[c])) << index;
    }
    EXPECT_EQ(a.GetColour(), b.GetColour()) << index;
    EXPECT_EQ(a.GetNextKey(), b.GetNextKey()) << index;
}

class ParticleBatch : public NullGraphicsTest {
protected:
    void SetUp() override
    {
        NullGraphicsTest::SetUp();
        SeedRandom(5);
    }
};

TEST_F(ParticleBatch, BatchesGiveEachParticleWhatItsOwnUpdateGives)
{
    struct Case {
        const char* name;
        bool turned;
        bool keys;
        float angleBase;
        bool camera;
    };
    const Case cases[] = {
        {"standing", false, true, 2.0f, false},
        {"turned emitter", true, true, 2.0f, true},
        {"no keys", false, false, 2.0f, true},
        {"large angles", true, true, 4e4f, true},
        {"past the inline range", false, true, 3e5f, false},
        {"no angle", false, true, 0.0f, false},
    };
    cCamera camera;
    matrix view;
    const vector3 axis(0.3f, 1.0f, -0.2f);
    MatrixRotationAxis(view, axis, 0.8f);
    camera.SetView(view);
    for (const Case& c : cases) {
        ParticleSystemData d = Spinning();
        d.angleBase = c.angleBase;
        if (c.angleBase == 0.0f)
            d.spinBase = 0;
        if (!c.keys)
            d.colourKeys.clear();
        cGraphics::GetInstance()->SetCurrentCamera(c.camera ? &camera : nullptr);
        const ParticleAxes axes = ParticleAxes::OfCurrentCamera();
        matrix emitter;
        if (c.turned) {
            MatrixRotationAxis(emitter, axis, 1.1f);
            emitter(3, 0) = 40.0f;
            emitter(3, 1) = -7.0f;
            emitter(3, 2) = 3.0f;
        }
        // 37 particles: two full batches and a part one.
        std::vector<Particle> own(37), batched(37);
        for (size_t i = 0; i < own.size(); ++i) {
            own[i].Init(d, emitter, vector3(0, 0, float(i % 3)));
            batched[i] = own[i];
        }
        for (int frame = 0; frame < 90; ++frame) {
            const float dt = frame % 7 == 0 ? 0.05f : 1.0f / 60;
            std::vector<bool> ownAlive(own.size());
            for (size_t i = 0; i < own.size(); ++i)
                ownAlive[i] = own[i].Update(dt, axes);
            for (size_t first = 0; first < batched.size(); first += Particle::kBatch) {
                const uint32_t n = uint32_t(std::min<size_t>(Particle::kBatch, batched.size() - first));
                Particle* list[Particle::kBatch];
                bool alive[Particle::kBatch];
                float depth[Particle::kBatch];
                for (uint32_t k = 0; k < n; ++k)
                    list[k] = &batched[first + k];
                Particle::UpdateBatch(list, n, d, dt, axes, alive, depth);
                for (uint32_t k = 0; k < n; ++k) {
                    ASSERT_EQ(alive[k], ownAlive[first + k]) << c.name << " " << first + k;
                    EXPECT_TRUE(SameBits(depth[k], batched[first + k].GetVertices()[0].z)) << c.name;
                }
            }
        }
        SCOPED_TRACE(c.name);
        for (size_t i = 0; i < own.size(); ++i)
            ExpectSame(own[i], batched[i], int(i));
    }
    cGraphics::GetInstance()->ForgetCamera(&camera);
}

TEST_F(ParticleBatch, TheTurnedSquareFollowsTheRotationMatrixOverAWideRangeOfAngles)
{
    const ParticleAxes axes(vector3(0.8f, 0.6f, 0), vector3(-0.6f, 0.8f, 0), vector3(0, 0, 1));
    const float angles[] = {1e-7f, 0.5f, -0.785398f, 0.785399f, 1.5707964f, 3.1415927f, -4.712389f, 10.0f,
                            -123.456f, 1000.25f, 8191.5f, -8192.0f, 9999.5f, -65000.0f, 250000.0f};
    for (float angle : angles) {
        vector3 right, up;
        axes.Turn(angle, 1.0f, right, up);
        const double c = std::cos(double(angle)), s = std::sin(double(angle));
        // Exact turns of the unit axes about z, the angle taken as stored.
        EXPECT_NEAR(right.x, 0.8 * c - 0.6 * s, 2e-6) << angle;
        EXPECT_NEAR(right.y, 0.6 * c + 0.8 * s, 2e-6) << angle;
        EXPECT_NEAR(up.x, -0.6 * c - 0.8 * s, 2e-6) << angle;
        EXPECT_NEAR(up.y, -0.6 * s + 0.8 * c, 2e-6) << angle;
        EXPECT_EQ(right.z, 0.0f);
    }
}

TEST_F(ParticleBatch, ASystemWhoseParticlesDieAndAreBornAgainKeepsEveryLiveParticleOnceInDepthOrder)
{
    const ParticleSystemData d = Spinning();
    cParticleSystem system(d);
    system.Play("loop");
    size_t most = 0;
    for (int frame = 0; frame < 240; ++frame) {
        system.Update(1.0f / 60);
        const auto& list = system.GetParticles();
        most = std::max(most, list.size());
        const std::set<const Particle*> distinct(list.begin(), list.end());
        ASSERT_EQ(distinct.size(), list.size()) << frame;
        for (size_t i = 0; i < list.size(); ++i) {
            ASSERT_LT(list[i]->GetAge(), list[i]->GetLifetime()) << frame;
            if (i > 0) {
                ASSERT_LE(list[i - 1]->GetVertices()[0].z, list[i]->GetVertices()[0].z) << frame;
            }
        }
    }
    EXPECT_GT(most, 1000u);  // slots reused many times over

    cGraphics::GetInstance()->BeginFrame();
    system.Draw();
    cGraphics::GetInstance()->EndFrame();
    const auto& list = system.GetParticles();
    std::vector<ParticleVertex> drawn(4 * list.size());
    ASSERT_EQ(system.GetVertexBuffer().GetBuffer()->ReadData(0, uint32_t(drawn.size() * sizeof(ParticleVertex)),
                                                            drawn.data()),
              platform::gpu::Result::Ok);
    EXPECT_EQ(std::memcmp(drawn.data(), list[0]->GetVertices(), 4 * sizeof(ParticleVertex)), 0);
    for (size_t i = 0; i < list.size(); ++i)
        ASSERT_EQ(std::memcmp(&drawn[4 * i], list[i]->GetVertices(), 4 * sizeof(ParticleVertex)), 0) << i;
}

}  // namespace
