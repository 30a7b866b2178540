#include "engine/graphics/Particle.h"

#include <cmath>

#include "engine/graphics/ParticleSystemData.h"
#include "engine/math/Random.h"
#include "engine/render/cCamera.h"
#include "engine/render/cGraphics.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF;

// Alpha, red, green, blue (each clamped to 0..1; not a number counts as 0)
// x 255, truncated, packed as ARGB.
uint32_t PackColour(const float c[4])
{
    uint32_t packed = 0;
    for (int i = 0; i < 4; ++i) {
        // Two plain choices (a maximum, then a minimum): no branches.
        float v = c[i] > 0.0f ? c[i] : 0.0f;
        v = v < 1.0f ? v : 1.0f;
        packed = packed << 8 | uint32_t(int32_t(v * 255.0f));
    }
    return packed;
}

// The sine and cosine of x together: x is brought to within pi/4 of a
// multiple q of pi/2 (pi/2 in three parts, so the remainder stays exact),
// two short polynomials give sine and cosine there, and q's quadrant swaps
// and signs them. Within a few units in the last place, without a library
// call; beyond 8192 radians (where the parts stop being exact) and for
// values that are not numbers, the library's own.
constexpr float kInlineSinCosRange = 8192.0f;

inline void SinCos(float x, float& s, float& c)
{
    if (!(std::fabs(x) <= kInlineSinCosRange)) {
        s = std::sin(x);
        c = std::cos(x);
        return;
    }
    const float scaled = x * 0.636619772f;
    const int32_t q = int32_t(scaled + (scaled >= 0.0f ? 0.5f : -0.5f));
    const float qf = float(q);
    const float r = ((x - qf * 1.5703125f) - qf * 4.837512969970703125e-4f) - qf * 7.549789954891882e-8f;
    const float r2 = r * r;
    const float sine = r + r * r2 * (-1.6666654611e-1f + r2 * (8.3321608736e-3f + r2 * -1.9515295891e-4f));
    const float cosine =
        1.0f - 0.5f * r2 + r2 * r2 * (4.166664568298827e-2f + r2 * (-1.388731625493765e-3f + r2 * 2.443315711809948e-5f));
    const bool swap = (q & 1) != 0;
    const float sv = swap ? cosine : sine;
    const float cv = swap ? sine : cosine;
    s = (q & 2) ? -sv : sv;
    c = ((q + 1) & 2) ? -cv : cv;
}

// -1..1.
float SignedRandom()
{
    return 2.0f * RandomUnit() - 1.0f;
}

}  // namespace

ParticleAxes::ParticleAxes(const vector3& right, const vector3& up, const vector3& forward)
    : m_right(right), m_up(up), m_forward(forward)
{
    // A zero or unusable axis turns nothing, as MatrixRotationAxis gives the identity for it.
    const double length = std::sqrt(double(forward.x) * forward.x + double(forward.y) * forward.y +
                                    double(forward.z) * forward.z);
    m_canTurn = length > 0.0 && std::isfinite(length);
    if (!m_canTurn)
        return;
    m_axis = vector3(float(forward.x / length), float(forward.y / length), float(forward.z / length));
    Vec3Cross(m_axis, m_axisCrossRight, right);
    Vec3Cross(m_axis, m_axisCrossUp, up);
    m_axisDotRight = Vec3Dot(m_axis, right);
    m_axisDotUp = Vec3Dot(m_axis, up);
}

ParticleAxes ParticleAxes::OfCurrentCamera()
{
    const cCamera* camera = cGraphics::HasInstance() ? cGraphics::GetInstance()->GetCurrentCamera() : nullptr;
    if (!camera)
        return ParticleAxes();
    const matrix& view = camera->GetView();
    return ParticleAxes(vector3(view(0, 0), view(1, 0), view(2, 0)), vector3(view(0, 1), view(1, 1), view(2, 1)),
                        vector3(view(0, 2), view(1, 2), view(2, 2)));
}

void ParticleAxes::Turn(float angle, float scale, vector3& right, vector3& up) const
{
    if (angle == 0.0f || !m_canTurn) {
        right = m_right * scale;
        up = m_up * scale;
        return;
    }
    // v c + (a x v) s + a (a . v)(1 - c), the rotation of v about a.
    float s, c;
    SinCos(angle, s, c);
    const float k = 1.0f - c;
    right = (m_right * c + m_axisCrossRight * s + m_axis * (m_axisDotRight * k)) * scale;
    up = (m_up * c + m_axisCrossUp * s + m_axis * (m_axisDotUp * k)) * scale;
}

