// The sample's location1 and a few scenes of the test's own on the CPU-only
// device, with scripted input and a clock the test moves: how the scene's
// objects are classified, dotted paths, the pointer's pick, clicks that
// reach the scenario or do not, object fades and what a "delay" waits for,
// the cheat keys, and location1's scenario's commands played.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/scene/cSceneManager.h"
#include "game/scenario/cCommand.h"
#include "location_support.h"
#include "platform/input/KeyCodes.h"

namespace {

using namespace locationtest;
namespace key = platform::key;

class Location1 : public LocationBench {
protected:
    void WriteTestScenes() override
    {
        std::string scenes = "<resources>";
        // Only the exact text "true" counts ("just_close" also takes "1").
        scenes += Scene("strict", Quad("back", 0, 0, 90, "background=\"true\" just_close=\"1\" ignore=\"true\"") +
                                      Quad("plain", 0, 0, 50) + Quad("one", 0, 0, 50, "tooltip=\"1\"") +
                                      Quad("shown", 0, 0, 50, "tooltip=\"true\"") +
                                      Quad("found", 0, 0, 50, "ispy=\"true\" ignore=\"true\"") +
                                      Quad("loud", 0, 0, 50, "ignore=\"TRUE\"") +
                                      Quad("upper", 0, 0, 50, "ispy=\"True\""));
        // A close-up whose object "a" holds "b".
        scenes += Scene("location1_close", Quad("a", 0, 0, 40, "", Quad("b", 0, 0, -1)));
        for (const char* name : {"location7", "location14", "loc", "nostartup", "opening", "wayout"})
            scenes += Scene(name, Quad("thing", 0, 0, 50, "tooltip=\"true\""));
        // A box whose close-up holds a coin to take.
        scenes += Scene("hinted", Quad("box", 300, 200, 50, "tooltip=\"true\""));
        scenes += Scene("hinted_box", Quad("coin", 100, 100, 40, "tooltip=\"true\""));
        // A search whose gem, drawn at half size, is the only thing listed.
        scenes += Scene("searched", "<geometry name=\"gem\" model=\"quad\" ispy=\"true\" "
                                    "local=\"0.5 0 0 0 0.5 0 0 0 1 600 300 40\"/>");
        scenes += "</resources>";
        WriteExtra("scenes.resource", scenes);
        WriteExtra("nostartup.xml", "<scenario><state name=\"main\"><state name=\"elsewhere\"/></state></scenario>");
        // A first step that passes until the location is shown.
        WriteExtra("opening.xml", "<scenario><state name=\"startup\"><command><item name=\"onshow\"/>"
                                  "<hide><item name=\"thing\"/></hide></command></state></scenario>");
        WriteExtra("hinted.xml", "<scenario><state name=\"startup\"><click><sublocation result=\"box\">"
                                 "<item name=\"hinted_box\"/></sublocation></click></state></scenario>");
        WriteExtra("hinted_box.xml", "<scenario><state name=\"startup\"><click><addinventory result=\"coin\">"
                                     "<item name=\"coin\"/></addinventory></click></state></scenario>");
        WriteExtra("searched.xml", "<scenario><state name=\"startup\"/></scenario>");
        // A click on the thing would lead to a state the scenario lacks.
        WriteExtra("wayout.xml", "<scenario><state name=\"startup\"><click><state result=\"thing\" name=\"missing\"/>"
                                 "</click></state></scenario>");
    }
    void TearDown() override
    {
        cProfileManager::GetInstance()->cheatMode = false;
        LocationBench::TearDown();
    }

