// One frame of a particle system holding 16,000 live particles (every
// particle's update with its camera-facing square and colour keys, the depth
// sort, the vertices written into the dynamic vertex buffer and the draw
// call, on the CPU-only device) against the floor of the same frame's memory
// traffic: one vectorised pass that reads every particle number the update
// reads (17 lanes of 4 bytes a particle, the same count of particles) and
// writes every byte the square writer writes (96 a quad into the same locked
// buffer), with no arithmetic between, then the same draw call. A second
// line shows a fountain that keeps about as many alive while particles are
// born and die every few frames, crossing each other's depths through mixed
// colour keys: what a game's effects do. Those two lines carry the bounds
// (2.5 and 4); the bench exits non-zero when either is over.
//
// Printed beside without a bound: the same frames against the vectorised
// quad fill (the same bytes written from corners and colours computed
// beforehand, three 32-byte stores a quad where the processor has AVX2,
// checked first to write exactly the bytes the system draws), and the
// scalar fill's time. Each side runs batches of frames, alternating, and the
// best batch counts; times are processor time.
//
//   bench_particles [frames per batch, default 60]

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include "bench/bench_common.h"
#include "engine/core/Singletone.h"
#include "engine/graphics/Particle.h"
#include "engine/graphics/cParticleSystem.h"
#include "engine/math/Random.h"
#include "engine/render/cCamera.h"
#include "engine/render/cGraphics.h"
#include "engine/render/cVertexBuffer.h"
#include "platform/gpu/GpuDevice.h"

namespace {

constexpr uint32_t kParticles = 16000;
constexpr float kFrame = 1.0f / 60;
constexpr int kRounds = 9;
constexpr double kStillBound = 2.5;
constexpr double kFountainBound = 4.0;

double Now()
{
    return double(std::clock()) / CLOCKS_PER_SEC;
}

// Particles flying every way round (depths spread both ways), spinning,
// slowly falling, through four colour keys over 100 s of life.
ParticleSystemData Description(int32_t burst, float period, float windowLength, float lifetime)
{
    ParticleSystemData d;
    d.burstCount = burst;
    d.emissionPeriod = period;
    d.windowStart = 0.0f;
    d.windowLength = windowLength;
    d.lifetimeBase = lifetime;
    d.lifetimeVariation = 0.1f;
    d.speedBase = 5.0f;
    d.speedVariation = 0.5f;
    d.sizeBase = 12.0f;
    d.sizeVariation = 0.3f;
    d.spinBase = 2;
    d.spinScale = 1.0f;
    d.spinVariation = 0.5f;
    d.angleBase = 0.5f;
    d.angleVariation = 1.0f;
    d.polarAngle = kPi / 2;
    d.polarSpread = kPi / 2;
    d.azimuthSpread = kPi;
    d.acceleration[1] = -0.01f;
    d.growTime = 0.2f;
    d.shrinkTime = 0.5f;
    d.colourKeys = {{0.0f, {1, 1, 1, 1}}, {0.05f, {1, 1, 0.8f, 0.2f}}, {0.5f, {0.8f, 0.2f, 0.4f, 1}},
                    {1.0f, {0, 0, 0, 1}}};
    d.clips = {{"play", 1e6f, true}};
    return d;
}

// The quads as a frame's drawing has them: four corners a quad, side by
// side, and one colour a quad.
struct Quads {
    std::vector<float> corners;     // x, y, z of the four corners, 12 floats a quad
    std::vector<uint32_t> colours;  // one a quad

