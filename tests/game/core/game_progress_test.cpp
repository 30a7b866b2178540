// The saved progress: the exact bytes of a new and a reset progress, a
// hand-assembled file read field by field, lossless round trips, damaged
// files that change nothing and allocate no more than the file holds, the
// inventory counts, location records, object states, and the profile file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/cConfigManager.h"
#include "engine/core/cStream.h"
#include "engine/forms/cProfileManager.h"
#include "engine/scene/cObject.h"
#include "engine/scene/cMotionPlayer.h"
#include "game/core/cGameProgress.h"
#include "support/alloc_probe.h"
#include "support/byte_writer.h"
#include "support/log_catcher.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

std::string Written(cGameProgress& progress)
{
    cMemoryStream s;
    progress.WriteData(s);
    return std::string(reinterpret_cast<const char*>(s.GetBuffer()), s.GetSize());
}

void Read(cGameProgress& progress, const std::string& bytes)
{
    cMemoryStream s(bytes.data(), uint32_t(bytes.size()));
    progress.ReadData(s);
}

cObjectState State(const std::string& name, bool enabled, bool visible, std::vector<cObjectState> children = {},
                   const std::string& motion = "", const std::string& animation = "")
{
    cObjectState s;
    s.name = name;
    s.enabled = enabled;
    s.visible = visible;
    s.children = std::move(children);
    s.motion = motion;
    s.animation = animation;
    return s;
}

// Every field set, maps of several entries, nested states, scenario bytes.
void Fill(cGameProgress& p)
{
    p.currentLocation = "location3";
    p.inventory = {{"key", 1}, {"apple", 3}};
    cLocationRecord& one = p.locationRecords["location1"];
    one.stateName = "search";
    one.scenario.Write("\x01\x02\x03\x00\xFF", 5);
    one.objects.children = {State("door", true, false, {State("handle", false, true, {}, "turn", "shine")}),
                            State("key", false, false)};
    p.locationRecords["location1_box"].stateName = "main";
    p.mapLocations = {0, 2, -1};
    p.panelShown = true;
    p.ispyFound = 2;
    p.ispyTotal = 7;
    p.ispyMode = true;
    p.ispySearching = true;
    p.ispyRemaining = {"cup", "", "pen"};
    p.ispyItems = "page1";
    p.music = "track01";
    p.aims = {{"find_key", 1}, {"b", 2}, {"a", -5}};
    p.aimTexts = {{"find_key", u"Find the key \u00e9"}, {"z", u""}};
    p.hintCharge = 0.75f;
    p.helpShown = {{"ispy", true}, {"map", false}};
    p.cursorObjects = {"door.handle"};
    p.gameNumber = 4;
    p.restartRequested = true;
    p.ispyHelpShown = true;
    p.soundLoops = {"amb1", "amb2"};
}

void ExpectSameFields(cGameProgress& a, cGameProgress& b)
{
    EXPECT_EQ(a.currentLocation, b.currentLocation);
    EXPECT_EQ(a.inventory, b.inventory);
    ASSERT_EQ(a.locationRecords.size(), b.locationRecords.size());
    for (auto& [key, record] : a.locationRecords) {
        ASSERT_TRUE(b.locationRecords.count(key)) << key;
        cLocationRecord& other = b.locationRecords[key];
        EXPECT_EQ(record.stateName, other.stateName);
        EXPECT_EQ(record.objects, other.objects);
        ASSERT_EQ(record.scenario.GetSize(), other.scenario.GetSize());
        if (record.scenario.GetSize() > 0) {
            EXPECT_EQ(0, std::memcmp(record.scenario.GetBuffer(), other.scenario.GetBuffer(), record.scenario.GetSize()));
        }
    }
    EXPECT_EQ(a.mapLocations, b.mapLocations);
    EXPECT_EQ(a.ispyRemaining, b.ispyRemaining);
    EXPECT_EQ(a.aims, b.aims);
    EXPECT_EQ(a.aimTexts, b.aimTexts);
    EXPECT_EQ(a.hintCharge, b.hintCharge);
    EXPECT_EQ(a.helpShown, b.helpShown);
    EXPECT_EQ(Written(a), Written(b));
}

