// The object tree on its own: links and lookups, events, properties and the
// visibility rules, transforms and colours, the update, input and collect
// walks, picking, and the destruction order.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <memory>

#include "engine/scene/cObject.h"
#include "engine/scene/cSceneManager.h"
#include "scene_support.h"

namespace {

std::vector<std::string> Names(const std::vector<cObject*>& objects)
{
    std::vector<std::string> out;
    for (cObject* o : objects)
        out.push_back(o->GetName());
    return out;
}

// The names in list order, so comparing the result checks both which children there are and how
// they are ordered.
std::vector<std::string> ChildNames(const cObject& o)
{
    return Names(o.GetHierarchy().GetChildren());
}

// Takes alpha first, the order in which colour itself is written in these tests.
void ExpectColour(const colour& c, float a, float r, float g, float b)
{
    EXPECT_FLOAT_EQ(c.a, a);
    EXPECT_FLOAT_EQ(c.r, r);
    EXPECT_FLOAT_EQ(c.g, g);
    EXPECT_FLOAT_EQ(c.b, b);
}

// Compares all 16 elements with a tolerance, as matrices that went through an inverse or a product
// differ in the last digits.
void ExpectMatrixNear(const matrix& a, const matrix& b)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            EXPECT_NEAR(a.m[r][c], b.m[r][c], 1e-4f) << "row " << r << " column " << c;
        }
}

} // namespace

// ---- Colours ----

