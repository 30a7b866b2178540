// The particle system with the random sequence seeded, on the CPU-only
// device: bursts and the emission window, Stop, clip ends, the particles'
// size, colour, direction and camera-facing squares, emission on a model's
// outline, the draw call, and descriptions that would divide by a zero
// period, overflow the quad index buffer or sort depths that are not numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/graphics/Particle.h"
#include "engine/graphics/cModelController.h"
#include "engine/graphics/cParticleSystem.h"
#include "model_support.h"
#include "engine/math/Random.h"
#include "engine/render/cCamera.h"
#include "engine/render/cTexture.h"
#include "platform/gpu/Image.h"
#include "platform/gpu/ImageDecode.h"
#include "tools/contentgen/ModelWriter.h"

namespace {

using namespace modeltest;
using platform::gpu::DrawRecord;
using platform::gpu::RenderState;

// Compares unequal even to itself, so the tests look for it with std::isnan and not with an
// equality check.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Burst 3 every 0.5 s in the window 0..2 of a looping clip "loop" of 2 s;
// particles live 1 s, fly up at 1 unit per second, size 10, no variation.
ParticleSystemData Fountain()
{
    // The window covers the whole looping clip, so emission depends on the period alone and 3 /
    // 0.5 x 1 s gives 6 particles alive. Tests keep the result in a variable that outlives the
    // system, because a system reads its description in place.
    ParticleSystemData d;
    d.burstCount = 3;
    d.emissionPeriod = 0.5f;
    d.windowStart = 0.0f;
    d.windowLength = 2.0f;
    d.lifetimeBase = 1.0f;
    // The speed in flight is ten times this value: 0.1 here becomes GetSpeed() 1.0, as the
    // exact-speed test checks.
    d.speedBase = 0.1f;
    d.sizeBase = 10.0f;
    d.spinScale = 1.0f;
    d.clips = {{"loop", 2.0f, true}, {"once", 2.5f, false}};
    return d;
}

// Runs the system for the given time in steps of dt; after each step the
// callback sees the time since the start and how many particles were born.
void RunFor(cParticleSystem& system, float seconds, float dt,
         const std::function<void(float time, size_t born)>& step = nullptr)
{
    // Rounds instead of truncating, as the float quotient can fall just below a whole number: 0.6
    // / 0.05 must give 12 steps, not 11.
    const int frames = int(std::lround(seconds / dt));
    for (int i = 1; i <= frames; ++i) {
        // Particles born this step are the ones not alive before it.
        std::vector<const Particle*> before(system.GetParticles().begin(), system.GetParticles().end());
        // The copy above has to be taken first, because this call removes dead particles, adds new
        // ones and sorts the list. A particle is then known by its address, wherever it has moved
        // to in the list.
        system.Update(dt);
        size_t born = 0;
        for (const Particle* p : system.GetParticles())
            born += std::find(before.begin(), before.end(), p) == before.end();
        // The time is worked out from the step number and not summed up, so rounding errors do not
        // pile up over hundreds of steps. A caller that gives no callback just advances the
        // system.
        if (step)
            step(float(i) * dt, born);
    }
}

class ParticleSystemTest : public NullGraphicsTest {
protected:
    void SetUp() override
    {
        NullGraphicsTest::SetUp();
        // Seeded after the base set-up and before the test body makes a system, so spreads,
        // variations and birth places repeat from run to run.
        SeedRandom(1);
    }
    // A shape: a quad of 200 x 100 around the model's origin.
    void MountOutline()
    {
        m_folder.Write("outline.model", contentgen::WriteModel(contentgen::TexturedQuad(-100, -50, 100, 50, 0, {})));
        Mount();
    }
    // A shape that stands across the plane its rays are cast in (the bursts
    // cast them in its plane z 0, where a flat quad's triangles lie along
    // them): the four walls round x -100..100, y -50..50, z -1..1.
    void MountWalls()
    {
        // Starts from the quad's description to keep its material and the rest of its set-up, then
        // replaces the box, vertices, indices and triangle count. These four must agree with one
        // another: 8 vertices, 24 indices, 8 triangles.
        contentgen::ModelDesc walls = contentgen::TexturedQuad(-100, -50, 100, 50, 0, {});
        walls.box = cBoundingBox(-100, -50, -1, 100, 50, 1);
        walls.vertexData.clear();
        const float corners[4][2] = {{-100, -50}, {-100, 50}, {100, 50}, {100, -50}};
        std::vector<contentgen::TexturedVertex> vertices;
        // Each corner adds its z -1 vertex and then its z 1 vertex, so corner c owns vertices 2c
        // and 2c + 1. The index loop below relies on this numbering.
        for (const auto& c : corners)
            for (float z : {-1.0f, 1.0f})
                vertices.push_back({c[0], c[1], z, 0xFFFFFFFF, 0, 0});
        contentgen::AppendVertices(walls, vertices);
        walls.indices.clear();
        for (uint16_t side = 0; side < 4; ++side) {
            // a and b are the low vertices of this corner and the next, and the remainder closes
            // the ring: side 3 has a = 6 and b = 0, giving the triangles 6, 7, 1 and 1, 0, 6.
            const uint16_t a = uint16_t(2 * side), b = uint16_t(2 * ((side + 1) % 4));
            walls.indices.insert(walls.indices.end(), {a, uint16_t(a + 1), uint16_t(b + 1), uint16_t(b + 1), b, a});
        }
        // Four walls of two triangles each; the count taken over from the flat quad would not
        // cover the 24 indices.
        walls.materials[0].triangleCount = 8;
        m_folder.Write("walls.model", contentgen::WriteModel(walls));
        Mount();
    }
    // Half a second of the system's looping clip, emitting from the shape
    // with the emitter at place.
    static void BurstFrom(cParticleSystem& system, cModelController* shape, const vector3& place)
    {
        // Shape and emitter matrix go in before the update, since the burst picks its birth places
        // from them as it happens. A null shape means birth at the emitter itself.
        system.SetShape(shape);
        matrix at;
        MatrixTranslation(at, place);
        system.SetEmitterMatrix(at);
        system.Play("loop");
        // One step as long as Fountain's period of 0.5 s, so exactly one burst comes out and the
        // callers can expect burstCount particles.
        system.Update(0.5f);
    }
};

TEST_F(ParticleSystemTest, BurstsEveryPeriodKeepAboutSixAlive)
{
    const ParticleSystemData d = Fountain();
    cParticleSystem system(d);
    EXPECT_FALSE(system.IsActive());
    // Room for four vertices a particle is set aside when the system is made, from the longest
    // lifetime, the burst and the period, before anything is emitted.
    EXPECT_EQ(system.GetVertexBuffer().GetCapacity(), 4u * 6u);  // (1 + 0) x 3 / 0.5 particles expected
    EXPECT_TRUE(system.GetVertexBuffer().IsDynamic());
    system.Play("loop");
    ASSERT_TRUE(system.IsActive());
    ASSERT_TRUE(system.IsLooping());

    int frames = 0, atSix = 0;
    size_t most = 0, fewest = 100;
    std::vector<float> births;
    RunFor(system, 6.0f, 1.0f / 60, [&](float time, size_t born) {
        if (born) {
            EXPECT_EQ(born, 3u) << time;
            births.push_back(time);
        }
        // Up to 2 s the population is still building, as the first burst comes at about 0.5 s and
        // the first deaths at about 1.5 s, so only the steady state is counted.
        if (time < 2.0f)
            return;
        const size_t n = system.GetParticles().size();
        ++frames;
        atSix += n == 6;
        most = std::max(most, n);
        fewest = std::min(fewest, n);
    });
    EXPECT_EQ(most, 6u);
    EXPECT_GE(fewest, 3u);
    // About 240 frames are counted, so at least 193 of them must show six particles. The rest
    // allow for frames between the death of an old burst and the birth of the next, when three are
    // left.
    EXPECT_GT(atSix, frames * 8 / 10);
    // 6 s hold 12 periods of 0.5 s. One fewer is accepted, because summed steps of 1/60 s can
    // carry the last burst past the end of the run.
    ASSERT_GE(births.size(), 11u);
    for (size_t i = 1; i < births.size(); ++i) {
        // The tolerance is slightly more than one frame of 1/60 s: a burst can happen only in an
        // update, so a gap may come out a frame longer or shorter.
        EXPECT_NEAR(births[i] - births[i - 1], 0.5f, 0.02f) << i;
    }
    // The clip time starts over in a looping clip, so after 6 s it must still lie inside the 2 s
    // clip.
    EXPECT_LT(system.GetClipTime(), 2.0f);
}

TEST_F(ParticleSystemTest, StopEmitsForAboutOneSecondMoreAndEndsTwoSecondsLater)
{
    const ParticleSystemData d = Fountain();
    cParticleSystem system(d);
    system.Play("loop");
    const float dt = 0.01f;
    RunFor(system, 3.0f, dt);
    system.Stop();
    EXPECT_FALSE(system.IsLooping());
    // Stop turns the loop into a last stretch of 2 s. A burst is held back once its particles
    // would outlive what remains, so with a lifetime of 1 s emission ends about halfway through.
    EXPECT_FLOAT_EQ(system.GetRemaining(), 2.0f);
    system.Stop();  // no longer looping: nothing changes
    EXPECT_FLOAT_EQ(system.GetRemaining(), 2.0f);

    // Starts below any possible time, so a run without births fails the lower bound instead of
    // passing unnoticed.
    float lastBirth = -1.0f;
    RunFor(system, 1.95f, dt, [&](float time, size_t born) {
        if (born)
            lastBirth = time;
    });
    EXPECT_GT(lastBirth, 0.5f);
    EXPECT_LE(lastBirth, 1.0f);
    EXPECT_TRUE(system.IsActive());
    // 1.95 s and 0.1 s together pass the 2 s that were left, so the system must end within these
    // ten steps and drop its particles with it.
    RunFor(system, 0.1f, dt);
    EXPECT_FALSE(system.IsActive());
    EXPECT_TRUE(system.GetParticles().empty());

    // An inactive system keeps still.
    RunFor(system, 1.0f, dt);
    EXPECT_TRUE(system.GetParticles().empty());
}

TEST_F(ParticleSystemTest, ClipsThatDoNotLoopEndAfterTheirLengthAndUnknownNamesAreIgnored)
{
    ParticleSystemData d = Fountain();
    d.clips.push_back({"loop", 1.0f, false});  // a later clip of a name wins
    cParticleSystem system(d);
    // Three descriptions but two names: clips are kept by name, and the later "loop" replaces both
    // the length and the loop flag of the earlier one.
    ASSERT_EQ(system.GetClips().size(), 2u);
    EXPECT_EQ(system.GetClips().at("loop").length, 1.0f);
    EXPECT_FALSE(system.GetClips().at("loop").loop);

    // An unknown name leaves the system as it was, here inactive, so nothing starts by accident.
    system.Play("nothing");
    EXPECT_FALSE(system.IsActive());
    system.Play("once");
    EXPECT_TRUE(system.IsActive());
    EXPECT_FALSE(system.IsLooping());
    EXPECT_FLOAT_EQ(system.GetRemaining(), 2.5f);
    // Steps of 1/64 s keep the sums exact. Bursts at 0.5 and 1.0 s; at 1.5 s
    // the particles born would outlive the clip (remaining 1.0 = their lifetime).
    const float dt = 1.0f / 64;
    size_t births = 0;
    // 160 steps of 1/64 s make exactly 2.5 s. The two bursts of 3 that fit give the 6 births.
    RunFor(system, 2.5f, dt, [&](float, size_t born) { births += born; });
    EXPECT_EQ(births, 6u);
    // With exactly nothing remaining the system is still active; it takes one step beyond the
    // length to end it. This edge can be tested because the sums are exact.
    EXPECT_TRUE(system.IsActive());
    RunFor(system, dt, dt);
    EXPECT_FALSE(system.IsActive());
    EXPECT_TRUE(system.GetParticles().empty());
}

TEST_F(ParticleSystemTest, AWindowInTheClipEmitsOnlyAroundItsTimes)
{
    ParticleSystemData d = Fountain();
    d.emissionPeriod = 0.1f;
    d.windowStart = 0.5f;
    d.windowLength = 0.2f;
    // Shorter than the period, so a burst has died before the next one comes and the births stay
    // easy to tell apart.
    d.lifetimeBase = 0.05f;
    cParticleSystem system(d);
    system.Play("loop");
    std::vector<float> birthClipTimes;
    int loopsWithBirths[3] = {0, 0, 0};
    RunFor(system, 6.0f, 0.01f, [&](float time, size_t born) {
        if (!born)
            return;
        birthClipTimes.push_back(system.GetClipTime());
        // The step at 6.0 s would give index 3, so it is held to the last of the three loops.
        loopsWithBirths[std::min(2, int(time / 2.0f))] = 1;
    });
    ASSERT_FALSE(birthClipTimes.empty());
    for (float t : birthClipTimes) {
        EXPECT_GE(t, 0.5f - 1e-4f);
        // The window ends at 0.7 s and a burst may follow up to one period of 0.1 s later. The
        // last 0.011 covers a step of 0.01 s and rounding.
        EXPECT_LE(t, 0.8f + 0.011f);
    }
    EXPECT_EQ(loopsWithBirths[0] + loopsWithBirths[1] + loopsWithBirths[2], 3);
}

TEST_F(ParticleSystemTest, SizeFactorGrowsAndShrinks)
{
    ParticleSystemData d = Fountain();
    d.lifetimeBase = 1.0f;
    struct Case {
        float grow, shrink, age, factor;
    };
    // While growing the factor is age / grow, 0.1 / 0.2 = 0.5; while shrinking it is the life left
    // / shrink, (1 - 0.9) / 0.2 = 0.5. A time of zero means no growing or shrinking and must not
    // divide, and past the lifetime of 1 s the factor is 0.
    const Case cases[] = {
        {0.2f, 0.0f, 0.1f, 0.5f}, {0.2f, 0.0f, 0.0f, 0.0f}, {0.2f, 0.0f, 0.5f, 1.0f}, {0.0f, 0.0f, 0.0f, 1.0f},
        {0.0f, 0.2f, 0.9f, 0.5f}, {0.0f, 0.2f, 0.8f, 1.0f}, {0.0f, 0.2f, 1.2f, 0.0f}, {0.0f, 0.0f, 1.5f, 0.0f},
    };
    for (const Case& c : cases) {
        d.growTime = c.grow;
        d.shrinkTime = c.shrink;
        Particle p;
        p.Init(d, IdentityMatrix, vector3());
        // For age 0 the factor is read straight after Init, without any update, so a new particle
        // must already be in a valid state.
        if (c.age > 0)
            p.Update(c.age);
        EXPECT_NEAR(p.GetSizeFactor(), c.factor, 1e-5f) << c.grow << " " << c.shrink << " " << c.age;
    }
}

TEST_F(ParticleSystemTest, AParticleOfAgeOneTenthWithGrowTimeOneFifthIsDrawnAtHalfItsSize)
{
    ParticleSystemData d = Fountain();
    d.growTime = 0.2f;
    d.speedBase = 0.0f;
    Particle p;
    matrix at;
    const vector3 place(100, 200, 5);
    MatrixTranslation(at, place);
    p.Init(d, at, vector3());
    EXPECT_TRUE(p.Update(0.1f));
    // This second update adds no time but rebuilds the square at age 0.1. After the first one
    // alone the square would still have the size of age 0, which is nothing while growing.
    EXPECT_TRUE(p.Update(0.0f));  // the square uses the age before the update
    const ParticleVertex* v = p.GetVertices();
    // No camera: the square lies in x-y, vertex 0 at the bottom left, then
    // clockwise; side 10 x 0.5 around the birth place.
    EXPECT_NEAR(v[0].x, 97.5f, 1e-4f);
    EXPECT_NEAR(v[0].y, 197.5f, 1e-4f);
    EXPECT_NEAR(v[1].x, 97.5f, 1e-4f);
    EXPECT_NEAR(v[1].y, 202.5f, 1e-4f);
    EXPECT_NEAR(v[2].x, 102.5f, 1e-4f);
    EXPECT_NEAR(v[2].y, 202.5f, 1e-4f);
    EXPECT_NEAR(v[3].x, 102.5f, 1e-4f);
    EXPECT_NEAR(v[3].y, 197.5f, 1e-4f);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(v[i].z, 5.0f);
    }
    // u runs against x: the left vertices have u 1 and the right ones u 0, while v is 1 at the
    // bottom. Changing the vertex order means changing this table with it.
    const float uv[4][2] = {{1, 1}, {1, 0}, {0, 0}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(v[i].u, uv[i][0]);
        EXPECT_EQ(v[i].v, uv[i][1]);
    }
    // Without a camera the depth is the plain z of the square, the same value its first vertex
    // carries.
    EXPECT_FLOAT_EQ(p.GetDepth(), 5.0f);
}

