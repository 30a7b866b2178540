// The skull's beams: each laser's path traced segment by segment through
// the placed tubes, and drawn as a strip of quads along it.
#include <cmath>

#include "engine/gui/cVertexBufferObject.h"
#include "engine/math/cBoundingBox.h"
#include "game/minigames/skull/cSkullGame.h"

namespace {

// Start value for the nearest-hit search; it has to exceed the distance of whatever a beam should
// be able to meet.
constexpr float kFarAway = 100000.0f;
constexpr float kTwoPi = 6.2831854820251465f;
constexpr float kDegreesPerRadian = 57.2957763671875f;
constexpr float kRadiansPerDegree = 0.01745329238474369f;
constexpr float kHalfWidth = 3.0f;

struct BeamVertex {
    float x, y, z, u, v;
};
// The vertices are handed over as raw memory, so the struct must be exactly three position floats
// and two texture floats: 5 * 4 = 20 bytes, without padding.
static_assert(sizeof(BeamVertex) == 20);

vector3 Normalized(const float* v)
{
    vector3 n(v);
    Vec3Normalize(n);
    return n;
}

// The pivot, read from the fourth row of the world matrix. It need not be the centre of the
// object's box.
vector3 WorldPosition(const cObject* object)
{
    const matrix& w = object->GetTransform().GetWorld();
    return {w.m[3][0], w.m[3][1], w.m[3][2]};
}

} // namespace

// Beams run at z 0, while placed tubes are lifted towards the viewer. Without the flattening a
// beam would pass them by in depth.
void cSkullGame::FlatWorldBox(cObject* object, float box[6])
{
    CopyBox(box, object->GetBoundingBox());
    BoxTransform(box, object->GetTransform().GetWorld());
    box[2] = 0;
    box[5] = 0;
}

void cSkullGame::TraceAllLasers()
{
    // TraceStep adds to this count, so it must start from 0 on each full trace. A missing laser or
    // reflector keeps it below kColours, and the game is then not won.
    m_hitCount = 0;
    for (int colour : {0, 1, 3, 2})
        TraceLaser(colour);
    if (m_hitCount == kColours && !IsVictory())
        StartVictoryWithSound();
}

void cSkullGame::TraceLaser(int colour)
{
    std::vector<vector3>& path = m_paths[size_t(colour)];
    path.clear();
    m_ends[size_t(colour)] = nullptr;
    cObject* laser = m_lasers[size_t(colour)];
    if (!laser)
        return;
    const std::string& way = laser->GetProperty("ray");
    // The first three floats are the start and the last three the delta. A "ray" property other
    // than "up", "down" or "left" leaves the beam pointing right.
    float ray[6] = {0, 0, 0, kReach, 0, 0};
    if (way == "up")
        ray[3] = 0, ray[4] = kReach;
    else if (way == "down")
        ray[3] = 0, ray[4] = -kReach;
    else if (way == "left")
        ray[3] = -kReach;
    float box[6];
    CopyBox(box, laser->GetBoundingBox());
    BoxTransform(box, laser->GetTransform().GetWorld());
    BoxCenter(box, ray);
    ray[2] = 0;

    cObject* from = nullptr;
    int segments = 0;
    // Tubes facing each other would send the beam back and forth for ever:
    // past the bound it ends where it stands.
    while (TraceStep(colour, ray, path, from) && ++segments < kMaxSegments) {
    }

    matrix world = laser->GetTransform().GetWorld();
    // Set from the game's own depth rather than shifted, so that repeated traces do not move the
    // laser further each time.
    world.m[3][2] = GetTransform().GetWorld().m[3][2] - 10;
    laser->GetTransform().SetWorldMatrix(world);

    std::vector<BeamVertex> vertices;
    // Each TraceStep adds exactly two points, so the path is read in pairs. Each pair becomes two
    // triangles, with the texture stretched once along the segment.
    for (size_t i = 0; i + 1 < path.size(); i += 2) {
        const vector3& a = path[i];
        const vector3& b = path[i + 1];
        const vector3 u = Normalized(b - a);
        // The segment's direction turned by a quarter circle: a beam to the right, (1, 0), gives
        // (0, 3) and so a strip 6 units high.
        const float wx = -kHalfWidth * u.y, wy = kHalfWidth * u.x;
        vertices.push_back({a.x + wx, a.y + wy, 0, 0, 0});
        vertices.push_back({b.x + wx, b.y + wy, 0, 1, 0});
        vertices.push_back({b.x - wx, b.y - wy, 0, 1, 1});
        vertices.push_back({b.x - wx, b.y - wy, 0, 1, 1});
        vertices.push_back({a.x - wx, a.y - wy, 0, 0, 1});
        vertices.push_back({a.x + wx, a.y + wy, 0, 0, 0});
    }
    if (!vertices.empty())
        m_beams[size_t(colour)]->GetVertexBuffer().SetData(vertices.data(), uint32_t(vertices.size()));
}