    explicit Quads(const cParticleSystem& system)
    {
        for (const Particle* p : system.GetParticles()) {
            for (int k = 0; k < 4; ++k) {
                const ParticleVertex& v = p->GetVertices()[k];
                corners.insert(corners.end(), {v.x, v.y, v.z});
            }
            colours.push_back(p->GetColour());
        }
    }
    uint32_t Count() const { return uint32_t(colours.size()); }
};

// The plainest fill: 24 scalar stores a quad.
void FillScalar(const Quads& quads, ParticleVertex* out)
{
    static const float uv[4][2] = {{1, 1}, {1, 0}, {0, 0}, {0, 1}};
    for (uint32_t q = 0; q < quads.Count(); ++q)
        for (int k = 0; k < 4; ++k, ++out) {
            const float* p = &quads.corners[12 * q + 3 * k];
            *out = ParticleVertex{p[0], p[1], p[2], quads.colours[q], uv[k][0], uv[k][1]};
        }
}

#if defined(__x86_64__) || defined(__i386__)
// The same bytes, a quad in three 32-byte stores: the twelve corner numbers
// in two loads, laid out by three lane permutes and a broadcast, the colour
// and the texture corners blended in.
[[gnu::target("avx2")]] void FillAvx2(const Quads& quads, ParticleVertex* out)
{
    const __m256i first = _mm256_setr_epi32(0, 1, 2, 2, 2, 2, 3, 4);   // p0 . . . p1x p1y
    const __m256i second = _mm256_setr_epi32(5, 5, 5, 5, 6, 7, 7, 7);  // p1z . . . p2x p2y . .
    const __m256i third = _mm256_setr_epi32(0, 0, 1, 2, 3, 3, 3, 3);   // . . p3 . . .
    const __m256 uv0 = _mm256_setr_ps(0, 0, 0, 0, 1, 1, 0, 0);
    const __m256 uv1 = _mm256_setr_ps(0, 0, 1, 0, 0, 0, 0, 0);
    const __m256 uv2 = _mm256_setr_ps(0, 0, 0, 0, 0, 0, 0, 1);
    const float* corners = quads.corners.data();
    const float* colours = reinterpret_cast<const float*>(quads.colours.data());
    float* o = reinterpret_cast<float*>(out);
    for (uint32_t q = 0; q < quads.Count(); ++q, corners += 12, o += 24) {
        const __m256 x = _mm256_loadu_ps(corners);                     // p0 p1 p2x p2y
        const __m128 y = _mm_loadu_ps(corners + 8);                    // p2z p3
        const __m256 colour = _mm256_broadcast_ss(colours + q);
        // [p0 colour 1 1 p1x p1y]
        __m256 a = _mm256_blend_ps(_mm256_permutevar8x32_ps(x, first), uv0, 0x30);
        _mm256_storeu_ps(o, _mm256_blend_ps(a, colour, 0x08));
        // [p1z colour 1 0 p2 colour]
        __m256 b = _mm256_blend_ps(_mm256_permutevar8x32_ps(x, second), _mm256_broadcastss_ps(y), 0x40);
        b = _mm256_blend_ps(b, uv1, 0x0C);
        _mm256_storeu_ps(o + 8, _mm256_blend_ps(b, colour, 0x82));
        // [0 0 p3 colour 0 1]
        const __m256 c = _mm256_blend_ps(_mm256_permutevar8x32_ps(_mm256_castps128_ps256(y), third), uv2, 0xC3);
        _mm256_storeu_ps(o + 16, _mm256_blend_ps(c, colour, 0x20));
    }
}
#endif

// Every number the update reads of a particle, one array per quantity as
// the system keeps them (taken from its particles): age, lifetime, size,
// speed, spin, angle, velocity, offset and spawn point (three each), and the
// two colour key positions. Particles born unturned and colour keys given,
// as here, the update reads no orientation and no colour.
struct Lanes {
    static constexpr int kCount = 17;
    std::vector<float> lane[kCount];