TEST(ObjectTree, CombinedColourIsComponentMinimumDownTheTree)
{
    struct Case {
        colour parent, child, expected;
    };
    // Each component is judged alone. In the third row the parent gives the minimum for alpha and
    // red and the child for blue, with green tied at 0.3, so the result is neither of the two
    // colours.
    const Case cases[] = {
        {{0.5f, 1, 1, 1}, {1, 1, 0.5f, 1}, {0.5f, 1, 0.5f, 1}},
        {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}},
        {{0.2f, 0.3f, 0.4f, 0.5f}, {0.5f, 0.4f, 0.3f, 0.2f}, {0.2f, 0.3f, 0.3f, 0.2f}},
        {{0, 1, 1, 1}, {1, 0, 1, 1}, {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        cObject parent("parent", nullptr);
        cObject* child = new cObject("child", &parent);
        parent.GetTransform().SetColor(c.parent);
        child->GetTransform().SetColor(c.child);
        // Combined colours are worked out in this walk, not when a colour is set. Without it the
        // child would still have its initial combined colour.
        parent.RefreshTransforms();
        const colour& got = child->GetTransform().GetCombinedColor();
        ExpectColour(got, c.expected.a, c.expected.r, c.expected.g, c.expected.b);
    }
}

TEST(ObjectTree, ColourChangeReachesGrandchildOnlyAtRefresh)
{
    cObject root("root", nullptr);
    cObject* child = new cObject("child", &root);
    cObject* grandchild = new cObject("grandchild", child);
    const colour half(0.5f, 1, 1, 1);
    root.GetTransform().SetColor(half);
    // The root's own colour has changed, but the combined colours below are those of the last
    // refresh or, as here, the initial ones.
    ExpectColour(grandchild->GetTransform().GetCombinedColor(), 1, 1, 1, 1);
    root.RefreshTransforms();
    ExpectColour(grandchild->GetTransform().GetCombinedColor(), 0.5f, 1, 1, 1);
    // A detached object draws with its own colour.
    grandchild->SetParent(nullptr, false);
    // Detaching alone does not recompute the combined colour. The refresh must run on the object
    // itself, as the root's walk no longer reaches it.
    grandchild->RefreshTransforms();
    ExpectColour(grandchild->GetTransform().GetCombinedColor(), 1, 1, 1, 1);
    // It has no parent to delete it any more, so the test has to.
    delete grandchild;
}

// ---- Render collection ----

TEST(ObjectTree, AlphaCutOffSkipsWholeSubtree)
{
    struct Case {
        float childAlpha;
        bool collected;
    };
    // The limit of 0.0001 itself is still cut off, and 0.00011 is the first value here that is
    // drawn. Negative alpha is cut as well.
    const Case cases[] = {
        {0.0001f, false}, {0.0f, false}, {-1.0f, false}, {0.00011f, true}, {1.0f, true},
    };
    for (const Case& c : cases) {
        cObject root("root", nullptr);
        cObject* child = new cObject("child", &root);
        cObject* grandchild = new cObject("grandchild", child);
        // These objects have no visual, so the flag is what makes them candidates for the list.
        // The root has neither and is not expected in it.
        child->SetCollectFlag(true);
        grandchild->SetCollectFlag(true);
        const colour childColour(c.childAlpha, 1, 1, 1);
        child->GetTransform().SetColor(childColour);
        // The grandchild's own alpha is 1, so when it is missing, its parent's alpha is the
        // reason.
        const colour opaque(1, 1, 1, 1);
        grandchild->GetTransform().SetColor(opaque);
        root.RefreshTransforms();

        cRenderList list;
        const cCamera* holder = nullptr;
        root.CollectRenderList(list, &holder);
        std::vector<cObject*> got;
        for (auto& [object, camera] : list)
            got.push_back(object);
        // The names are compared in order, so this also shows that a parent is listed before its
        // children.
        if (c.collected)
            EXPECT_EQ(Names(got), (std::vector<std::string>{"child", "grandchild"})) << "alpha " << c.childAlpha;
        else
            EXPECT_TRUE(got.empty()) << "alpha " << c.childAlpha;
    }
}

TEST(ObjectTree, NotANumberAlphaIsNeverDrawn)
{
    cObject lone("lone", nullptr);
    lone.SetCollectFlag(true);
    // Every comparison with NaN is false. A cut-off written as "skip if alpha <= limit" would let
    // this object through, so the test has to be one that NaN fails.
    const colour broken(NAN, 1, 1, 1);
    lone.GetTransform().SetColor(broken);
    lone.RefreshTransforms();
    cRenderList list;
    const cCamera* holder = nullptr;
    lone.CollectRenderList(list, &holder);
    EXPECT_TRUE(list.empty());
}

TEST(ObjectTree, CollectTakesVisualOrFlaggedVisibleObjectsWithTheHeldCamera)
{
    EventLog log;
    cObject root("root", nullptr);
    cObject* plain = new cObject("plain", &root);       // neither visual nor flag: not itself
    // Its parent is not collected itself but is visible, so the walk must still go through it.
    cObject* underPlain = new cObject("underPlain", plain);
    underPlain->SetVisual(new FakeVisual(underPlain, &log));
    cObject* flagged = new cObject("flagged", &root);
    flagged->SetCollectFlag(true);
    cObject* hidden = new cObject("hidden", &root);
    hidden->SetCollectFlag(true);
    hidden->SetVisible(false);
    cObject* shown = new cObject("shown", &root);      // hidden, then shown: just shown
    shown->SetCollectFlag(true);
    shown->SetVisible(false);
    shown->SetVisible(true);

    // The walk only carries the camera pointer into the list, so any distinct address will do. It
    // is compared afterwards and never read through here.
    static const char cameraTag = 0;
    const cCamera* holder = reinterpret_cast<const cCamera*>(&cameraTag);
    cRenderList list;
    root.CollectRenderList(list, &holder);
    ASSERT_EQ(list.size(), 2u);
    // The list follows the tree order. Root and plain are left out for want of a visual or a flag,
    // hidden for its visibility, and shown because it has not been updated since it turned
    // visible.
    EXPECT_EQ(list[0].first, underPlain);
    EXPECT_EQ(list[1].first, flagged);
    EXPECT_EQ(list[0].second, holder);
    EXPECT_EQ(list[1].second, holder);
}

TEST(ObjectTree, DrawTreeDrawsVisibleNotJustShownInListOrder)
{
    EventLog log;
    cObject root("root", nullptr);
    root.SetVisual(new FakeVisual(&root, &log));
    const char* names[] = {"a", "b", "c", "d"};
    for (const char* n : names) {
        cObject* o = new cObject(n, &root);
        o->SetVisual(new FakeVisual(o, &log));
    }
    // One object stays hidden and the next is hidden and shown again. Neither is drawn: "b" is not
    // visible, and "c" is just shown until its next update.
    root.FindChild("b")->SetVisible(false);
    root.FindChild("c")->SetVisible(false);
    root.FindChild("c")->SetVisible(true);
    // DrawTree has no alpha test.
    const colour clear(0, 1, 1, 1);
    root.FindChild("d")->GetTransform().SetColor(clear);
    root.RefreshTransforms();
    root.DrawTree();
    // "d" is drawn with an alpha of 0, which CollectRenderList would have cut off.
    EXPECT_EQ(log, (EventLog{"draw:root", "draw:a", "draw:d"}));
}

// ---- Visibility ----

TEST(ObjectTree, JustShownRuleDecidesTheFirstFrameDrawn)
{
    // X starts hidden; it is shown during the update by the sibling before it,
    // by the sibling after it, or it is already visible and shown again.
    enum class Shower { Earlier, Later, AlreadyVisible };
    struct Case {
        Shower shower;
        bool updatedThisFrame;
        bool drawnThisFrame;
    };
    const Case cases[] = {
        {Shower::Earlier, true, true},
        {Shower::Later, false, false},
        {Shower::AlreadyVisible, true, true},
    };
    for (const Case& c : cases) {
        EventLog log;
        cObject root("root", nullptr);
        LogObject* a = new LogObject("a", &root, &log);
        LogObject* x = new LogObject("x", &root, &log);
        LogObject* b = new LogObject("b", &root, &log);
        // X needs a visual to be collected at all. It gets no log, so the only entries with its
        // name come from the object itself.
        x->SetVisual(new FakeVisual(x, nullptr));
        if (c.shower != Shower::AlreadyVisible) {
            x->SetVisible(false);
            EXPECT_FALSE(x->IsJustShown());
        }
        (c.shower == Shower::Later ? b : a)->onUpdate = [x] { x->SetVisible(true); };

        // Shown by a, x is still ahead in the walk, is updated, loses the just-shown mark and is
        // drawn. Shown by b, x was already passed while hidden, so it keeps the mark and is left
        // out of this frame.
        root.Update(0.1f);
        root.RefreshTransforms();
        cRenderList list;
        const cCamera* holder = nullptr;
        root.CollectRenderList(list, &holder);

        // Taken before the second update below, which adds an entry for x in every case.
        const bool updated = std::count(log.begin(), log.end(), "update:x") == 1;
        EXPECT_EQ(updated, c.updatedThisFrame) << static_cast<int>(c.shower);
        EXPECT_EQ(list.size() == 1, c.drawnThisFrame) << static_cast<int>(c.shower);

        // The next frame draws it in every case.
        root.Update(0.1f);
        list.clear();
        root.CollectRenderList(list, &holder);
        EXPECT_EQ(list.size(), 1u);
    }
}

TEST(ObjectTree, HidingClearsJustShownAndReShowingVisibleKeepsItClear)
{
    cObject o("o", nullptr);
    // A new object is visible already, so this is no change and leaves no mark. Only the step from
    // hidden to visible sets it.
    o.SetVisible(true);
    EXPECT_FALSE(o.IsJustShown());
    o.SetVisible(false);
    o.SetVisible(true);
    EXPECT_TRUE(o.IsJustShown());
    o.SetVisible(true);
    EXPECT_TRUE(o.IsJustShown()) << "still not updated since it turned visible";
    // Hiding takes the mark away, so a hidden object never counts as just shown.
    o.SetVisible(false);
    EXPECT_FALSE(o.IsJustShown());
    EXPECT_FALSE(o.IsVisible());
}

TEST(ObjectTree, SetEnabledAlwaysResetsInput)
{
    EventLog log;
    LogObject o("o", nullptr, &log);
    // The object is enabled to begin with, so the first call changes nothing and still resets. So
    // does the second of the two disabling calls.
    o.SetEnabled(true);
    o.SetEnabled(false);
    o.SetEnabled(false);
    EXPECT_EQ(log, (EventLog{"reset:o", "reset:o", "reset:o"}));
    EXPECT_FALSE(o.IsEnabled());
}

// ---- Transforms ----

TEST(ObjectTree, WorldIsLocalTimesParentWorld)
{
    cObject root("root", nullptr);
    root.GetTransform().SetLocal(Translation(10, 20, 30));
    cObject* child = new cObject("child", &root);
    matrix scale;
    MatrixScaling(scale, 2, 2, 2);
    // Scale first, then move: the translation (1, 2, 3) is not doubled. In the other order it
    // would be (2, 4, 6).
    child->GetTransform().SetLocal(scale * Translation(1, 2, 3));
    root.RefreshTransforms();
    // (0, 0, 0) -> scaled -> (1, 2, 3) -> (11, 22, 33).
    const matrix& w = child->GetTransform().GetWorld();
    EXPECT_FLOAT_EQ(w.m[3][0], 11);
    EXPECT_FLOAT_EQ(w.m[3][1], 22);
    EXPECT_FLOAT_EQ(w.m[3][2], 33);
    // The scale comes through the product unchanged, as the parent only translates.
    EXPECT_FLOAT_EQ(w.m[0][0], 2);
    EXPECT_FLOAT_EQ(child->GetTransform().GetWorldZ(), 33);
}

TEST(ObjectTree, ReparentWithAndWithoutKeepingTheWorldMatrix)
{
    struct Case {
        // If true, the local matrix is recomputed for the new parent: (11, 2, 3) under B becomes
        // (5.5, -49, 1.5). If false, the local matrix stays and B moves the child: (1, 2, 3) x 2 +
        // (0, 100, 0) = (2, 104, 6).
        bool keepWorld;
        vector3 worldAfterRefresh;
    };
    // Child local (1, 2, 3) under A at (10, 0, 0): world (11, 2, 3). B is at
    // (0, 100, 0) scaled by 2.
    const Case cases[] = {
        {true, {11, 2, 3}},
        {false, {2, 104, 6}},
    };
    for (const Case& c : cases) {
        cObject root("root", nullptr);
        cObject* a = new cObject("a", &root);
        cObject* b = new cObject("b", &root);
        a->GetTransform().SetLocal(Translation(10, 0, 0));
        matrix scale;
        MatrixScaling(scale, 2, 2, 2);
        b->GetTransform().SetLocal(scale * Translation(0, 100, 0));
        cObject* child = new cObject("child", a);
        child->GetTransform().SetLocal(Translation(1, 2, 3));
        // World matrices are only current after a refresh, and keeping the world matrix depends on
        // those of the child and of the new parent.
        root.RefreshTransforms();
        const matrix before = child->GetTransform().GetWorld();

        ASSERT_TRUE(child->SetParent(b, c.keepWorld));
        EXPECT_EQ(child->GetParent(), b);
        // The child has left the old list, so it is never in two lists, and only one parent will
        // delete it.
        EXPECT_EQ(ChildNames(*a), std::vector<std::string>{});
        // The world matrix does not move before the next refresh either way.
        ExpectMatrixNear(child->GetTransform().GetWorld(), before);

        root.RefreshTransforms();
        const matrix& w = child->GetTransform().GetWorld();
        EXPECT_NEAR(w.m[3][0], c.worldAfterRefresh.x, 1e-4f) << c.keepWorld;
        EXPECT_NEAR(w.m[3][1], c.worldAfterRefresh.y, 1e-4f) << c.keepWorld;
        EXPECT_NEAR(w.m[3][2], c.worldAfterRefresh.z, 1e-4f) << c.keepWorld;
    }
}

TEST(ObjectTree, SetWorldMatrixDerivesLocalFromParentInverse)
{
    cObject parent("parent", nullptr);
    matrix scale;
    MatrixScaling(scale, 4, 4, 4);
    parent.GetTransform().SetLocal(scale * Translation(8, 0, 0));
    cObject* child = new cObject("child", &parent);
    // SetWorldMatrix works with the parent's world matrix, so that must be up to date before the
    // call.
    parent.RefreshTransforms();
    child->GetTransform().SetWorldMatrix(Translation(12, 4, 0));
    // local x parent world = world: local translation ((12 - 8) / 4, 4 / 4, 0), scale 1 / 4.
    const matrix& local = child->GetTransform().GetLocal();
    EXPECT_NEAR(local.m[3][0], 1, 1e-5f);
    EXPECT_NEAR(local.m[3][1], 1, 1e-5f);
    EXPECT_NEAR(local.m[0][0], 0.25f, 1e-6f);
    // Multiplies the derived local matrix by the parent again. Getting the requested world matrix
    // back shows that the two steps are inverse to each other.
    parent.RefreshTransforms();
    ExpectMatrixNear(child->GetTransform().GetWorld(), Translation(12, 4, 0));
}

TEST(ObjectTree, InverseWorldCacheFollowsRefreshAndSurvivesSingularMatrix)
{
    cObject o("o", nullptr);
    o.GetTransform().SetLocal(Translation(5, 0, 0));
    o.RefreshTransforms();
    // The refresh does not compute the inverse. It only marks the old one as out of date, and the
    // first GetInverseWorld does the work and keeps the result.
    EXPECT_FALSE(o.GetTransform().IsInverseValid());
    EXPECT_FLOAT_EQ(o.GetTransform().GetInverseWorld().m[3][0], -5);
    EXPECT_TRUE(o.GetTransform().IsInverseValid());
    o.GetTransform().SetLocal(Translation(7, 0, 0));
    o.RefreshTransforms();
    // An inverse kept from before the second refresh would still give -5.
    EXPECT_FLOAT_EQ(o.GetTransform().GetInverseWorld().m[3][0], -7);
    // A scale of 0 cannot be inverted: the identity, never garbage.
    matrix zero;
    MatrixScaling(zero, 0, 0, 0);
    o.GetTransform().SetLocal(zero);
    o.RefreshTransforms();
    ExpectMatrixNear(o.GetTransform().GetInverseWorld(), IdentityMatrix);
}

TEST(ObjectTree, LayerReachesEveryDescendant)
{
    cObject root("root", nullptr);
    cObject* a = new cObject("a", &root);
    cObject* b = new cObject("b", a);
    cObject* c = new cObject("c", &root);
    // Takes effect at once, without a refresh. It goes down from a to b, but neither up to root
    // nor across to c.
    a->SetLayer(60);
    EXPECT_EQ(a->GetLayer(), 60);
    EXPECT_EQ(b->GetLayer(), 60);
    EXPECT_EQ(c->GetLayer(), 0);
    EXPECT_EQ(root.GetLayer(), 0);
}

// ---- Links and lookups ----

TEST(ObjectTree, FindByPathTakesTheFirstChildOfAName)
{
    cObject root("root", nullptr);
    // This first "a" has no children. It stands before the one with a "b" to show that a path does
    // not go back and try the next child of the same name.
    new cObject("a", &root);
    cObject* a2 = new cObject("a", &root);
    new cObject("b", a2);
    cObject* c = new cObject("c", &root);
    cObject* d = new cObject("d", c);
    cObject* e = new cObject("e", d);
    // An empty text is a name like any other, which gives paths with an empty part something to
    // find.
    cObject* cEmpty = new cObject("", c);
    cObject* rootEmpty = new cObject("", &root);
    cObject* x = new cObject("x", rootEmpty);

    struct Case {
        const char* path;
        cObject* expected;
    };
    // The path is cut at every "/", and an empty part is looked up as well: "/x" goes to the child
    // named "" and then to "x", and "" is one empty part. "c/d/e/f" fails because "e" has no
    // children.
    const Case cases[] = {
        {"a/b", nullptr},          // only the second "a" has a "b"
        {"a", root.GetHierarchy().GetChild(0)},
        {"c/d/e", e},
        {"c/d", d},
        {"c/", cEmpty},             // a trailing "/" looks for an empty name
        {"", rootEmpty},
        {"/x", x},
        {"c/d/e/f", nullptr},
        {"zz", nullptr},
        {"C", nullptr},             // names compare byte for byte
    };
    for (const Case& k : cases) {
        EXPECT_EQ(root.FindByPath(k.path), k.expected) << "path \"" << k.path << "\"";
    }
}

TEST(ObjectTree, CollectNumberedStopsAtTheFirstGap)
{
    cObject root("root", nullptr);
    // The list order is not the order of the numbers, so a result of item1, item2 shows that the
    // search goes by number.
    const char* names[] = {"item4", "item2", "item1", "itemx", "other3"};
    for (const char* n : names)
        new cObject(n, &root);

    struct Case {
        int first;
        std::vector<std::string> expected;
    };
    // From 1 the search takes item1 and item2, finds no item3 and stops, so item4 is not reached
    // although it exists. From 0 there is no item0, and nothing is added.
    const Case cases[] = {
        {1, {"keep", "item1", "item2"}},
        {0, {"keep"}},
        {2, {"keep", "item2"}},
        {4, {"keep", "item4"}},
        {-1, {"keep"}},
    };
    cObject keep("keep", nullptr);
    for (const Case& c : cases) {
        // Starts with one entry that must survive: the results are appended and the vector is not
        // cleared.
        std::vector<cObject*> out{&keep};
        root.GetHierarchy().CollectNumbered(out, "item", c.first);
        EXPECT_EQ(Names(out), c.expected) << "first " << c.first;
    }
}

TEST(ObjectTree, LookupsByProperty)
{
    cObject root("root", nullptr);
    const char* names[] = {"a", "b", "c", "d"};
    const char* kinds[] = {"key", "coin", "key", ""};
    for (int i = 0; i < 4; ++i) {
        cObject* o = new cObject(names[i], &root);
        // "d" gets no property at all, instead of one with an empty text. The row for "" relies on
        // that.
        if (*kinds[i])
            o->SetProperty("kind", kinds[i]);
    }
    struct Case {
        const char* value;
        const char* first;
        std::vector<std::string> all;
    };
    const Case cases[] = {
        {"key", "a", {"a", "c"}},
        {"coin", "b", {"b"}},
        {"", "d", {"d"}}, // a missing property reads as the empty text
        {"gem", nullptr, {}},
    };
    for (const Case& c : cases) {
        // The single lookup gives the first match in list order, and CollectByProperty below gives
        // all of them in the same order.
        cObject* found = root.GetHierarchy().FindChildByProperty("kind", c.value);
        if (c.first) {
            ASSERT_NE(found, nullptr) << c.value;
            EXPECT_EQ(found->GetName(), c.first);
        } else {
            EXPECT_EQ(found, nullptr) << c.value;
        }
        std::vector<cObject*> out;
        root.GetHierarchy().CollectByProperty(out, "kind", c.value);
        EXPECT_EQ(Names(out), c.all) << c.value;
    }
}

TEST(ObjectTree, MoveInParentChangesTheListAndIsHarmlessWithoutParent)
{
    cObject root("root", nullptr);
    new cObject("a", &root);
    cObject* b = new cObject("b", &root);
    new cObject("c", &root);

    // Starts a walk that nothing advances, only to see that moving a child ends it. A walk in
    // progress must not go on over a list whose order has changed.
    root.GetHierarchy().BeginWalk();
    // True moves to the front and false to the end, however far away that is: "b" goes from first
    // to last in one call below.
    b->MoveInParent(true);
    EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_FALSE(root.GetHierarchy().IsWalkValid());
    b->MoveInParent(false);
    EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"a", "c", "b"}));

    cObject lone("lone", nullptr);
    lone.MoveInParent(true);
    lone.MoveInParent(false);
    EXPECT_EQ(lone.GetParent(), nullptr);
    // Root has no parent either. Its own list of children must stay as it is.
    root.MoveInParent(true);
    EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"a", "c", "b"}));
}