void Particle::Init(const ParticleSystemData& d, const matrix& emitter, const vector3& move)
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
    m_colour = kWhite;
    m_nextKey = m_previousKey = 0;
    m_age = 0.0f;

    // One statement per draw: the order of the draws is part of the result.
    const float lifetimeRandom = SignedRandom();
    m_lifetime = d.lifetimeBase * (1.0f + d.lifetimeVariation * lifetimeRandom);

    const float spread = SignedRandom();

    const float angleRandom = SignedRandom();
    m_angle = d.angleBase * (1.0f + d.angleVariation * angleRandom);

    const float spinRandom = SignedRandom();
    const float q = (1.0f + d.spinVariation * spinRandom) * float(d.spinBase) * d.spinScale;
    m_spin = std::fabs(q) >= 1e-5f ? kPi / q : 0.0f;  // also 0 for a q that is not a number

    const float polarRandom = SignedRandom();
    const float a = d.polarAngle + d.polarSpread * polarRandom;
    const float azimuthRandom = SignedRandom();
    const float b = d.azimuth + d.azimuthSpread * azimuthRandom;
    vector3 direction(std::sin(a) * std::cos(b), std::cos(a), std::sin(a) * std::sin(b));
    if (move.x == 0.0f && move.y == 0.0f && move.z == 0.0f) {
        direction.y = std::fabs(std::cos(a));  // a standing emitter never sends particles downwards
    } else {
        vector3 way = move;
        Vec3Normalize(way);
        Vec3Normalize(direction);
        direction = way + direction;
    }

    const float sizeRandom = SignedRandom();
    m_size = d.sizeBase * (1.0f + d.sizeVariation * sizeRandom);

    const float speedRandom = SignedRandom();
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
    Particle* self = this;
    bool alive = false;
    float depth;
    UpdateBatch(&self, 1, *m_description, dt, axes, &alive, &depth);
    return alive;
}

void Particle::WriteVertices(ParticleVertex* out) const
{
    const vector3& c = m_centre;
    const vector3& r = m_right;
    const vector3& u = m_up;
    out[0] = ParticleVertex{c.x - r.x - u.x, c.y - r.y - u.y, c.z - r.z - u.z, m_colour, 1.0f, 1.0f};
    out[1] = ParticleVertex{c.x - r.x + u.x, c.y - r.y + u.y, c.z - r.z + u.z, m_colour, 1.0f, 0.0f};
    out[2] = ParticleVertex{c.x + r.x + u.x, c.y + r.y + u.y, c.z + r.z + u.z, m_colour, 0.0f, 0.0f};
    out[3] = ParticleVertex{c.x + r.x - u.x, c.y + r.y - u.y, c.z + r.z - u.z, m_colour, 0.0f, 1.0f};
}

const ParticleVertex* Particle::GetVertices() const
{
    WriteVertices(m_vertices);
    return m_vertices;
}

