#pragma once
// One particle of a particle system: a camera-facing textured square that is
// born at the emitter, flies, spins, grows and shrinks, changes colour along
// its life and dies when its age reaches its lifetime. Each update leaves
// the square in world space (centre, turned half axes, colour), from which
// drawing writes the four vertices straight into the vertex buffer.
//
// A system keeps its particles' numbers in lanes (one array per quantity,
// one element per particle) and updates them all in one pass; a single
// particle runs the same arithmetic on lanes of one.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/math/Math.h"

struct ParticleSystemData;
struct ParticleLanes;

// One vertex as the particle systems draw it: position, diffuse colour
// (packed ARGB), one texture set (vertex format 0x142, 24 bytes).
struct ParticleVertex {
    float x, y, z;
    uint32_t colour;
    float u, v;
};
static_assert(sizeof(ParticleVertex) == 24);
constexpr uint32_t kParticleVertexFormat = 0x142;

// What an update leaves for drawing: the square's centre, its turned half
// axes and its colour.
struct ParticleSquare {
    float centre[3];
    float right[3];
    float up[3];
    uint32_t colour;
};

// The square's four vertices: corners -r-u, -r+u, +r+u, +r-u with the
// texture's corners (1,1), (1,0), (0,0), (0,1).
inline void WriteSquareVertices(const ParticleSquare& s, ParticleVertex* out)
{
    const float* c = s.centre;
    const float* r = s.right;
    const float* u = s.up;
    out[0] = ParticleVertex{c[0] - r[0] - u[0], c[1] - r[1] - u[1], c[2] - r[2] - u[2], s.colour, 1.0f, 1.0f};
    out[1] = ParticleVertex{c[0] - r[0] + u[0], c[1] - r[1] + u[1], c[2] - r[2] + u[2], s.colour, 1.0f, 0.0f};
    out[2] = ParticleVertex{c[0] + r[0] + u[0], c[1] + r[1] + u[1], c[2] + r[2] + u[2], s.colour, 0.0f, 0.0f};
    out[3] = ParticleVertex{c[0] + r[0] - u[0], c[1] + r[1] - u[1], c[2] + r[2] - u[2], s.colour, 0.0f, 1.0f};
}

// What drawing reads of one particle, 32 bytes side by side: the square's
// centre and colour, and the sine, cosine and half side its half axes are
// turned and scaled by (ParticleAxes::Turn gives the axes from them, as
// drawing does).
struct alignas(32) ParticleDrawRecord {
    float centre[3];
    uint32_t colour;
    float sine, cosine, half;
    float unused;
};
static_assert(sizeof(ParticleDrawRecord) == 32);

class ParticleAxes;

// Writes the squares of count records, drawn[slots[0]], drawn[slots[stride]],
// ..., turned by the axes, into out where the processor can: the vertices
// WriteSquareVertices gives. How many it wrote from the first (0 where it
// cannot).
uint32_t WriteRecordSquaresWide(const ParticleDrawRecord* drawn, const uint32_t* slots, size_t stride, uint32_t count,
                                const ParticleAxes& axes, ParticleVertex* out);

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
    // Becomes the current camera's axes; the terms are worked out again only
    // where the camera's axes differ (to the bit) from these.
    void FollowCurrentCamera();

    const vector3& Right() const { return m_right; }
    const vector3& Up() const { return m_up; }
    const vector3& Forward() const { return m_forward; }

    // right and up turned by angle about forward (the rotation
    // MatrixRotationAxis gives), each scaled by scale.
    void Turn(float angle, float scale, vector3& right, vector3& up) const;

    // The same for an angle given by its sine s and cosine c, scaled by
    // scale, into right[3] and up[3]: v c + (a x v) s + a (a . v)(1 - c).
    void Turn(float s, float c, float scale, float* right, float* up) const
    {
        const float k = 1.0f - c, dr = m_axisDotRight * k, du = m_axisDotUp * k;
        right[0] = (m_right.x * c + m_axisCrossRight.x * s + m_axis.x * dr) * scale;
        right[1] = (m_right.y * c + m_axisCrossRight.y * s + m_axis.y * dr) * scale;
        right[2] = (m_right.z * c + m_axisCrossRight.z * s + m_axis.z * dr) * scale;
        up[0] = (m_up.x * c + m_axisCrossUp.x * s + m_axis.x * du) * scale;
        up[1] = (m_up.y * c + m_axisCrossUp.y * s + m_axis.y * du) * scale;
        up[2] = (m_up.z * c + m_axisCrossUp.z * s + m_axis.z * du) * scale;
    }

    // The terms as the wide square writer's registers hold them, right's in
    // the low half and up's in the high one: right and up, a x right and
    // a x up, the axis in both halves, a . right four times then a . up.
    struct Wide {
        alignas(32) float axes[8];
        alignas(32) float crosses[8];
        alignas(32) float axis[8];
        alignas(32) float dots[8];
    };
    const Wide& GetWide() const { return m_wide; }