TEST(ObjectTree, SetParentRefusesCycles)
{
    cObject root("root", nullptr);
    cObject* a = new cObject("a", &root);
    cObject* b = new cObject("b", a);
    cObject* c = new cObject("c", b);
    // C lies below a, so this link would make a ring that no longer hangs from root and that no
    // parent would ever delete. The call answers false and changes neither list.
    EXPECT_FALSE(a->SetParent(c, false));
    // An object under itself is the shortest ring, refused even when the world matrix is to be
    // kept.
    EXPECT_FALSE(a->SetParent(a, true));
    EXPECT_EQ(a->GetParent(), &root);
    EXPECT_EQ(ChildNames(*c), std::vector<std::string>{});
    // Setting the same parent again changes nothing, and the list is not touched.
    const uint64_t stamp = a->GetHierarchy().BeginWalk();
    // Answers true although nothing is done: the parent is the one asked for.
    EXPECT_TRUE(b->SetParent(a, false));
    EXPECT_TRUE(a->GetHierarchy().WalkStillValid(stamp));
    EXPECT_EQ(ChildNames(*a), std::vector<std::string>{"b"});
}

// ---- Events and properties ----

TEST(ObjectTree, EventHandlersAreStoredReplacedAndRaised)
{
    cObject o("o", nullptr);
    // The reference is to the stored entry, not to a copy. Handlers set later under the same name
    // appear in it, so it can be kept and raised again and again.
    cObjectHandler& clicked = o.CreateEvent("on_click");
    std::vector<std::string> calls;
    o.RaiseEvent(clicked); // no handler: nothing
    o.SetEventHandler("on_click", Handler([&](cObject* who) { calls.push_back("first " + who->GetName()); }));
    o.RaiseEvent(clicked);
    // Replaces the first handler instead of adding to it, so the raise that follows makes one
    // call, not two.
    o.SetEventHandler("on_click", Handler([&](cObject* who) { calls.push_back("second " + who->GetName()); }));
    o.RaiseEvent(clicked);
    EXPECT_EQ(calls, (std::vector<std::string>{"first o", "second o"}));
    EXPECT_TRUE(o.GetEventHandler("on_missing").IsEmpty());
}