TEST_F(ParticleSystemTest, SquaresFaceTheCurrentCameraAndTurnByTheirAngle)
{
    ParticleSystemData d = Fountain();
    d.speedBase = 0.0f;
    d.angleBase = kPi / 2;
    Particle p;
    p.Init(d, IdentityMatrix, vector3());
    EXPECT_FLOAT_EQ(p.GetAngle(), kPi / 2);
    p.Update(0.5f);
    // Turned a quarter about +z: vertex 0 goes from (-5, -5) to (5, -5).
    EXPECT_NEAR(p.GetVertices()[0].x, 5.0f, 1e-4f);
    EXPECT_NEAR(p.GetVertices()[0].y, -5.0f, 1e-4f);

    // A camera turned a quarter about y: its right is the world's z.
    cCamera camera;
    matrix turn;
    MatrixRotationY(turn, kPi / 2);
    camera.SetView(turn);
    // The camera has to be current before the update below, because the square's corners are built
    // from its axes during Update and not when drawing.
    cGraphics::GetInstance()->SetCurrentCamera(&camera);
    d.angleBase = 0.0f;
    Particle q;
    q.Init(d, IdentityMatrix, vector3());
    q.Update(0.5f);
    const ParticleVertex* v = q.GetVertices();
    // Vertex 0 to vertex 2 is the square's diagonal, one side along right and one along up. With
    // right lying along the world's z, the 10 units of width show up in z and none in x. The sign
    // in z is left open by the absolute value.
    EXPECT_NEAR(v[2].x - v[0].x, 0.0f, 1e-4f);
    EXPECT_NEAR(std::fabs(v[2].z - v[0].z), 10.0f, 1e-4f);
    EXPECT_NEAR(v[2].y - v[0].y, 10.0f, 1e-4f);
    // The camera is a local variable, so the graphics singleton must let go of it before it is
    // destroyed. A later test also expects that no camera is current.
    cGraphics::GetInstance()->ForgetCamera(&camera);
}

