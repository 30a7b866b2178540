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

using DepthKey = cParticleSystem::DepthKey;

// Sorts n keys: nothing to do for keys already in order, an insertion sort
// for keys that are nearly in order (the usual case from one frame to the
// next) or few, otherwise a radix sort in three passes of 11, 11 and 10 bits
// (linear, whatever the keys) through the scratch room. False when the keys
// were in order already.
bool SortRun(DepthKey* keys, size_t n, std::vector<DepthKey>& scratch)
{
    size_t i = 1;
    while (i < n && keys[i - 1].key <= keys[i].key)
        ++i;
    if (i >= n)
        return false;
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
        return true;
    constexpr int kShift[3] = {0, 11, 22};
    constexpr uint32_t kBuckets = 2048;
    std::vector<uint32_t> counts(3 * kBuckets, 0);
    for (size_t k = 0; k < n; ++k) {
        const uint32_t key = keys[k].key;
        ++counts[key & 0x7FF];
        ++counts[kBuckets + (key >> 11 & 0x7FF)];
        ++counts[2 * kBuckets + (key >> 22)];
    }
    if (scratch.size() < n)
        scratch.resize(n);
    DepthKey* from = keys;
    DepthKey* to = scratch.data();
    for (int pass = 0; pass < 3; ++pass) {
        uint32_t* count = counts.data() + pass * kBuckets;
        // A pass whose digit is the same for every key changes nothing.
        if (count[from[0].key >> kShift[pass] & 0x7FF] == n)
            continue;
        uint32_t sum = 0;
        for (uint32_t b = 0; b < kBuckets; ++b) {
            const uint32_t c = count[b];
            count[b] = sum;
            sum += c;
        }
        for (size_t k = 0; k < n; ++k)
            to[count[from[k].key >> kShift[pass] & 0x7FF]++] = from[k];
        std::swap(from, to);
    }
    if (from != keys)
        std::memcpy(keys, from, n * sizeof(DepthKey));
    return true;
}

// Sorts the keys of the particles listed last frame (the first `listed`,
// nearly in order) and those of the ones born since (the rest) each on
// their own, then merges the two. False when the keys were in order already.
bool SortDepthKeys(std::vector<DepthKey>& keys, size_t listed, std::vector<DepthKey>& scratch)
{
    const size_t n = keys.size();
    listed = std::min(listed, n);
    bool moved = SortRun(keys.data(), listed, scratch);
    moved |= SortRun(keys.data() + listed, n - listed, scratch);
    if (listed == 0 || listed == n || keys[listed - 1].key <= keys[listed].key)
        return moved;
    if (scratch.size() < n)
        scratch.resize(n);
    std::merge(keys.begin(), keys.begin() + std::ptrdiff_t(listed), keys.begin() + std::ptrdiff_t(listed), keys.end(),
               scratch.begin(), [](const DepthKey& a, const DepthKey& b) { return a.key < b.key; });
    std::copy(scratch.begin(), scratch.begin() + std::ptrdiff_t(n), keys.begin());
    return true;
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
    m_particles.clear();
    m_blocks.clear();
    m_slotsUsed = 0;
    m_freeSlots.clear();
    m_listPlace.clear();
}

