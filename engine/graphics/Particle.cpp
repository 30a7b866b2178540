#include "engine/graphics/Particle.h"

#include <cmath>

#include "engine/graphics/ParticleSystemData.h"
#include "engine/graphics/cModelController.h"
#include "engine/math/Random.h"
#include "engine/render/cCamera.h"
#include "engine/render/cGraphics.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF;

// -1..1.
float SignedRandom()
{
    return 2.0f * RandomUnit() - 1.0f;
}

}  // namespace

ParticleAxes ParticleAxes::OfCurrentCamera()
{
    ParticleAxes axes;
    const cCamera* camera = cGraphics::HasInstance() ? cGraphics::GetInstance()->GetCurrentCamera() : nullptr;
    if (!camera)
        return axes;
    const matrix& view = camera->GetView();
    axes.right = vector3(view(0, 0), view(1, 0), view(2, 0));
    axes.up = vector3(view(0, 1), view(1, 1), view(2, 1));
    axes.forward = vector3(view(0, 2), view(1, 2), view(2, 2));
    return axes;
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

    const vector3 step = m_velocity * dt;
    vector3 moved(EmptyConstructor{});
    Vec3TransformNoDivide(moved, step, m_orientation);
    m_offset += moved;

    m_angle += m_spin * dt;
    m_depth = m_spawn.z + m_offset.z;

    // The square's half axes turned about the view direction by the angle.
    vector3 right = axes.right * half;
    vector3 up = axes.up * half;
    if (m_angle != 0.0f) {
        matrix turn(EmptyConstructor{});
        MatrixRotationAxis(turn, axes.forward, m_angle);
        const vector3 r = right, u = up;
        Vec3TransformNormal(right, r, turn);
        Vec3TransformNormal(up, u, turn);
    }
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
    m_colour = cModelController::PackColour(c);
    for (ParticleVertex& v : m_vertices)
        v.colour = m_colour;
}
