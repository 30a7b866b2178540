#include "engine/graphics/cParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/graphics/cModel.h"
#include "engine/graphics/cModelController.h"
#include "engine/math/Random.h"
#include "engine/math/cBoundingBox.h"
#include "engine/render/cGraphics.h"
#include "engine/render/cTexture.h"

namespace {

float SignedRandom()
{
    return 2.0f * RandomUnit() - 1.0f;
}

// How many particles ahead of the one at work the next ones are fetched.
constexpr size_t kPrefetchAhead = 8;

// An unsigned key that orders as the depth does: negative values below
// positive ones, and any value that is not a number after all of them.
uint32_t DepthKeyOf(float z)
{
    if (std::isnan(z))
        return 0xFFFFFFFFu;
    uint32_t bits;
    std::memcpy(&bits, &z, 4);
    return (bits & 0x80000000u) ? ~bits : (bits | 0x80000000u);
}

// Sorts by key: nothing to do for keys already in order, an insertion sort
// for keys that are nearly in order (the usual case from one frame to the
// next) or few, otherwise a radix sort in three passes of 11, 11 and 10 bits
// (linear, whatever the keys).
void SortDepthKeys(std::vector<cParticleSystem::DepthKey>& keys, std::vector<cParticleSystem::DepthKey>& scratch)
{
    using DepthKey = cParticleSystem::DepthKey;
    const size_t n = keys.size();
    size_t i = 1;
    while (i < n && keys[i - 1].key <= keys[i].key)
        ++i;
    if (i >= n)
        return;
    // Keys that moved little since the last frame: an insertion sort, as
    // long as it stays within a few moves per key.
    size_t budget = n <= 64 ? SIZE_MAX : 2 * n;
    for (; i < n; ++i) {
        const DepthKey k = keys[i];
        size_t j = i;
        for (; j > 0 && keys[j - 1].key > k.key && budget > 0; --j, --budget)
            keys[j] = keys[j - 1];
        keys[j] = k;
        if (budget == 0)
            break;
    }
    if (i >= n)
        return;
    constexpr int kShift[3] = {0, 11, 22};
    constexpr uint32_t kBuckets = 2048;
    std::vector<uint32_t> counts(3 * kBuckets, 0);
    for (const DepthKey& k : keys) {
        ++counts[k.key & 0x7FF];
        ++counts[kBuckets + (k.key >> 11 & 0x7FF)];
        ++counts[2 * kBuckets + (k.key >> 22)];
    }
    scratch.resize(n);
    std::vector<DepthKey>* from = &keys;
    std::vector<DepthKey>* to = &scratch;
    for (int pass = 0; pass < 3; ++pass) {
        uint32_t* count = counts.data() + pass * kBuckets;
        // A pass whose digit is the same for every key changes nothing.
        if (count[(*from)[0].key >> kShift[pass] & 0x7FF] == n)
            continue;
        uint32_t sum = 0;
        for (uint32_t b = 0; b < kBuckets; ++b) {
            const uint32_t c = count[b];
            count[b] = sum;
            sum += c;
        }
        for (const DepthKey& k : *from)
            (*to)[count[k.key >> kShift[pass] & 0x7FF]++] = k;
        std::swap(from, to);
    }
    if (from != &keys)
        keys.swap(scratch);
}

}  // namespace

cParticleSystem::cParticleSystem(const ParticleSystemData& description) : m_description(&description)
{
    const ParticleSystemData& d = description;
    // Room for the particles expected alive at once; a period that is not
    // above 0 (or a result that is not a number) gives no room, and the
    // room never exceeds the limit.
    uint32_t expected = 0;
    if (d.emissionPeriod > 0.0f) {
        const float n = (d.lifetimeBase + d.lifetimeVariation) * float(d.burstCount) / d.emissionPeriod;
        if (n >= float(kMaxParticles))
            expected = kMaxParticles;
        else if (n > 0.0f)
            expected = uint32_t(n);
    }
    m_vertexBuffer.SetFVF(kParticleVertexFormat);
    m_vertexBuffer.SetDynamic(true);
    m_vertexBuffer.SetCapacity(4 * expected);
    m_particles.reserve(expected);

    for (const ParticleClip& clip : d.clips)
        m_clips[clip.name] = Clip{clip.length, clip.loop};

    m_texture.Assign(d.textureName.c_str());
}

cParticleSystem::~cParticleSystem()
{
    DeleteAllParticles();
}

void cParticleSystem::DeleteAllParticles()
{
    for (Particle* particle : m_particles)
        delete particle;
    m_particles.clear();
}

void cParticleSystem::Play(const std::string& clip)
{
    auto it = m_clips.find(clip);
    if (it == m_clips.end())
        return;
    m_active = true;
    m_loop = it->second.loop;
    m_clipLength = it->second.length;
    m_remaining = m_clipLength;
    m_clipTime = 0.0f;
    m_emissionTimer = 0.0f;
}

void cParticleSystem::Stop()
{
    if (!m_loop)
        return;
    m_loop = false;
    m_remaining = m_clipLength;
}

bool cParticleSystem::WindowMeetsInterval() const
{
    const float low = m_clipTime - m_emissionTimer;
    const float high = m_clipTime;
    const float start = m_description->windowStart;
    const float end = start + m_description->windowLength;
    return IsInRange(start, low, high) || IsInRange(end, low, high) || IsInRange(m_clipTime, start, end);
}

