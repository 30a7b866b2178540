// The scene manager: input pass with blocking and capture, the deferred
// queues, the render order and camera changes, the type factory, and
// hand-over from another thread.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <set>
#include <thread>

#include "engine/core/Singletone.h"
#include "engine/render/cCamera.h"
#include "engine/render/cGraphics.h"
#include "engine/scene/cSceneManager.h"
#include "scene_support.h"

namespace {

// Camera pointers in the order the render pass hands them to RecordCamera. It sits at file scope
// because RecordCamera is a free function and cannot reach the fixture. SetUp empties it for each
// fixture test, and a test that renders more than once clears it between passes so that each
// expectation covers one pass.
std::vector<const cCamera*> g_applied;

void RecordCamera(const cCamera* camera)
{
    g_applied.push_back(camera);
}

// Distinct camera identities; the render pass only compares and hands them on.
const cCamera* Camera(int i)
{
    // The identities are addresses inside one static array, so Camera(1) gives the same pointer on
    // each call and differs from Camera(2). No camera lives there: the pointers must not be
    // dereferenced, and i has to stay within 0 to 7.
    static const char tags[8] = {};
    return reinterpret_cast<const cCamera*>(&tags[i]);
}

// An object that carries its own camera: it puts the camera in the holder
// before collecting, so every object collected after it goes with it.
class CameraObject : public cObject {
public:
    CameraObject(const std::string& name, cObject* parent, const cCamera* camera)
        : cObject(name, parent), m_camera(camera)
    {
    }
    void CollectRenderList(cRenderList& list, const cCamera** holder) override
    {
        *holder = m_camera;
        // The holder keeps m_camera after this call returns, so siblings collected later also go
        // with it. Object "d" in CameraAppliedOnlyWhenItChanges depends on that.
        cObject::CollectRenderList(list, holder);
    }

private:
    // Borrowed, never deleted here. The camera has to outlive the object, or at least its last
    // render pass.
    const cCamera* m_camera;
};

// Each test gets a new manager, because TearDown deletes the singletons, and with it empty queues
// and an empty tree. Objects attached under root are deleted with the manager; an object a test
// leaves detached must be deleted by that test.
class SceneManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_applied.clear();
        sm = cSceneManager::GetInstance();
        // Installed before any Render, since the pointers made by Camera() would be unusable to
        // code that reads a real camera.
        sm->SetCameraApplier(&RecordCamera);
        root = sm->GetRoot();
    }
    void TearDown() override { DeleteAllSingletons(); }

    // A drawable object (it has a visual that logs its draws).
    cObject* Drawable(const std::string& name, cObject* parent, int layer, float z)
    {
        cObject* o = new cObject(name, parent);
        o->SetVisual(new FakeVisual(o, &log));
        o->SetLayer(layer);
        // z is relative to the parent. It reaches the world transform only when sm->Update
        // refreshes it, so tests run an update between building objects and rendering them.
        o->GetTransform().SetLocal(Translation(0, 0, z));
        return o;
    }
    EventLog Draws() const { return Filter(log, "draw:"); }

    cSceneManager* sm = nullptr;
    cObject* root = nullptr;
    // Objects and visuals keep a pointer to this log. As a fixture member it outlives them,
    // because TearDown deletes the tree before the fixture itself is destroyed.
    EventLog log;
};

std::vector<std::string> ChildNames(const cObject* o)
{
    std::vector<std::string> out;
    for (cObject* c : o->GetHierarchy().GetChildren())
        out.push_back(c->GetName());
    return out;
}

} // namespace

// ---- Input ----

TEST_F(SceneManagerTest, InputReturningTrueBlocksChildrenNotLaterSiblings)
{
    LogObject* a = new LogObject("a", root, &log);
    new LogObject("a1", a, &log);
    LogObject* b = new LogObject("b", root, &log);
    new LogObject("b1", b, &log);
    // A true result stops the input from going down to a1, while b and b1 are still asked. The
    // pick ray is a separate matter: a1 logs its pick even though its input was blocked.
    a->inputResult = true;
    sm->ProcessInput();
    EXPECT_EQ(Filter(log, "input:"), (EventLog{"input:a", "input:b", "input:b1"}));
    EXPECT_EQ(Filter(log, "pick:"), (EventLog{"pick:a", "pick:a1", "pick:b", "pick:b1"}));
}

