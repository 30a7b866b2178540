// The camera object: objects collected after it (not only its children) go
// with its camera until the next camera object, and the input pass takes the
// pick ray through the mouse point with its camera and world matrix.
#include <gtest/gtest.h>

#include "engine/app/cWin32Application.h"
#include "engine/input/cInputManager.h"
#include "engine/scene/cCameraObject.h"
#include "engine/scene/cSceneManager.h"
#include "tests/engine/graphics/model_support.h"
#include "platform/input/InputEventScript.h"

namespace {

// Stands in as the scene's camera applier, so rendering can pass cameras along without anything
// being set on a device.
void NoCamera(const cCamera*) {}

class CameraObjects : public modeltest::NullGraphicsTest {};

// The collect flag gets a bare object into the render list, and the parent and creation order
// decide when it is visited.
cObject* Collected(const std::string& name, cObject* parent)
{
    cObject* o = new cObject(name, parent);
    o->SetCollectFlag(true);
    return o;
}

// The third and fourth sizes are a width and height, not right and bottom edges: with left at 200,
// mouse x 100 lands on 200 + 100 = 300, where a right edge of 1024 would give about 280.
void Screen(cCamera& camera, float left)
{
    camera.SetOrtho(left, 0, 1024, 768, 1, 2000);
    matrix eye;
    const float place[3] = {0, 0, -1800};
    MatrixTranslation(eye, place);
    camera.SetView(eye);
}

// The visiting order is a, first, b, second, c, d. Object a comes before any camera and so has
// none, while d is a sibling of the second camera and still gets it, because leaving a camera's
// children does not bring the previous camera back.
TEST_F(CameraObjects, ObjectsAfterACameraObjectGoWithItsCameraUntilTheNextOne)
{
    cSceneManager* scene = cSceneManager::GetInstance();
    scene->SetCameraApplier(&NoCamera);
    cObject* root = scene->GetRoot();
    cObject* a = Collected("a", root);
    auto* first = new cCameraObject("first", root);
    cObject* b = Collected("b", root);
    auto* second = new cCameraObject("second", root);
    cObject* c = Collected("c", second);
    cObject* d = Collected("d", root);
    scene->Update(0.0f);
    scene->Render();
    std::map<cObject*, const cCamera*> drawnWith;
    for (const auto& [object, camera] : scene->GetRenderList())
        drawnWith[object] = camera;
    // at throws for an object that was never collected, so a missing entry fails the test instead
    // of passing as a null camera.
    EXPECT_EQ(drawnWith.at(a), nullptr);
    EXPECT_EQ(drawnWith.at(b), &first->GetCamera());
    EXPECT_EQ(drawnWith.at(c), &second->GetCamera());
    EXPECT_EQ(drawnWith.at(d), &second->GetCamera()) << "not restored after the camera's children";
}

TEST_F(CameraObjects, ThePickRayGoesThroughTheMousePointWithTheLastCameraVisited)
{
    cWin32Application::GetInstance()->WindowProc([] {
        platform::WindowMessage m;
        m.type = platform::WindowMessage::ActivateApp;
        m.param = 1;
        return m;
    }());
    ASSERT_TRUE(cInputManager::GetInstance()->Init(false));
    platform::InputEventScript script;
    // The client area has the same size as the camera's view, so one pixel is one world unit.
    script.ClientSize(1024, 768);
    script.PointerEnter();
    script.MouseMove(100, 300);
    // Takes in the scripted events, so it has to run before ProcessInput uses the mouse position.
    cInputManager::GetInstance()->Update(0.0f);

    cSceneManager* scene = cSceneManager::GetInstance();
    auto* camera = new cCameraObject("camera", scene->GetRoot());
    Screen(camera->GetCamera(), 0);
    scene->ProcessInput();
    // Six floats: a point on the ray in 0 to 2, then its direction in 3 to 5.
    const float* ray = scene->GetPickRay();
    EXPECT_NEAR(ray[0], 100, 1);
    // The mouse counts down from the top and the world up from the bottom, so 300 becomes 468.
    EXPECT_NEAR(ray[1], 768 - 300, 1) << "y grows upwards";
    EXPECT_EQ(ray[3], 0.0f);
    EXPECT_EQ(ray[4], 0.0f);
    EXPECT_GT(ray[5], 0.0f) << "into the screen";

    // A later camera over a screen starting 200 units further right takes over.
    auto* panned = new cCameraObject("panned", scene->GetRoot());
    Screen(panned->GetCamera(), 200);
    // The mouse has not moved; only the camera visited last differs, and its ray replaces the
    // earlier one.
    scene->ProcessInput();
    EXPECT_NEAR(scene->GetPickRay()[0], 300, 1);
}

} // namespace