private:
    friend struct ParticleTurnTerms;

    vector3 m_right, m_up, m_forward;
    // Rodrigues' terms: the unit axis a, a x right, a . right, a x up, a . up.
    bool m_canTurn = false;
    vector3 m_axis, m_axisCrossRight, m_axisCrossUp;
    float m_axisDotRight = 0, m_axisDotUp = 0;
    Wide m_wide;
};

// A description's colour keys (up to eight) laid out for the wide update:
// their lives and each channel side by side, the places past the last key
// 0. A system keeps them and follows its description's keys.
struct ParticleColourTables {
    alignas(32) float life[8] = {};
    alignas(32) float channel[4][8] = {};
    uint32_t keyCount = 0;
    bool finite = true;  // every channel a finite number
    bool built = false;

    // Lays the keys out again where they differ (to the bit) from the ones
    // they were laid out from; more than eight are only counted.
    void Follow(const ParticleSystemData& d);

private:
    float m_from[8 * 5] = {};  // the keys laid out from, as stored
};

// Where the numbers of count particles are for an update: element i of
// every array belongs to particle i. The orientations (3 x 3, row by row,
// no translation) may all be null: every particle then flies unturned.
struct ParticleLanes {
    float* age = nullptr;
    const float* lifetime = nullptr;
    const float* size = nullptr;
    const float* speed = nullptr;
    const float* spin = nullptr;
    float* angle = nullptr;
    float* velocity[3] = {};
    float* offset[3] = {};
    const float* spawn[3] = {};
    const float* orientation[9] = {};
    uint32_t* nextKey = nullptr;      // positions in the description's colour keys
    uint32_t* previousKey = nullptr;
    // Written when given: the sine and cosine of the angle the square is
    // turned by (0 and 1 when the axes cannot turn) and its half side, from
    // which ParticleAxes::Turn gives its half axes (the draw records hold
    // them too).
    float* sine = nullptr;
    float* cosine = nullptr;
    float* half = nullptr;
    uint32_t* colour = nullptr;       // written; stays when there are no keys
    float* firstDepth = nullptr;      // written when given: the z of the square's vertex 0
    uint32_t* depthKey = nullptr;     // written when given: that z's ParticleDepthKey
    uint8_t* alive = nullptr;         // written: 1 while the age is below the lifetime
    ParticleDrawRecord* drawn = nullptr;  // written when given: what drawing reads
    // The description's colour keys as tables, when given (else the update
    // lays them out itself each time).
    const ParticleColourTables* colourTables = nullptr;
};

// An unsigned key that orders as the depth z does: negative values below
// positive ones (-0 just below +0), and any value that is not a number
// after all of them.
inline uint32_t ParticleDepthKey(float z)
{
    uint32_t bits;
    std::memcpy(&bits, &z, 4);
    const uint32_t key = (bits & 0x80000000u) ? ~bits : (bits | 0x80000000u);
    return z == z ? key : 0xFFFFFFFFu;
}

// The keys of n depths.
void ParticleDepthKeys(const float* depths, uint32_t* keys, size_t n);

// Ages and moves count particles of the description d by dt, turns their
// squares to face the axes and works out their colours: for each, what
// Particle::Update gives, the arithmetic run side by side.
void UpdateParticleLanes(const ParticleLanes& lanes, uint32_t count, const ParticleSystemData& d, float dt,
                         const ParticleAxes& axes);
// How wide the lane update and the square writer go from now on: 16 (the
// default: AVX-512 where the processor has it, else AVX2), 8 (AVX2 at most)
// or 1 (the update chunk by chunk, the squares one by one). Every width
// gives the same numbers; tests compare them.
void LimitParticleLaneWidth(uint32_t particles);

class Particle {
public:
    Particle() = default;

    // Birth at the emitter matrix M, with the emitter's move m since the last
    // burst. Draws, in this order, one random value each for: the lifetime,
    // the spread along the burst (kept for the offset), the angle, the spin,
    // the polar angle, the azimuth, the size and the speed (an exact speed is
    // the description's base without its variation, the draw made all the same).
    void Init(const ParticleSystemData& description, const matrix& emitter, const vector3& move,
              bool exactSpeed = false);

    // 0..1: growing over the grow time after birth, 1 in the middle of the
    // life, shrinking over the shrink time before death.
    float GetSizeFactor() const;

    // Ages and moves the particle by dt, turns its square to face the current
    // camera and works out its colour. False once the particle has lived its
    // lifetime.
    bool Update(float dt);
    // The same with the camera axes given (a system works them out once per frame).
    bool Update(float dt, const ParticleAxes& axes);

    // The square's four vertices as the last update placed them (worked out
    // from its centre, turned half axes and colour when asked).
    const ParticleVertex* GetVertices() const;
    // Writes the same four vertices to out (drawing writes them straight
    // into the vertex buffer).
    void WriteVertices(ParticleVertex* out) const;
    uint32_t GetColour() const { return m_square.colour; }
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
    // A system keeps its particles in lanes and hands out copies.
    friend class cParticleSystem;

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
    ParticleSquare m_square = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 0xFFFFFFFF};
    matrix m_orientation;
    mutable ParticleVertex m_vertices[4];
};