TEST(GameProgress, ANewProgressIs69ZeroBytesAndResetCountsTheGameAtItsOffset)
{
    cGameProgress p;
    EXPECT_EQ(Written(p), std::string(69, '\0'));
    p.SetName(u"Ann");
    Fill(p);
    p.gameNumber = 0;
    p.Reset();
    std::string expected(69, '\0');
    expected[59] = 1;
    EXPECT_EQ(Written(p), expected);
    EXPECT_EQ(p.GetName(), u"Ann");
    EXPECT_TRUE(p.locationRecords.empty());
    EXPECT_EQ(p.hintCharge, 0.0f);
    EXPECT_FALSE(p.restartRequested);
    p.Reset();
    EXPECT_EQ(p.gameNumber, 2u);
}

TEST(GameProgress, AHandAssembledFileReadsFieldByFieldInItsOrder)
{
    kit::ByteWriter b;
    b.Str("loc2");                                          // currentLocation
    b.U32(1).Str("key").U32(2);                             // inventory
    b.U32(1).Str("loc1").Str("main").U32(2).U8(7).U8(8)     // record: state, scenario bytes
        .Str("").U32(1)                                     //   objects: name, one child
        .Str("door").U32(0).U8(1).U8(2).Str("open").Str("") //     door: enabled, visible (2 = true), motion
        .U8(0).U8(0).Str("").Str("");                       //   the container's own flags and names
    b.U32(2).U32(5).U32(0xFFFFFFFF);                        // mapLocations 5, -1
    b.U8(1).U32(3).U32(9).U8(0).U8(1);                      // panelShown, ispyFound, ispyTotal, ispyMode, ispySearching
    b.U32(1).Str("cup").Str("words").Str("track");          // ispyRemaining, ispyItems, music
    b.U32(1).Str("aim").U32(2);                             // aims
    b.U32(1).Str("aim").U32(2).U16('H').U16('i');           // aimTexts
    b.F32(0.5f);                                            // hintCharge
    b.U32(1).Str("help").U8(1);                             // helpShown
    b.U32(1).Str("a.b");                                    // cursorObjects
    b.U32(6).U8(1).U8(0);                                   // gameNumber, restartRequested, ispyHelpShown
    b.U32(1).Str("amb1");                                   // soundLoops

    cGameProgress p;
    Read(p, b.Text());
    EXPECT_EQ(p.currentLocation, "loc2");
    EXPECT_EQ(p.inventory, (std::vector<cInventoryItem>{{"key", 2}}));
    ASSERT_EQ(p.locationRecords.count("loc1"), 1u);
    cLocationRecord& r = p.locationRecords["loc1"];
    EXPECT_EQ(r.stateName, "main");
    EXPECT_EQ(r.scenario.GetSize(), 2u);
    EXPECT_EQ(r.objects, State("", false, false, {State("door", true, true, {}, "open")}));
    EXPECT_EQ(p.mapLocations, (std::vector<int32_t>{5, -1}));
    EXPECT_TRUE(p.panelShown);
    EXPECT_EQ(p.ispyFound, 3u);
    EXPECT_EQ(p.ispyTotal, 9u);
    EXPECT_FALSE(p.ispyMode);
    EXPECT_TRUE(p.ispySearching);
    EXPECT_EQ(p.ispyRemaining, (std::vector<std::string>{"cup"}));
    EXPECT_EQ(p.ispyItems, "words");
    EXPECT_EQ(p.music, "track");
    EXPECT_EQ(p.aims.at("aim"), 2);
    EXPECT_EQ(p.aimTexts.at("aim"), u"Hi");
    EXPECT_EQ(p.hintCharge, 0.5f);
    EXPECT_TRUE(p.helpShown.at("help"));
    EXPECT_EQ(p.cursorObjects, (std::vector<std::string>{"a.b"}));
    EXPECT_EQ(p.gameNumber, 6u);
    EXPECT_TRUE(p.restartRequested);
    EXPECT_FALSE(p.ispyHelpShown);
    EXPECT_EQ(p.soundLoops, (std::vector<std::string>{"amb1"}));

    // Written back, the same bytes but for the bool of 2, which is written 1.
    std::string same = b.Text();
    same[same.find("open") - 5] = 1;
    EXPECT_EQ(Written(p), same);
}