// "on_delete" is every object's own event: its entry reads, replaces and
// raises like any other, and the object raises what it holds last.
TEST(ObjectTree, DeleteEventEntryIsOneEntryWhicheverWayItIsReached)
{
    std::vector<std::string> calls;
    auto* o = new cObject("o", nullptr);
    EXPECT_TRUE(o->GetEventHandler("on_delete").IsEmpty());
    cObjectHandler& entry = o->CreateEvent("on_delete");
    // Asking for an event that exists gives back the same entry, so references handed out earlier
    // stay good.
    EXPECT_EQ(&entry, &o->CreateEvent("on_delete"));
    o->SetEventHandler("on_delete", Handler([&](cObject*) { calls.push_back("set"); }));
    EXPECT_TRUE(o->GetEventHandler("on_delete") == entry);
    // Written through the reference, this takes the place of the handler set by name two steps
    // before, so "set" never appears in the calls.
    entry = Handler([&](cObject* who) { calls.push_back("entry " + who->GetName()); });
    o->RaiseEvent(o->GetEventHandler("on_delete"));
    // A name that only begins with "on_delete" is an event of its own and must not land in the
    // delete entry.
    o->SetEventHandler("on_deleted", Handler([&](cObject*) { calls.push_back("other"); }));
    EXPECT_FALSE(o->GetEventHandler("on_deleted") == entry);
    // Raises the event once more, after the raise by hand above, which makes two equal entries.
    delete o;
    EXPECT_EQ(calls, (std::vector<std::string>{"entry o", "entry o"}));
}

