// The telephone: a key goes down while held and comes up on release,
// overlapping keys all go down and only the later one comes back, and the
// game has no win of its own.
#include <gtest/gtest.h>

#include <cmath>

#include "game/minigames/phone/cPhoneGame.h"
#include "minigame_support.h"

namespace {

using namespace minigametest;

// The fixture's SetUp makes the puzzle and opens it before each test body, so game is already cast
// to cPhoneGame and shown when the tests begin.
class Phone : public PuzzleTest<cPhoneGame> {
protected:
    Phone() : PuzzleTest("phone") {}
};

TEST_F(Phone, TheKeysAreTheDigitsThenTheNamedOnes)
{
    // The order counts as well as the names: each digit's key stands at the index of that digit,
    // and the named keys follow from index 10.
    const char* const expected[] = {"button_0", "button_1", "button_2", "button_3",  "button_4",   "button_5",
                                    "button_6", "button_7", "button_8", "button_9",  "button_lt",  "button_t",
                                    "button_rt", "button_b", "button_talk", "button_end", "button_lb", "button_rb"};
    // Asserted, not expected, because the loop below indexes the keys by this table's length and
    // would read past the end of a shorter list.
    ASSERT_EQ(game->GetKeys().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(game->GetKeys()[i]->GetName(), expected[i]);
}

TEST_F(Phone, AHeldKeyStaysDownAndComesUpWhereverTheButtonIsReleased)
{
    cObject* five = game->FindChild("button_5");
    bool downWhileHeld = false, upAfter = false;
    // The pointer leaves the key at 0.8 s with the button still held, so the look at 1.0 s finds
    // it away from the key, and the release at 1.2 s happens there too.
    rig.Play(game, Events("press 0.5 512 378\nmove 0.8 300 300\nrelease 1.2 300 300"), 1.5f, [&](float t) {
        // A key that is down is a hidden object. The time is matched within 5 ms because it is a
        // float; if no frame fell in that window the flag would stay false and the test would
        // fail.
        if (std::fabs(t - 1.0f) < 0.005f)
            downWhileHeld = !five->IsVisible() && game->GetPressed() == five;
        if (std::fabs(t - 1.4f) < 0.005f)
            upAfter = five->IsVisible() && game->GetPressed() == nullptr;
    });
    EXPECT_TRUE(downWhileHeld);
    EXPECT_TRUE(upAfter);
}

TEST_F(Phone, AQuickClickShowsItsKeyDownForAMoment)
{
    cObject* five = game->FindChild("button_5");
    bool downAfterRelease = false, upLater = false;
    // Released a frame after the press: the key is still drawn down after it.
    rig.Play(game, Events("press 0.5 512 378\nrelease 0.52 512 378"), 1.2f, [&](float t) {
        // 0.08 s after the release; the second look, at 1.0 s, comes 0.48 s after it.
        if (std::fabs(t - 0.6f) < 0.005f)
            downAfterRelease = !five->IsVisible();
        if (std::fabs(t - 1.0f) < 0.005f)
            upLater = five->IsVisible() && game->GetPressed() == nullptr;
    });
    EXPECT_TRUE(downAfterRelease);
    EXPECT_TRUE(upLater);
}

TEST_F(Phone, OfOverlappingKeysTheEarlierStaysDownUntilTheNextShow)
{
    cObject* five = game->FindChild("button_5");
    cObject* six = game->FindChild("button_6");
    // Key six takes key five's place, so the single press at 512 378 hits both.
    six->GetTransform().SetLocal(five->GetTransform().GetLocal());
    game->RefreshTransforms();
    bool bothDown = false;
    rig.Play(game, Events("press 0.5 512 378\nrelease 1.0 512 378"), 1.5f, [&](float t) {
        // GetPressed holds one key, here six, so the release at 1.0 s has only that one to bring
        // back.
        if (std::fabs(t - 0.8f) < 0.005f)
            bothDown = !five->IsVisible() && !six->IsVisible() && game->GetPressed() == six;
    });
    EXPECT_TRUE(bothDown) << "every key hit goes down; the later one is held";
    EXPECT_TRUE(six->IsVisible());
    EXPECT_FALSE(five->IsVisible()) << "the earlier one stays down";
    rig.Open(game);
    EXPECT_TRUE(five->IsVisible()) << "until the next Show";
}

TEST_F(Phone, ItHasNoWinAndClosesByItsCloseButton)
{
    const kit::PuzzleOutcome outcome = rig.Play(game, rig.SolutionEvents("phone"), 10);
    EXPECT_TRUE(outcome.closed);
    EXPECT_EQ(outcome.result, "");
    EXPECT_FALSE(outcome.victory);
    // 3.55 s in all, with 0.1 s allowed either way, well before the 10 given to Play.
    EXPECT_NEAR(outcome.seconds, 3.3f + 0.25f, 0.1f) << "closed by the button's click, then its disappearing";
}

}