    cObject* Object(cLocationForm* location, const std::string& path)
    {
        cObject* o = location->FindObject(path);
        EXPECT_NE(o, nullptr) << path;
        return o;
    }
    void Press(std::uint8_t code)
    {
        script.Key(code, true);
        Frame(1.0f / 60.0f);
        script.Key(code, false);
        Frame(1.0f / 60.0f);
    }
};

bool Contains(const std::vector<cObject*>& list, const cObject* o)
{
    return std::find(list.begin(), list.end(), o) != list.end();
}

// One of the location's hidden objects (in a group of the search).
bool IsHiddenObject(cLocationForm* location, const cObject* o)
{
    for (const cIspyGroup& g : location->GetIspyGroups())
        if (Contains(g.objects, o))
            return true;
    return false;
}

TEST_F(Location1, TheSceneIsClassifiedAndTheScenarioStartsInItsFirstState)
{
    cLocationForm* location = Enter("location1");
    struct Row {
        const char* name;
        bool clickable;
        bool hidden;
        bool enabled;
        bool visible;
    };
    const Row rows[] = {
        {"room", false, false, true, true},       {"clock", false, false, true, true},
        {"door", true, false, true, true},        {"toolbox", true, false, true, true},
        {"lamp", true, false, true, true},        {"vice", true, false, true, true},
        {"drawer_front", true, false, true, true}, {"drawer", true, false, false, false},
        {"gear1", false, true, false, true},      {"gear2", false, true, false, true},
        {"spring", false, true, false, true},     {"screwdriver", false, true, false, true},
        {"nut1", false, false, true, true},       {"nut2", false, false, true, true},
        {"nut3", false, false, true, true},       {"pencil", false, false, true, true},
        {"oilcan", false, false, true, true},     {"magnifier", true, false, true, true},
        {"perch", true, false, true, true},       {"parrot", false, false, true, true},
        {"strongbox", true, false, true, true},   {"satchel", true, false, true, true},
        {"tool_chest", true, false, true, true},  {"telephone", true, false, true, true},
        {"lamp_strongbox", false, false, true, false}, {"lamp_satchel", false, false, true, false},
        {"lamp_chest", false, false, true, false},
    };
    ASSERT_EQ(location->GetObjects().size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        cObject* o = location->GetObjects()[i];
        EXPECT_EQ(o->GetName(), r.name);
        EXPECT_EQ(Contains(location->GetClickables(), o), r.clickable) << r.name;
        EXPECT_EQ(IsHiddenObject(location, o), r.hidden) << r.name;
        EXPECT_EQ(o->IsEnabled(), r.enabled) << r.name;
        EXPECT_EQ(o->IsVisible(), r.visible) << r.name;
    }
    // The two gears share one word.
    ASSERT_EQ(location->GetIspyGroups().size(), 3u);
    EXPECT_EQ(location->GetIspyGroups()[0].text, u"Gear");
    EXPECT_EQ(location->GetIspyGroups()[0].objects.size(), 2u);
    EXPECT_EQ(location->GetIspyGroups()[1].text, u"Spring");
    EXPECT_EQ(location->GetIspyGroups()[2].text, u"Screwdriver");
    EXPECT_EQ(location->GetBackground(), location->FindObject("room"));
    EXPECT_FALSE(location->IsJustClose());
    EXPECT_EQ(location->GetObjectText("lamp"), u"Desk lamp");
    // One state per root element; "startup" set the pendulum swinging and chose "main".
    EXPECT_EQ(location->GetStates().size(), 4u);
    EXPECT_EQ(location->GetCurrentStateName(), "main");
    // Its scenario built its close-ups as its children, in the order it names them.
    const char* const closeUps[] = {"location1_drawer", "location1_bag",   "location1_chest",
                                    "location1_strongbox", "location1_phone", "location1_box"};
    ASSERT_EQ(location->GetSublocations().size(), std::size(closeUps));
    for (size_t i = 0; i < std::size(closeUps); ++i) {
        EXPECT_EQ(location->GetSublocations()[i]->GetName(), closeUps[i]);
        EXPECT_EQ(location->GetSublocations()[i]->GetParent(), location);
    }
    EXPECT_EQ(location->GetRunning(), location->GetScenarioState("main"));
    EXPECT_TRUE(location->GetMotionControl().IsLooping("pendulum"));
    // A main location is the current one as soon as it is built.
    EXPECT_TRUE(location->IsCurrent());
    EXPECT_EQ(cLocationInterface::sPendingShow.Get(), location);
    // A state that does not exist is an error and no state.
    kit::LogCatcher log;
    EXPECT_EQ(location->GetScenarioState("attic"), nullptr);
    EXPECT_TRUE(log.Contains("Location 'location1' error. State 'attic' not found."));
}

TEST_F(Location1, OnlyTheExactTextTrueClassifies)
{
    cLocationForm* location = Enter("strict");
    struct Row {
        const char* name;
        bool clickable;
        bool hidden;
        bool visible;
    };
    const Row rows[] = {
        {"back", false, false, true},  {"plain", true, false, false}, {"one", true, false, false},
        {"shown", true, false, true},  {"found", false, true, true},  {"loud", true, false, false},
        {"upper", true, false, false},
    };
    for (const Row& r : rows) {
        cObject* o = Object(location, r.name);
        EXPECT_EQ(Contains(location->GetClickables(), o), r.clickable) << r.name;
        EXPECT_EQ(IsHiddenObject(location, o), r.hidden) << r.name;
        EXPECT_EQ(o->IsVisible(), r.visible) << r.name;
    }
    EXPECT_TRUE(location->IsJustClose());
    // No scenario: nothing runs, and frames go by.
    EXPECT_EQ(location->GetRunning(), nullptr);
    Frame(0.1f);
}

TEST_F(Location1, DottedPathsAndTheParentPart)
{
    cLocationForm* location = Enter("location1");
    auto* close = new cLocationForm("location1_close", location);
    cObject* door = location->FindObject("door");
    struct Case {
        cLocationForm* from;
        const char* path;
        cObject* expected;
    };
    const Case cases[] = {
        {location, "door", door},
        {location, "door.knob", door->FindChild("knob")},
        {location, "knob", nullptr},
        {location, "door.knob.x", nullptr},
        {location, "nothing.knob", nullptr},
        {location, "", nullptr},
        {close, "a.b", close->FindChild("a")->FindChild("b")},
        {close, "parent.door", door},
        {close, "parent.door.knob", door->FindChild("knob")},
        // "parent" is the form's parent wherever it stands, not a's.
        {close, "a.parent.door", door},
        {close, "a.parent.b", nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.from->FindObject(c.path), c.expected) << c.path;
    // A sublocation never becomes current.
    EXPECT_TRUE(location->IsCurrent());
    EXPECT_FALSE(close->IsCurrent());
}

TEST_F(Location1, ThePointerHoversTheNearestClickableTheEarlierOfTwoAtOneDepth)
{
    cLocationForm* location = Enter("location1");
    cObject* lamp = location->FindObject("lamp");
    struct Case {
        const char* what;
        float x, y;
        std::function<void()> before;
        const char* hovered;
        const char16_t* tooltip;
    };
    const Case cases[] = {
        // The toolbox (z 49) stands over the lamp's foot.
        {"where the toolbox and the lamp's foot overlap at one depth", 470, 282, [&] { Place(lamp, 440, 272, 49); },
         "toolbox", u"Toolbox"},
        {"the lamp alone", 500, 420, {}, "lamp", u"Desk lamp"},
        {"the lamp brought nearer", 470, 282, [&] { Place(lamp, 440, 272, 40); }, "lamp", u"Desk lamp"},
        {"a nearer object not under the pointer", 350, 320, {}, "toolbox", u"Toolbox"},
        {"the bare wall", 60, 700, {}, "", u""},
    };
    for (const Case& c : cases) {
        if (c.before)
            c.before();
        MoveTo(c.x, c.y);
        Frame(1.0f / 60.0f);
        EXPECT_EQ(location->GetHovered(), c.hovered) << c.what;
        ASSERT_FALSE(panel.tooltips.empty());
        EXPECT_EQ(panel.tooltips.back(), c.tooltip) << c.what;
    }
}

TEST_F(Location1, AClickReachesTheScenarioOnlyWhenNothingElseHasIt)
{
    cForm panelForm("game_panel", nullptr, false);
    struct Case {
        const char* what;
        std::function<void(cLocationForm*)> before;
        bool taken;
    };
    const Case cases[] = {
        {"a plain click", {}, true},
        {"a disabled drawer front", [](cLocationForm* l) { l->FindObject("drawer_front")->SetEnabled(false); }, false},
        {"the panel busy", [&](cLocationForm*) { panel.busy = true; }, false},
        {"a conversation running", [&](cLocationForm*) { dialogs.active = true; }, false},
        {"the panel took the pointer", [&](cLocationForm*) { panel.taken = true; }, false},
        {"the pointer over the panel",
         [&](cLocationForm*) {
             panelForm.SetVisible(true);
             Make<cObject>("geometry", "face", "quad", 330, 188, &panelForm);
             panel.form = &panelForm;
         },
         false},
    };
    for (const Case& c : cases) {
        cLocationForm* location = Enter("location1");
        cObject* front = location->FindObject("drawer_front");
        cObject* drawer = location->FindObject("drawer");
        if (c.before)
            c.before(location);
        panel.tooltips.clear(); // named while the location came in
        ClickOn(front);
        for (int i = 0; i < 40; ++i)
            Frame(0.05f);
        EXPECT_EQ(location->GetLastClicked(), c.taken ? "drawer_front" : "") << c.what;
        EXPECT_EQ(drawer->IsVisible(), c.taken) << c.what;
        EXPECT_EQ(drawer->IsEnabled(), c.taken) << c.what;
        // Over the panel the drawer's front is not hovered and not named:
        // the pointer is the panel's there.
        if (panel.form) {
            EXPECT_EQ(location->GetHovered(), "");
            EXPECT_EQ(std::find(panel.tooltips.begin(), panel.tooltips.end(), u"Bench drawer"), panel.tooltips.end());
        }
        panel = PanelStandIn();
        dialogs.active = false;
        scene->DeleteLater(location);
        Frame(0.0f);
    }
}

// A close-up lies over its room until it has faded out, also when the
// scenario closes it (which forgets it as the open one at once): the room
// under it is neither hovered nor named meanwhile, and is again afterwards.
TEST_F(Location1, AClosingCloseUpStillCoversItsRoomUntilItHasFadedOut)
{
    cLocationForm* location = Enter("location1");
    auto* closeUp = dynamic_cast<cLocationForm*>(location->FindChild("location1_chest"));
    ASSERT_TRUE(closeUp);
    // A thing of the room the pointer hovers and names while nothing covers it.
    float atX = 0, atY = 0;
    std::string name;
    std::u16string tooltip;
    for (const char* candidate : {"telephone", "vice", "strongbox", "satchel", "toolbox"}) {
        cObject* thing = location->FindObject(candidate);
        if (!thing)
            continue;
        const matrix& w = thing->GetTransform().GetWorld();
        const float* b = thing->GetBoundingBox();
        atX = w.m[3][0] + (b[0] + b[3]) / 2;
        atY = w.m[3][1] + (b[1] + b[4]) / 2;
        panel.tooltips.clear();
        MoveTo(atX, atY);
        for (int i = 0; i < 3; ++i)
            Frame(1.0f / 60.0f);
        if (location->GetHovered() == candidate && !panel.tooltips.empty()) {
            name = candidate;
            tooltip = panel.tooltips.back();
            break;
        }
    }
    ASSERT_FALSE(name.empty()) << "no thing of the room is hovered at its middle";
    location->OpenSublocation(closeUp);
    for (int i = 0; i < 30 && closeUp->GetState() != cForm::Working; ++i)
        Frame(1.0f / 60.0f);
    ASSERT_EQ(closeUp->GetState(), cForm::Working);
    MoveTo(atX, atY);
    Frame(1.0f / 60.0f);
    EXPECT_EQ(location->GetHovered(), "") << "open";

    location->CloseSublocation();
    int fading = 0;
    while (closeUp->IsVisible() && fading < 60) {
        panel.tooltips.clear();
        Frame(1.0f / 60.0f);
        ++fading;
        EXPECT_EQ(location->GetHovered(), "") << "fading, frame " << fading;
        EXPECT_EQ(std::find(panel.tooltips.begin(), panel.tooltips.end(), tooltip), panel.tooltips.end());
    }
    EXPECT_GT(fading, 1) << "the close-up fades out over a few frames";
    ASSERT_FALSE(closeUp->IsVisible());
    Frame(1.0f / 60.0f);
    EXPECT_EQ(location->GetHovered(), name) << "gone: the room is the pointer's again";
}

TEST_F(Location1, TheDrawerFadesInInFiveTenthsOfASecondAndTakesClicksOnceOut)
{
    cLocationForm* location = Enter("location1");
    cObject* drawer = location->FindObject("drawer");
    float x, y;
    Centre(location->FindObject("drawer_front"), x, y);
    MoveTo(x, y);
    Button(true);
    const float alphas[] = {0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
    for (int i = 0; i < 5; ++i) {
        Frame(0.1f);
        Button(false);
        EXPECT_NEAR(Alpha(drawer), alphas[i], 1e-5f) << "step " << i + 1;
        EXPECT_TRUE(drawer->IsVisible()) << "step " << i + 1;
        EXPECT_EQ(location->AreEffectsBusy(), i < 4) << "step " << i + 1;
        // The "delay" waiting for the fade holds the drawer shut to clicks.
        EXPECT_FALSE(drawer->IsEnabled()) << "step " << i + 1;
    }
    // The delay ends in the next frame: the drawer takes clicks.
    Frame(0.1f);
    EXPECT_TRUE(drawer->IsEnabled());
    EXPECT_TRUE(location->GetFades().empty());
}

TEST_F(Location1, ThreeFadesWithOneFinishedKeepWhatADelayWaitsForRight)
{
    cLocationForm* location = Enter("location1");
    EXPECT_FALSE(location->AreEffectsBusy());
    cObject* key = location->FindObject("toolbox");
    cObject* door = location->FindObject("door");
    cObject* drawer = location->FindObject("drawer");
    location->StartFade(key, false);
    Frame(0.3f);
    // An invisible object fading out is shown at alpha 1 first.
    location->StartFade(drawer, false);
    EXPECT_TRUE(drawer->IsVisible());
    EXPECT_FLOAT_EQ(Alpha(drawer), 1.0f);
    location->StartFade(door, true);
    EXPECT_FLOAT_EQ(Alpha(door), 0.0f);
    Frame(0.25f);
    EXPECT_FALSE(key->IsVisible());
    EXPECT_EQ(location->GetFades().size(), 2u);
    EXPECT_TRUE(location->AreEffectsBusy());
    Frame(0.3f);
    EXPECT_TRUE(location->GetFades().empty());
    EXPECT_FALSE(location->AreEffectsBusy());
    EXPECT_FALSE(drawer->IsVisible());
    EXPECT_TRUE(door->IsVisible());
    EXPECT_FLOAT_EQ(Alpha(door), 1.0f);
    // A fade whose object goes is dropped, and nothing waits for it.
    cObject* knob = location->FindObject("door.knob");
    location->StartFade(knob, false);
    EXPECT_TRUE(location->AreEffectsBusy());
    scene->DeleteLater(knob);
    Frame(0.1f);
    EXPECT_TRUE(location->GetFades().empty());
    EXPECT_FALSE(location->AreEffectsBusy());
}

TEST_F(Location1, NothingMovesBehindTheWorkingMap)
{
    cLocationForm* location = Enter("location1");
    cForm mapForm("map", nullptr, false);
    mapForm.SetStateValue(cForm::Working);
    map.form = &mapForm;
    cObject* key = location->FindObject("toolbox");
    location->StartFade(key, false);
    ClickOn(location->FindObject("drawer_front"));
    Frame(0.2f);
    EXPECT_FLOAT_EQ(Alpha(key), 1.0f);
    EXPECT_FALSE(location->FindObject("drawer")->IsVisible());
    map.form = nullptr;
    Frame(0.2f);
    EXPECT_NEAR(Alpha(key), 0.6f, 1e-5f);
}

TEST_F(Location1, TheWorkshopsScenarioPlaysItsObjectAndFlowCommands)
{
    cLocationForm* location = Enter("location1");
    cObject* door = location->FindObject("door");
    cObject* drawer = location->FindObject("drawer");
    cObject* light = location->FindObject("lamp.light");
    auto settle = [&](float seconds) {
        for (float t = 0; t < seconds; t += 0.1f)
            Frame(0.1f);
    };
    // "animation_loop": the pendulum swings.
    EXPECT_TRUE(location->GetMotionControl().IsPlaying("pendulum"));
    // "click_but" passes the shut door on; "animation" rattles it, "hint"
    // has the heroine say it is locked.
    ClickOn(door);
    EXPECT_TRUE(door->GetMotionControl().IsPlaying("door_rattle"));
    EXPECT_EQ(dialogs.started, std::vector<std::string>{"location1/door_locked"});
    settle(1);
    // "isenabled" false, "showfade", "delay" and "enable": the drawer comes out.
    ClickOn(location->FindObject("drawer_front"));
    EXPECT_TRUE(drawer->IsVisible());
    EXPECT_LT(Alpha(drawer), 0.5f);
    settle(0.7f);
    EXPECT_FLOAT_EQ(Alpha(drawer), 1.0f);
    EXPECT_TRUE(drawer->IsEnabled());
    // The desk lamp's light: "isenabled" false, "showfade" and "enable"; then
    // "isenabled" true, "hidefade" and "disable".
    // The lamp's shade, above the toolbox that covers its foot.
    cObject* lamp = location->FindObject("lamp");
    const float shade[2] = {lamp->GetTransform().GetWorld().m[3][0] + (lamp->GetBoundingBox()[0] + lamp->GetBoundingBox()[3]) / 2,
                            lamp->GetTransform().GetWorld().m[3][1] + lamp->GetBoundingBox()[4] - 20};
    ClickAt(shade[0], shade[1]);
    EXPECT_EQ(location->GetLastClicked(), "lamp");
    settle(0.6f);
    EXPECT_TRUE(light->IsVisible());
    EXPECT_TRUE(light->IsEnabled());
    ClickAt(shade[0], shade[1]);
    settle(0.6f);
    EXPECT_FALSE(light->IsVisible());
    EXPECT_FALSE(light->IsEnabled());
    // The key on the door: "dropinventory", "animation_stop", "hide" of
    // "door.knob", "showfade" of the open door "door.open", "delay" (for the
    // fade), "state" (the check, then "main" again).
    panel.carried = "key";
    ClickOn(door);
    panel.carried.clear();
    cObject* open = location->FindObject("door.open");
    ASSERT_NE(open, nullptr);
    EXPECT_TRUE(open->IsVisible());
    EXPECT_LT(Alpha(open), 0.5f);
    EXPECT_FALSE(location->FindObject("door.knob")->IsVisible());
    settle(1);
    EXPECT_FLOAT_EQ(Alpha(open), 1.0f);
    EXPECT_EQ(location->GetCurrentStateName(), "main");
    // "click_but" takes the open door: without the clockwork the heroine stays.
    dialogs.started.clear();
    ClickOn(door);
    EXPECT_EQ(dialogs.started, std::vector<std::string>{"location1/needs_clockwork"});
    EXPECT_TRUE(cLocationInterface::sNextLocation.IsEmpty());
}

TEST_F(Location1, CheatKeysTravelBetweenNumberedLocationsAndRestart)
{
    cProfileManager::GetInstance()->cheatMode = true;
    struct Case {
        const char* location;
        std::uint8_t key;
        const char* next;
    };
    const Case cases[] = {
        {"location1", key::F5, ""},          {"location1", key::F6, "location2"},
        {"location7", key::F5, "location6"}, {"location7", key::F6, "location8"},
        {"location14", key::F6, ""},         {"location14", key::F5, "location13"},
        // A name no longer than "location" has no number: nothing, no throw.
        {"loc", key::F5, ""},                {"loc", key::F6, ""},
    };
    for (const Case& c : cases) {
        cObjectWatch<cLocationForm> location = Enter(c.location);
        ASSERT_TRUE(cLocationInterface::sNextLocation.IsEmpty());
        Press(c.key);
        EXPECT_EQ(cLocationInterface::sNextLocation.Get(), c.next) << c.location;
        EXPECT_EQ(bool(cLocationInterface::sHideAtOnce), *c.next != 0) << c.location;
        // The change starts in the update: the location hides at once and,
        // gone out of sight, is deleted.
        EXPECT_EQ(!location || location->GetState() != cForm::Working, *c.next != 0) << c.location;
        cLocationInterface::sNextLocation = std::string();
        cLocationInterface::sHideAtOnce = false;
        cLocationInterface::sReplaced = nullptr;
        if (location)
            scene->DeleteLater(location.Get());
        Frame(0.0f);
    }
    // F2 starts the current location over.
    cLocationForm* location = Enter("location1");
    ClickOn(location->FindObject("drawer_front"));
    for (int i = 0; i < 10; ++i)
        Frame(0.1f);
    ASSERT_TRUE(location->FindObject("drawer")->IsVisible());
    Press(key::F2);
    EXPECT_EQ(location->GetCurrentStateName(), "main");
    EXPECT_FALSE(location->FindObject("drawer")->IsVisible());
    // Without cheat mode the keys do nothing.
    cProfileManager::GetInstance()->cheatMode = false;
    Press(key::F6);
    EXPECT_TRUE(cLocationInterface::sNextLocation.IsEmpty());
}

TEST_F(Location1, AScenarioWithoutStartupOrWithAMissingStateStopsQuietly)
{
    kit::LogCatcher log;
    cLocationForm* location = Enter("nostartup");
    EXPECT_EQ(location->GetRunning(), nullptr);
    EXPECT_EQ(location->GetCurrentState(), nullptr);
    Frame(0.1f);
    // Entering "main" by hand: its "state" names a state that is not there.
    location->SetScenarioState("main");
    location->SetRunning(location->GetCurrentState());
    Frame(0.1f);
    EXPECT_EQ(location->GetRunning(), nullptr);
    EXPECT_EQ(location->GetCurrentStateName(), "");
    EXPECT_TRUE(log.Contains("Location 'nostartup' error. State 'elsewhere' not found."));
    Frame(0.1f);
}

// An objective whose text the room's texts lack is kept without a line by
// the panel; the log names the room and the text it looked for.
TEST_F(Location1, AnObjectiveWithoutItsTextIsLoggedWithItsRoom)
{
    cLocationForm* location = Enter("location1");
    kit::LogCatcher log;
    location->AddAim("no_such_step", 2);
    EXPECT_EQ(panel.aims[AimKey("location1", "no_such_step")], 1);
    EXPECT_TRUE(log.Contains("Location 'location1' error. Objective 'no_such_step' has no text "
                             "(\"aims\\location1\\no_such_step\")"))
        << log.Text();
}

// The magnifier's hint walk runs in every frame an object is hovered: a
// "state" naming a state the scenario lacks is reported once, not per frame.
TEST_F(Location1, AStateTheScenarioLacksIsReportedOnceHoweverLongItsObjectIsHovered)
{
    kit::LogCatcher log;
    cLocationForm* location = Enter("wayout");
    float x, y;
    Centre(location->FindObject("thing"), x, y);
    MoveTo(x, y);
    for (int i = 0; i < 60; ++i)
        Frame(1.0f / 30.0f);
    EXPECT_EQ(location->GetHovered(), "thing");
    EXPECT_EQ(log.Count("State 'missing' not found"), 1);
}

// When opening a close-up is the next step, the hint points at what opens
// it, as long as something is left to do inside; the magnifier leaves it out.
TEST_F(Location1, TheHintPointsAtWhatOpensACloseUpWithSomethingLeftToDo)
{
    cLocationForm* location = Enter("hinted");
    EXPECT_TRUE(location->UseHint());
    ASSERT_EQ(panel.hints.size(), 1u);
    std::vector<cHintRecord> records;
    location->CollectHints(records, std::string(), 0);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].type, 3);
    EXPECT_EQ(records[0].object, "hinted_box");
    // Hovered, the box shows the plain cursor: opening is no use of an item.
    records.clear();
    location->CollectHints(records, "box", 3);
    EXPECT_TRUE(records.empty());
    // The coin taken: nothing is left inside, and nothing is pointed at.
    location->FindObject("hinted_box.coin")->SetVisible(false);
    EXPECT_TRUE(location->UseHint());
    EXPECT_EQ(panel.hints.size(), 1u);
}

// A hint's mark stands on the middle of the picture it points at (its
// scale counted), never on the picture's lower left corner: the box that
// opens a close-up (200 x 100 at (300, 200)), and in a search the first
// thing listed (the gem, 100 x 50 at (600, 300)).
TEST_F(Location1, TheHintPointsAtTheMiddleOfThePicture)
{
    struct Case {
        const char* location;
        bool search;
        float x, y;
    };
    const Case cases[] = {{"hinted", false, 400, 250}, {"searched", true, 650, 325}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.location);
        cLocationForm* location = Enter(c.location);
        if (c.search) {
            location->SetIspyMode(std::string(), true, true);
            location->AddIspyItem("gem");
        }
        panel.hints.clear();
        EXPECT_TRUE(location->UseHint());
        location->SetIspyMode(std::string(), false, true);
        ASSERT_EQ(panel.hints.size(), 1u);
        EXPECT_FLOAT_EQ(panel.hints[0].position[0], c.x);
        EXPECT_FLOAT_EQ(panel.hints[0].position[1], c.y);
        delete location;
    }
}

