/*
 * Tests a ray against a triangle in two independent ways, and against a segment in the x-y plane.
 * RayHitsTriangle meets the plane first and then solves for the point within it;
 * IntersectRayTriangle works from one determinant and turns to IntersectRaySegmentXY when that is
 * near zero. No state is kept, and each result pointer may be null.
 */
#include "engine/graphics/ModelPicking.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Math.h"

namespace {

constexpr float kPlaneTolerance = 0.0001f;
constexpr float kDeterminantTolerance = 1e-5f;
constexpr float kFar = 100000.0f;

// A quotient, or false when it is not a finite number.
bool Divide(float numerator, float denominator, float& out)
{
    if (denominator == 0.0f)
        return false;
    out = numerator / denominator;
    // Catches overflow and operands that are not numbers; out has been written by then.
    return std::isfinite(out);
}

}  // namespace

bool RayHitsTriangle(const PickTriangle& tri, const float ray[6], float* distance)
{
    const float* o = ray;
    const float* d = ray + 3;
    float e1[3], e2[3], n[3];
    Vec3Subtract(tri.p1, e1, tri.p0);
    Vec3Subtract(tri.p2, e2, tri.p0);
    Vec3Cross(e1, n, e2);
    float c = -Vec3Dot(n, tri.p0);
    const float length = Vec3Length(n);
    if (length >= kPlaneTolerance) {
        Vec3Scale(n, n, 1.0f / length);
        c /= length;
    }
    const float s = Vec3Dot(n, d);
    if (!(std::fabs(s) >= kPlaneTolerance))
        return false;  // along the plane (or not a number)
    float t;
    if (!Divide(-(Vec3Dot(n, o) + c), s, t))
        return false;
    // Written before the sign test, so a plane behind the origin leaves a negative t here although
    // the result is false.
    if (distance)
        *distance = t;
    if (t <= 0.0f)
        return false;

    float p[3] = {o[0] + t * d[0], o[1] + t * d[1], o[2] + t * d[2]};
    float a[3];
    Vec3Subtract(p, a, tri.p0);
    // The two coordinates the normal is smallest in.
    const float ax = std::fabs(n[0]), ay = std::fabs(n[1]), az = std::fabs(n[2]);
    // Leaving out the normal's largest coordinate keeps the projected triangle from collapsing to
    // a line; ties go to x, then y.
    const float m = std::max(ax, std::max(ay, az));
    int i = 0, j = 1;
    if (std::fabs(m - ax) < kPlaneTolerance) {
        i = 1;
        j = 2;
    } else if (std::fabs(m - ay) < kPlaneTolerance) {
        i = 0;
        j = 2;
    }
    const float a1 = a[i], a2 = a[j];
    const float b1 = e1[i], b2 = e1[j];
    const float c1 = e2[i], c2 = e2[j];
    float u, v;
    // Solves a = u e2 + v e1 in the two coordinates; a b1 near zero leaves u alone in the first
    // equation and cannot be divided by. For corners (0,0,0), (1,0,0), (0,1,0) and a ray from
    // (0.25,0.5,1) along (0,0,-1), t is 1, u 0.5 and v 0.25: a hit.
    if (std::fabs(b1) < kPlaneTolerance) {
        if (!Divide(a1, c1, u))
            return false;
        if (u < 0.0f || u > 1.0f)
            return false;
        if (!Divide(a2 - u * c2, b2, v))
            return false;
    } else {
        if (!Divide(a2 * b1 - a1 * b2, c2 * b1 - c1 * b2, u))
            return false;
        if (u < 0.0f || u > 1.0f)
            return false;
        if (!Divide(a1 - u * c1, b1, v))
            return false;
    }
    return v >= 0.0f && u + v <= 1.0f;
}

bool IntersectRaySegmentXY(const float ray[6], const float a[3], const float b[3], float* distance)
{
    const float ox = ray[0], oy = ray[1];
    const float dx = ray[3], dy = ray[4];
    const float denominator = dy * (a[0] - b[0]) + dx * (b[1] - a[1]);
    if (!(denominator <= -kDeterminantTolerance || denominator >= kDeterminantTolerance))
        return false;
    // Points o + s d and a + r (b - a): solve for s.
    float s;
    // The divisor is the denominator above with its sign turned. From (0,0) along (1,0) to the
    // segment (2,-1)-(2,1), s = -4 / -2 = 2. A negative s is accepted too.
    if (!Divide((a[0] - ox) * (a[1] - b[1]) - (a[1] - oy) * (a[0] - b[0]), dx * (a[1] - b[1]) - dy * (a[0] - b[0]), s))
        return false;
    const float x = ox + s * dx, y = oy + s * dy;
    if (!std::isfinite(x) || !std::isfinite(y))
        return false;
    // The point is already on the segment's line, so lying within its bounding box means lying
    // between its ends.
    if (x < std::min(a[0], b[0]) || x > std::max(a[0], b[0]) || y < std::min(a[1], b[1]) || y > std::max(a[1], b[1]))
        return false;
    if (distance) {
        const float to[3] = {x - ray[0], y - ray[1], 0.0f - ray[2]};
        *distance = Vec3Length(to);
    }
    return true;
}

bool IntersectRayTriangle(const PickTriangle& tri, const float ray[6], float* t, float* u, float* v)
{
    const float* o = ray;
    const float* d = ray + 3;
    float e1[3], e2[3], h[3];
    Vec3Subtract(tri.p1, e1, tri.p0);
    Vec3Subtract(tri.p2, e2, tri.p0);
    Vec3Cross(d, h, e2);
    const float det = Vec3Dot(e1, h);
    // The negated form also sends a determinant that is not a number here; either sign passes, so
    // both faces can be hit.
    if (!(det <= -kDeterminantTolerance || det >= kDeterminantTolerance)) {
        // Parallel to the plane: the edges in the x-y plane.
        const float* edges[3][2] = {{tri.p0, tri.p1}, {tri.p1, tri.p2}, {tri.p0, tri.p2}};
        float best = kFar;
        bool hit = false;
        for (auto& edge : edges) {
            float distance;
            if (IntersectRaySegmentXY(ray, edge[0], edge[1], &distance)) {
                best = std::min(best, distance);
                hit = true;
            }
        }
        if (hit && t)
            *t = best;
        return hit;
    }
    const float f = 1.0f / det;
    float w[3];
    Vec3Subtract(o, w, tri.p0);
    // For the triangle and ray of the example in RayHitsTriangle, uu is 0.25 and vv 0.5: here u
    // weighs e1 and v weighs e2, the reverse of that function.
    const float uu = f * Vec3Dot(w, h);
    if (!(uu >= 0.0f && uu <= 1.0f))
        return false;
    float q[3];
    Vec3Cross(w, q, e1);
    const float vv = f * Vec3Dot(d, q);
    if (!(vv >= 0.0f && uu + vv <= 1.0f))
        return false;
    const float tt = f * Vec3Dot(e2, q);
    if (!std::isfinite(tt))
        return false;
    // Nothing is written until every test has passed, so a miss leaves the caller's values as they
    // were.
    if (t)
        *t = tt;
    if (u)
        *u = uu;
    if (v)
        *v = vv;
    return true;
}