TEST_F(ParticleSystemTest, TurningTheSquaresAxesMatchesTheRotationMatrixAboutTheViewDirection)
{
    struct Case {
        vector3 right, up, forward;
        float angle, scale;
    };
    const Case cases[] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 0.3f, 2.0f},
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, -2.5f, 0.5f},
        {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}, 1.0f, 3.0f},                 // turned about y
        {{0.8f, 0.6f, 0}, {-0.6f, 0.8f, 0}, {0, 0, 2.0f}, 4.0f, 1.0f},  // a forward that is not unit length
        {{1, 0, 0}, {0, 0.6f, 0.8f}, {0, -0.8f, 0.6f}, 10.0f, 7.0f},
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 0}, 1.0f, 2.0f},                  // no axis: no turn
    };
    for (const Case& c : cases) {
        const ParticleAxes axes(c.right, c.up, c.forward);
        vector3 right, up;
        // Turn gives both axes already turned and scaled, ready for the corners. The matrix only
        // turns, so the expected axes are multiplied by the scale afterwards. Angles beyond half a
        // turn and beyond a full one, such as 4 and 10, need no reduction by the caller.
        axes.Turn(c.angle, c.scale, right, up);
        matrix turn;
        MatrixRotationAxis(turn, c.forward, c.angle);
        vector3 expectedRight, expectedUp;
        Vec3TransformNormal(expectedRight, c.right, turn);
        Vec3TransformNormal(expectedUp, c.up, turn);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(right[i], expectedRight[i] * c.scale, 1e-5f) << c.angle << " " << i;
            EXPECT_NEAR(up[i], expectedUp[i] * c.scale, 1e-5f) << c.angle << " " << i;
        }
    }
}