Particle* cParticleSystem::NewParticle()
{
    if (m_particles.size() >= kMaxParticles)
        return nullptr;
    uint32_t slot;
    if (!m_freeSlots.empty()) {
        slot = m_freeSlots.back();
        m_freeSlots.pop_back();
    } else {
        slot = m_slotsUsed++;
        if (slot / kBlockSize >= m_blocks.size())
            m_blocks.push_back(std::make_unique<Particle[]>(kBlockSize));
        m_listPlace.push_back(kFreeSlot);
    }
    m_listPlace[slot] = uint32_t(m_particles.size());
    Particle* particle = &Slot(slot);
    *particle = Particle();
    m_particles.push_back(particle);
    return particle;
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
    const size_t bornAt = m_particles.size();  // where this frame's births join the list
    // A system that is running out stops emitting when the particles born
    // now would outlive it. While the window is missed the timer keeps growing.
    if (m_emissionTimer >= d.emissionPeriod && (m_loop || m_remaining - d.lifetimeBase > 0.0f) &&
        WindowMeetsInterval()) {
        m_emissionTimer = 0.0f;
        Emit();
    }

    const ParticleAxes axes = ParticleAxes::OfCurrentCamera();
    // Every particle's key goes to its place in the list: last frame's
    // order, the ones just born after it.
    const size_t listed = m_particles.size();
    m_depthKeys.resize(listed);
    DepthKey* keys = m_depthKeys.data();
    // Live slots in batches: the particles' arithmetic runs side by side.
    Particle* batch[Particle::kBatch];
    uint32_t batchSlots[Particle::kBatch];
    bool survives[Particle::kBatch];
    float firstDepth[Particle::kBatch];
    uint32_t inBatch = 0;
    size_t deaths = 0;
    const auto flush = [&] {
        Particle::UpdateBatch(batch, inBatch, d, dt, axes, survives, firstDepth);
        for (uint32_t k = 0; k < inBatch; ++k) {
            const uint32_t slot = batchSlots[k];
            const uint32_t place = m_listPlace[slot];
            if (survives[k]) {
                keys[place] = DepthKey{DepthKeyOf(firstDepth[k]), slot};
            } else {
                keys[place].index = kFreeSlot;
                m_listPlace[slot] = kFreeSlot;
                m_freeSlots.push_back(slot);
                ++deaths;
            }
        }
        inBatch = 0;
    };
    for (uint32_t first = 0; first < m_slotsUsed; first += kBlockSize) {
        Particle* block = m_blocks[first / kBlockSize].get();
        const uint32_t* places = m_listPlace.data() + first;
        const uint32_t end = std::min(kBlockSize, m_slotsUsed - first);
        for (uint32_t i = 0; i < end; ++i) {
            if (places[i] == kFreeSlot)
                continue;
            // The batch is worked on once full: its particles are fetched meanwhile.
            const char* at = reinterpret_cast<const char*>(&block[i]);
            __builtin_prefetch(at, 1);
            __builtin_prefetch(at + 64, 1);
            batch[inBatch] = &block[i];
            batchSlots[inBatch] = first + i;
            if (++inBatch == Particle::kBatch)
                flush();
        }
    }
    if (inBatch > 0)
        flush();
    // The dead leave the list; the others keep their order.
    size_t alive = listed, oldAlive = bornAt;
    if (deaths > 0) {
        alive = oldAlive = 0;
        for (size_t i = 0; i < listed; ++i) {
            if (keys[i].index == kFreeSlot)
                continue;
            oldAlive += i < bornAt;
            keys[alive++] = keys[i];
        }
        m_depthKeys.resize(alive);
    }
    const bool moved = SortDepthKeys(m_depthKeys, oldAlive, m_sortScratch);
    if (!moved && deaths == 0 && bornAt == listed)
        return;  // the same particles in the same order
    m_particles.resize(alive);
    for (size_t i = 0; i < alive; ++i) {
        const uint32_t slot = m_depthKeys[i].index;
        m_particles[i] = &Slot(slot);
        m_listPlace[slot] = uint32_t(i);
    }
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
        for (int32_t i = 0; i < burst; ++i) {
            Particle* particle = NewParticle();
            if (!particle)
                break;
            particle->Init(d, m_emitter, move);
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
        NewParticle()->Init(d, at, vector3());
    }
}

void cParticleSystem::SortByDepth(std::vector<Particle*>& particles)
{
    std::vector<DepthKey> keys, scratch;
    keys.reserve(particles.size());
    for (size_t i = 0; i < particles.size(); ++i)
        keys.push_back(DepthKey{DepthKeyOf(particles[i]->GetVertices()[0].z), uint32_t(i)});
    if (!SortDepthKeys(keys, keys.size(), scratch))
        return;
    const std::vector<Particle*> unsorted = particles;
    for (size_t i = 0; i < keys.size(); ++i)
        particles[i] = unsorted[keys[i].index];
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
    // Each square's vertices go straight into the buffer.
    const Particle* const* list = m_particles.data();
    for (uint32_t i = 0; i < count; ++i) {
        if (i + kPrefetchAhead < count)
            __builtin_prefetch(reinterpret_cast<const char*>(list[i + kPrefetchAhead]) + 96);
        list[i]->WriteVertices(out);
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
