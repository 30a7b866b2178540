// Picking: the two ray-triangle tests from a table of cases (hits, misses,
// vertices, rays along the plane, crossings behind the origin, the edge
// fallback, degenerate triangles and values that are not numbers), the two
// instance queries over models (the nearest of overlapping triangles, a
// shared edge, an edge-on square, a direction that is not of unit length),
// and the click area of a thing cut out of its picture.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/graphics/ModelPicking.h"
#include "engine/graphics/cModelController.h"
#include "model_support.h"
#include "tools/contentgen/ModelWriter.h"

namespace {

using namespace modeltest;

struct V3 {
    float x, y, z;
};

struct Tri {
    V3 a, b, c;
    PickTriangle Get() const { return {&a.x, &b.x, &c.x}; }
};

const Tri kFacing{{-1, -1, 0}, {1, -1, 0}, {0, 1, 0}};  // in the x-y plane

TEST(ModelPicking, RayHitsTriangleTable)
{
    const float nan = NAN;
    struct Case {
        const char* what;
        Tri tri;
        float ray[6];
        bool hit;
        float distance;  // checked when not NaN
    };
    const Case cases[] = {
        {"straight in front", kFacing, {0, 0, -10, 0, 0, 1}, true, 10},
        {"plane behind the origin", kFacing, {0, 0, 10, 0, 0, 1}, false, -10},
        {"origin on the plane", kFacing, {0, 0, 0, 0, 0, 1}, false, 0},
        {"longer direction", kFacing, {0, 0, -10, 0, 0, 2}, true, 5},
        {"through vertex 0", kFacing, {-1, -1, -10, 0, 0, 1}, true, 10},
        {"through vertex 1", kFacing, {1, -1, -10, 0, 0, 1}, true, 10},
        {"through vertex 2", kFacing, {0, 1, -10, 0, 0, 1}, true, 10},
        {"on an edge", kFacing, {0, -1, -10, 0, 0, 1}, true, 10},
        {"beside it", kFacing, {2, 0, -10, 0, 0, 1}, false, 10},
        {"above it", kFacing, {0, 1.5f, -10, 0, 0, 1}, false, 10},
        {"slanted", kFacing, {-5, 0, -5, 1, 0, 1}, true, 5},
        {"in the plane", kFacing, {-5, 0, 0, 1, 0, 0}, false, nan},
        {"almost in the plane", kFacing, {-5, 0, -0.0001f, 1, 0, 0.00005f}, false, nan},
        {"no area", {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}}, {1, 1, -10, 0, 0, 1}, false, nan},
        {"y-z plane", {{0, -1, -1}, {0, 1, -1}, {0, 0, 1}}, {-5, 0, 0, 1, 0, 0}, true, 5},
        {"x-z plane", {{-1, 0, -1}, {1, 0, -1}, {0, 0, 1}}, {0, -5, 0, 0, 1, 0}, true, 5},
        {"x-z plane, beside", {{-1, 0, -1}, {1, 0, -1}, {0, 0, 1}}, {3, -5, 0, 0, 1, 0}, false, 5},
        {"origin not a number", kFacing, {nan, 0, -10, 0, 0, 1}, false, nan},
        {"direction not a number", kFacing, {0, 0, -10, nan, nan, nan}, false, nan},
        {"infinite origin", kFacing, {0, 0, -INFINITY, 0, 0, 1}, false, nan},
    };
    for (const Case& c : cases) {
        float distance = NAN;
        EXPECT_EQ(RayHitsTriangle(c.tri.Get(), c.ray, &distance), c.hit) << c.what;
        if (!std::isnan(c.distance)) {
            EXPECT_NEAR(distance, c.distance, 1e-4) << c.what;
        }
    }
}