TEST_F(SceneManagerTest, CaptureStackGivesInputToTheLastCapturer)
{
    LogObject* a = new LogObject("a", root, &log);
    LogObject* b = new LogObject("b", root, &log);
    LogObject* other = new LogObject("other", root, &log);
    new LogObject("b1", b, &log);
    (void)other;

    // The steps run in sequence on the same objects, so each one starts from the captures and
    // input results the steps before it left behind. Reordering them changes the expected logs.
    struct Step {
        std::function<void()> action;
        EventLog inputs;
    };
    // Capture works as a stack: b captures over a, and when b lets go the input returns to a
    // rather than to everybody. A capturer's children still get input unless it answers true. In
    // the last step nobody captures, yet b1 stays silent because b's inputResult is still true
    // from step 3.
    const Step steps[] = {
        {[] {}, {"input:a", "input:b", "input:b1", "input:other"}},
        {[a] { a->SetCapture(true); }, {"input:a"}},
        {[b] { b->SetCapture(true); }, {"input:b", "input:b1"}},
        {[b] { b->inputResult = true; }, {"input:b"}},
        {[b] { b->SetCapture(false); }, {"input:a"}},
        {[a] { a->SetCapture(false); }, {"input:a", "input:b", "input:other"}},
    };
    int i = 0;
    for (const Step& s : steps) {
        s.action();
        log.clear();
        sm->ProcessInput();
        EXPECT_EQ(Filter(log, "input:"), s.inputs) << "step " << i;
        // Every visible and enabled object still updates its pick ray.
        EXPECT_EQ(Filter(log, "pick:").size(), 4u) << "step " << i;
        ++i;
    }
}

TEST_F(SceneManagerTest, CaptureInsideHiddenOrDisabledSubtreeGetsNoInput)
{
    struct Case {
        bool visible, enabled;
    };
    const Case cases[] = {{false, true}, {true, false}};
    for (const Case& c : cases) {
        log.clear();
        cObject* holder = new cObject("holder", root);
        LogObject* modal = new LogObject("modal", holder, &log);
        new LogObject("outside", root, &log);
        // Taken while the holder is still visible and enabled. Hiding or disabling the holder
        // afterwards does not release the capture: modal is out of reach, but "outside" gets no
        // input either because modal still holds it. Picking ignores the capture, so "outside"
        // logs its pick.
        modal->SetCapture(true);
        holder->SetVisible(c.visible);
        holder->SetEnabled(c.enabled);
        sm->ProcessInput();
        EXPECT_EQ(Filter(log, "input:"), EventLog{}) << c.visible << c.enabled;
        EXPECT_EQ(Filter(log, "pick:"), EventLog{"pick:outside"});
        // Empties the tree for the next case. It also shows that a capture ends when the capturer
        // is deleted along with its parent.
        root->GetHierarchy().DeleteChildren();
        EXPECT_EQ(sm->GetCapture(), nullptr);
    }
}

TEST_F(SceneManagerTest, DeletedCapturerLeavesTheCaptureList)
{
    LogObject* a = new LogObject("a", root, &log);
    LogObject* b = new LogObject("b", root, &log);
    a->SetCapture(true);
    b->SetCapture(true);
    b->SetCapture(true); // taken again: still one entry, still the last
    EXPECT_EQ(sm->GetCaptureCount(), 2u);
    // Deleted directly, without an explicit release. The capture must fall back to a at once,
    // since a remaining entry would point to a deleted object at the next input pass.
    delete b;
    EXPECT_EQ(sm->GetCapture(), a);
    log.clear();
    sm->ProcessInput();
    EXPECT_EQ(Filter(log, "input:"), EventLog{"input:a"});
    sm->DeleteLater(a);
    sm->Update(0);
    EXPECT_EQ(sm->GetCapture(), nullptr);
    EXPECT_EQ(sm->GetCaptureCount(), 0u);
}

TEST_F(SceneManagerTest, InputHandlerDeletingASiblingEndsThePass)
{
    LogObject* a = new LogObject("a", root, &log);
    new LogObject("b", root, &log);
    new LogObject("c", root, &log);
    // The handler changes root's child list while the pass is walking it. The pass therefore stops
    // there, and c gets no input this time although it was not touched.
    a->onInput = [this] { delete root->FindChild("b"); };
    sm->ProcessInput();
    EXPECT_EQ(Filter(log, "input:"), EventLog{"input:a"});

    // Through the delete-later list the pass goes on, and the sibling goes
    // at the next update.
    a->onInput = [this] { sm->DeleteLater(root->FindChild("c")); };
    log.clear();
    sm->ProcessInput();
    // b is already gone from the first pass. c is queued for deletion by a's handler but still
    // alive, so it gets its input as usual.
    EXPECT_EQ(Filter(log, "input:"), (EventLog{"input:a", "input:c"}));
    EXPECT_NE(root->FindChild("c"), nullptr);
    sm->Update(0);
    EXPECT_EQ(ChildNames(root), std::vector<std::string>{"a"});
}

