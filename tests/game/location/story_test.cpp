// The story of the rooms, on the CPU-only device with the sample's rooms and
// close-ups and a clock the test moves: in each room the way on stays shut
// until every puzzle of the room is won in its close-up (here no puzzle is
// linked in, so a close-up's "game" is won as soon as it is opened), each
// win lights its lamp in the room, the objectives follow the step the player
// is at, and then the way opens and leads, through the map, to the next
// room; the last room ends the game.
#include "tests/game/location/location_support.h"

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/cConfigManager.h"
#include "engine/scene/cObjectWatch.h"
#include "game/core/cGameProgress.h"
#include "game/location/cLocationForm.h"
#include "game/scenario/cCommand.h"
#include "support/log_catcher.h"
#include "support/sample_content.h"

namespace {

using namespace locationtest;

// A thing of the room, the close-up it opens, the close-up's object whose
// click plays the puzzle, and the room's lamp the win lights (empty: the
// thing itself goes).
struct Puzzle {
    const char* thing;
    const char* closeUp;
    const char* inCloseUp;
    const char* lamp;
};

// The sample's rooms.
const char* const kRooms[] = {"location1", "location2", "location3", "location4", "location5"};

class Story : public LocationBench {
protected:
    void SetUp() override
    {
        LocationBench::SetUp();
        cConfigManager::GetInstance()->SetValue("engine_directory", m_profiles.Path());
        progress.SetName(u"reader");
        progress.Reload();
    }
    void TearDown() override
    {
        cLocationInterface::sNextLocation = std::string();
        cLocationInterface::sHideAtOnce = false;
        cLocationInterface::sReplaced = nullptr;
        LocationBench::TearDown();
    }

    // The room with the sample's content and its texts, entered without saved state.
    cLocationForm* EnterRoom(const std::string& name)
    {
        kit::MountSample();
        if (HasFatalFailure())
            return nullptr;
        cTextManager::GetInstance()->ImportXml(cResourceHandle<cXmlResource>(name + "_texts"));
        return Enter(name);
    }

    // A click on the middle of an object's picture as a player sees it (the
    // rooms show their close-ups' things scaled down).
    void ClickOnDrawn(cObject* o)
    {
        ASSERT_NE(o, nullptr);
        float x, y;
        Centre(o, x, y);
        // Hovered first, as a button wants.
        MoveTo(x, y);
        Frame();
        ClickAt(x, y);
    }

    void Settle(float seconds)
    {
        for (float t = 0; t < seconds; t += 0.1f)
            Frame(0.1f);
    }

    // The thing clicked opens its close-up over the room; the close-up's
    // object clicked plays (and so wins) the puzzle; a click beside the
    // close-up's picture closes it again.
    void Solve(cLocationForm* room, const Puzzle& p)
    {
        SCOPED_TRACE(p.closeUp);
        cObject* lamp = *p.lamp ? room->FindObject(p.lamp) : room->FindObject(p.thing);
        ASSERT_NE(lamp, nullptr);
        EXPECT_EQ(lamp->IsVisible(), !*p.lamp) << "before the win";
        ClickOnDrawn(room->FindObject(p.thing));
        cLocationInterface* opened = room->GetSublocation(p.closeUp);
        auto* closeUp = opened ? dynamic_cast<cLocationForm*>(opened->GetForm()) : nullptr;
        ASSERT_NE(closeUp, nullptr);
        ASSERT_EQ(room->GetOpenSublocation(), closeUp);
        Settle(0.5f);
        ClickOnDrawn(closeUp->FindObject(p.inCloseUp));
        Settle(0.3f);
        EXPECT_EQ(lamp->IsVisible(), bool(*p.lamp)) << "after the win";
        // Its close button, or a click beside its picture.
        if (cObject* close = closeUp->FindObject("border.close"))
            ClickOnDrawn(close);
        else
            ClickAt(4, 4);
        Settle(0.6f);
        EXPECT_FALSE(closeUp->IsVisible());
        EXPECT_EQ(room->GetOpenSublocation(), nullptr);
    }

