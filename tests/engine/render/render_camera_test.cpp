// Cameras on the CPU-only device: the logical screen's mapping, the view's
// depth range, what Apply hands to the device, clip planes and pick rays.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/render/cCamera.h"
#include "engine/render/cGraphics.h"
#include "render_support.h"

namespace {

using namespace rendertest;

// Checks the path from world space to the screen and back. MakeSceneCamera gives a camera an
// orthographic projection and a view, ToScreen projects points with these matrices into the game
// viewport, and ScreenToRay goes the other way. Apply then hands the camera's viewport, matrices,
// depth test and clip planes to the device. The game viewport comes from the device, so
// CreateDevice has to run before a test projects or picks; the tests of stored camera values need
// none.
class RenderCamera : public GraphicsTest {
protected:
    // The scene camera of the game: the logical screen, eye at (0, 0, -1800).
    static void MakeSceneCamera(cCamera& camera, float eyeZ = -1800.0f)
    {
        // The near plane is 1 and the far plane 2000 units from the eye; the expected depths in
        // the tests follow from these two numbers.
        camera.SetOrtho(0, 0, 1024, 768, 1, 2000);
        matrix eye;
        const float t[3] = {0, 0, eyeZ};
        MatrixTranslation(eye, t);
        camera.SetView(eye);
    }
    static vector3 ToScreen(const cCamera& camera, const vector3& world)
    {
        const Viewport& game = cGraphics::GetGameViewport();
        cViewport vp;
        vp.x = float(game.x);
        vp.y = float(game.y);
        vp.width = float(game.width);
        vp.height = float(game.height);
        vector3 out;
        // The null in place of a world matrix means that the point is already in world space.
        Vec3Project(out, world, vp, camera.GetProjection(), camera.GetView(), nullptr);
        return out;
    }
};

struct MapCase {
    vector3 world;
    vector3 screen;
};

// World y points up and screen y down, so y = 0 lands on row 768. Depth runs linearly from near to
// far: z = 0 is 1800 from the eye, which gives (1800 - 1) / 1999, about 0.9, while z = -1799 and z
// = 200 lie on the two planes and give 0 and 1.
TEST_F(RenderCamera, LogicalScreenMapsOntoTheGameViewportWithYUp)
{
    CreateDevice(Windowed(1024, 768));
    cCamera camera;
    MakeSceneCamera(camera);
    const MapCase cases[] = {
        {{0, 0, 0}, {0, 768, 0.9000f}},       {{1024, 768, 0}, {1024, 0, 0.9000f}},
        {{512, 384, 0}, {512, 384, 0.9000f}}, {{0, 0, -1799}, {0, 768, 0}},
        {{0, 0, 200}, {0, 768, 1}},
    };
    for (const MapCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.world.x) + "," + std::to_string(c.world.y) + "," + std::to_string(c.world.z));
        const vector3 s = ToScreen(camera, c.world);
        EXPECT_NEAR(s.x, c.screen.x, 1e-3);
        EXPECT_NEAR(s.y, c.screen.y, 1e-3);
        EXPECT_NEAR(s.z, c.screen.z, 1e-3);
    }
}

// At 800 rows the 4:3 picture is 1066 wide, so the bar takes (1280 - 1066) / 2 = 107 columns and
// the right edge is 107 + 1066 = 1173.
TEST_F(RenderCamera, LetterboxedScreenStartsAtTheBar)
{
    CreateDevice(Windowed(1280, 800));
    cCamera camera;
    MakeSceneCamera(camera);
    const vector3 bottomLeft = ToScreen(camera, vector3(0, 0, 0));
    EXPECT_NEAR(bottomLeft.x, 107, 1e-3);
    EXPECT_NEAR(bottomLeft.y, 800, 1e-3);
    const vector3 topRight = ToScreen(camera, vector3(1024, 768, 0));
    EXPECT_NEAR(topRight.x, 1173, 1e-3);
    EXPECT_NEAR(topRight.y, 0, 1e-3);
}

