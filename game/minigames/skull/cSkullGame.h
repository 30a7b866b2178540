#pragma once
// "skull": four lasers (blue, red, green, yellow) shoot straight beams over
// the board. The player carries tubes into sockets; a placed tube catches a
// beam whose incoming angle lies in one of its windows ("skull_config") and
// sends it on at a new angle. A beam ends on the first reflector or on the
// skull it meets; the game is won when every beam ends on the reflector of
// its own colour. The beams are traced after every change (cSkullBeams.cpp)
// and drawn as textured strips.
//
// Colours are indexed 0 blue, 1 red, 2 green, 3 yellow. Angles of beam
// directions are degrees counter-clockwise from +y (0 up, 90 left, 180
// down, 270 right).

#include <array>
#include <map>
#include <vector>

#include "engine/math/Math.h"
#include "game/minigames/cMiniGame.h"

class cVertexBufferObject;

class cSkullGame : public cMiniGame {
public:
    static constexpr int kColours = 4;
    // Straight segments one laser's trace may have: two tubes facing each
    // other would send a beam back and forth for ever.
    static constexpr int kMaxSegments = 64;
    // Reach of one beam segment.
    static constexpr float kReach = 1000.0f;

    // One window of a tube: a beam coming in at an angle in [min, max]
    // leaves at angle + dest degrees.
    struct Deflection {
        float min = 0, max = 0, dest = 0, angle = 0;
    };

    explicit cSkullGame(cObject* owner);

    // The base, then every tube at home, every socket free, the beams traced.
    void Show() override;
    bool ProcessInput() override;

    // Reads "skull_config" and appends each tube's windows behind those it
    // already holds (F5 reads it again: for an angle two windows hold, the
    // earlier counts). A missing or unreadable file is logged and changes nothing.
    void LoadConfig();
    // Traces the four beams, rebuilds their strips, counts the hits; all
    // four on their own reflectors start the victory.
    void TraceAllLasers();
    void TraceLaser(int colour);
    // One straight segment from ray's origin along its delta; true when the
    // beam goes on (ray and from updated), false when it ends.
    bool TraceStep(int colour, float ray[6], std::vector<vector3>& path, cObject*& from);

    // ---- Read by tests ----
    int GetHitCount() const { return m_hitCount; }
    const std::vector<cObject*>& GetTubes() const { return m_tubes; }
    const std::vector<cObject*>& GetSockets() const { return m_sockets; }
    const std::vector<Deflection>& GetDeflections(size_t tube) const { return m_deflections[tube]; }
    cObject* GetHeldTube() const { return m_held; }
    // The socket a tube sits in, or null.
    cObject* GetSocketOf(cObject* tube) const;
    // The last traced path of a laser: pairs of segment ends.
    const std::vector<vector3>& GetPath(int colour) const { return m_paths[size_t(colour)]; }
    // What the last trace of a laser ended on (a reflector, the skull or a
    // tube), or null when it ran its full length.
    cObject* GetEnd(int colour) const { return m_ends[size_t(colour)]; }
    cVertexBufferObject* GetBeam(int colour) const { return m_beams[size_t(colour)]; }
    cObject* GetReflector(int colour) const { return m_reflectors[size_t(colour)]; }
    // Places a tube into a socket as a drop does, without the input (for a
    // test's board); null socket sends it home.
    void Place(cObject* tube, cObject* socket);

private:
    int IndexOfTube(const cObject* tube) const;
    void Drop(cObject* socket);
    // The object's visual box in world space, flattened to z 0.
    static void FlatWorldBox(cObject* object, float box[6]);

    cObject* m_background = nullptr;
    float m_clipBox[6] = {};
    std::array<cObject*, kColours> m_lasers{};
    std::array<cVertexBufferObject*, kColours> m_beams{};
    std::array<cObject*, kColours> m_reflectors{};
    std::array<std::vector<vector3>, kColours> m_paths;
    std::array<cObject*, kColours> m_ends{};
    int m_hitCount = 0;
    std::map<cObject*, cObject*> m_placement;
    std::vector<std::vector<Deflection>> m_deflections;
    std::vector<cObject*> m_sockets;
    std::vector<cObject*> m_endObjects;
    std::vector<matrix> m_homes;
    std::vector<cObject*> m_tubes;
    cObject* m_held = nullptr;
    matrix m_heldMatrix;
    float m_heldDepth = 0;
};

// Gives the factory's name "skull" this class.
void RegisterSkullGame();
