// Oriented boxes: derived values and the separating-axis test.

#include <gtest/gtest.h>

#include "engine/math/cOrientedBox.h"
#include "math_support.h"

namespace {

matrix Placed(float angleZ, const vector3& t)
{
    matrix m(EmptyConstructor{});
    MatrixRotationZ(m, angleZ);
    m.m[3][0] = t.x;
    m.m[3][1] = t.y;
    m.m[3][2] = t.z;
    return m;
}

TEST(MathsOrientedBox, SetBoxResetsTheMatrix)
{
    cOrientedBox box;
    box.SetMatrix(Placed(1.0f, vector3(5, 6, 7)));
    box.SetBox(kUnit);
    EXPECT_TRUE(MatrixNear(box.GetMatrix(), IdentityMatrix, 0));
    EXPECT_TRUE(FloatsNear(box.GetBox(), kUnit, 6, 0));
    EXPECT_TRUE(box.IsDirty());
}

TEST(MathsOrientedBox, DerivedValues)
{
    cOrientedBox box;
    box.SetBox(cBoundingBox(0, 0, 0, 2, 4, 6));
    matrix m(EmptyConstructor{});
    MatrixScaleTranslation(m, vector3(10, 0, 0), vector3(2, 2, 2));
    box.SetMatrix(m);
    box.UpdateDerived();
    EXPECT_FALSE(box.IsDirty());
    EXPECT_TRUE(Vec3Near(box.GetCentre(), 12, 4, 6));
    EXPECT_TRUE(Vec3Near(box.GetExtentAxis(0), 2, 0, 0));
    EXPECT_TRUE(Vec3Near(box.GetExtentAxis(1), 0, 4, 0));
    EXPECT_TRUE(Vec3Near(box.GetExtentAxis(2), 0, 0, 6));
    EXPECT_TRUE(Vec3Near(box.GetUnitAxis(0), 1, 0, 0));
    EXPECT_TRUE(Vec3Near(box.GetUnitAxis(1), 0, 1, 0));
    EXPECT_TRUE(Vec3Near(box.GetUnitAxis(2), 0, 0, 1));

    // Turned a quarter about z: the first axis points along y.
    box.SetMatrix(Placed(kPi / 2, vector3(0, 0, 0)));
    box.UpdateDerived();
    EXPECT_TRUE(Vec3Near(box.GetCentre(), -2, 1, 3));
    EXPECT_TRUE(Vec3Near(box.GetExtentAxis(0), 0, 1, 0));
    EXPECT_TRUE(Vec3Near(box.GetUnitAxis(1), -1, 0, 0));
}

TEST(MathsOrientedBox, IntersectsTable)
{
    struct Case {
        float angleA;
        vector3 posA;
        float angleB;
        vector3 posB;
        bool hit;
    } cases[] = {
        {0, {0, 0, 0}, kPi / 4, {1.5f, 0, 0}, true},  // the corner reaches 1.5 - 1.414
        {0, {0, 0, 0}, kPi / 4, {2.5f, 0, 0}, false}, // 2.5 - 1.414 > 1
        {0, {0, 0, 0}, 0, {2, 0, 0}, true},           // touching faces
        {0, {0, 0, 0}, 0, {2.01f, 0, 0}, false},
        {0, {0, 0, 0}, 0, {0, 0, 2.01f}, false},
        {0, {0, 0, 0}, 0, {0.3f, -0.2f, 0.1f}, true},
        // Both turned: face to face along the diagonal, 2 apart when touching.
        {kPi / 4, {0, 0, 0}, kPi / 4, {1.3f, 1.3f, 0}, true},  // 1.84 apart
        {kPi / 4, {0, 0, 0}, kPi / 4, {1.5f, 1.5f, 0}, false}, // 2.12 apart
        {kPi / 4, {0, 0, 0}, 0, {2.4f, 0, 0}, true},          // 1.414 + 1 > 2.4
        {kPi / 4, {0, 0, 0}, 0, {2.45f, 0, 0}, false},
    };
    for (const Case& c : cases) {
        cOrientedBox a, b;
        a.SetBox(kUnit);
        a.SetMatrix(Placed(c.angleA, c.posA));
        b.SetBox(kUnit);
        b.SetMatrix(Placed(c.angleB, c.posB));
        EXPECT_EQ(a.Intersects(b), c.hit) << "B at " << c.posB.x << "," << c.posB.y << "," << c.posB.z;
        EXPECT_EQ(b.Intersects(a), c.hit);
    }
}

TEST(MathsOrientedBox, EdgeAgainstEdgeNeedsACrossAxis)
{
    // A turned 45 degrees about z has an edge along z at x = sqrt 2; B turned
    // 45 degrees about y has an edge along y at x = -sqrt 2 from its centre.
    // The edges meet when B's centre is at x = 2 sqrt 2 (2.83); the face axes
    // only separate the boxes beyond 1 + 2 x 1.707 = 3.83.
    cOrientedBox a, b;
    a.SetBox(kUnit);
    a.SetMatrix(Placed(kPi / 4, vector3(0, 0, 0)));
    b.SetBox(kUnit);
    struct Case {
        float x;
        bool hit;
    } cases[] = {{2.7f, true}, {3.0f, false}, {3.5f, false}, {4.0f, false}};
    for (const Case& c : cases) {
        matrix m(EmptyConstructor{});
        MatrixRotationY(m, kPi / 4);
        m.m[3][0] = c.x;
        b.SetMatrix(m);
        EXPECT_EQ(a.Intersects(b), c.hit) << "B at x " << c.x;
    }
}

TEST(MathsOrientedBox, MovingAfterATestIsSeen)
{
    cOrientedBox a, b;
    a.SetBox(kUnit);
    b.SetBox(kUnit);
    b.SetMatrix(Placed(0, vector3(1, 0, 0)));
    EXPECT_TRUE(a.Intersects(b));
    b.SetMatrix(Placed(0, vector3(5, 0, 0)));
    EXPECT_FALSE(a.Intersects(b));
    // SetBox alone puts the box back at the identity.
    b.SetBox(kUnit);
    EXPECT_TRUE(a.Intersects(b));
}

TEST(MathsOrientedBox, FlatBoxesInOnePlane)
{
    // Boxes with no depth, as the puzzles build them: the zero extent and the
    // zero cross products must not separate boxes that overlap in the plane.
    cOrientedBox a, b;
    a.SetBox(cBoundingBox(-1, -1, 0, 1, 1, 0));
    b.SetBox(cBoundingBox(-1, -1, 0, 1, 1, 0));
    b.SetMatrix(Placed(kPi / 4, vector3(1.5f, 0, 0)));
    EXPECT_TRUE(a.Intersects(b));
    b.SetMatrix(Placed(kPi / 4, vector3(2.5f, 0, 0)));
    EXPECT_FALSE(a.Intersects(b));
}

} // namespace
