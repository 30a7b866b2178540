#include "engine/graphics/Particle.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include "engine/core/GccOptimize.h"
#include "engine/graphics/ParticleSystemData.h"
#include "engine/math/Random.h"
#include "engine/render/cCamera.h"
#include "engine/render/cGraphics.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF;

// The sine and cosine of x together: x is brought to within pi/4 of a
// multiple q of pi/2 (pi/2 in three parts, so the remainder stays exact),
// two short polynomials give sine and cosine there, and q's quadrant swaps
// and signs them. Within a few units in the last place, without a library
// call; beyond 8192 radians (where the parts stop being exact) and for
// values that are not numbers, the library's own.
constexpr float kInlineSinCosRange = 8192.0f;
constexpr int32_t kInlineSinCosRangeBits = 0x46000000;  // 8192.0f

// The constants, shared with the eight-wide version (which must give the same bits).
constexpr float kTwoOverPi = 0.636619772f;
constexpr float kQuadrantClamp = 1e6f;
constexpr float kHalfPi[3] = {1.5703125f, 4.837512969970703125e-4f, 7.549789954891882e-8f};
constexpr float kSine[3] = {-1.6666654611e-1f, 8.3321608736e-3f, -1.9515295891e-4f};
constexpr float kCosine[3] = {4.166664568298827e-2f, -1.388731625493765e-3f, 2.443315711809948e-5f};

// The polynomial part, for |x| within the inline range (a larger x is only
// kept from overflowing the quadrant's conversion; its result is redone).
[[gnu::always_inline]] inline void SinCosNear(float x, float& s, float& c)
{
    float scaled = x * kTwoOverPi;
    scaled = scaled > -kQuadrantClamp ? (scaled < kQuadrantClamp ? scaled : kQuadrantClamp) : -kQuadrantClamp;
    const int32_t q = int32_t(scaled + (scaled >= 0.0f ? 0.5f : -0.5f));
    const float qf = float(q);
    const float r = ((x - qf * kHalfPi[0]) - qf * kHalfPi[1]) - qf * kHalfPi[2];
    const float r2 = r * r;
    const float sine = r + r * r2 * (kSine[0] + r2 * (kSine[1] + r2 * kSine[2]));
    const float cosine = 1.0f - 0.5f * r2 + r2 * r2 * (kCosine[0] + r2 * (kCosine[1] + r2 * kCosine[2]));
    const bool swap = (q & 1) != 0;
    const float sv = swap ? cosine : sine;
    const float cv = swap ? sine : cosine;
    s = (q & 2) ? -sv : sv;
    c = ((q + 1) & 2) ? -cv : cv;
}

[[gnu::always_inline]] inline void SinCos(float x, float& s, float& c)
{
    if (!(std::fabs(x) <= kInlineSinCosRange)) {
        s = std::sin(x);
        c = std::cos(x);
        return;
    }
    SinCosNear(x, s, c);
}

// The C library's sine and cosine of x. glibc works out its pair with the
// code of its sine and of its cosine, at little more than the cost of one:
// the same numbers for every float with glibc 2.36 (checked one by one);
// the pinned frame's bytes would show a library where they differ.
[[gnu::always_inline]] inline void LibrarySinCos(float x, float& s, float& c)
{
#if defined(__GLIBC__)
    ::sincosf(x, &s, &c);
#else
    s = std::sin(x);
    c = std::cos(x);
#endif
}

}  // namespace

ParticleAxes::ParticleAxes(const vector3& right, const vector3& up, const vector3& forward)
    : m_right(right), m_up(up), m_forward(forward)
{
    // A zero or unusable axis turns nothing, as MatrixRotationAxis gives the identity for it.
    const double length = std::sqrt(double(forward.x) * forward.x + double(forward.y) * forward.y +
                                    double(forward.z) * forward.z);
    m_canTurn = length > 0.0 && std::isfinite(length);
    if (m_canTurn) {
        m_axis = vector3(float(forward.x / length), float(forward.y / length), float(forward.z / length));
        Vec3Cross(m_axis, m_axisCrossRight, right);
        Vec3Cross(m_axis, m_axisCrossUp, up);
        m_axisDotRight = Vec3Dot(m_axis, right);
        m_axisDotUp = Vec3Dot(m_axis, up);
    }
    const auto pair = [](float* out, const vector3& low, const vector3& high) {
        const float values[8] = {low.x, low.y, low.z, 0.0f, high.x, high.y, high.z, 0.0f};
        std::memcpy(out, values, sizeof(values));
    };
    pair(m_wide.axes, m_right, m_up);
    pair(m_wide.crosses, m_axisCrossRight, m_axisCrossUp);
    pair(m_wide.axis, m_axis, m_axis);
    for (int k = 0; k < 4; ++k) {
        m_wide.dots[k] = m_axisDotRight;
        m_wide.dots[4 + k] = m_axisDotUp;
    }
}

void ParticleColourTables::Follow(const ParticleSystemData& d)
{
    static_assert(sizeof(ColourKey) == 5 * sizeof(float));
    const size_t count = d.colourKeys.size();
    const size_t bytes = std::min<size_t>(count, 8) * sizeof(ColourKey);
    if (built && count == keyCount && (bytes == 0 || std::memcmp(m_from, d.colourKeys.data(), bytes) == 0))
        return;
    built = true;
    keyCount = uint32_t(count);
    if (bytes > 0)
        std::memcpy(m_from, d.colourKeys.data(), bytes);
    std::fill(std::begin(life), std::end(life), 0.0f);
    for (auto& c : channel)
        std::fill(std::begin(c), std::end(c), 0.0f);
    finite = true;
    for (size_t k = 0; k < count && k < 8; ++k) {
        life[k] = d.colourKeys[k].life;
        for (int c = 0; c < 4; ++c) {
            channel[c][k] = d.colourKeys[k].colour[c];
            finite &= std::isfinite(channel[c][k]);
        }
    }
}

ParticleAxes ParticleAxes::OfCurrentCamera()
{
    ParticleAxes axes;
    axes.FollowCurrentCamera();
    return axes;
}

void ParticleAxes::FollowCurrentCamera()
{
    const cCamera* camera = cGraphics::HasInstance() ? cGraphics::GetInstance()->GetCurrentCamera() : nullptr;
    vector3 right(1, 0, 0), up(0, 1, 0), forward(0, 0, 1);
    if (camera) {
        const matrix& view = camera->GetView();
        right = vector3(view(0, 0), view(1, 0), view(2, 0));
        up = vector3(view(0, 1), view(1, 1), view(2, 1));
        forward = vector3(view(0, 2), view(1, 2), view(2, 2));
    }
    // Compared as bits: a zero's sign or a not-a-number changes the terms too.
    const auto same = [](const vector3& a, const vector3& b) { return std::memcmp(&a, &b, sizeof(vector3)) == 0; };
    if (!same(right, m_right) || !same(up, m_up) || !same(forward, m_forward))
        *this = ParticleAxes(right, up, forward);
}

void ParticleAxes::Turn(float angle, float scale, vector3& right, vector3& up) const
{
    if (angle == 0.0f || !m_canTurn) {
        right = m_right * scale;
        up = m_up * scale;
        return;
    }
    float s, c;
    SinCos(angle, s, c);
    Turn(s, c, scale, right, up);
}

void Particle::Init(const ParticleSystemData& d, const matrix& emitter, const vector3& move, bool exactSpeed)
{
    m_description = &d;
    m_orientation = emitter;
    m_orientation(3, 0) = m_orientation(3, 1) = m_orientation(3, 2) = 0.0f;
    m_turned = false;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m_turned |= m_orientation(r, c) != (r == c ? 1.0f : 0.0f);
    m_spawn = vector3(emitter(3, 0), emitter(3, 1), emitter(3, 2));
    m_offset = vector3();
    m_square.colour = kWhite;
    m_nextKey = m_previousKey = 0;
    m_age = 0.0f;

    // The eight draws in their order (the order is part of the result):
    // lifetime, spread, angle, spin, polar angle, azimuth, size, speed.
    float drawn[8];
    RandomRanges(-1.0f, 1.0f, drawn, 8);
    const float lifetimeRandom = drawn[0];
    m_lifetime = d.lifetimeBase * (1.0f + d.lifetimeVariation * lifetimeRandom);

    const float spread = drawn[1];

    const float angleRandom = drawn[2];
    m_angle = d.angleBase * (1.0f + d.angleVariation * angleRandom);

    const float spinRandom = drawn[3];
    const float q = (1.0f + d.spinVariation * spinRandom) * float(d.spinBase) * d.spinScale;
    m_spin = std::fabs(q) >= 1e-5f ? kPi / q : 0.0f;  // also 0 for a q that is not a number

    const float polarRandom = drawn[4];
    const float a = d.polarAngle + d.polarSpread * polarRandom;
    const float azimuthRandom = drawn[5];
    const float b = d.azimuth + d.azimuthSpread * azimuthRandom;
    // The library's sines and cosines are the cost here: each pair in one call.
    float sinA, cosA, sinB, cosB;
    LibrarySinCos(a, sinA, cosA);
    LibrarySinCos(b, sinB, cosB);
    vector3 direction(sinA * cosB, cosA, sinA * sinB);
    if (move.x == 0.0f && move.y == 0.0f && move.z == 0.0f) {
        direction.y = std::fabs(cosA);  // a standing emitter never sends particles downwards
    } else {
        vector3 way = move;
        Vec3Normalize(way);
        Vec3Normalize(direction);
        direction = way + direction;
    }

    const float sizeRandom = drawn[6];
    m_size = d.sizeBase * (1.0f + d.sizeVariation * sizeRandom);

    // Drawn even for an exact speed: the draws keep their order.
    const float speedRandom = exactSpeed ? 0.0f : drawn[7];
    m_speed = d.speedBase * 10.0f * (1.0f + d.speedVariation * speedRandom);
    m_velocity = direction * m_speed;

    // The particles of one burst spread along the way the emitter moved since
    // the last burst and along their horizontal flight of one period.
    m_offset = vector3(m_velocity.x * spread * d.emissionPeriod + move.x * spread, move.y * spread,
                       m_velocity.z * spread * d.emissionPeriod + move.z * spread);
}

float Particle::GetSizeFactor() const
{
    if (!m_description)
        return 0.0f;
    const float grow = m_description->growTime;
    const float shrink = m_description->shrinkTime;
    float factor;
    if (m_age < grow)
        factor = m_age / grow;
    else if (m_age <= m_lifetime - shrink)
        return 1.0f;
    else
        factor = (m_lifetime - m_age) / shrink;
    // Clamped to 0..1; a quotient that is not a number counts as 0.
    return factor >= 0.0f ? (factor <= 1.0f ? factor : 1.0f) : 0.0f;
}

bool Particle::Update(float dt)
{
    return Update(dt, ParticleAxes::OfCurrentCamera());
}