TEST(GameProgress, ARoundTripIntoAProgressWithOtherContentIsLossless)
{
    cGameProgress a, b;
    Fill(a);
    b.currentLocation = "elsewhere";
    b.inventory = {{"x", 1}, {"y", 2}, {"z", 3}, {"w", 4}};
    b.locationRecords["stale"].stateName = "old";
    b.aims = {{"old", 1}};
    Read(b, Written(a));
    ExpectSameFields(a, b);
    EXPECT_FALSE(b.locationRecords.count("stale"));
    // The restored scenario reads from its start.
    struct Tree {
        std::string seen;
        bool RestoreState(cStream& s)
        {
            char buffer[8] = {};
            const uint32_t n = s.Read(buffer, 8);
            seen.assign(buffer, n);
            return true;
        }
    } tree;
    EXPECT_TRUE(b.RestoreScenario("location1", tree));
    EXPECT_EQ(tree.seen, std::string("\x01\x02\x03\x00\xFF", 5));

    // An empty stream changes nothing.
    Read(b, "");
    ExpectSameFields(a, b);
}

TEST(GameProgress, CutShortAndGarbageFilesChangeNothingAndAllocateNoMoreThanTheFile)
{
    cGameProgress full;
    Fill(full);
    const std::string good = Written(full);
    std::vector<std::pair<std::string, std::string>> cases;
    for (size_t n = 1; n < good.size(); ++n)
        cases.emplace_back("cut at " + std::to_string(n), good.substr(0, n));
    // Large counts and lengths where the file has them: the inventory, the
    // records, a record's scenario bytes, a state's children, a string.
    for (size_t at : {size_t(13), size_t(41), good.find("search") + 6, good.find("door") + 4, good.find("cup") - 4})
        for (uint32_t huge : {0xFFFFFFFFu, 0x7FFFFFFFu, 0x10000000u, 0x100u}) {
            std::string bad = good;
            std::memcpy(&bad[at], &huge, 4);
            cases.emplace_back("count at " + std::to_string(at), bad);
        }
    // The same numbers at every 4-byte step: whatever they hit, no crash and
    // no large allocation (over text bytes they may still leave a good file).
    for (size_t at = 0; at + 4 <= good.size(); at += 4)
        for (uint32_t huge : {0xFFFFFFFFu, 0x7FFFFFFFu, 0x10000000u}) {
            std::string bad = good;
            std::memcpy(&bad[at], &huge, 4);
            cases.emplace_back("huge at " + std::to_string(at), bad);
        }
    // Object states nested far deeper than any scene: a chain of children.
    {
        kit::ByteWriter deep;
        deep.Str("").U32(0).U32(1).Str("r").Str("").U32(0).Str("");
        for (int i = 0; i < 100000; ++i)
            deep.Str("n").U32(1);
        cases.emplace_back("deep object states", deep.Text());
    }
    cases.emplace_back("one byte of garbage", std::string(1, '\x7F'));
    cases.emplace_back("all 0xFF", std::string(200, '\xFF'));

    for (const auto& [what, bytes] : cases) {
        cGameProgress p;
        p.currentLocation = "kept";
        p.inventory = {{"kept", 5}};
        p.hintCharge = 0.25f;
        const std::string before = Written(p);
        alloc_probe::Reset();
        Read(p, bytes);
        if (alloc_probe::Active()) {
            EXPECT_LE(alloc_probe::Largest(), bytes.size() * 2 + 4096) << what;
        }
        const std::string after = Written(p);
        // Every field is needed, so a cut file never reads whole.
        if (what.rfind("huge", 0) != 0) {
            EXPECT_EQ(after, before) << what;
        }
    }
}