TEST(ObjectTree, HandlerMayReplaceItselfWhileRunning)
{
    cObject o("o", nullptr);
    cObjectHandler& event = o.CreateEvent("on_click");
    int replaced = 0;
    // The handler holds a copy of this pointer, and the test gives up its own below. The text then
    // lives only as long as the handler does.
    auto state = std::make_shared<std::string>("alive");
    o.SetEventHandler("on_click", Handler([&o, &replaced, state](cObject*) {
        // Overwrites the entry that is being raised. The raise must work on a copy of the handler
        // or keep it alive in some other way, or the captures used after this call would be gone.
        o.SetEventHandler("on_click", Handler([&replaced](cObject*) { ++replaced; }));
        // The running handler (and what it holds) must still exist here.
        EXPECT_EQ(*state, "alive");
    }));
    state.reset();
    o.RaiseEvent(event);
    // The first raise ran the outer handler, which only installed the inner one. This one runs the
    // inner one, so the count is 1.
    o.RaiseEvent(event);
    EXPECT_EQ(replaced, 1);
}

TEST(ObjectTree, PropertiesReadAsTextAndBoundValuesApplyAtOnce)
{
    cObject o("o", nullptr);
    EXPECT_EQ(o.GetProperty("missing"), "");
    EXPECT_FALSE(o.GetProperties().HasProperty("missing"));
    o.SetProperty("name", "value");
    EXPECT_EQ(o.GetProperty("name"), "value");
    // Wide text is stored and read back as UTF-8. The accented letter takes two bytes, so three
    // characters become five bytes.
    o.GetProperties().SetPropertyW("wide", u"\u00e9t\u00e9");
    EXPECT_EQ(o.GetProperty("wide"), "\xc3\xa9t\xc3\xa9");

    bool flag = false;
    // Ties the property to the variable's address. From here SetProperty writes straight into
    // flag, with no separate step to apply it.
    BindBoolVariable(o.GetProperties().GetValues(), "flag", &flag);
    struct Case {
        const char* text;
        bool value;
        const char* readBack;
    };
    // Only "1" and "true" count as true, and "yes" reads as false. The text read back is made from
    // the variable, so "1" returns as "true".
    const Case cases[] = {{"1", true, "true"}, {"false", false, "false"}, {"true", true, "true"}, {"yes", false, "false"}};
    for (const Case& c : cases) {
        o.SetProperty("flag", c.text);
        EXPECT_EQ(flag, c.value) << c.text;
        EXPECT_EQ(o.GetProperty("flag"), c.readBack) << c.text;
    }
}