bool Particle::Update(float dt, const ParticleAxes& axes)
{
    if (!m_description)
        return false;
    // Lanes of one, over this particle's own members.
    ParticleLanes lanes;
    lanes.age = &m_age;
    lanes.lifetime = &m_lifetime;
    lanes.size = &m_size;
    lanes.speed = &m_speed;
    lanes.spin = &m_spin;
    lanes.angle = &m_angle;
    for (int c = 0; c < 3; ++c) {
        lanes.velocity[c] = &m_velocity[c];
        lanes.offset[c] = &m_offset[c];
        lanes.spawn[c] = &m_spawn[c];
    }
    if (m_turned) {
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                lanes.orientation[3 * r + c] = &m_orientation.m[r][c];
    }
    lanes.nextKey = &m_nextKey;
    lanes.previousKey = &m_previousKey;
    float sine, cosine, half, firstDepth;
    uint8_t alive = 0;
    lanes.sine = &sine;
    lanes.cosine = &cosine;
    lanes.half = &half;
    lanes.colour = &m_square.colour;
    lanes.firstDepth = &firstDepth;
    lanes.alive = &alive;
    UpdateParticleLanes(lanes, 1, *m_description, dt, axes);
    m_depth = m_spawn.z + m_offset.z;
    for (int c = 0; c < 3; ++c)
        m_square.centre[c] = m_spawn[c] + m_offset[c];
    axes.Turn(sine, cosine, half, m_square.right, m_square.up);
    return alive != 0;
}

void Particle::WriteVertices(ParticleVertex* out) const
{
    WriteSquareVertices(m_square, out);
}

const ParticleVertex* Particle::GetVertices() const
{
    WriteVertices(m_vertices);
    return m_vertices;
}

// The camera's axes and the terms of turning about the view direction, as
// plain numbers for the wide code.
struct ParticleTurnTerms {
    float right[3], up[3], axis[3], axisCrossRight[3], axisCrossUp[3];
    float axisDotRight, axisDotUp;
    bool canTurn;

    explicit ParticleTurnTerms(const ParticleAxes& axes)
    {
        for (int c = 0; c < 3; ++c) {
            right[c] = axes.m_right[c];
            up[c] = axes.m_up[c];
            axis[c] = axes.m_axis[c];
            axisCrossRight[c] = axes.m_axisCrossRight[c];
            axisCrossUp[c] = axes.m_axisCrossUp[c];
        }
        axisDotRight = axes.m_axisDotRight;
        axisDotUp = axes.m_axisDotUp;
        canTurn = axes.m_canTurn;
    }
};

namespace {

// Particles one pass of the lane arithmetic takes at once (its scratch
// arrays live on the stack).
constexpr uint32_t kChunk = 128;
// Up to this many colour keys, the keys are looked at one by one for all
// the particles of a chunk at once (no jumps that depend on a particle).
constexpr uint32_t kFewKeys = 8;

using TurnTerms = ParticleTurnTerms;

// How wide the update and the square writer go (LimitParticleLaneWidth).
std::atomic<uint32_t> g_laneWidth{16};

// The resolver of a function with several versions runs while the program
// is loaded, before ThreadSanitizer's runtime has started (it crashes
// there): a TSan build keeps the default version only.
#if defined(__SANITIZE_THREAD__)
#define RQX_AVX2_CLONES
#else
#define RQX_AVX2_CLONES , gnu::target_clones("avx2", "default")
#endif

#if (defined(__x86_64__) || defined(__i386__)) && !defined(__SANITIZE_THREAD__)
// Eight rows of eight floats transposed: row j afterwards holds element j
// of each row before.
[[gnu::target("avx2"), gnu::always_inline]] inline void Transpose8(__m256& r0, __m256& r1, __m256& r2, __m256& r3,
                                                                  __m256& r4, __m256& r5, __m256& r6, __m256& r7)
{
    const __m256 t0 = _mm256_unpacklo_ps(r0, r1), t1 = _mm256_unpackhi_ps(r0, r1);
    const __m256 t2 = _mm256_unpacklo_ps(r2, r3), t3 = _mm256_unpackhi_ps(r2, r3);
    const __m256 t4 = _mm256_unpacklo_ps(r4, r5), t5 = _mm256_unpackhi_ps(r4, r5);
    const __m256 t6 = _mm256_unpacklo_ps(r6, r7), t7 = _mm256_unpackhi_ps(r6, r7);
    const __m256 u0 = _mm256_shuffle_ps(t0, t2, 0x44), u1 = _mm256_shuffle_ps(t0, t2, 0xEE);
    const __m256 u2 = _mm256_shuffle_ps(t1, t3, 0x44), u3 = _mm256_shuffle_ps(t1, t3, 0xEE);
    const __m256 u4 = _mm256_shuffle_ps(t4, t6, 0x44), u5 = _mm256_shuffle_ps(t4, t6, 0xEE);
    const __m256 u6 = _mm256_shuffle_ps(t5, t7, 0x44), u7 = _mm256_shuffle_ps(t5, t7, 0xEE);
    r0 = _mm256_permute2f128_ps(u0, u4, 0x20);
    r1 = _mm256_permute2f128_ps(u1, u5, 0x20);
    r2 = _mm256_permute2f128_ps(u2, u6, 0x20);
    r3 = _mm256_permute2f128_ps(u3, u7, 0x20);
    r4 = _mm256_permute2f128_ps(u0, u4, 0x31);
    r5 = _mm256_permute2f128_ps(u1, u5, 0x31);
    r6 = _mm256_permute2f128_ps(u2, u6, 0x31);
    r7 = _mm256_permute2f128_ps(u3, u7, 0x31);
}

// The z of each square's turned half axes, eight at a time, as
// ParticleAxes::Turn gives them: (v c + (a x v) s + a (a . v)(1 - c)) x
// half, left to right (what the depth of vertex 0 needs of them).
[[gnu::target("avx2"), gnu::always_inline]] inline void TurnEightZ(const TurnTerms& t, __m256 s, __m256 c, __m256 h,
                                                                  __m256& rightZ, __m256& upZ)
{
    const __m256 k = _mm256_sub_ps(_mm256_set1_ps(1.0f), c);
    const __m256 dr = _mm256_mul_ps(_mm256_set1_ps(t.axisDotRight), k);
    const __m256 du = _mm256_mul_ps(_mm256_set1_ps(t.axisDotUp), k);
    const __m256 axis = _mm256_set1_ps(t.axis[2]);
    rightZ = _mm256_mul_ps(_mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(_mm256_set1_ps(t.right[2]), c),
                                                       _mm256_mul_ps(_mm256_set1_ps(t.axisCrossRight[2]), s)),
                                         _mm256_mul_ps(axis, dr)),
                           h);
    upZ = _mm256_mul_ps(_mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(_mm256_set1_ps(t.up[2]), c),
                                                    _mm256_mul_ps(_mm256_set1_ps(t.axisCrossUp[2]), s)),
                                      _mm256_mul_ps(axis, du)),
                        h);
}

// The records of eight particles from their centres, colours, sines,
// cosines and half sides: one 8 x 8 transpose. Each row is stored straight
// from its register: rows gathered into an array first were spilled to the
// stack by GCC and read back as 64-byte loads across two 32-byte stores,
// which the processor cannot forward (a stall per group of eight).
[[gnu::target("avx2"), gnu::always_inline]] inline void StoreDrawRecords(ParticleDrawRecord* drawn, __m256 cx,
                                                                        __m256 cy, __m256 cz, __m256 colour,
                                                                        __m256 s, __m256 c, __m256 h)
{
    __m256 r0 = cx, r1 = cy, r2 = cz, r3 = colour, r4 = s, r5 = c, r6 = h;
    __m256 r7 = _mm256_setzero_ps();
    Transpose8(r0, r1, r2, r3, r4, r5, r6, r7);
    float* out = reinterpret_cast<float*>(drawn);
    _mm256_storeu_ps(out, r0);
    _mm256_storeu_ps(out + 8, r1);
    _mm256_storeu_ps(out + 16, r2);
    _mm256_storeu_ps(out + 24, r3);
    _mm256_storeu_ps(out + 32, r4);
    _mm256_storeu_ps(out + 40, r5);
    _mm256_storeu_ps(out + 48, r6);
    _mm256_storeu_ps(out + 56, r7);
}

// What drawing reads of particles first .. first + n - 1, eight at a time
// (an 8 x 8 transpose); the sines, cosines and half sides from the chunk's
// own (sine[0] is particle first's). How many it wrote (a multiple of eight).
[[gnu::target("avx2")]] uint32_t WriteDrawRecordsWide(const ParticleLanes& l, uint32_t first, uint32_t n,
                                                      const float* sine, const float* cosine, const float* half)
{
    uint32_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const uint32_t k = first + i;
        const __m256 cx = _mm256_add_ps(_mm256_loadu_ps(l.spawn[0] + k), _mm256_loadu_ps(l.offset[0] + k));
        const __m256 cy = _mm256_add_ps(_mm256_loadu_ps(l.spawn[1] + k), _mm256_loadu_ps(l.offset[1] + k));
        const __m256 cz = _mm256_add_ps(_mm256_loadu_ps(l.spawn[2] + k), _mm256_loadu_ps(l.offset[2] + k));
        const __m256 colour = _mm256_castsi256_ps(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(l.colour + k)));
        StoreDrawRecords(l.drawn + k, cx, cy, cz, colour, _mm256_loadu_ps(sine + i), _mm256_loadu_ps(cosine + i),
                         _mm256_loadu_ps(half + i));
    }
    return i;
}

bool CanRunWide()
{
    static const bool wide = __builtin_cpu_supports("avx2");
    return wide;
}

