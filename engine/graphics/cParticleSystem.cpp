#include "engine/graphics/cParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <type_traits>

#include "engine/graphics/cModel.h"
#include "engine/graphics/cModelController.h"
#include "engine/math/Random.h"
#include "engine/math/cBoundingBox.h"
#include "engine/render/cGraphics.h"
#include "engine/render/cTexture.h"

namespace {

using DepthKey = cParticleSystem::DepthKey;

// At most this many keys are sorted by insertion.
constexpr size_t kInsertionAtMost = 64;
// At least this many keys far from last frame's order are sorted by
// SortListedFar (fewer by the depth sorter's radix sort).
constexpr size_t kSortFarAtLeast = 4096;

// The digits of a radix sort of Bits bits per pass over the key's top
// Passes x Bits bits (every bit where they cover the key), and how many
// keys have each value of each digit.
template <int Bits, int Passes = (32 + Bits - 1) / Bits>
struct DigitCounts {
    static constexpr int kPasses = Passes;
    static constexpr int kLowest = Bits * Passes >= 32 ? 0 : 32 - Bits * Passes;  // the lowest bit sorted
    static constexpr uint32_t kBuckets = 1u << Bits, kMask = kBuckets - 1;
    uint32_t counts[kPasses][kBuckets] = {};