// A damaged save of 192 KB: object states nested as deep as allowed, each
// level's child count as large as the bytes left allow, then zeros, which
// read as empty states. What reading it holds at once must stay in
// proportion to the file, however many levels are open.
TEST(GameProgress, NestedStateCountsHoldMemoryInProportionToTheFile)
{
    constexpr size_t kSize = 192 * 1024;
    constexpr size_t kMinStateBytes = 18;
    kit::ByteWriter b;
    b.Str("").U32(0).U32(1).Str("").Str("").U32(0);  // location, inventory, one record: key, state, scenario
    for (int depth = 0; depth < cGameProgress::kMaxObjectDepth; ++depth)
        b.Str("").U32(uint32_t((kSize - b.Size() - 4) / kMinStateBytes));
    ASSERT_LT(b.Size(), kSize);
    b.Raw(std::string(kSize - b.Size(), '\0'));

    cGameProgress p;
    p.currentLocation = "kept";
    const std::string before = Written(p);
    alloc_probe::Reset();
    Read(p, b.Text());
    if (alloc_probe::Active()) {
        EXPECT_LT(alloc_probe::Peak(), alloc_probe::kHeldPerFileByte * kSize) << alloc_probe::Peak() << " bytes held";
    }
    EXPECT_EQ(Written(p), before);
}

TEST(GameProgress, InventoryCounts)
{
    cGameProgress p;
    p.AddInventoryCount("key", 2);
    EXPECT_EQ(p.inventory, (std::vector<cInventoryItem>{{"key", 2}}));
    p.AddInventoryCount("key", -2);
    EXPECT_TRUE(p.inventory.empty());
    p.AddInventoryCount("zero", 0);
    EXPECT_TRUE(p.inventory.empty()) << "an entry of none is never made";
    p.inventory = {{"a", 1}, {"b", 1}, {"c", 1}};
    p.AddInventoryCount("b", -1);
    EXPECT_EQ(p.inventory, (std::vector<cInventoryItem>{{"a", 1}, {"c", 1}})) << "the order stays";
    p.AddInventoryCount("a", 4);
    EXPECT_EQ(p.inventory[0].count, 5u);
    // Never below 0: taking more than held empties the entry; taking what
    // is not held adds nothing.
    p.AddInventoryCount("a", -9);
    p.AddInventoryCount("ghost", -1);
    EXPECT_EQ(p.inventory, (std::vector<cInventoryItem>{{"c", 1}}));
    p.AddInventoryCount("keys", 1); // a longer name is another item
    p.AddInventoryCount("c", 1);
    EXPECT_EQ(p.inventory, (std::vector<cInventoryItem>{{"c", 2}, {"keys", 1}}));
}

TEST(GameProgress, LocationRecordsAreMadeOnlyBySettersAndScenarioSaves)
{
    cGameProgress p;
    EXPECT_EQ(p.GetLocationStateName("location1"), "");
    EXPECT_TRUE(p.locationRecords.empty());
    struct Tree {
        std::string text;
        void SaveState(cStream& s) { WriteString(s, text); }
        bool RestoreState(cStream& s)
        {
            ReadString(s, text);
            return !s.HasFailed();
        }
    } tree{"first"};
    Tree other;
    EXPECT_FALSE(p.RestoreScenario("location1", other));
    p.SaveScenario("location1", tree);
    tree.text = "second, longer";
    p.SaveScenario("location1", tree); // emptied first
    EXPECT_EQ(p.locationRecords.at("location1").scenario.GetSize(), 4u + tree.text.size());
    EXPECT_TRUE(p.RestoreScenario("location1", other));
    EXPECT_EQ(other.text, "second, longer");
    EXPECT_TRUE(p.RestoreScenario("location1", other)) << "rewound every time";
    p.SetLocationStateName("location2", "s2");
    EXPECT_EQ(p.GetLocationStateName("location2"), "s2");
    EXPECT_EQ(p.locationRecords.size(), 2u);
}