// Each record's square, one at a time: the half axes right and up worked
// out side by side in one register from the record's sine, cosine and half
// side (each number as ParticleAxes::Turn gives it), then each of them and
// the centre in both halves of a register, so that centre -/+ right -/+ up
// gives a vertex in each half with one subtraction or addition per vertex,
// and three in-lane moves and a few blends with the colour and the texture
// corners lay the 24 numbers out as three stores.
[[gnu::target("avx2")]] uint32_t WriteRecordSquaresAvx2(const ParticleDrawRecord* drawn, const uint32_t* slots,
                                                        size_t stride, uint32_t count,
                                                        const ParticleAxes::Wide& t, ParticleVertex* out)
{
    // The texture corners (1, 1), (1, 0), (0, 0), (0, 1) where each store has them.
    const __m256 corners0 = _mm256_setr_ps(0, 0, 0, 0, 1, 1, 0, 0);
    const __m256 corners1 = _mm256_setr_ps(0, 0, 1, 0, 0, 0, 0, 0);
    const __m256 corners2 = _mm256_setr_ps(0, 0, 0, 0, 0, 0, 0, 1);
    // The turn's terms, right's in the low half and up's in the high one.
    const __m256 axes = _mm256_load_ps(t.axes);
    const __m256 crosses = _mm256_load_ps(t.crosses);
    const __m256 axis = _mm256_load_ps(t.axis);
    const __m256 dots = _mm256_load_ps(t.dots);
    const __m256 one = _mm256_set1_ps(1.0f);
    float* o = reinterpret_cast<float*>(out);
    // Records far apart in memory are fetched a few particles ahead.
    constexpr uint32_t kAhead = 16;
    for (uint32_t i = 0; i < count; ++i, o += 24) {
        if (i + kAhead < count)
            __builtin_prefetch(drawn + slots[(i + kAhead) * stride]);
        const float* r = reinterpret_cast<const float*>(drawn + slots[i * stride]);
        const __m256 s = _mm256_broadcast_ss(r + 4), c = _mm256_broadcast_ss(r + 5), h = _mm256_broadcast_ss(r + 6);
        // (v c + (a x v) s + a (a . v)(1 - c)) x half, left to right.
        const __m256 d = _mm256_mul_ps(dots, _mm256_sub_ps(one, c));
        const __m256 turned = _mm256_mul_ps(
            _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(axes, c), _mm256_mul_ps(crosses, s)), _mm256_mul_ps(axis, d)), h);
        const __m256 centre = _mm256_broadcast_ps(reinterpret_cast<const __m128*>(r));
        const __m256 right = _mm256_permute2f128_ps(turned, turned, 0x00);
        const __m256 up = _mm256_permute2f128_ps(turned, turned, 0x11);
        const __m256 colour = _mm256_broadcast_ss(r + 3);
        // As WriteSquareVertices: c - r - u, c - r + u, c + r + u, c + r - u
        // (each in both halves).
        const __m256 minus = _mm256_sub_ps(centre, right), plus = _mm256_add_ps(centre, right);
        const __m256 v0 = _mm256_sub_ps(minus, up), v1 = _mm256_add_ps(minus, up);
        const __m256 v2 = _mm256_add_ps(plus, up), v3 = _mm256_sub_ps(plus, up);
        // [v0 colour 1 1 v1.x v1.y]
        const __m256 a = _mm256_blend_ps(v0, _mm256_permute_ps(v1, 0x40), 0xC0);
        _mm256_storeu_ps(o, _mm256_blend_ps(a, _mm256_blend_ps(corners0, colour, 0x08), 0x38));
        // [v1.z colour 1 0 v2 colour]
        const __m256 b = _mm256_blend_ps(_mm256_permute_ps(v1, 0x02), v2, 0x70);
        _mm256_storeu_ps(o + 8, _mm256_blend_ps(b, _mm256_blend_ps(corners1, colour, 0x82), 0x8E));
        // [0 0 v3 colour 0 1]
        _mm256_storeu_ps(o + 16,
                         _mm256_blend_ps(_mm256_permute_ps(v3, 0x42), _mm256_blend_ps(corners2, colour, 0x20), 0xE3));
    }
    return count;
}

uint32_t WriteDrawRecordsFast(const ParticleLanes& l, uint32_t first, uint32_t n, const float* sine,
                              const float* cosine, const float* half)
{
    return CanRunWide() ? WriteDrawRecordsWide(l, first, n, sine, cosine, half) : 0;
}

// Eight particles' keys (next below count or at it) moved on past their
// fractions: each round moves every particle whose next key lies before its
// fraction one key on, until none does.
[[gnu::target("avx2"), gnu::always_inline]] inline void StepKeysEight(__m256 lifeTable, __m256i count,
                                                                     __m256 fraction, __m256i& next,
                                                                     __m256i& previous)
{
    for (;;) {
        const __m256i before = _mm256_cmpgt_epi32(count, next);
        const __m256 nextLife = _mm256_permutevar8x32_ps(lifeTable, next);
        const __m256i past =
            _mm256_and_si256(before, _mm256_castps_si256(_mm256_cmp_ps(nextLife, fraction, _CMP_LT_OQ)));
        if (_mm256_testz_si256(past, past))
            return;
        previous = _mm256_blendv_epi8(previous, next, past);
        next = _mm256_sub_epi32(next, past);
    }
}

// k[0] + x (k[1] + x k[2]) for eight x.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256 Polynomial3(__m256 x, const float* k)
{
    return _mm256_add_ps(_mm256_set1_ps(k[0]),
                         _mm256_mul_ps(x, _mm256_add_ps(_mm256_set1_ps(k[1]), _mm256_mul_ps(x, _mm256_set1_ps(k[2])))));
}

// v + acceleration x speed x dt x 10 for eight velocities v, stored back.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256 Accelerate(float* v, __m256 acceleration, __m256 speed,
                                                                    __m256 dt)
{
    const __m256 w = _mm256_add_ps(
        _mm256_loadu_ps(v),
        _mm256_mul_ps(_mm256_mul_ps(_mm256_mul_ps(acceleration, speed), dt), _mm256_set1_ps(10.0f)));
    _mm256_storeu_ps(v, w);
    return w;
}

// o + ((px a + py b) + pz c) for eight offsets o (the step through the orientation's column).
[[gnu::target("avx2"), gnu::always_inline]] inline __m256 Turned(const float* o, __m256 px, __m256 py, __m256 pz,
                                                                 const float* a, const float* b, const float* c)
{
    const __m256 xy = _mm256_add_ps(_mm256_mul_ps(px, _mm256_loadu_ps(a)), _mm256_mul_ps(py, _mm256_loadu_ps(b)));
    const __m256 moved = _mm256_add_ps(xy, _mm256_mul_ps(pz, _mm256_loadu_ps(c)));
    return _mm256_add_ps(_mm256_loadu_ps(o), moved);
}

// SinCosNear for eight angles, operation for operation, for angles within
// the inline range (the clamp never acts there; the others are redone).
[[gnu::target("avx2"), gnu::always_inline]] inline void SinCosNearWide(__m256 x, __m256& s, __m256& c)
{
    const __m256 scaled = _mm256_mul_ps(x, _mm256_set1_ps(kTwoOverPi));
    const __m256 halfStep = _mm256_blendv_ps(_mm256_set1_ps(-0.5f), _mm256_set1_ps(0.5f),
                                             _mm256_cmp_ps(scaled, _mm256_setzero_ps(), _CMP_GE_OQ));
    const __m256i q = _mm256_cvttps_epi32(_mm256_add_ps(scaled, halfStep));
    const __m256 qf = _mm256_cvtepi32_ps(q);
    const __m256 r = _mm256_sub_ps(_mm256_sub_ps(_mm256_sub_ps(x, _mm256_mul_ps(qf, _mm256_set1_ps(kHalfPi[0]))),
                                                 _mm256_mul_ps(qf, _mm256_set1_ps(kHalfPi[1]))),
                                   _mm256_mul_ps(qf, _mm256_set1_ps(kHalfPi[2])));
    const __m256 r2 = _mm256_mul_ps(r, r);
    const __m256 sine = _mm256_add_ps(r, _mm256_mul_ps(_mm256_mul_ps(r, r2), Polynomial3(r2, kSine)));
    const __m256 cosine = _mm256_add_ps(_mm256_sub_ps(_mm256_set1_ps(1.0f), _mm256_mul_ps(_mm256_set1_ps(0.5f), r2)),
                                        _mm256_mul_ps(_mm256_mul_ps(r2, r2), Polynomial3(r2, kCosine)));
    // The blend looks at the sign bit only: q's bit 1 moved there swaps;
    // bit 2 of q (of q + 1) there is the sine's (the cosine's) sign.
    const __m256 swap = _mm256_castsi256_ps(_mm256_slli_epi32(q, 31));
    const __m256 sv = _mm256_blendv_ps(sine, cosine, swap);
    const __m256 cv = _mm256_blendv_ps(cosine, sine, swap);
    const __m256 sign = _mm256_castsi256_ps(_mm256_set1_epi32(int32_t(0x80000000u)));
    const __m256i nextQ = _mm256_add_epi32(q, _mm256_set1_epi32(1));
    s = _mm256_xor_ps(sv, _mm256_and_ps(_mm256_castsi256_ps(_mm256_slli_epi32(q, 30)), sign));
    c = _mm256_xor_ps(cv, _mm256_and_ps(_mm256_castsi256_ps(_mm256_slli_epi32(nextQ, 30)), sign));
}

// What the colours of eight particles need of the description: the keys'
// lives and channels as tables for a lane permute, and the bounds of the
// life the keys run over.
struct ColourTerms {
    __m256 lifeTable, channelTable[4];
    __m256i keys, lastKey, byteOrder;
    __m256 lifetimeBase, longest;
    uint32_t keyCount;
    bool finiteKeys;

    // Particles i .. i + 7 of age aged (after the step) and lifetime life:
    // whether alive, their keys moved on past the fraction of the life, and
    // the colour between them (stored, and returned for the draw records).
    [[gnu::target("avx2"), gnu::always_inline]] __m256i Step(const ParticleLanes& l, uint32_t i, __m256 aged,
                                                            __m256 life) const
    {
        const __m256 zero = _mm256_setzero_ps(), one = _mm256_set1_ps(1.0f), full = _mm256_set1_ps(255.0f);
        // The fraction of the life the colour keys run over; alive while young enough.
        const __m256 span = _mm256_blendv_ps(life, longest, _mm256_cmp_ps(life, lifetimeBase, _CMP_LT_OQ));
        const __m256 fraction =
            _mm256_blendv_ps(one, _mm256_div_ps(aged, span), _mm256_cmp_ps(span, zero, _CMP_GT_OQ));
        const __m256i alive =
            _mm256_and_si256(_mm256_castps_si256(_mm256_cmp_ps(aged, life, _CMP_LT_OQ)), _mm256_set1_epi32(1));
        const __m128i words = _mm_packs_epi32(_mm256_castsi256_si128(alive), _mm256_extracti128_si256(alive, 1));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(l.alive + i), _mm_packs_epi16(words, words));

        // The keys moved on past the fraction, then the colour between them.
        __m256i colour;
        if (keyCount == 0) {
            colour = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(l.colour + i));
        } else {
            __m256i next = _mm256_min_epu32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(l.nextKey + i)), keys);
            __m256i previous =
                _mm256_min_epu32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(l.previousKey + i)), lastKey);
            StepKeysEight(lifeTable, keys, fraction, next, previous);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(l.nextKey + i), next);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(l.previousKey + i), previous);
            // Between the keys lo and hi, or on one key when they are the
            // same: past the last key on the previous one, else on the pair.
            const __m256i lo = previous;
            const __m256i hi = _mm256_blendv_epi8(next, previous, _mm256_cmpeq_epi32(next, keys));
            const __m256 fromLife = _mm256_permutevar8x32_ps(lifeTable, lo);
            const __m256 toLife = _mm256_permutevar8x32_ps(lifeTable, hi);
            __m256 w = _mm256_div_ps(_mm256_sub_ps(fraction, fromLife), _mm256_sub_ps(toLife, fromLife));
            w = _mm256_and_ps(w, _mm256_cmp_ps(w, zero, _CMP_GE_OQ));
            w = _mm256_min_ps(w, one);
            // On one key the mix is that key's channel: exactly so where the
            // channels are finite (w is then finite: the step is 0), else chosen.
            const __m256 same = finiteKeys ? zero : _mm256_castsi256_ps(_mm256_cmpeq_epi32(lo, hi));
            __m256i channels[4];
            for (int e = 0; e < 4; ++e) {
                const __m256 from = _mm256_permutevar8x32_ps(channelTable[e], lo);
                const __m256 to = _mm256_permutevar8x32_ps(channelTable[e], hi);
                __m256 v = _mm256_add_ps(from, _mm256_mul_ps(_mm256_sub_ps(to, from), w));
                if (!finiteKeys)
                    v = _mm256_blendv_ps(v, from, same);
                // v > 0 ? v : 0 (0 for -0 and not a number, as the maximum gives), then at most 1.
                v = _mm256_min_ps(_mm256_max_ps(v, zero), one);
                channels[e] = _mm256_cvttps_epi32(_mm256_mul_ps(v, full));
            }
            // Alpha, red, green, blue (each 0..255) packed as ARGB: bytes blue, green, red, alpha.
            const __m256i bytes = _mm256_packus_epi16(_mm256_packus_epi32(channels[3], channels[2]),
                                                      _mm256_packus_epi32(channels[1], channels[0]));
            colour = _mm256_shuffle_epi8(bytes, byteOrder);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(l.colour + i), colour);
        }
        return colour;
    }
};

