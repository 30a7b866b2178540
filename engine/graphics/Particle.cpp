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
        const float v = c[i] > 0.0f ? (c[i] < 1.0f ? c[i] : 1.0f) : 0.0f;
        packed = packed << 8 | uint32_t(v * 255.0f);
    }
    return packed;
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
    const float c = std::cos(angle), s = std::sin(angle), k = 1.0f - c;
    right = (m_right * c + m_axisCrossRight * s + m_axis * (m_axisDotRight * k)) * scale;
    up = (m_up * c + m_axisCrossUp * s + m_axis * (m_axisDotUp * k)) * scale;
}

void Particle::Init(const ParticleSystemData& d, const matrix& emitter, const vector3& move)
{
    m_description = &d;
    m_orientation = emitter;
    m_orientation(3, 0) = m_orientation(3, 1) = m_orientation(3, 2) = 0.0f;
    m_spawn = vector3(emitter(3, 0), emitter(3, 1), emitter(3, 2));
    m_offset = vector3();
    m_colour = kWhite;
    for (ParticleVertex& v : m_vertices)
        v.colour = kWhite;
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
    const ParticleSystemData& d = *m_description;

    const float half = GetSizeFactor() * m_size * 0.5f;
    m_age += dt;

    m_velocity.x += d.acceleration[0] * m_speed * dt * 10.0f;
    m_velocity.y += d.acceleration[1] * m_speed * dt * 10.0f;
    m_velocity.z += d.acceleration[2] * m_speed * dt * 10.0f;

    // The orientation (no translation) applied to the step.
    const vector3 step = m_velocity * dt;
    const matrix& o = m_orientation;
    m_offset.x += step.x * o(0, 0) + step.y * o(1, 0) + step.z * o(2, 0);
    m_offset.y += step.x * o(0, 1) + step.y * o(1, 1) + step.z * o(2, 1);
    m_offset.z += step.x * o(0, 2) + step.y * o(1, 2) + step.z * o(2, 2);

    m_angle += m_spin * dt;
    m_depth = m_spawn.z + m_offset.z;

    // The square's half axes turned about the view direction by the angle.
    vector3 right(EmptyConstructor{}), up(EmptyConstructor{});
    axes.Turn(m_angle, half, right, up);
    const vector3 centre = m_spawn + m_offset;
    const vector3 corners[4] = {centre - right - up, centre - right + up, centre + right + up, centre + right - up};
    for (int i = 0; i < 4; ++i) {
        m_vertices[i].x = corners[i].x;
        m_vertices[i].y = corners[i].y;
        m_vertices[i].z = corners[i].z;
    }

    UpdateColour();
    return m_age < m_lifetime;
}

void Particle::UpdateColour()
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

    // A particle whose lifetime came out below the base runs through its keys
    // as if it lived the longest lifetime.
    float life = m_lifetime;
    if (m_lifetime < d.lifetimeBase)
        life = d.lifetimeBase + d.lifetimeVariation;
    const float fraction = life > 0.0f ? m_age / life : 1.0f;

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
        if (!(t >= 0.0f))
            t = 0.0f;  // also keys out of order or not numbers
        else if (t > 1.0f)
            t = 1.0f;
        for (int i = 0; i < 4; ++i)
            c[i] = from.colour[i] + (to.colour[i] - from.colour[i]) * t;
    }
    m_colour = PackColour(c);
    for (ParticleVertex& v : m_vertices)
        v.colour = m_colour;
}
