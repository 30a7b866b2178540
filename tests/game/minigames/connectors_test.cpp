// The circuit puzzle: the fixed wiring lights what it joins to node 0, a
// jumper on a socket of another kind or a taken one goes home, taking a
// jumper off darkens what was lit only through it (also a fixed link its
// socket repeats), a carried jumper waits while the cursor is outside the
// frame, a node past the lamps is ignored, a diagonal jumper joins the nodes
// at the ends it is drawn between, and the solution lights node 29.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/minigames/connectors/cConnectorsGame.h"
#include "minigame_support.h"

namespace {

using namespace minigametest;

class Connectors : public PuzzleTest<cConnectorsGame> {
protected:
    Connectors() : PuzzleTest("connectors") {}
    cObject* Wire(const char* name) const { return game->FindChild(name); }
    cObject* Place(const char* name) const { return game->FindChild(name); }
    // Take the wire at t, plug it at t + 0.5.
    static std::string Plug(float t, cObject* wire, cObject* place)
    {
        return "click " + std::to_string(t) + " " + At(wire) + "\nclick " + std::to_string(t + 0.5f) + " " + At(place) + "\n";
    }
    bool RestsHome(const char* wire, int index) const
    {
        const matrix& local = Wire(wire)->GetTransform().GetLocal();
        const matrix& rest = game->GetRestPose(index);
        return local.m[3][0] == rest.m[3][0] && local.m[3][1] == rest.m[3][1] && local.m[3][2] == rest.m[3][2];
    }
};

TEST_F(Connectors, TheFixedWiringLightsWhatItJoinsToPower)
{
    for (int node = 0; node < 36; ++node)
        EXPECT_EQ(game->IsLit(node), node <= 1) << node;
}

TEST_F(Connectors, AJumperOnAnotherKindOrATakenSocketGoesHome)
{
    // wire_00 (straight) on a diagonal socket; wire_01 into d_place_1, then wire_03 onto it too.
    const std::string input = Plug(0.5f, Wire("wire_00"), Place("d_place_1")) +
                              Plug(1.5f, Wire("wire_01"), Place("d_place_1")) +
                              Plug(2.5f, Wire("wire_03"), Place("d_place_1"));
    rig.Play(game, Events(input), 3.5f);
    EXPECT_TRUE(RestsHome("wire_00", 0));
    EXPECT_EQ(game->GetWirePlace(0), nullptr);
    EXPECT_EQ(game->GetWirePlace(2), Place("d_place_1"));
    EXPECT_TRUE(RestsHome("wire_03", 3));
    EXPECT_EQ(game->GetWirePlace(3), nullptr);
    EXPECT_EQ(game->GetCarried(), nullptr);
    EXPECT_EQ(Wire("wire_03")->GetLayer(), 1) << "its layer stays raised";
}

TEST_F(Connectors, TakingAJumperOffDarkensWhatItAloneLit)
{
    rig.Play(game, Events(Plug(0.5f, Wire("wire_00"), Place("h_place_1"))), 1.2f);
    for (int node : {2, 3, 8})
        EXPECT_TRUE(game->IsLit(node)) << node;
    rig.Play(game, Events("click 0.2 " + At(Wire("wire_00"))), 0.5f);
    EXPECT_EQ(game->GetCarried(), Wire("wire_00"));
    for (int node : {2, 3, 8})
        EXPECT_FALSE(game->IsLit(node)) << node;
    EXPECT_TRUE(game->IsLit(1));

    // A socket repeating a fixed link: off again, the fixed link is gone until Show.
    Place("h_place_3")->SetProperty("link", "0-1");
    // The carried jumper plugged there, then taken off again.
    rig.Play(game, Events("click 0.2 " + At(Place("h_place_3")) + "\nclick 0.8 " + At(Place("h_place_3"))), 1.2f);
    EXPECT_EQ(game->GetCarried(), Wire("wire_00"));
    EXPECT_FALSE(game->IsLit(1));
    rig.Open(game);
    EXPECT_TRUE(game->IsLit(1));
}

TEST_F(Connectors, ACarriedJumperWaitsOutsideTheFrameAndANodeWithoutALampIsIgnored)
{
    float xInside = 0, xOutside = 1;
    rig.Play(game, Events("click 0.5 " + At(Wire("wire_05")) + "\nmove 0.8 600 300\nmove 1.0 40 300"), 1.3f, [&](float t) {
        if (std::fabs(t - 0.9f) < 0.005f)
            xInside = Wire("wire_05")->GetTransform().GetWorld().m[3][0];
        if (std::fabs(t - 1.2f) < 0.005f)
            xOutside = Wire("wire_05")->GetTransform().GetWorld().m[3][0];
    });
    EXPECT_NEAR(xInside, 600, 1);
    EXPECT_FLOAT_EQ(xOutside, xInside) << "the frame's left edge is at 96";

    Place("v_place_2")->SetProperty("link", "1-40");
    rig.Play(game, Events("click 0.2 " + At(Place("v_place_2"))), 0.5f);
    EXPECT_EQ(game->GetWirePlace(5), Place("v_place_2"));
    EXPECT_EQ(game->GetLinks().count(40), 1u);
    EXPECT_FALSE(game->IsVictory());
}

// A diagonal jumper is drawn from its upper left end to its lower right one;
// plugged into any diagonal socket it joins the two nodes at those ends, and
// no pair across the other diagonal.
TEST_F(Connectors, ADiagonalJumperJoinsTheNodesAtTheEndsItIsDrawnBetween)
{
    // The node whose lamp is nearest a world point.
    auto nearestNode = [&](float x, float y) {
        int best = -1;
        float bestDistance = 1e9f;
        for (int node = 0; cObject* lamp = game->FindChild("lamp_" + std::to_string(node + 1)); ++node) {
            const matrix& at = lamp->GetTransform().GetWorld();
            const float d = std::hypot(at.m[3][0] - x, at.m[3][1] - y);
            if (d < bestDistance) {
                bestDistance = d;
                best = node;
            }
        }
        return best;
    };
    // The pairs the plug added to the links.
    auto added = [](const std::multimap<int, int>& before, const std::multimap<int, int>& after) {
        std::multiset<std::pair<int, int>> pairs(after.begin(), after.end());
        for (const auto& link : before)
            if (auto it = pairs.find(link); it != pairs.end())
                pairs.erase(it);
        return pairs;
    };
    const std::vector<cObject*>& places = game->GetPlaces('d');
    ASSERT_FALSE(places.empty());
    cObject* jumper = Wire("wire_01");
    for (cObject* place : places) {
        SCOPED_TRACE(place->GetName());
        rig.Open(game);
        rig.Idle(0.1f);
        const std::multimap<int, int> before = game->GetLinks();
        rig.Play(game, Events(Plug(0.2f, jumper, place)), 1.0f);
        const std::multiset<std::pair<int, int>> plugged = added(before, game->GetLinks());
        ASSERT_EQ(game->GetWirePlace(2), place);
        // The jumper's picture's corners in the world (y upwards).
        const float* box = jumper->GetBoundingBox();
        const matrix& world = jumper->GetTransform().GetWorld();
        const float left = world.m[3][0] + box[0], right = world.m[3][0] + box[3];
        const float bottom = world.m[3][1] + box[1], top = world.m[3][1] + box[4];
        const int upperLeft = nearestNode(left, top), lowerRight = nearestNode(right, bottom);
        const int upperRight = nearestNode(right, top), lowerLeft = nearestNode(left, bottom);
        EXPECT_EQ(plugged, (std::multiset<std::pair<int, int>>{{upperLeft, lowerRight}, {lowerRight, upperLeft}}))
            << "the drawn diagonal " << upperLeft << "-" << lowerRight << ", the other " << upperRight << "-" << lowerLeft
            << ", the socket's link " << place->GetProperty("link");
    }
}

TEST_F(Connectors, TheSolutionLightsNode29)
{
    const kit::PuzzleOutcome outcome = rig.Play(game, rig.SolutionEvents("connectors"), 15);
    EXPECT_TRUE(outcome.victory);
    EXPECT_EQ(outcome.result, "win");
    EXPECT_TRUE(game->IsLit(29));
    EXPECT_TRUE(game->FindChild("indicator")->IsVisible());
}

}
