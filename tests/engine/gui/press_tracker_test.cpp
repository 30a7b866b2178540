// The press tracker driven frame by frame with scripted mouse input: what a
// release ends (a press that stayed, a drag that left and came back, a drop
// elsewhere), the capture a dragging tracker holds, the pointer it follows;
// and the pick of the nearest object among several under the pointer.
#include "widget_support.h"

#include <map>

#include "engine/gui/cModelVisual.h"
#include "engine/gui/cPressTracker.h"

namespace {

using namespace widgettest;

// A quad of 200 x 100 whose input pass records each step of its tracker.
class Probe : public cObject {
public:
    Probe(const std::string& name, cObject* parent, cPressTracker::Capture capture)
        : cObject(name, parent), tracker(capture)
    {
        SetVisual(new cModelVisual(this));
        SetModel("quad");
    }
    bool ProcessInput() override
    {
        // The tracker advances only when the input pass reaches the probe, so a frame in which
        // another object holds the capture may add no step.
        steps.push_back(tracker.Track(this));
        return false;
    }

    cPressTracker tracker;
    std::vector<cPressStep> steps;
};

class PressTracker : public WidgetTest {
protected:
    // The probe hangs under the scene's root. Each test deletes its probes at the end of a round,
    // because the next round puts new ones at the same place.
    Probe* MakeProbe(float x, float y, cPressTracker::Capture capture)
    {
        auto* probe = new Probe("probe", scene->GetRoot(), capture);
        Place(probe, x, y);
        return probe;
    }
};

TEST_F(PressTracker, AReleaseTellsWhatItEndsAndADraggingTrackerHoldsTheCapture)
{
    // Where the pointer is (on the probe or beside it) and the button.
    struct Step {
        bool on;
        bool down;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        int presses;
        // What the one release must report: the pointer is on the probe, the press began on it,
        // and the pointer never left it in between.
        bool over, fromPress, stayed;
    };
    // Each sequence starts with the button up, so the press is a change the tracker can see. The
    // first two cases end alike and differ only in stayed, which the trip off the probe turns
    // false.
    const Case cases[] = {
        {"press and release on", {{true, false}, {true, true}, {true, false}}, 1, true, true, true},
        {"press on, drag off, drag back, release", {{true, false}, {true, true}, {false, true}, {true, true}, {true, false}},
         1, true, true, false},
        {"press on, drag off, release off", {{true, false}, {true, true}, {false, true}, {false, false}}, 1, false, true,
         false},
        {"press off, move on, release", {{false, false}, {false, true}, {true, true}, {true, false}}, 0, true, false, false},
        {"press off, release off", {{false, false}, {false, true}, {false, false}}, 0, false, false, false},
    };
    for (const Case& c : cases) {
        // Both modes run against the same expected values: holding the capture must not change
        // what a release reports.
        for (auto capture : {cPressTracker::NoCapture, cPressTracker::CaptureWhileHeld}) {
            SCOPED_TRACE(std::string(c.what) + (capture == cPressTracker::CaptureWhileHeld ? ", capturing" : ""));
            Probe* probe = MakeProbe(100, 100, capture);
            for (const Step& s : c.steps) {
                // The probe covers x 100 to 300 and y 100 to 200, so (150, 150) is on it and (500,
                // 500) is beside it.
                MoveTo(s.on ? 150.0f : 500.0f, s.on ? 150.0f : 500.0f);
                Button(s.down);
                Frame();
                const bool captured = scene->GetCapture() == probe;
                // Checked after each frame and in both directions: a capturing tracker holds the
                // capture exactly as long as it drags, and the other kind never does.
                EXPECT_EQ(captured, capture == cPressTracker::CaptureWhileHeld && probe->tracker.IsDragging());
            }
            // One more frame with unchanged input. A release reported twice would now break the
            // count of one below.
            Frame();

            int presses = 0, releases = 0;
            for (const cPressStep& step : probe->steps) {
                // pressed is a bool and adds 0 or 1, so this counts the steps that report a press.
                presses += step.pressed;
                if (step.released) {
                    ++releases;
                    EXPECT_EQ(step.over, c.over);
                    EXPECT_EQ(step.fromPress, c.fromPress);
                    EXPECT_EQ(step.stayed, c.stayed);
                }
            }
            EXPECT_EQ(presses, c.presses);
            // Without this count a missing release would go unnoticed, since the flags are
            // compared only inside released steps. A release after a press beside the probe counts
            // as well.
            EXPECT_EQ(releases, 1);
            EXPECT_FALSE(probe->tracker.IsDragging());
            EXPECT_EQ(scene->GetCapture(), nullptr);
            delete probe;
        }
    }
}

TEST_F(PressTracker, ADragFollowsThePointerAndACapturingOneKeepsOthersFromTheInput)
{
    for (auto capture : {cPressTracker::NoCapture, cPressTracker::CaptureWhileHeld}) {
        SCOPED_TRACE(capture == cPressTracker::CaptureWhileHeld ? "capturing" : "not capturing");
        Probe* dragged = MakeProbe(100, 100, capture);
        // Covers x 600 to 800 and y 400 to 500, so the later move to (650, 450) is on the target
        // and off the dragged probe.
        Probe* target = MakeProbe(600, 400, cPressTracker::NoCapture);
        MoveTo(120, 130);
        Frame();
        Button(true);
        Frame();
        ASSERT_TRUE(dragged->tracker.IsDragging());
        EXPECT_FLOAT_EQ(dragged->tracker.GetPressPoint().x, 120.0f);
        EXPECT_FLOAT_EQ(dragged->tracker.GetPressPoint().y, 130.0f);

        MoveTo(650, 450);
        Frame();
        EXPECT_TRUE(dragged->tracker.IsDragging());
        EXPECT_FALSE(dragged->tracker.IsPressed()) << "the pointer left the dragged object";
        EXPECT_FLOAT_EQ(dragged->tracker.GetPointer().x, 650.0f);
        EXPECT_FLOAT_EQ(dragged->tracker.GetPointer().y, 450.0f);
        // The press point stays where the button went down, while GetPointer follows the mouse.
        EXPECT_FLOAT_EQ(dragged->tracker.GetPressPoint().x, 120.0f);
        // Only the capture holder gets input while it is dragged.
        EXPECT_EQ(target->tracker.IsHover(), capture == cPressTracker::NoCapture);

        Button(false);
        // The checks come after three frames, so they state how things settle after the drop and
        // not in which frame it happens.
        Frame();
        Frame();
        Frame();
        EXPECT_FALSE(dragged->tracker.IsDragging());
        EXPECT_TRUE(target->tracker.IsHover()) << "the input is free again after the drop";
        delete dragged;
        delete target;
    }
}

TEST_F(PressTracker, ThePickTakesTheNearestHitObjectAndTheFirstAtEqualDepth)
{
    // Quads that all cover (150, 150) but the last; smaller z is nearer.
    struct Quad {
        const char* name;
        float x, z;
        bool visible, enabled;
    };
    // The quads that must lose are nearer than "near" at z 2: "hidden" is at 1, "disabled" at 0
    // and "beside" at -5. A pick by depth alone would therefore fail.
    const Quad quads[] = {
        {"far", 100, 5, true, true},    {"near", 100, 2, true, true},  {"near_too", 100, 2, true, true},
        {"hidden", 100, 1, false, true}, {"disabled", 100, 0, true, false}, {"beside", 700, -5, true, true},
    };
    std::map<std::string, cObject*> made;
    for (const Quad& q : quads) {
        cObject* o = Make<cObject>("geometry", q.name, "quad", q.x, 100);
        Place(o, q.x, 100, q.z);
        o->SetVisible(q.visible);
        o->SetEnabled(q.enabled);
        made[q.name] = o;
    }
    MoveTo(150, 150);
    Frame();

    struct Case {
        std::vector<const char*> candidates;
        const char* expected;
    };
    // "near" and "near_too" lie at the same depth, and swapping them in the list swaps the winner,
    // so list order decides and not the order of creation. With no usable candidate, or none at
    // all, the pick is null.
    const Case cases[] = {
        {{"far", "near", "near_too", "hidden", "disabled", "beside"}, "near"},
        {{"near_too", "near", "far"}, "near_too"},
        {{"far", "beside"}, "far"},
        {{"hidden", "disabled", "beside"}, nullptr},
        {{}, nullptr},
    };
    for (const Case& c : cases) {
        std::vector<cObject*> list;
        std::string names;
        for (const char* name : c.candidates) {
            list.push_back(made[name]);
            names += std::string(name) + " ";
        }
        SCOPED_TRACE(names);
        // The null test comes first because a std::string key for the map cannot be built from a
        // null pointer.
        EXPECT_EQ(PickNearest(list), c.expected ? made[c.expected] : nullptr);
    }

    // A caller's own filter; watches, of which a deleted one is skipped.
    EXPECT_EQ(PickNearest(std::vector<cObject*>{made["far"], made["disabled"]}, [](const cObject*) { return true; }),
              made["disabled"]);
    // The filter that accepts everything let "disabled" at z 0 beat "far" at z 5. With watches,
    // "near" at z 2 would win while it exists, so getting "far" shows that the deleted object was
    // passed over.
    std::vector<cObjectWatch<cObject>> watches{made["far"], made["near"]};
    // The map keeps the old pointer under "near", so it must not be used after this line.
    delete made["near"];
    EXPECT_EQ(PickNearest(watches), made["far"]);
}

}