// ---- Walks ----

TEST(ObjectTree, UpdateReachesVisualPlayerAndVisibleChildrenInOrder)
{
    EventLog log;
    LogObject root("root", nullptr, &log);
    root.SetVisual(new FakeVisual(&root, &log));
    // The control takes the player over, as the object does with its visual. The test keeps no
    // pointer to it.
    root.GetMotionControl().SetPlayer(new FakePlayer(&log, "root"));
    LogObject* a = new LogObject("a", &root, &log);
    LogObject* hidden = new LogObject("hidden", &root, &log);
    // Visible by its own flag, but the walk never gets past its hidden parent.
    new LogObject("under", hidden, &log);
    hidden->SetVisible(false);
    new LogObject("b", &root, &log);
    new LogObject("a1", a, &log);
    root.Update(0.1f);
    // The object itself comes first, then its visual, then its motion player, then the children,
    // depth first: "a1" comes before "b" although it was created later.
    EXPECT_EQ(log, (EventLog{"update:root", "visual:root", "motion:root", "update:a", "update:a1", "update:b"}));
}

TEST(ObjectTree, UpdateWalkStopsWhenAHandlerChangesTheList)
{
    struct Case {
        const char* what;
        // Gets the root and changes its child list while "b" is being updated, that is, in the
        // middle of the walk over that list.
        std::function<void(cObject& root)> change;
    };
    const Case cases[] = {
        {"delete a later sibling", [](cObject& root) { delete root.FindChild("c"); }},
        {"delete an earlier sibling", [](cObject& root) { delete root.FindChild("a"); }},
        {"add a child", [](cObject& root) { new cObject("new", &root); }},
        {"move to front", [](cObject& root) { root.FindChild("c")->MoveInParent(true); }},
        {"re-parent a later sibling", [](cObject& root) { root.FindChild("c")->SetParent(root.FindChild("a"), false); }},
    };
    for (const Case& c : cases) {
        // Declared before the root, so it is destroyed after it. The objects keep a pointer to
        // this log.
        EventLog log;
        cObject root("root", nullptr);
        new LogObject("a", &root, &log);
        LogObject* b = new LogObject("b", &root, &log);
        new LogObject("c", &root, &log);
        new LogObject("d", &root, &log);
        b->onUpdate = [&root, &c] { c.change(root); };
        root.Update(0.1f);
        // Whatever the change was, "b" is the last one updated. The walk does not try to find its
        // place in the changed list: the remaining siblings miss this frame and get their turn in
        // the next.
        EXPECT_EQ(Filter(log, "update:").back(), "update:b") << c.what;
        // Only "a" and "b" may be in the log, so "a" was not visited twice after a shift in the
        // list either.
        EXPECT_LE(log.size(), 2u) << c.what;
    }
}

