#pragma once
// Axis-aligned boxes and the segment and ray tests against them.
//
// A box is 6 floats: minimum x, y, z, then maximum x, y, z. Every function
// takes plain float arrays; cBoundingBox, Segment and Ray convert to them.

#include <cfloat>

#include "engine/math/Math.h"

struct cBoundingBox {
    vector3 minimum;
    vector3 maximum;

    // The empty box (see BoxSetEmpty).
    constexpr cBoundingBox() : minimum(FLT_MAX, FLT_MAX, FLT_MAX), maximum(-FLT_MAX, -FLT_MAX, -FLT_MAX) {}
    explicit cBoundingBox(EmptyConstructor) : minimum(EmptyConstructor{}), maximum(EmptyConstructor{}) {}
    constexpr cBoundingBox(const vector3& min, const vector3& max) : minimum(min), maximum(max) {}
    constexpr cBoundingBox(float x0, float y0, float z0, float x1, float y1, float z1)
        : minimum(x0, y0, z0), maximum(x1, y1, z1)
    {
    }

    operator float*() { return reinterpret_cast<float*>(this); }
    operator const float*() const { return reinterpret_cast<const float*>(this); }
};

// A segment: start point, then the vector from the start to the end.
struct Segment {
    vector3 start;
    vector3 delta;

    operator float*() { return reinterpret_cast<float*>(this); }
    operator const float*() const { return reinterpret_cast<const float*>(this); }
};

// A ray: origin, then direction (distances are in units of the direction).
struct Ray {
    vector3 origin;
    vector3 direction;

    operator float*() { return reinterpret_cast<float*>(this); }
    operator const float*() const { return reinterpret_cast<const float*>(this); }
};

static_assert(sizeof(cBoundingBox) == 6 * sizeof(float));
static_assert(sizeof(Segment) == 6 * sizeof(float));
static_assert(sizeof(Ray) == 6 * sizeof(float));

// Minimum (FLT_MAX, FLT_MAX, FLT_MAX), maximum (-FLT_MAX, ...): adding any
// point makes the box exactly that point.
void BoxSetEmpty(float* box);
// Per axis, minimum = the smaller of a and b, maximum = the larger.
float* BoxFromPoints(float* out, const float* a, const float* b);
// Grows the box to hold p.
void BoxAddPoint(float* box, const float* p);
// Grows the box to hold other.
void BoxAddBox(float* box, const float* other);
void CopyBox(float* dst, const float* src);
// out = maximum - minimum.
void BoxSize(const float* box, float* out);
// out = (minimum + maximum) x 0.5.
float* BoxCenter(const float* box, float* out);
// Corner i: 0 (min, min, min), 1 (min, min, max), 2 (max, min, min),
// 3 (min, max, min), 4 (max, max, min), 5 (max, min, max), 6 (min, max, max),
// any other (max, max, max).
void BoxCorner(const float* box, float* out, int i);
// Replaces box by the axis-aligned box of its eight corners transformed by m.
void BoxTransform(float* box, const float* m);
// True when the boxes meet on every axis; touching faces count.
bool BoxesOverlap(const float* a, const float* b);
// Separating-axis test of the segment (start, delta) against the box. The
// test compares against the whole length of the segment around its
// midpoint, so it is generous along the segment's own direction: a segment
// ending up to one length short of the box still counts.
bool SegmentIntersectsBox(const float* box, const float* segment);
// Slab test of the ray (origin, direction). On a hit, *distance (when given)
// is the entry parameter, or the exit parameter when the origin is inside.
// A box wholly behind the origin also counts as hit, with a negative
// distance: callers check the sign. A direction component of zero is a slab
// the ray runs along: no limit while the origin lies between its faces
// (faces included), a miss otherwise.
bool RayIntersectsBox(const float* box, const float* ray, float* distance);