    static constexpr int Shift(int pass) { return kLowest + pass * Bits; }
    static uint32_t Digit(uint32_t key, int pass) { return key >> Shift(pass) & kMask; }
    void Count(uint32_t key)
    {
        for (int pass = 0; pass < kPasses; ++pass)
            ++counts[pass][Digit(key, pass)];
    }
    // Each count becomes the sum of those before it: where the pass puts
    // the first key of that digit.
    void StartsOf(int pass)
    {
        uint32_t sum = 0;
        for (uint32_t& count : counts[pass]) {
            const uint32_t c = count;
            count = sum;
            sum += c;
        }
    }
};

// Radix sort of the n keys at from, counted beforehand, through room for n
// more at to (linear, whatever the keys); a pass whose digit is the same
// for every key is skipped. Where the sorted keys are: from or to.
template <int Bits>
DepthKey* RadixPasses(DepthKey* from, DepthKey* to, size_t n, DigitCounts<Bits>& digits)
{
    using Digits = DigitCounts<Bits>;
    for (int pass = 0; pass < Digits::kPasses; ++pass) {
        uint32_t* count = digits.counts[pass];
        if (count[Digits::Digit(from[0].key, pass)] == n)
            continue;
        digits.StartsOf(pass);
        for (size_t k = 0; k < n; ++k)
            to[count[Digits::Digit(from[k].key, pass)]++] = from[k];
        std::swap(from, to);
    }
    return from;
}

// Radix sort of n keys in place, through room for n more.
template <int Bits>
void RadixSortBy(DepthKey* keys, size_t n, DepthKey* room)
{
    DigitCounts<Bits> digits;
    for (size_t k = 0; k < n; ++k)
        digits.Count(keys[k].key);
    const DepthKey* sorted = RadixPasses(keys, room, n, digits);
    if (sorted != keys)
        std::memcpy(keys, sorted, n * sizeof(DepthKey));
}

// A key and its index as one word (the key in the low half), read and
// written whole: a key written in halves and read whole soon after waits
// for both stores to land.
static_assert(sizeof(DepthKey) == sizeof(uint64_t) && offsetof(DepthKey, key) == 0);

uint64_t KeyWord(const DepthKey* k)
{
    uint64_t w;
    std::memcpy(&w, k, sizeof(w));
    return w;
}

void PutKeyWord(DepthKey* k, uint64_t w)
{
    std::memcpy(k, &w, sizeof(w));
}

// Insertion sort of n keys, equal keys kept in the order they came (what
// the radix sort gives too).
void InsertionSort(DepthKey* keys, size_t n)
{
    for (size_t i = 1; i < n; ++i) {
        const uint64_t k = KeyWord(keys + i);
        const uint32_t key = uint32_t(k);
        size_t j = i;
        for (; j > 0; --j) {
            const uint64_t before = KeyWord(keys + j - 1);
            if (uint32_t(before) <= key)
                break;
            PutKeyWord(keys + j, before);
        }
        PutKeyWord(keys + j, k);
    }
}

// Insertion sort of n keys, equal keys kept in the order they came, that
// gives up once it has moved more than budget keys: true when done. Given
// up, the keys are still those given, equal ones still in the order they
// came (what a stable sort of them then gives is what it would have given).
bool InsertionSortWithin(DepthKey* keys, size_t n, size_t budget)
{
    if (n == 0)
        return true;
    size_t moved = 0;
    uint32_t last = keys[0].key;  // the largest key so far, at i - 1
    for (size_t i = 1; i < n; ++i) {
        const uint64_t k = KeyWord(keys + i);
        const uint32_t key = uint32_t(k);
        if (last <= key) {
            last = key;
            continue;
        }
        size_t j = i;
        uint64_t before = KeyWord(keys + j - 1);
        do {
            PutKeyWord(keys + j, before);
            --j;
        } while (j > 0 && uint32_t(before = KeyWord(keys + j - 1)) > key);
        PutKeyWord(keys + j, k);
        moved += i - j;
        if (moved > budget)
            return false;
    }
    return true;
}

// Merges the count sorted keys at apart into the kept sorted keys at keys,
// which have room for both, from the back: the kept keys move up into the
// room the ones set apart left, each stretch above a key set apart (one
// found by a binary search) in one move; a key set apart goes after the
// kept ones of its depth.
void MergeSetApart(DepthKey* keys, size_t kept, const DepthKey* apart, size_t count)
{
    const auto below = [](uint32_t key, const DepthKey& k) { return key < k.key; };
    size_t w = kept + count, i = kept, j = count;
    while (j > 0) {
        const DepthKey a = apart[--j];
        const size_t above = size_t(std::upper_bound(keys, keys + i, a.key, below) - keys);
        w -= i - above;
        std::memmove(keys + w, keys + above, (i - above) * sizeof(DepthKey));
        i = above;
        keys[--w] = a;
    }
}

// Puts n keys (at most kInsertionAtMost) in order, equal keys in the order
// they came, where the first carried are last frame's (nearly in order) and
// the rest were just born (anywhere): each part by insertion, then the
// newborns merged in (after the carried keys of their depth). A newborn
// would otherwise walk past half the list on its own.
void SortCarriedAndBorn(DepthKey* keys, size_t carried, size_t n)
{
    InsertionSort(keys, carried);
    const size_t born = n - carried;
    if (born == 0)
        return;
    DepthKey newborn[kInsertionAtMost];
    std::copy(keys + carried, keys + n, newborn);
    InsertionSort(newborn, born);
    MergeSetApart(keys, carried, newborn, born);
}

// A few dozen keys by insertion (the radix sort's counting tables would
// cost more than the keys), digits of 8 bits for a few thousand keys
// (small counting tables), of 11 bits (three passes) for more.
void RadixSort(DepthKey* keys, size_t n, DepthKey* room)
{
    if (n <= kInsertionAtMost)
        InsertionSort(keys, n);
    else if (n < 4096)
        RadixSortBy<8>(keys, n, room);
    else
        RadixSortBy<11>(keys, n, room);
}

// The keys of the listed slots that live, in order, equal keys in the
// order listed, for keys far from the order listed and many of them; those
// not alive are given to dead instead (in order). The slots below slotsUsed
// are each listed or free. How many live.
//
// The live keys' top 22 bits are counted first, slot after slot (the slots
// in use, less the free ones; two tables in turn, so that neighbours with
// one digit do not wait on each other's count), then sorted by two radix
// passes of 11 bits, the first of which gathers the keys from their slots
// in the order listed, and the few neighbours whose keys differ only below
// those bits are put in order by insertion.
template <class Dead>
size_t SortListedFar(DepthKey* keys, size_t listed, const uint8_t* alive, const uint32_t* slotKeys,
                     uint32_t slotsUsed, const std::vector<uint32_t>& freeSlots, std::vector<DepthKey>& scratch,
                     Dead&& dead)
{
    using Digits = DigitCounts<11, 2>;
    constexpr uint32_t kBuckets = Digits::kBuckets;
    if (scratch.size() < 2 * listed)
        scratch.resize(2 * listed);
    DepthKey* const apart = scratch.data();
    Digits digits;
    {
        Digits other;
        uint32_t slot = 0;
        for (; slot + 2 <= slotsUsed; slot += 2) {
            const uint32_t k0 = slotKeys[slot], k1 = slotKeys[slot + 1];
            const uint32_t a0 = alive[slot], a1 = alive[slot + 1];
            digits.counts[0][Digits::Digit(k0, 0)] += a0;
            digits.counts[1][Digits::Digit(k0, 1)] += a0;
            other.counts[0][Digits::Digit(k1, 0)] += a1;
            other.counts[1][Digits::Digit(k1, 1)] += a1;
        }
        if (slot < slotsUsed) {
            digits.counts[0][Digits::Digit(slotKeys[slot], 0)] += alive[slot];
            digits.counts[1][Digits::Digit(slotKeys[slot], 1)] += alive[slot];
        }
        for (int pass = 0; pass < 2; ++pass)
            for (uint32_t b = 0; b < kBuckets; ++b)
                digits.counts[pass][b] += other.counts[pass][b];
        for (const uint32_t free : freeSlots) {
            digits.counts[0][Digits::Digit(slotKeys[free], 0)] -= alive[free];
            digits.counts[1][Digits::Digit(slotKeys[free], 1)] -= alive[free];
        }
    }
    // The first pass takes each live key from its slot.
    digits.StartsOf(0);
    uint32_t* count = digits.counts[0];
    size_t kept = 0;
    for (size_t i = 0; i < listed; ++i) {
        const uint32_t slot = keys[i].index;
        if (!alive[slot]) {
            dead(slot);
            continue;
        }
        const uint32_t key = slotKeys[slot];
        PutKeyWord(apart + count[Digits::Digit(key, 0)]++, uint64_t(key) | uint64_t(slot) << 32);
        ++kept;
    }
    digits.StartsOf(1);
    count = digits.counts[1];
    for (size_t k = 0; k < kept; ++k) {
        const uint64_t w = KeyWord(apart + k);
        PutKeyWord(keys + count[Digits::Digit(uint32_t(w), 1)]++, w);
    }
    // Many keys alike in their top bits: the whole radix sort (stable, so
    // the order is the one it would have given from the start).
    if (!InsertionSortWithin(keys, kept, kept))
        RadixSortBy<11>(keys, kept, apart + listed);
    return kept;
}

// Sorts keys by key, smallest first (not stable), as they come in. From
// one frame to the next the keys are mostly in order: each key below the
// last one kept goes apart with that one (so what stays is in order), and
// at the end the few set apart are sorted and merged back, linear in the
// keys plus the sort of the few. Once too many are out of order the rest
// come in as they are and everything takes the radix sort.
class DepthSorter {
public:
    // keys: where the sorted keys go, at most capacity of them; a key may
    // be added from the place it is written to or any place after it. far:
    // the keys are expected far from order (they were the last time): they
    // go straight to the radix sort, without being looked at on the way.
    DepthSorter(DepthKey* keys, size_t capacity, std::vector<DepthKey>& scratch, bool far = false)
        : m_keys(keys), m_mostApart(capacity / 4), m_far(far)
    {
        // Room for the keys set apart, then for the radix sort's passes.
        if (scratch.size() < 2 * capacity)
            scratch.resize(2 * capacity);
        m_apart = scratch.data();
        m_room = m_apart + capacity;
    }

