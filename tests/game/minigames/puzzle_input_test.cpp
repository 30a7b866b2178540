// The puzzle kit's solution inputs: each action becomes its events in time
// order, a drag its moves step by step, and a line it cannot read is
// refused with its number.
#include <gtest/gtest.h>

#include "support/puzzle_kit.h"

namespace {

using Kind = kit::PuzzleEvent::Kind;

TEST(PuzzleInput, ActionsBecomeEventsInTimeOrder)
{
    std::vector<kit::PuzzleEvent> events;
    std::string error;
    // The click at 1.0 is written before the press at 0.5, so the expected order needs sorting by
    // time, not by line.
    ASSERT_TRUE(kit::ParsePuzzleInput("# a comment\n\nclick 1.0 10 20\npress 0.5 5 6  # held\nrelease 0.8 7 8\n"
                                      "drag 2 0 0 30 60 0.25",
                                      0.1f, events, &error))
        << error;
    struct Expected {
        float time;
        Kind kind;
        int x, y;
    };
    // A press or release follows a move to its own point, except the click's release, which stays
    // where it pressed. The drag's 0.25 s becomes three equal moves, 0.25 / 3 = 0.0833 s and (10,
    // 20) pixels apart, the last sharing its time with the release.
    const Expected expected[] = {
        {0.5f, Kind::Move, 5, 6},    {0.5f, Kind::Press, 5, 6},   {0.8f, Kind::Move, 7, 8},
        {0.8f, Kind::Release, 7, 8}, {1.0f, Kind::Move, 10, 20},  {1.0f, Kind::Press, 10, 20},
        {1.1f, Kind::Release, 10, 20}, {2.0f, Kind::Move, 0, 0},  {2.0f, Kind::Press, 0, 0},
        {2.0833f, Kind::Move, 10, 20}, {2.1667f, Kind::Move, 20, 40}, {2.25f, Kind::Move, 30, 60},
        {2.25f, Kind::Release, 30, 60},
    };
    // Fatal on a mismatch, because the loop runs to events.size() and would read past expected if
    // there were more.
    ASSERT_EQ(events.size(), std::size(expected));
    for (size_t i = 0; i < events.size(); ++i) {
        // The tolerance covers the thirds rounded to four decimals above.
        EXPECT_NEAR(events[i].time, expected[i].time, 1e-3f) << i;
        EXPECT_EQ(events[i].kind, expected[i].kind) << i;
        EXPECT_EQ(events[i].x, expected[i].x) << i;
        EXPECT_EQ(events[i].y, expected[i].y) << i;
    }
}

TEST(PuzzleInput, ALineItCannotReadIsRefusedWithItsNumber)
{
    struct Case {
        const char* text;
        const char* why;
    };
    // The first case has a valid line before the bad one, so numbering counts from 1.
    const Case cases[] = {
        {"click 1 2 3\ntap 1 2 3", "line 2"},         {"click 1 2", "too few numbers"},
        {"click 1 2 3 4", "too many numbers"},        {"click -1 2 3", "no time"},
        {"drag 1 0 0 10 10 0", "positive duration"},  {"click x 2 3", "no time"},
    };
    for (const Case& c : cases) {
        // Starts with one event, so the emptiness check below proves that a refusal clears the
        // vector.
        std::vector<kit::PuzzleEvent> events{kit::PuzzleEvent{}};
        std::string error;
        EXPECT_FALSE(kit::ParsePuzzleInput(c.text, 0.1f, events, &error)) << c.text;
        EXPECT_NE(error.find(c.why), std::string::npos) << c.text << ": " << error;
        EXPECT_TRUE(events.empty()) << c.text;
    }
}

}