// SetView does not invert the eye matrix. Its x and y translation stay 5 and 6, the depth -1800
// becomes 1800, and the 0.25 placed in the rotation part shows that the other elements are copied.
TEST_F(RenderCamera, ViewNegatesTheEyesDepthOnly)
{
    cCamera camera;
    matrix eye;
    const float t[3] = {5, 6, -1800};
    MatrixTranslation(eye, t);
    eye(0, 1) = 0.25f;
    camera.SetView(eye);
    EXPECT_EQ(camera.GetView()(3, 0), 5.0f);
    EXPECT_EQ(camera.GetView()(3, 1), 6.0f);
    EXPECT_EQ(camera.GetView()(3, 2), 1800.0f);
    EXPECT_EQ(camera.GetView()(0, 1), 0.25f);
    EXPECT_EQ(camera.GetProjection(), IdentityMatrix) << "untouched until SetOrtho";
}

TEST_F(RenderCamera, ConstructedCameraDefaults)
{
    cCamera camera;
    EXPECT_TRUE(camera.GetDepthTest());
    EXPECT_FALSE(camera.IsClipEnabled());
    // The box starts inverted, with its minimum above its maximum, so it encloses nothing until a
    // real one is set.
    EXPECT_EQ(camera.GetClipBox().minimum.x, FLT_MAX);
    EXPECT_EQ(camera.GetClipBox().maximum.x, -FLT_MAX);
    EXPECT_FALSE(cGraphicsObjectList::Contains(&camera));
}

// A ray is six floats: the origin on the near plane, here z = -1800 + 1 = -1799, and then a
// direction that is not normalised but 2000 long.
TEST_F(RenderCamera, ScreenPointsBecomeRaysIntoTheScene)
{
    CreateDevice(Windowed(1280, 800));
    cCamera camera;
    MakeSceneCamera(camera);
    float ray[6];
    camera.ScreenToRay(ray, vector3(107, 800, 0), nullptr);
    EXPECT_NEAR(ray[0], 0, 1e-2);
    EXPECT_NEAR(ray[1], 0, 1e-2);
    EXPECT_NEAR(ray[2], -1799, 1e-2);
    EXPECT_EQ(ray[3], 0.0f);
    EXPECT_EQ(ray[4], 0.0f);
    EXPECT_EQ(ray[5], 2000.0f);

    camera.ScreenToRay(ray, vector3(1173, 0, 0), nullptr);
    EXPECT_NEAR(ray[0], 1024, 1e-2);
    EXPECT_NEAR(ray[1], 768, 1e-2);

    matrix world;
    const float t[3] = {100, 50, 0};
    MatrixTranslation(world, t);
    // With a world matrix the ray is moved by its inverse: the origin at 0, 0 becomes -100, -50
    // for an object that stands at 100, 50.
    camera.ScreenToRay(ray, vector3(107, 800, 0), &world);
    EXPECT_NEAR(ray[0], -100, 1e-2) << "in the object's own space";
    EXPECT_NEAR(ray[1], -50, 1e-2);
}