    explicit Lanes(const cParticleSystem& system)
    {
        for (const Particle* p : system.GetParticles()) {
            const float numbers[kCount] = {p->GetAge(), p->GetLifetime(), p->GetSize(), p->GetSpeed(),
                                           p->GetSpin(), p->GetAngle(), p->GetVelocity().x, p->GetVelocity().y,
                                           p->GetVelocity().z, p->GetOffset().x, p->GetOffset().y,
                                           p->GetOffset().z, p->GetSpawn().x, p->GetSpawn().y, p->GetSpawn().z,
                                           std::bit_cast<float>(p->GetNextKey()),
                                           std::bit_cast<float>(p->GetPreviousKey())};
            for (int k = 0; k < kCount; ++k)
                lane[k].push_back(numbers[k]);
        }
    }
    uint32_t Count() const { return uint32_t(lane[0].size()); }
};

// The floor's pass without vectors: each particle's 17 numbers read, its
// 24 vertex words written from them in turn.
void PassScalar(const Lanes& lanes, uint32_t first, ParticleVertex* out)
{
    const float* lane[Lanes::kCount];
    for (int k = 0; k < Lanes::kCount; ++k)
        lane[k] = lanes.lane[k].data();
    auto* o = reinterpret_cast<float*>(out) + 24 * size_t(first);
    for (uint32_t p = first; p < lanes.Count(); ++p, o += 24)
        for (int w = 0; w < 24; ++w)
            o[w] = lane[w % Lanes::kCount][p];
}

#if defined(__x86_64__) || defined(__i386__)
// The same traffic eight particles at a time: one 32-byte load from each of
// the 17 lanes, then the eight quads' 768 bytes as 24 32-byte stores of
// those numbers in turn (the last seven stores repeat lanes 10 to 16, read
// again from the first level cache). Unrolled whole: the registers go
// straight from load to store. (Fetching each lane's lines ahead, as the
// update does, made it no faster.)
[[gnu::target("avx2")]] void PassAvx2(const Lanes& lanes, ParticleVertex* out)
{
    const float* lane[Lanes::kCount];
    for (int k = 0; k < Lanes::kCount; ++k)
        lane[k] = lanes.lane[k].data();
    const uint32_t count = lanes.Count();
    float* o = reinterpret_cast<float*>(out);
    uint32_t p = 0;
    for (; p + 8 <= count; p += 8, o += 192) {
#pragma GCC unroll 24
        for (int w = 0; w < 24; ++w)
            _mm256_storeu_ps(o + 8 * w, _mm256_loadu_ps(lane[w < Lanes::kCount ? w : w - 7] + p));
    }
    PassScalar(lanes, p, out);
}
#endif

// A frame's drawing of the quads: the same buffer locked, the vertices
// written by one of the fills below, the same draw call.
struct Drawing {
    enum class Fill { Traffic, Quads, ScalarQuads };

    const Lanes& lanes;
    const Quads& quads;
    Fill fill;
    cVertexBuffer buffer{kParticleVertexFormat};
    bool wide = false;

    Drawing(const Lanes& l, const Quads& q, Fill f) : lanes(l), quads(q), fill(f)
    {
#if defined(__x86_64__) || defined(__i386__)
        wide = f != Fill::ScalarQuads && __builtin_cpu_supports("avx2");
#endif
        buffer.SetDynamic(true);
        buffer.SetCapacity(4 * quads.Count());
    }

    // The vertices: the floor's traffic, or the quads' very bytes.
    void Write(ParticleVertex* out) const
    {
#if defined(__x86_64__) || defined(__i386__)
        if (wide)
            return fill == Fill::Traffic ? PassAvx2(lanes, out) : FillAvx2(quads, out);
#endif
        if (fill == Fill::Traffic)
            return PassScalar(lanes, 0, out);
        FillScalar(quads, out);
    }

    void Frame()
    {
        const uint32_t n = quads.Count();
        buffer.Resize(4 * n);
        auto* out = static_cast<ParticleVertex*>(buffer.Lock(0, 0, true));
        if (!out)
            std::abort();
        Write(out);
        buffer.Unlock();
        buffer.Bind();
        cGraphics::GetInstance()->GetQuadIndexBuffer().Bind();
        cGraphics::DrawIndexedTriangles(4 * n, 2 * n);
    }
};

// The vertex bytes the system's last drawing left in its buffer.
std::vector<ParticleVertex> DrawnVertices(cParticleSystem& system)
{
    const size_t n = 4 * system.GetParticles().size();
    std::vector<ParticleVertex> drawn(n);
    if (system.GetVertexBuffer().GetBuffer()->ReadData(0, uint32_t(n * sizeof(ParticleVertex)), drawn.data()) !=
        platform::gpu::Result::Ok)
        drawn.clear();
    return drawn;
}

template <class F>
double Batch(int frames, F&& frame)
{
    const double start = Now();
    for (int i = 0; i < frames; ++i)
        frame();
    return Now() - start;
}

}  // namespace

