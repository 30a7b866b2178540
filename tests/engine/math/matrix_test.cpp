// Matrices, transforms, projection and unprojection against hand-worked values.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Math.h"
#include "math_support.h"

namespace {

vector3 Transform(const vector3& v, const matrix& m)
{
    vector3 out;
    Vec3TransformNoDivide(out, v, m);
    return out;
}

TEST(MathsMatrix, BuildersTable)
{
    matrix t(EmptyConstructor{});
    MatrixTranslation(t, vector3(1, 2, 3));
    EXPECT_TRUE(MatrixNear(t, Rows(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1), 0));

    matrix st(EmptyConstructor{});
    MatrixScaleTranslation(st, vector3(1, 2, 3), vector3(4, 5, 6));
    EXPECT_TRUE(MatrixNear(st, Rows(4, 0, 0, 0, 0, 5, 0, 0, 0, 0, 6, 0, 1, 2, 3, 1), 0));
    EXPECT_TRUE(Vec3Near(Transform(vector3(1, 1, 1), st), 5, 7, 9));

    matrix rz(EmptyConstructor{});
    MatrixRotationZ(rz, kPi / 2);
    EXPECT_TRUE(MatrixNear(rz, Rows(0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1)));
    EXPECT_TRUE(Vec3Near(Transform(vector3(1, 0, 0), rz), 0, 1, 0));

    MatrixRotationZ(rz, kPi / 6);
    EXPECT_TRUE(MatrixNear(rz, Rows(0.866025f, 0.5f, 0, 0, -0.5f, 0.866025f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1)));

    matrix rx(EmptyConstructor{}), ry(EmptyConstructor{});
    MatrixRotationX(rx, kPi / 2);
    EXPECT_TRUE(Vec3Near(Transform(vector3(0, 1, 0), rx), 0, 0, 1));
    MatrixRotationY(ry, kPi / 2);
    EXPECT_TRUE(Vec3Near(Transform(vector3(0, 0, 1), ry), 1, 0, 0));

    matrix s(EmptyConstructor{});
    MatrixScaling(s, 2, 3, 4);
    EXPECT_TRUE(Vec3Near(Transform(vector3(1, 1, 1), s), 2, 3, 4));
}

TEST(MathsMatrix, RotationAxisTable)
{
    struct Case {
        vector3 axis;
        float angle;
        vector3 in, out;
    } cases[] = {
        {{0, 0, 1}, kPi / 2, {1, 0, 0}, {0, 1, 0}},
        {{0, 0, 5}, kPi / 2, {1, 0, 0}, {0, 1, 0}}, // the axis is normalised
        {{1, 0, 0}, kPi / 2, {0, 1, 0}, {0, 0, 1}},
        {{0, 1, 0}, kPi / 2, {0, 0, 1}, {1, 0, 0}},
        {{0, -1, 0}, kPi / 2, {0, 0, 1}, {-1, 0, 0}},
        {{1, 1, 1}, 2 * kPi / 3, {1, 0, 0}, {0, 1, 0}}, // turns the axes round
        {{1, 1, 1}, 2 * kPi / 3, {0, 1, 0}, {0, 0, 1}},
        {{0, 0, 1}, kPi, {1, 2, 3}, {-1, -2, 3}},
        {{3, 4, 0}, 1.0f, {3, 4, 0}, {3, 4, 0}}, // points on the axis stay
        {{0, 0, 0}, 1.0f, {1, 2, 3}, {1, 2, 3}}, // no axis: the identity
    };
    for (const Case& c : cases) {
        matrix r(EmptyConstructor{});
        EXPECT_EQ(MatrixRotationAxis(r, c.axis, c.angle), static_cast<float*>(r));
        EXPECT_TRUE(Vec3Near(Transform(c.in, r), c.out.x, c.out.y, c.out.z))
            << c.axis.x << "," << c.axis.y << "," << c.axis.z << " by " << c.angle;
    }

    // About z it is the same matrix as MatrixRotationZ.
    for (float angle : {0.3f, -1.2f, 2.9f}) {
        matrix a(EmptyConstructor{}), b(EmptyConstructor{});
        MatrixRotationAxis(a, vector3(0, 0, 1), angle);
        MatrixRotationZ(b, angle);
        EXPECT_TRUE(MatrixNear(a, b));
    }
}

TEST(MathsMatrix, ProductOrder)
{
    matrix a = Rows(1, 2, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    matrix b = Rows(1, 0, 0, 0, 3, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    matrix out(EmptyConstructor{});
    EXPECT_EQ(MatrixProduct(a, out, b), static_cast<float*>(out));
    EXPECT_TRUE(MatrixNear(out, Rows(7, 2, 0, 0, 3, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1), 0));
    MatrixProduct(b, out, a);
    EXPECT_TRUE(MatrixNear(out, Rows(1, 2, 0, 0, 3, 7, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1), 0));
    EXPECT_TRUE(MatrixNear(a * b, Rows(7, 2, 0, 0, 3, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1), 0));
    EXPECT_TRUE(MatrixNear(MatrixProduct(a, b), a * b, 0));

    // A full product worked by hand.
    matrix p = Rows(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    matrix q = Rows(2, 0, 0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 0, 0, 0, 1);
    EXPECT_TRUE(MatrixNear(p * q, Rows(5, 2, 3, 5, 17, 6, 7, 13, 29, 10, 11, 21, 41, 14, 15, 29), 0));

    // Output aliasing either input.
    matrix m = p;
    MatrixProduct(m, m, q);
    EXPECT_TRUE(MatrixNear(m, p * q, 0));
    m = q;
    MatrixMultiply(m, p, m);
    EXPECT_TRUE(MatrixNear(m, p * q, 0));

    // Row vectors: translate first, then scale.
    matrix t(EmptyConstructor{}), s(EmptyConstructor{});
    MatrixTranslation(t, vector3(1, 2, 3));
    MatrixScaling(s, 2, 2, 2);
    MatrixMultiplyInPlace(t, s);
    EXPECT_TRUE(Vec3Near(Transform(vector3(0, 0, 0), t), 2, 4, 6));
}

TEST(MathsMatrix, RotateInPlace)
{
    matrix m(EmptyConstructor{});
    MatrixTranslation(m, vector3(5, 0, 0));
    MatrixRotateZ(m, kPi / 2);
    EXPECT_TRUE(Vec3Near(Transform(vector3(0, 0, 0), m), 0, 5, 0));

    MatrixTranslation(m, vector3(0, 5, 0));
    MatrixRotateAxis(m, vector3(1, 0, 0), kPi / 2);
    EXPECT_TRUE(Vec3Near(Transform(vector3(0, 0, 0), m), 0, 0, 5));
}

TEST(MathsMatrix, InverseTable)
{
    struct Case {
        matrix m, inverse;
        float determinant;
    } cases[] = {
        {Rows(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1), Rows(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -1, -2, -3, 1), 1},
        {Rows(2, 0, 0, 0, 0, 4, 0, 0, 0, 0, 8, 0, 0, 0, 0, 1),
         Rows(0.5f, 0, 0, 0, 0, 0.25f, 0, 0, 0, 0, 0.125f, 0, 0, 0, 0, 1), 64},
        {Rows(2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 3, 4, 5, 1),
         Rows(0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -1.5f, -4, -5, 1), 2},
        // A rotation's inverse is its transpose.
        {Rows(0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1), Rows(0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1), 1},
        // An orthographic projection (0..1024, 0..768, 1..2000).
        {Rows(2.0f / 1024, 0, 0, 0, 0, 2.0f / 768, 0, 0, 0, 0, 1.0f / 1999, 0, -1, -1, -1.0f / 1999, 1),
         Rows(512, 0, 0, 0, 0, 384, 0, 0, 0, 0, 1999, 0, 512, 384, 1, 1), 2.0f / 1024 * 2.0f / 768 / 1999},
    };
    for (const Case& c : cases) {
        matrix inv(EmptyConstructor{});
        float det = 0;
        ASSERT_NE(MatrixInverse(inv, &det, c.m), nullptr);
        EXPECT_TRUE(MatrixNear(inv, c.inverse, 1e-3f));
        EXPECT_NEAR(det, c.determinant, std::fabs(c.determinant) * 1e-5f);
        EXPECT_NEAR(MatrixDeterminant(c.m), c.determinant, std::fabs(c.determinant) * 1e-5f);
        EXPECT_TRUE(MatrixNear(c.m * inv, IdentityMatrix, 1e-5f));
        EXPECT_TRUE(MatrixNear(inv * c.m, IdentityMatrix, 1e-5f));

        matrix m = c.m;
        MatrixInvertInPlace(m);
        EXPECT_TRUE(MatrixNear(m, inv, 0));
    }
}

TEST(MathsMatrix, InverseTimesMatrixIsIdentityForGeneralMatrices)
{
    matrix a(EmptyConstructor{}), b(EmptyConstructor{}), c(EmptyConstructor{});
    MatrixRotationAxis(a, vector3(1, 2, 3), 0.7f);
    MatrixScaleTranslation(b, vector3(-4, 5, 100), vector3(0.5f, 3, 1.5f));
    c = Rows(1, 2, 0, 1, 0, 3, 1, 2, 4, 0, 1, 0, 2, 1, 0, 5);
    for (const matrix& m : {a * b, c, b * c * a}) {
        matrix inv = m;
        MatrixInvertInPlace(inv);
        EXPECT_TRUE(MatrixNear(m * inv, IdentityMatrix, 1e-4f));
    }
}

TEST(MathsMatrix, SingularInverseLeavesMatrixUnchanged)
{
    const matrix cases[] = {
        Rows(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1),  // flattened z
        Rows(1, 2, 3, 4, 2, 4, 6, 8, 0, 0, 1, 0, 0, 0, 0, 1),  // two rows alike
        Rows(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
    };
    for (const matrix& c : cases) {
        matrix m = c;
        MatrixInvertInPlace(m);
        EXPECT_TRUE(MatrixNear(m, c, 0));
        matrix out = IdentityMatrix;
        float det = 5;
        EXPECT_EQ(MatrixInverse(out, &det, c), nullptr);
        EXPECT_EQ(det, 0.0f);
        EXPECT_TRUE(MatrixNear(out, IdentityMatrix, 0));
    }
}

TEST(MathsMatrix, Transpose)
{
    matrix m = Rows(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    MatrixTransposeInPlace(m);
    EXPECT_TRUE(MatrixNear(m, Rows(1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 4, 8, 12, 16), 0));
    matrix out(EmptyConstructor{});
    MatrixTranspose(out, m);
    EXPECT_TRUE(MatrixNear(out, Rows(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16), 0));
}

TEST(MathsMatrix, CopyAndAssign)
{
    matrix src = Rows(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    float dst[16] = {};
    MatrixCopy(dst, src);
    EXPECT_TRUE(MatrixNear(dst, src, 0));
    matrix d2;
    EXPECT_EQ(MatrixAssign(d2, src), static_cast<float*>(d2));
    EXPECT_TRUE(d2 == src);
}

TEST(MathsMatrix, TransformVariants)
{
    // A matrix whose fourth column is not (0, 0, 0, 1).
    matrix m = Rows(1, 0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0, 2, 4, 6, 1);
    vector3 out;
    EXPECT_EQ(Vec3TransformNoDivide(out, vector3(1, 0, 0), m), static_cast<float*>(out));
    EXPECT_TRUE(Vec3Near(out, 3, 4, 6)); // w = 2 is ignored
    Vec3TransformCoord(out, vector3(1, 0, 0), m);
    EXPECT_TRUE(Vec3Near(out, 1.5f, 2, 3));
    Vec3TransformNormal(out, vector3(1, 0, 0), m);
    EXPECT_TRUE(Vec3Near(out, 1, 0, 0)); // no translation

    // In place.
    vector3 v(1, 1, 1);
    Vec3TransformNoDivide(v, v, m);
    EXPECT_TRUE(Vec3Near(v, 3, 5, 7));
}

TEST(MathsMatrix, LookAtTable)
{
    struct Case {
        vector3 position, target;
        vector3 forward; // expected row 2
    } cases[] = {
        {{0, 0, -1800}, {0, 0, 0}, {0, 0, 1}},  // the usual camera: identity rotation
        {{0, 0, -1500}, {0, 0, 0}, {0, 0, 1}},
        {{0, 0, 0}, {5, 0, 0}, {1, 0, 0}},
        {{0, 0, 0}, {0, 3, 0}, {0, 1, 0}},
        {{1, 1, 1}, {1, 1, 0}, {0, 0, -1}}, // straight behind
        {{0, 0, 0}, {1, 0, 1}, {1 / kSqrt2, 0, 1 / kSqrt2}},
        {{10, 20, 30}, {11, 22, 32}, {1 / 3.0f, 2 / 3.0f, 2 / 3.0f}},
        {{4, 4, 4}, {4, 4, 4}, {0, 0, 1}}, // no direction: identity, not NaN
    };
    for (const Case& c : cases) {
        matrix m = Rows(7, 1, 2, 0, 3, 5, 1, 0, 2, 2, 9, 0, 0, 0, 0, 1); // junk rotation, replaced
        m.m[3][0] = c.position.x;
        m.m[3][1] = c.position.y;
        m.m[3][2] = c.position.z;
        MatrixLookAt(m, c.target);
        ASSERT_TRUE(AllFinite(m, 16));
        EXPECT_TRUE(Vec3Near(&m.m[2][0], c.forward.x, c.forward.y, c.forward.z))
            << "target " << c.target.x << "," << c.target.y << "," << c.target.z;
        EXPECT_TRUE(Vec3Near(&m.m[3][0], c.position.x, c.position.y, c.position.z, 0));
        EXPECT_EQ(m.m[3][3], 1.0f);
        EXPECT_NEAR(m.m[0][3], 0, 1e-6f);
        // Still a pure rotation: orthonormal rows, determinant 1.
        EXPECT_NEAR(MatrixDeterminant(m), 1.0f, 1e-4f);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(Vec3Length(&m.m[i][0]), 1.0f, 1e-5f);
    }

    // The straight-ahead case gives exactly the identity rotation.
    matrix cam(EmptyConstructor{});
    MatrixTranslation(cam, vector3(0, 0, -1800));
    MatrixLookAt(cam, vector3(0, 0, 0));
    EXPECT_TRUE(MatrixNear(cam, Rows(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -1800, 1), 0));
}

TEST(MathsProjection, OrthoOffCenter)
{
    matrix p(EmptyConstructor{});
    EXPECT_EQ(MatrixOrthoOffCenterLH(p, 0, 1024, 0, 768, 1, 2000), static_cast<float*>(p));
    EXPECT_TRUE(MatrixNear(p, Rows(0.001953125f, 0, 0, 0, 0, 0.00260416667f, 0, 0, 0, 0, 0.00050025013f, 0, -1, -1,
                                   -0.00050025013f, 1),
                           1e-9f));

    struct Case {
        vector3 in, clip;
    } cases[] = {
        {{0, 0, 1}, {-1, -1, 0}},
        {{1024, 768, 2000}, {1, 1, 1}},
        {{512, 384, 1000.5f}, {0, 0, 0.5f}},
        {{1024, 0, 1}, {1, -1, 0}},
    };
    for (const Case& c : cases) {
        vector3 out;
        Vec3TransformCoord(out, c.in, p);
        EXPECT_TRUE(Vec3Near(out, c.clip.x, c.clip.y, c.clip.z));
    }

    // Off centre: -100..300 wide, 50..250 high, 10..20 deep.
    MatrixOrthoOffCenterLH(p, -100, 300, 50, 250, 10, 20);
    EXPECT_TRUE(MatrixNear(p, Rows(0.005f, 0, 0, 0, 0, 0.01f, 0, 0, 0, 0, 0.1f, 0, -0.5f, -1.5f, -1, 1), 1e-7f));
}

TEST(MathsProjection, UnprojectScreenCorners)
{
    // The engine's camera: 1024 x 768 screen, near 1, far 2000, eye at z -1800.
    matrix proj(EmptyConstructor{}), view(EmptyConstructor{});
    MatrixOrthoOffCenterLH(proj, 0, 1024, 0, 768, 1, 2000);
    MatrixTranslation(view, vector3(0, 0, 1800));
    cViewport vp{0, 0, 1024, 768, 0, 1};

    struct Case {
        vector3 screen, world;
    } cases[] = {
        {{0, 0, 0}, {0, 768, -1799}},       // top left, near
        {{1024, 0, 0}, {1024, 768, -1799}}, // top right
        {{0, 768, 0}, {0, 0, -1799}},       // bottom left
        {{1024, 768, 1}, {1024, 0, 200}},   // bottom right, far
        {{512, 384, 0.5f}, {512, 384, -799.5f}},
    };
    for (const Case& c : cases) {
        vector3 out;
        ASSERT_NE(Vec3Unproject(out, c.screen, vp, proj, view, nullptr), nullptr);
        EXPECT_TRUE(Vec3Near(out, c.world.x, c.world.y, c.world.z, 2e-3f))
            << c.screen.x << "," << c.screen.y << "," << c.screen.z;
        vector3 back;
        Vec3Project(back, out, vp, proj, view, nullptr);
        EXPECT_TRUE(Vec3Near(back, c.screen.x, c.screen.y, c.screen.z, 2e-3f));
    }

    // A letterboxed viewport: the picture starts 128 pixels in.
    cViewport lb{128, 16, 1024, 768, 0, 1};
    vector3 out;
    Vec3Unproject(out, vector3(128, 784, 0), lb, proj, view, nullptr);
    EXPECT_TRUE(Vec3Near(out, 0, 0, -1799, 2e-3f));

    // A world matrix moves the result into the object's own space.
    matrix world(EmptyConstructor{});
    MatrixTranslation(world, vector3(100, 0, 0));
    Vec3Unproject(out, vector3(0, 768, 0), vp, proj, view, world);
    EXPECT_TRUE(Vec3Near(out, -100, 0, -1799, 2e-3f));
}

TEST(MathsProjection, UnprojectDegenerateInputs)
{
    matrix proj(EmptyConstructor{});
    MatrixOrthoOffCenterLH(proj, 0, 1024, 0, 768, 1, 2000);
    vector3 out(9, 9, 9);
    EXPECT_EQ(Vec3Unproject(out, vector3(1, 2, 0), cViewport{0, 0, 0, 768, 0, 1}, proj, nullptr, nullptr), nullptr);
    EXPECT_TRUE(Vec3Near(out, 0, 0, 0, 0));

    matrix flat = IdentityMatrix;
    flat.m[2][2] = 0;
    out = vector3(9, 9, 9);
    EXPECT_EQ(Vec3Unproject(out, vector3(1, 2, 0), cViewport{0, 0, 1024, 768, 0, 1}, flat, nullptr, nullptr), nullptr);
    EXPECT_TRUE(Vec3Near(out, 0, 0, 0, 0));
}

} // namespace