// ---- Delete-later list ----

TEST_F(SceneManagerTest, DeleteLaterTwiceDeletesOnce)
{
    int deleted = 0;
    cObject* o = new cObject("o", root);
    o->SetEventHandler("on_delete", Handler([&deleted](cObject*) { ++deleted; }));
    sm->DeleteLater(o);
    sm->DeleteLater(o);
    EXPECT_EQ(sm->GetDeleteLaterCount(), 1u);
    EXPECT_EQ(root->FindChild("o"), o) << "stays in the tree until the update";
    sm->Update(0);
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(root->FindChild("o"), nullptr);
    // A second update with nothing queued: an entry left behind by the first would be deleted
    // again here.
    sm->Update(0);
    EXPECT_EQ(deleted, 1);
}

TEST_F(SceneManagerTest, ParentAndChildQueuedTogetherAreEachDeletedOnce)
{
    // Both queue orders matter. With the grandchild first, it is deleted on its own before the
    // parent goes. With the parent first, deleting it takes child and grandchild along, and the
    // grandchild's own entry must then not be run.
    for (bool childFirst : {true, false}) {
        std::map<std::string, int> deleted;
        auto count = Handler([&deleted](cObject* o) { ++deleted[o->GetName()]; });
        cObject* parent = new cObject("parent", root);
        cObject* child = new cObject("child", parent);
        cObject* grandchild = new cObject("grandchild", child);
        for (cObject* o : {parent, child, grandchild})
            o->SetEventHandler("on_delete", count);
        if (childFirst) {
            sm->DeleteLater(grandchild);
            sm->DeleteLater(parent);
        } else {
            sm->DeleteLater(parent);
            sm->DeleteLater(grandchild);
        }
        sm->Update(0);
        // Comparing the whole map catches a double deletion as a count of 2 and a skipped one as
        // an absent name.
        EXPECT_EQ(deleted, (std::map<std::string, int>{{"child", 1}, {"grandchild", 1}, {"parent", 1}}))
            << "child first " << childFirst;
        EXPECT_EQ(sm->GetDeleteLaterCount(), 0u);
    }
}

TEST_F(SceneManagerTest, DeleteHandlersCannotQueueTheirObjectAgain)
{
    int deleted = 0;
    cObject* parent = new cObject("parent", root);
    cObject* child = new cObject("child", parent);
    parent->SetEventHandler("on_delete", Handler([&](cObject* o) {
        ++deleted;
        sm->DeleteLater(o);
    }));
    // Runs while both objects are being deleted, the child as part of its parent. It tries to put
    // the child in each of the three lists and the dying parent in the delete-later list. All must
    // be refused, because an accepted entry would outlive the object it points to.
    child->SetEventHandler("on_delete", Handler([&](cObject* o) {
        ++deleted;
        sm->DeleteLater(o);
        sm->DeleteLater(o->GetParent());
        sm->SetCapture(o, true);
        sm->ReparentLater(o, root, cObjectHandler());
    }));
    sm->DeleteLater(parent);
    sm->Update(0);
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(sm->GetDeleteLaterCount(), 0u);
    EXPECT_EQ(sm->GetCaptureCount(), 0u);
    EXPECT_EQ(sm->GetReparentCount(), 0u);
    // Walks the lists once more, so that a pointer kept by any of them would be used here.
    sm->Update(0);
}

TEST_F(SceneManagerTest, RootIsNeverQueued)
{
    sm->DeleteLater(root);
    // The target is a child of root, so accepting this record would also hang the tree under one
    // of its own branches.
    sm->ReparentLater(root, new cObject("elsewhere", root), cObjectHandler());
    EXPECT_EQ(sm->GetDeleteLaterCount(), 0u);
    EXPECT_EQ(sm->GetReparentCount(), 0u);
    sm->Update(0);
    EXPECT_EQ(sm->GetRoot(), root);
    EXPECT_EQ(root->GetParent(), nullptr);
}

// ---- Re-parent queue ----