// Eight angles stepped by their spins over dt, stored, with their sines and
// cosines as SinCos gives them (0 and 1 where the axes cannot turn): the
// polynomial, and where an angle is past the inline range (or not a number)
// all eight again one by one.
[[gnu::target("avx2"), gnu::always_inline]] inline void StepAngles(float* angle, const float* spin, __m256 dt,
                                                                  bool canTurn, __m256& s, __m256& c)
{
    const __m256 a = _mm256_add_ps(_mm256_loadu_ps(angle), _mm256_mul_ps(_mm256_loadu_ps(spin), dt));
    _mm256_storeu_ps(angle, a);
    s = _mm256_setzero_ps();
    c = _mm256_set1_ps(1.0f);
    if (!canTurn)
        return;
    SinCosNearWide(a, s, c);
    const __m256i far = _mm256_cmpgt_epi32(_mm256_and_si256(_mm256_castps_si256(a), _mm256_set1_epi32(0x7FFFFFFF)),
                                           _mm256_set1_epi32(kInlineSinCosRangeBits));
    if (!_mm256_testz_si256(far, far)) {
        alignas(32) float angles[8], sines[8], cosines[8];
        _mm256_store_ps(angles, a);
        for (int j = 0; j < 8; ++j)
            SinCos(angles[j], sines[j], cosines[j]);
        s = _mm256_load_ps(sines);
        c = _mm256_load_ps(cosines);
    }
}

// How far ahead the update fetches each lane's numbers.
constexpr uint32_t kAheadParticles = 64;

// So many lanes are more streams than the processor follows on its own:
// the lines of every lane kAheadParticles past particle i (a multiple of
// 16, below count - kAheadParticles) are fetched ahead.
[[gnu::always_inline]] inline void PrefetchLanes(const ParticleLanes& l, uint32_t i, uint32_t count, bool turned)
{
    const uint32_t a = i + kAheadParticles;
    for (const float* lane : {static_cast<const float*>(l.age), l.lifetime, l.size, l.speed, l.spin,
                              static_cast<const float*>(l.angle)})
        _mm_prefetch(reinterpret_cast<const char*>(lane + a), _MM_HINT_T0);
    for (int e = 0; e < 3; ++e) {
        _mm_prefetch(reinterpret_cast<const char*>(l.velocity[e] + a), _MM_HINT_T0);
        _mm_prefetch(reinterpret_cast<const char*>(l.offset[e] + a), _MM_HINT_T0);
        _mm_prefetch(reinterpret_cast<const char*>(l.spawn[e] + a), _MM_HINT_T0);
    }
    if (turned) {
        for (int e = 0; e < 9; ++e)
            _mm_prefetch(reinterpret_cast<const char*>(l.orientation[e] + a), _MM_HINT_T0);
    }
    _mm_prefetch(reinterpret_cast<const char*>(l.nextKey + a), _MM_HINT_T0);
    _mm_prefetch(reinterpret_cast<const char*>(l.previousKey + a), _MM_HINT_T0);
    _mm_prefetch(reinterpret_cast<const char*>(l.colour + a), _MM_HINT_T0);
    if ((i & 63) == 0)
        _mm_prefetch(reinterpret_cast<const char*>(l.alive + a), _MM_HINT_T0);
    if (l.depthKey)
        _mm_prefetch(reinterpret_cast<const char*>(l.depthKey + a), _MM_HINT_T0);
    if (l.drawn) {
        const char* record = reinterpret_cast<const char*>(l.drawn + a);
        const size_t bytes = (count - a < 16 ? count - a : 16) * sizeof(ParticleDrawRecord);
        for (size_t b = 0; b < bytes; b += 64)
            _mm_prefetch(record + b, _MM_HINT_T0);
    }
}

// The whole update of the particles 0 .. count - 1, eight at a time, in
// registers: what UpdateChunk gives (each expression in its order of
// operations), with the depth keys and the draw records written on the
// way, no scratch arrays between stages. For at most eight colour keys.
// How many it updated (a multiple of eight).
[[gnu::target("avx2")]] uint32_t UpdateLanesAvx2(const ParticleLanes& given, uint32_t count,
                                                 const ParticleSystemData& d, float dt, const TurnTerms& t)
{
    // A copy nothing else can reach: the stores into the lanes leave its pointers be.
    const ParticleLanes l = given;
    // The keys' tables as the system keeps them, else laid out here.
    ParticleColourTables own;
    const ParticleColourTables* tables = l.colourTables;
    if (!tables) {
        own.Follow(d);
        tables = &own;
    }
    const uint32_t keyCount = tables->keyCount;
    ColourTerms colours;
    colours.lifeTable = _mm256_load_ps(tables->life);
    for (int c = 0; c < 4; ++c)
        colours.channelTable[c] = _mm256_load_ps(tables->channel[c]);
    colours.keys = _mm256_set1_epi32(int32_t(keyCount));
    colours.lastKey = _mm256_set1_epi32(int32_t(keyCount) - 1);
    colours.lifetimeBase = _mm256_set1_ps(d.lifetimeBase);
    colours.longest = _mm256_set1_ps(d.lifetimeBase + d.lifetimeVariation);
    colours.keyCount = keyCount;
    colours.finiteKeys = tables->finite;
    colours.byteOrder = _mm256_setr_epi8(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15,  //
                                         0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15);

    const __m256 zero = _mm256_setzero_ps(), one = _mm256_set1_ps(1.0f), halve = _mm256_set1_ps(0.5f);
    const __m256 step = _mm256_set1_ps(dt);
    const __m256 grow = _mm256_set1_ps(d.growTime), shrink = _mm256_set1_ps(d.shrinkTime);
    const __m256 ax = _mm256_set1_ps(d.acceleration[0]), ay = _mm256_set1_ps(d.acceleration[1]),
                 az = _mm256_set1_ps(d.acceleration[2]);
    const __m256i signs = _mm256_set1_epi32(int32_t(0x80000000u));
    const bool turned = l.orientation[0] != nullptr;

    // The angles (and their sines and cosines) run one group of eight ahead
    // of the rest: the long chain of the sine overlaps the previous group's work.
    __m256 sNext = zero, cNext = one;
    if (count >= 8)
        StepAngles(l.angle, l.spin, step, t.canTurn, sNext, cNext);
    // So do the colours (their chain runs through two divisions).
    __m256i colourNext = _mm256_setzero_si256();
    if (count >= 8)
        colourNext = colours.Step(l, 0, _mm256_add_ps(_mm256_loadu_ps(l.age), step), _mm256_loadu_ps(l.lifetime));
    uint32_t i = 0;
    for (; i + 8 <= count; i += 8) {
        // Every other group: a line of a lane holds sixteen particles' numbers.
        if ((i & 15) == 0 && i + kAheadParticles < count)
            PrefetchLanes(l, i, count, turned);
        const __m256 s = sNext, c = cNext;
        const __m256i colour = colourNext;
        if (i + 16 <= count) {
            StepAngles(l.angle + i + 8, l.spin + i + 8, step, t.canTurn, sNext, cNext);
            colourNext = colours.Step(l, i + 8, _mm256_add_ps(_mm256_loadu_ps(l.age + i + 8), step),
                                      _mm256_loadu_ps(l.lifetime + i + 8));
        }
        // The size factor with the age before the update.
        const __m256 a = _mm256_loadu_ps(l.age + i), life = _mm256_loadu_ps(l.lifetime + i);
        const __m256 young = _mm256_cmp_ps(a, grow, _CMP_LT_OQ);
        const __m256 whole = _mm256_andnot_ps(young, _mm256_cmp_ps(a, _mm256_sub_ps(life, shrink), _CMP_LE_OQ));
        __m256 factor = one;
        if (_mm256_movemask_ps(whole) != 0xFF) {
            // One division for both: age / grow time while growing, else
            // (lifetime - age) / shrink time. (The minimum gives 1 for a
            // quotient that is not a number; the mask then clears it.)
            const __m256 raw = _mm256_div_ps(_mm256_blendv_ps(_mm256_sub_ps(life, a), a, young),
                                             _mm256_blendv_ps(shrink, grow, young));
            factor = _mm256_and_ps(_mm256_min_ps(raw, one), _mm256_cmp_ps(raw, zero, _CMP_GE_OQ));
            factor = _mm256_blendv_ps(factor, one, whole);
        }
        const __m256 h = _mm256_mul_ps(_mm256_mul_ps(factor, _mm256_loadu_ps(l.size + i)), halve);
        const __m256 aged = _mm256_add_ps(a, step);
        _mm256_storeu_ps(l.age + i, aged);

        // Acceleration, then the step.
        const __m256 speed = _mm256_loadu_ps(l.speed + i);
        const __m256 vx = Accelerate(l.velocity[0] + i, ax, speed, step);
        const __m256 vy = Accelerate(l.velocity[1] + i, ay, speed, step);
        const __m256 vz = Accelerate(l.velocity[2] + i, az, speed, step);
        __m256 ox, oy, oz;
        if (turned) {
            const __m256 px = _mm256_mul_ps(vx, step), py = _mm256_mul_ps(vy, step), pz = _mm256_mul_ps(vz, step);
            const float* const* o = l.orientation;
            ox = Turned(l.offset[0] + i, px, py, pz, o[0] + i, o[3] + i, o[6] + i);
            oy = Turned(l.offset[1] + i, px, py, pz, o[1] + i, o[4] + i, o[7] + i);
            oz = Turned(l.offset[2] + i, px, py, pz, o[2] + i, o[5] + i, o[8] + i);
        } else {
            ox = _mm256_add_ps(_mm256_loadu_ps(l.offset[0] + i), _mm256_mul_ps(vx, step));
            oy = _mm256_add_ps(_mm256_loadu_ps(l.offset[1] + i), _mm256_mul_ps(vy, step));
            oz = _mm256_add_ps(_mm256_loadu_ps(l.offset[2] + i), _mm256_mul_ps(vz, step));
        }
        _mm256_storeu_ps(l.offset[0] + i, ox);
        _mm256_storeu_ps(l.offset[1] + i, oy);
        _mm256_storeu_ps(l.offset[2] + i, oz);

        if (l.sine)
            _mm256_storeu_ps(l.sine + i, s);
        if (l.cosine)
            _mm256_storeu_ps(l.cosine + i, c);
        if (l.half)
            _mm256_storeu_ps(l.half + i, h);

        // The z of vertex 0 (centre - right - up) and its key.
        __m256 rightZ, upZ;
        TurnEightZ(t, s, c, h, rightZ, upZ);
        const __m256 spawnZ = _mm256_loadu_ps(l.spawn[2] + i);
        const __m256 z = _mm256_sub_ps(_mm256_sub_ps(_mm256_add_ps(spawnZ, oz), rightZ), upZ);
        if (l.firstDepth)
            _mm256_storeu_ps(l.firstDepth + i, z);
        if (l.depthKey) {
            const __m256i bits = _mm256_castps_si256(z);
            const __m256i key = _mm256_xor_si256(bits, _mm256_or_si256(_mm256_srai_epi32(bits, 31), signs));
            const __m256i unordered = _mm256_castps_si256(_mm256_cmp_ps(z, z, _CMP_UNORD_Q));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(l.depthKey + i), _mm256_or_si256(key, unordered));
        }

        // What drawing reads, side by side.
        if (l.drawn) {
            StoreDrawRecords(l.drawn + i, _mm256_add_ps(_mm256_loadu_ps(l.spawn[0] + i), ox),
                             _mm256_add_ps(_mm256_loadu_ps(l.spawn[1] + i), oy), _mm256_add_ps(spawnZ, oz),
                             _mm256_castsi256_ps(colour), s, c, h);
        }
    }
    return i;
}