    // Adds the keys next(i) gives for i = 0 .. count - 1 (those it gives;
    // next returns false for none).
    template <class Next>
    void AddAll(size_t count, Next&& next)
    {
        AddRange(0, count, next);
    }

    // Adds the keys of the listed slots, each slot's key from slotKeys,
    // those not alive given to dead instead (in order). Runs of four live
    // keys in order go in at once, with one test and no jump between them.
    template <class Dead>
    void AddListed(size_t count, const DepthKey* listed, const uint8_t* alive, const uint32_t* slotKeys, Dead&& dead)
    {
        const auto next = [listed, alive, slotKeys, &dead](size_t i, DepthKey& k) __attribute__((always_inline)) {
            const uint32_t slot = listed[i].index;
            if (alive[slot]) {
                k = DepthKey{slotKeys[slot], slot};
                return true;
            }
            dead(slot);
            return false;
        };
        size_t i = 0;
        {
            DepthKey* const keys = m_keys;
            size_t kept = m_kept;
            uint32_t last = m_last;
            while (i + 4 <= count && !m_far) {
                const uint32_t s0 = listed[i].index, s1 = listed[i + 1].index;
                const uint32_t s2 = listed[i + 2].index, s3 = listed[i + 3].index;
                const uint32_t k0 = slotKeys[s0], k1 = slotKeys[s1], k2 = slotKeys[s2], k3 = slotKeys[s3];
                const bool live = (alive[s0] & alive[s1] & alive[s2] & alive[s3]) != 0;
                if (live & (last <= k0) & (k0 <= k1) & (k1 <= k2) & (k2 <= k3)) {
                    keys[kept] = DepthKey{k0, s0};
                    keys[kept + 1] = DepthKey{k1, s1};
                    keys[kept + 2] = DepthKey{k2, s2};
                    keys[kept + 3] = DepthKey{k3, s3};
                    kept += 4;
                    last = k3;
                    i += 4;
                    continue;
                }
                m_kept = kept;
                m_last = last;
                AddRange(i, i + 1, next);
                kept = m_kept;
                last = m_last;
                ++i;
            }
            m_kept = kept;
            m_last = last;
        }
        AddRange(i, count, next);
    }