TEST_F(SceneManagerTest, ReparentAttachesBeforeTheCallbackAndTheUpdate)
{
    LogObject* built = new LogObject("built", nullptr, &log);
    built->SetVisible(false);
    // built ends up visible after being hidden while detached. It must still get its update in the
    // same sm->Update that attaches it.
    built->SetVisible(true);
    cObject* target = new cObject("target", root);
    target->GetTransform().SetLocal(Translation(5, 0, 0));
    cObject* seenParent = nullptr;
    sm->ReparentLater(built, target, Handler([&](cObject* o) {
        seenParent = o->GetParent();
        log.push_back("callback:" + o->GetName());
    }));
    EXPECT_EQ(built->GetParent(), nullptr);
    EXPECT_EQ(sm->GetReparentCount(), 1u);
    sm->Update(0.1f);
    EXPECT_EQ(seenParent, target);
    EXPECT_EQ(log, (EventLog{"callback:built", "update:built"}));
    // m[3][0] is the x translation. built never sets a position, so the 5 can only come from its
    // new parent, which shows that the world transform was recomputed after attaching.
    EXPECT_FLOAT_EQ(built->GetTransform().GetWorld().m[3][0], 5) << "transforms refreshed after the update";
    EXPECT_EQ(sm->GetReparentCount(), 0u);
}

TEST_F(SceneManagerTest, ReparentRecordsRunInQueueOrderIncludingThoseQueuedByCallbacks)
{
    cObject* a = new cObject("a", nullptr);
    cObject* b = new cObject("b", nullptr);
    cObject* c = new cObject("c", nullptr);
    sm->ReparentLater(a, root, Handler([&](cObject* o) {
        log.push_back("attached:" + o->GetName());
        // This record is added while the queue is being worked through and is still handled by the
        // same update. Work given to RunLater behaves differently: there, work queued by work
        // waits for the next update.
        sm->ReparentLater(c, a, Handler([&](cObject* x) { log.push_back("attached:" + x->GetName()); }));
    }));
    // The empty handler logs nothing, so b shows up only in the child names below.
    sm->ReparentLater(b, root, cObjectHandler());
    sm->Update(0);
    EXPECT_EQ(log, (EventLog{"attached:a", "attached:c"}));
    EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(ChildNames(a), std::vector<std::string>{"c"});
    sm->Update(0);
    EXPECT_EQ(log.size(), 2u) << "no record runs twice";
}

TEST_F(SceneManagerTest, DeletedObjectOrParentLeavesTheReparentQueue)
{
    // The queued object itself is deleted: its record is dropped.
    cObject* gone = new cObject("gone", nullptr);
    bool called = false;
    sm->ReparentLater(gone, root, Handler([&called](cObject*) { called = true; }));
    // The record goes at the moment of deletion, not at the next update, so the count is already 0
    // here.
    delete gone;
    EXPECT_EQ(sm->GetReparentCount(), 0u);

    // The parent it was queued for is deleted: it stays detached.
    cObject* parent = new cObject("parent", root);
    cObject* inner = new cObject("inner", parent);
    cObject* orphan = new cObject("orphan", nullptr);
    sm->ReparentLater(orphan, inner, cObjectHandler());
    // Deleting parent takes inner along, and inner is the target of orphan's record. Deletions
    // come before attachments within an update, so the target is gone by the time that record
    // would run.
    sm->DeleteLater(parent);

    // A callback deletes the object of a later record.
    cObject* first = new cObject("first", nullptr);
    cObject* second = new cObject("second", nullptr);
    // first is queued ahead of second, so this callback runs while second's record is still
    // waiting. That record must be dropped without its callback being called or its object
    // touched.
    sm->ReparentLater(first, root, Handler([second](cObject*) { delete second; }));
    sm->ReparentLater(second, root, Handler([&called](cObject*) { called = true; }));

    sm->Update(0);
    EXPECT_FALSE(called);
    EXPECT_EQ(orphan->GetParent(), nullptr);
    EXPECT_EQ(ChildNames(root), std::vector<std::string>{"first"});
    // Nothing attached it to the tree, so deleting the manager would not delete it.
    delete orphan;
}

TEST_F(SceneManagerTest, ReparentFromAnotherThreadDuringUpdateAttachesAtTheNextUpdate)
{
    LogObject* worker = new LogObject("worker", root, &log);
    cObject* built = nullptr;
    std::atomic<int> callbacks{0};
    std::atomic<bool> queued{false};
    std::thread loader;
    bool started = false;
    worker->onUpdate = [&] {
        // worker updates again in the second sm->Update. Without this flag that would start
        // another loader thread, which nobody joins.
        if (started)
            return;
        started = true;
        // The loader builds a subtree without the lock and hands it over
        // while this update holds the lock.
        loader = std::thread([&] {
            built = new cObject("built", nullptr);
            new cObject("part", built);
            sm->ReparentLater(built, root, Handler([&callbacks](cObject*) { ++callbacks; }));
            queued = true;
        });
    };
    sm->Update(0);
    EXPECT_EQ(root->FindChild("built"), nullptr) << "not attached by the update it was queued during";
    EXPECT_EQ(callbacks.load(), 0);
    // Joined after the first update and before the second, so the record is certain to be queued
    // by then. The join also makes it valid to read built, a plain pointer written by the loader
    // thread.
    loader.join();
    ASSERT_TRUE(queued.load());
    sm->Update(0);
    EXPECT_EQ(root->FindChild("built"), built);
    EXPECT_EQ(callbacks.load(), 1);
    EXPECT_NE(root->FindByPath("built/part"), nullptr);
}