TEST_F(ParticleSystemTest, ColourKeysAndTheirAbsence)
{
    ParticleSystemData d = Fountain();
    {
        Particle p;
        p.Init(d, IdentityMatrix, vector3());
        p.Update(0.5f);
        EXPECT_EQ(p.GetColour(), 0xFFFFFFFFu);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(p.GetVertices()[i].colour, 0xFFFFFFFFu);
        }
    }
    // Opaque red at birth, half-transparent blue at half life, green at 0.9.
    d.colourKeys = {{0.0f, {1, 1, 0, 0}}, {0.5f, {0.5f, 0, 0, 1}}, {0.9f, {1, 0, 1, 0}}};
    struct Case {
        float age;
        uint32_t colour;
    };
    // At 0.25, halfway between the first two keys, alpha is 0.75 x 255 = 191.25, cut to BF, and
    // red 127.5, cut to 7F: the parts are truncated, not rounded. At 0.95, past the last key, the
    // last colour holds.
    const Case cases[] = {{0.0f, 0xFFFF0000}, {0.25f, 0xBF7F007F}, {0.5f, 0x7F0000FF}, {0.7f, 0xBF007F7F},
                          {0.95f, 0xFF00FF00}};
    for (const Case& c : cases) {
        Particle p;
        p.Init(d, IdentityMatrix, vector3());
        p.Update(c.age);
        EXPECT_EQ(p.GetColour(), c.colour) << c.age;
        // One update is enough here: the vertices' colour follows the age after the update,
        // whereas their size follows the age before it.
        EXPECT_EQ(p.GetVertices()[3].colour, c.colour) << c.age;
    }
}

TEST_F(ParticleSystemTest, AParticleLivingLessThanTheBaseReachesItsLastKeyOnlyBelowItsShareOfTheLongestLife)
{
    ParticleSystemData d = Fountain();
    d.lifetimeBase = 1.0f;
    d.lifetimeVariation = 0.5f;
    d.colourKeys = {{0.0f, {1, 1, 1, 1}}, {0.6f, {1, 0, 0, 0}}};
    int shortLived = 0, longLived = 0;
    for (int i = 0; i < 40; ++i) {
        Particle p;
        p.Init(d, IdentityMatrix, vector3());
        const float lifetime = p.GetLifetime();
        // Update returns false once the particle's life is over, which leaves the colour of its
        // last step to be read.
        while (p.Update(0.01f)) {
        }
        // Colour at death: fraction age / 1.5 for short lives, age / lifetime otherwise.
        const float share = lifetime < d.lifetimeBase ? lifetime / 1.5f : 1.0f;
        // Shares within 0.02 of the key are left unchecked, since the last step of 0.01 s may
        // carry the age slightly past the lifetime or stop just before the key.
        if (share > 0.6f + 0.02f) {
            EXPECT_EQ(p.GetColour(), 0xFF000000u) << lifetime;
        } else if (share < 0.6f - 0.02f) {
            EXPECT_NE(p.GetColour(), 0xFF000000u) << lifetime;
        }
        (lifetime < d.lifetimeBase ? shortLived : longLived)++;
    }
    // Both kinds have to turn up among the 40, or one half of the rule would go untested.
    EXPECT_GT(shortLived, 5);
    EXPECT_GT(longLived, 5);
}

TEST_F(ParticleSystemTest, AStandingEmitterNeverSendsParticlesDownwardsAMovingOneCarriesThemAlong)
{
    ParticleSystemData d = Fountain();
    d.burstCount = 200;
    d.polarAngle = kPi / 2;
    d.polarSpread = kPi;  // every way round
    d.azimuthSpread = kPi;
    d.emissionPeriod = 0.1f;
    cParticleSystem system(d);
    matrix at;
    vector3 place(500, 400, 0);
    MatrixTranslation(at, place);
    system.SetEmitterMatrix(at);
    system.Play("loop");
    system.Update(0.1f);
    ASSERT_EQ(system.GetParticles().size(), 200u);
    bool sideways = false;
    for (const Particle* p : system.GetParticles()) {
        // The spread covers every direction, so about half of the velocities would point down if
        // the system did not keep them up. Moving the emitter from its initial matrix to place
        // before the first burst does not count as movement either.
        EXPECT_GE(p->GetVelocity().y, 0.0f);
        sideways |= std::fabs(p->GetVelocity().x) > 0.5f;
        EXPECT_EQ(p->GetSpawn(), place);
    }
    EXPECT_TRUE(sideways);

    // Same place again: still upwards.
    system.Update(0.1f);
    for (const Particle* p : system.GetParticles()) {
        EXPECT_GE(p->GetVelocity().y, 0.0f);
    }

    // Moved straight down since the last burst: the new particles go down,
    // spread along the way the emitter came.
    place.y -= 100;
    // The new matrix takes effect at the next burst, which compares it with where the emitter
    // stood at the burst before.
    MatrixTranslation(at, place);
    system.SetEmitterMatrix(at);
    // The earlier particles live for 1 s and are still in the list with their upward velocities,
    // so they have to be told apart from the new burst.
    std::vector<const Particle*> before(system.GetParticles().begin(), system.GetParticles().end());
    system.Update(0.1f);
    int fresh = 0;
    for (const Particle* p : system.GetParticles()) {
        if (std::find(before.begin(), before.end(), p) != before.end())
            continue;
        ++fresh;
        EXPECT_LE(p->GetVelocity().y, 0.0f);
        // The emitter moved 100 units, so a birth place spread along that way can lie at most that
        // far from the emitter.
        EXPECT_LE(std::fabs(p->GetOffset().y), 100.0f);
    }
    EXPECT_EQ(fresh, 200);
}

TEST_F(ParticleSystemTest, ShapeEmissionBirthsParticlesInsideTheModelsOutline)
{
    MountOutline();
    cModelController shape{cModelRef("outline")};
    ASSERT_NE(shape.GetModel(), nullptr);

    ParticleSystemData d = Fountain();
    d.burstCount = 300;
    cParticleSystem system(d);
    const vector3 place(500, 300, 7);
    BurstFrom(system, &shape, place);
    ASSERT_EQ(system.GetParticles().size(), 300u);
    int far = 0;
    for (const Particle* p : system.GetParticles()) {
        const vector3 offset = p->GetSpawn() - place;
        EXPECT_LE(std::fabs(offset.x), 100.0f + 1e-3f);
        EXPECT_LE(std::fabs(offset.y), 50.0f + 1e-3f);
        // The shape's plane z 0 ends up at the emitter's z of 7, so the births take their depth
        // from the emitter and stay in the plane of the picture.
        EXPECT_EQ(offset.z, 0.0f);
        // Counts births beyond 60 units sideways, farther than the outline's half height of 50.
        // More than 20 of the 300 show that the births follow the wide shape and do not gather in
        // a circle round its middle.
        far += std::fabs(offset.x) > 60.0f;
        EXPECT_GE(p->GetVelocity().y, 0.0f);
    }
    EXPECT_GT(far, 20);

    // A shape without a model emits at the emitter.
    cModelController empty;
    cParticleSystem plain(d);
    BurstFrom(plain, &empty, place);
    ASSERT_EQ(plain.GetParticles().size(), 300u);
    for (const Particle* p : plain.GetParticles()) {
        EXPECT_EQ(p->GetSpawn(), place);
    }
}

