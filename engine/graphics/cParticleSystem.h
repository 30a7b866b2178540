#pragma once
// Plays one particle description at an emitter: while a named clip runs it
// emits bursts of particles from the emitter's position (or from the outline
// of a shape model), moves, spins, grows, shrinks and colours them along
// their lives, and draws all of them as camera-facing textured squares in
// one indexed call through the device's shared quad index buffer.
//
// The owner (the particle visual, or game code with effects of its own) sets
// the emitter matrix before each update and draws the system. A system may
// be built on a loader thread; updates and drawing belong to the main thread.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Singletone.h"
#include "engine/graphics/Particle.h"
#include "engine/graphics/ParticleSystemData.h"
#include "engine/graphics/cTextureResource.h"
#include "engine/math/Math.h"
#include "engine/render/cVertexBuffer.h"
#include "engine/resources/cResourceHandle.h"

class cModelController;

class cParticleSystem : public NoCopy {
public:
    // Live particles one system holds at most: what one draw through the
    // 16-bit quad index buffer addresses. Births beyond it are dropped.
    static constexpr uint32_t kMaxParticles = 16384;

    // A particle's depth as an unsigned key in the same order, with where
    // the particle is (for the sort).
    struct DepthKey {
        uint32_t key;
        uint32_t index;
    };

    // A clip of the system's table.
    struct Clip {
        float length = 0;
        bool loop = false;
    };

    // Reads the description in place (it must outlive the system). The
    // vertex buffer (dynamic) and the particle list start with room for the
    // particles expected alive at once: (lifetime base + variation) x burst
    // count / period, none when the period is not above 0. The clips enter
    // the table (a later clip of a name replaces an earlier one); the
    // texture is looked up by the description's texture name. Inactive,
    // without shape.
    explicit cParticleSystem(const ParticleSystemData& description);
    // Deletes every particle; the buffer and the texture reference go with the members.
    virtual ~cParticleSystem();

    // Starts the clip of that name from its beginning (active, its loop and
    // length, remaining time = length); particles alive stay. An unknown name
    // changes nothing.
    void Play(const std::string& clip);
    // A looping clip stops looping: emission goes on while the remaining time
    // (one clip length from now) exceeds the lifetime base, and the system
    // ends one clip length from now. A clip that does not loop goes on as it is.
    void Stop();
    void SetEmitterMatrix(const matrix& m) { m_emitter = m; }

    // One frame of dt seconds: clip time, emission, every particle's update
    // (the dead ones deleted), then the particles sorted by the depth of
    // their first vertex, nearest the viewer (smallest z) first. Nothing
    // while inactive.
    void Update(float dt);
    // Every particle's square in list order, with the texture on stage 0 (the
    // other stages cleared), in world space and without depth test. An
    // inactive system still draws what it holds.
    void Draw();
    // Draws the systems one after another as Draw does each in turn, with
    // the same vertices, order and states, in as few indexed calls as their
    // textures allow: consecutive systems showing the same texture are
    // written into buffer (the caller's, made dynamic here) and drawn in
    // one call.
    static void DrawInTurn(const std::vector<cParticleSystem*>& systems, cVertexBuffer& buffer);

    // Deletes every particle.
    void DeleteAllParticles();

    // Sorts by the z of each particle's first vertex, smallest first (not
    // stable); a z that is not a number sorts after every number.
    static void SortByDepth(std::vector<Particle*>& particles);

    bool IsActive() const { return m_active; }
    bool IsLooping() const { return m_loop; }
    void SetLoop(bool loop) { m_loop = loop; }
    // Sets the clip length and the remaining time together.
    void SetLength(float length)
    {
        m_clipLength = length;
        m_remaining = length;
    }
    // Emit from this model's outline instead of the emitter's position (not
    // owned; null for the emitter's position). Set before playing.
    void SetShape(cModelController* shape) { m_shape = shape; }
    cModelController* GetShape() const { return m_shape; }
    // Every particle flies at exactly the description's speed, without its
    // variation; off (as made) the speeds vary as the description says.
    void SetExactSpeed(bool exact) { m_exactSpeed = exact; }
    bool IsExactSpeed() const { return m_exactSpeed; }
    // With a shape, a particle is born anywhere between the shape's middle
    // and its outline (as made), or, cleared, on the outline itself.
    void SetRandomPosition(bool random) { m_randomPosition = random; }
    bool IsRandomPosition() const { return m_randomPosition; }