    // The thing clicked opens its close-up; the close-up's lock clicked wins
    // its puzzle and lights the lamp; the close-up stays open.
    cLocationForm* OpenAndWin(cLocationForm* room, const Puzzle& p)
    {
        ClickOnDrawn(room->FindObject(p.thing));
        cLocationInterface* opened = room->GetSublocation(p.closeUp);
        auto* closeUp = opened ? dynamic_cast<cLocationForm*>(opened->GetForm()) : nullptr;
        EXPECT_NE(closeUp, nullptr) << p.closeUp;
        if (!closeUp)
            return nullptr;
        Settle(0.5f);
        ClickOnDrawn(closeUp->FindObject(p.inCloseUp));
        Settle(0.3f);
        EXPECT_TRUE(room->FindObject(p.lamp)->IsVisible()) << p.lamp;
        return closeUp;
    }
    // A click beside the close-up's picture (or its close button) closes it.
    void Close(cLocationForm* room, cLocationForm* closeUp)
    {
        if (cObject* close = closeUp->FindObject("border.close"))
            ClickOnDrawn(close);
        else
            ClickAt(4, 4);
        Settle(0.6f);
        EXPECT_EQ(room->GetOpenSublocation(), nullptr);
    }
    // The items that flew into the inventory so far.
    std::vector<std::string> Flown() const
    {
        std::vector<std::string> items;
        for (const PanelStandIn::Fly& fly : panel.flies)
            items.push_back(fly.item);
        return items;
    }

    bool Said(const std::string& line) const
    {
        return std::find(dialogs.started.begin(), dialogs.started.end(), line) != dialogs.started.end();
    }

    // The way on clicked once it is open: the map is asked for the next
    // room (there is none here: the scenario goes on), then the next room.
    void LeaveBy(cLocationForm* room, const char* way, const std::string& next)
    {
        kit::LogCatcher log;
        ClickOnDrawn(room->FindObject(way));
        EXPECT_EQ(cLocationInterface::sNextLocation.Get(), next);
        EXPECT_TRUE(log.Contains("opens the map, but there is no map"));
    }