    // Adds the keys next(i) gives for i = first .. end - 1. The running
    // numbers stay in locals: writing keys could otherwise change them as
    // far as the compiler knows.
    template <class Next>
    void AddRange(size_t first, size_t end, Next&& next)
    {
        DepthKey* const keys = m_keys;
        DepthKey* const apart = m_apart;
        size_t kept = m_kept, setApart = m_setApart;
        uint32_t last = m_last;
        bool far = m_far;
        for (size_t i = first; i < end; ++i) {
            DepthKey k;
            if (!next(i, k))
                continue;
            if (far || last <= k.key) {
                keys[kept++] = k;
                last = k.key;
                continue;
            }
            apart[setApart++] = keys[--kept];
            apart[setApart++] = k;
            last = kept > 0 ? keys[kept - 1].key : 0;  // every key is at least 0
            far = setApart > m_mostApart;
        }
        m_kept = kept;
        m_setApart = setApart;
        m_last = last;
        m_far = far;
    }

    // Puts all keys added in order; their count.
    size_t Finish()
    {
        const size_t n = m_kept + m_setApart;
        if (!m_far && m_setApart == 0)
            return n;
        if (m_far) {
            std::memcpy(m_keys + m_kept, m_apart, m_setApart * sizeof(DepthKey));
            RadixSort(m_keys, n, m_room);
            return n;
        }
        if (m_setApart <= 64)
            std::sort(m_apart, m_apart + m_setApart,
                      [](const DepthKey& a, const DepthKey& b) { return a.key < b.key; });
        else
            RadixSort(m_apart, m_setApart, m_room);
        MergeSetApart(m_keys, m_kept, m_apart, m_setApart);
        return n;
    }

    // Whether any key was out of order.
    bool Moved() const { return m_setApart > 0 || m_far; }
    // Whether the keys were (or were taken to be) too far from order to be
    // merged: they went through the radix sort.
    bool WentFar() const { return m_far; }

private:
    DepthKey* m_keys;
    DepthKey* m_apart = nullptr;
    DepthKey* m_room = nullptr;
    size_t m_mostApart;
    size_t m_kept = 0, m_setApart = 0;
    uint32_t m_last = 0;  // the last key kept
    bool m_far = false;
};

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
    Reserve(expected);
    m_depthKeys.reserve(expected);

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
    m_slotsUsed = 0;
    m_freeSlots.clear();
    m_turnedAlive = 0;
    m_depthKeys.clear();
    m_particles.clear();
    m_copies.clear();
    m_copiesStale = false;
}

void cParticleSystem::Reserve(uint32_t slots)
{
    LaneStore& l = m_lanes;
    if (slots <= l.capacity)
        return;
    slots = std::min((slots + kLaneGrowth - 1) / kLaneGrowth * kLaneGrowth, kMaxParticles);
    l.ForEach([&](auto& lane) { lane.resize(slots); });
    // New slots' orientations are the identity's.
    if (!l.orientation[0].empty()) {
        for (int k = 0; k < 9; k += 4)
            std::fill(l.orientation[k].begin() + l.capacity, l.orientation[k].end(), 1.0f);
    }
    l.capacity = slots;
}

