#pragma once
// One particle of a particle system: a camera-facing textured square that is
// born at the emitter, flies, spins, grows and shrinks, changes colour along
// its life and dies when its age reaches its lifetime. Each update leaves
// the square in world space (centre, turned half axes, colour), from which
// drawing writes the four vertices straight into the vertex buffer.

#include <cstdint>

#include "engine/math/Math.h"

struct ParticleSystemData;

// One vertex as the particle systems draw it: position, diffuse colour
// (packed ARGB), one texture set (vertex format 0x142, 24 bytes).
struct ParticleVertex {
    float x, y, z;
    uint32_t colour;
    float u, v;
};
static_assert(sizeof(ParticleVertex) == 24);
constexpr uint32_t kParticleVertexFormat = 0x142;

// The directions a square faces along: the first three columns of the
// current camera's view matrix (right, up, forward), with what turning a
// square about the forward axis needs worked out once for all particles.
class ParticleAxes {
public:
    // The identity's axes.
    ParticleAxes() : ParticleAxes(vector3(1, 0, 0), vector3(0, 1, 0), vector3(0, 0, 1)) {}
    ParticleAxes(const vector3& right, const vector3& up, const vector3& forward);

    // The axes of the device's current camera; the identity's while no
    // camera is current (before the first camera of a frame is applied).
    static ParticleAxes OfCurrentCamera();

    const vector3& Right() const { return m_right; }
    const vector3& Up() const { return m_up; }
    const vector3& Forward() const { return m_forward; }

    // right and up turned by angle about forward (the rotation
    // MatrixRotationAxis gives), each scaled by scale.
    void Turn(float angle, float scale, vector3& right, vector3& up) const;

private:
    friend class Particle;

    vector3 m_right, m_up, m_forward;
    // Rodrigues' terms: the unit axis a, a x right, a . right, a x up, a . up.
    bool m_canTurn = false;
    vector3 m_axis, m_axisCrossRight, m_axisCrossUp;
    float m_axisDotRight = 0, m_axisDotUp = 0;
};

// Aligned to cache lines: what an update touches fills the first two, the
// rest (the orientation and the vertices asked for) lies in lines of its own.
class alignas(64) Particle {
public:
    Particle() = default;

    // Birth at the emitter matrix M, with the emitter's move m since the last
    // burst. Draws, in this order, one random value each for: the lifetime,
    // the spread along the burst (kept for the offset), the angle, the spin,
    // the polar angle, the azimuth, the size and the speed.
    void Init(const ParticleSystemData& description, const matrix& emitter, const vector3& move);

    // 0..1: growing over the grow time after birth, 1 in the middle of the
    // life, shrinking over the shrink time before death.
    float GetSizeFactor() const;

    // Ages and moves the particle by dt, turns its square to face the current
    // camera and works out its colour. False once the particle has lived its
    // lifetime.
    bool Update(float dt);
    // The same with the camera axes given (a system works them out once per frame).
    bool Update(float dt, const ParticleAxes& axes);

    // Particles a batch update takes at once.
    static constexpr uint32_t kBatch = 16;
    // Updates count (at most kBatch) particles of the description d, each as
    // Update (dt, axes) would, the arithmetic done for all of them side by
    // side; alive[i] is what Update would return for particles[i].
    // firstDepth[i] is the z of particles[i]'s vertex 0 after the update.
    static void UpdateBatch(Particle* const* particles, uint32_t count, const ParticleSystemData& d, float dt,
                            const ParticleAxes& axes, bool* alive, float* firstDepth);

    // The square's four vertices as the last update placed them (worked out
    // from its centre, turned half axes and colour when asked).
    const ParticleVertex* GetVertices() const;
    // Writes the same four vertices to out (drawing writes them straight
    // into the vertex buffer).
    void WriteVertices(ParticleVertex* out) const;
    uint32_t GetColour() const { return m_colour; }
    const matrix& GetOrientation() const { return m_orientation; }
    const vector3& GetSpawn() const { return m_spawn; }
    const vector3& GetOffset() const { return m_offset; }
    const vector3& GetVelocity() const { return m_velocity; }
    float GetAngle() const { return m_angle; }
    float GetSpin() const { return m_spin; }
    float GetSpeed() const { return m_speed; }
    float GetSize() const { return m_size; }
    float GetAge() const { return m_age; }
    float GetLifetime() const { return m_lifetime; }
    float GetDepth() const { return m_depth; }
    uint32_t GetPreviousKey() const { return m_previousKey; }
    uint32_t GetNextKey() const { return m_nextKey; }

private:
    // The colour at this fraction of the life (age over the life the keys run over).
    void UpdateColour(float fraction);

    // What every update reads and writes first, then the square it leaves
    // for drawing; the orientation is read only when the emitter was turned,
    // and the vertices are only filled when asked for.
    const ParticleSystemData* m_description = nullptr;
    vector3 m_spawn;
    vector3 m_offset;
    vector3 m_velocity;
    float m_angle = 0;
    float m_spin = 0;
    float m_speed = 0;
    float m_size = 0;
    float m_age = 0;
    float m_lifetime = 0;
    float m_depth = 0;
    uint32_t m_nextKey = 0;      // positions in the description's colour keys
    uint32_t m_previousKey = 0;
    bool m_turned = false;       // the orientation is not the identity
    vector3 m_centre;            // the square: its centre, its turned half axes, its colour
    vector3 m_right;
    vector3 m_up;
    uint32_t m_colour = 0xFFFFFFFF;
    matrix m_orientation;
    mutable ParticleVertex m_vertices[4];
};