    kit::TempDir m_profiles{"rqx-story-profiles"};
    cGameProgress progress;
};

// A room entered without saved state starts with an empty inventory and
// the panel hidden: its first step brings the panel up, dressed for the
// room, or the player has no menu button, no hints and no inventory there.
class StoryRoomStart : public Story, public ::testing::WithParamInterface<const char*> {};

TEST_P(StoryRoomStart, TheRoomBringsThePanelUpAtItsStart)
{
    const std::string name = GetParam();
    EXPECT_FALSE(progress.panelShown);
    cLocationForm* room = EnterRoom(name);
    ASSERT_NE(room, nullptr);
    // A note shown at the start (the observatory's) waits a frame more.
    Frame();
    EXPECT_TRUE(progress.panelShown);
    EXPECT_NE(std::find(panel.clothes.begin(), panel.clothes.end(), name), panel.clothes.end());
    // The panel's bar covers the bottom 128 units of the screen: everything
    // the player clicks or searches for shows a strip above it (the room's
    // floor things may stand behind the bar).
    const float barTop = 128, strip = 16;
    std::vector<cObject*> things = room->GetClickables();
    for (const cIspyGroup& group : room->GetIspyGroups())
        things.insert(things.end(), group.objects.begin(), group.objects.end());
    for (cObject* o : things) {
        const float* box = o->GetBoundingBox();
        // A group without a picture of its own has an empty box.
        if (!o->IsVisible() || box[4] < box[1])
            continue;
        const matrix& w = o->GetTransform().GetWorld();
        EXPECT_GE(w.m[3][1] + box[4] * w.m[1][1], barTop + strip) << o->GetName();
    }
}

INSTANTIATE_TEST_SUITE_P(EveryRoom, StoryRoomStart, ::testing::ValuesIn(kRooms),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// The workshop: the door's key lies at the end of a chain of locks, each
// code found in the thing opened before it (the drawer's note, the
// strongbox's card, the tool chest's tag); the door opens to the key, and
// the heroine leaves only with the clockwork built at the vice.
TEST_F(Story, TheWorkshopsKeyIsAtTheEndOfItsLocksAndTheDoorLetsTheClockworkOut)
{
    cLocationForm* room = EnterRoom("location1");
    ASSERT_EQ(room->GetCurrentStateName(), "main");
    EXPECT_EQ(panel.aims["location1/goal"], 1);
    EXPECT_EQ(panel.newestAim, "location1/step_key");
    // The door is locked, and nothing lies about that opens it; Pip says
    // where to look.
    ClickOnDrawn(room->FindObject("door"));
    EXPECT_TRUE(Said("location1/door_locked"));
    ClickOnDrawn(room->FindObject("perch"));
    EXPECT_TRUE(Said("location1/parrot_talk"));
    EXPECT_TRUE(room->FindObject("door.knob")->IsVisible());
    // The drawer's front pulls the drawer out; the drawer's close-up gives the gear.
    EXPECT_FALSE(room->FindObject("drawer")->IsVisible());
    ClickOnDrawn(room->FindObject("drawer_front"));
    Settle(0.7f);
    ClickOnDrawn(room->FindObject("drawer"));
    auto* drawer = dynamic_cast<cLocationForm*>(room->GetSublocation("location1_drawer")->GetForm());
    ASSERT_EQ(room->GetOpenSublocation(), drawer);
    Settle(0.5f);
    EXPECT_TRUE(drawer->FindObject("note")->IsVisible());
    ClickOnDrawn(drawer->FindObject("gear"));
    Settle(0.6f);
    EXPECT_FALSE(drawer->FindObject("gear")->IsVisible());
    EXPECT_FALSE(room->FindObject("drawer.gear")->IsVisible());
    Close(room, drawer);
    // The strongbox: its mainspring, and the tool chest's card.
    cLocationForm* strongbox = OpenAndWin(room, {"strongbox", "location1_strongbox", "wheels", "lamp_strongbox"});
    ASSERT_NE(strongbox, nullptr);
    EXPECT_TRUE(strongbox->FindObject("card")->IsVisible());
    ClickOnDrawn(strongbox->FindObject("spring"));
    Settle(0.6f);
    Close(room, strongbox);
    // The tool chest: the satchel's tag.
    cLocationForm* chest = OpenAndWin(room, {"tool_chest", "location1_chest", "keypad", "lamp_chest"});
    ASSERT_NE(chest, nullptr);
    EXPECT_TRUE(chest->FindObject("tag")->IsVisible());
    Close(room, chest);
    // The satchel: the door's key.
    EXPECT_EQ(panel.newestAim, "location1/step_key");
    cLocationForm* satchel = OpenAndWin(room, {"satchel", "location1_bag", "clasp", "lamp_satchel"});
    ASSERT_NE(satchel, nullptr);
    ClickOnDrawn(satchel->FindObject("key"));
    Settle(0.6f);
    EXPECT_EQ(Flown(), (std::vector<std::string>{"gear", "spring", "key"}));
    panel.inventory = {"gear", "spring", "key"};
    Close(room, satchel);
    EXPECT_EQ(panel.aims["location1/step_key"], 2);
    EXPECT_EQ(panel.newestAim, "location1/step_door");
    // With the key found, the heroine and Pip no longer ask where it is.
    dialogs.started.clear();
    ClickOnDrawn(room->FindObject("door"));
    ClickOnDrawn(room->FindObject("perch"));
    EXPECT_EQ(dialogs.started, (std::vector<std::string>{"location1/door_locked_key", "location1/parrot_has_key"}));
    // The key carried onto the door opens it.
    panel.carried = "key";
    ClickOnDrawn(room->FindObject("door"));
    panel.carried.clear();
    panel.inventory = {"gear", "spring"};
    Settle(1);
    EXPECT_FALSE(room->FindObject("door.knob")->IsVisible());
    EXPECT_EQ(panel.newestAim, "location1/step_clockwork");
    // The door open, Pip talks of taking the clockwork along.
    dialogs.started.clear();
    ClickOnDrawn(room->FindObject("perch"));
    EXPECT_EQ(dialogs.started, std::vector<std::string>{"location1/parrot_door_open"});
    // Without the clockwork the heroine does not leave.
    ClickOnDrawn(room->FindObject("door"));
    EXPECT_TRUE(Said("location1/needs_clockwork"));
    EXPECT_TRUE(cLocationInterface::sNextLocation.IsEmpty());
    // The spring carried onto the vice while the gear is held: the clockwork.
    panel.carried = "spring";
    ClickOnDrawn(room->FindObject("vice"));
    panel.carried.clear();
    EXPECT_EQ(panel.combined, std::vector<std::string>{"clockwork"});
    Settle(0.2f);
    EXPECT_EQ(panel.aims["location1/step_clockwork"], 2);
    EXPECT_EQ(panel.newestAim, "location1/step_leave");
    LeaveBy(room, "door", "location2");
}

// The glass that starts a room's search is one thing with one name in
// every room.
TEST_F(Story, TheSearchesMagnifyingGlassHasOneNameInEveryRoom)
{
    const std::pair<const char*, const char*> glasses[] = {
        {"location1", "magnifier"}, {"location3", "lens"}, {"location4", "lens"}, {"location5", "lens"}};
    for (const auto& [name, glass] : glasses) {
        cLocationForm* room = EnterRoom(name);
        ASSERT_NE(room, nullptr) << name;
        ASSERT_NE(room->FindObject(glass), nullptr) << name;
        EXPECT_EQ(room->GetObjectText(glass), u"Magnifying glass") << name;
        delete room;
        Frame(0.0f);
    }
}

// The diary's page of a room is Grandfather's note of how he left it, so
// it stays true whatever the player has done there since: no page says
// that a thing the player changes is still as it was.
TEST_F(Story, TheDiaryPagesStayTrueOnceTheRoomsAreSolved)
{
    kit::MountSample();
    ASSERT_FALSE(HasFatalFailure());
    cTextManager* texts = cTextManager::GetInstance();
    texts->ImportXml(cResourceHandle<cXmlResource>("screen_texts"));
    const struct {
        const char* page;
        const char* stale;  // what it would say of the room now
    } pages[] = {
        {"location1", "is locked"},        {"location1", "is as he"}, {"location3", "points at"},
        {"location3", "hangs its head"},   {"location4", "unwound"},  {"location4", "a padlocked"},
        {"location5", "without its works"},
    };
    for (const auto& p : pages) {
        const std::string text = ToUtf8String(texts->Find("default", "diary", p.page));
        ASSERT_FALSE(text.empty()) << p.page;
        EXPECT_EQ(text.find(p.stale), std::string::npos) << p.page << ": " << text;
    }
}

// The panel's inventory and objectives kept as the real panel keeps them:
// what a room gives or takes is counted in the progress, which the
// scenario's questions read, and each objective given or settled is noted.
class KeepingPanel : public PanelStandIn {
public:
    void AddAim(const std::string& name, const std::u16string& text, int) override
    {
        if (cGameProgress* progress = cGameProgress::GetCurrent(); progress && !progress->aims.count(name)) {
            progress->aims[name] = 1;
            progress->aimTexts[name] = text;
        }
    }
    void SolveAim(const std::string& name) override
    {
        if (cGameProgress* progress = cGameProgress::GetCurrent())
            progress->aims[name] = 2;
    }
    void StartFlyEffect(const matrix& from, const std::string& item, int count, bool fly) override
    {
        PanelStandIn::StartFlyEffect(from, item, count, fly);
        if (cGameProgress* progress = cGameProgress::GetCurrent())
            progress->AddInventoryCount(item, count);
    }
    void RemoveInventoryItem(const std::string& item, int count) override
    {
        if (cGameProgress* progress = cGameProgress::GetCurrent())
            progress->AddInventoryCount(item, -count);
    }
    bool HasInventoryItem(const std::string& item, int count) override
    {
        if (cGameProgress* progress = cGameProgress::GetCurrent())
            for (const cInventoryItem& held : progress->inventory)
                if (held.name == item)
                    return int64_t(held.count) >= count;
        return false;
    }
};

// What a location and its close-ups (at any depth) are now: each one's
// scenario state, the run position its tree writes and its objects' states.
struct Snapshot {
    std::string location;
    std::string state;
    std::string position;
    std::vector<cObjectState> objects;
    bool operator==(const Snapshot&) const = default;
};
void PrintTo(const Snapshot& s, std::ostream* out)
{
    *out << s.location << " in '" << s.state << "' (" << s.position.size() << " bytes of position, "
         << s.objects.size() << " objects)";
}

void TakeSnapshots(cLocationForm* location, std::vector<Snapshot>& out)
{
    Snapshot s;
    s.location = location->GetName();
    s.state = location->GetCurrentStateName();
    if (cCommand* root = location->GetCurrentState()) {
        cMemoryStream bytes;
        root->SaveState(bytes);
        s.position.assign(reinterpret_cast<const char*>(bytes.GetBuffer()), bytes.GetSize());
    }
    for (cObject* object : location->GetObjects()) {
        s.objects.emplace_back();
        cLocationForm::FillObjectState(s.objects.back(), object);
    }
    out.push_back(std::move(s));
    for (const cObjectWatch<cLocationForm>& sublocation : location->GetSublocations())
        if (cLocationForm* form = sublocation.Get())
            TakeSnapshots(form, out);
}

// Every room left after the player did something in it, and built again
// from the saved progress (as a restart of the program builds it), comes
// back as it was left: the room and every close-up in the same state,
// waiting at the same command, every object as it was; and the inventory
// and the objectives the player had are still the player's.
class StoryRoomRoundTrip : public Story, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        Story::SetUp();
        cGameServices::Panel().Set(&keeping);
    }
    void TearDown() override
    {
        cGameServices::Panel().Set(&panel);
        Story::TearDown();
    }