ParticleLanes cParticleSystem::Lanes()
{
    LaneStore& l = m_lanes;
    ParticleLanes lanes;
    lanes.age = l.age.data();
    lanes.lifetime = l.lifetime.data();
    lanes.size = l.size.data();
    lanes.speed = l.speed.data();
    lanes.spin = l.spin.data();
    lanes.angle = l.angle.data();
    for (int c = 0; c < 3; ++c) {
        lanes.velocity[c] = l.velocity[c].data();
        lanes.offset[c] = l.offset[c].data();
        lanes.spawn[c] = l.spawn[c].data();
    }
    // Only while a turned particle lives: the others fly straight.
    if (m_turnedAlive > 0) {
        for (int k = 0; k < 9; ++k)
            lanes.orientation[k] = l.orientation[k].data();
    }
    lanes.nextKey = l.nextKey.data();
    lanes.previousKey = l.previousKey.data();
    lanes.colour = l.colour.data();
    m_slotKeys.resize(l.capacity);
    lanes.depthKey = m_slotKeys.data();
    lanes.alive = l.alive.data();
    lanes.drawn = l.drawn.data();
    m_colourTables.Follow(*m_description);
    lanes.colourTables = &m_colourTables;
    return lanes;
}

bool cParticleSystem::AddParticle(const Particle& p)
{
    if (m_depthKeys.size() >= kMaxParticles)
        return false;
    uint32_t slot;
    if (!m_freeSlots.empty()) {
        slot = m_freeSlots.back();
        m_freeSlots.pop_back();
    } else {
        slot = m_slotsUsed++;
        Reserve(m_slotsUsed);
    }
    LaneStore& l = m_lanes;
    l.age[slot] = p.m_age;
    l.lifetime[slot] = p.m_lifetime;
    l.size[slot] = p.m_size;
    l.speed[slot] = p.m_speed;
    l.spin[slot] = p.m_spin;
    l.angle[slot] = p.m_angle;
    for (int c = 0; c < 3; ++c) {
        l.velocity[c][slot] = p.m_velocity[c];
        l.offset[c][slot] = p.m_offset[c];
        l.spawn[c][slot] = p.m_spawn[c];
    }
    if (p.m_turned && l.orientation[0].empty()) {
        for (int k = 0; k < 9; ++k)
            l.orientation[k].assign(l.capacity, k % 4 == 0 ? 1.0f : 0.0f);
    }
    if (!l.orientation[0].empty()) {
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                l.orientation[3 * r + c][slot] = p.m_turned ? p.m_orientation(r, c) : (r == c ? 1.0f : 0.0f);
    }
    l.turned[slot] = p.m_turned ? 1 : 0;
    m_turnedAlive += p.m_turned ? 1 : 0;
    l.nextKey[slot] = p.m_nextKey;
    l.previousKey[slot] = p.m_previousKey;
    l.colour[slot] = p.m_square.colour;
    // Until its first update (which follows in the same frame): a square of
    // no size at its place.
    l.drawn[slot] = ParticleDrawRecord{{p.m_spawn.x + p.m_offset.x, p.m_spawn.y + p.m_offset.y,
                                        p.m_spawn.z + p.m_offset.z},
                                       p.m_square.colour, 0.0f, 1.0f, 0.0f, 0.0f};
    l.alive[slot] = 1;
    m_depthKeys.push_back(DepthKey{0, slot});
    m_copiesStale = true;
    return true;
}

