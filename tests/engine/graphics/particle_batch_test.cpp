// Particles updated side by side in lanes against each particle's own
// update: the same numbers to the bit, for emitters standing and turned,
// angles small, large and past the inline sine's range, keys and no keys,
// key colours not finite,
// over several chunks of lanes, with every lane given and with the lanes a
// system gives (depth keys and draw records in place of the turn lanes);
// the turned square against the rotation matrix over a wide range of
// angles; a system whose particles die and are born again keeps every live
// particle once, in depth order, drawn as its vertices say.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/graphics/Particle.h"
#include "engine/graphics/cParticleSystem.h"
#include "model_support.h"
#include "engine/math/Random.h"
#include "engine/render/cCamera.h"

namespace {

using namespace modeltest;

// Puts the particles' widest paths back when a test ends, however it ends.
struct WidestLanesAfter {
    ~WidestLanesAfter() { LimitParticleLaneWidth(16); }
};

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

class ParticleBatch : public NullGraphicsTest {
protected:
    void SetUp() override
    {
        NullGraphicsTest::SetUp();
        SeedRandom(5);
    }
};

// Lanes filled from particles through their getters.
struct LaneArrays {
    explicit LaneArrays(const std::vector<Particle>& particles)
    {
        const size_t n = particles.size();
        for (auto* lane : {&age, &lifetime, &size, &speed, &spin, &angle, &sine, &cosine, &half, &firstDepth})
            lane->resize(n);
        for (int c = 0; c < 3; ++c) {
            velocity[c].resize(n);
            offset[c].resize(n);
            spawn[c].resize(n);
        }
        nextKey.resize(n);
        previousKey.resize(n);
        colour.resize(n);
        alive.resize(n);
        depthKey.resize(n);
        drawn.resize(n);
        bool turned = false;
        for (const Particle& p : particles)
            turned |= !(p.GetOrientation() == IdentityMatrix);
        if (turned) {
            for (auto& lane : orientation)
                lane.resize(n);
        }
        for (size_t i = 0; i < n; ++i) {
            const Particle& p = particles[i];
            age[i] = p.GetAge();
            lifetime[i] = p.GetLifetime();
            size[i] = p.GetSize();
            speed[i] = p.GetSpeed();
            spin[i] = p.GetSpin();
            angle[i] = p.GetAngle();
            for (int c = 0; c < 3; ++c) {
                velocity[c][i] = p.GetVelocity()[c];
                offset[c][i] = p.GetOffset()[c];
                spawn[c][i] = p.GetSpawn()[c];
            }
            if (turned) {
                for (int r = 0; r < 3; ++r)
                    for (int c = 0; c < 3; ++c)
                        orientation[3 * r + c][i] = p.GetOrientation()(r, c);
            }
            nextKey[i] = p.GetNextKey();
            previousKey[i] = p.GetPreviousKey();
            colour[i] = p.GetColour();
        }
    }

    // The lanes a system gives leave out the sines, cosines, half sides
    // and depths: the keys and the draw records carry them.
    ParticleLanes Lanes(bool asASystem = false)
    {
        ParticleLanes l;
        l.age = age.data();
        l.lifetime = lifetime.data();
        l.size = size.data();
        l.speed = speed.data();
        l.spin = spin.data();
        l.angle = angle.data();
        for (int c = 0; c < 3; ++c) {
            l.velocity[c] = velocity[c].data();
            l.offset[c] = offset[c].data();
            l.spawn[c] = spawn[c].data();
        }
        if (!orientation[0].empty()) {
            for (int k = 0; k < 9; ++k)
                l.orientation[k] = orientation[k].data();
        }
        l.nextKey = nextKey.data();
        l.previousKey = previousKey.data();
        l.sine = sine.data();
        l.cosine = cosine.data();
        l.half = half.data();
        l.colour = colour.data();
        l.firstDepth = firstDepth.data();
        l.alive = alive.data();
        l.depthKey = depthKey.data();
        l.drawn = drawn.data();
        if (asASystem)
            l.sine = l.cosine = l.half = l.firstDepth = nullptr;
        return l;
    }

