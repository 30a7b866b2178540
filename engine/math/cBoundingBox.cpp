/*
 * Box arithmetic on plain arrays of six floats, with overlap, segment and ray tests on the same
 * layout. A box is grown by starting from the inverted box of BoxSetEmpty and widening it with
 * BoxAddPoint or BoxAddBox; BoxTransform rebuilds a box in this way from its eight transformed
 * corners. No function keeps state between calls. The tests count touching as a hit.
 */
#include "engine/math/cBoundingBox.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

void BoxSetEmpty(float* box)
{
    box[0] = box[1] = box[2] = FLT_MAX;
    box[3] = box[4] = box[5] = -FLT_MAX;
}

float* BoxFromPoints(float* out, const float* a, const float* b)
{
    // Collected in a temporary so that out may be the same array as a or b.
    float r[6];
    for (int i = 0; i < 3; ++i) {
        r[i] = a[i] < b[i] ? a[i] : b[i];
        r[i + 3] = a[i] < b[i] ? b[i] : a[i];
    }
    std::memcpy(out, r, sizeof(r));
    return out;
}

void BoxAddPoint(float* box, const float* p)
{
    for (int i = 0; i < 3; ++i) {
        // Two separate tests, not an else: the first point added to an empty box, say x = 5, must
        // become both minimum and maximum.
        if (p[i] < box[i])
            box[i] = p[i];
        if (p[i] > box[i + 3])
            box[i + 3] = p[i];
    }
}

void BoxAddBox(float* box, const float* other)
{
    for (int i = 0; i < 3; ++i) {
        if (other[i] < box[i])
            box[i] = other[i];
        if (other[i + 3] > box[i + 3])
            box[i + 3] = other[i + 3];
    }
}

void CopyBox(float* dst, const float* src)
{
    if (dst != src)
        std::memmove(dst, src, 6 * sizeof(float));
}

void BoxSize(const float* box, float* out)
{
    out[0] = box[3] - box[0];
    out[1] = box[4] - box[1];
    out[2] = box[5] - box[2];
}

float* BoxCenter(const float* box, float* out)
{
    out[0] = (box[0] + box[3]) * 0.5f;
    out[1] = (box[1] + box[4]) * 0.5f;
    out[2] = (box[2] + box[5]) * 0.5f;
    return out;
}

void BoxCorner(const float* box, float* out, int i)
{
    // Which of minimum (false) or maximum (true) each axis takes.
    static const bool kPick[8][3] = {
        {false, false, false}, {false, false, true}, {true, false, false}, {false, true, false},
        {true, true, false},   {true, false, true},  {false, true, true},  {true, true, true},
    };
    const bool* pick = kPick[(i >= 0 && i < 7) ? i : 7];
    for (int a = 0; a < 3; ++a)
        out[a] = pick[a] ? box[a + 3] : box[a];
}

void BoxTransform(float* box, const float* m)
{
    float src[6];
    CopyBox(src, box);
    float r[6];
    BoxSetEmpty(r);
    for (int i = 0; i < 8; ++i) {
        float corner[3], p[3];
        BoxCorner(src, corner, i);
        Vec3TransformNoDivide(p, corner, m);
        BoxAddPoint(r, p);
    }
    CopyBox(box, r);
}

bool BoxesOverlap(const float* a, const float* b)
{
    // The comparison is negated as a whole, so a NaN coordinate makes the boxes count as apart.
    for (int i = 0; i < 3; ++i)
        if (!(b[i + 3] >= a[i] && b[i] <= a[i + 3]))
            return false;
    return true;
}

bool SegmentIntersectsBox(const float* box, const float* segment)
{
    const float* p = segment;
    const float* d = segment + 3;

    float mid[3] = {p[0] + d[0] * 0.5f, p[1] + d[1] * 0.5f, p[2] + d[2] * 0.5f};
    float u[3] = {d[0], d[1], d[2]};
    Vec3Normalize(u);
    float L = Vec3Length(d);

    float e[3], c[3], T[3];
    for (int i = 0; i < 3; ++i) {
        e[i] = (box[i + 3] - box[i]) * 0.5f;
        c[i] = (box[i + 3] + box[i]) * 0.5f;
        T[i] = c[i] - mid[i];
    }

    for (int i = 0; i < 3; ++i)
        if (std::fabs(T[i]) > e[i] + L * std::fabs(u[i]))
            return false;

    // Cross products of the segment's direction with the box's x, y and z axes. Seen along such an
    // axis the segment shrinks to a point, so only the box's extents stand on the right.
    if (std::fabs(T[1] * u[2] - T[2] * u[1]) > e[1] * std::fabs(u[2]) + e[2] * std::fabs(u[1]))
        return false;
    if (std::fabs(T[2] * u[0] - T[0] * u[2]) > e[0] * std::fabs(u[2]) + e[2] * std::fabs(u[0]))
        return false;
    if (std::fabs(T[0] * u[1] - T[1] * u[0]) > e[0] * std::fabs(u[1]) + e[1] * std::fabs(u[0]))
        return false;
    return true;
}

namespace {

// Entry and exit parameters of the ray against one slab; false when the ray
// runs along the slab outside it.
bool Slab(float min, float max, float o, float d, float& t0, float& t1)
{
    // A zero direction is handled apart because dividing would give 0 / 0, a NaN, for an origin
    // exactly on a face.
    if (d == 0.0f) {
        if (o < min || o > max)
            return false;
        t0 = -std::numeric_limits<float>::infinity();
        t1 = std::numeric_limits<float>::infinity();
        return true;
    }
    // The faces swap for a negative direction so that t0 stays the entry: for a slab 2..4 and
    // origin 0, d = 2 gives 1 and 2, while d = -2 gives -2 and -1.
    if (d >= 0.0f) {
        t0 = (min - o) / d;
        t1 = (max - o) / d;
    } else {
        t0 = (max - o) / d;
        t1 = (min - o) / d;
    }
    return true;
}

} // namespace

bool RayIntersectsBox(const float* box, const float* ray, float* distance)
{
    const float* o = ray;
    const float* d = ray + 3;

    // tmin..tmax is the stretch of the ray inside the slabs seen so far; each further axis narrows
    // it, and an empty stretch is a miss that leaves *distance unwritten.
    float tmin, tmax;
    if (!Slab(box[0], box[3], o[0], d[0], tmin, tmax))
        return false;

    float ty0, ty1;
    if (!Slab(box[1], box[4], o[1], d[1], ty0, ty1))
        return false;
    if (ty1 < tmin || tmax < ty0)
        return false;
    if (ty0 > tmin)
        tmin = ty0;
    if (ty1 < tmax)
        tmax = ty1;

    float tz0, tz1;
    if (!Slab(box[2], box[5], o[2], d[2], tz0, tz1))
        return false;
    if (tz1 < tmin || tz0 > tmax)
        return false;
    if (tz0 > tmin)
        tmin = tz0;
    if (tz1 < tmax)
        tmax = tz1;

    if (distance)
        *distance = tmin >= 0.0f ? tmin : tmax;
    return true;
}