// ---- Render pass ----

TEST_F(SceneManagerTest, RenderOrderIsLayerThenFarToNear)
{
    struct Item {
        const char* name;
        int layer;
        float z;
    };
    struct Case {
        const char* what;
        std::vector<Item> items;
        EventLog expected;
    };
    // In the "layer before z" case, layer 0 holds d at 30 and b at -10, and layer 1 holds c at 20
    // and a at 10. Each layer is drawn from the larger z down, giving d, b, c, a.
    const Case cases[] = {
        {"same layer: larger z first", {{"near", 0, -10}, {"far", 0, 50}, {"mid", 0, 0}},
         {"draw:far", "draw:mid", "draw:near"}},
        {"lower layer first whatever the z", {{"top", 2, 500}, {"bottom", 0, -500}, {"middle", 1, 1000}},
         {"draw:bottom", "draw:middle", "draw:top"}},
        {"layer before z", {{"a", 1, 10}, {"b", 0, -10}, {"c", 1, 20}, {"d", 0, 30}},
         {"draw:d", "draw:b", "draw:c", "draw:a"}},
        {"negative layers", {{"x", -5, 0}, {"y", 0, 0}}, {"draw:x", "draw:y"}},
    };
    for (const Case& c : cases) {
        // Render draws the whole tree, so the objects of the previous case have to go first.
        root->GetHierarchy().DeleteChildren();
        for (const Item& i : c.items)
            Drawable(i.name, root, i.layer, i.z);
        sm->Update(0);
        log.clear();
        sm->Render();
        EXPECT_EQ(Draws(), c.expected) << c.what;
    }
}

TEST_F(SceneManagerTest, RenderOrderUsesWorldZAndKeepsEqualKeys)
{
    cObject* group = new cObject("group", root);
    group->GetTransform().SetLocal(Translation(0, 0, 100));
    Drawable("inside", group, 0, 0);     // world z 100
    Drawable("outside", root, 0, 50);    // world z 50
    Drawable("twin1", root, 0, 100);     // equal keys with "inside"
    sm->Update(0);
    sm->Render();
    EventLog draws = Draws();
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[2], "draw:outside");
    // "inside" and "twin1" share layer 0 and world z 100, and their order is not fixed. Sorting
    // the two names makes the check accept either order, while "outside" must still come last.
    std::sort(draws.begin(), draws.begin() + 2);
    EXPECT_EQ(draws[0], "draw:inside");
    EXPECT_EQ(draws[1], "draw:twin1");
}

TEST_F(SceneManagerTest, NaNDepthNeverBreaksTheSort)
{
    // Enough entries for the sort to leave its small-range path.
    const int count = 64;
    for (int i = 0; i < count; ++i) {
        // Every fifth object, 13 of the 64, has no valid depth. The others get distinct, shuffled
        // values: i = 1, 2, 3 give 37, 74, 10. A plain comparison with NaN is false both ways,
        // which breaks the strict ordering std::sort requires, so the render order has to treat
        // NaN as a case of its own.
        const float z = (i % 5 == 0) ? NAN : static_cast<float>((i * 37) % 101);
        Drawable("o" + std::to_string(i), root, i % 3, z);
    }
    sm->Update(0);
    sm->Render();
    const cRenderList& list = sm->GetRenderList();
    ASSERT_EQ(list.size(), static_cast<size_t>(count));
    ASSERT_EQ(Draws().size(), static_cast<size_t>(count));
    // A sort with an inconsistent comparison can duplicate one entry and lose another while the
    // size stays the same. 64 different pointers prove that the list still holds every object.
    std::set<const cObject*> unique;
    for (size_t i = 0; i < list.size(); ++i) {
        unique.insert(list[i].first);
        if (i == 0)
            continue;
        const cObject* a = list[i - 1].first;
        const cObject* b = list[i].first;
        ASSERT_LE(a->GetLayer(), b->GetLayer()) << i;
        if (a->GetLayer() != b->GetLayer())
            continue;
        const float za = a->GetTransform().GetWorldZ(), zb = b->GetTransform().GetWorldZ();
        // Not-a-number depths come first in their layer, then far to near.
        EXPECT_FALSE(std::isnan(zb) && !std::isnan(za)) << i;
        if (!std::isnan(za) && !std::isnan(zb)) {
            EXPECT_GE(za, zb) << i;
        }
    }
    EXPECT_EQ(unique.size(), static_cast<size_t>(count));
}