namespace {

// One batch's numbers, one array per quantity with a lane per particle:
// the loops over them run on all lanes at once.
struct BatchLanes {
    static constexpr uint32_t N = Particle::kBatch;
    float age[N], lifetime[N], size[N], speed[N], spin[N], angle[N];
    float velocity[3][N], offset[3][N], spawn[3][N], orientation[9][N];
    float half[N], sine[N], cosine[N], fraction[N];
    float centre[3][N], right[3][N], up[3][N], firstDepth[N];
    bool alive[N];
};

// The arithmetic of one update on every lane: size factor, age, velocity,
// offset, angle, the turned half axes, the four corners, the colour-key
// fraction. Each expression keeps the order of operations of the particle's
// own step.
// (Traps on floating-point exceptions are never enabled, so every lane may
// compute both sides of a choice.)
[[gnu::optimize("tree-vectorize", "no-trapping-math")]] void UpdateLanes(BatchLanes& b, const ParticleSystemData& d, float dt,
                                                     const vector3& right, const vector3& up, const vector3& axis,
                                                     const vector3& axisCrossRight, const vector3& axisCrossUp,
                                                     float axisDotRight, float axisDotUp, bool canTurn)
{
    constexpr uint32_t N = BatchLanes::N;
    const float grow = d.growTime, shrink = d.shrinkTime;
    for (uint32_t i = 0; i < N; ++i) {
        // The size factor with the age before the update: growing, whole,
        // shrinking; clamped to 0..1, a quotient that is not a number counting as 0.
        const float age = b.age[i], lifetime = b.lifetime[i];
        const float growing = age / grow, shrinking = (lifetime - age) / shrink;
        float factor = age < grow ? growing : shrinking;
        factor = factor >= 0.0f ? (factor <= 1.0f ? factor : 1.0f) : 0.0f;
        if (!(age < grow) && age <= lifetime - shrink)
            factor = 1.0f;
        b.half[i] = factor * b.size[i] * 0.5f;
        b.age[i] = age + dt;
    }
    const float ax = d.acceleration[0], ay = d.acceleration[1], az = d.acceleration[2];
    for (uint32_t i = 0; i < N; ++i) {
        b.velocity[0][i] += ax * b.speed[i] * dt * 10.0f;
        b.velocity[1][i] += ay * b.speed[i] * dt * 10.0f;
        b.velocity[2][i] += az * b.speed[i] * dt * 10.0f;
    }
    for (uint32_t i = 0; i < N; ++i) {
        // The orientation (no translation) applied to the step.
        const float sx = b.velocity[0][i] * dt, sy = b.velocity[1][i] * dt, sz = b.velocity[2][i] * dt;
        b.offset[0][i] += sx * b.orientation[0][i] + sy * b.orientation[3][i] + sz * b.orientation[6][i];
        b.offset[1][i] += sx * b.orientation[1][i] + sy * b.orientation[4][i] + sz * b.orientation[7][i];
        b.offset[2][i] += sx * b.orientation[2][i] + sy * b.orientation[5][i] + sz * b.orientation[8][i];
        b.angle[i] += b.spin[i] * dt;
    }
    for (uint32_t i = 0; i < N; ++i) {
        // Sine and cosine as SinCos gives them (angles past its range are
        // redone one by one afterwards).
        const float x = b.angle[i];
        float scaled = x * 0.636619772f;
        scaled = scaled > -1e6f ? (scaled < 1e6f ? scaled : 1e6f) : -1e6f;
        const int32_t q = int32_t(scaled + (scaled >= 0.0f ? 0.5f : -0.5f));
        const float qf = float(q);
        const float r = ((x - qf * 1.5703125f) - qf * 4.837512969970703125e-4f) - qf * 7.549789954891882e-8f;
        const float r2 = r * r;
        const float sine = r + r * r2 * (-1.6666654611e-1f + r2 * (8.3321608736e-3f + r2 * -1.9515295891e-4f));
        const float cosine = 1.0f - 0.5f * r2 +
                             r2 * r2 * (4.166664568298827e-2f + r2 * (-1.388731625493765e-3f + r2 * 2.443315711809948e-5f));
        const bool swap = (q & 1) != 0;
        const float sv = swap ? cosine : sine;
        const float cv = swap ? sine : cosine;
        b.sine[i] = (q & 2) ? -sv : sv;
        b.cosine[i] = ((q + 1) & 2) ? -cv : cv;
    }
    for (uint32_t i = 0; i < N; ++i) {
        if (!(std::fabs(b.angle[i]) <= kInlineSinCosRange)) {
            b.sine[i] = std::sin(b.angle[i]);
            b.cosine[i] = std::cos(b.angle[i]);
        }
    }
    // No axis to turn about: the axes as they are (as they are for an angle
    // of 0 too, whose sine and cosine come out as exactly 0 and 1).
    if (!canTurn) {
        for (uint32_t i = 0; i < N; ++i) {
            b.sine[i] = 0.0f;
            b.cosine[i] = 1.0f;
        }
    }
    for (uint32_t i = 0; i < N; ++i) {
        // v c + (a x v) s + a (a . v)(1 - c), the rotation of v about a, scaled.
        const float c = b.cosine[i], s = b.sine[i], k = 1.0f - c, h = b.half[i];
        const float dr = axisDotRight * k, du = axisDotUp * k;
        const float rx = (right.x * c + axisCrossRight.x * s + axis.x * dr) * h;
        const float ry = (right.y * c + axisCrossRight.y * s + axis.y * dr) * h;
        const float rz = (right.z * c + axisCrossRight.z * s + axis.z * dr) * h;
        const float ux = (up.x * c + axisCrossUp.x * s + axis.x * du) * h;
        const float uy = (up.y * c + axisCrossUp.y * s + axis.y * du) * h;
        const float uz = (up.z * c + axisCrossUp.z * s + axis.z * du) * h;
        b.right[0][i] = rx;
        b.right[1][i] = ry;
        b.right[2][i] = rz;
        b.up[0][i] = ux;
        b.up[1][i] = uy;
        b.up[2][i] = uz;
        b.centre[0][i] = b.spawn[0][i] + b.offset[0][i];
        b.centre[1][i] = b.spawn[1][i] + b.offset[1][i];
        const float cz = b.spawn[2][i] + b.offset[2][i];
        b.centre[2][i] = cz;
        b.firstDepth[i] = cz - rz - uz;  // as WriteVertices places vertex 0
    }
    // The colour keys run over the lifetime, or over the longest lifetime
    // for a particle whose lifetime came out below the base.
    const float longest = d.lifetimeBase + d.lifetimeVariation;
    for (uint32_t i = 0; i < N; ++i) {
        const float life = b.lifetime[i] < d.lifetimeBase ? longest : b.lifetime[i];
        const float fraction = b.age[i] / life;
        b.fraction[i] = life > 0.0f ? fraction : 1.0f;
        b.alive[i] = b.age[i] < b.lifetime[i];
    }
}

}  // namespace