// The random-position setting cleared: every particle of a shape's burst is
// born on the shape's outline, where the shape's ray test (a ray from a
// circle round the shape towards its middle) meets it; set (as made) they
// are born anywhere between the middle and that point.
TEST_F(ParticleSystemTest, WithoutRandomPositionsAShapesBurstIsBornOnItsOutline)
{
    MountWalls();
    cModelController shape{cModelRef("walls")};
    ASSERT_NE(shape.GetModel(), nullptr);
    // Half the diagonal of the 200 x 100 box, about 111.8: the circle that passes through its
    // corners, so a ray starting on it begins outside the walls or at a corner.
    const float radius = 0.5f * std::sqrt(200.0f * 200.0f + 100.0f * 100.0f);
    ParticleSystemData d = Fountain();
    d.burstCount = 200;
    const vector3 place(500, 300, 7);
    for (bool random : {true, false}) {
        cParticleSystem system(d);
        EXPECT_TRUE(system.IsRandomPosition()) << "as made";
        // Set before the burst, because a particle's birth place is settled when it is emitted.
        system.SetRandomPosition(random);
        BurstFrom(system, &shape, place);
        ASSERT_EQ(system.GetParticles().size(), 200u);
        int onOutline = 0, born = 0;
        for (const Particle* p : system.GetParticles()) {
            vector3 way = p->GetSpawn() - place;
            const float distance = Vec3Length(way);
            if (distance == 0.0f)
                continue;  // the ray missed: born at the emitter
            ++born;
            Vec3Normalize(way);
            Ray ray;
            // Rebuilds a ray from the circle to the middle through this birth place. The shape's
            // ray test works round the model's origin, which is why place was taken off first.
            ray.origin = way * radius;
            ray.direction = -way * radius;
            vector3 hit;
            ASSERT_TRUE(shape.IntersectRay(ray, hit));
            EXPECT_LE(distance, Vec3Length(hit) * 1.001f);
            // Within a thousandth of the distance to the wall counts as on the outline, which
            // absorbs rounding in the second ray test.
            onOutline += distance > Vec3Length(hit) * 0.999f;
        }
        // Particles whose ray missed were skipped above, so enough of the 200 must remain for the
        // counts below to mean anything.
        ASSERT_GT(born, 20);
        if (random) {
            EXPECT_LT(onOutline, born / 4) << "anywhere inside";
        } else {
            EXPECT_EQ(onOutline, born) << "every one on the outline";
        }
    }
}

// The exact-speed setting: every particle flies at the description's speed
// (x 10) without its variation; off (as made) the speeds vary.
TEST_F(ParticleSystemTest, AnExactSpeedLeavesOutTheSpeedsVariation)
{
    ParticleSystemData d = Fountain();
    d.burstCount = 50;
    d.speedVariation = 0.5f;
    for (bool exact : {false, true}) {
        cParticleSystem system(d);
        EXPECT_FALSE(system.IsExactSpeed()) << "as made";
        system.SetExactSpeed(exact);
        BurstFrom(system, nullptr, vector3(0, 0, 0));
        ASSERT_EQ(system.GetParticles().size(), 50u);
        // Both start far outside the possible speeds, so the first particle replaces them.
        float lowest = 1e9f, highest = -1e9f;
        for (const Particle* p : system.GetParticles()) {
            lowest = std::min(lowest, p->GetSpeed());
            highest = std::max(highest, p->GetSpeed());
        }
        if (exact) {
            // The base of 0.1 times 10 is 1.0 for all 50 particles, so the lowest and the highest
            // speed are the same.
            EXPECT_FLOAT_EQ(lowest, 1.0f);
            EXPECT_FLOAT_EQ(highest, 1.0f);
        } else {
            // The variation of 0.5 is also times 10 and much wider than these bounds, so among 50
            // particles some must fall on either side.
            EXPECT_LT(lowest, 0.9f);
            EXPECT_GT(highest, 1.1f);
        }
    }
}

TEST_F(ParticleSystemTest, ParticlesAreSortedByTheirFirstVertexDepthEvenWhenSomeAreNotNumbers)
{
    ParticleSystemData d = Fountain();
    d.burstCount = 60;
    d.polarAngle = kPi / 2;
    d.polarSpread = 1.0f;
    d.azimuthSpread = kPi;  // depths spread both ways
    d.speedBase = 5.0f;
    cParticleSystem system(d);
    system.Play("loop");
    RunFor(system, 0.6f, 0.05f);
    // In 0.6 s only the burst at 0.5 s has happened, so the list holds one burst of 60 that has
    // flown for a short while and spread in depth.
    ASSERT_EQ(system.GetParticles().size(), 60u);
    const auto& list = system.GetParticles();
    for (size_t i = 1; i < list.size(); ++i) {
        EXPECT_LE(list[i - 1]->GetVertices()[0].z, list[i]->GetVertices()[0].z);
    }

    // Sizes that are not numbers make every depth NaN: the sort still
    // keeps every particle.
    ParticleSystemData broken = d;
    // The size goes into every corner of the square, so a NaN size makes the first vertex's depth
    // NaN too. Comparing such depths with a plain less-than breaks the ordering std::sort
    // requires, with undefined results.
    broken.sizeBase = kNaN;
    broken.burstCount = 40;
    cParticleSystem bad(broken);
    bad.Play("loop");
    RunFor(bad, 0.6f, 0.05f);
    ASSERT_EQ(bad.GetParticles().size(), 40u);
    EXPECT_TRUE(std::isnan(bad.GetParticles()[0]->GetVertices()[0].z));
}

TEST_F(ParticleSystemTest, ParticlesOfOneDepthStayInTheOrderTheyWereBorn)
{
    // Straight up from one point, squares unturned under no camera: every
    // first vertex at depth 0. Bursts born among the living go after them.
    ParticleSystemData d = Fountain();
    d.burstCount = 5;
    d.emissionPeriod = 0.1f;
    d.lifetimeBase = 0.45f;
    // Far longer than the 2 s clip, so the window never closes and bursts follow one another
    // without a gap.
    d.windowLength = 100.0f;
    cParticleSystem system(d);
    system.Play("loop");
    size_t most = 0;
    RunFor(system, 1.5f, 1.0f / 60, [&](float time, size_t) {
        const auto& list = system.GetParticles();
        most = std::max(most, list.size());
        for (size_t i = 1; i < list.size(); ++i) {
            ASSERT_EQ(list[i]->GetVertices()[0].z, 0.0f);
            // Older particles must come first, so ages may only fall or stay equal along the list.
            // An order that changed among equal depths would make overlapping squares flicker. A
            // failure here leaves this callback, not the test.
            ASSERT_GE(list[i - 1]->GetAge(), list[i]->GetAge()) << time << " s, " << i;
        }
    });
    // Four bursts of 5 alive at once, possible as the lifetime of 0.45 s spans four periods of 0.1
    // s. Without this overlap the order between bursts would not have been tested.
    EXPECT_GE(most, 20u);
}