// Where the processor has AVX-512: the update sixteen particles at a time,
// the square writer four squares at a time.
#define RQX_AVX512 gnu::target("avx2,avx512f,avx512bw,avx512dq,avx512vl")
// GCC 12's AVX-512 headers start many registers from an undefined value,
// which its flow analysis then reports as used uninitialised.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

bool CanRunWider()
{
    static const bool wider = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                              __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vl");
    return wider;
}

// The widest path the processor and LimitParticleLaneWidth allow: 16
// (AVX-512), 8 (AVX2) or 0 (none).
uint32_t WidthToRun()
{
    const uint32_t limit = g_laneWidth.load(std::memory_order_relaxed);
    if (limit < 8 || !CanRunWide())
        return 0;
    return limit >= 16 && CanRunWider() ? 16 : 8;
}

// The lanes from particle by on.
ParticleLanes LanesFrom(const ParticleLanes& l, uint32_t by)
{
    ParticleLanes m = l;
    const auto on = [by](auto*& p) {
        if (p)
            p += by;
    };
    on(m.age), on(m.lifetime), on(m.size), on(m.speed), on(m.spin), on(m.angle);
    for (int e = 0; e < 3; ++e)
        on(m.velocity[e]), on(m.offset[e]), on(m.spawn[e]);
    for (auto& o : m.orientation)
        on(o);
    on(m.nextKey), on(m.previousKey), on(m.sine), on(m.cosine), on(m.half), on(m.colour);
    on(m.firstDepth), on(m.depthKey), on(m.alive), on(m.drawn);
    return m;
}

// Eight numbers in both halves.
[[RQX_AVX512, gnu::always_inline]] inline __m512 Twice(__m256 v)
{
    return _mm512_insertf32x8(_mm512_castps256_ps512(v), v, 1);
}

// k[0] + x (k[1] + x k[2]) for sixteen x.
[[RQX_AVX512, gnu::always_inline]] inline __m512 Polynomial3x16(__m512 x, const float* k)
{
    return _mm512_add_ps(_mm512_set1_ps(k[0]),
                         _mm512_mul_ps(x, _mm512_add_ps(_mm512_set1_ps(k[1]), _mm512_mul_ps(x, _mm512_set1_ps(k[2])))));
}

// SinCosNearWide for sixteen angles.
[[RQX_AVX512, gnu::always_inline]] inline void SinCosNear16(__m512 x, __m512& s, __m512& c)
{
    const __m512 scaled = _mm512_mul_ps(x, _mm512_set1_ps(kTwoOverPi));
    const __m512 halfStep = _mm512_mask_blend_ps(_mm512_cmp_ps_mask(scaled, _mm512_setzero_ps(), _CMP_GE_OQ),
                                                 _mm512_set1_ps(-0.5f), _mm512_set1_ps(0.5f));
    const __m512i q = _mm512_cvttps_epi32(_mm512_add_ps(scaled, halfStep));
    const __m512 qf = _mm512_cvtepi32_ps(q);
    const __m512 r = _mm512_sub_ps(_mm512_sub_ps(_mm512_sub_ps(x, _mm512_mul_ps(qf, _mm512_set1_ps(kHalfPi[0]))),
                                                 _mm512_mul_ps(qf, _mm512_set1_ps(kHalfPi[1]))),
                                   _mm512_mul_ps(qf, _mm512_set1_ps(kHalfPi[2])));
    const __m512 r2 = _mm512_mul_ps(r, r);
    const __m512 sine = _mm512_add_ps(r, _mm512_mul_ps(_mm512_mul_ps(r, r2), Polynomial3x16(r2, kSine)));
    const __m512 cosine = _mm512_add_ps(_mm512_sub_ps(_mm512_set1_ps(1.0f), _mm512_mul_ps(_mm512_set1_ps(0.5f), r2)),
                                        _mm512_mul_ps(_mm512_mul_ps(r2, r2), Polynomial3x16(r2, kCosine)));
    const __mmask16 swap = _mm512_test_epi32_mask(q, _mm512_set1_epi32(1));
    const __m512 sv = _mm512_mask_blend_ps(swap, sine, cosine);
    const __m512 cv = _mm512_mask_blend_ps(swap, cosine, sine);
    const __m512i sign = _mm512_set1_epi32(int32_t(0x80000000u));
    const __m512i nextQ = _mm512_add_epi32(q, _mm512_set1_epi32(1));
    s = _mm512_castsi512_ps(
        _mm512_xor_si512(_mm512_castps_si512(sv), _mm512_and_si512(_mm512_slli_epi32(q, 30), sign)));
    c = _mm512_castsi512_ps(
        _mm512_xor_si512(_mm512_castps_si512(cv), _mm512_and_si512(_mm512_slli_epi32(nextQ, 30), sign)));
}

// StepAngles for sixteen angles.
[[RQX_AVX512, gnu::always_inline]] inline void StepAngles16(float* angle, const float* spin, __m512 dt, bool canTurn,
                                                           __m512& s, __m512& c)
{
    const __m512 a = _mm512_add_ps(_mm512_loadu_ps(angle), _mm512_mul_ps(_mm512_loadu_ps(spin), dt));
    _mm512_storeu_ps(angle, a);
    s = _mm512_setzero_ps();
    c = _mm512_set1_ps(1.0f);
    if (!canTurn)
        return;
    SinCosNear16(a, s, c);
    const __m512i magnitude = _mm512_and_si512(_mm512_castps_si512(a), _mm512_set1_epi32(0x7FFFFFFF));
    const __mmask16 far = _mm512_cmpgt_epi32_mask(magnitude, _mm512_set1_epi32(kInlineSinCosRangeBits));
    if (far) {
        alignas(64) float angles[16], sines[16], cosines[16];
        _mm512_store_ps(angles, a);
        for (int j = 0; j < 16; ++j)
            SinCos(angles[j], sines[j], cosines[j]);
        s = _mm512_load_ps(sines);
        c = _mm512_load_ps(cosines);
    }
}

// ColourTerms for sixteen particles.
struct ColourTerms16 {
    __m512 lifeTable, channelTable[4];
    __m512i keys, lastKey;
    __m512 lifetimeBase, longest;
    uint32_t keyCount;
    bool finiteKeys;

    [[RQX_AVX512, gnu::always_inline]] __m512i Step(const ParticleLanes& l, uint32_t i, __m512 aged,
                                                   __m512 life) const
    {
        const __m512 zero = _mm512_setzero_ps(), one = _mm512_set1_ps(1.0f), full = _mm512_set1_ps(255.0f);
        const __m512 span = _mm512_mask_blend_ps(_mm512_cmp_ps_mask(life, lifetimeBase, _CMP_LT_OQ), life, longest);
        const __m512 fraction =
            _mm512_mask_blend_ps(_mm512_cmp_ps_mask(span, zero, _CMP_GT_OQ), one, _mm512_div_ps(aged, span));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(l.alive + i),
                         _mm_maskz_set1_epi8(_mm512_cmp_ps_mask(aged, life, _CMP_LT_OQ), 1));

        if (keyCount == 0)
            return _mm512_loadu_si512(l.colour + i);
        __m512i next = _mm512_min_epu32(_mm512_loadu_si512(l.nextKey + i), keys);
        __m512i previous = _mm512_min_epu32(_mm512_loadu_si512(l.previousKey + i), lastKey);
        for (;;) {
            const __mmask16 past = _mm512_cmpgt_epi32_mask(keys, next) &
                                   _mm512_cmp_ps_mask(_mm512_permutexvar_ps(next, lifeTable), fraction, _CMP_LT_OQ);
            if (!past)
                break;
            previous = _mm512_mask_mov_epi32(previous, past, next);
            next = _mm512_mask_add_epi32(next, past, next, _mm512_set1_epi32(1));
        }
        _mm512_storeu_si512(l.nextKey + i, next);
        _mm512_storeu_si512(l.previousKey + i, previous);
        const __m512i lo = previous;
        const __m512i hi = _mm512_mask_blend_epi32(_mm512_cmpeq_epi32_mask(next, keys), next, previous);
        const __m512 fromLife = _mm512_permutexvar_ps(lo, lifeTable);
        const __m512 toLife = _mm512_permutexvar_ps(hi, lifeTable);
        __m512 w = _mm512_div_ps(_mm512_sub_ps(fraction, fromLife), _mm512_sub_ps(toLife, fromLife));
        w = _mm512_maskz_mov_ps(_mm512_cmp_ps_mask(w, zero, _CMP_GE_OQ), w);
        w = _mm512_min_ps(w, one);
        const __mmask16 same = finiteKeys ? 0 : _mm512_cmpeq_epi32_mask(lo, hi);
        __m512i channels[4];
        for (int e = 0; e < 4; ++e) {
            const __m512 from = _mm512_permutexvar_ps(lo, channelTable[e]);
            const __m512 to = _mm512_permutexvar_ps(hi, channelTable[e]);
            __m512 v = _mm512_add_ps(from, _mm512_mul_ps(_mm512_sub_ps(to, from), w));
            v = _mm512_mask_blend_ps(same, v, from);
            v = _mm512_min_ps(_mm512_max_ps(v, zero), one);
            channels[e] = _mm512_cvttps_epi32(_mm512_mul_ps(v, full));
        }
        // Each channel 0..255: channel 3 in the low byte up to channel 0 in
        // the high one, as the eight-wide packing lays them.
        const __m512i colour = _mm512_or_si512(
            _mm512_or_si512(channels[3], _mm512_slli_epi32(channels[2], 8)),
            _mm512_or_si512(_mm512_slli_epi32(channels[1], 16), _mm512_slli_epi32(channels[0], 24)));
        _mm512_storeu_si512(l.colour + i, colour);
        return colour;
    }
};

