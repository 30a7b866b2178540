// The object and flow commands and the object tests, each run by a real
// location (a scene of three clickable objects a, b, c and a scenario the
// test writes) on the CPU-only device with scripted input and a clock the
// test moves.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/cXmlDocument.h"
#include "engine/scene/cSceneManager.h"
#include "game/scenario/cCommand.h"
#include "tests/game/location/location_support.h"

namespace {

using namespace locationtest;

// A location whose scenario the test hands over.
class Bench : public cLocationForm {
public:
    Bench() : cLocationForm("bench", nullptr) {}

    void Load(const std::string& state)
    {
        cXmlDocument doc;
        ASSERT_TRUE(doc.ParseText("<scenario><state name=\"s\">" + state + "</state><state name=\"t\">"
                                  "<hide><item name=\"a\"/></hide></state></scenario>"));
        m_states.clear();
        ReadScenarioStates(doc.root, this, m_states);
        SetScenarioState("s");
        m_running = m_currentState;
    }
    void SetLens(bool on) { m_lensCursor = on; }
    bool WasClickUsed() const { return m_clickUsed; }
};

class Commands : public LocationBench {
protected:
    void WriteTestScenes() override
    {
        // Three clickable quads side by side; a plays the motion clips
        // "spin" (one second) and "swing" (looped).
        WriteExtra("bench.resource",
                   "<resources><resource name=\"bench\" type=\"scene_resource\">"
                   "<geometry name=\"a\" model=\"quad\" motion=\"fade\" tooltip=\"true\" local=\"1 0 0 0 1 0 0 0 1 0 0 50\">"
                   "<add_motion name=\"spin\" first=\"0\" last=\"1\" length=\"1\"/>"
                   "<add_motion name=\"swing\" first=\"0\" last=\"1\" length=\"1\" loop=\"true\"/></geometry>"
                   "<geometry name=\"b\" model=\"quad\" tooltip=\"true\" local=\"1 0 0 0 1 0 0 0 1 300 0 50\"/>"
                   "<geometry name=\"c\" model=\"quad\" tooltip=\"true\" local=\"1 0 0 0 1 0 0 0 1 600 0 50\"/>"
                   "</resource></resources>");
    }

    // The bench shown and working with this state "s".
    Bench* Start(const std::string& state)
    {
        if (bench) {
            scene->DeleteLater(bench);
            Frame(0.0f);
        }
        bench = new Bench;
        bench->SetParent(scene->GetRoot(), false);
        // Shown before its scenario is given: only the frames step it (the
        // showing would take a step of its own).
        bench->Show();
        bench->Load(state);
        Frame(0.0f);
        a = bench->FindObject("a");
        b = bench->FindObject("b");
        c = bench->FindObject("c");
        return bench;
    }
    void Click(cObject* o)
    {
        float x, y;
        Centre(o, x, y);
        ClickAt(x, y);
    }