// The workshop's hints point only at what moves the player on: the
// telephone's close-up can be dialled for ever and wins nothing, so no hint
// points at it.
TEST_F(Location1, NoHintOfTheWorkshopPointsAtTheTelephone)
{
    cLocationForm* location = Enter("location1");
    std::vector<cHintRecord> records;
    location->CollectHints(records, std::string(), 0);
    const auto names = [&](const std::string& object) {
        return std::count_if(records.begin(), records.end(), [&](const cHintRecord& r) { return r.object == object; });
    };
    EXPECT_EQ(names("location1_bag"), 1) << "the satchel's lock is worth a hint";
    EXPECT_EQ(names("location1_phone"), 0);
}

// "startup" stays the current state when its first step chooses none: the
// scenario goes on once the location is shown.
TEST_F(Location1, AStartupThatWaitsForTheShowingRunsOnceShown)
{
    auto* location = new cLocationForm("opening", nullptr);
    location->SetParent(scene->GetRoot(), false);
    EXPECT_EQ(location->GetCurrentState(), location->GetScenarioState("startup"));
    EXPECT_NE(location->GetRunning(), nullptr);
    EXPECT_TRUE(location->FindObject("thing")->IsVisible());
    location->Show();
    Frame();
    EXPECT_FALSE(location->FindObject("thing")->IsVisible());
}

// location1's "startup" shows the panel; its close-ups' fresh start, which
// comes after that first step, leaves the panel shown.
TEST_F(Location1, TheCloseUpsFreshStartLeavesThePanelThatStartupShowed)
{
    cForm panelForm("game_panel", nullptr, false);
    panel.form = &panelForm;
    cLocationForm* location = Enter("location1");
    ASSERT_FALSE(location->GetSublocations().empty());
    EXPECT_TRUE(panelForm.IsVisible());
    panel.form = nullptr;
}

} // namespace
