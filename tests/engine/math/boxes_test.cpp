// Axis-aligned boxes and the segment and ray tests.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "engine/math/cBoundingBox.h"
#include "math_support.h"

namespace {

::testing::AssertionResult BoxNear(const float* actual, const cBoundingBox& expected, float tol = 1e-5f)
{
    return FloatsNear(actual, expected, 6, tol);
}

TEST(MathsBoxes, EmptyAndAddPoint)
{
    cBoundingBox box;
    EXPECT_TRUE(BoxNear(box, cBoundingBox(FLT_MAX, FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX), 0));

    BoxAddPoint(box, vector3(1, 2, 3));
    EXPECT_TRUE(BoxNear(box, cBoundingBox(1, 2, 3, 1, 2, 3), 0));
    BoxAddPoint(box, vector3(-1, 5, 3));
    EXPECT_TRUE(BoxNear(box, cBoundingBox(-1, 2, 3, 1, 5, 3), 0));
    BoxAddPoint(box, vector3(0, 3, -4)); // inside on x and y: only z grows
    EXPECT_TRUE(BoxNear(box, cBoundingBox(-1, 2, -4, 1, 5, 3), 0));

    float raw[6] = {1, 2, 3, 4, 5, 6};
    BoxSetEmpty(raw);
    BoxAddPoint(raw, vector3(-7, 0, 7));
    EXPECT_TRUE(BoxNear(raw, cBoundingBox(-7, 0, 7, -7, 0, 7), 0));
}

TEST(MathsBoxes, FromPointsAddBoxCopySizeCenter)
{
    cBoundingBox box(EmptyConstructor{});
    EXPECT_EQ(BoxFromPoints(box, vector3(1, 5, -2), vector3(3, 0, -4)), static_cast<float*>(box));
    EXPECT_TRUE(BoxNear(box, cBoundingBox(1, 0, -4, 3, 5, -2), 0));

    BoxAddBox(box, cBoundingBox(2, -1, -3, 4, 1, -3));
    EXPECT_TRUE(BoxNear(box, cBoundingBox(1, -1, -4, 4, 5, -2), 0));
    cBoundingBox empty;
    BoxAddBox(empty, box);
    EXPECT_TRUE(BoxNear(empty, box, 0));

    cBoundingBox copy(EmptyConstructor{});
    CopyBox(copy, box);
    EXPECT_TRUE(BoxNear(copy, box, 0));

    vector3 size, centre;
    BoxSize(box, size);
    EXPECT_TRUE(Vec3Near(size, 3, 6, 2, 0));
    EXPECT_EQ(BoxCenter(box, centre), static_cast<float*>(centre));
    EXPECT_TRUE(Vec3Near(centre, 2.5f, 2, -3, 0));
}

TEST(MathsBoxes, CornerTable)
{
    const cBoundingBox box(1, 2, 3, 10, 20, 30);
    struct Case {
        int i;
        vector3 corner;
    } cases[] = {
        {0, {1, 2, 3}},    {1, {1, 2, 30}},   {2, {10, 2, 3}},   {3, {1, 20, 3}},   {4, {10, 20, 3}},
        {5, {10, 2, 30}},  {6, {1, 20, 30}},  {7, {10, 20, 30}}, {8, {10, 20, 30}}, {-1, {10, 20, 30}},
        {1000, {10, 20, 30}},
    };
    for (const Case& c : cases) {
        vector3 out;
        BoxCorner(box, out, c.i);
        EXPECT_TRUE(Vec3Near(out, c.corner.x, c.corner.y, c.corner.z, 0)) << "corner " << c.i;
    }
}

TEST(MathsBoxes, TransformTable)
{
    matrix rot45(EmptyConstructor{}), move(EmptyConstructor{}), scale(EmptyConstructor{}), rot90x(EmptyConstructor{});
    MatrixRotationZ(rot45, kPi / 4);
    MatrixTranslation(move, vector3(10, -5, 2));
    MatrixScaling(scale, 2, -3, 0.5f);
    MatrixRotationX(rot90x, kPi / 2);
    struct Case {
        cBoundingBox in;
        matrix m;
        cBoundingBox out;
    } cases[] = {
        {kUnit, rot45, {-kSqrt2, -kSqrt2, -1, kSqrt2, kSqrt2, 1}},
        {kUnit, move, {9, -6, 1, 11, -4, 3}},
        {{0, 0, 0, 1, 2, 4}, scale, {0, -6, 0, 2, 0, 2}}, // a negative scale swaps the ends
        {{0, 0, 0, 1, 2, 3}, rot90x, {0, -3, 0, 1, 0, 2}},
        {{0, 0, 0, 1, 1, 1}, IdentityMatrix, {0, 0, 0, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        cBoundingBox box = c.in;
        BoxTransform(box, c.m);
        EXPECT_TRUE(BoxNear(box, c.out));
    }
}

TEST(MathsBoxes, OverlapTable)
{
    const cBoundingBox a(0, 0, 0, 1, 1, 1);
    struct Case {
        cBoundingBox b;
        bool overlap;
    } cases[] = {
        {{1, 0, 0, 2, 1, 1}, true},          // shared face
        {{1, 1, 1, 2, 2, 2}, true},          // shared corner
        {{1.01f, 0, 0, 2, 1, 1}, false},     // a gap on x
        {{-2, 0, 0, -0.01f, 1, 1}, false},   // a gap on the other side
        {{0.2f, 0.2f, 0.2f, 0.8f, 0.8f, 0.8f}, true}, // inside
        {{-5, -5, -5, 5, 5, 5}, true},       // around
        {{0, 0, 2, 1, 1, 3}, false},         // apart on z only
        {{0, 1.5f, 0, 1, 2, 1}, false},      // apart on y only
        {{0.5f, 0.5f, -1, 3, 3, 0}, true},   // touching on z
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BoxesOverlap(a, c.b), c.overlap) << c.b.minimum.x << "," << c.b.minimum.y << "," << c.b.minimum.z;
        EXPECT_EQ(BoxesOverlap(c.b, a), c.overlap); // symmetric
    }
}

TEST(MathsBoxes, SegmentTable)
{
    struct Case {
        Segment s;
        bool hit;
    } cases[] = {
        {{{-5, 0, 0}, {10, 0, 0}}, true},       // straight through
        {{{0, 5, 0}, {1, 0, 0}}, false},        // passes above
        {{{1.5f, 0, 0}, {1, 0, 0}}, true},      // ends short of the box, still within its whole length
        {{{2.5f, 0, 0}, {1, 0, 0}}, false},     // further out: |T.x| = 3
        {{{0.5f, 0.5f, -10}, {0, 0, 20}}, true}, // a pick ray through the front face
        {{{1.5f, 0, -10}, {0, 0, 20}}, false},   // a pick ray beside the box
        {{{1, 1, -10}, {0, 0, 20}}, true},       // along an edge
        {{{0, 0, 0}, {0, 0, 0}}, true},          // a point inside
        {{{3, 0, 0}, {0, 0, 0}}, false},         // a point outside
        // Diagonal lines in the z = 0 plane: only the cross-product axis tells them apart.
        {{{2.5f, -1, 0}, {-3.5f, 3.5f, 0}}, true},   // x + y = 1.5 cuts the corner
        {{{3, -0.5f, 0}, {-3.5f, 3.5f, 0}}, false},  // x + y = 2.5 misses it
        {{{5, 0, 3}, {-10, 0, -6}}, true},            // through the centre on x and z
        {{{5, 0, 3.5f}, {-10, 0, 0}}, false},         // over the top face on z
    };
    for (const Case& c : cases)
        EXPECT_EQ(SegmentIntersectsBox(kUnit, c.s), c.hit)
            << "from " << c.s.start.x << "," << c.s.start.y << "," << c.s.start.z << " delta " << c.s.delta.x
            << "," << c.s.delta.y << "," << c.s.delta.z;

    // Off-centre boxes.
    const cBoundingBox shifted(10, 10, 0, 12, 14, 1);
    EXPECT_TRUE(SegmentIntersectsBox(shifted, Segment{{11, 12, -100}, {0, 0, 200}}));
    EXPECT_FALSE(SegmentIntersectsBox(shifted, Segment{{9, 12, -100}, {0, 0, 200}}));
}

TEST(MathsBoxes, RayTable)
{
    struct Case {
        Ray r;
        bool hit;
        float distance;
    } cases[] = {
        {{{-5, 0, 0}, {1, 0, 0}}, true, 4},
        {{{0, 0, 0}, {1, 0, 0}}, true, 1},         // inside: the exit
        {{{-5, 0, 0}, {2, 0, 0}}, true, 2},        // in units of the direction
        {{{5, 0, 0}, {-1, 0, 0}}, true, 4},
        {{{5, 0, 0}, {1, 0, 0}}, true, -4},        // box behind the origin: a hit with a negative distance
        {{{-5, 3, 0}, {1, 0, 0}}, false, 0},
        {{{-5, -5, 0}, {1, 1, 0}}, true, 4},       // through the edge corner
        {{{-5, 0.5f, 0}, {1, 0.1f, 0}}, true, 4},
        {{{-5, 0, 0}, {1, 1, 0}}, false, 0},       // slopes away above
        {{{0.5f, 0.5f, -10}, {0, 0, 1}}, true, 9}, // a pick ray
        {{{0.5f, 0.5f, -10}, {0, 0, 2000}}, true, 0.0045f},
        {{{1.5f, 0.5f, -10}, {0, 0, 1}}, false, 0},
        // Along a face: the origin on the slab's plane counts as inside it.
        {{{1, 0, -5}, {0, 0, 1}}, true, 4},
        {{{-1, 0, -5}, {0, 0, 1}}, true, 4},
        {{{-1, -1, -5}, {0, 0, 1}}, true, 4},
        {{{-1.001f, 0, -5}, {0, 0, 1}}, false, 0},
        {{{0, 1.001f, -5}, {0, 0, 1}}, false, 0},
    };
    for (const Case& c : cases) {
        float distance = 12345;
        bool hit = RayIntersectsBox(kUnit, c.r, &distance);
        EXPECT_EQ(hit, c.hit) << "from " << c.r.origin.x << "," << c.r.origin.y << "," << c.r.origin.z << " along "
                              << c.r.direction.x << "," << c.r.direction.y << "," << c.r.direction.z;
        if (hit && c.hit) {
            EXPECT_NEAR(distance, c.distance, 1e-5f);
        }
        EXPECT_TRUE(RayIntersectsBox(kUnit, c.r, nullptr) == c.hit);
    }
}

TEST(MathsBoxes, RayAgainstFlatBox)
{
    // A box with no depth (z from 0 to 0) and rays in its plane: the z slab
    // must not decide anything.
    const cBoundingBox flat(-1, -1, 0, 1, 1, 0);
    struct Case {
        Ray r;
        bool hit;
        float distance;
    } cases[] = {
        {{{-5, 0, 0}, {1, 0, 0}}, true, 4},
        {{{0, -5, 0}, {0, 1, 0}}, true, 4},
        {{{-5, 2, 0}, {1, 0, 0}}, false, 0},
        {{{-5, -5, 0}, {1, 1, 0}}, true, 4},
        {{{-5, 0, 0.5f}, {1, 0, 0}}, false, 0}, // above the plane
        {{{-1, -5, 0}, {0, 1, 0}}, true, 4},     // along the left edge
    };
    for (const Case& c : cases) {
        float distance = 0;
        bool hit = RayIntersectsBox(flat, c.r, &distance);
        EXPECT_EQ(hit, c.hit) << c.r.origin.x << "," << c.r.origin.y;
        if (hit) {
            EXPECT_FALSE(std::isnan(distance));
            if (c.hit) {
                EXPECT_NEAR(distance, c.distance, 1e-5f);
            }
        }
    }
}

} // namespace