    std::vector<float> age, lifetime, size, speed, spin, angle, sine, cosine, half, firstDepth;
    std::vector<float> velocity[3], offset[3], spawn[3], orientation[9];
    std::vector<uint32_t> nextKey, previousKey, colour, depthKey;
    std::vector<uint8_t> alive;
    std::vector<ParticleDrawRecord> drawn;
};

TEST_F(ParticleBatch, LanesGiveEachParticleWhatItsOwnUpdateGives)
{
    struct Case {
        const char* name;
        bool turned;
        int keys;  // 0, the description's 3, or 12 (more than are looked at key by key)
        float angleBase;
        bool camera;
        bool asASystem;  // the lanes a system gives
        bool oddColours = false;  // key channels infinite and not a number
    };
    const Case cases[] = {
        {"standing", false, 3, 2.0f, false, false},
        {"turned emitter", true, 3, 2.0f, true, false},
        {"no keys", false, 0, 2.0f, true, false},
        {"many keys", false, 12, 2.0f, true, false},
        {"large angles", true, 3, 4e4f, true, false},
        {"past the inline range", false, 3, 3e5f, false, false},
        {"no angle", false, 3, 0.0f, false, false},
        {"a system's lanes, standing", false, 3, 2.0f, false, true},
        {"a system's lanes, turned", true, 3, 4e4f, true, true},
        {"colours not finite", false, 3, 2.0f, true, true, true},
    };
    cCamera camera;
    matrix view;
    const vector3 axis(0.3f, 1.0f, -0.2f);
    MatrixRotationAxis(view, axis, 0.8f);
    camera.SetView(view);
    // Sixteen at a time where the processor can, eight, and chunk by chunk.
    const WidestLanesAfter widest;
    for (const uint32_t width : {16u, 8u, 1u})
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SCOPED_TRACE(testing::Message() << "at most " << width << " at once");
        LimitParticleLaneWidth(width);
        ParticleSystemData d = Spinning();
        d.angleBase = c.angleBase;
        if (c.angleBase == 0.0f)
            d.spinBase = 0;
        if (c.keys == 0)
            d.colourKeys.clear();
        if (c.oddColours) {
            // On the first and the last key (born, past the end) and between keys.
            d.colourKeys[0].colour[1] = std::numeric_limits<float>::infinity();
            d.colourKeys[1].colour[2] = std::numeric_limits<float>::quiet_NaN();
            d.colourKeys[2].colour[0] = std::numeric_limits<float>::infinity();
        }
        for (int k = 3; k < c.keys; ++k)
            d.colourKeys.push_back({0.8f + 0.02f * float(k), {0.1f * float(k % 10), 0.5f, 1.0f - 0.05f * float(k), 1}});
        cGraphics::GetInstance()->SetCurrentCamera(c.camera ? &camera : nullptr);
        const ParticleAxes axes = ParticleAxes::OfCurrentCamera();
        matrix emitter;
        if (c.turned) {
            MatrixRotationAxis(emitter, axis, 1.1f);
            emitter(3, 0) = 40.0f;
            emitter(3, 1) = -7.0f;
            emitter(3, 2) = 3.0f;
        }
        // 300 particles: two full chunks of lanes and a part one; the first
        // 140 born together (a chunk whose particles share their keys).
        std::vector<Particle> own(300);
        for (size_t i = 0; i < own.size(); ++i) {
            own[i].Init(d, emitter, vector3(0, 0, float(i % 3)));
            if (i >= 140) {
                for (size_t k = 0; k < i % 11; ++k)
                    own[i].Update(0.07f, axes);
            }
        }
        LaneArrays lanes(own);
        for (int frame = 0; frame < 90; ++frame) {
            const float dt = frame % 7 == 0 ? 0.05f : 1.0f / 60;
            UpdateParticleLanes(lanes.Lanes(c.asASystem), uint32_t(own.size()), d, dt, axes);
            for (size_t i = 0; i < own.size(); ++i) {
                const bool alive = own[i].Update(dt, axes);
                ASSERT_EQ(lanes.alive[i] != 0, alive) << i << " frame " << frame;
                const float depth = own[i].GetVertices()[0].z;
                if (!c.asASystem) {
                    EXPECT_TRUE(SameBits(lanes.firstDepth[i], depth)) << i;
                }
                ASSERT_EQ(lanes.depthKey[i], ParticleDepthKey(depth)) << i << " frame " << frame;
                // Colours while particles lie between different keys, not only at the end.
                ASSERT_EQ(lanes.colour[i], own[i].GetColour()) << i << " frame " << frame;
            }
        }
        for (size_t i = 0; i < own.size(); ++i) {
            const Particle& p = own[i];
            EXPECT_TRUE(SameBits(lanes.age[i], p.GetAge())) << i;
            EXPECT_TRUE(SameBits(lanes.angle[i], p.GetAngle())) << i;
            for (int k = 0; k < 3; ++k) {
                EXPECT_TRUE(SameBits(lanes.offset[k][i], p.GetOffset()[k])) << i;
                EXPECT_TRUE(SameBits(lanes.velocity[k][i], p.GetVelocity()[k])) << i;
            }
            EXPECT_EQ(lanes.colour[i], p.GetColour()) << i;
            EXPECT_EQ(lanes.nextKey[i], p.GetNextKey()) << i;
            EXPECT_EQ(lanes.previousKey[i], p.GetPreviousKey()) << i;
            // The square the lanes give and the one the draw record gives,
            // as drawing makes them.
            const ParticleDrawRecord& r = lanes.drawn[i];
            ParticleSquare fromLanes, fromRecord;
            for (int k = 0; k < 3; ++k) {
                fromLanes.centre[k] = lanes.spawn[k][i] + lanes.offset[k][i];
                fromRecord.centre[k] = r.centre[k];
            }
            if (!c.asASystem)
                axes.Turn(lanes.sine[i], lanes.cosine[i], lanes.half[i], fromLanes.right, fromLanes.up);
            axes.Turn(r.sine, r.cosine, r.half, fromRecord.right, fromRecord.up);
            fromLanes.colour = lanes.colour[i];
            fromRecord.colour = r.colour;
            for (const ParticleSquare* square : {&fromLanes, &fromRecord}) {
                if (c.asASystem && square == &fromLanes)
                    continue;
                ParticleVertex drawn[4];
                WriteSquareVertices(*square, drawn);
                for (int k = 0; k < 4; ++k) {
                    const ParticleVertex& x = drawn[k];
                    const ParticleVertex& y = p.GetVertices()[k];
                    EXPECT_TRUE(SameBits(x.x, y.x) && SameBits(x.y, y.y) && SameBits(x.z, y.z))
                        << i << " vertex " << k;
                    EXPECT_EQ(x.colour, y.colour) << i;
                }
            }
        }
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
    // About 1,300 alive, a crowd of over 10,000 whose depths cross so much
    // from frame to frame that each frame's order is sorted afresh (also
    // one whose depths lie within a thousandth of each other, alike in all
    // but their lowest bits), 2,000 born at once whose order changes a
    // little every frame, and a burst's few dozen.
    struct Case {
        const char* name;
        int32_t burst;
        float window;
        int frames;
        size_t fewestAtMost;
        float speed = 3.0f, depth = 0.0f;  // the description's speed, the emitter's z
    };
    const Case cases[] = {
        {"spinning", 40, 100.0f, 240, 1000}, {"crowd", 400, 100.0f, 80, 9000}, {"born at once", 2000, 0.005f, 80, 1999},
        {"crowd at nearly one depth", 400, 100.0f, 80, 9000, 3e-5f, 100.0f},
        // A burst's few dozen, not whole groups of eight: sorted by insertion.
        {"a few dozen", 13, 0.1f, 100, 25}};
    ParticleSystemData d = Spinning();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        d.burstCount = c.burst;
        d.windowLength = c.window;
        d.speedBase = c.speed;
        cParticleSystem system(d);
        matrix emitter;
        emitter(3, 2) = c.depth;
        system.SetEmitterMatrix(emitter);
        system.Play("loop");
        size_t most = 0;
        for (int frame = 0; frame < c.frames; ++frame) {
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
        EXPECT_GT(most, c.fewestAtMost);  // slots reused many times over

        cGraphics::GetInstance()->BeginFrame();
        system.Draw();
        cGraphics::GetInstance()->EndFrame();
        const auto& list = system.GetParticles();
        std::vector<ParticleVertex> drawn(4 * list.size());
        ASSERT_EQ(system.GetVertexBuffer().GetBuffer()->ReadData(
                      0, uint32_t(drawn.size() * sizeof(ParticleVertex)), drawn.data()),
                  platform::gpu::Result::Ok);
        for (size_t i = 0; i < list.size(); ++i) {
            ASSERT_EQ(std::memcmp(&drawn[4 * i], list[i]->GetVertices(), 4 * sizeof(ParticleVertex)), 0) << i;
        }
    }
}

}  // namespace