// A player without a motion that notes the clip it is asked to play.
class Player : public cMotionPlayer {
public:
    Player() : cMotionPlayer(nullptr, cMotionHandle()) {}
    std::string clip;
    void Update(float) override {}
    void Play(const std::string& name) override { clip = name; }
};

TEST(GameProgress, RestoringObjectStatesMarksJustShownOnlyFromHiddenToVisible)
{
    cObject location("location1", nullptr);
    cObject* door = new cObject("door", &location);
    cObject* handle = new cObject("handle", door);
    cObject* lamp = new cObject("lamp", &location);
    auto* player = new Player;
    handle->GetMotionControl().SetPlayer(player);
    door->SetVisible(false);
    lamp->SetVisible(true);
    lamp->GetProperties().ClearJustShown();

    cGameProgress p;
    p.locationRecords["location1"].objects.children = {
        State("door", false, true, {State("handle", true, false, {}, "turn")}), State("lamp", true, true)};
    EXPECT_TRUE(p.RestoreObjects("location1", {door, lamp}));
    EXPECT_TRUE(door->IsVisible());
    EXPECT_TRUE(door->IsJustShown()) << "hidden -> visible";
    EXPECT_FALSE(door->IsEnabled());
    EXPECT_FALSE(lamp->IsJustShown()) << "visible already";
    EXPECT_FALSE(handle->IsVisible());
    EXPECT_FALSE(handle->IsJustShown());
    EXPECT_EQ(player->clip, "turn");

    // A missing state anywhere in the subtree fails; no record fails.
    new cObject("added", door);
    EXPECT_FALSE(p.RestoreObjects("location1", {door, lamp}));
    EXPECT_FALSE(p.RestoreObjects("location9", {lamp}));
}

class ProfileFiles : public ::testing::Test {
protected:
    void SetUp() override { cConfigManager::GetInstance()->SetValue("engine_directory", folder); }
    void TearDown() override { DeleteAllSingletons(); }

    kit::TempDir m_dir{"rqx-progress"};
    const std::string folder = m_dir.Path();
};

TEST_F(ProfileFiles, EachProfileCarriesItsProgressAndDeletingTheCurrentOneClearsTheGamesReference)
{
    cProfileManager* profiles = cProfileManager::GetInstance();
    profiles->Init(CreateGameProgress, 17);
    ASSERT_TRUE(profiles->CreateProfile(u"A"));
    ASSERT_TRUE(profiles->CreateProfile(u"B"));
    ASSERT_TRUE(profiles->SelectProfile(u"A"));
    cGameProgress* a = cGameProgress::GetCurrent();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetName(), u"A");
    Fill(*a);
    // Selecting B saves A (through a temporary file renamed over it).
    ASSERT_TRUE(profiles->SelectProfile(u"B"));
    EXPECT_EQ(cGameProgress::GetCurrent()->GetName(), u"B");
    std::ifstream file(folder + "/65.profile", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, Written(*a));
    for (const auto& entry : fs::directory_iterator(folder)) {
        EXPECT_EQ(entry.path().filename().string().find("tmp"), std::string::npos) << entry.path();
    }

    ASSERT_TRUE(profiles->DeleteProfile(u"B"));
    EXPECT_EQ(cGameProgress::GetCurrent(), nullptr);
    // A damaged file is not used: the progress keeps what it has.
    std::ofstream(folder + "/65.profile", std::ios::binary) << std::string("\x05\x00\x00\x00loc", 7);
    ASSERT_TRUE(profiles->SelectProfile(u"A"));
    EXPECT_EQ(cGameProgress::GetCurrent()->currentLocation, "location3");
}