[[RQX_AVX512, gnu::always_inline]] inline __m512 Accelerate16(float* v, __m512 acceleration, __m512 speed, __m512 dt)
{
    const __m512 w = _mm512_add_ps(
        _mm512_loadu_ps(v),
        _mm512_mul_ps(_mm512_mul_ps(_mm512_mul_ps(acceleration, speed), dt), _mm512_set1_ps(10.0f)));
    _mm512_storeu_ps(v, w);
    return w;
}

[[RQX_AVX512, gnu::always_inline]] inline __m512 Turned16(const float* o, __m512 px, __m512 py, __m512 pz,
                                                         const float* a, const float* b, const float* c)
{
    const __m512 xy = _mm512_add_ps(_mm512_mul_ps(px, _mm512_loadu_ps(a)), _mm512_mul_ps(py, _mm512_loadu_ps(b)));
    const __m512 moved = _mm512_add_ps(xy, _mm512_mul_ps(pz, _mm512_loadu_ps(c)));
    return _mm512_add_ps(_mm512_loadu_ps(o), moved);
}

// The low or the high eight of sixteen.
[[RQX_AVX512, gnu::always_inline]] inline __m256 Low8(__m512 v) { return _mm512_castps512_ps256(v); }
[[RQX_AVX512, gnu::always_inline]] inline __m256 High8(__m512 v) { return _mm512_extractf32x8_ps(v, 1); }

// UpdateLanesAvx2 sixteen at a time: each step the eight-wide one's, lane
// for lane (the key tables repeated in both halves, so that a key index
// past the eighth picks what the eight-wide permute picks). A last group of
// eight goes to the eight-wide update.
[[RQX_AVX512]] uint32_t UpdateLanesAvx512(const ParticleLanes& given, uint32_t count, const ParticleSystemData& d,
                                          float dt, const TurnTerms& t)
{
    const ParticleLanes l = given;
    ParticleColourTables own;
    const ParticleColourTables* tables = l.colourTables;
    if (!tables) {
        own.Follow(d);
        tables = &own;
    }
    const uint32_t keyCount = tables->keyCount;
    ColourTerms16 colours;
    colours.lifeTable = Twice(_mm256_load_ps(tables->life));
    for (int c = 0; c < 4; ++c)
        colours.channelTable[c] = Twice(_mm256_load_ps(tables->channel[c]));
    colours.keys = _mm512_set1_epi32(int32_t(keyCount));
    colours.lastKey = _mm512_set1_epi32(int32_t(keyCount) - 1);
    colours.lifetimeBase = _mm512_set1_ps(d.lifetimeBase);
    colours.longest = _mm512_set1_ps(d.lifetimeBase + d.lifetimeVariation);
    colours.keyCount = keyCount;
    colours.finiteKeys = tables->finite;

    const __m512 zero = _mm512_setzero_ps(), one = _mm512_set1_ps(1.0f), halve = _mm512_set1_ps(0.5f);
    const __m512 step = _mm512_set1_ps(dt);
    const __m512 grow = _mm512_set1_ps(d.growTime), shrink = _mm512_set1_ps(d.shrinkTime);
    const __m512 ax = _mm512_set1_ps(d.acceleration[0]), ay = _mm512_set1_ps(d.acceleration[1]),
                 az = _mm512_set1_ps(d.acceleration[2]);
    const __m512i signs = _mm512_set1_epi32(int32_t(0x80000000u));
    const bool turned = l.orientation[0] != nullptr;
    // The z of each square's turned half axes, as TurnEightZ.
    const __m512 dotRight = _mm512_set1_ps(t.axisDotRight), dotUp = _mm512_set1_ps(t.axisDotUp);
    const __m512 axisZ = _mm512_set1_ps(t.axis[2]);
    const __m512 rightZ0 = _mm512_set1_ps(t.right[2]), crossRightZ = _mm512_set1_ps(t.axisCrossRight[2]);
    const __m512 upZ0 = _mm512_set1_ps(t.up[2]), crossUpZ = _mm512_set1_ps(t.axisCrossUp[2]);

    __m512 sNext = zero, cNext = one;
    __m512i colourNext = _mm512_setzero_si512();
    if (count >= 16) {
        StepAngles16(l.angle, l.spin, step, t.canTurn, sNext, cNext);
        colourNext = colours.Step(l, 0, _mm512_add_ps(_mm512_loadu_ps(l.age), step), _mm512_loadu_ps(l.lifetime));
    }
    uint32_t i = 0;
    for (; i + 16 <= count; i += 16) {
        if (i + kAheadParticles < count)
            PrefetchLanes(l, i, count, turned);
        const __m512 s = sNext, c = cNext;
        const __m512i colour = colourNext;
        if (i + 32 <= count) {
            StepAngles16(l.angle + i + 16, l.spin + i + 16, step, t.canTurn, sNext, cNext);
            colourNext = colours.Step(l, i + 16, _mm512_add_ps(_mm512_loadu_ps(l.age + i + 16), step),
                                      _mm512_loadu_ps(l.lifetime + i + 16));
        }
        const __m512 a = _mm512_loadu_ps(l.age + i), life = _mm512_loadu_ps(l.lifetime + i);
        const __mmask16 young = _mm512_cmp_ps_mask(a, grow, _CMP_LT_OQ);
        const __mmask16 whole =
            __mmask16(~young & _mm512_cmp_ps_mask(a, _mm512_sub_ps(life, shrink), _CMP_LE_OQ));
        __m512 factor = one;
        if (whole != 0xFFFF) {
            const __m512 raw = _mm512_div_ps(_mm512_mask_blend_ps(young, _mm512_sub_ps(life, a), a),
                                             _mm512_mask_blend_ps(young, shrink, grow));
            factor = _mm512_maskz_mov_ps(_mm512_cmp_ps_mask(raw, zero, _CMP_GE_OQ), _mm512_min_ps(raw, one));
            factor = _mm512_mask_blend_ps(whole, factor, one);
        }
        const __m512 h = _mm512_mul_ps(_mm512_mul_ps(factor, _mm512_loadu_ps(l.size + i)), halve);
        _mm512_storeu_ps(l.age + i, _mm512_add_ps(a, step));

        const __m512 speed = _mm512_loadu_ps(l.speed + i);
        const __m512 vx = Accelerate16(l.velocity[0] + i, ax, speed, step);
        const __m512 vy = Accelerate16(l.velocity[1] + i, ay, speed, step);
        const __m512 vz = Accelerate16(l.velocity[2] + i, az, speed, step);
        __m512 ox, oy, oz;
        if (turned) {
            const __m512 px = _mm512_mul_ps(vx, step), py = _mm512_mul_ps(vy, step), pz = _mm512_mul_ps(vz, step);
            const float* const* o = l.orientation;
            ox = Turned16(l.offset[0] + i, px, py, pz, o[0] + i, o[3] + i, o[6] + i);
            oy = Turned16(l.offset[1] + i, px, py, pz, o[1] + i, o[4] + i, o[7] + i);
            oz = Turned16(l.offset[2] + i, px, py, pz, o[2] + i, o[5] + i, o[8] + i);
        } else {
            ox = _mm512_add_ps(_mm512_loadu_ps(l.offset[0] + i), _mm512_mul_ps(vx, step));
            oy = _mm512_add_ps(_mm512_loadu_ps(l.offset[1] + i), _mm512_mul_ps(vy, step));
            oz = _mm512_add_ps(_mm512_loadu_ps(l.offset[2] + i), _mm512_mul_ps(vz, step));
        }
        _mm512_storeu_ps(l.offset[0] + i, ox);
        _mm512_storeu_ps(l.offset[1] + i, oy);
        _mm512_storeu_ps(l.offset[2] + i, oz);

        if (l.sine)
            _mm512_storeu_ps(l.sine + i, s);
        if (l.cosine)
            _mm512_storeu_ps(l.cosine + i, c);
        if (l.half)
            _mm512_storeu_ps(l.half + i, h);

        const __m512 k = _mm512_sub_ps(one, c);
        const __m512 rightZ = _mm512_mul_ps(
            _mm512_add_ps(_mm512_add_ps(_mm512_mul_ps(rightZ0, c), _mm512_mul_ps(crossRightZ, s)),
                          _mm512_mul_ps(axisZ, _mm512_mul_ps(dotRight, k))),
            h);
        const __m512 upZ = _mm512_mul_ps(
            _mm512_add_ps(_mm512_add_ps(_mm512_mul_ps(upZ0, c), _mm512_mul_ps(crossUpZ, s)),
                          _mm512_mul_ps(axisZ, _mm512_mul_ps(dotUp, k))),
            h);
        const __m512 spawnZ = _mm512_loadu_ps(l.spawn[2] + i);
        const __m512 z = _mm512_sub_ps(_mm512_sub_ps(_mm512_add_ps(spawnZ, oz), rightZ), upZ);
        if (l.firstDepth)
            _mm512_storeu_ps(l.firstDepth + i, z);
        if (l.depthKey) {
            const __m512i bits = _mm512_castps_si512(z);
            const __m512i key = _mm512_xor_si512(bits, _mm512_or_si512(_mm512_srai_epi32(bits, 31), signs));
            _mm512_storeu_si512(l.depthKey + i, _mm512_mask_mov_epi32(key, _mm512_cmp_ps_mask(z, z, _CMP_UNORD_Q),
                                                                      _mm512_set1_epi32(-1)));
        }

        if (l.drawn) {
            const __m512 cx = _mm512_add_ps(_mm512_loadu_ps(l.spawn[0] + i), ox);
            const __m512 cy = _mm512_add_ps(_mm512_loadu_ps(l.spawn[1] + i), oy);
            const __m512 cz = _mm512_add_ps(spawnZ, oz);
            const __m512 shade = _mm512_castsi512_ps(colour);
            StoreDrawRecords(l.drawn + i, Low8(cx), Low8(cy), Low8(cz), Low8(shade), Low8(s), Low8(c), Low8(h));
            StoreDrawRecords(l.drawn + i + 8, High8(cx), High8(cy), High8(cz), High8(shade), High8(s), High8(c),
                             High8(h));
        }
    }
    if (i + 8 <= count)
        i += UpdateLanesAvx2(LanesFrom(l, i), count - i, d, dt, t);
    return i;
}

// The four numbers at p in every quarter.
[[RQX_AVX512, gnu::always_inline]] inline __m512 Quarters(const float* p)
{
    return _mm512_broadcast_f32x4(_mm_load_ps(p));
}

// Two draw records, the first in the low half.
[[RQX_AVX512, gnu::always_inline]] inline __m512 Records(const ParticleDrawRecord* a, const ParticleDrawRecord* b)
{
    return _mm512_insertf32x8(_mm512_castps256_ps512(_mm256_load_ps(reinterpret_cast<const float*>(a))),
                              _mm256_load_ps(reinterpret_cast<const float*>(b)), 1);
}

