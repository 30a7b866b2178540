// The skull puzzle: beams traced through placed tubes (the turn by a
// window, its edges, the wrong colour, two tubes sending a beam back and
// forth), tubes carried and dropped by the mouse, F5's reload with or
// without cheat mode, the configuration's two forms, and the sample's
// solution winning.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/forms/cProfileManager.h"
#include "engine/gui/cVertexBufferObject.h"
#include "engine/resources/cResourceManager.h"
#include "game/minigames/skull/cSkullGame.h"
#include "minigame_support.h"
#include "platform/input/KeyCodes.h"
#include "support/temp_dir.h"

namespace {

using namespace minigametest;

class Skull : public PuzzleTest<cSkullGame> {
protected:
    Skull() : PuzzleTest("skull") {}
    cObject* Tube(int n) const { return game->GetTubes()[size_t(n - 1)]; }
    cObject* Socket(int n) const { return game->GetSockets()[size_t(n - 1)]; }
    static vector3 Position(cObject* o)
    {
        const matrix& w = o->GetTransform().GetWorld();
        return {w.m[3][0], w.m[3][1], 0};
    }
    // The window pixel of an object's pivot.
    static std::string At(cObject* o)
    {
        const vector3 p = Position(o);
        return std::to_string(int(std::lround(p.x))) + " " + std::to_string(int(std::lround(768 - p.y)));
    }
};

TEST_F(Skull, APlacedTubeTurnsABeamByItsFirstWindowHoldingTheIncomingAngle)
{
    // Tube 1: right -> up [265, 275]; left -> right [80, 100] (dest 90, angle
    // 180); up -> down [0, 5]. Tube 3: up -> right only.
    struct Case {
        int tube;
        float dx, dy;          // incoming direction
        bool goesOn;
        float outX, outY;      // outgoing direction, when it goes on
    } cases[] = {
        {1, -1, 0, true, 1, 0},  // 90 degrees in the window 80..100 leaves going right
        {1, 1, 0, true, 0, 1},   // 270 turns up
        {1, 0, 1, true, 0, -1},  // 0, the window's lower edge, is inside
        {3, 0, 1, true, 1, 0},
        {3, -1, 0, false, 0, 0}, // no window holds 90: the beam ends
    };
    for (const Case& c : cases) {
        game->Place(Tube(c.tube), Socket(6));
        const vector3 pivot = Position(Tube(c.tube));
        float ray[6] = {pivot.x - c.dx * 150, pivot.y - c.dy * 150, 0, c.dx * 1000, c.dy * 1000, 0};
        std::vector<vector3> path;
        cObject* from = nullptr;
        const bool goesOn = game->TraceStep(0, ray, path, from);
        SCOPED_TRACE("tube " + std::to_string(c.tube) + " in " + std::to_string(c.dx) + "," + std::to_string(c.dy));
        EXPECT_EQ(goesOn, c.goesOn);
        ASSERT_EQ(path.size(), 2u);
        EXPECT_NEAR(path[1].x, pivot.x, 1e-3f) << "ends across from the pivot";
        EXPECT_NEAR(path[1].y, pivot.y, 1e-3f);
        if (c.goesOn) {
            EXPECT_EQ(from, Tube(c.tube));
            EXPECT_NEAR(ray[0], pivot.x, 1e-3f);
            EXPECT_NEAR(ray[3], c.outX * 1000, 0.01f);
            EXPECT_NEAR(ray[4], c.outY * 1000, 0.01f);
        }
        game->Place(Tube(c.tube), nullptr);
    }
}

TEST_F(Skull, EveryBeamEndsOnWhatItMeetsAndOnlyItsOwnColourCounts)
{
    cObject* skull = game->FindChild("skill");
    // Blue and red into the skull; green and yellow run their full length.
    EXPECT_EQ(game->GetEnd(0), skull);
    EXPECT_EQ(game->GetEnd(1), skull);
    EXPECT_EQ(game->GetEnd(2), nullptr);
    ASSERT_EQ(game->GetPath(2).size(), 2u);
    EXPECT_NEAR(game->GetPath(2)[1].y - game->GetPath(2)[0].y, 1000, 1e-3f);
    EXPECT_EQ(game->GetHitCount(), 0);

    // Tube 1 in red's row sends red up into the blue reflector: no hit.
    game->Place(Tube(1), Socket(5));
    EXPECT_EQ(game->GetEnd(1), game->GetReflector(0));
    EXPECT_EQ(game->GetHitCount(), 0);
    game->Place(Tube(1), Socket(1));
    EXPECT_EQ(game->GetEnd(0), game->GetReflector(0));
    EXPECT_EQ(game->GetHitCount(), 1);
    EXPECT_EQ(game->GetSocketOf(Tube(1)), Socket(1));
    EXPECT_TRUE(Socket(5)->IsEnabled()) << "the socket it left is free again";
    EXPECT_FALSE(Socket(1)->IsEnabled());
}

TEST_F(Skull, TwoTubesSendingABeamBackAndForthEndTheTrace)
{
    // Tube 2 turns red up into tube 1, which sends it down again, and so on.
    game->Place(Tube(2), Socket(6));
    game->Place(Tube(1), Socket(2));
    EXPECT_EQ(game->GetPath(1).size(), size_t(2 * cSkullGame::kMaxSegments));
    EXPECT_EQ(game->GetHitCount(), 0);
    EXPECT_EQ(game->GetEnd(0), game->GetReflector(1)) << "blue, turned up by tube 1, ends on red";
}

TEST_F(Skull, TubesAreCarriedDroppedIntoFreeSocketsAndLifted)
{
    const std::string tube1 = At(Tube(1)), tube2 = At(Tube(2)), socket1 = At(Socket(1));
    const vector3 home1 = Position(Tube(1)), home2 = Position(Tube(2));
    bool carried = false, placed = false, secondRefused = false, lifted = false;
    rig.Play(game,
             Events("click 0.5 " + tube1 + "\nmove 0.7 600 400\nclick 1.0 " + socket1 + "\nclick 1.5 " + tube2 +
                    "\nclick 2.0 " + socket1 + "\nclick 2.5 " + socket1 + "\nclick 3.0 650 700"),
             3.5f, [&](float t) {
                 if (std::fabs(t - 0.9f) < 0.005f)
                     carried = game->GetHeldTube() == Tube(1) && std::fabs(Position(Tube(1)).x - 600) < 1 &&
                               std::fabs(Position(Tube(1)).y - 368) < 1;
                 if (std::fabs(t - 1.4f) < 0.005f)
                     placed = game->GetSocketOf(Tube(1)) == Socket(1) && !Socket(1)->IsEnabled() &&
                              std::fabs(Position(Tube(1)).x - Position(Socket(1)).x) < 1e-3f;
                 if (std::fabs(t - 2.4f) < 0.005f)
                     secondRefused = !game->GetSocketOf(Tube(2)) && !game->GetHeldTube() &&
                                     std::fabs(Position(Tube(2)).x - home2.x) < 1e-3f;
                 if (std::fabs(t - 2.6f) < 0.005f)
                     lifted = game->GetHeldTube() == Tube(1) && Socket(1)->IsEnabled() && game->IsSoundPlaying("remove");
             });
    EXPECT_TRUE(carried) << "the carried tube follows the pointer";
    EXPECT_TRUE(placed);
    EXPECT_TRUE(secondRefused) << "a held socket takes no second tube; the tube goes home";
    EXPECT_TRUE(lifted) << "lifting frees the socket and plays \"remove\"";
    EXPECT_FALSE(game->GetHeldTube());
    EXPECT_NEAR(Position(Tube(1)).x, home1.x, 1e-3f) << "dropped off every socket, it goes home";
    EXPECT_NEAR(Position(Tube(1)).y, home1.y, 1e-3f);
}

// F5 reads the configuration again with or without cheat mode; its windows
// come behind those held (where an old one holds an angle, it still counts).
TEST_F(Skull, F5ReadsTheConfigurationAgainAndAppendsItsWindowsCheatModeOrNot)
{
    const size_t windows = game->GetDeflections(0).size();
    ASSERT_EQ(windows, 4u);
    ASSERT_EQ(game->GetDeflections(3).size(), 2u);
    rig.Idle(0.5f);
    ASSERT_FALSE(cProfileManager::GetInstance()->cheatMode);
    rig.TapKey(platform::key::F5);
    EXPECT_EQ(game->GetDeflections(0).size(), 2 * windows);
    rig.TapKey(platform::key::F5);
    EXPECT_EQ(game->GetDeflections(0).size(), 3 * windows);
    EXPECT_EQ(game->GetDeflections(3).size(), 6u);
    EXPECT_FLOAT_EQ(game->GetDeflections(0)[windows].min, game->GetDeflections(0)[0].min);
}

// The configuration as one top-level element per tube, named like the tube
// (the sample wraps its tubes in one element; both read the same way). A
// name that is no tube is skipped.
TEST_F(Skull, EachTopLevelElementOfTheConfigurationIsATubesWindows)
{
    kit::TempDir folder{"rqx-skull-config"};
    folder.Write("skull_config.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                     "<tube_1><w min=\"1\" max=\"2\" dest=\"3\" angle=\"4\"/></tube_1>\n"
                                     "<pipe><w min=\"9\"/></pipe>\n"
                                     "<tube_2><w min=\"5\" max=\"6\"/><w min=\"7\"/></tube_2>\n");
    cResourceManager::GetInstance()->Mount(folder.Path());
    auto* other = dynamic_cast<cSkullGame*>(rig.Make("skull"));
    ASSERT_NE(other, nullptr);
    ASSERT_EQ(other->GetDeflections(0).size(), 1u);
    EXPECT_FLOAT_EQ(other->GetDeflections(0)[0].min, 1);
    EXPECT_FLOAT_EQ(other->GetDeflections(0)[0].max, 2);
    EXPECT_FLOAT_EQ(other->GetDeflections(0)[0].dest, 3);
    EXPECT_FLOAT_EQ(other->GetDeflections(0)[0].angle, 4);
    ASSERT_EQ(other->GetDeflections(1).size(), 2u);
    EXPECT_FLOAT_EQ(other->GetDeflections(1)[1].min, 7);
    EXPECT_FLOAT_EQ(other->GetDeflections(1)[1].max, 0) << "a missing attribute reads 0";
    for (size_t tube = 2; tube < other->GetTubes().size(); ++tube)
        EXPECT_TRUE(other->GetDeflections(tube).empty()) << tube;
}

TEST_F(Skull, TheSolutionSendsEveryBeamHomeAndWins)
{
    const kit::PuzzleOutcome outcome = rig.Play(game, rig.SolutionEvents("skull"), 15);
    EXPECT_TRUE(outcome.victory);
    EXPECT_EQ(outcome.result, "win");
    EXPECT_TRUE(outcome.closed);
    for (int c = 0; c < cSkullGame::kColours; ++c)
        EXPECT_EQ(game->GetEnd(c), game->GetReflector(c)) << c;
    EXPECT_GT(game->GetBeam(2)->GetVertexBuffer().GetCount(), 6u) << "green's strip turns once: two quads";
}

}