TEST_F(SceneManagerTest, AlphaCutOffAndJustShownKeepObjectsOutOfTheRenderList)
{
    cObject* faded = Drawable("faded", root, 0, 0);
    Drawable("fadedChild", faded, 0, 0);
    // The first component is the alpha. An alpha of 0.0001 keeps the object out of the list and
    // 0.001 keeps it in, so the limit lies between these two. fadedChild sets no colour itself and
    // goes with its parent.
    const colour cut(0.0001f, 1, 1, 1);
    faded->GetTransform().SetColor(cut);
    cObject* faint = Drawable("faint", root, 0, 0);
    const colour kept(0.001f, 1, 1, 1);
    faint->GetTransform().SetColor(kept);
    sm->Update(0);
    sm->Render();
    EXPECT_EQ(Draws(), EventLog{"draw:faint"});

    // Shown after the update walk has passed it: drawn from the next frame on.
    cObject* late = Drawable("late", root, 0, 0);
    late->SetVisible(false);
    LogObject* shower = new LogObject("shower", root, &log);
    // late was created before shower, so the update walk reaches it while it is still hidden.
    // Later updates call SetVisible(true) again on a visible object, which must not delay its
    // drawing any further.
    shower->onUpdate = [late] { late->SetVisible(true); };
    sm->Update(0);
    log.clear();
    sm->Render();
    EXPECT_EQ(Draws(), EventLog{"draw:faint"});
    sm->Update(0);
    log.clear();
    sm->Render();
    // Only the count is checked: faint and late have the same layer and z, so either may be drawn
    // first.
    EXPECT_EQ(Draws().size(), 2u);
}

TEST_F(SceneManagerTest, CameraAppliedOnlyWhenItChanges)
{
    // Objects collected before any camera object go with no camera.
    Drawable("free", root, 0, 0);
    CameraObject* first = new CameraObject("first", root, Camera(1));
    Drawable("a", first, 1, 30);
    Drawable("b", first, 1, 20);
    CameraObject* second = new CameraObject("second", root, Camera(2));
    Drawable("c", second, 2, 10);
    // Collected after the second camera object: goes with camera 2, but on
    // layer 1 it is drawn between a and b.
    Drawable("d", root, 1, 25);
    sm->Update(0);
    sm->Render();
    EXPECT_EQ(Draws(), (EventLog{"draw:free", "draw:a", "draw:d", "draw:b", "draw:c"}));
    // "free" has no camera, so nothing is applied for it. Then a needs camera 1, d camera 2, b
    // camera 1 again and c camera 2, which makes four changes for five draws.
    EXPECT_EQ(g_applied, (std::vector<const cCamera*>{Camera(1), Camera(2), Camera(1), Camera(2)}));

    // Each pass starts with no camera applied.
    root->FindChild("d")->SetLayer(3);
    g_applied.clear();
    sm->Render();
    EXPECT_EQ(g_applied, (std::vector<const cCamera*>{Camera(1), Camera(2)}));
    g_applied.clear();
    sm->Render();
    EXPECT_EQ(g_applied, (std::vector<const cCamera*>{Camera(1), Camera(2)}));
}

TEST_F(SceneManagerTest, UpdateDeletesThenAttachesThenUpdatesThenRefreshes)
{
    LogObject* old = new LogObject("old", root, &log);
    old->SetEventHandler("on_delete", Handler([this](cObject*) { log.push_back("deleted:old"); }));
    sm->DeleteLater(old);
    LogObject* fresh = new LogObject("fresh", nullptr, &log);
    fresh->GetTransform().SetLocal(Translation(0, 0, 7));
    sm->ReparentLater(fresh, root, Handler([this](cObject*) { log.push_back("attached:fresh"); }));
    sm->Update(0);
    // There is no "update:old", because the deletion comes before the update walk. fresh is
    // attached early enough to be updated in the same call.
    EXPECT_EQ(log, (EventLog{"deleted:old", "attached:fresh", "update:fresh"}));
    EXPECT_FLOAT_EQ(fresh->GetTransform().GetWorldZ(), 7);
}

// ---- Types ----