// WriteRecordSquaresAvx2 four squares at a time where the processor has
// AVX-512, a square in each quarter of a register: each quarter works out
// what a half of the eight-wide writer does (the turn's terms of right
// and up apart, each number the same), its six groups of four numbers laid
// out in six registers, then put in the squares' order by twelve moves of
// whole quarters.
[[RQX_AVX512]] uint32_t WriteRecordSquaresAvx512(const ParticleDrawRecord* drawn, const uint32_t* slots,
                                                 size_t stride, uint32_t count, const ParticleAxes::Wide& t,
                                                 ParticleVertex* out)
{
    const __m512 axesRight = Quarters(t.axes), axesUp = Quarters(t.axes + 4);
    const __m512 crossesRight = Quarters(t.crosses), crossesUp = Quarters(t.crosses + 4);
    const __m512 axisRight = Quarters(t.axis), axisUp = Quarters(t.axis + 4);
    const __m512 dotsRight = Quarters(t.dots), dotsUp = Quarters(t.dots + 4);
    const __m512 one = _mm512_set1_ps(1.0f);
    // The texture corners of the third and the sixth group: (?, ?, 1, 0) and (?, ?, 0, 1).
    const __m512 corners2 = _mm512_broadcast_f32x4(_mm_setr_ps(0, 0, 1, 0));
    const __m512 corners5 = _mm512_broadcast_f32x4(_mm_setr_ps(0, 0, 0, 1));
    // Quarters 0 and 2 of the first register with quarters 0 and 2 of the
    // second, interleaved; and quarters 1 and 3 so.
    const __m512i evens = _mm512_setr_epi32(0, 1, 2, 3, 16, 17, 18, 19, 8, 9, 10, 11, 24, 25, 26, 27);
    const __m512i odds = _mm512_setr_epi32(4, 5, 6, 7, 20, 21, 22, 23, 12, 13, 14, 15, 28, 29, 30, 31);
    float* o = reinterpret_cast<float*>(out);
    constexpr uint32_t kAhead = 16;
    uint32_t i = 0;
    for (; i + 4 <= count; i += 4, o += 96) {
        if (i + kAhead + 3 < count) {
            for (uint32_t k = 0; k < 4; ++k)
                __builtin_prefetch(drawn + slots[(i + kAhead + k) * stride]);
        }
        const uint32_t* slot = slots + i * stride;
        const __m512 r01 = Records(drawn + slot[0], drawn + slot[stride]);
        const __m512 r23 = Records(drawn + slot[2 * stride], drawn + slot[3 * stride]);
        // Centres and colours; sines, cosines and half sides: a square a quarter.
        const __m512 centre = _mm512_shuffle_f32x4(r01, r23, 0x88);
        const __m512 turn = _mm512_shuffle_f32x4(r01, r23, 0xDD);
        const __m512 s = _mm512_permute_ps(turn, 0x00), c = _mm512_permute_ps(turn, 0x55);
        const __m512 h = _mm512_permute_ps(turn, 0xAA), colour = _mm512_permute_ps(centre, 0xFF);
        // (v c + (a x v) s + a (a . v)(1 - c)) x half, left to right, for right and up.
        const __m512 k = _mm512_sub_ps(one, c);
        const __m512 right = _mm512_mul_ps(
            _mm512_add_ps(_mm512_add_ps(_mm512_mul_ps(axesRight, c), _mm512_mul_ps(crossesRight, s)),
                          _mm512_mul_ps(axisRight, _mm512_mul_ps(dotsRight, k))),
            h);
        const __m512 up = _mm512_mul_ps(
            _mm512_add_ps(_mm512_add_ps(_mm512_mul_ps(axesUp, c), _mm512_mul_ps(crossesUp, s)),
                          _mm512_mul_ps(axisUp, _mm512_mul_ps(dotsUp, k))),
            h);
        const __m512 minus = _mm512_sub_ps(centre, right), plus = _mm512_add_ps(centre, right);
        const __m512 v0 = _mm512_sub_ps(minus, up), v1 = _mm512_add_ps(minus, up);
        const __m512 v2 = _mm512_add_ps(plus, up), v3 = _mm512_sub_ps(plus, up);
        // A square's 24 numbers in groups of four: [v0 colour] [1 1 v1.x v1.y]
        // [v1.z colour 1 0] [v2 colour] [0 0 v3.x v3.y] [v3.z colour 0 1].
        const __m512 g0 = _mm512_mask_blend_ps(0x8888, v0, colour);
        const __m512 g1 = _mm512_mask_permute_ps(one, 0xCCCC, v1, 0x40);
        const __m512 g2 = _mm512_mask_permute_ps(_mm512_mask_blend_ps(0x2222, corners2, colour), 0x1111, v1, 0x02);
        const __m512 g3 = _mm512_mask_blend_ps(0x8888, v2, colour);
        const __m512 g4 = _mm512_maskz_permute_ps(0xCCCC, v3, 0x40);
        const __m512 g5 = _mm512_mask_permute_ps(_mm512_mask_blend_ps(0x2222, corners5, colour), 0x1111, v3, 0x02);
        // Square q's group j is quarter q of gj; in memory the squares' groups follow each other.
        const __m512 a = _mm512_shuffle_f32x4(g0, g2, 0x88), b = _mm512_shuffle_f32x4(g1, g3, 0x88);
        const __m512 e = _mm512_shuffle_f32x4(g4, g0, 0xD8), f = _mm512_shuffle_f32x4(g5, g1, 0xD8);
        const __m512 m = _mm512_shuffle_f32x4(g2, g4, 0xDD), n = _mm512_shuffle_f32x4(g3, g5, 0xDD);
        _mm512_storeu_ps(o, _mm512_permutex2var_ps(a, evens, b));
        _mm512_storeu_ps(o + 16, _mm512_permutex2var_ps(e, evens, f));
        _mm512_storeu_ps(o + 32, _mm512_permutex2var_ps(m, evens, n));
        _mm512_storeu_ps(o + 48, _mm512_permutex2var_ps(a, odds, b));
        _mm512_storeu_ps(o + 64, _mm512_permutex2var_ps(e, odds, f));
        _mm512_storeu_ps(o + 80, _mm512_permutex2var_ps(m, odds, n));
    }
    if (i < count)
        i += WriteRecordSquaresAvx2(drawn, slots + i * stride, stride, count - i, t, out + 4 * size_t(i));
    return i;
}

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

uint32_t UpdateLanesFast(const ParticleLanes& l, uint32_t count, const ParticleSystemData& d, float dt,
                         const TurnTerms& t)
{
    const uint32_t width = WidthToRun();
    if (width == 0 || d.colourKeys.size() > 8)
        return 0;
    return width == 16 ? UpdateLanesAvx512(l, count, d, dt, t) : UpdateLanesAvx2(l, count, d, dt, t);
}

#endif

}  // namespace

uint32_t WriteRecordSquaresWide(const ParticleDrawRecord* drawn, const uint32_t* slots, size_t stride, uint32_t count,
                                const ParticleAxes& axes, ParticleVertex* out)
{
#if (defined(__x86_64__) || defined(__i386__)) && !defined(__SANITIZE_THREAD__)
    switch (WidthToRun()) {
    case 16: return WriteRecordSquaresAvx512(drawn, slots, stride, count, axes.GetWide(), out);
    case 8: return WriteRecordSquaresAvx2(drawn, slots, stride, count, axes.GetWide(), out);
    default: return 0;
    }
#else
    (void)drawn, (void)slots, (void)stride, (void)count, (void)axes, (void)out;
    return 0;
#endif
}