bool cSkullGame::TraceStep(int colour, float ray[6], std::vector<vector3>& path, cObject*& from)
{
    const vector3 origin(ray);
    const vector3 delta(ray + 3);
    const vector3 direction = Normalized(delta);
    path.push_back(origin);

    cObject* best = nullptr;
    float bestDistance = kFarAway;
    bool bestIsEnd = false;
    for (cObject* tube : m_tubes) {
        // The tube that has just turned the beam is skipped, or the beam would be caught again
        // where it starts. Tubes at home or in the hand have no socket and let beams through.
        if (tube == from || !GetSocketOf(tube))
            continue;
        float box[6], centre[3];
        FlatWorldBox(tube, box);
        if (!SegmentIntersectsBox(box, ray))
            continue;
        BoxCenter(box, centre);
        const float distance = Vec3Length(vector3(centre) - origin);
        const vector3 toTube = Normalized(WorldPosition(tube) - origin);
        // Only a tube whose pivot does not lie behind the start counts.
        if (distance < bestDistance && Vec3Dot(toTube, direction) >= 0) {
            best = tube;
            bestDistance = distance;
        }
    }
    // Runs after the tubes and shares bestDistance with them, so bestIsEnd is set only when a
    // reflector or the skull is nearer than the nearest tube.
    for (cObject* end : m_endObjects) {
        if (!end)
            continue;
        float box[6], centre[3], t = 0;
        FlatWorldBox(end, box);
        if (!RayIntersectsBox(box, ray, &t) || t < 0)
            continue;
        BoxCenter(box, centre);
        const float distance = Vec3Length(vector3(centre) - origin);
        if (distance < bestDistance) {
            best = end;
            bestDistance = distance;
            bestIsEnd = true;
        }
    }
    if (!best) {
        path.push_back(origin + delta);
        return false;
    }
    // The beam stops across from the pivot of what it met.
    const vector3 toPivot = WorldPosition(best) - origin;
    const float angle = Vec3AngleBetween(toPivot, delta);
    // Projects the pivot onto the beam, which keeps the segment straight: from (0, 0) to the right
    // with a pivot at (300, 4), the foot is (300, 0). The pivot's depth cancels out, because the
    // direction has no z.
    const vector3 foot = origin + direction * (Vec3Length(toPivot) * std::cos(angle));
    path.push_back(foot);
    m_ends[size_t(colour)] = best;
    if (bestIsEnd) {
        if (best == m_reflectors[size_t(colour)])
            ++m_hitCount;
        return false;
    }

    const vector3 up(0, 1, 0);
    // The angle between two vectors is at most 180 degrees, so the right half is mirrored: a beam
    // to the right measures 90 and becomes 270.
    float incoming = Vec3AngleBetween(up, direction);
    if (direction.x > 0)
        incoming = kTwoPi - incoming;
    incoming *= kDegreesPerRadian;
    const std::vector<Deflection>& windows = m_deflections[size_t(IndexOfTube(best))];
    const Deflection* window = nullptr;
    for (const Deflection& d : windows)
        if (d.min <= d.max && d.min <= incoming && incoming <= d.max) {
            window = &d;
            break;
        }
    // A tube without a window for this angle swallows the beam, and m_ends keeps that tube.
    if (!window)
        return false;
    // The turn makes up for where in the window the beam came in, so it leaves at angle + dest.
    // With dest 265 and angle 95, a beam at 270 turns by 90 and leaves at 360, straight up.
    const float theta = (window->angle - (incoming - window->dest)) * kRadiansPerDegree;
    matrix turn;
    MatrixRotationZ(&turn.m[0][0], theta);
    vector3 out;
    Vec3TransformNoDivide(out, direction, &turn.m[0][0]);
    ray[0] = foot.x;
    ray[1] = foot.y;
    ray[2] = foot.z;
    ray[3] = out.x * kReach;
    ray[4] = out.y * kReach;
    ray[5] = out.z * kReach;
    from = best;
    return true;
}