namespace {

TEST_F(ParticleBatch, EachParticleGoesOnAsItsOwnUpdateGivesWhileTheLanesAreReorderedOrThinOut)
{
    // One burst, then every live particle must go on exactly as the same
    // particle updated on its own (its copy keeping its address) while:
    // 3,000 fly every way round through a turned camera's depth, so that
    // their draw order soon jumps about memory and the lanes are put back in
    // order; 300 living 0.1 to 1.9 s die out, so that the live ones end up in
    // fewer slots than were handed out. Once all are dead, a new burst must
    // be born whole, a slot each.
    struct Case {
        const char* name;
        int32_t burst;
        float lifetime, variation;
        int frames;
        bool diesOut;
    };
    const Case cases[] = {{"reordered", 3000, 50.0f, 0.4f, 60, false}, {"dying out", 300, 1.0f, 0.9f, 70, true}};
    cCamera camera;
    matrix view;
    MatrixRotationAxis(view, vector3(0.2f, 1.0f, 0.1f), 0.6f);
    camera.SetView(view);
    cGraphics::GetInstance()->SetCurrentCamera(&camera);
    const ParticleAxes axes = ParticleAxes::OfCurrentCamera();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleSystemData d = Spinning();
        d.burstCount = c.burst;
        d.emissionPeriod = 0.01f;  // one burst, in the first frame
        d.windowLength = 0.02f;
        d.lifetimeBase = c.lifetime;
        d.lifetimeVariation = c.variation;
        d.speedBase = 20.0f;
        d.clips = {{"once", 60.0f, false}};

        SeedRandom(21);
        std::vector<Particle> own(size_t(c.burst));
        for (Particle& p : own)
            p.Init(d, IdentityMatrix, vector3());
        std::vector<bool> alive(own.size(), true);
        size_t left = own.size();
        SeedRandom(21);
        cParticleSystem system(d);
        system.Play("once");

        std::map<const Particle*, size_t> which;  // each copy's particle of `own`
        for (int frame = 0; frame < c.frames; ++frame) {
            const float dt = 1.0f / 30;
            system.Update(dt);
            for (size_t i = 0; i < own.size(); ++i)
                if (alive[i] && !own[i].Update(dt, axes)) {
                    alive[i] = false;
                    --left;
                }
            const auto& list = system.GetParticles();
            ASSERT_EQ(list.size(), left) << frame;
            if (frame == 0) {
                // Matched by what a particle draws at birth.
                std::map<std::tuple<float, float, float>, size_t> born;
                for (size_t i = 0; i < own.size(); ++i)
                    born[{own[i].GetLifetime(), own[i].GetSpin(), own[i].GetSpeed()}] = i;
                ASSERT_EQ(born.size(), own.size());
                for (const Particle* p : list) {
                    auto it = born.find({p->GetLifetime(), p->GetSpin(), p->GetSpeed()});
                    ASSERT_NE(it, born.end());
                    which[p] = it->second;
                }
                ASSERT_EQ(which.size(), own.size());
            }
            for (size_t i = 0; i < list.size(); ++i) {
                const auto it = which.find(list[i]);
                ASSERT_NE(it, which.end()) << "frame " << frame;
                const Particle& mine = own[it->second];
                ASSERT_TRUE(alive[it->second]) << frame;
                ASSERT_TRUE(SameBits(list[i]->GetAge(), mine.GetAge())) << frame;
                ASSERT_EQ(std::memcmp(list[i]->GetVertices(), mine.GetVertices(), 4 * sizeof(ParticleVertex)), 0)
                    << "frame " << frame << " place " << i;
                if (i > 0) {
                    ASSERT_LE(list[i - 1]->GetVertices()[0].z, list[i]->GetVertices()[0].z) << frame;
                }
            }
        }
        ASSERT_EQ(left == 0, c.diesOut);
        if (!c.diesOut)
            continue;
        system.Play("once");
        system.Update(1.0f / 30);
        const auto& again = system.GetParticles();
        ASSERT_EQ(again.size(), own.size());
        EXPECT_EQ(std::set<const Particle*>(again.begin(), again.end()).size(), own.size());  // a slot each
        for (const Particle* p : again)
            EXPECT_LT(p->GetAge(), p->GetLifetime());
    }
    cGraphics::GetInstance()->ForgetCamera(&camera);
}