TEST_F(ParticleSystemTest, DepthSortPutsNumbersFirstAndKeepsEveryParticle)
{
    ParticleSystemData good = Fountain();
    good.speedBase = 5.0f;
    good.polarAngle = kPi / 2;
    good.azimuthSpread = kPi;
    ParticleSystemData broken = good;
    broken.sizeBase = kNaN;
    std::vector<std::unique_ptr<Particle>> owned;
    std::vector<Particle*> list;
    for (int i = 0; i < 300; ++i) {
        owned.push_back(std::make_unique<Particle>());
        // Indices 0, 3, 6 and so on get the NaN size, which mixes 100 particles without a depth
        // among 200 with one. The update that follows is what builds the vertices the sort reads.
        owned.back()->Init(i % 3 == 0 ? broken : good, IdentityMatrix, vector3());
        owned.back()->Update(0.1f);
        list.push_back(owned.back().get());
    }
    cParticleSystem::SortByDepth(list);
    ASSERT_EQ(list.size(), 300u);
    std::vector<Particle*> kept = list, all;
    for (auto& p : owned)
        all.push_back(p.get());
    // Sorting both lists by address makes them comparable whatever order the depth sort chose;
    // equal lists mean that no particle was lost or doubled.
    std::sort(kept.begin(), kept.end());
    std::sort(all.begin(), all.end());
    EXPECT_EQ(kept, all);
    size_t numbers = 0;
    // Counts the run of real depths at the front. It reaches 200 only if no NaN stands among them.
    while (numbers < list.size() && !std::isnan(list[numbers]->GetVertices()[0].z))
        ++numbers;
    EXPECT_EQ(numbers, 200u);
    for (size_t i = 1; i < numbers; ++i) {
        EXPECT_LE(list[i - 1]->GetVertices()[0].z, list[i]->GetVertices()[0].z);
    }
    for (size_t i = numbers; i < list.size(); ++i) {
        EXPECT_TRUE(std::isnan(list[i]->GetVertices()[0].z));
    }
}

TEST_F(ParticleSystemTest, DepthSortOfListsNearlyInOrderKeepsEveryParticleOnceInOrder)
{
    // Lists mostly in order with a few keys out of place, the ones set apart
    // merged back (by moving the kept ones between them), or too many.
    const auto ascending = [](int n, float step) {
        std::vector<float> z;
        for (int i = 0; i < n; ++i)
            z.push_back(step * float(i));
        return z;
    };
    struct Case {
        const char* name;
        std::vector<float> depths;
    };
    std::vector<Case> cases;
    std::vector<float> z = ascending(300, 0.5f);
    // Moves the last element to the front: 149.5 comes first and the other 299 stay in order
    // behind it.
    std::rotate(z.begin(), z.end() - 1, z.end());
    cases.push_back({"the deepest first", z});
    z = ascending(300, 0.5f);
    // The other way round: depth 0 goes to the end, so a single element has to travel the whole
    // length of the list.
    std::rotate(z.begin(), z.begin() + 1, z.end());
    cases.push_back({"the nearest last", z});
    z = ascending(300, 1.0f);
    // Depth 21 becomes 16, for example, and then equals the element five places before it, so
    // merging has to cope with equal keys.
    for (size_t i = 0; i < z.size(); i += 7)
        z[i] = std::floor(z[i] / 16.0f) * 16.0f;  // equal to others, far back
    cases.push_back({"every seventh back among equal depths", z});
    z = ascending(300, 0.25f);
    // Swaps the pairs 5 and 6, 14 and 15, and so on. The bound i + 1 keeps the second of a pair
    // inside the list.
    for (size_t i = 5; i + 1 < z.size(); i += 9)
        std::swap(z[i], z[i + 1]);
    cases.push_back({"neighbours swapped", z});
    z = ascending(300, 0.5f);
    std::reverse(z.begin(), z.end());
    cases.push_back({"reversed", z});
    // A few dozen: sorted by insertion, equal depths side by side.
    z = ascending(45, 0.5f);
    std::reverse(z.begin(), z.end());
    cases.push_back({"a few dozen reversed", z});
    z = ascending(45, 1.0f);
    for (size_t i = 0; i < z.size(); i += 3)
        z[i] = std::floor(z[i] / 8.0f) * 8.0f;
    std::reverse(z.begin(), z.end());
    cases.push_back({"a few dozen reversed among equal depths", z});

    ParticleSystemData d = Fountain();
    // Without speed a particle stays at the depth its matrix gave it, so the update builds the
    // square exactly there.
    d.speedBase = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::unique_ptr<Particle>> owned;
        std::vector<Particle*> list;
        for (float depth : c.depths) {
            matrix at;
            MatrixTranslation(at, vector3(0, 0, depth));
            owned.push_back(std::make_unique<Particle>());
            owned.back()->Init(d, at, vector3());
            owned.back()->Update(0.1f);
            list.push_back(owned.back().get());
        }
        cParticleSystem::SortByDepth(list);
        ASSERT_EQ(list.size(), c.depths.size());
        // A set keeps one copy of each pointer, so an equal size shows that none stands in the
        // list twice. The length alone would not notice one particle overwritten by another.
        const std::set<Particle*> distinct(list.begin(), list.end());
        EXPECT_EQ(distinct.size(), list.size());
        std::vector<float> sorted = c.depths;
        std::sort(sorted.begin(), sorted.end());
        for (size_t i = 0; i < list.size(); ++i) {
            ASSERT_EQ(list[i]->GetVertices()[0].z, sorted[i]) << i;
        }
    }
}

TEST_F(ParticleSystemTest, PeriodsOfZeroOrLessNeitherDivideNorStopTheSystem)
{
    struct Case {
        float period;
        bool emitsEveryFrame;
    };
    // A period of zero or less is always over and emits in each update. NaN and infinity are never
    // reached by the timer, so they emit nothing.
    const Case cases[] = {{0.0f, true}, {-1.0f, true}, {kNaN, false}, {std::numeric_limits<float>::infinity(), false}};
    for (const Case& c : cases) {
        ParticleSystemData d = Fountain();
        d.emissionPeriod = c.period;
        cParticleSystem system(d);
        // The expected number alive comes from a division by the period, which gives nothing
        // usable here: 3 / 0 is infinite and 3 / -1 negative. No room is set aside in advance.
        EXPECT_EQ(system.GetVertexBuffer().GetCapacity(), 0u) << c.period;
        system.Play("loop");
        size_t births = 0;
        RunFor(system, 0.1f, 0.01f, [&](float, size_t born) { births += born; });
        // Ten steps of 0.01 s with 3 particles each make the 30.
        EXPECT_EQ(births, c.emitsEveryFrame ? 30u : 0u) << c.period;
    }
}