TEST(ModelPicking, IntersectRayTriangleTable)
{
    const float nan = NAN;
    struct Case {
        const char* what;
        Tri tri;
        float ray[6];
        bool hit;
        float t;
        bool uvWritten;
    };
    const Case cases[] = {
        {"straight in front", kFacing, {0, 0, -10, 0, 0, 1}, true, 10, true},
        {"crossing behind the origin", kFacing, {0, 0, 10, 0, 0, 1}, true, -10, true},
        {"beside it", kFacing, {2, 0, -10, 0, 0, 1}, false, nan, false},
        {"through a vertex", kFacing, {1, -1, -10, 0, 0, 1}, true, 10, true},
        // Parallel rays: the edges in the x-y plane, the nearest crossing.
        {"edge-on", kFacing, {10, 0, 0, -10, 0, 0}, true, 9.5f, false},
        {"along an edge", kFacing, {10, -1, 0, -1, 0, 0}, true, 9, false},
        {"parallel past it", kFacing, {10, 5, 0, -1, 0, 0}, false, nan, false},
        {"parallel above the plane (x-y only)", kFacing, {10, 0, 3, -1, 0, 0}, true, std::sqrt(9.5f * 9.5f + 9), false},
        {"no area, across it", {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}}, {1, -5, -1, 0, 1, 0}, true, std::sqrt(36.0f + 1), false},
        {"origin not a number", kFacing, {nan, 0, -10, 0, 0, 1}, false, nan, false},
    };
    for (const Case& c : cases) {
        float t = 12345, u = 12345, v = 12345;
        EXPECT_EQ(IntersectRayTriangle(c.tri.Get(), c.ray, &t, &u, &v), c.hit) << c.what;
        if (!c.hit)
            continue;
        EXPECT_NEAR(t, c.t, 1e-4) << c.what;
        if (c.uvWritten) {
            EXPECT_TRUE(u >= 0 && u <= 1 && v >= 0 && u + v <= 1) << c.what;
        } else {
            EXPECT_EQ(u, 12345) << c.what;
            EXPECT_EQ(v, 12345) << c.what;
        }
    }
}

TEST(ModelPicking, SegmentInTheXYPlane)
{
    const float a[3] = {0, -1, 7}, b[3] = {0, 1, 7};
    struct Case {
        float ray[6];
        bool hit;
        float distance;
    };
    const Case cases[] = {
        {{-4, 0, 0, 1, 0, 0}, true, 4},
        {{-4, 1, 0, 1, 0, 0}, true, 4},        // the end counts
        {{-4, 1.01f, 0, 1, 0, 0}, false, 0},
        {{-3, -5, 0, 3, 4, 0}, true, 5},       // crosses at (0, -1)
        {{-4, 0, 0, 0, 1, 0}, false, 0},       // parallel
        {{4, 0, 3, 1, 0, 0}, true, 5},         // behind the origin; z only in the length
    };
    for (const Case& c : cases) {
        float distance = -1;
        EXPECT_EQ(IntersectRaySegmentXY(c.ray, a, b, &distance), c.hit) << c.ray[0] << "," << c.ray[1];
        if (c.hit) {
            EXPECT_NEAR(distance, c.distance, 1e-4);
        }
    }
}

// ---- The instance queries

class InstancePicking : public NullGraphicsTest {
protected:
    void SetUp() override
    {
        NullGraphicsTest::SetUp();
        // A square of half-width 1 at z 0.
        Add("square", contentgen::TexturedQuad(-1, -1, 1, 1, 0, {}));
        // Two squares, the far one (z 5) first in index order, the near one (z 2) second.
        contentgen::ModelDesc two = contentgen::TexturedQuad(-1, -1, 1, 1, 5, {});
        const contentgen::ModelDesc near = contentgen::TexturedQuad(-2, -2, 2, 2, 2, {});
        two.vertexData.insert(two.vertexData.end(), near.vertexData.begin(), near.vertexData.end());
        for (uint16_t i : near.indices)
            two.indices.push_back(uint16_t(i + 4));
        two.materials[0].triangleCount = 4;
        Add("two", two);
        Mount();
    }

    void Add(const std::string& name, const contentgen::ModelDesc& desc)
    {
        m_folder.Write(name + ".model", contentgen::WriteModel(desc));
    }
};