void Particle::UpdateBatch(Particle* const* particles, uint32_t count, const ParticleSystemData& d, float dt,
                           const ParticleAxes& axes, bool* alive, float* firstDepth)
{
    if (count > kBatch)
        count = kBatch;
    BatchLanes b;
    for (uint32_t i = 0; i < count; ++i) {
        const Particle& p = *particles[i];
        b.age[i] = p.m_age;
        b.lifetime[i] = p.m_lifetime;
        b.size[i] = p.m_size;
        b.speed[i] = p.m_speed;
        b.spin[i] = p.m_spin;
        b.angle[i] = p.m_angle;
        for (int c = 0; c < 3; ++c) {
            b.velocity[c][i] = p.m_velocity[c];
            b.offset[c][i] = p.m_offset[c];
            b.spawn[c][i] = p.m_spawn[c];
        }
        if (p.m_turned) {
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 3; ++c)
                    b.orientation[3 * r + c][i] = p.m_orientation(r, c);
        } else {
            for (int k = 0; k < 9; ++k)
                b.orientation[k][i] = k % 4 == 0 ? 1.0f : 0.0f;
        }
    }
    for (uint32_t i = count; i < kBatch; ++i) {
        // Lanes without a particle work on zeros; nothing comes back from them.
        b.age[i] = b.lifetime[i] = b.size[i] = b.speed[i] = b.spin[i] = b.angle[i] = 0.0f;
        for (int c = 0; c < 3; ++c)
            b.velocity[c][i] = b.offset[c][i] = b.spawn[c][i] = 0.0f;
        for (int k = 0; k < 9; ++k)
            b.orientation[k][i] = 0.0f;
    }
    UpdateLanes(b, d, dt, axes.m_right, axes.m_up, axes.m_axis, axes.m_axisCrossRight, axes.m_axisCrossUp,
                axes.m_axisDotRight, axes.m_axisDotUp, axes.m_canTurn);
    for (uint32_t i = 0; i < count; ++i) {
        Particle& p = *particles[i];
        p.m_age = b.age[i];
        p.m_angle = b.angle[i];
        for (int c = 0; c < 3; ++c) {
            p.m_velocity[c] = b.velocity[c][i];
            p.m_offset[c] = b.offset[c][i];
        }
        p.m_depth = p.m_spawn.z + p.m_offset.z;
        for (int c = 0; c < 3; ++c) {
            p.m_centre[c] = b.centre[c][i];
            p.m_right[c] = b.right[c][i];
            p.m_up[c] = b.up[c][i];
        }
        p.UpdateColour(b.fraction[i]);
        alive[i] = b.alive[i];
        firstDepth[i] = b.firstDepth[i];
    }
}

void Particle::UpdateColour(float fraction)
{
    const ParticleSystemData& d = *m_description;
    const uint32_t count = uint32_t(d.colourKeys.size());
    if (count == 0)
        return;  // no keys: the colour stays (white)
    // Positions from a description read again since birth stay inside it.
    if (m_nextKey > count)
        m_nextKey = count;
    if (m_previousKey >= count)
        m_previousKey = count - 1;

    while (m_nextKey < count && d.colourKeys[m_nextKey].life < fraction) {
        m_previousKey = m_nextKey;
        ++m_nextKey;
    }

    float c[4];
    if (m_nextKey >= count || m_nextKey == m_previousKey) {
        const ColourKey& key = d.colourKeys[m_nextKey >= count ? m_previousKey : m_nextKey];
        for (int i = 0; i < 4; ++i)
            c[i] = key.colour[i];
    } else {
        const ColourKey& from = d.colourKeys[m_previousKey];
        const ColourKey& to = d.colourKeys[m_nextKey];
        float t = (fraction - from.life) / (to.life - from.life);
        t = t >= 0.0f ? t : 0.0f;  // also keys out of order or not numbers
        t = t > 1.0f ? 1.0f : t;
        for (int i = 0; i < 4; ++i)
            c[i] = from.colour[i] + (to.colour[i] - from.colour[i]) * t;
    }
    m_colour = PackColour(c);
}