TEST_F(ParticleSystemTest, LiveParticlesNeverExceedWhatTheQuadIndexBufferAddresses)
{
    ParticleSystemData d = Fountain();
    // Lifetime x burst / period is about 2 x 10^17 here, far beyond a 32-bit count, so it has to
    // be limited before it becomes a buffer size.
    d.burstCount = 0x7FFFFFFF;
    d.emissionPeriod = 1e-6f;
    d.lifetimeBase = 100.0f;
    cParticleSystem system(d);
    EXPECT_EQ(system.GetVertexBuffer().GetCapacity(), 4u * cParticleSystem::kMaxParticles);
    system.Play("loop");
    system.Update(0.01f);
    // The first update may already fill the system; the second asks for another burst when there
    // is no room left, and the number must stay at the limit.
    system.Update(0.01f);
    EXPECT_EQ(system.GetParticles().size(), cParticleSystem::kMaxParticles);

    cGraphics::GetInstance()->BeginFrame();
    Device().SetDrawRecording(true);
    system.Draw();
    const std::vector<DrawRecord> records = Device().GetDrawRecords();
    Device().SetDrawRecording(false);
    cGraphics::GetInstance()->EndFrame();
    ASSERT_EQ(records.size(), 1u);
    // Four vertices and two triangles a particle, in one call: at the limit the shared quad index
    // buffer still covers the whole draw.
    EXPECT_EQ(records[0].call.numVertices, 4u * cParticleSystem::kMaxParticles);
    EXPECT_EQ(records[0].call.primitiveCount, 2u * cParticleSystem::kMaxParticles);
}

TEST_F(ParticleSystemTest, ClipsOfLengthZeroKeepTheClipTimeANumber)
{
    ParticleSystemData d = Fountain();
    // Wrapping the clip time by a length of 0 would take a remainder by zero, which is NaN, and
    // that would spread to later window checks. The time has to stay at 0 while emission goes on.
    d.clips = {{"flash", 0.0f, true}, {"never", -1.0f, true}};
    d.emissionPeriod = 0.05f;
    for (const char* clip : {"flash", "never"}) {
        cParticleSystem system(d);
        system.Play(clip);
        size_t births = 0;
        RunFor(system, 1.0f, 0.01f, [&](float, size_t born) { births += born; });
        EXPECT_EQ(system.GetClipTime(), 0.0f) << clip;
        EXPECT_GT(births, 0u) << clip;
    }
}

TEST_F(ParticleSystemTest, UpdatesBeforeAnyCameraUseTheIdentityAxes)
{
    // Holds as long as tests that set a camera also make the singleton forget it.
    ASSERT_EQ(cGraphics::GetInstance()->GetCurrentCamera(), nullptr);
    cGraphics::GetInstance()->BeginFrame();  // a new frame has no camera yet
    const ParticleAxes axes = ParticleAxes::OfCurrentCamera();
    EXPECT_EQ(axes.Right(), vector3(1, 0, 0));
    EXPECT_EQ(axes.Up(), vector3(0, 1, 0));
    EXPECT_EQ(axes.Forward(), vector3(0, 0, 1));
    const ParticleSystemData d = Fountain();
    cParticleSystem system(d);
    system.Play("loop");
    system.Update(0.5f);
    ASSERT_EQ(system.GetParticles().size(), 3u);
    cGraphics::GetInstance()->EndFrame();
}

TEST_F(ParticleSystemTest, DrawCopiesTheSquaresInListOrderWithTheTextureAndWithoutDepthTest)
{
    std::string png;
    ASSERT_TRUE(platform::gpu::EncodePng(platform::gpu::Image(8, 8, 0xFFFFFFFF), true, png));
    // The file is written as Spark.png and asked for as "spark", so the lookup must ignore case
    // and the extension.
    m_folder.Write("Spark.png", png);
    Mount();
    ParticleSystemData d = Fountain();
    d.textureName = "spark";
    d.burstCount = 5;
    cParticleSystem system(d);
    ASSERT_NE(system.GetTexture(), nullptr);
    ASSERT_NE(system.GetTexture()->GetTexture(), nullptr);
    system.Play("loop");
    system.Update(0.5f);
    ASSERT_EQ(system.GetParticles().size(), 5u);

    cGraphics* g = cGraphics::GetInstance();
    g->BeginFrame();
    matrix world;
    const vector3 shift(3, 4, 5);
    MatrixTranslation(world, shift);
    // Any matrix but the identity will do: the squares are already in world coordinates, and Draw
    // has to replace this one or they would be shifted by (3, 4, 5).
    cGraphics::SetWorldMatrix(world);
    ASSERT_TRUE(g->GetDepthTest());
    Device().SetDrawRecording(true);
    system.Draw();
    // Each record keeps the state as it was at the draw call, so the depth test can be seen
    // switched off there although Draw has turned it on again by now.
    const std::vector<DrawRecord> records = Device().GetDrawRecords();
    Device().SetDrawRecording(false);
    EXPECT_TRUE(g->GetDepthTest());  // restored
    EXPECT_EQ(Device().GetState().Get(RenderState::ZEnable), 1u);
    g->EndFrame();

    ASSERT_EQ(records.size(), 1u);
    const DrawRecord& r = records[0];
    EXPECT_TRUE(r.call.indexed);
    EXPECT_EQ(r.call.numVertices, 20u);
    EXPECT_EQ(r.call.primitiveCount, 10u);
    EXPECT_EQ(r.state.Get(RenderState::ZEnable), 0u);
    EXPECT_EQ(r.state.indices, g->GetQuadIndexBuffer().GetBuffer().get());
    EXPECT_EQ(r.state.stream, system.GetVertexBuffer().GetBuffer().get());
    EXPECT_EQ(r.state.fvf, kParticleVertexFormat);
    EXPECT_EQ(r.state.texture[0], system.GetTexture()->GetTexture()->GetTexture().get());
    for (int stage = 1; stage < 8; ++stage) {
        EXPECT_EQ(r.state.texture[stage], nullptr) << stage;
    }
    EXPECT_EQ(cGraphics::GetWorldMatrix(), IdentityMatrix);

    std::vector<ParticleVertex> drawn(20);
    // Reads back 5 squares of 4 vertices from the buffer itself. Vertex 4i + k must be corner k of
    // particle i, since the depth sort has an effect only if the list's order reaches the buffer.
    ASSERT_EQ(system.GetVertexBuffer().GetBuffer()->ReadData(0, 20 * sizeof(ParticleVertex), drawn.data()),
              platform::gpu::Result::Ok);
    for (size_t i = 0; i < 5; ++i)
        for (size_t k = 0; k < 4; ++k) {
            const ParticleVertex& a = drawn[4 * i + k];
            const ParticleVertex& b = system.GetParticles()[i]->GetVertices()[k];
            EXPECT_EQ(a.x, b.x);
            EXPECT_EQ(a.y, b.y);
            EXPECT_EQ(a.z, b.z);
            EXPECT_EQ(a.colour, b.colour);
            EXPECT_EQ(a.u, b.u);
            EXPECT_EQ(a.v, b.v);
        }

    // An inactive system still draws what it holds; an empty one draws
    // nothing, but still sets its texture stages and the identity world, so
    // whatever is drawn next does not inherit the previous drawing's.
    system.Stop();
    // Cuts short the 2 s that Stop leaves. The system does not end at once but in its next update,
    // so the draw before that still shows the five squares.
    system.SetLength(0.0f);
    system.SetLoop(false);
    g->BeginFrame();
    Device().SetDrawRecording(true);
    system.Draw();
    EXPECT_EQ(Device().GetDrawRecords().size(), 1u);
    system.Update(0.1f);
    EXPECT_FALSE(system.IsActive());
    // Removes the draw made above, so that the check below sees only what the empty system does.
    Device().ClearDrawRecords();
    cGraphics::SetWorldMatrix(world);
    // Leaves the state wrong on purpose: no texture on stage 0, one on stage 1 and a shifted
    // world. The empty system's Draw has to put all three right without a draw call.
    cTexture::ClearStage(0);
    system.GetTexture()->GetTexture()->Apply(1);
    system.Draw();
    EXPECT_TRUE(Device().GetDrawRecords().empty());
    Device().SetDrawRecording(false);
    EXPECT_EQ(cGraphics::GetWorldMatrix(), IdentityMatrix);
    EXPECT_EQ(Device().GetState().texture[0], system.GetTexture()->GetTexture()->GetTexture().get());
    EXPECT_EQ(Device().GetState().texture[1], nullptr);
    g->EndFrame();
}