TEST_F(SceneManagerTest, TypeNumbersOfTheEngineAndTheGame)
{
    cSceneManager::ObjectFactory& factory = sm->GetObjectFactory();
    // The array index is the expected type number, so the order of these names is part of what is
    // tested. A type inserted anywhere but at the end shifts the numbers of those after it.
    const char* engine[] = {"object", "geometry", "button", "text", "flash", "slider",
                            "checkbox", "render_target", "psystem", "editbox", "button_text", "menu_item"};
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(factory.GetTypeNumber(engine[i]), i) << engine[i];
    }
    sm->RegisterObjectType("object", &CreateObject); // taken: no new number
    sm->RegisterObjectType("light", &CreateObject);
    sm->RegisterObjectType("inventory", &CreateObject);
    sm->RegisterObjectType("character", &CreateObject);
    EXPECT_EQ(factory.GetTypeNumber("light"), 12);
    EXPECT_EQ(factory.GetTypeNumber("inventory"), 13);
    EXPECT_EQ(factory.GetTypeNumber("character"), 14);
    EXPECT_EQ(factory.GetCount(), 15);

    cObject* made = sm->CreateObject("object", "made", root);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetParent(), root);
    EXPECT_STREQ(made->GetTypeName(), "object");
    // An unknown type gives null and leaves the parent alone, as the child list below confirms.
    EXPECT_EQ(sm->CreateObject("no_such_type", "x", root), nullptr);
    EXPECT_EQ(ChildNames(root), std::vector<std::string>{"made"});
}

TEST_F(SceneManagerTest, DestroyingTheManagerDeletesTheTreeButNotPendingObjects)
{
    int deleted = 0;
    auto count = Handler([&deleted](cObject*) { ++deleted; });
    cObject* inTree = new cObject("inTree", root);
    (new cObject("child", inTree))->SetEventHandler("on_delete", count);
    inTree->SetEventHandler("on_delete", count);
    inTree->SetCapture(true);
    // When the manager goes, inTree is at once in the tree, the capture list and the delete-later
    // list, and is also the target of a re-parent record. It must still be deleted exactly once,
    // so the count of 2 is inTree and its child.
    sm->DeleteLater(inTree);
    cObject* pending = new cObject("pending", nullptr);
    pending->SetEventHandler("on_delete", count);
    sm->ReparentLater(pending, inTree, cObjectHandler());

    DeleteAllSingletons();
    EXPECT_FALSE(cSceneManager::HasInstance());
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(pending->GetParent(), nullptr);
    delete pending; // belongs to whoever queued it; no manager is touched
    EXPECT_EQ(deleted, 3);
    // Deleting an object after the manager is gone must not bring a new manager into being through
    // GetInstance.
    EXPECT_FALSE(cSceneManager::HasInstance());
}

// ---- The device's camera ----

TEST(SceneManagerDevice, RenderPassAppliesRealCamerasToTheDevice)
{
    // A plain TEST without the fixture, so RecordCamera is not installed and the manager's own way
    // of applying cameras reaches the device.
    cSceneManager* sm = cSceneManager::GetInstance();
    cObject* root = sm->GetRoot();
    cCamera near;
    near.SetOrtho(0, 0, 1024, 768, 1, 2000);
    near.SetView(Translation(0, 0, -1800));
    cCamera overlay;
    overlay.SetOrtho(0, 0, 1024, 768, 1, 2000);
    overlay.SetView(Translation(0, 0, -1000));

    EventLog log;
    CameraObject* scene = new CameraObject("scene", root, &near);
    cObject* a = new cObject("a", scene);
    a->SetVisual(new FakeVisual(a, &log));
    CameraObject* top = new CameraObject("top", root, &overlay);
    top->SetLayer(5);
    cObject* b = new cObject("b", top);
    b->SetVisual(new FakeVisual(b, &log));
    // b on layer 5 is drawn after a on layer 0, which makes overlay the last camera applied.
    b->SetLayer(5);
    sm->Update(0);

    sm->Render();
    EXPECT_EQ(Filter(log, "draw:"), (EventLog{"draw:a", "draw:b"}));
    // The last camera applied is the device's current one, with its view and
    // projection in the device-wide product.
    EXPECT_EQ(cGraphics::GetInstance()->GetCurrentCamera(), &overlay);
    // The order matters in a matrix product: view on the left, projection on the right.
    const matrix expected = MatrixProduct(overlay.GetView(), overlay.GetProjection());
    EXPECT_EQ(cGraphics::GetViewProjection(), expected);

    // Only the scene camera left: it becomes the current one.
    delete top;
    sm->Render();
    EXPECT_EQ(cGraphics::GetInstance()->GetCurrentCamera(), &near);
    // The tree goes before the cameras it names.
    DeleteAllSingletons();
}

