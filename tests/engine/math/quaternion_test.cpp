// Quaternions: conversions to and from matrices, slerp, products.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Math.h"
#include "math_support.h"

namespace {

// A quaternion holds the sine and cosine of half its angle, so this value builds the 90 degree
// turns below.
const float kS45 = 0.70710678f; // sin 45 = cos 45

// q and -q are the same rotation.
::testing::AssertionResult SameRotation(const quaternion& a, const quaternion& b, float tol = 1e-5f)
{
    quaternion neg(-b.x, -b.y, -b.z, -b.w);
    if (FloatsNear(a, b, 4, tol) || FloatsNear(a, neg, 4, tol))
        return ::testing::AssertionSuccess();
    // Both signs missed by now; comparing again with b as given returns the failed result itself
    // rather than a bare failure.
    return FloatsNear(a, b, 4, tol);
}

// One rotation in both forms, so a single table drives the conversion tests in either direction.
// The matrices act on row vectors: row 0 is where the x axis goes, row 1 the y axis, row 2 the z
// axis.
struct QuatMatrix {
    quaternion q;
    matrix m;
};

// Rotations worked out by hand.
const QuatMatrix kPairs[] = {
    {{0, 0, 0, 1}, Rows(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1)},
    // 90 degrees about z: x goes to y.
    {{0, 0, kS45, kS45}, Rows(0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1)},
    // 90 degrees about x: y goes to z.
    {{kS45, 0, 0, kS45}, Rows(1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1)},
    // Half turns about each axis.
    {{1, 0, 0, 0}, Rows(1, 0, 0, 0, 0, -1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1)},
    {{0, 1, 0, 0}, Rows(-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1)},
    {{0, 0, 1, 0}, Rows(-1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1)},
    // A third of a turn about (1, 1, 1): x -> y -> z -> x.
    {{0.5f, 0.5f, 0.5f, 0.5f}, Rows(0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 1)},
    // A half turn about (1, 1, 0): x and y swap, z turns over.
    {{kS45, kS45, 0, 0}, Rows(0, 1, 0, 0, 1, 0, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1)},
};

TEST(MathsQuaternion, ToMatrixTable)
{
    for (const QuatMatrix& c : kPairs) {
        matrix m(EmptyConstructor{});
        MatrixFromQuaternion(m, c.q);
        EXPECT_TRUE(MatrixNear(m, c.m, 1e-6f)) << c.q.x << "," << c.q.y << "," << c.q.z << "," << c.q.w;
    }
}

// A matrix cannot tell q from -q, so the results are compared through SameRotation. The half turns
// matter most here: their w is 0 and the trace of their 3x3 part is -1, so a formula that divides
// by w would break down on them.
TEST(MathsQuaternion, FromMatrixTable)
{
    for (const QuatMatrix& c : kPairs) {
        quaternion q(EmptyConstructor{});
        QuaternionFromMatrix(q, c.m);
        EXPECT_TRUE(SameRotation(q, c.q)) << c.q.x << "," << c.q.y << "," << c.q.z << "," << c.q.w;
    }
    // The translation row plays no part.
    matrix m = kPairs[1].m;
    m.m[3][0] = 50;
    m.m[3][2] = -7;
    quaternion q(EmptyConstructor{});
    QuaternionFromMatrix(q, m);
    EXPECT_TRUE(SameRotation(q, kPairs[1].q));
}

// Neither input is a rotation, so there is no right answer to compare with; the conversion must
// just not produce NaN or infinity.
TEST(MathsQuaternion, FromMatrixOfNoRotationIsFinite)
{
    matrix zero = Rows(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    quaternion q(EmptyConstructor{});
    QuaternionFromMatrix(q, zero);
    EXPECT_TRUE(AllFinite(q, 4));
    // The 3x3 trace is -3, so a plain square root of 1 + trace would be taken of -2 and give NaN.
    matrix odd = Rows(-1, 0, 0, 0, 0, -1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1); // a reflection
    QuaternionFromMatrix(q, odd);
    EXPECT_TRUE(AllFinite(q, 4));
}

TEST(MathsQuaternion, RoundTripThroughMatrix)
{
    const vector3 axes[] = {{1, 2, 3}, {-1, 0.5f, 0}, {0, 0, -1}, {3, -3, 1}};
    const float angles[] = {0.2f, 1.5f, 3.0f, -2.5f};
    for (const vector3& axis : axes)
        for (float angle : angles) {
            // The axes are not of unit length, and both builders get them as they are. The matrix
            // from the quaternion is first checked against the one built straight from axis and
            // angle, then turned back, so two errors that cancel in the round trip still show.
            quaternion q(EmptyConstructor{}), back(EmptyConstructor{});
            QuaternionRotationAxis(q, axis, angle);
            matrix fromQ(EmptyConstructor{}), fromAxis(EmptyConstructor{});
            MatrixFromQuaternion(fromQ, q);
            MatrixRotationAxis(fromAxis, axis, angle);
            EXPECT_TRUE(MatrixNear(fromQ, fromAxis, 1e-5f));
            QuaternionFromMatrix(back, fromQ);
            EXPECT_TRUE(SameRotation(back, q, 1e-5f));
        }
}

// Signs count here, unlike in SameRotation. For (1, 1, 1) and 120 degrees the half angle is 60:
// each component is 0.866 / 1.732 = 0.5, and w = cos 60 = 0.5.
TEST(MathsQuaternion, RotationAxisTable)
{
    struct Case {
        vector3 axis;
        float angle;
        quaternion q;
    } cases[] = {
        {{0, 0, 2}, kPi, {0, 0, 1, 0}},
        {{0, 0, 1}, kPi / 2, {0, 0, kS45, kS45}},
        {{1, 1, 1}, 2 * kPi / 3, {0.5f, 0.5f, 0.5f, 0.5f}},
        {{0, 0, 0}, 1.0f, {0, 0, 0, 1}}, // no axis: no rotation
        {{5, 0, 0}, 0, {0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        quaternion q(EmptyConstructor{});
        QuaternionRotationAxis(q, c.axis, c.angle);
        EXPECT_TRUE(FloatsNear(q, c.q, 4, 1e-6f));
    }
}

TEST(MathsQuaternion, SlerpTable)
{
    const quaternion id(0, 0, 0, 1);
    const quaternion z90(0, 0, kS45, kS45);
    // The same rotation as z90 with every sign turned. Its dot product with id is -0.707, so a
    // slerp that did not flip one end would pass through (0, 0, -0.924, 0.383) at the halfway
    // point.
    const quaternion z90neg(0, 0, -kS45, -kS45);
    struct Case {
        quaternion a, b;
        float t;
        quaternion out;
    } cases[] = {
        {id, z90, 0, id},                                          // start
        {id, z90, 1, z90},                                         // end
        {id, z90, 0.5f, {0, 0, 0.38268343f, 0.92387953f}},         // 45 degrees
        {id, z90, 0.25f, {0, 0, 0.19509032f, 0.98078528f}},        // 22.5 degrees
        {id, z90neg, 0.5f, {0, 0, 0.38268343f, 0.92387953f}},      // the shorter way round
        {{1, 0, 0, 0}, {0, 1, 0, 0}, 0.5f, {kS45, kS45, 0, 0}},    // quarter-apart half turns
        {z90, z90, 0.3f, z90},                                     // equal ends
    };
    for (const Case& c : cases) {
        quaternion out(EmptyConstructor{});
        // The return value points at the output's own floats, which lets calls be chained.
        EXPECT_EQ(QuaternionSlerp(out, c.a, c.b, c.t), static_cast<float*>(out));
        EXPECT_TRUE(FloatsNear(out, c.out, 4, 1e-5f)) << "t " << c.t;
    }

    // Ends are reached exactly.
    quaternion a(0.1f, 0.2f, 0.3f, 0.927362f), b(-0.5f, 0.5f, 0.5f, 0.5f), out;
    // The dot product of a and b is about 0.66, so no sign is flipped on the shorter way and t = 1
    // must give b itself, not -b.
    QuaternionSlerp(out, a, b, 0);
    EXPECT_TRUE(FloatsNear(out, a, 4, 1e-6f));
    QuaternionSlerp(out, a, b, 1);
    EXPECT_TRUE(FloatsNear(out, b, 4, 1e-6f));

    // Almost equal ends: no division by a vanishing sine.
    quaternion tiny(0, 0, std::sin(0.0005f), std::cos(0.0005f));
    // The ends are 0.0005 radians apart as four-dimensional vectors, and their dot product is
    // within about 1e-7 of 1. Halfway, z is sin 0.00025, about 0.00025.
    QuaternionSlerp(out, id, tiny, 0.5f);
    EXPECT_TRUE(AllFinite(out, 4));
    EXPECT_TRUE(FloatsNear(out, quaternion(0, 0, 0.00025f, 1), 4, 1e-6f));

    // Output may alias an input.
    quaternion alias = id;
    // The result must match the table's halfway row, which fails if a component of the input is
    // overwritten before its last use.
    QuaternionSlerp(alias, alias, z90, 0.5f);
    EXPECT_TRUE(FloatsNear(alias, quaternion(0, 0, 0.38268343f, 0.92387953f), 4, 1e-5f));
}

TEST(MathsQuaternion, MultiplyAppliesFirstThenSecond)
{
    const quaternion z90(0, 0, kS45, kS45);
    const quaternion x90(kS45, 0, 0, kS45);
    quaternion q(EmptyConstructor{});
    QuaternionMultiply(q, z90, x90);
    // The sign of y reveals the order: x90 first and z90 second would give +0.5.
    EXPECT_TRUE(FloatsNear(q, quaternion(0.5f, -0.5f, 0.5f, 0.5f), 4, 1e-6f));

    matrix m(EmptyConstructor{}), mz(EmptyConstructor{}), mx(EmptyConstructor{});
    MatrixFromQuaternion(m, q);
    MatrixFromQuaternion(mz, z90);
    MatrixFromQuaternion(mx, x90);
    // With row vectors the left matrix acts first, so mz * mx is the same order as the quaternion
    // product.
    EXPECT_TRUE(MatrixNear(m, mz * mx, 1e-6f));
    vector3 out;
    // The turn about z takes x to y, then the turn about x takes y to z.
    Vec3TransformNoDivide(out, vector3(1, 0, 0), m);
    EXPECT_TRUE(Vec3Near(out, 0, 0, 1));

    // Any two rotations: the product agrees with the product of their matrices.
    const vector3 axes[] = {{1, 2, 3}, {-2, 0.5f, 1}, {0, 1, -1}};
    for (const vector3& axisA : axes)
        for (const vector3& axisB : axes) {
            // Comparing matrices avoids the question of the quaternion's sign. Pairs with the same
            // axis are included, where the angles simply add up to -1.1.
            quaternion qa(EmptyConstructor{}), qb(EmptyConstructor{}), qab(EmptyConstructor{});
            QuaternionRotationAxis(qa, axisA, 0.8f);
            QuaternionRotationAxis(qb, axisB, -1.9f);
            QuaternionMultiply(qab, qa, qb);
            matrix ma(EmptyConstructor{}), mb(EmptyConstructor{}), mab(EmptyConstructor{});
            MatrixRotationAxis(ma, axisA, 0.8f);
            MatrixRotationAxis(mb, axisB, -1.9f);
            MatrixFromQuaternion(mab, qab);
            EXPECT_TRUE(MatrixNear(mab, ma * mb, 1e-5f));
        }
}

TEST(MathsQuaternion, Normalize)
{
    quaternion q(EmptyConstructor{});
    QuaternionNormalize(q, quaternion(0, 0, 3, 4));
    EXPECT_TRUE(FloatsNear(q, quaternion(0, 0, 0.6f, 0.8f), 4, 1e-6f));
    // A zero quaternion has no direction to scale, so it becomes the identity exactly, with no
    // division by its length.
    QuaternionNormalize(q, quaternion(0, 0, 0, 0));
    EXPECT_TRUE(FloatsNear(q, quaternion(0, 0, 0, 1), 4, 0));
    EXPECT_NEAR(QuaternionDot(quaternion(1, 2, 3, 4), quaternion(5, 6, 7, 8)), 70.0f, 1e-6f);
}

} // namespace
