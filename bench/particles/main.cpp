// One frame of a particle system holding 16,000 live particles (every
// particle's update with its camera-facing square and colour keys, the depth
// sort, the vertices written into the dynamic vertex buffer and the draw call, on the
// CPU-only device) against the plainest loop doing a frame's drawing of as
// many quads: the same buffer locked, four vertices per quad written from
// positions computed beforehand, the same draw call. Each side runs batches
// of frames, alternating, and the best batch counts; times are processor
// time. A second line shows a fountain that keeps about as many alive while
// particles are born and die every few frames, crossing each other's depths
// through mixed colour keys: what a game's effects do. Each line has its own
// bound (3 and 4); the bench exits non-zero when either is over.
//
//   bench_particles [frames per batch, default 60]

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <vector>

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
constexpr double kStillBound = 3.0;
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

struct Baseline {
    std::vector<vector3> positions;  // four per quad
    std::vector<uint32_t> colours;   // one per quad
    cVertexBuffer buffer{kParticleVertexFormat};

    explicit Baseline(const cParticleSystem& system)
    {
        for (const Particle* p : system.GetParticles()) {
            for (int k = 0; k < 4; ++k) {
                const ParticleVertex& v = p->GetVertices()[k];
                positions.emplace_back(v.x, v.y, v.z);
            }
            colours.push_back(p->GetColour());
        }
        buffer.SetDynamic(true);
        buffer.SetCapacity(uint32_t(positions.size()));
    }

    void Frame()
    {
        const uint32_t quads = uint32_t(colours.size());
        buffer.Resize(4 * quads);
        auto* out = static_cast<ParticleVertex*>(buffer.Lock(0, 0, true));
        if (!out)
            std::abort();
        static const float uv[4][2] = {{1, 1}, {1, 0}, {0, 0}, {0, 1}};
        for (uint32_t q = 0; q < quads; ++q)
            for (int k = 0; k < 4; ++k, ++out) {
                const vector3& p = positions[4 * q + k];
                *out = ParticleVertex{p.x, p.y, p.z, colours[q], uv[k][0], uv[k][1]};
            }
        buffer.Unlock();
        buffer.Bind();
        cGraphics::GetInstance()->GetQuadIndexBuffer().Bind();
        cGraphics::DrawIndexedTriangles(4 * quads, 2 * quads);
    }
};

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
    Baseline baseline(system);

    // About 16,000 alive: 400 born every 0.05 s, living 2 s (+-10 %).
    const ParticleSystemData flowing = Description(400, 0.05f, 1e6f, 2.0f);
    cParticleSystem fountain(flowing);
    fountain.SetEmitterMatrix(emitter);
    fountain.Play("play");
    for (int i = 0; i < 180; ++i)
        fountain.Update(kFrame);

    double bestSystem = 1e9, bestBaseline = 1e9, bestFountain = 1e9;
    for (int round = 0; round < kRounds; ++round) {
        bestBaseline = std::min(bestBaseline, Batch(frames, [&] { baseline.Frame(); }));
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
    std::printf("%u live particles, best of %d batches of %d frames\n", kParticles, kRounds, frames);
    std::printf("plain quad loop:               %.3f ms per frame\n", bestBaseline * perFrame);
    std::printf("particle system:               %.3f ms per frame\n", bestSystem * perFrame);
    std::printf("fountain (%zu alive, births): %.3f ms per frame\n", fountain.GetParticles().size(),
                bestFountain * perFrame);
    bool ok = bench::ReportCost("16,000 live particles vs plain quad loop", bestSystem, bestBaseline, kStillBound);
    ok &= bench::ReportCost("fountain with births vs plain quad loop", bestFountain, bestBaseline, kFountainBound);
    DeleteAllSingletons();
    return ok ? 0 : 1;
}