    // Something done in each room: the workshop's gear taken from the drawer
    // and the toolbox looked into; elsewhere a close-up's puzzle won (the observatory's after
    // its telescope is raised).
    void Act(cLocationForm* room)
    {
        const std::string name = room->GetName();
        if (name == "location1") {
            ClickOnDrawn(room->FindObject("drawer_front"));
            Settle(0.7f);
            ClickOnDrawn(room->FindObject("drawer"));
            auto* drawer = dynamic_cast<cLocationForm*>(room->GetSublocation("location1_drawer")->GetForm());
            ASSERT_EQ(room->GetOpenSublocation(), drawer);
            Settle(0.5f);
            ClickOnDrawn(drawer->FindObject("gear"));
            Settle(0.6f);
            ASSERT_FALSE(drawer->FindObject("gear")->IsVisible());
            Close(room, drawer);
            ClickOnDrawn(room->FindObject("toolbox"));
            Settle(0.5f);
            EXPECT_NE(room->GetOpenSublocation(), nullptr) << "the toolbox's close-up";
            ClickAt(4, 4);
            Settle(0.6f);
            return;
        }
        if (name == "location3") {
            Frame();
            ClickOnDrawn(room->FindObject("crank"));
            ClickOnDrawn(room->FindObject("telescope"));
            ASSERT_EQ(room->GetCurrentStateName(), "aimed");
        }
        const std::map<std::string, Puzzle> first = {
            {"location2", {"wall_safe", "location2_safe", "dial", "lamp_wall_safe"}},
            {"location3", {"statue", "location3_statue", "view", "lamp_statue"}},
            {"location4", {"board", "location4_connectors", "board", "lamp_board"}},
            {"location5", {"skull", "location5_skull", "skull_stand", "lamp_skull"}},
        };
        ASSERT_NO_FATAL_FAILURE(Solve(room, first.at(name)));
    }