TEST_F(RenderCamera, ApplyHandsEverythingToTheDevice)
{
    cGraphics* g = CreateDevice(Windowed(1280, 800));
    Device& d = GetDevice();
    // A wrong viewport beforehand, so that the later check proves that Apply sets the game
    // viewport itself.
    d.SetViewport(Viewport{0, 0, 10, 10, 0, 1});
    matrix world;
    MatrixScaling(world, 2, 2, 2);
    // Set before Apply, which has to combine the world matrix already in place with the new view
    // and projection.
    cGraphics::SetWorldMatrix(world);

    cCamera camera;
    MakeSceneCamera(camera);
    camera.SetDepthTest(false);
    const float box[6] = {100, 100, 0, 300, 200, 1};
    camera.SetClipRect(true, box);
    camera.Apply();

    EXPECT_EQ(d.GetViewport().x, 107u);
    EXPECT_EQ(d.GetViewport().width, 1066u);
    EXPECT_EQ(std::memcmp(d.GetTransform(Transform::View).m, static_cast<const float*>(camera.GetView()), 64), 0);
    EXPECT_EQ(std::memcmp(d.GetTransform(Transform::Projection).m, static_cast<const float*>(camera.GetProjection()),
                          64),
              0);
    const matrix viewProjection = MatrixProduct(camera.GetView(), camera.GetProjection());
    EXPECT_EQ(cGraphics::GetViewProjection(), viewProjection);
    EXPECT_EQ(cGraphics::GetWorldViewProjection(), MatrixProduct(world, viewProjection));
    // One bit for each of the planes 0 to 3: 1 + 2 + 4 + 8 = 15.
    EXPECT_EQ(d.GetRenderState(RenderState::ClipPlaneEnable), 15u);
    EXPECT_EQ(d.GetRenderState(RenderState::ZEnable), 0u);
    EXPECT_FALSE(g->GetDepthTest());
    EXPECT_EQ(g->GetCurrentCamera(), &camera);

    // The second Apply must switch the planes off and depth on again, not merely leave them alone.
    camera.SetClipRect(false, box);
    camera.SetDepthTest(true);
    camera.Apply();
    EXPECT_EQ(d.GetRenderState(RenderState::ClipPlaneEnable), 0u);
    EXPECT_TRUE(g->GetDepthTest());
}

struct ClipCase {
    vector3 point;
    int outsidePlane; // -1: inside every plane
};

// The box is given as minimum x, y, z and maximum x, y, z, and its z values have no effect: points
// at z = 1000 and -1000 pass. The planes keep y above 100, x below 300, y below 200 and x above
// 100, in this order.
TEST_F(RenderCamera, ClipBoxPlanesKeepOnlyTheBoxsXAndY)
{
    CreateDevice(Windowed(1024, 768));
    const float box[6] = {100, 100, 0, 300, 200, 1};
    cGraphics::SetClipBox(true, box);
    float planes[4][4];
    for (uint32_t i = 0; i < 4; ++i) {
        ASSERT_EQ(GetDevice().GetClipPlane(i, planes[i]), Result::Ok);
    }
    const ClipCase cases[] = {
        {{150, 150, 0.5f}, -1}, {{150, 150, 1000}, -1}, {{150, 150, -1000}, -1}, {{100.5f, 100.5f, 0}, -1},
        {{299.5f, 199.5f, 0}, -1}, {{150, 99, 0}, 0},   {{301, 150, 0}, 1},     {{150, 201, 0}, 2},
        {{99, 150, 0}, 3},
    };
    for (const ClipCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.point.x) + "," + std::to_string(c.point.y) + "," + std::to_string(c.point.z));
        for (int i = 0; i < 4; ++i) {
            const float distance = PlaneDotCoord(planes[i], c.point);
            // An outside point is chosen to fail a single plane, so a swapped plane order shows up
            // as well as a wrong sign.
            if (i == c.outsidePlane)
                EXPECT_LT(distance, 0.0f) << "plane " << i;
            else
                EXPECT_GE(distance, 0.0f) << "plane " << i;
        }
    }
    cGraphics::SetClipBox(false, box);
    EXPECT_EQ(GetDevice().GetRenderState(RenderState::ClipPlaneEnable), 0u);
}

// cGraphics keeps a plain pointer to the current camera, so a dying camera must clear it or leave
// it dangling. The second half checks that a camera which is not the current one leaves the
// pointer alone.
TEST_F(RenderCamera, ACameraThatGoesAwayIsNoLongerCurrent)
{
    cGraphics* g = CreateDevice(Windowed(1024, 768));
    cCamera kept;
    {
        cCamera camera;
        MakeSceneCamera(camera);
        camera.Apply();
        ASSERT_EQ(g->GetCurrentCamera(), &camera);
    }
    EXPECT_EQ(g->GetCurrentCamera(), nullptr);
    kept.Apply();
    {
        cCamera other;
    }
    EXPECT_EQ(g->GetCurrentCamera(), &kept);
}

} // namespace