TEST_F(InstancePicking, HitTestAndIntersectRay)
{
    cModelController square{cModelRef("square")};
    cModelController two{cModelRef("two")};
    ASSERT_NE(square.GetModel(), nullptr);
    ASSERT_NE(two.GetModel(), nullptr);
    struct Case {
        const char* what;
        cModelController* instance;
        float ray[6];
        bool hitTest;
        bool intersects;
        V3 point;
    };
    const Case cases[] = {
        {"square, centre (the shared edge)", &square, {0, 0, -10, 0, 0, 1}, true, true, {0, 0, 0}},
        {"square, on the shared edge", &square, {0.5f, 0.5f, -10, 0, 0, 1}, true, true, {0.5f, 0.5f, 0}},
        {"square, corner", &square, {1, 1, -10, 0, 0, 1}, true, true, {1, 1, 0}},
        {"square, beside", &square, {5, 5, -10, 0, 0, 1}, false, false, {5, 5, 99990}},
        {"square, behind the origin", &square, {0, 0, 10, 0, 0, 1}, false, true, {0, 0, 0}},
        {"square, edge-on", &square, {10, 0, 0, -10, 0, 0}, false, true, {1, 0, 0}},
        {"two, the nearest", &two, {0, 0, -10, 0, 0, 1}, true, true, {0, 0, 2}},
        {"two, only the larger", &two, {1.5f, 0, -10, 0, 0, 1}, true, true, {1.5f, 0, 2}},
        // Distances in units of the given direction, laid off along the unit one.
        {"two, longer direction", &two, {0, 0, -10, 0, 0, 2}, true, true, {0, 0, -4}},
        // Between the squares: the one behind (t = -1) wins over the one ahead (t = 2).
        {"two, between them", &two, {0, 0, 3, 0, 0, 1}, true, true, {0, 0, 2}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.instance->HitTest(c.ray), c.hitTest) << c.what;
        float point[3] = {NAN, NAN, NAN};
        EXPECT_EQ(c.instance->IntersectRay(c.ray, point), c.intersects) << c.what;
        EXPECT_NEAR(point[0], c.point.x, 1e-3) << c.what;
        EXPECT_NEAR(point[1], c.point.y, 1e-3) << c.what;
        EXPECT_NEAR(point[2], c.point.z, 1e-3) << c.what;
    }
}

TEST_F(InstancePicking, EmptyInstanceAnswersNoHit)
{
    cModelController empty;
    const float ray[6] = {0, 0, -10, 0, 0, 1};
    EXPECT_FALSE(empty.HitTest(ray));
    float point[3];
    EXPECT_FALSE(empty.IntersectRay(ray, point));
    EXPECT_EQ(point[2], 99990.0f);
}

// A thing's click area as the generator cuts it from its picture: a ring
// (opaque from 10 to 24 pixels round the middle of a 64 x 64 picture, shown
// at twice its size) takes clicks on its drawing and in its hole, none
// beside its outline; the same ring opened to the edge by a gap has no hole,
// and its middle stays beside it.
class CutOutPicking : public NullGraphicsTest {
protected:
    void SetUp() override
    {
        NullGraphicsTest::SetUp();
        m_folder.Write("ring.model", contentgen::WriteModel(contentgen::CutOutQuad(0, 0, 128, 128, 0, Ring(false), {})));
        m_folder.Write("open_ring.model",
                       contentgen::WriteModel(contentgen::CutOutQuad(0, 0, 128, 128, 0, Ring(true), {})));
        Mount();
    }

    static platform::gpu::Image Ring(bool gap)
    {
        platform::gpu::Image picture(64, 64, 0);
        for (uint32_t y = 0; y < 64; ++y)
            for (uint32_t x = 0; x < 64; ++x) {
                const float d = std::hypot(float(x) + 0.5f - 32, float(y) + 0.5f - 32);
                if (d >= 10 && d <= 24 && !(gap && x >= 28 && x < 36 && y < 32))
                    picture.At(x, y) = 0xFF804020;
            }
        return picture;
    }
};

TEST_F(CutOutPicking, AThingTakesClicksInItsHolesButNotBesideItsOutline)
{
    cModelController closed{cModelRef("ring")};
    cModelController open{cModelRef("open_ring")};
    ASSERT_NE(closed.GetModel(), nullptr);
    ASSERT_NE(open.GetModel(), nullptr);
    struct Case {
        const char* what;
        cModelController* instance;
        float x, y;  // world units; picture rows run downwards, y upwards
        bool hit;
    };
    const Case cases[] = {
        {"ring, the middle of its hole", &closed, 64, 64, true},
        {"ring, the hole by its inner edge", &closed, 64 + 16, 64, true},
        {"ring, on its drawing", &closed, 64, 64 - 34, true},
        {"ring, beside its outline", &closed, 64 + 40, 64 + 40, false},
        {"ring, a corner of its quad", &closed, 4, 124, false},
        {"open ring, on its drawing", &open, 64, 64 - 34, true},
        {"open ring, its middle", &open, 64, 64, false},
        {"open ring, in its gap", &open, 64, 64 + 34, false},
    };
    for (const Case& c : cases) {
        const float ray[6] = {c.x, c.y, -10, 0, 0, 1};
        EXPECT_EQ(c.instance->HitTest(ray), c.hit) << c.what;
    }
}

}  // namespace