const std::vector<Particle*>& cParticleSystem::GetParticles() const
{
    if (!m_copiesStale && m_particles.size() == m_depthKeys.size())
        return m_particles;
    m_copiesStale = false;
    const LaneStore& l = m_lanes;
    m_particles.resize(m_depthKeys.size());
    for (size_t i = 0; i < m_depthKeys.size(); ++i) {
        const uint32_t slot = m_depthKeys[i].index;
        if (slot >= m_copies.size())
            m_copies.resize(m_lanes.capacity);
        if (!m_copies[slot])
            m_copies[slot] = std::make_unique<Particle>();
        Particle& p = *m_copies[slot];
        p.m_description = m_description;
        p.m_age = l.age[slot];
        p.m_lifetime = l.lifetime[slot];
        p.m_size = l.size[slot];
        p.m_speed = l.speed[slot];
        p.m_spin = l.spin[slot];
        p.m_angle = l.angle[slot];
        for (int c = 0; c < 3; ++c) {
            p.m_velocity[c] = l.velocity[c][slot];
            p.m_offset[c] = l.offset[c][slot];
            p.m_spawn[c] = l.spawn[c][slot];
        }
        p.m_turned = l.turned[slot] != 0;
        p.m_orientation = matrix();
        if (p.m_turned) {
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 3; ++c)
                    p.m_orientation(r, c) = l.orientation[3 * r + c][slot];
        }
        p.m_depth = p.m_spawn.z + p.m_offset.z;
        p.m_nextKey = l.nextKey[slot];
        p.m_previousKey = l.previousKey[slot];
        for (int c = 0; c < 3; ++c)
            p.m_square.centre[c] = p.m_spawn[c] + p.m_offset[c];
        const ParticleDrawRecord& drawn = l.drawn[slot];
        m_axes.Turn(drawn.sine, drawn.cosine, drawn.half, p.m_square.right, p.m_square.up);
        p.m_square.colour = l.colour[slot];
        m_particles[i] = &p;
    }
    return m_particles;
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
    // The keys listed before any birth of this frame (those after are the newborns').
    const size_t carried = m_depthKeys.size();
    // A system that is running out stops emitting when the particles born
    // now would outlive it. While the window is missed the timer keeps growing.
    if (m_emissionTimer >= d.emissionPeriod && (m_loop || m_remaining - d.lifetimeBase > 0.0f) &&
        WindowMeetsInterval()) {
        m_emissionTimer = 0.0f;
        Emit();
    }

    // Every slot at once (the free ones too), then each live particle's
    // key at its place in the draw order: last frame's order, the ones just
    // born after it. The dead leave the order; the others keep it.
    m_axes.FollowCurrentCamera();
    // The slots in use rounded up to whole groups of sixteen (the lanes have
    // room in whole groups of 256): the wide update then takes every
    // particle in its widest steps, and the few slots past the last used,
    // which nothing reads, just age with them.
    if (m_slotsUsed > 0) {
        const uint32_t groups = std::min((m_slotsUsed + 15) / 16 * 16, m_lanes.capacity);
        UpdateParticleLanes(Lanes(), groups, d, dt, m_axes);
    }
    const uint32_t* slotKeys = m_slotKeys.data();
    const uint8_t* alive = m_lanes.alive.data();
    DepthKey* keys = m_depthKeys.data();
    const size_t listed = m_depthKeys.size();
    // The dead go to a buffer of their own and their count to a local: the
    // loops then call nothing and write nothing else the compiler would
    // have to reload the lanes' addresses after.
    if (m_freedNow.size() < listed)
        m_freedNow.resize(listed);
    uint32_t* const freed = m_freedNow.data();
    const uint8_t* const turned = m_lanes.turned.data();
    size_t freedCount = 0;
    uint32_t turnedDead = 0;
    const auto dead = [&](uint32_t slot) __attribute__((always_inline)) {
        freed[freedCount++] = slot;
        turnedDead += turned[slot];
    };
    size_t kept = 0;
    if (listed <= kInsertionAtMost) {
        // A few dozen (a burst): the live keys in last frame's order, then
        // sorted by insertion. The sorter's far mode would end the same way,
        // but its set-up costs twenty bursts a tenth more of their update.
        // No jump on who died: each key is written where the next live one
        // goes, each slot where the next dead one goes.
        size_t keptCarried = 0;
        for (size_t i = 0; i < listed; ++i) {
            if (i == carried)
                keptCarried = kept;
            const uint32_t slot = keys[i].index;
            const uint32_t lives = alive[slot] != 0;
            PutKeyWord(keys + kept, uint64_t(slotKeys[slot]) | uint64_t(slot) << 32);
            kept += lives;
            freed[freedCount] = slot;
            freedCount += 1 - lives;
            turnedDead += turned[slot] & (1 - lives);
        }
        if (carried >= listed)
            keptCarried = kept;
        SortCarriedAndBorn(keys, keptCarried, kept);
        m_farSorts = 0;
    } else {
        // While the order keeps being far from last frame's, the keys go
        // straight to the radix sort; every so often the merge is tried again.
        const bool expectFar = m_farSorts > 0 && m_farSorts % kRetryMergeEvery != 0;
        if (expectFar && listed >= kSortFarAtLeast) {
            kept = SortListedFar(keys, listed, alive, slotKeys, m_slotsUsed, m_freeSlots, m_sortScratch, dead);
            ++m_farSorts;
        } else {
            DepthSorter sorter(keys, listed, m_sortScratch, expectFar);
            sorter.AddListed(listed, keys, alive, slotKeys, dead);
            kept = sorter.Finish();
            m_farSorts = sorter.WentFar() ? m_farSorts + 1 : 0;
        }
    }
    m_freeSlots.insert(m_freeSlots.end(), freed, freed + freedCount);
    m_turnedAlive -= turnedDead;
    m_depthKeys.resize(kept);
    m_copiesStale = true;

    // Once no particle lives, no slot is updated until the next birth; once
    // most slots are free, the live particles move to the first ones (in
    // draw order): the update walks only the slots in use, free ones
    // included, and a system whose particles die out (a burst playing out
    // its clip) would otherwise keep ageing all of them.
    if (kept == 0) {
        m_slotsUsed = 0;
        m_freeSlots.clear();
        return;
    }
    if (m_slotsUsed >= kCompactAtLeast && kept <= m_slotsUsed / 2) {
        PutLanesInDrawOrder();
        return;
    }

    // Draw order far from memory order: counted in jumps from one group of
    // 16 slots (a cache line of each lane) to another, once every so many
    // frames (the count starts again whether or not the lanes move).
    if (++m_framesSinceReorder >= kReorderFrames && kept >= kReorderAtLeast) {
        m_framesSinceReorder = 0;
        size_t jumps = 0;
        for (size_t i = 1; i < kept; ++i)
            jumps += (keys[i].index >> 4) != (keys[i - 1].index >> 4);
        if (jumps > kept / 4)
            PutLanesInDrawOrder();
    }
}