TEST(ObjectTree, NestedWalkCannotHideAChangedList)
{
    // b's handler deletes d and then walks root's list again (an update of
    // the root from inside a handler); the outer walk must still stop.
    EventLog log;
    cObject root("root", nullptr);
    new LogObject("a", &root, &log);
    LogObject* b = new LogObject("b", &root, &log);
    new LogObject("c", &root, &log);
    new LogObject("d", &root, &log);
    bool nested = false;
    b->onUpdate = [&] {
        // Keeps the handler from doing its work again, should the walk inside it lead back here.
        if (nested)
            return;
        nested = true;
        delete root.FindChild("d");
        // This walk starts anew on the changed list and finishes properly. With a single valid
        // flag it would make the list look unchanged to the outer walk, which would go on to "c".
        // The outer walk has to compare its own stamp.
        root.ProcessInputTree(true); // a walk over root's list that runs to its end
    };
    root.Update(0.1f);
    EXPECT_EQ(Filter(log, "update:"), (EventLog{"update:a", "update:b"}));
}

TEST(ObjectTree, InputBlockingReachesDescendantsOnly)
{
    EventLog log;
    cObject root("root", nullptr);
    LogObject* a = new LogObject("a", &root, &log);
    new LogObject("a1", a, &log);
    LogObject* b = new LogObject("b", &root, &log);
    new LogObject("b1", b, &log);
    // An input handler that answers true blocks input for the objects below it. The sibling "b"
    // and its child still get theirs.
    a->inputResult = true;
    root.ProcessInputTree(false);
    EXPECT_EQ(Filter(log, "input:"), (EventLog{"input:a", "input:b", "input:b1"}));
    // Picking is not blocked: "a1" is still asked whether it is picked, although it gets no input.
    EXPECT_EQ(Filter(log, "pick:"), (EventLog{"pick:a", "pick:a1", "pick:b", "pick:b1"}));
}

TEST(ObjectTree, InputWalkSkipsInvisibleAndDisabledSubtrees)
{
    struct Case {
        bool visible, enabled;
    };
    const Case cases[] = {{false, true}, {true, false}, {false, false}};
    for (const Case& c : cases) {
        EventLog log;
        cObject root("root", nullptr);
        LogObject* a = new LogObject("a", &root, &log);
        new LogObject("a1", a, &log);
        new LogObject("b", &root, &log);
        a->SetVisible(c.visible);
        a->SetEnabled(c.enabled);
        // Removes the "reset" entry that SetEnabled has just written, so that only the input walk
        // is compared.
        log.clear();
        root.ProcessInputTree(false);
        // Neither "a" nor "a1" is even asked for a pick. For "b" the pick comes before the input.
        EXPECT_EQ(log, (EventLog{"pick:b", "input:b"})) << c.visible << c.enabled;
    }
}

TEST(ObjectTree, InputHandlerDeletingASiblingEndsTheWalk)
{
    EventLog log;
    cObject root("root", nullptr);
    LogObject* a = new LogObject("a", &root, &log);
    new LogObject("b", &root, &log);
    new LogObject("c", &root, &log);
    // Deletes the sibling that comes next, the one a walk would step to if it did not check the
    // list again.
    a->onInput = [&root] { delete root.FindChild("b"); };
    root.ProcessInputTree(false);
    EXPECT_EQ(Filter(log, "input:"), (EventLog{"input:a"}));
    // "c" is still in the tree. It got no input only because the walk ended after the change.
    EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"a", "c"}));
    // The next pass reaches every remaining sibling.
    log.clear();
    // The handler of "a" runs again, but FindChild now gives null and deleting null does nothing.
    // The list stays as it is, and the walk reaches "c".
    root.ProcessInputTree(false);
    EXPECT_EQ(Filter(log, "input:"), (EventLog{"input:a", "input:c"}));
}

// ---- Visual and controls ----

TEST(ObjectTree, IsAnimatingCountsVisibleSubtreeOnly)
{
    cObject root("root", nullptr);
    cObject* child = new cObject("child", &root);
    auto* visual = new FakeVisual(child, nullptr);
    child->SetVisual(visual);
    // A visual alone is not enough. It has to be playing.
    EXPECT_FALSE(root.IsAnimating());
    visual->playing = true;
    EXPECT_TRUE(root.IsAnimating());
    child->SetVisible(false);
    EXPECT_FALSE(root.IsAnimating());
    EXPECT_TRUE(child->IsAnimating()) << "the object's own visual counts whatever its flag";

    EventLog log;
    auto* player = new FakePlayer(&log, "root");
    root.GetMotionControl().SetPlayer(player);
    // The player exists but has no clip yet, which reads as an empty name, just like the object
    // without a player at the end.
    EXPECT_EQ(root.GetMotionControl().GetCurrentClipName(), "");
    player->SetState("appear", true);
    // The child with the playing visual is still hidden, so this true comes from the root's own
    // motion player.
    EXPECT_TRUE(root.IsAnimating());
    EXPECT_EQ(root.GetMotionControl().GetCurrentClipName(), "appear");
    cObject bare("bare", nullptr);
    EXPECT_EQ(bare.GetMotionControl().GetCurrentClipName(), "");
}