TEST_F(ParticleBatch, ASystemFollowsItsDescriptionsKeysAndTheCameraAsTheyChange)
{
    // A system reads its description in place and faces the current camera:
    // what it works out once (the keys' tables, the camera's terms) must
    // follow a key changed in place, a key added and removed, and a camera
    // turned between updates, each particle drawing as its own update does.
    ParticleSystemData d = Spinning();
    d.burstCount = 30;
    d.emissionPeriod = 0.01f;
    d.windowLength = 0.02f;
    d.lifetimeBase = 50.0f;
    d.clips = {{"once", 60.0f, true}};
    SeedRandom(8);
    std::vector<Particle> own(size_t(d.burstCount));
    for (Particle& p : own)
        p.Init(d, IdentityMatrix, vector3());
    SeedRandom(8);
    cParticleSystem system(d);
    system.Play("once");
    cCamera camera;
    cGraphics::GetInstance()->SetCurrentCamera(&camera);
    const auto squares = [](const auto& particles) {
        std::vector<std::string> out;
        for (const auto& p : particles) {
            const Particle& particle = *p;
            out.emplace_back(reinterpret_cast<const char*>(particle.GetVertices()), 4 * sizeof(ParticleVertex));
        }
        std::sort(out.begin(), out.end());
        return out;
    };
    std::vector<const Particle*> mine;
    for (const Particle& p : own)
        mine.push_back(&p);
    for (int frame = 0; frame < 12; ++frame) {
        if (frame == 3)
            d.colourKeys[1].colour[2] = 0.1f;  // in place
        if (frame == 5)
            d.colourKeys.push_back({0.9f, {1, 0, 0, 1}});
        if (frame == 7) {
            matrix view;
            MatrixRotationAxis(view, vector3(0.3f, 1.0f, 0.2f), 0.8f);
            camera.SetView(view);
        }
        if (frame == 9)
            d.colourKeys.erase(d.colourKeys.begin());
        const float dt = 0.4f;
        system.Update(dt);
        const ParticleAxes axes = ParticleAxes::OfCurrentCamera();
        for (Particle& p : own)
            ASSERT_TRUE(p.Update(dt, axes));
        ASSERT_EQ(squares(system.GetParticles()), squares(mine)) << "frame " << frame;
    }
    cGraphics::GetInstance()->ForgetCamera(&camera);
}

}  // namespace