    KeepingPanel keeping;
};

TEST_P(StoryRoomRoundTrip, EveryRoomAndCloseUpComesBackAsLeftWithTheInventoryAndObjectives)
{
    const std::string room = GetParam();
    cLocationForm* location = EnterRoom(room);
    ASSERT_NE(location, nullptr);
    Settle(0.5f);
    ASSERT_NO_FATAL_FAILURE(Act(location));
    Settle(1.0f);
    std::vector<Snapshot> left;
    TakeSnapshots(location, left);
    const std::vector<cInventoryItem> inventory = progress.inventory;
    const std::map<std::string, int32_t> aims = progress.aims;
    const std::map<std::string, std::u16string> aimTexts = progress.aimTexts;
    EXPECT_FALSE(aims.empty());
    // Leaving saves the room (the current location's destructor).
    delete location;
    Frame(0.0f);
    EXPECT_EQ(cLocationInterface::sCurrent.Get(), nullptr);

    kit::LogCatcher log;
    keeping.flies.clear();
    location = new cLocationForm(room, nullptr);
    location->SetParent(scene->GetRoot(), false);
    std::vector<Snapshot> back;
    TakeSnapshots(location, back);
    ASSERT_EQ(back.size(), left.size());
    for (size_t i = 0; i < left.size(); ++i)
        EXPECT_EQ(back[i], left[i]) << left[i].location;
    EXPECT_EQ(progress.inventory, inventory);
    EXPECT_EQ(progress.aims, aims);
    EXPECT_EQ(progress.aimTexts, aimTexts);
    for (const PanelStandIn::Fly& fly : keeping.flies)
        EXPECT_FALSE(fly.fly) << fly.item << " is given back where it is kept, not picked up again";
    EXPECT_FALSE(log.Contains("not used")) << log.Text();
    // And it plays on.
    location->Show();
    Settle(0.5f);
    EXPECT_EQ(location->GetState(), cForm::Working);
}

