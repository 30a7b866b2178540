// Vectors, scalars, planes and colours against values worked out by hand.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Math.h"
#include "math_support.h"

namespace {

// Vec3Normalize works in place and scales only vectors longer than 1e-5. The rows sit just below,
// on and just above that limit, so a change of the constant or of > to >= shows.
TEST(MathsVector, NormalizeTable)
{
    struct Case {
        vector3 in;
        vector3 out;
    } cases[] = {
        {{0, 0, 1e-6f}, {0, 0, 1e-6f}},   // too short: left as it is
        {{0, 0, 1e-5f}, {0, 0, 1e-5f}},   // exactly the limit is not greater than it
        {{0, 0, 0}, {0, 0, 0}},           // zero stays zero, no NaN
        {{3, 0, 4}, {0.6f, 0, 0.8f}},
        {{0, -2, 0}, {0, -1, 0}},
        {{1, 1, 0}, {1 / kSqrt2, 1 / kSqrt2, 0}},
        {{0, 0, 2e-5f}, {0, 0, 1}},       // just above the limit is scaled
    };
    for (const Case& c : cases) {
        vector3 v = c.in;
        Vec3Normalize(v);
        EXPECT_TRUE(Vec3Near(v, c.out.x, c.out.y, c.out.z, 1e-6f)) << c.in.x << " " << c.in.y << " " << c.in.z;
    }
}

TEST(MathsVector, LengthSubtractNotEqual)
{
    EXPECT_FLOAT_EQ(Vec3Length(vector3(3, 0, 4)), 5.0f);
    EXPECT_FLOAT_EQ(Vec3Length(vector3(1, 2, 2)), 3.0f);
    EXPECT_FLOAT_EQ(Vec3Length(vector3(0, 0, 0)), 0.0f);

    vector3 out;
    Vec3Subtract(vector3(5, 7, 9), out, vector3(1, 2, 3));
    EXPECT_TRUE(Vec3Near(out, 4, 5, 6));
    // Output may alias an input.
    vector3 a(1, 1, 1);
    // Each component depends only on its own pair: 1 - 0.5 = 0.5, 1 - 2 = -1, 1 - (-1) = 2.
    Vec3Subtract(a, a, vector3(0.5f, 2, -1));
    EXPECT_TRUE(Vec3Near(a, 0.5f, -1, 2));

    // The comparison has no tolerance: a difference of 0.0001 in one component is enough.
    struct Case {
        vector3 a, b;
        bool notEqual;
    } cases[] = {
        {{1, 2, 3}, {1, 2, 3}, false},
        {{1, 2, 3}, {1, 2, 3.0001f}, true},
        {{1, 2, 3}, {0, 2, 3}, true},
        {{1, 2, 3}, {1, -2, 3}, true},
        {{0, 0, 0}, {-0.0f, 0, 0}, false}, // -0 equals 0
    };
    for (const Case& c : cases)
        EXPECT_EQ(Vec3NotEqual(c.a, c.b), c.notEqual) << c.b.x << " " << c.b.y << " " << c.b.z;
}

// The output is the middle argument, between the two factors. For (1, 2, 3) and (4, 5, 6) the
// result is (2*6 - 3*5, 3*4 - 1*6, 1*5 - 2*4) = (-3, 6, -3).
TEST(MathsVector, CrossTable)
{
    struct Case {
        vector3 a, b, out;
    } cases[] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
        {{1, 2, 3}, {4, 5, 6}, {-3, 6, -3}},
        {{2, 0, 0}, {4, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        vector3 out;
        Vec3Cross(c.a, out, c.b);
        EXPECT_TRUE(Vec3Near(out, c.out.x, c.out.y, c.out.z));
        // In place on either side.
        vector3 a = c.a;
        // Each component of a cross product needs two components of both inputs, so writing x
        // straight into the output would spoil y and z when it is also an input.
        Vec3Cross(a, a, c.b);
        EXPECT_TRUE(Vec3Near(a, c.out.x, c.out.y, c.out.z));
        vector3 b = c.b;
        Vec3Cross(c.a, b, b);
        EXPECT_TRUE(Vec3Near(b, c.out.x, c.out.y, c.out.z));
    }
}

// Angles are in radians, from 0 to kPi, and do not depend on the lengths. In the last row the
// squares would be 9e40, past the float limit of about 3.4e38.
TEST(MathsVector, AngleBetweenTable)
{
    struct Case {
        vector3 a, b;
        float angle;
    } cases[] = {
        {{1, 0, 0}, {0, 1, 0}, kPi / 2},
        {{1, 0, 0}, {-3, 0, 0}, kPi},
        {{1, 1, 0}, {5, 0, 0}, kPi / 4},
        {{0, 0, 1}, {0, 0, 1}, 0},
        {{0.1f, 0.2f, 0.3f}, {0.3f, 0.6f, 0.9f}, 0},      // parallel: rounding must not give NaN
        {{0.1f, 0.2f, 0.3f}, {-0.3f, -0.6f, -0.9f}, kPi}, // opposite
        // Parallel pairs whose cosine rounds to just past 1 and -1.
        {{6.799030780792236f, -2.5895466804504395f, 4.655316352844238f},
         {0.6799030900001526f, -0.2589546740055084f, 0.4655316472053528f}, 0},
        {{-0.8079307079315186f, -4.204367637634277f, -9.570205688476562f},
         {2.4237921237945557f, 12.613102912902832f, 28.710617065429688f}, kPi},
        {{0, 0, 0}, {1, 0, 0}, 0},                        // a zero vector has no angle: 0, not NaN
        {{1, 0, 0}, {0, 0, 0}, 0},
        {{0, 0, 0}, {0, 0, 0}, 0},
        {{3e20f, 0, 0}, {0, 3e20f, 0}, kPi / 2}, // squares beyond float range
    };
    for (const Case& c : cases) {
        float angle = Vec3AngleBetween(c.a, c.b);
        EXPECT_FALSE(std::isnan(angle));
        // The tolerance is wide because the arc cosine is steep near 1 and -1: a cosine wrong by
        // 1e-7 already moves the angle by about 4.5e-4.
        EXPECT_NEAR(angle, c.angle, 1e-3f) << c.a.x << "," << c.a.y << "," << c.a.z << " / " << c.b.x << ","
                                           << c.b.y << "," << c.b.z;
    }
}

// The two bounds may come in either order: 11 gives 10 both for 0..10 and for 10..0. Equal bounds
// give that bound, so 3 in 2..2 is 2.
TEST(MathsScalar, ClampTable)
{
    struct Case {
        float value, a, b, out;
    } cases[] = {
        {5, 10, 0, 5},   {-1, 10, 0, 0}, {11, 0, 10, 10}, {11, 10, 0, 10}, {-1, 0, 10, 0},
        {10, 0, 10, 10}, {0, 0, 10, 0},  {3, 2, 2, 2},    {0.25f, 0, 1, 0.25f},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Clamp(c.value, c.a, c.b), c.out) << c.value << " in " << c.a << ".." << c.b;
}

// There is no dead zone round zero: even 1e-30 has a sign, and only the two zeros give 0.
TEST(MathsScalar, SignTable)
{
    struct Case {
        float x, sign;
    } cases[] = {{3, 1}, {1e-30f, 1}, {-0.5f, -1}, {-1e-30f, -1}, {0, 0}, {-0.0f, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(Sign(c.x), c.sign) << c.x;
}

// Both ends belong to the range. Unlike Clamp, the order of the bounds matters: 0 lies between 1
// and -1, yet the answer is false.
TEST(MathsScalar, IsInRangeTable)
{
    struct Case {
        float value, min, max;
        bool in;
    } cases[] = {
        {1, 2, 0, false}, // reversed bounds are never true
        {2, 2, 2, true},  {0, 0, 1, true},     {1, 0, 1, true},   {0.5f, 0, 1, true},
        {1.5f, 0, 1, false}, {-0.001f, 0, 1, false}, {0, 1, -1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsInRange(c.value, c.min, c.max), c.in) << c.value << " in " << c.min << ".." << c.max;
}

// The floats follow the bytes from the highest to the lowest, each divided by 255: 0x80 is 128 /
// 255 = 0.50196. The row with four different bytes would show any swap.
TEST(MathsColour, FromPackedTable)
{
    struct Case {
        uint32_t packed;
        colour out;
    } cases[] = {
        {0xFF800000u, {1.0f, 0.50196f, 0, 0}},
        {0x00000000u, {0, 0, 0, 0}},
        {0xFFFFFFFFu, {1, 1, 1, 1}},
        {0x11223344u, {17 / 255.0f, 34 / 255.0f, 0.2f, 68 / 255.0f}},
        {0x000000FFu, {0, 0, 0, 1}}, // blue is the lowest byte
        {0x0000FF00u, {0, 0, 1, 0}},
    };
    for (const Case& c : cases) {
        colour out;
        ColorFromPacked(out, c.packed);
        EXPECT_TRUE(FloatsNear(out, c.out, 4, 1e-5f)) << std::hex << c.packed;
    }
}

// The normal is scaled to length 1 first, and the fourth number is minus its dot product with the
// point: (3, 4, 0) becomes (0.6, 0.8, 0), and with (2, 2, 0) that gives -(1.2 + 1.6) = -2.8.
TEST(MathsPlane, FromPointNormalTable)
{
    struct Case {
        vector3 point, normal;
        plane out;
    } cases[] = {
        {{0, 0, 5}, {0, 0, 2}, {0, 0, 1, -5}},
        {{1, 2, 3}, {1, 0, 0}, {1, 0, 0, -1}},
        {{2, 2, 0}, {3, 4, 0}, {0.6f, 0.8f, 0, -2.8f}},
        // A normal no longer than 1e-5 is kept unscaled.
        {{0, 0, 5}, {0, 0, 1e-6f}, {0, 0, 1e-6f, -5e-6f}},
    };
    for (const Case& c : cases) {
        plane out;
        PlaneFromPointNormal(out, c.point, c.normal);
        EXPECT_TRUE(FloatsNear(out, c.out, 4, 1e-6f));
    }
}

// The normal has the direction of (b - a) x (c - a), so the order of the points decides which side
// is positive. In the third row that is (1, 1, 1), scaled to 0.57735 each.
TEST(MathsPlane, FromPointsAndSideTest)
{
    struct Case {
        vector3 a, b, c;
        plane out;
    } cases[] = {
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1, 0}},
        // Swapping two points turns the plane round.
        {{0, 0, 3}, {0, 1, 3}, {1, 0, 3}, {0, 0, -1, 3}},
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0.57735f, 0.57735f, 0.57735f, -0.57735f}},
        {{0, 0, 0}, {0, 0, 2}, {2, 0, 0}, {0, 1, 0, 0}},
        // Three points on a line have no plane: all zero, no NaN.
        {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        plane out;
        // The function returns its output, so a call can be used directly as an argument.
        EXPECT_EQ(PlaneFromPoints(out, c.a, c.b, c.c), static_cast<float*>(out));
        EXPECT_TRUE(FloatsNear(out, c.out, 4, 1e-5f));
    }

    // The sign tells the side of the plane and, as these normals have length 1, the value is the
    // distance: for (1, 1, 1) it is 3 * 0.57735 - 0.57735 = 1.1547.
    struct Side {
        plane p;
        vector3 point;
        float value;
    } sides[] = {
        {{0, 0, 1, 0}, {7, -3, 5}, 5},
        {{0, 0, 1, 0}, {0, 0, -2}, -2},
        {{0, 0, -1, 3}, {0, 0, 0}, 3},
        {{0, 0, -1, 3}, {0, 0, 4}, -1},
        {{0.57735f, 0.57735f, 0.57735f, -0.57735f}, {0, 0, 0}, -0.57735f},
        {{0.57735f, 0.57735f, 0.57735f, -0.57735f}, {1, 1, 1}, 1.1547f},
        {{0, 1, 0, 0}, {5, 0, 5}, 0}, // on the plane
    };
    for (const Side& s : sides)
        EXPECT_NEAR(PlaneDotCoord(s.p, s.point), s.value, 1e-4f);
}

TEST(MathsPlane, Normalize)
{
    plane p(0, 3, 4, 10), out;
    // The fourth number is divided along with the normal, or the plane would move: the length is
    // 5, so 10 becomes 2.
    PlaneNormalize(out, p);
    EXPECT_TRUE(FloatsNear(out, plane(0, 0.6f, 0.8f, 2), 4, 1e-6f));
    plane zero(0, 0, 0, 1);
    // A zero normal cannot be scaled, so the plane is passed through unchanged. The output still
    // holds the previous result here, which shows that it is written even then.
    PlaneNormalize(out, zero);
    EXPECT_TRUE(FloatsNear(out, zero, 4, 0));
}

// Default construction gives usable values: a zero vector, the quaternion (0, 0, 0, 1) and the
// identity matrix. The tolerance of 0 asks for them exactly.
TEST(MathsRecord, DefaultsAndConversion)
{
    vector3 v;
    EXPECT_TRUE(Vec3Near(v, 0, 0, 0, 0));
    quaternion q;
    EXPECT_TRUE(FloatsNear(q, quaternion(0, 0, 0, 1), 4, 0));
    matrix m;
    EXPECT_TRUE(MatrixNear(m, IdentityMatrix, 0));
    // Looked at by element as well, since the comparison above would also pass if both matrices
    // were wrong in the same way.
    EXPECT_EQ(IdentityMatrix.m[0][0], 1.0f);
    EXPECT_EQ(IdentityMatrix.m[3][3], 1.0f);
    EXPECT_EQ(IdentityMatrix.m[3][0], 0.0f);

    // The float view of a record is its fields in order.
    vector3 w(1, 2, 3);
    const float* f = w;
    EXPECT_EQ(f[0], 1.0f);
    EXPECT_EQ(f[2], 3.0f);
    matrix t;
    MatrixTranslation(t, vector3(4, 5, 6));
    EXPECT_EQ(t.m[3][0], 4.0f);
    // Translation sits in the last row, and the float view runs row by row: index 13 is 3 * 4 + 1,
    // row 3 and column 1, which holds the y offset.
    EXPECT_EQ(static_cast<const float*>(t)[13], 5.0f);
}

} // namespace
