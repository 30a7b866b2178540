#pragma once
// Ray tests against the triangles of a model, in the model's own space. A ray
// is 6 floats: origin, then direction (not necessarily of unit length); a
// triangle is three pointers to vertex positions (the first three floats of
// a vertex).
//
// Near-zero divisors give no hit: a crossing is never reported with a NaN or
// infinite distance or barycentric value.

struct PickTriangle {
    const float* p0;
    const float* p1;
    const float* p2;
};

// Plane crossing in front of the origin (distance t > 0, in units of the
// direction), then an inside test in the plane of the two coordinates the
// normal is smallest in. Tolerance 0.0001: a ray along the plane and a
// triangle of no area miss. *distance gets t once the plane is crossed,
// even when the point then lies outside.
bool RayHitsTriangle(const PickTriangle& triangle, const float ray[6], float* distance);

// Moeller-Trumbore with determinant tolerance 1e-5. The sign of t is not
// checked: crossings behind the origin count. A ray parallel to the plane
// falls back to the three edges in the x-y plane (IntersectRaySegmentXY):
// *t = the smallest edge distance (from 100000) and true when any edge is
// crossed; u and v are then not written.
bool IntersectRayTriangle(const PickTriangle& triangle, const float ray[6], float* t, float* u, float* v);

// Where the ray's line crosses the segment a-b, in the x-y plane only (both
// ends included); *distance = the length from the origin to (X, Y, 0).
bool IntersectRaySegmentXY(const float ray[6], const float a[3], const float b[3], float* distance);