INSTANTIATE_TEST_SUITE_P(EveryRoom, StoryRoomRoundTrip, ::testing::ValuesIn(kRooms),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

TEST_F(Story, TheLibrarysFiveLocksLightTheirLampsAndTheLampsOpenTheDoor)
{
    cLocationForm* room = EnterRoom("location2");
    ASSERT_EQ(room->GetCurrentStateName(), "main");
    // Pip talks of the locks, in full the first time and in short after.
    ClickOnDrawn(room->FindObject("perch"));
    ClickOnDrawn(room->FindObject("door"));
    EXPECT_TRUE(Said("location2/pip_library"));
    EXPECT_EQ(dialogs.changes, std::vector<std::string>{"pip_library>pip_library_again"});
    EXPECT_TRUE(Said("location2/door_locked"));
    EXPECT_FALSE(room->FindObject("door.open")->IsVisible());
    const Puzzle puzzles[] = {
        {"wall_safe", "location2_safe", "dial", "lamp_wall_safe"},
        {"archive_terminal", "location2_terminal", "display", "lamp_archive_terminal"},
        {"monitor", "location2_computer", "screen", "lamp_monitor"},
        {"reading_case", "location2_reading_case", "dials", "lamp_reading_case"},
        {"organ", "location2_organ", "keys", "lamp_organ"},
    };
    EXPECT_EQ(panel.newestAim, "location2/step_lamps");
    // The card index, searched, leaves the archive's card in its place.
    EXPECT_FALSE(room->FindObject("card")->IsVisible());
    // Each lock; the last one's close-up left, the door creaks open.
    for (const Puzzle& p : puzzles) {
        EXPECT_FALSE(room->FindObject("door.open")->IsVisible()) << p.closeUp;
        ASSERT_NO_FATAL_FAILURE(Solve(room, p));
    }
    Settle(0.5f);
    EXPECT_TRUE(room->FindObject("door.open")->IsVisible());
    EXPECT_EQ(panel.newestAim, "location2/step_door");
    // The door open, Pip talks of the way up.
    dialogs.started.clear();
    ClickOnDrawn(room->FindObject("perch"));
    EXPECT_EQ(dialogs.started, std::vector<std::string>{"location2/pip_library_open"});
    LeaveBy(room, "door", "location3");
}

TEST_F(Story, TheCrankRaisesTheTelescopeAndTheObservatorysLampsOpenTheWayDown)
{
    cLocationForm* room = EnterRoom("location3");
    // The note on the crank waits for the room to be at work: a frame more.
    Frame();
    ASSERT_EQ(room->GetCurrentStateName(), "lowered");
    ClickOnDrawn(room->FindObject("telescope"));
    EXPECT_TRUE(Said("location3/telescope_stuck"));
    ClickOnDrawn(room->FindObject("perch"));
    EXPECT_TRUE(Said("location3/pip_observatory"));
    // The crank rides on the cursor to the telescope, which it raises.
    cObject* crank = room->FindObject("crank");
    ClickOnDrawn(crank);
    EXPECT_EQ(panel.cursorObjects, std::vector<cObject*>{crank});
    EXPECT_EQ(room->GetCurrentStateName(), "carrying");
    ClickOnDrawn(room->FindObject("telescope"));
    EXPECT_NE(std::find(panel.restored.begin(), panel.restored.end(), crank), panel.restored.end());
    EXPECT_TRUE(room->FindObject("telescope_up")->IsVisible());
    EXPECT_FALSE(crank->IsVisible());
    EXPECT_EQ(room->GetCurrentStateName(), "aimed");
    // The door down stays shut until the six lamps burn; with the
    // telescope up Pip and the heroine speak of the lamps alone.
    dialogs.started.clear();
    ClickOnDrawn(room->FindObject("door_down"));
    ClickOnDrawn(room->FindObject("perch"));
    EXPECT_EQ(dialogs.started,
              (std::vector<std::string>{"location3/door_down_lamps", "location3/pip_observatory_up"}));
    const Puzzle puzzles[] = {
        {"statue", "location3_statue", "view", "lamp_statue"},
        {"faces", "location3_faces", "view", "lamp_faces"},
        {"tower", "location3_tower", "view", "lamp_tower"},
        {"triangles", "location3_triangles", "view", "lamp_triangles"},
        {"picture", "location3_picture", "view", "lamp_picture"},
        {"scope_tube", "location3_periscope", "view", "lamp_periscope"},
    };
    EXPECT_EQ(panel.newestAim, "location3/step_lamps");
    for (const Puzzle& p : puzzles)
        ASSERT_NO_FATAL_FAILURE(Solve(room, p));
    // The last close-up left, the door down fades open; a click leads on.
    Settle(1);
    EXPECT_TRUE(room->FindObject("door_down.open")->IsVisible());
    EXPECT_EQ(panel.newestAim, "location3/step_door");
    dialogs.started.clear();
    ClickOnDrawn(room->FindObject("perch"));
    EXPECT_EQ(dialogs.started, std::vector<std::string>{"location3/pip_observatory_open"});
    LeaveBy(room, "door_down", "location4");
}

TEST_F(Story, TheEngineRoomsHatchTakesTheCleanKeyOnlyOnceEverythingIsMended)
{
    cLocationForm* room = EnterRoom("location4");
    ASSERT_EQ(room->GetCurrentStateName(), "main");
    // The panel comes up with the room: without it no slot gives the key.
    EXPECT_TRUE(progress.panelShown);
    // The hatch below its padlock.
    const float hatch[2] = {705, 180};
    ClickAt(hatch[0], hatch[1]);
    EXPECT_TRUE(Said("location4/hatch_locked"));
    ClickOnDrawn(room->FindObject("perch"));
    EXPECT_TRUE(Said("location4/pip_engine"));
    const Puzzle puzzles[] = {
        {"board", "location4_connectors", "board", "lamp_board"},
        {"panel", "location4_device", "panel", "lamp_panel"},
        {"plate", "location4_fingers", "plate", "lamp_plate"},
        {"fusebox", "location4_wire", "fusebox", "lamp_fusebox"},
        {"vent", "location4_fan", "vent", "lamp_vent"},
        {"stone", "location4_hammer", "stone", "lamp_stone"},
        {"dirty_key", "location4_key", "dirty_key", "lamp_dirty_key"},
    };
    for (const Puzzle& p : puzzles)
        ASSERT_NO_FATAL_FAILURE(Solve(room, p));
    // The gear of the stone and the key are taken.
    std::vector<std::string> taken;
    for (const PanelStandIn::Fly& fly : panel.flies)
        taken.push_back(fly.item);
    EXPECT_EQ(taken, (std::vector<std::string>{"gear", "key"}));
    // With the padlock still on, the key on the hatch does not turn and the
    // heroine says why; on the door it is a wrong click, and she remarks.
    panel.carried = "key";
    dialogs.started.clear();
    ClickAt(hatch[0], hatch[1]);
    EXPECT_FALSE(room->FindObject("hatch.open")->IsVisible());
    ClickOnDrawn(room->FindObject("door"));
    ASSERT_EQ(dialogs.started.size(), 2u);
    EXPECT_EQ(dialogs.started[0], "location4/hatch_locked");
    EXPECT_EQ(dialogs.started[1].rfind("special/", 0), 0u) << dialogs.started[1];
    panel.carried.clear();
    EXPECT_EQ(panel.newestAim, "location4/step_padlock");
    ASSERT_NO_FATAL_FAILURE(Solve(room, {"padlock", "location4_lock", "padlock", ""}));
    EXPECT_EQ(panel.newestAim, "location4/step_hatch");
    panel.carried = "key";
    ClickAt(hatch[0], hatch[1]);
    panel.carried.clear();
    Settle(1);
    EXPECT_TRUE(room->FindObject("hatch.open")->IsVisible());
    EXPECT_EQ(panel.newestAim, "location4/step_go");
    dialogs.started.clear();
    ClickOnDrawn(room->FindObject("perch"));
    EXPECT_EQ(dialogs.started, std::vector<std::string>{"location4/pip_engine_open"});
    LeaveBy(room, "hatch", "location5");
}

// The music room: the works brought along go into the great clock; the
// globe gives its hands and the flute its winding key, which go on once the
// works are in; with every lamp lit and the clock whole the game ends. The
// clock, looked at, and Pip say what it still lacks.
TEST_F(Story, TheMusicRoomEndsTheGameOnceTheClockIsWholeAndEveryLampBurns)
{
    // The heroine comes with the workshop's clockwork and the engine room's gear.
    progress.inventory = {{"clockwork", 1}, {"gear", 1}};
    cLocationForm* room = EnterRoom("location5");
    ASSERT_EQ(room->GetCurrentStateName(), "main");
    // The panel comes up with them in it, given back rather than picked up.
    EXPECT_TRUE(progress.panelShown);
    ASSERT_EQ(Flown(), (std::vector<std::string>{"clockwork", "gear"}));
    for (const PanelStandIn::Fly& fly : panel.flies)
        EXPECT_FALSE(fly.fly) << fly.item;
    EXPECT_EQ(panel.newestAim, "location5/step_works");
    // Each part carried onto the clock in turn (none: nothing yet), and
    // what the clock, looked at, and Pip say then.
    struct Fit {
        const char* part;
        const char* clock;
        const char* pip;
    };
    const auto fitInTurn = [&](std::initializer_list<Fit> fits) {
        for (const Fit& f : fits) {
            SCOPED_TRACE(f.part ? f.part : "nothing fitted");
            if (f.part) {
                panel.carried = f.part;
                ClickOnDrawn(room->FindObject("clock"));
                panel.carried.clear();
            }
            for (const auto& [clicked, line] : {std::pair{"clock", f.clock}, {"perch", f.pip}}) {
                dialogs.started.clear();
                ClickOnDrawn(room->FindObject(clicked));
                EXPECT_EQ(dialogs.started, std::vector<std::string>{std::string("location5/") + line});
            }
        }
    };
    fitInTurn({{nullptr, "clock_empty", "pip_music"},
               {"gear", "clock_needs_clockwork", "pip_music"},
               {"clockwork", "clock_needs_hands_key", "pip_music_works"}});
    EXPECT_TRUE(room->FindObject("clock.gear")->IsVisible());
    EXPECT_TRUE(room->FindObject("clock.spring")->IsVisible());
    EXPECT_EQ(panel.newestAim, "location5/step_lamps");
    // The globe's hands and the flute's winding key, taken from their close-ups.
    cLocationForm* globe = OpenAndWin(room, {"globe_stand", "location5_globe", "globe_stand", "lamp_globe"});
    ASSERT_NE(globe, nullptr);
    ClickOnDrawn(globe->FindObject("hands"));
    Settle(0.6f);
    Close(room, globe);
    cLocationForm* flute = OpenAndWin(room, {"flute", "location5_tube", "flute", "lamp_flute"});
    ASSERT_NE(flute, nullptr);
    ClickOnDrawn(flute->FindObject("winding_key"));
    Settle(0.6f);
    Close(room, flute);
    EXPECT_EQ(Flown(), (std::vector<std::string>{"clockwork", "gear", "hands", "winding_key"}));
    // The key, then the hands: the clock is whole, and waits for the lamps.
    fitInTurn({{"winding_key", "clock_needs_hands", "pip_music_works"}, {"hands", "clock_whole", "pip_music_whole"}});
    EXPECT_FALSE(progress.restartRequested);
    // The last lamps: the ending, the credits, a new game next time and the
    // main menu, for which the room is hidden at once and deleted.
    cObjectWatch<cLocationForm> watch(room);
    const Puzzle puzzles[] = {
        {"skull", "location5_skull", "skull_stand", "lamp_skull"},
        {"platens", "location5_platens", "music_box", "lamp_platens"},
        {"glass", "location5_glass", "window", "lamp_glass"},
    };
    for (const Puzzle& p : puzzles)
        ASSERT_NO_FATAL_FAILURE(Solve(room, p));
    // The room fades out around the clock and back in (half a second each).
    Settle(2.0f);
    EXPECT_TRUE(progress.restartRequested);
    EXPECT_FALSE(watch) << "the room is gone for the main menu";
}

} // namespace
