// The special objects and the factory: the widget classes behind type
// numbers 1 to 11, the camera object never made by the factory, a render
// target that collects its subtree (a just-shown child too) into its own
// list while its model's animation plays, two sibling camera objects
// switching the render list's camera and the pick ray, the particle-system
// object's properties and the vertex-buffer object.
#include "widget_support.h"

#include "engine/gui/cPSystem.h"
#include "engine/gui/cRenderTarget.h"
#include "engine/gui/cVertexBufferObject.h"

namespace {

using namespace widgettest;

// Adds nothing to the shared bench; it only gives these tests a suite name of their own.
class SpecialObjects : public WidgetTest {};

// Records the pick ray it sees in the input pass.
class RayProbe : public cObject {
public:
    using cObject::cObject;
    // The starting value -1 survives if the input pass never reaches the probe, so a skipped probe
    // fails the checks for 100 and 600 below.
    float x = -1;
    bool ProcessInput() override
    {
        x = cSceneManager::GetInstance()->GetPickRay().origin.x;
        return false;
    }
};

TEST_F(SpecialObjects, TheFactoryMakesTheWidgetClassesUnderTheirNumbers)
{
    // The index is the expected type number, so the order of this list is itself part of the test:
    // "object" must be 0 and "menu_item" 11.
    const char* names[] = {"object", "geometry", "button",   "text",    "flash",       "slider",
                           "checkbox", "render_target", "psystem", "editbox", "button_text", "menu_item"};
    auto& factory = scene->GetObjectFactory();
    for (int number = 0; number < 12; ++number) {
        EXPECT_EQ(factory.GetTypeNumber(names[number]), number);
        cObject* o = factory.CreateByNumber(number, "o", scene->GetRoot());
        ASSERT_NE(o, nullptr) << names[number];
        EXPECT_STREQ(o->GetTypeName(), names[number]);
        // The name alone can't tell which class was built, so the cast asks the object itself.
        EXPECT_EQ(dynamic_cast<cCameraObject*>(o), nullptr) << "the plain object keeps the name";
        delete o;
    }
    EXPECT_EQ(factory.GetCount(), 12) << "the camera object's registration takes no number";
}

TEST_F(SpecialObjects, APlayingRenderTargetCollectsItsSubtreeIntoItsOwnList)
{
    auto* rt = Make<cRenderTarget>("render_target", "rt", "page", 0, 0);
    EXPECT_EQ(rt->GetLayer(), 10);
    // Attached through its constructor's parent argument and not deleted here, unlike the objects
    // made in the factory test.
    cObject* target = new cObject("target", rt);
    target->SetCollectFlag(true);
    Frame();
    scene->Render();
    // Reads the scene's list afresh on each call, so an answer reflects the latest Render and not
    // the moment the lambda was made.
    auto inMain = [&](cObject* o) {
        for (const auto& e : scene->GetRenderList())
            if (e.first == o)
                return true;
        return false;
    };
    EXPECT_TRUE(inMain(target)) << "not playing: its children are ordinary children";
    EXPECT_TRUE(rt->GetOwnList().empty());

    rt->GetAnimationControl().Play("turn");
    ASSERT_TRUE(rt->GetMaskedVisual()->IsPlaying());
    cObject* late = new cObject("late", rt);
    late->SetCollectFlag(true);
    // Hiding and then showing gives the new object a visibility change, which is what the
    // just-shown check below depends on.
    late->SetVisible(false);
    late->SetVisible(true);
    ASSERT_TRUE(late->IsJustShown());
    // No Frame() may come between the showing and this render: the point is that the child is
    // collected before it has been through a frame.
    scene->Render();
    EXPECT_TRUE(inMain(rt));
    EXPECT_FALSE(inMain(target));
    // Fatal on purpose, since entries 0 and 1 are read next. The target was attached first and so
    // comes first; the late child is second.
    ASSERT_EQ(rt->GetOwnList().size(), 2u) << "the just-shown child is collected in its first frame";
    EXPECT_EQ(rt->GetOwnList()[1].first, late);
    // This local hides the fixture's member of the same name, hence the this-> in the next line.
    const cCamera* camera = scene->GetRenderList().back().second;
    EXPECT_EQ(camera, &this->camera->GetCamera());
    EXPECT_EQ(rt->GetOwnList()[0].second, camera) << "with the traversal's camera";

    // Once the clip has run out, the subtree is drawn directly again.
    for (int i = 0; i < 12; ++i)
        Frame(0.1f);
    // Twelve frames of 0.1 s make 1.2 s, enough to outlast the one-second clip "turn".
    EXPECT_FALSE(rt->GetMaskedVisual()->IsPlaying());
    scene->Render();
    EXPECT_TRUE(inMain(late));
}

TEST_F(SpecialObjects, TwoSiblingCamerasSwitchTheDrawingCameraAndThePickRayAtTheSecond)
{
    RayProbe* between = new RayProbe("between", scene->GetRoot());
    between->SetCollectFlag(true);
    auto* second = new cCameraObject("second", scene->GetRoot());
    kit::SetSceneCamera(second->GetCamera());
    // The left edge moves to 500, so a pointer at x = 100 gives a pick ray at 500 + 100 = 600 for
    // whatever comes after this camera, while the probe before it still sees 100.
    second->GetCamera().SetOrtho(500, 0, 1024, 768, 1, 2000); // looks 500 units further right
    RayProbe* after = new RayProbe("after", scene->GetRoot());
    after->SetCollectFlag(true);
    // A grandchild of the root, to show that the switched camera also reaches below the later
    // siblings.
    RayProbe* child = new RayProbe("child", after);
    child->SetCollectFlag(true);

    MoveTo(100, 300);
    Frame();
    EXPECT_NEAR(between->x, 100, 1);
    EXPECT_NEAR(after->x, 600, 1);
    EXPECT_NEAR(child->x, 600, 1);
    scene->Render();
    // Looked up with at(), which throws for an object that was not collected, so a missing probe
    // can't pass unnoticed.
    std::map<cObject*, const cCamera*> with;
    for (const auto& [object, cam] : scene->GetRenderList())
        with[object] = cam;
    EXPECT_EQ(with.at(between), &camera->GetCamera());
    EXPECT_EQ(with.at(after), &second->GetCamera());
    EXPECT_EQ(with.at(child), &second->GetCamera());
}

TEST_F(SpecialObjects, ParticleSystemAndVertexBufferObjects)
{
    cObject* holder = Make<cObject>("geometry", "holder", "quad", 0, 0);
    auto* ps = Make<cPSystem>("psystem", "sparks", "", 0, 0, holder);
    EXPECT_EQ(ps->GetLayer(), 100);
    ps->SetProperty("mode", "parent");
    EXPECT_TRUE(ps->GetParticleVisual()->GetEmitFromParent());
    // Written after "parent" so that the flag has to be cleared, not merely found at its default.
    ps->SetProperty("mode", "other");
    EXPECT_FALSE(ps->GetParticleVisual()->GetEmitFromParent());
    ps->SetProperty("particles", "no_such_system");
    EXPECT_EQ(ps->GetParticleVisual()->GetParticleSystem(), nullptr) << "no system, draws nothing";
    // Nothing is checked after these two calls; the test is that updating and drawing get through
    // with no particle system set.
    Frame();
    scene->Render();

    // Lives on the stack, so it is destroyed at the end of this body, before the fixture is torn
    // down.
    cVertexBufferObject vb("vb", scene->GetRoot());
    EXPECT_STREQ(vb.GetTypeName(), "game_vb");
    // Comparing addresses shows that the object hands out its visual's own buffer and not a second
    // one.
    EXPECT_EQ(&vb.GetVertexBuffer(), &vb.GetVertexBufferVisual()->GetVertexBuffer());
    EXPECT_EQ(scene->GetObjectFactory().GetTypeNumber("game_vb"), -1) << "created by code only";
}

} // namespace