void cParticleSystem::Update(float dt)
{
    if (!m_description || !m_active)
        return;
    const ParticleSystemData& d = *m_description;

    m_clipTime += dt;
    if (!m_loop) {
        m_remaining -= dt;
        if (m_remaining < 0.0f) {
            // The end: nothing is left to move, sort or emit.
            DeleteAllParticles();
            m_active = false;
            return;
        }
    }
    if (m_clipTime > m_clipLength)
        m_clipTime = m_clipLength > 0.0f ? std::fmod(m_clipTime, m_clipLength) : 0.0f;

    m_emissionTimer += dt;
    // A system that is running out stops emitting when the particles born
    // now would outlive it. While the window is missed the timer keeps growing.
    if (m_emissionTimer >= d.emissionPeriod && (m_loop || m_remaining - d.lifetimeBase > 0.0f) &&
        WindowMeetsInterval()) {
        m_emissionTimer = 0.0f;
        Emit();
    }

    const ParticleAxes axes = ParticleAxes::OfCurrentCamera();
    m_depthKeys.clear();
    const size_t count = m_particles.size();
    for (size_t i = 0; i < count; ++i) {
        // The particles lie wherever they were allocated: ask for the next
        // ones while this one is updated.
        if (i + kPrefetchAhead < count) {
            const char* next = reinterpret_cast<const char*>(m_particles[i + kPrefetchAhead]);
            for (size_t line = 0; line < sizeof(Particle); line += 64)
                __builtin_prefetch(next + line, 1);
        }
        Particle* particle = m_particles[i];
        if (particle->Update(dt, axes))
            m_depthKeys.push_back(DepthKey{DepthKeyOf(particle->GetVertices()[0].z), particle});
        else
            delete particle;
    }
    SortDepthKeys(m_depthKeys, m_sortScratch);
    m_particles.resize(m_depthKeys.size());
    for (size_t i = 0; i < m_depthKeys.size(); ++i)
        m_particles[i] = m_depthKeys[i].particle;
}

void cParticleSystem::Emit()
{
    const ParticleSystemData& d = *m_description;
    const int32_t burst = d.burstCount;
    if (burst <= 0)
        return;
    const vector3 position(m_emitter(3, 0), m_emitter(3, 1), m_emitter(3, 2));

    if (!m_shape) {
        if (!m_previousEmitterKnown) {
            m_previousEmitter = m_emitter;
            m_previousEmitterKnown = true;
        }
        const vector3 move = position - vector3(m_previousEmitter(3, 0), m_previousEmitter(3, 1), m_previousEmitter(3, 2));
        for (int32_t i = 0; i < burst && m_particles.size() < kMaxParticles; ++i) {
            Particle* particle = new Particle;
            particle->Init(d, m_emitter, move);
            m_particles.push_back(particle);
        }
        m_previousEmitter = m_emitter;
        return;
    }

    // On the shape: rays from a circle around the model towards its centre;
    // each particle is born somewhere between the centre and the outline.
    float radius = 0.0f;
    if (const cModel* model = m_shape->GetModel()) {
        vector3 size;
        BoxSize(model->GetBoundingBox(), size);
        radius = 0.5f * std::sqrt(size.x * size.x + size.y * size.y);
        if (!std::isfinite(radius))
            radius = 0.0f;  // an empty box
    }
    for (int32_t i = 0; i < burst && m_particles.size() < kMaxParticles; ++i) {
        const float first = SignedRandom();
        const float second = SignedRandom();
        vector3 way(second, first, 0.0f);
        Vec3Normalize(way);
        Ray ray;
        ray.origin = way * radius;
        ray.direction = -way * radius;
        vector3 hit;
        vector3 offset;
        if (m_shape->IntersectRay(ray, hit))
            offset = way * RandomRange(0.0f, Vec3Length(hit));
        matrix at;
        const vector3 where = position + offset;
        MatrixTranslation(at, where);
        Particle* particle = new Particle;
        particle->Init(d, at, vector3());
        m_particles.push_back(particle);
    }
}

void cParticleSystem::SortByDepth(std::vector<Particle*>& particles)
{
    std::vector<DepthKey> keys, scratch;
    keys.reserve(particles.size());
    for (Particle* particle : particles)
        keys.push_back(DepthKey{DepthKeyOf(particle->GetVertices()[0].z), particle});
    SortDepthKeys(keys, scratch);
    for (size_t i = 0; i < keys.size(); ++i)
        particles[i] = keys[i].particle;
}

void cParticleSystem::Draw()
{
    if (m_particles.empty() || !cGraphics::HasInstance() || !cGraphics::GetDevice())
        return;
    cGraphics* graphics = cGraphics::GetInstance();

    const cTexture* texture = m_texture ? m_texture->GetTexture() : nullptr;
    if (texture)
        texture->Apply(0);
    else
        cTexture::ClearStage(0);
    for (uint32_t stage = 1; stage < 8; ++stage)
        cTexture::ClearStage(stage);
    cGraphics::SetWorldMatrix(IdentityMatrix);

    const uint32_t count = uint32_t(m_particles.size());
    m_vertexBuffer.Resize(4 * count);
    auto* out = static_cast<ParticleVertex*>(m_vertexBuffer.Lock(0, 0, true));
    if (!out)
        return;
    for (uint32_t i = 0; i < count; ++i) {
        if (i + kPrefetchAhead < count) {
            const char* next = reinterpret_cast<const char*>(m_particles[i + kPrefetchAhead]->GetVertices());
            __builtin_prefetch(next);
            __builtin_prefetch(next + 64);
        }
        std::memcpy(out, m_particles[i]->GetVertices(), 4 * sizeof(ParticleVertex));
        out += 4;
    }
    m_vertexBuffer.Unlock();
    m_vertexBuffer.Bind();
    graphics->GetQuadIndexBuffer().Bind();

    const bool depth = graphics->GetDepthTest();
    graphics->SetDepthTest(false);
    cGraphics::DrawIndexedTriangles(4 * count, 2 * count);
    graphics->SetDepthTest(depth);
}