void cParticleSystem::PutLanesInDrawOrder()
{
    m_framesSinceReorder = 0;
    const uint32_t n = uint32_t(m_depthKeys.size());
    DepthKey* order = m_depthKeys.data();
    LaneStore& l = m_lanes;
    // Each lane is gathered into the spare lane of its type, which takes the
    // lane's place; the old storage becomes the spare for the next lane
    // (no allocation once the spares exist).
    const auto gather = [&](auto& lane, auto& spare) {
        spare.resize(lane.size());
        for (uint32_t i = 0; i < n; ++i)
            spare[i] = std::move(lane[order[i].index]);
        lane.swap(spare);
    };
    l.ForEach([&](auto& lane) {
        using Element = typename std::remove_reference_t<decltype(lane)>::value_type;
        if (n <= kInsertionAtMost) {
            // A few dozen (a burst dying out): gathered on the stack and
            // put back in place, nothing allocated.
            Element gathered[kInsertionAtMost];
            for (uint32_t i = 0; i < n; ++i)
                gathered[i] = lane[order[i].index];
            std::copy(gathered, gathered + n, lane.begin());
        } else if constexpr (std::is_same_v<Element, float>)
            gather(lane, m_spareFloats);
        else if constexpr (std::is_same_v<Element, uint32_t>)
            gather(lane, m_spareWords);
        else if constexpr (std::is_same_v<Element, uint8_t>)
            gather(lane, m_spareBytes);
        else
            gather(lane, m_spareRecords);
    });
    if (!m_copies.empty()) {
        m_copies.resize(l.capacity);
        std::vector<std::unique_ptr<Particle>> moved;
        gather(m_copies, moved);
    }
    for (uint32_t i = 0; i < n; ++i)
        order[i].index = i;
    m_slotsUsed = n;
    m_freeSlots.clear();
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
        for (int32_t i = 0; i < burst && m_depthKeys.size() < kMaxParticles; ++i) {
            Particle born;
            born.Init(d, m_emitter, move, m_exactSpeed);
            AddParticle(born);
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
    for (int32_t i = 0; i < burst && m_depthKeys.size() < kMaxParticles; ++i) {
        // Both draws at once: the same two values, the generator's state moved on once.
        float drawn[2];
        RandomRanges(-1.0f, 1.0f, drawn, 2);
        const float first = drawn[0], second = drawn[1];
        vector3 way(second, first, 0.0f);
        Vec3Normalize(way);
        Ray ray;
        ray.origin = way * radius;
        ray.direction = -way * radius;
        vector3 hit;
        vector3 offset;
        if (m_shape->IntersectRay(ray, hit))
            offset = way * (m_randomPosition ? RandomRange(0.0f, Vec3Length(hit)) : Vec3Length(hit));
        matrix at;
        const vector3 where = position + offset;
        MatrixTranslation(at, where);
        Particle born;
        born.Init(d, at, vector3(), m_exactSpeed);
        AddParticle(born);
    }
}

void cParticleSystem::SortByDepth(std::vector<Particle*>& particles)
{
    std::vector<DepthKey> keys, scratch;
    keys.reserve(particles.size());
    for (size_t i = 0; i < particles.size(); ++i)
        keys.push_back(DepthKey{ParticleDepthKey(particles[i]->GetVertices()[0].z), uint32_t(i)});
    DepthSorter sorter(keys.data(), keys.size(), scratch);
    sorter.AddAll(keys.size(), [&](size_t i, DepthKey& k) {
        k = keys[i];
        return true;
    });
    sorter.Finish();
    if (!sorter.Moved())
        return;
    const std::vector<Particle*> unsorted = particles;
    for (size_t i = 0; i < keys.size(); ++i)
        particles[i] = unsorted[keys[i].index];
}

const cTexture* cParticleSystem::DrawnTexture() const
{
    return m_texture ? m_texture->GetTexture() : nullptr;
}

void cParticleSystem::ApplyDrawStates(const cTexture* texture)
{
    if (texture)
        texture->Apply(0);
    else
        cTexture::ClearStage(0);
    for (uint32_t stage = 1; stage < 8; ++stage)
        cTexture::ClearStage(stage);
    cGraphics::SetWorldMatrix(IdentityMatrix);
}

void cParticleSystem::WriteVertices(ParticleVertex* out) const
{
    // Each square's vertices go straight into the buffer, in draw order,
    // from what the last update left for drawing side by side.
    const uint32_t count = uint32_t(m_depthKeys.size());
    if (count == 0)
        return;
    const DepthKey* order = m_depthKeys.data();
    const ParticleDrawRecord* drawn = m_lanes.drawn.data();
    // Wide where the processor can, else one by one. Records far apart in
    // memory are fetched a few particles ahead.
    static_assert(sizeof(DepthKey) == 2 * sizeof(uint32_t));
    const uint32_t wide = WriteRecordSquaresWide(drawn, &order[0].index, 2, count, m_axes, out);
    out += 4 * size_t(wide);
    constexpr uint32_t kAhead = 16;
    for (uint32_t i = wide; i < count; ++i) {
        if (i + kAhead < count)
            __builtin_prefetch(drawn + order[i + kAhead].index);
        const ParticleDrawRecord& r = drawn[order[i].index];
        ParticleSquare square;
        square.centre[0] = r.centre[0];
        square.centre[1] = r.centre[1];
        square.centre[2] = r.centre[2];
        m_axes.Turn(r.sine, r.cosine, r.half, square.right, square.up);
        square.colour = r.colour;
        WriteSquareVertices(square, out);
        out += 4;
    }
}

bool cParticleSystem::DrawSquares(cParticleSystem* const* systems, size_t n, cVertexBuffer& buffer)
{
    uint32_t quads = 0;
    for (size_t k = 0; k < n; ++k)
        quads += uint32_t(systems[k]->m_depthKeys.size());
    if (quads == 0)
        return true;
    buffer.Resize(4 * quads);
    auto* out = static_cast<ParticleVertex*>(buffer.Lock(0, 0, true));
    if (!out)
        return false;
    for (size_t k = 0; k < n; ++k) {
        systems[k]->WriteVertices(out);
        out += 4 * systems[k]->m_depthKeys.size();
    }
    buffer.Unlock();
    buffer.Bind();
    cGraphics* graphics = cGraphics::GetInstance();
    graphics->GetQuadIndexBuffer().Bind();
    const bool depth = graphics->GetDepthTest();
    graphics->SetDepthTest(false);
    cGraphics::DrawIndexedTriangles(4 * quads, 2 * quads);
    graphics->SetDepthTest(depth);
    return true;
}

void cParticleSystem::Draw()
{
    if (!cGraphics::HasInstance() || !cGraphics::GetDevice())
        return;
    // Without particles nothing is drawn; the stages and the world are set
    // all the same, as the next drawing expects after a particle system.
    ApplyDrawStates(DrawnTexture());
    cParticleSystem* self = this;
    DrawSquares(&self, 1, m_vertexBuffer);
}

void cParticleSystem::DrawInTurn(const std::vector<cParticleSystem*>& systems, cVertexBuffer& buffer)
{
    if (!cGraphics::HasInstance() || !cGraphics::GetDevice())
        return;
    buffer.SetFVF(kParticleVertexFormat);
    buffer.SetDynamic(true);
    size_t first = 0;
    while (first < systems.size()) {
        // A run of systems showing one texture (a call of more quads than
        // the quad indices hold is drawn in batches of them).
        const cTexture* texture = systems[first]->DrawnTexture();
        size_t end = first + 1;
        while (end < systems.size() && systems[end]->DrawnTexture() == texture)
            ++end;
        ApplyDrawStates(texture);
        if (!DrawSquares(systems.data() + first, end - first, buffer))
            return;
        first = end;
    }
}