TEST_F(ParticleSystemTest, DrawingInTurnDrawsEachRunOfOneTextureInOneCallWithEverySystemsSquares)
{
    std::string png;
    ASSERT_TRUE(platform::gpu::EncodePng(platform::gpu::Image(8, 8, 0xFFFFFFFF), true, png));
    m_folder.Write("Spark.png", png);
    m_folder.Write("Ember.png", png);
    Mount();
    // Runs: spark (5 + 3), ember (2), spark (an empty one and 4). Each
    // system reads its description in place.
    const std::pair<const char*, int32_t> made[5] = {{"spark", 5}, {"spark", 3}, {"ember", 2}, {"spark", 0}, {"spark", 4}};
    // A fixed array, so the descriptions stay at their addresses while the systems refer to them.
    ParticleSystemData descriptions[5];
    std::vector<std::unique_ptr<cParticleSystem>> owned;
    for (int k = 0; k < 5; ++k) {
        descriptions[k] = Fountain();
        descriptions[k].textureName = made[k].first;
        descriptions[k].burstCount = made[k].second;
        owned.push_back(std::make_unique<cParticleSystem>(descriptions[k]));
        // The system with a burst of 0 is left unplayed and holds no particles; it tests that an
        // empty system does not break a run of its texture.
        if (made[k].second > 0) {
            owned.back()->Play("loop");
            owned.back()->Update(0.5f);
        }
    }
    std::vector<cParticleSystem*> systems;
    for (auto& s : owned)
        systems.push_back(s.get());
    ASSERT_EQ(systems[1]->GetParticles().size(), 3u);
    ASSERT_TRUE(systems[3]->GetParticles().empty());
    const platform::gpu::Texture* sparkTexture = systems[0]->GetTexture()->GetTexture()->GetTexture().get();
    const platform::gpu::Texture* emberTexture = systems[2]->GetTexture()->GetTexture()->GetTexture().get();
    // Both files hold the same picture, yet they must be two textures, or the runs below would
    // join into one.
    ASSERT_NE(sparkTexture, emberTexture);

    cGraphics* g = cGraphics::GetInstance();
    cVertexBuffer buffer;
    g->BeginFrame();
    Device().SetDrawRecording(true);
    cParticleSystem::DrawInTurn(systems, buffer);
    const std::vector<DrawRecord> records = Device().GetDrawRecords();
    Device().SetDrawRecording(false);
    EXPECT_TRUE(g->GetDepthTest());
    g->EndFrame();
    ASSERT_EQ(records.size(), 3u);
    // 5 + 3 particles, then 2, then 0 + 4. The last run is not joined to the first although the
    // texture is the same, because that would change the order of drawing.
    const uint32_t quads[3] = {8, 2, 4};
    const platform::gpu::Texture* textures[3] = {sparkTexture, emberTexture, sparkTexture};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(records[i].call.numVertices, 4 * quads[i]);
        EXPECT_EQ(records[i].call.primitiveCount, 2 * quads[i]);
        EXPECT_EQ(records[i].state.texture[0], textures[i]);
        // All runs draw from the buffer the caller passed in, not from the systems' own vertex
        // buffers.
        EXPECT_EQ(records[i].state.stream, buffer.GetBuffer().get());
        EXPECT_EQ(records[i].state.fvf, kParticleVertexFormat);
        EXPECT_EQ(records[i].state.Get(RenderState::ZEnable), 0u);
    }

    // One run: the first system's squares, then the second's, as each draws them.
    g->BeginFrame();
    cParticleSystem::DrawInTurn({systems[0], systems[1]}, buffer);
    g->EndFrame();
    // 8 squares of 4 vertices, read from the start of the buffer, where the single run of the two
    // spark systems lies.
    std::vector<ParticleVertex> drawn(32);
    ASSERT_EQ(buffer.GetBuffer()->ReadData(0, 32 * sizeof(ParticleVertex), drawn.data()), platform::gpu::Result::Ok);
    size_t at = 0;
    for (size_t k = 0; k < 2; ++k)
        for (const Particle* p : systems[k]->GetParticles())
            for (int v = 0; v < 4; ++v, ++at) {
                // Compares bytes, so the vertices must arrive as unchanged copies; at runs on over
                // both systems and shows that the second follows the first without a gap.
                EXPECT_EQ(std::memcmp(&drawn[at], &p->GetVertices()[v], sizeof(ParticleVertex)), 0) << at;
            }
    EXPECT_EQ(at, 32u);

    // A last system with nothing to draw still leaves its texture on stage 0,
    // as drawing each in turn does.
    g->BeginFrame();
    Device().SetDrawRecording(true);
    Device().ClearDrawRecords();
    // The empty spark system adds no draw call after the ember one, yet stage 0 must end with the
    // spark texture, so the state left behind does not depend on whether systems were drawn
    // together.
    cParticleSystem::DrawInTurn({systems[2], systems[3]}, buffer);
    EXPECT_EQ(Device().GetDrawRecords().size(), 1u);
    Device().SetDrawRecording(false);
    EXPECT_EQ(Device().GetState().texture[0], sparkTexture);
    g->EndFrame();
}

TEST_F(ParticleSystemTest, AMissingTextureIsLoggedAndTheSquaresDrawUntextured)
{
    // Made before the system, because the missing picture is reported while the system is
    // constructed. It must be logged once and leave the texture null, not stop the system from
    // working.
    LogLines log;
    ParticleSystemData d = Fountain();
    d.textureName = "no_such_picture";
    cParticleSystem system(d);
    EXPECT_EQ(system.GetTexture(), nullptr);
    EXPECT_EQ(log.Count("no_such_picture"), 1);
    system.Play("loop");
    system.Update(0.5f);
    cGraphics::GetInstance()->BeginFrame();
    Device().SetDrawRecording(true);
    system.Draw();
    EXPECT_EQ(Device().GetDrawRecords().size(), 1u);
    Device().SetDrawRecording(false);
    cGraphics::GetInstance()->EndFrame();
}

}  // namespace