TEST(ObjectTree, SetModelGoesToTheVisual)
{
    EventLog log;
    cObject o("o", nullptr);
    o.SetModel("ignored"); // no visual: nothing
    o.SetVisual(new FakeVisual(&o, &log));
    o.SetModel("crate");
    EXPECT_EQ(log, (EventLog{"model crate:o"}));
}

// ---- Picking ----

TEST(ObjectTree, PickingThroughTheLocalRay)
{
    // The pick ray is kept by the scene manager, so the tree is built under its root instead of a
    // local one.
    cObject& root = *cSceneManager::GetInstance()->GetRoot();
    cObject* target = new cObject("target", &root);
    matrix scale;
    MatrixScaling(scale, 2, 2, 2);
    target->GetTransform().SetLocal(scale * Translation(100, 0, 0));
    auto* visual = new FakeVisual(target, nullptr);
    visual->SetBox(cBoundingBox(-1, -1, -1, 1, 1, 1));
    target->SetVisual(visual);
    // The local ray is taken through the world matrix of the target, which has to be refreshed
    // after SetLocal.
    root.RefreshTransforms();

    Ray ray;
    ray.origin = vector3(101, 0, -10);
    ray.direction = vector3(0, 0, 20);
    cSceneManager::GetInstance()->SetPickRay(ray);
    float local[6];
    target->GetLocalPickRay(local);
    // Origin first, then direction. The origin is moved and scaled: (101 - 100) / 2 = 0.5 and -10
    // / 2 = -5. The direction is only scaled, 20 / 2 = 10, as a direction has no position.
    const float expected[6] = {0.5f, 0, -5, 0, 0, 10};
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(local[i], expected[i], 1e-5f) << i;
    }
    // At x = 0.5 the local ray runs through the box, which spans -1 to 1.
    EXPECT_TRUE(target->IsPicked());
    EXPECT_TRUE(target->IsPickedInBounds());
    EXPECT_TRUE(root.IsPicked()) << "a visible and enabled child is picked";

    // The root has no visual, so it is picked only through a child, and a child that is disabled
    // or hidden does not count.
    target->SetEnabled(false);
    EXPECT_FALSE(root.IsPicked());
    target->SetEnabled(true);
    target->SetVisible(false);
    EXPECT_FALSE(root.IsPicked());
    target->SetVisible(true);

    // In local space this is (110 - 100) / 2 = 5, well outside the box.
    ray.origin = vector3(110, 0, -10);
    cSceneManager::GetInstance()->SetPickRay(ray);
    EXPECT_FALSE(target->IsPicked());
    EXPECT_FALSE(target->IsPickedInBounds());

    cObject* bare = new cObject("bare", &root);
    EXPECT_FALSE(bare->IsPickedInBounds());
    EXPECT_FALSE(bare->HitTestVisual(local));
    const float* box = bare->GetBoundingBox();
    // Without a visual the box is empty: its minimum is the largest float and its maximum the
    // smallest, so no point lies inside it.
    EXPECT_EQ(box[0], FLT_MAX);
    EXPECT_EQ(box[5], -FLT_MAX);
    // The box is laid out as three minima followed by three maxima, so index 3 is the largest x.
    EXPECT_EQ(target->GetBoundingBox()[3], 1.0f);
}

// ---- Destruction ----

TEST(ObjectTree, DestructionRaisesDeleteThenDeletesChildrenLastFirst)
{
    EventLog log;
    // Notes the parent at the moment of the call, which shows whether the object is still linked
    // while its handler runs.
    auto note = [&log](cObject* o) {
        const cObject* parent = o->GetParent();
        log.push_back(o->GetName() + (parent ? " in " + parent->GetName() : " detached"));
    };
    cObject root("root", nullptr);
    cObject* p = new cObject("p", &root);
    const char* names[] = {"c1", "c2", "c3"};
    for (const char* n : names)
        (new cObject(n, p))->SetEventHandler("on_delete", Handler(note));
    p->SetEventHandler("on_delete", Handler(note));
    // The handler of p runs before any child is touched, so it still finds the whole subtree. The
    // children then go from the last to the first.
    delete p;
    // The parent's handler runs while it is still attached; each child's
    // handler runs while the child is still in its parent's list.
    EXPECT_EQ(log, (EventLog{"p in root", "c3 in p", "c2 in p", "c1 in p"}));
    // The deleted object has taken itself out of its parent's list, so root will not delete it a
    // second time.
    EXPECT_EQ(root.GetHierarchy().GetChildCount(), 0u);
    EXPECT_FALSE(root.GetHierarchy().IsWalkValid());
}

TEST(ObjectTree, DeleteHandlerAddingAChildDoesNotLeakOrLoop)
{
    // Made with new because the test deletes it while the handlers are set and then counts the
    // calls.
    cObject* p = new cObject("p", nullptr);
    cObject* c = new cObject("c", p);
    int deleted = 0;
    p->SetEventHandler("on_delete", Handler([&deleted](cObject*) { ++deleted; }));
    // Runs while p is already deleting its children, and gives p another one. The destructor has
    // to go on until the list is empty, not for a number of children taken at the start.
    c->SetEventHandler("on_delete", Handler([&deleted, p](cObject*) {
        ++deleted;
        (new cObject("late", p))->SetEventHandler("on_delete", Handler([&deleted](cObject*) { ++deleted; }));
    }));
    delete p;
    // One call each for p, "c" and "late". With 2 the late child would have been left behind.
    EXPECT_EQ(deleted, 3);
}
