// The whole game played from its recording (playthrough.txt): the program's
// services started in game main's order on the CPU-only device, the build
// tree's sample game, the recorded
// clicks, drags and keys handed to the window pump's input observers (the
// path real input takes) at their times, on the program's own main loop
// with a clock that moves one fixed step a frame. At each "wait" of the
// recording the game must reach the state named there within a bound; at
// the end the player's saved progress is read back from the profile file.
// A second recording (restart.txt) quits through the window's close button
// in every room and starts the program again, its services made anew over
// the same player folder, and finds the room as it was left. A third
// (kill.txt) stops the program from outside at every stage, by a
// termination signal (it quits at once, saving) and by SIGKILL (its player
// folder is put back as it was at that instant once the services are gone,
// so nothing of the program's end reaches the next start), and finds what
// the player did. A fourth (travel.txt) travels on and back between the
// rooms and finds each room's own objective on the panel at every arrival.
#include "tests/game/playthrough/playthrough_fixture.h"

namespace {

using namespace playthroughtest;

TEST_F(Playthrough, TheRecordingPlaysTheGameFromTheMenuToTheEnd)
{
    ASSERT_NO_FATAL_FAILURE(PlayWhole(RQX_PLAYTHROUGH_RECORDING));

    cGameProgressFields saved;
    ASSERT_TRUE(ReadSavedProgress(saved)) << "no profile was saved";
    EXPECT_EQ(saved.currentLocation, "location5");
    // Each room and close-up was left in the state the play took it to.
    const std::pair<const char*, const char*> states[] = {
        {"location1", "main"},           {"location1_bag", "empty"}, {"location1_chest", "open"},
        {"location1_strongbox", "empty"}, {"location1_drawer", "empty"}, {"location1_phone", "main"},
        {"location2", "main"},           {"location2_organ", "open"}, {"location2_computer", "open"},
        {"location2_reading_case", "open"}, {"location2_terminal", "open"}, {"location2_safe", "open"},
        {"location3", "aimed"},
        {"location3_statue", "open"},    {"location3_faces", "solved"}, {"location3_tower", "solved"},
        {"location3_picture", "solved"},  {"location3_triangles", "solved"}, {"location3_periscope", "solved"},
        {"location4", "main"},           {"location4_connectors", "mended"}, {"location4_wire", "mended"},
        {"location4_fan", "mended"},     {"location4_device", "mended"}, {"location4_fingers", "mended"},
        {"location4_hammer", "mended"},  {"location4_key", "mended"},    {"location4_lock", "mended"},
        {"location5", "finished"},       {"location5_skull", "solved"}, {"location5_glass", "solved"},
        {"location5_globe", "empty"},    {"location5_tube", "empty"},   {"location5_platens", "solved"},
    };
    for (const auto& [location, state] : states) {
        const auto record = saved.locationRecords.find(location);
        ASSERT_NE(record, saved.locationRecords.end()) << location;
        EXPECT_EQ(record->second.stateName, state) << location;
    }
    // The music room's clock took its works, its hands and its key out of
    // the inventory, and every lamp burns.
    EXPECT_TRUE(saved.inventory.empty());
    const auto& room = saved.locationRecords["location5"].objects;
    for (const char* path : {"clock.gear", "clock.spring", "clock.hands", "clock.key", "lamp_skull", "lamp_glass",
                             "lamp_globe", "lamp_flute", "lamp_platens"}) {
        const cObjectState* object = FindSaved(room, path);
        ASSERT_NE(object, nullptr) << path;
        EXPECT_TRUE(object->visible) << path;
    }
    // Every room's way on was earned: each of its locks' and puzzles' lamps burns.
    const std::pair<const char*, std::vector<const char*>> lamps[] = {
        {"location1", {"lamp_satchel", "lamp_chest", "lamp_strongbox"}},
        {"location2", {"lamp_wall_safe", "lamp_archive_terminal", "lamp_monitor", "lamp_reading_case", "lamp_organ"}},
        {"location3", {"lamp_statue", "lamp_faces", "lamp_tower", "lamp_triangles", "lamp_picture", "lamp_periscope"}},
        {"location4",
         {"lamp_board", "lamp_fusebox", "lamp_vent", "lamp_panel", "lamp_plate", "lamp_stone", "lamp_dirty_key"}},
    };
    for (const auto& [location, names] : lamps)
        for (const char* lamp : names) {
            const cObjectState* object = FindSaved(saved.locationRecords[location].objects, lamp);
            ASSERT_NE(object, nullptr) << location << " " << lamp;
            EXPECT_TRUE(object->visible) << location << " " << lamp;
        }
    // The triangles' close-up shows the puzzle as it was won, by what the
    // saved progress keeps: the won picture shown, the unsolved one hidden.
    {
        const cObjectState* won = FindSaved(saved.locationRecords["location3_triangles"].objects, "view_solved");
        const cObjectState* unsolved = FindSaved(saved.locationRecords["location3_triangles"].objects, "view");
        ASSERT_NE(won, nullptr);
        ASSERT_NE(unsolved, nullptr);
        EXPECT_TRUE(won->visible);
        EXPECT_FALSE(unsolved->visible);
    }
    // Every room is open on the map.
    EXPECT_EQ(saved.mapLocations, (std::vector<int32_t>{0, 1, 2, 3, 4}));
    // The end: the next start is a new game.
    EXPECT_TRUE(saved.restartRequested);
}

TEST_F(Playthrough, TheGameQuitAndStartedAgainInEveryRoomIsFoundAsItWasLeft)
{
    ASSERT_NO_FATAL_FAILURE(PlayWhole(RQX_RESTART_RECORDING));
    // Quit and started again in each of the five rooms.
    EXPECT_EQ(m_restarts, 5);
}

TEST_F(Playthrough, TravellingOnAndBackEveryArrivalShowsTheRoomsOwnObjective)
{
    // Four rooms through the map with F6 and F5, on and back and on again;
    // each arrival waits for the room's own newest objective on the panel.
    ASSERT_NO_FATAL_FAILURE(PlayWhole(RQX_TRAVEL_RECORDING));
    EXPECT_EQ(m_restarts, 0);
}

// Killed at an instant after each take of the recording ("kill after_take"):
// while the thing fades out of its close-up and flies to the panel, just
// after, and long after.
class StoppedFromOutside : public Playthrough, public ::testing::WithParamInterface<const char*> {};

TEST_P(StoppedFromOutside, AtEveryStageTheGameKeepsWhatThePlayerDid)
{
    // The logos, the loading screen, the name box, the menu, a puzzle and
    // the quit question interrupted; killed after an item taken in a
    // close-up (twice), a puzzle won, and an item taken in the room. After
    // each take the thing is drawn only in the inventory.
    std::string text = kit::ReadText(RQX_KILL_RECORDING);
    const std::string mark = "kill after_take";
    ASSERT_NE(text.find(mark), std::string::npos);
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at))
        text.replace(at, mark.size(), std::string("kill ") + GetParam());
    ASSERT_NO_FATAL_FAILURE(PlayText(text));
    EXPECT_EQ(m_restarts, 9);
}

INSTANTIATE_TEST_SUITE_P(Playthrough, StoppedFromOutside, ::testing::Values("0.1", "0.6", "6.0"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = std::string("KilledAfter") + info.param + "s";
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });

}
