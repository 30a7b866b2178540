// The picture puzzle: selection, a click in another group, a swap that
// exchanges two rings' places, the solved test naming the first place near
// a ring, and the win of a solved layout.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/minigames/picture/cPictureGame.h"
#include "minigame_support.h"

namespace {

using namespace minigametest;

class Picture : public PuzzleTest<cPictureGame> {
protected:
    Picture() : PuzzleTest("picture") {}
    cObject* Child(const std::string& name) { return game->FindChild(name); }
    static vector3 At(cObject* o)
    {
        const matrix& m = o->GetTransform().GetWorld();
        return vector3(m.m[3][0], m.m[3][1], m.m[3][2]);
    }
    // A click on the place's middle, then time for a flight.
    void Click(const std::string& place, float seconds = 0.2f)
    {
        const vector3 p = At(Child(place));
        rig.Run(Events("click 0.05 " + std::to_string(int(std::lround(p.x))) + " " +
                       std::to_string(int(std::lround(768 - p.y)))),
                seconds, [](float) { return false; });
    }
    // The ring standing on the place.
    cObject* RingOn(const std::string& place)
    {
        const vector3 p = At(Child(place));
        for (cObject* child : game->GetHierarchy().GetChildren())
            if (child->GetName().rfind("ring_", 0) == 0 && std::hypot(At(child).x - p.x, At(child).y - p.y) < 1)
                return child;
        return nullptr;
    }
};

TEST_F(Picture, ASwapExchangesTwoRingsAndAnotherGroupOnlyDeselects)
{
    rig.Idle(0.5f);
    cObject* first = RingOn("dummy_1_1");
    cObject* second = RingOn("dummy_1_2");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    Click("dummy_1_1");
    EXPECT_EQ(game->GetSelected(), first);
    EXPECT_NEAR(first->GetTransform().GetLocalColor().r, 0.7f, 1e-4f) << "darkened";
    Click("dummy_2_1");
    EXPECT_EQ(game->GetSelected(), nullptr) << "another group deselects";
    EXPECT_NEAR(first->GetTransform().GetLocalColor().r, 1.0f, 1e-4f);
    Click("dummy_1_1");
    Click("dummy_1_2", 1.2f);
    EXPECT_FALSE(game->IsSwapping());
    EXPECT_EQ(RingOn("dummy_1_1"), second);
    EXPECT_EQ(RingOn("dummy_1_2"), first);
    EXPECT_EQ(first->GetParent(), game) << "back under the game";
    EXPECT_NEAR(At(Child("dummy_1_1")).x, 612.0f, 0.01f) << "the carriers came back to their own places";
    EXPECT_NEAR(At(Child("dummy_1_2")).y, 420.0f, 0.01f);
}

TEST_F(Picture, TheSolvedTestNamesTheFirstPlaceNearARingAndASolvedLayoutWins)
{
    rig.Idle(0.5f);
    // Every ring onto its own place (its turn with it).
    for (int g = 1; g <= 3; ++g)
        for (int j = 1;; ++j) {
            cObject* ring = Child("ring_" + std::to_string(g) + "_" + std::to_string(j));
            if (!ring)
                break;
            matrix m = IdentityMatrix;
            const vector3 p = At(Child("dummy_" + std::to_string(g) + "_" + std::to_string(j)));
            m.m[3][0] = p.x;
            m.m[3][1] = p.y;
            m.m[3][2] = 10;
            ring->GetTransform().SetLocal(m);
        }
    // Place 2 moved 8 units from place 1; ring 1_2 midway between them is
    // named by place 1, the earlier: not solved.
    cObject* place1 = Child("dummy_1_1");
    cObject* place2 = Child("dummy_1_2");
    const matrix saved = place2->GetTransform().GetLocal();
    matrix near = place1->GetTransform().GetLocal();
    near.m[3][0] += 8;
    place2->GetTransform().SetLocal(near);
    matrix between = Child("ring_1_2")->GetTransform().GetLocal();
    between.m[3][0] = place1->GetTransform().GetLocal().m[3][0] + 4;
    between.m[3][1] = place1->GetTransform().GetLocal().m[3][1];
    Child("ring_1_2")->GetTransform().SetLocal(between);
    rig.Idle(0.1f);
    EXPECT_FALSE(game->IsSolved());
    EXPECT_FALSE(game->IsVictory());
    // Place 2 and its ring back: solved, and won in the next update.
    place2->GetTransform().SetLocal(saved);
    matrix own = between;
    own.m[3][0] = saved.m[3][0];
    own.m[3][1] = saved.m[3][1];
    Child("ring_1_2")->GetTransform().SetLocal(own);
    const kit::PuzzleOutcome outcome = rig.Play(game, {}, 5);
    EXPECT_TRUE(outcome.victory);
    EXPECT_EQ(outcome.result, "win");
}

}