namespace {

// 64-bit FNV-1a of bytes.
uint64_t Fnv1a(const void* data, size_t n)
{
    uint64_t h = 0xcbf29ce484222325ull;
    const auto* b = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i)
        h = (h ^ b[i]) * 0x100000001b3ull;
    return h;
}

TEST_F(ParticleBatch, AFramesVertexBytesStayAsPinned)
{
    // What a frame draws, byte for byte, for systems that take every path
    // of the update and the sort: a crowd born at once whose order changes a
    // little every frame, a fountain whose depths cross every frame, a
    // turned emitter with more colour keys than are looked at key by key,
    // and a system without keys; under a turned camera. A change to how the
    // squares are worked out or ordered must leave these bytes as they are.
    struct Case {
        const char* name;
        int32_t burst;
        float period, window, lifetime;
        int keys;  // 0, the description's 3, or 12
        bool turned;
        int frames;
        size_t fewest;  // live particles at the end at least
        uint64_t pinned;
    };
    const Case cases[] = {
        {"born at once", 3000, 0.01f, 0.005f, 100.0f, 3, false, 40, 100, 17456075980616149975ull},
        {"fountain", 1000, 0.05f, 100.0f, 0.6f, 3, false, 70, 100, 3015736267893103539ull},
        {"turned, many keys", 200, 0.05f, 100.0f, 0.8f, 12, true, 50, 100, 6320530081353106404ull},
        {"no keys", 150, 0.05f, 100.0f, 0.7f, 0, false, 45, 100, 3286067568310960199ull},
        // A few dozen, born every few frames among the living: the burst's path.
        {"a burst's few dozen", 7, 0.05f, 100.0f, 0.4f, 3, false, 47, 30, 10762315872437123281ull},
    };
    cCamera camera;
    matrix view;
    MatrixRotationAxis(view, vector3(0.2f, 1.0f, 0.1f), 0.6f);
    camera.SetView(view);
    cGraphics::GetInstance()->SetCurrentCamera(&camera);
    // As wide as the processor goes, at most eight at a time, and one by one.
    const WidestLanesAfter widest;
    for (const uint32_t width : {16u, 8u, 1u})
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SCOPED_TRACE(testing::Message() << "at most " << width << " at once");
        LimitParticleLaneWidth(width);
        SeedRandom(77);
        ParticleSystemData d = Spinning();
        d.burstCount = c.burst;
        d.emissionPeriod = c.period;
        d.windowLength = c.window;
        d.lifetimeBase = c.lifetime;
        d.speedBase = 20.0f;
        if (c.keys == 0)
            d.colourKeys.clear();
        for (int k = 3; k < c.keys; ++k)
            d.colourKeys.push_back({0.8f + 0.02f * float(k), {0.1f * float(k % 10), 0.5f, 1.0f - 0.05f * float(k), 1}});
        cParticleSystem system(d);
        matrix emitter;
        if (c.turned)
            MatrixRotationAxis(emitter, vector3(0.3f, 1.0f, -0.2f), 1.1f);
        emitter(3, 0) = 512.0f;
        emitter(3, 1) = 300.0f;
        system.SetEmitterMatrix(emitter);
        system.Play("loop");
        for (int frame = 0; frame < c.frames; ++frame)
            system.Update(frame % 5 == 0 ? 0.03f : 1.0f / 60);
        const size_t count = system.GetParticles().size();
        ASSERT_GT(count, c.fewest);
        cGraphics::GetInstance()->BeginFrame();
        cGraphics::GetInstance()->SetCurrentCamera(&camera);
        system.Draw();
        cGraphics::GetInstance()->EndFrame();
        std::vector<ParticleVertex> drawn(4 * count);
        ASSERT_EQ(system.GetVertexBuffer().GetBuffer()->ReadData(
                      0, uint32_t(drawn.size() * sizeof(ParticleVertex)), drawn.data()),
                  platform::gpu::Result::Ok);
        EXPECT_EQ(Fnv1a(drawn.data(), drawn.size() * sizeof(ParticleVertex)), c.pinned)
            << count << " particles";
    }
    cGraphics::GetInstance()->ForgetCamera(&camera);
}

}  // namespace