// A saved game that cannot be read is never written over: the file moves
// aside under a name that says so (a second one beside the first), the log
// says where, and the player's game starts afresh in a new file.
TEST_F(ProfileFiles, ADamagedSaveIsMovedAsideAndTheGameStartsAfresh)
{
    cProfileManager* profiles = cProfileManager::GetInstance();
    profiles->Init(CreateGameProgress, 17);
    ASSERT_TRUE(profiles->CreateProfile(u"A"));
    ASSERT_TRUE(profiles->SelectProfile(u"A"));
    Fill(*cGameProgress::GetCurrent());
    ASSERT_TRUE(cGameProgress::GetCurrent()->Save());
    const std::string good = kit::ReadText(folder + "/65.profile");
    std::string random(700, '\0');
    uint32_t state = 12345;
    for (char& c : random) {
        state = state * 1103515245u + 12345u;
        c = char(state >> 23);
    }
    const std::pair<const char*, std::string> damaged[] = {
        {"cut short", good.substr(0, good.size() / 2)},
        {"random bytes", random},
    };
    const char* const aside[] = {"/65.profile.damaged", "/65.profile.damaged-2"};
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(damaged[i].first);
        DeleteAllSingletons();
        cConfigManager::GetInstance()->SetValue("engine_directory", folder);
        kit::WriteText(folder + "/65.profile", damaged[i].second);
        kit::LogCatcher log;
        // The list names A current: its file is read as the list loads.
        profiles = cProfileManager::GetInstance();
        profiles->Init(CreateGameProgress, 17);
        ASSERT_TRUE(profiles->SelectProfile(u"A"));
        cGameProgress* progress = cGameProgress::GetCurrent();
        ASSERT_NE(progress, nullptr);
        EXPECT_TRUE(progress->currentLocation.empty()) << "afresh";
        EXPECT_TRUE(log.Contains(std::string("it is kept as ") + folder + aside[i])) << log.Text();
        EXPECT_EQ(kit::ReadText(folder + aside[i]), damaged[i].second);
        // The game goes on and saves: a file of its own, the damaged one kept.
        progress->currentLocation = "location1";
        ASSERT_TRUE(progress->Save());
        EXPECT_EQ(kit::ReadText(folder + aside[i]), damaged[i].second);
        EXPECT_NE(kit::ReadText(folder + "/65.profile"), damaged[i].second);
    }
    EXPECT_EQ(kit::ReadText(folder + aside[0]), damaged[0].second) << "the first is never written over";
}

// An empty progress file (a save never makes one) starts the game afresh and
// says so, rather than passing for a new player's.
TEST_F(ProfileFiles, AnEmptyProgressFileIsReportedAndNotUsed)
{
    cProfileManager* profiles = cProfileManager::GetInstance();
    profiles->Init(CreateGameProgress, 17);
    ASSERT_TRUE(profiles->CreateProfile(u"A"));
    ASSERT_TRUE(profiles->CreateProfile(u"B"));
    ASSERT_TRUE(profiles->SelectProfile(u"B"));
    std::ofstream(folder + "/65.profile", std::ios::binary | std::ios::trunc).close();
    ASSERT_EQ(fs::file_size(folder + "/65.profile"), 0u);
    kit::LogCatcher log;
    ASSERT_TRUE(profiles->SelectProfile(u"A"));
    EXPECT_TRUE(log.Contains("65.profile is empty; it is not used")) << log.Text();
    EXPECT_TRUE(cGameProgress::GetCurrent()->currentLocation.empty());
}

} // namespace