int main(int argc, char** argv)
{
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;

    platform::gpu::AdapterConfig config;
    cGraphics* graphics = cGraphics::GetInstance();
    graphics->SetAdapter(platform::gpu::CreateAdapter("null", config));
    VideoSettings settings;
    settings.window = true;
    if (!graphics->Create(settings)) {
        std::fprintf(stderr, "no device\n");
        return 1;
    }
    SeedRandom(11);
    cCamera camera;
    camera.SetOrtho(0, 0, 1024, 768, 1, 2000);
    matrix eye;
    const float place[3] = {0, 0, -1800};
    MatrixTranslation(eye, place);
    camera.SetView(eye);
    camera.Apply();

    matrix emitter;
    const vector3 centre(512, 300, 0);
    MatrixTranslation(emitter, centre);

    // All 16,000 born in the first frame, then only updated, sorted and drawn.
    const ParticleSystemData still = Description(int32_t(kParticles), 0.01f, 0.005f, 100.0f);
    cParticleSystem system(still);
    system.SetEmitterMatrix(emitter);
    system.Play("play");
    system.Update(kFrame);
    for (int i = 0; i < 30; ++i)
        system.Update(kFrame);
    if (system.GetParticles().size() != kParticles) {
        std::fprintf(stderr, "expected %u live particles, have %zu\n", kParticles, system.GetParticles().size());
        return 1;
    }
    // The quad fill writes the very bytes the system draws for this frame;
    // the floor reads what the update reads, as many particles as it updates.
    const Quads quads(system);
    const Lanes lanes(system);
    Drawing traffic(lanes, quads, Drawing::Fill::Traffic);
    Drawing fill(lanes, quads, Drawing::Fill::Quads);
    Drawing scalar(lanes, quads, Drawing::Fill::ScalarQuads);
    system.Draw();
    const std::vector<ParticleVertex> drawn = DrawnVertices(system);
    std::vector<ParticleVertex> filled(drawn.size()), plain(drawn.size());
    fill.Write(filled.data());
    scalar.Write(plain.data());
    const size_t bytes = drawn.size() * sizeof(ParticleVertex);
    if (drawn.empty() || std::memcmp(filled.data(), drawn.data(), bytes) != 0 ||
        std::memcmp(plain.data(), drawn.data(), bytes) != 0) {
        std::fprintf(stderr, "the quad fill does not write the bytes the system draws\n");
        return 1;
    }
    if (lanes.Count() != kParticles) {
        std::fprintf(stderr, "the floor reads %u particles, the update %u\n", lanes.Count(), kParticles);
        return 1;
    }

    // About 16,000 alive: 400 born every 0.05 s, living 2 s (+-10 %).
    const ParticleSystemData flowing = Description(400, 0.05f, 1e6f, 2.0f);
    cParticleSystem fountain(flowing);
    fountain.SetEmitterMatrix(emitter);
    fountain.Play("play");
    for (int i = 0; i < 180; ++i)
        fountain.Update(kFrame);

    double bestSystem = 1e9, bestFloor = 1e9, bestFill = 1e9, bestFountain = 1e9, bestScalar = 1e9;
    for (int round = 0; round < kRounds; ++round) {
        bestFloor = std::min(bestFloor, Batch(frames, [&] { traffic.Frame(); }));
        bestFill = std::min(bestFill, Batch(frames, [&] { fill.Frame(); }));
        bestScalar = std::min(bestScalar, Batch(frames, [&] { scalar.Frame(); }));
        bestSystem = std::min(bestSystem, Batch(frames, [&] {
                                  system.Update(kFrame);
                                  system.Draw();
                              }));
        bestFountain = std::min(bestFountain, Batch(frames, [&] {
                                    fountain.Update(kFrame);
                                    fountain.Draw();
                                }));
    }
    if (system.GetParticles().size() != kParticles) {
        std::fprintf(stderr, "particles died during the run\n");
        return 1;
    }

    const double perFrame = 1e3 / frames;
    const char* width = traffic.wide ? "AVX2" : "scalar";
    std::printf("%u live particles, best of %d batches of %d frames\n", kParticles, kRounds, frames);
    std::printf("memory-traffic floor (%s):     %.3f ms per frame\n", width, bestFloor * perFrame);
    std::printf("quad fill (%s):                %.3f ms per frame\n", width, bestFill * perFrame);
    std::printf("scalar quad fill:                %.3f ms per frame\n", bestScalar * perFrame);
    std::printf("particle system:                 %.3f ms per frame\n", bestSystem * perFrame);
    std::printf("fountain (%zu alive, births):   %.3f ms per frame\n", fountain.GetParticles().size(),
                bestFountain * perFrame);
    std::printf("bounded:\n");
    bool ok = bench::ReportCost("16,000 live particles vs memory-traffic floor", bestSystem, bestFloor, kStillBound);
    ok &= bench::ReportCost("fountain with births vs memory-traffic floor", bestFountain, bestFloor, kFountainBound);
    std::printf("for comparison:\n");
    bench::ReportFigure("16,000 live particles vs vectorised quad fill", bestSystem, bestFill);
    bench::ReportFigure("fountain with births vs vectorised quad fill", bestFountain, bestFill);
    DeleteAllSingletons();
    return ok ? 0 : 1;
}