    const ParticleSystemData* GetDescription() const { return m_description; }
    // The live particles in draw order, as the last update left them:
    // copies made when asked for (a particle keeps its address while it
    // lives). Main thread only.
    const std::vector<Particle*>& GetParticles() const;
    const std::map<std::string, Clip>& GetClips() const { return m_clips; }
    float GetRemaining() const { return m_remaining; }
    float GetClipTime() const { return m_clipTime; }
    float GetClipLength() const { return m_clipLength; }
    float GetEmissionTimer() const { return m_emissionTimer; }
    const matrix& GetEmitterMatrix() const { return m_emitter; }
    cTextureResource* GetTexture() const { return m_texture.Get(); }
    cVertexBuffer& GetVertexBuffer() { return m_vertexBuffer; }

private:
    // True when the emission window meets the clip time interval since the
    // last emission.
    bool WindowMeetsInterval() const;
    // One burst of burst-count particles (up to the limit).
    void Emit();
    // A slot for a particle just born, appended to the draw order (false at the limit).
    bool AddParticle(const Particle& born);
    // Room for at least this many slots in every lane.
    void Reserve(uint32_t slots);
    // The lanes over every slot for an update.
    ParticleLanes Lanes();
    // The texture drawing shows (null for none).
    const cTexture* DrawnTexture() const;
    // Stage 0 showing texture, the other stages cleared, the world the
    // identity: the states a system draws in.
    static void ApplyDrawStates(const cTexture* texture);
    // Every particle's four vertices in draw order into out (room for four
    // a particle).
    void WriteVertices(ParticleVertex* out) const;
    // The squares of n systems one after another, written into buffer and
    // drawn in one call without depth test (the states applied beforehand);
    // nothing without squares. False when the buffer cannot be written.
    static bool DrawSquares(cParticleSystem* const* systems, size_t n, cVertexBuffer& buffer);

    // The particles' numbers in lanes, one element per slot; slots are
    // reused as particles die. The free ones are updated along (cheaper
    // than skipping them) and never read; when at most half the slots in
    // use (of at least kCompactAtLeast) hold live particles, those move to
    // the first slots.
    static constexpr uint32_t kLaneGrowth = 256;
    struct LaneStore {
        uint32_t capacity = 0;
        std::vector<float> age, lifetime, size, speed, spin, angle;
        std::vector<float> velocity[3], offset[3], spawn[3];
        std::vector<float> orientation[9];  // empty until a turned particle is born
        std::vector<uint32_t> nextKey, previousKey;
        std::vector<uint32_t> colour;
        std::vector<uint8_t> alive, turned;
        std::vector<ParticleDrawRecord> drawn;  // written by each update, read by drawing and the copies

        // f(lane) for every lane (the orientation's only once a turned
        // particle was born), so that growing and reordering miss none.
        template <class F>
        void ForEach(F&& f)
        {
            for (auto* lane : {&age, &lifetime, &size, &speed, &spin, &angle})
                f(*lane);
            for (int c = 0; c < 3; ++c) {
                f(velocity[c]);
                f(offset[c]);
                f(spawn[c]);
            }
            if (!orientation[0].empty()) {
                for (auto& lane : orientation)
                    f(lane);
            }
            f(nextKey);
            f(previousKey);
            f(colour);
            f(alive);
            f(turned);
            f(drawn);
        }
    };
    LaneStore m_lanes;
    ParticleAxes m_axes;                  // the camera's as of the last update
    ParticleColourTables m_colourTables;  // the description's colour keys, laid out
    uint32_t m_slotsUsed = 0;             // slots handed out so far (free ones included)
    std::vector<uint32_t> m_freeSlots;    // most recently freed last
    std::vector<uint32_t> m_freedNow;     // the slots an update frees, in order
    uint32_t m_turnedAlive = 0;           // live particles born at a turned emitter
    // The draw order: each live particle's slot with its depth key (last
    // frame's order, the ones born since after it).
    std::vector<DepthKey> m_depthKeys;
    std::vector<DepthKey> m_sortScratch;
    std::vector<uint32_t> m_slotKeys;     // each slot's depth key, written by the update
    uint32_t m_farSorts = 0;              // updates in a row whose order went far from the last
    static constexpr uint32_t kRetryMergeEvery = 32;

    // Lanes whose draw order jumps about are put back in draw order (then
    // updating and drawing walk memory in order), at most every so many
    // frames and only for enough particles to be worth it.
    void PutLanesInDrawOrder();
    static constexpr uint32_t kReorderAtLeast = 1024;
    static constexpr uint32_t kCompactAtLeast = 16;
    std::vector<float> m_spareFloats;     // storage a reorder gathers into
    std::vector<uint32_t> m_spareWords;
    std::vector<uint8_t> m_spareBytes;
    std::vector<ParticleDrawRecord> m_spareRecords;
    static constexpr uint32_t kReorderFrames = 32;
    uint32_t m_framesSinceReorder = 0;

    // Copies of the particles for GetParticles, one per slot (made when
    // first asked for); a copy goes with its particle when the lanes are
    // put in order.
    mutable std::vector<std::unique_ptr<Particle>> m_copies;
    mutable std::vector<Particle*> m_particles;
    mutable bool m_copiesStale = false;

    cModelController* m_shape = nullptr;
    float m_remaining = 0;
    float m_clipTime = 0;
    float m_emissionTimer = 0;
    float m_clipLength = 0;
    std::map<std::string, Clip> m_clips;
    bool m_active = false;
    bool m_loop = false;
    bool m_exactSpeed = false;
    bool m_randomPosition = true;
    cResourceHandle<cTextureResource> m_texture;
    bool m_previousEmitterKnown = false;
    const ParticleSystemData* m_description = nullptr;
    matrix m_emitter;
    matrix m_previousEmitter;
    cVertexBuffer m_vertexBuffer;
};