namespace {

#if !((defined(__x86_64__) || defined(__i386__)) && !defined(__SANITIZE_THREAD__))
uint32_t WriteDrawRecordsFast(const ParticleLanes&, uint32_t, uint32_t, const float*, const float*, const float*)
{
    return 0;
}

uint32_t UpdateLanesFast(const ParticleLanes&, uint32_t, const ParticleSystemData&, float, const TurnTerms&)
{
    return 0;
}

#endif

// One chunk of at most kChunk particles, stage by stage, each stage a loop
// over the chunk that runs on several particles at once. Each expression
// keeps the order of operations of the particle's own step. (Traps on
// floating-point exceptions are never enabled, so both sides of a choice
// may be computed.)
[[RQX_GCC_OPTIMIZE("tree-vectorize", "no-trapping-math") RQX_AVX2_CLONES]] void UpdateChunk(
    uint32_t n, const ParticleSystemData& d, float dt, const TurnTerms& t, float* __restrict age,
    const float* __restrict lifetime, const float* __restrict size, const float* __restrict speed,
    const float* __restrict spin, float* __restrict angle, float* __restrict vx, float* __restrict vy,
    float* __restrict vz, float* __restrict ox, float* __restrict oy, float* __restrict oz,
    const float* __restrict sz, const float* const* orientation, uint32_t* __restrict nextKey,
    uint32_t* __restrict previousKey, float* __restrict sine, float* __restrict cosine, float* __restrict half,
    uint32_t* __restrict colour, float* __restrict firstDepth, uint8_t* __restrict alive)
{
    float fraction[kChunk];

    // The size factor with the age before the update: growing, whole,
    // shrinking; clamped to 0..1, a quotient that is not a number counting as 0.
    const float grow = d.growTime, shrink = d.shrinkTime;
    for (uint32_t i = 0; i < n; ++i) {
        const float a = age[i], life = lifetime[i];
        const float growing = a / grow, shrinking = (life - a) / shrink;
        float factor = a < grow ? growing : shrinking;
        factor = factor >= 0.0f ? (factor <= 1.0f ? factor : 1.0f) : 0.0f;
        factor = (!(a < grow) && a <= life - shrink) ? 1.0f : factor;
        half[i] = factor * size[i] * 0.5f;
        age[i] = a + dt;
    }
    // Acceleration, then the step (through the orientation when turned).
    const float ax = d.acceleration[0], ay = d.acceleration[1], az = d.acceleration[2];
    for (uint32_t i = 0; i < n; ++i) {
        vx[i] += ax * speed[i] * dt * 10.0f;
        vy[i] += ay * speed[i] * dt * 10.0f;
        vz[i] += az * speed[i] * dt * 10.0f;
        angle[i] += spin[i] * dt;
    }
    if (orientation) {
        const float* __restrict o0 = orientation[0];
        const float* __restrict o1 = orientation[1];
        const float* __restrict o2 = orientation[2];
        const float* __restrict o3 = orientation[3];
        const float* __restrict o4 = orientation[4];
        const float* __restrict o5 = orientation[5];
        const float* __restrict o6 = orientation[6];
        const float* __restrict o7 = orientation[7];
        const float* __restrict o8 = orientation[8];
        for (uint32_t i = 0; i < n; ++i) {
            const float px = vx[i] * dt, py = vy[i] * dt, pz = vz[i] * dt;
            ox[i] += px * o0[i] + py * o3[i] + pz * o6[i];
            oy[i] += px * o1[i] + py * o4[i] + pz * o7[i];
            oz[i] += px * o2[i] + py * o5[i] + pz * o8[i];
        }
    } else {
        for (uint32_t i = 0; i < n; ++i) {
            ox[i] += vx[i] * dt;
            oy[i] += vy[i] * dt;
            oz[i] += vz[i] * dt;
        }
    }
    // Sine and cosine as SinCos gives them: the polynomial for every angle,
    // then, when any is past its range, each one again through SinCos. No axis to turn about: the axes as they
    // are (as for an angle of 0, whose sine and cosine come out as exactly 0 and 1).
    if (t.canTurn) {
        for (uint32_t i = 0; i < n; ++i)
            SinCosNear(angle[i], sine[i], cosine[i]);
        // Angles past the inline range (or not numbers) by their bits: above
        // those of the range's end.
        int32_t largest = 0;
        for (uint32_t i = 0; i < n; ++i) {
            uint32_t bits;
            std::memcpy(&bits, &angle[i], sizeof bits);
            const int32_t magnitude = int32_t(bits & 0x7FFFFFFFu);
            largest = magnitude > largest ? magnitude : largest;
        }
        if (largest > kInlineSinCosRangeBits) {
            for (uint32_t i = 0; i < n; ++i)
                SinCos(angle[i], sine[i], cosine[i]);
        }
    } else {
        for (uint32_t i = 0; i < n; ++i) {
            sine[i] = 0.0f;
            cosine[i] = 1.0f;
        }
    }
    // The z of vertex 0, centre - right - up, with right and up as
    // ParticleAxes::Turn gives them.
    for (uint32_t i = 0; i < n; ++i) {
        const float c = cosine[i], s = sine[i], k = 1.0f - c, h = half[i];
        const float dr = t.axisDotRight * k, du = t.axisDotUp * k;
        const float rz = (t.right[2] * c + t.axisCrossRight[2] * s + t.axis[2] * dr) * h;
        const float uz = (t.up[2] * c + t.axisCrossUp[2] * s + t.axis[2] * du) * h;
        firstDepth[i] = (sz[i] + oz[i]) - rz - uz;
    }
    // The colour keys run over the lifetime, or over the longest lifetime
    // for a particle whose lifetime came out below the base.
    const float longest = d.lifetimeBase + d.lifetimeVariation;
    for (uint32_t i = 0; i < n; ++i) {
        const float life = lifetime[i] < d.lifetimeBase ? longest : lifetime[i];
        const float f = age[i] / life;
        fraction[i] = life > 0.0f ? f : 1.0f;
        alive[i] = age[i] < lifetime[i] ? 1 : 0;
    }

    const uint32_t count = uint32_t(d.colourKeys.size());
    if (count == 0)
        return;  // no keys: the colours stay (white)
    const ColourKey* keys = d.colourKeys.data();
    // Each particle's keys move on past its fraction; it lies between the
    // keys lo and hi, or on one key (past the last, or on a key) when lo = hi.
    uint32_t lo[kChunk], hi[kChunk];
    lo[0] = hi[0] = 0;  // (n is never 0; the compiler cannot tell)
    // The usual case first: every particle of the chunk between the same
    // two keys as before, none of them past the next key's life.
    uint32_t spread = 0;
    for (uint32_t i = 0; i < n; ++i)
        spread |= (nextKey[i] ^ nextKey[0]) | (previousKey[i] ^ previousKey[0]);
    const uint32_t next0 = nextKey[0], previous0 = previousKey[0];
    bool moved = true;
    if (spread == 0 && next0 < count && previous0 < count && next0 != previous0) {
        const float nextLife = keys[next0].life;
        uint32_t past = 0;
        for (uint32_t i = 0; i < n; ++i)
            past |= nextLife < fraction[i] ? 1u : 0u;
        moved = past != 0;
    }
    if (!moved) {
        for (uint32_t i = 0; i < n; ++i) {
            lo[i] = previous0;
            hi[i] = next0;
        }
    } else {
        // Positions from a description read again since birth stay inside it.
        for (uint32_t i = 0; i < n; ++i) {
            const uint32_t next = nextKey[i], previous = previousKey[i];
            nextKey[i] = next > count ? count : next;
            previousKey[i] = previous >= count ? count - 1 : previous;
        }
        if (count <= kFewKeys) {
            // Key by key, every particle at once: a particle whose next key
            // is this one and lies before its fraction moves past it, as
            // stepping through the keys one at a time does.
            for (uint32_t k = 0; k < count; ++k) {
                const float life = keys[k].life;
                for (uint32_t i = 0; i < n; ++i) {
                    const bool past = nextKey[i] == k && life < fraction[i];
                    previousKey[i] = past ? k : previousKey[i];
                    nextKey[i] = past ? k + 1 : nextKey[i];
                }
            }
        } else {
            for (uint32_t i = 0; i < n; ++i) {
                uint32_t next = nextKey[i], previous = previousKey[i];
                while (next < count && keys[next].life < fraction[i]) {
                    previous = next;
                    ++next;
                }
                nextKey[i] = next;
                previousKey[i] = previous;
            }
        }
        for (uint32_t i = 0; i < n; ++i) {
            const uint32_t next = nextKey[i], previous = previousKey[i];
            const bool one = next >= count || next == previous;
            const uint32_t key = next >= count ? previous : next;
            lo[i] = one ? key : previous;
            hi[i] = one ? key : next;
        }
    }
    // Alpha, red, green, blue between the two keys (exactly the key's on
    // one key), each clamped to 0..1 (not a number counting as 0) x 255,
    // truncated, packed as ARGB.
    float weight[kChunk];
    uint32_t packed[kChunk];
    for (uint32_t i = 0; i < n; ++i)
        packed[i] = 0;
    uint32_t differ = 0;
    for (uint32_t i = 0; i < n; ++i)
        differ |= (lo[i] ^ lo[0]) | (hi[i] ^ hi[0]);
    if (differ == 0) {
        // Every particle of the chunk between the same two keys (the usual case).
        const ColourKey& a = keys[lo[0]];
        const ColourKey& b = keys[hi[0]];
        const bool one = lo[0] == hi[0];
        const float fromLife = a.life, toLife = b.life;
        for (uint32_t i = 0; i < n; ++i) {
            float w = (fraction[i] - fromLife) / (toLife - fromLife);
            w = w >= 0.0f ? w : 0.0f;  // also keys out of order or not numbers
            weight[i] = w > 1.0f ? 1.0f : w;
        }
        for (int c = 0; c < 4; ++c) {
            const float from = a.colour[c], to = b.colour[c];
            for (uint32_t i = 0; i < n; ++i) {
                const float mixed = from + (to - from) * weight[i];
                float v = one ? from : mixed;
                v = v > 0.0f ? v : 0.0f;
                v = v < 1.0f ? v : 1.0f;
                packed[i] = packed[i] << 8 | uint32_t(int32_t(v * 255.0f));
            }
        }
    } else {
        float fromLife[kChunk], toLife[kChunk], from[4][kChunk], to[4][kChunk];
        if (count <= kFewKeys) {
            // Each key's numbers chosen for the particles on it, key by key.
            for (uint32_t k = 0; k < count; ++k) {
                const ColourKey& key = keys[k];
                const float life = key.life;
                for (uint32_t i = 0; i < n; ++i) {
                    fromLife[i] = lo[i] == k ? life : fromLife[i];
                    toLife[i] = hi[i] == k ? life : toLife[i];
                }
                for (int c = 0; c < 4; ++c) {
                    const float value = key.colour[c];
                    for (uint32_t i = 0; i < n; ++i) {
                        from[c][i] = lo[i] == k ? value : from[c][i];
                        to[c][i] = hi[i] == k ? value : to[c][i];
                    }
                }
            }
        } else {
            for (uint32_t i = 0; i < n; ++i) {
                const ColourKey& a = keys[lo[i]];
                const ColourKey& b = keys[hi[i]];
                fromLife[i] = a.life;
                toLife[i] = b.life;
                for (int c = 0; c < 4; ++c) {
                    from[c][i] = a.colour[c];
                    to[c][i] = b.colour[c];
                }
            }
        }
        for (uint32_t i = 0; i < n; ++i) {
            float w = (fraction[i] - fromLife[i]) / (toLife[i] - fromLife[i]);
            w = w >= 0.0f ? w : 0.0f;
            weight[i] = w > 1.0f ? 1.0f : w;
        }
        for (int c = 0; c < 4; ++c) {
            for (uint32_t i = 0; i < n; ++i) {
                const float mixed = from[c][i] + (to[c][i] - from[c][i]) * weight[i];
                float v = lo[i] == hi[i] ? from[c][i] : mixed;
                v = v > 0.0f ? v : 0.0f;
                v = v < 1.0f ? v : 1.0f;
                packed[i] = packed[i] << 8 | uint32_t(int32_t(v * 255.0f));
            }
        }
    }
    for (uint32_t i = 0; i < n; ++i)
        colour[i] = packed[i];
}

}  // namespace

[[RQX_GCC_OPTIMIZE("tree-vectorize")]] void ParticleDepthKeys(const float* __restrict depths,
                                                              uint32_t* __restrict keys, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        keys[i] = ParticleDepthKey(depths[i]);
}

void LimitParticleLaneWidth(uint32_t particles)
{
    g_laneWidth.store(particles, std::memory_order_relaxed);
}

void UpdateParticleLanes(const ParticleLanes& l, uint32_t count, const ParticleSystemData& d, float dt,
                         const ParticleAxes& axes)
{
    const TurnTerms t(axes);
    const bool turned = l.orientation[0] != nullptr;
    // Where a lane is not given, the chunk's own room (what drawing and the
    // sort need of it is taken from there).
    float sineRoom[kChunk], cosineRoom[kChunk], halfRoom[kChunk], depthRoom[kChunk];
    // Eight at a time in registers where the processor can; the rest chunk by chunk.
    for (uint32_t first = UpdateLanesFast(l, count, d, dt, t); first < count; first += kChunk) {
        const uint32_t n = count - first < kChunk ? count - first : kChunk;
        const float* orientation[9];
        if (turned) {
            for (int k = 0; k < 9; ++k)
                orientation[k] = l.orientation[k] + first;
        }
        float* sine = l.sine ? l.sine + first : sineRoom;
        float* cosine = l.cosine ? l.cosine + first : cosineRoom;
        float* half = l.half ? l.half + first : halfRoom;
        float* depth = l.firstDepth ? l.firstDepth + first : depthRoom;
        UpdateChunk(n, d, dt, t, l.age + first, l.lifetime + first, l.size + first, l.speed + first,
                    l.spin + first, l.angle + first, l.velocity[0] + first, l.velocity[1] + first,
                    l.velocity[2] + first, l.offset[0] + first, l.offset[1] + first, l.offset[2] + first,
                    l.spawn[2] + first, turned ? orientation : nullptr, l.nextKey + first, l.previousKey + first,
                    sine, cosine, half, l.colour + first, depth, l.alive + first);
        // The chunk's numbers are at hand: the depths' keys, and what
        // drawing reads, side by side.
        if (l.depthKey)
            ParticleDepthKeys(depth, l.depthKey + first, n);
        if (l.drawn) {
            ParticleDrawRecord* drawn = l.drawn + first;
            for (uint32_t i = WriteDrawRecordsFast(l, first, n, sine, cosine, half); i < n; ++i) {
                const uint32_t k = first + i;
                ParticleDrawRecord& r = drawn[i];
                r.centre[0] = l.spawn[0][k] + l.offset[0][k];
                r.centre[1] = l.spawn[1][k] + l.offset[1][k];
                r.centre[2] = l.spawn[2][k] + l.offset[2][k];
                r.colour = l.colour[k];
                r.sine = sine[i];
                r.cosine = cosine[i];
                r.half = half[i];
                r.unused = 0.0f;
            }
        }
    }
}