// ---- Work for the main thread ----

TEST_F(SceneManagerTest, WorkQueuedFromFourThreadsRunsInTheNextUpdateOnTheMainThreadInEachThreadsOrder)
{
    constexpr int kThreads = 4;
    constexpr int kItems = 200;
    const std::thread::id mainThread = std::this_thread::get_id();
    // A plain vector without a lock. That holds only because queued work runs inside sm->Update on
    // the main thread; offMain counts any item that runs elsewhere.
    std::vector<std::pair<int, int>> ran;  // (thread, item) as run
    std::atomic<int> offMain{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is copied because the loop variable changes while the threads run. The references stay
        // valid, since all threads are joined and all work has run before the test ends.
        threads.emplace_back([&, t] {
            for (int i = 0; i < kItems; ++i) {
                sm->RunLater([&, t, i] {
                    if (std::this_thread::get_id() != mainThread)
                        ++offMain;
                    ran.emplace_back(t, i);
                });
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_TRUE(ran.empty()) << "nothing runs before the update";
    EXPECT_EQ(sm->GetRunLaterCount(), size_t(kThreads * kItems));

    sm->Update(0.0f);
    EXPECT_EQ(offMain.load(), 0);
    ASSERT_EQ(ran.size(), size_t(kThreads * kItems));
    // next[t] is the item expected from thread t. Threads may interleave freely: (0,0), (1,0),
    // (0,1) passes, while (0,1) before (0,0) fails.
    std::vector<int> next(kThreads, 0);
    for (const auto& [t, i] : ran) {
        EXPECT_EQ(i, next[t]) << "thread " << t << " out of order";
        // Set from i rather than counted up, so that one misplaced item does not make every later
        // item of its thread fail too.
        next[t] = i + 1;
    }
    EXPECT_EQ(sm->GetRunLaterCount(), 0u);
}

TEST_F(SceneManagerTest, WorkQueuedByQueuedWorkWaitsForTheNextUpdate)
{
    std::vector<std::string> ran;
    sm->RunLater([&] {
        ran.push_back("first");
        // Held back until the next update, so work that queues itself again runs once per update
        // and cannot keep a single update from finishing.
        sm->RunLater([&] { ran.push_back("second"); });
    });
    sm->Update(0.0f);
    EXPECT_EQ(ran, std::vector<std::string>({"first"}));
    sm->Update(0.0f);
    EXPECT_EQ(ran, std::vector<std::string>({"first", "second"}));
}

// ---- Weak handles ----

TEST_F(SceneManagerTest, EveryWatchOfADeletedObjectReadsNullAndAWatchOfALiveOneReachesIt)
{
    cObject* door = new cObject("door", root);
    cObject* key = new cObject("key", root);
    // The three watches take door by constructor, by assignment and by Reset. All of them must be
    // cleared when it is deleted, whichever way they were set.
    cObjectWatch<cObject> a(door), b, c;
    b = door;
    c.Reset(door);
    // The control: deleting door must leave a watch on another object untouched.
    cObjectWatch<cObject> keyWatch(key);
    EXPECT_EQ(a.Get(), door);
    EXPECT_EQ(b->GetName(), "door");
    EXPECT_TRUE(c);

    sm->DeleteLater(door);
    sm->Update(0.0f);
    EXPECT_EQ(a.Get(), nullptr);
    EXPECT_EQ(b.Get(), nullptr);
    EXPECT_FALSE(c);
    EXPECT_EQ(keyWatch.Get(), key);

    // A child goes with its parent.
    cObject* ring = new cObject("ring", key);
    cObjectWatch<cObject> ringWatch(ring);
    // A direct delete clears watches just as the delete-later list does, including the watch on
    // the child that goes along.
    delete key;
    EXPECT_EQ(keyWatch.Get(), nullptr);
    EXPECT_EQ(ringWatch.Get(), nullptr);
    EXPECT_EQ(cObjectWatch<cObject>().Get(), nullptr);
}

TEST_F(SceneManagerTest, AWatchTakenInsideTheDeleteHandlerReadsNull)
{
    cObject* box = new cObject("box", root);
    cObjectWatch<cObject> late;
    // The handler gets a pointer that is still usable, but the object is already on its way out. A
    // watch set now outlives it, so it must not keep the address.
    box->SetEventHandler("on_delete", Handler([&](cObject* o) { late = o; }));
    delete box;
    EXPECT_EQ(late.Get(), nullptr);
}