    Bench* bench = nullptr;
    cObject* a = nullptr;
    cObject* b = nullptr;
    cObject* c = nullptr;
};

std::string Items(std::initializer_list<const char*> names)
{
    std::string items;
    for (const char* n : names)
        items += std::string("<item name=\"") + n + "\"/>";
    return items;
}

TEST_F(Commands, ObjectCommandsChangeTheListedObjectsOrTheOtherClickables)
{
    // Flags of a, b, c: visible, enabled; and a's alpha.
    struct Flags {
        bool av, bv, cv, ae, be, ce;
    };
    struct Case {
        std::string xml;
        std::function<void()> before;
        Flags after;
        float alphaA;
    };
    const float half[4] = {0.5f, 0.2f, 0.4f, 0.6f};
    const Case cases[] = {
        {"<show>" + std::string(Items({"a", "b"})) + "</show>",
         [&] { a->GetTransform().SetColor(half); b->SetVisible(false); }, {1, 1, 1, 1, 1, 1}, 1.0f},
        {"<show_but><item name=\"c\"/></show_but>",
         [&] { a->GetTransform().SetColor(half); a->SetVisible(false); b->SetVisible(false); c->SetVisible(false); },
         {1, 1, 0, 1, 1, 1}, 0.5f},
        {"<hide><item name=\"a\"/><item name=\"c\"/></hide>", {}, {0, 1, 0, 1, 1, 1}, 1.0f},
        {"<hide_but/>", {}, {0, 0, 0, 1, 1, 1}, 1.0f},
        {"<hide_but><item name=\"b\"/></hide_but>", {}, {0, 1, 0, 1, 1, 1}, 1.0f},
        {"<disable><item name=\"b\"/></disable>", {}, {1, 1, 1, 1, 0, 1}, 1.0f},
        {"<disable_but><item name=\"b\"/></disable_but>", {}, {1, 1, 1, 0, 1, 0}, 1.0f},
        {"<enable><item name=\"a\"/></enable>", [&] { a->SetEnabled(false); b->SetEnabled(false); },
         {1, 1, 1, 1, 0, 1}, 1.0f},
        {"<enable_but><item name=\"a\"/></enable_but>", [&] { a->SetEnabled(false); b->SetEnabled(false); },
         {1, 1, 1, 0, 1, 1}, 1.0f},
    };
    for (const Case& k : cases) {
        Start(k.xml);
        if (k.before)
            k.before();
        Frame(0.0f);
        const Flags got{a->IsVisible(), b->IsVisible(), c->IsVisible(), a->IsEnabled(), b->IsEnabled(), c->IsEnabled()};
        EXPECT_EQ(got.av, k.after.av) << k.xml;
        EXPECT_EQ(got.bv, k.after.bv) << k.xml;
        EXPECT_EQ(got.cv, k.after.cv) << k.xml;
        EXPECT_EQ(got.ae, k.after.ae) << k.xml;
        EXPECT_EQ(got.be, k.after.be) << k.xml;
        EXPECT_EQ(got.ce, k.after.ce) << k.xml;
        EXPECT_FLOAT_EQ(Alpha(a), k.alphaA) << k.xml;
    }
    // "show" keeps the colour it is drawn with and makes its own alpha 1.
    Start("<show><item name=\"a\"/></show>");
    a->GetTransform().SetColor(half);
    a->RefreshTransforms();
    Frame(0.0f);
    const colour& own = a->GetTransform().GetLocalColor();
    EXPECT_FLOAT_EQ(own.a, 1.0f);
    EXPECT_FLOAT_EQ(own.r, 0.2f);
    EXPECT_FLOAT_EQ(own.g, 0.4f);
    EXPECT_FLOAT_EQ(own.b, 0.6f);
}

TEST_F(Commands, AMissingPathIsLoggedWithTheCommandsFileAndTheRestStillRun)
{
    struct Case {
        const char* command;
        const char* file;
    };
    const Case cases[] = {{"hide", "cHide.cpp"}, {"show", "cShow.cpp"}, {"disable", "cDisable.cpp"},
                          {"hidefade", "cHideFade.cpp"}, {"isvisible", "cIsVisible.cpp"}};
    for (const Case& k : cases) {
        kit::LogCatcher log;
        Start(std::string("<") + k.command + ">" + Items({"nope", "b.x", "c"}) + "</" + k.command + ">");
        c->SetVisible(false);
        Frame(0.0f);
        EXPECT_EQ(log.Count("Location 'bench' error. Object 'nope' not found"), 1) << k.command;
        EXPECT_EQ(log.Count("Location 'bench' error. Object 'b.x' not found"), 1) << k.command;
        EXPECT_TRUE(log.Contains(k.file)) << k.command;
    }
    // The found object was handled.
    Start("<disable>" + Items({"nope", "c"}) + "</disable>");
    Frame(0.0f);
    EXPECT_FALSE(c->IsEnabled());
}

TEST_F(Commands, FadeCommandsFadeOnlyWhatChangesAndAreWaitedFor)
{
    struct Case {
        const char* xml;
        std::function<void()> before;
        size_t fades;
    };
    const Case cases[] = {
        {"<showfade><item name=\"a\"/></showfade>", {}, 0},
        {"<showfade><item name=\"a\"/><item name=\"b\"/></showfade>", [&] { b->SetVisible(false); }, 1},
        {"<hidefade><item name=\"a\"/><item name=\"b\"/></hidefade>", [&] { b->SetVisible(false); }, 1},
        {"<showfade_but><item name=\"a\"/></showfade_but>", [&] { a->SetVisible(false); c->SetVisible(false); }, 1},
        {"<hidefade_but><item name=\"a\"/></hidefade_but>", {}, 2},
    };
    for (const Case& k : cases) {
        Start(k.xml);
        if (k.before)
            k.before();
        Frame(0.0f);
        EXPECT_EQ(bench->GetFades().size(), k.fades) << k.xml;
        EXPECT_EQ(bench->AreEffectsBusy(), k.fades > 0) << k.xml;
    }
    // A fade command forgets what was tracked before it: a running fade
    // that the second command did not start is not waited for.
    Start("<hidefade><item name=\"a\"/><showfade><item name=\"b\"/></showfade></hidefade>");
    Frame(0.0f);
    EXPECT_EQ(bench->GetFades().size(), 1u);
    EXPECT_FALSE(bench->AreEffectsBusy());
}

TEST_F(Commands, AnimationCommandsPlayOverTheLocationAndTrackOnlyWhatEnds)
{
    Start("<animation><item name=\"swing\"/><item name=\"spin\"/></animation>");
    Frame(0.0f);
    EXPECT_TRUE(a->GetMotionControl().IsPlaying("spin"));
    EXPECT_TRUE(bench->AreEffectsBusy());
    Frame(1.1f);
    EXPECT_FALSE(bench->AreEffectsBusy());
    // A clip that loops is never waited for.
    Start("<animation_loop><item name=\"spin\"/><animation><item name=\"spin\"/></animation></animation_loop>");
    Frame(0.0f);
    EXPECT_TRUE(a->GetMotionControl().IsLooping("spin"));
    EXPECT_FALSE(bench->AreEffectsBusy());
    Start("<animation><item name=\"swing\"/></animation>");
    Frame(0.0f);
    EXPECT_TRUE(a->GetMotionControl().IsPlaying("swing"));
    EXPECT_FALSE(bench->AreEffectsBusy());
    // Stopping by name, and everything.
    Start("<animation_stop><item name=\"spin\"/></animation_stop>");
    a->GetMotionControl().Play("swing");
    Frame(0.0f);
    EXPECT_TRUE(a->GetMotionControl().IsPlaying("swing"));
    Start("<animation_stop/>");
    a->GetMotionControl().Play("swing");
    Frame(0.0f);
    EXPECT_FALSE(a->GetMotionControl().IsAnyPlaying());
}

TEST_F(Commands, ClickTakesTheClickedObjectWhenTheNeededItemIsCarried)
{
    struct Case {
        const char* what;
        const char* attribute;
        const char* carried;
        bool lens;
        bool onA;
        bool ran;
    };
    const Case cases[] = {
        {"nothing needed, nothing carried", "", "", false, true, true},
        {"nothing needed, an item carried", "", "key", false, true, false},
        {"nothing needed, an item carried, the magnifier", "", "key", true, true, true},
        {"the key needed and carried", " name=\"key\"", "key", false, true, true},
        {"the key needed, nothing carried", " name=\"key\"", "", false, true, false},
        {"a click on an object no branch names", "", "", false, false, false},
    };
    for (const Case& k : cases) {
        // The branch of "a" hides c.
        Start(std::string("<click") + k.attribute + "><hide result=\"a\"><item name=\"c\"/></hide></click>");
        panel.carried = k.carried;
        bench->SetLens(k.lens);
        float x, y;
        Centre(k.onA ? a : b, x, y);
        MoveTo(x, y);
        Button(true);
        Frame(0.0f);
        EXPECT_EQ(!c->IsVisible(), k.ran) << k.what;
        // The click counts as used once a branch of it ran.
        EXPECT_EQ(bench->WasClickUsed(), k.ran) << k.what;
        Button(false);
        Frame(0.0f);
        Frame(0.0f);
        panel.carried.clear();
    }
    // A click no branch takes: the click's next sibling is tried in the same pass.
    Start("<click><hide result=\"a\"><item name=\"c\"/></hide></click>"
          "<click_but><item name=\"b\"/><hide><item name=\"b\"/></hide></click_but>");
    Click(b);
    EXPECT_TRUE(c->IsVisible());
    EXPECT_FALSE(b->IsVisible());
    // "click_but": done on a listed object, its result empty, the click not used.
    Start("<click_but><item name=\"b\"/><hide><item name=\"c\"/></hide></click_but>");
    Click(a);
    EXPECT_TRUE(c->IsVisible());
    float x, y;
    Centre(b, x, y);
    MoveTo(x, y);
    Button(true);
    Frame(0.0f);
    EXPECT_FALSE(c->IsVisible());
    EXPECT_FALSE(bench->WasClickUsed());
    Button(false);
}

TEST_F(Commands, DelayWaitsForTimeForANewPressOrForWhatWasTracked)
{
    // Seconds of the application's clock from when it is entered.
    Start("<delay><item name=\"1\"/><item name=\"2.5\"/><hide><item name=\"a\"/></hide></delay>");
    // Entered in the first step, it is done five steps of 0.5 s later.
    for (int i = 0; i < 5; ++i) {
        Frame(0.5f);
        EXPECT_TRUE(a->IsVisible()) << i;
    }
    Frame(0.5f);
    EXPECT_FALSE(a->IsVisible());
    // A new press anywhere; a button already held does not count.
    Start("<delay><item name=\"click\"/><hide><item name=\"a\"/></hide></delay>");
    Button(true);
    Frame(0.1f);
    EXPECT_FALSE(a->IsVisible());
    Start("<delay><item name=\"click\"/><hide><item name=\"a\"/></hide></delay>");
    Frame(0.1f);
    Frame(0.1f);
    EXPECT_TRUE(a->IsVisible());
    // A release is read a frame late, so the new press comes two frames on.
    Button(false);
    Frame(0.1f);
    Frame(0.1f);
    Button(true);
    Frame(0.1f);
    EXPECT_FALSE(a->IsVisible());
    Button(false);
    // No number, 0, a negative or unreadable number: done once nothing
    // tracked runs (at once here), never waiting for ever.
    for (const char* item : {"", "<item name=\"0\"/>", "<item name=\"-3\"/>", "<item name=\"soon\"/>"}) {
        Start(std::string("<delay>") + item + "<hide><item name=\"a\"/></hide></delay>");
        Frame(0.0f);
        EXPECT_FALSE(a->IsVisible()) << item;
    }
    // ... and after a fade, half a second later.
    Start("<hidefade><item name=\"b\"/><delay><hide><item name=\"a\"/></hide></delay></hidefade>");
    Frame(0.4f);
    EXPECT_TRUE(a->IsVisible());
    Frame(0.2f);
    Frame(0.0f);
    EXPECT_FALSE(a->IsVisible());
    EXPECT_FALSE(bench->AreEffectsBusy());
}

TEST_F(Commands, StateEndsThePassAndItsChildrenNeverRun)
{
    Start("<state name=\"t\"><hide><item name=\"b\"/></hide></state>");
    Frame(0.0f);
    EXPECT_EQ(bench->GetCurrentStateName(), "t");
    EXPECT_TRUE(a->IsVisible());
    Frame(0.0f);
    EXPECT_FALSE(a->IsVisible());
    EXPECT_TRUE(b->IsVisible());
}

TEST_F(Commands, ObjectTestsAnswerTrueOrFalseAndChooseTheBranch)
{
    struct Case {
        const char* what;
        std::string xml;
        std::function<void()> before;
        bool hidesB;
        int missing;
    };
    const std::string branches = "<hide result=\"true\"><item name=\"b\"/></hide><show result=\"false\"/>";
    const Case cases[] = {
        {"all visible", "<isvisible>" + Items({"a", "c"}) + branches + "</isvisible>", {}, true, 0},
        {"the first hidden: false, the second not looked up",
         "<isvisible>" + Items({"a", "nope"}) + branches + "</isvisible>", [&] { a->SetVisible(false); }, false, 0},
        {"a missing path: logged, does not count", "<isvisible>" + Items({"nope", "a"}) + branches + "</isvisible>",
         {}, true, 1},
        {"no paths", "<isenabled>" + branches + "</isenabled>", {}, true, 0},
        {"one disabled", "<isenabled>" + Items({"a", "c"}) + branches + "</isenabled>", [&] { c->SetEnabled(false); },
         false, 0},
        {"children keyed otherwise: none runs, the sibling does",
         "<isenabled><item name=\"a\"/><show result=\"yes\"/></isenabled><hide><item name=\"b\"/></hide>", {}, true,
         0},
    };
    for (const Case& k : cases) {
        kit::LogCatcher log;
        Start(k.xml);
        if (k.before)
            k.before();
        Frame(0.0f);
        EXPECT_EQ(!b->IsVisible(), k.hidesB) << k.what;
        EXPECT_EQ(log.Count("Object 'nope' not found"), k.missing) << k.what;
    }
}

} // namespace
