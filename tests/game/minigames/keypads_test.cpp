// The keypad locks: l10_terminal's latching keys and their pair, l6_box's
// entry and display, the terminal's six-digit code with its "mistake".
#include <gtest/gtest.h>

#include <string>

#include "codes_support.h"
#include "game/minigames/l10_terminal/cL10TerminalGame.h"
#include "game/minigames/l6_box/cL6BoxGame.h"
#include "game/minigames/terminal/cTerminalGame.h"
#include "minigame_support.h"

namespace {

using namespace minigametest;

// A key that is down is hidden in this puzzle, so the tests read a latched key as one that is not
// visible.
class L10Terminal : public PuzzleTest<cL10TerminalGame> {
protected:
    L10Terminal() : PuzzleTest("l10_terminal") {}
    cObject* Key(const std::string& k) const { return game->FindChild("button_" + k); }
};

TEST_F(L10Terminal, AThirdKeyRaisesTheOldestAndADownKeyComesUp)
{
    ASSERT_EQ(game->GetKeys().size(), 12u);
    EXPECT_EQ(game->GetKeys()[10]->GetName(), "button_in");
    EXPECT_EQ(game->GetKeys()[11]->GetName(), "button_number");
    // 1, 4, 5: 1 comes up; then 4 pressed again comes up; 5 stays.
    rig.Play(game, Events(Clicks(Key("1"), 0.5f) + Clicks(Key("4"), 0.8f) + Clicks(Key("5"), 1.1f)), 1.4f);
    // With 1 and 4 down, 1 is the older and 4 the newer. Pressing 5 raises 1, and 4 moves up to be
    // the older.
    EXPECT_TRUE(Key("1")->IsVisible());
    EXPECT_FALSE(Key("4")->IsVisible());
    EXPECT_FALSE(Key("5")->IsVisible());
    EXPECT_EQ(game->GetOlder(), Key("4"));
    EXPECT_EQ(game->GetNewer(), Key("5"));
    rig.Play(game, Events(Clicks(Key("4"), 0.1f)), 0.4f);
    EXPECT_TRUE(Key("4")->IsVisible());
    // Raising the older key leaves its place empty; 5 stays the newer and does not move over.
    EXPECT_EQ(game->GetOlder(), nullptr);
    EXPECT_EQ(game->GetNewer(), Key("5"));
    EXPECT_FALSE(game->IsVictory());
}

TEST_F(L10Terminal, ThePairWinsInEitherOrderAfterOtherKeys)
{
    for (const char* order : {"27", "72"}) {
        rig.Open(game);
        // The same game serves both orders, so every key is put up by hand, whatever the round
        // before left down.
        for (cObject* key : game->GetKeys())
            key->SetVisible(true);
        // 3 and 9 are latched first, then the pair pushes them out: for "27", 2 raises 3 and 7
        // raises 9, which leaves just 2 and 7 down.
        const std::string input = Clicks(Key("3"), 0.5f) + Clicks(Key("9"), 0.8f) +
                                  Clicks(Key(std::string(1, order[0])), 1.1f) +
                                  Clicks(Key(std::string(1, order[1])), 1.4f);
        const kit::PuzzleOutcome outcome = rig.Play(game, Events(input), 5);
        EXPECT_TRUE(outcome.victory) << order;
        EXPECT_EQ(outcome.result, "win") << order;
        // The last press at 1.4 s, one second, the frame's fade.
        EXPECT_NEAR(outcome.seconds, 1.4f + 1.0f + 0.25f, 0.1f) << order;
    }
}

class L6Box : public PuzzleTest<cL6BoxGame> {
protected:
    L6Box() : PuzzleTest("l6_box") {}
    cObject* Key(const std::string& k) const { return game->FindChild("button_" + k); }
    // Clicks start at t and follow every 0.25 s; 'p' and 'o' stand for the keys "p" and "on".
    // "o85" from 1.2 clicks on at 1.2, 8 at 1.45 and 5 at 1.7.
    std::string Typed(const std::string& keys, float t = 0.5f) const
    {
        std::string text;
        for (char c : keys)
            text += Clicks(Key(c == 'p' ? "p" : c == 'o' ? "on" : std::string(1, c)), t), t += 0.25f;
        return text;
    }
    std::string Display() const { return Shown(game->GetCells()); }
};

TEST_F(L6Box, TheDisplayShowsTheDigitsLeftAlignedAndTheNamedKeysTypeNothing)
{
    ASSERT_EQ(game->GetKeys().size(), 12u);
    ASSERT_EQ(game->GetCells().size(), 4u);
    EXPECT_EQ(Display(), "    ");
    bool heldDown = false;
    rig.Play(game, Events("press 0.5 " + MiddleAt(Key("p")) + "\nrelease 0.9 " + MiddleAt(Key("p")) + "\n" + Typed("o85", 1.2f)),
             2.2f, [&](float t) {
                 // Sampled well inside the hold from 0.5 to 0.9 s, since the key is up again by
                 // the time Play returns.
                 if (t > 0.6f && t < 0.8f)
                     heldDown = !Key("p")->IsVisible() && game->GetPressed() == Key("p");
             });
    EXPECT_TRUE(heldDown);
    EXPECT_TRUE(Key("p")->IsVisible()) << "up on release";
    EXPECT_EQ(game->GetEntry(), "85");
    EXPECT_EQ(Display(), "85  ");
}

TEST_F(L6Box, AfterAWrongEntryOneExtraPressClearsThenTheCodeWins)
{
    struct Case {
        const char* keys;
        bool wins;
    };
    const Case cases[] = {
        {"12349473", false},   // the 9 clears the wrong entry and is lost
        {"123459473", true},   // one extra press first
        {"9473", true},
        {"947", false},
    };
    for (const Case& c : cases) {
        // Each case needs an empty entry. If the first case's 473 stayed, the second would run
        // 4731 (wrong), 2 lost, 3459 (wrong), 4 lost, 473, and never win.
        rig.Open(game);
        const kit::PuzzleOutcome outcome = rig.Play(game, Events(Typed(c.keys)), 5);
        EXPECT_EQ(outcome.victory, c.wins) << c.keys;
        EXPECT_EQ(outcome.result, c.wins ? "win" : "") << c.keys;
        // Only the first case has eight keys: 1234 is wrong, 9 clears it, and 473 is left one
        // digit short.
        if (!c.wins && std::string(c.keys).size() == 8) {
            EXPECT_EQ(game->GetEntry(), "473") << "the fifth digit was lost";
        }
    }
}

class Terminal : public PuzzleTest<cTerminalGame> {
protected:
    Terminal() : PuzzleTest("terminal") {}
    // These names have no underscore before the digit, unlike the keys of the other two locks.
    cObject* Button(char d) const { return game->FindChild(std::string("button") + d); }
    std::string Typed(const std::string& digits, float t) const
    {
        std::string text;
        for (char d : digits)
            text += Clicks(Button(d), t), t += 0.25f;
        return text;
    }
    std::string Display() const { return Shown(game->GetCells()); }
};

TEST_F(Terminal, TwoDigitsShowFollowedByZeros)
{
    ASSERT_EQ(game->GetButtons().size(), 10u);
    ASSERT_EQ(game->GetCells().size(), 6u);
    EXPECT_EQ(Display(), "000000");
    rig.Play(game, Events(Typed("58", 0.5f)), 1.2f);
    EXPECT_EQ(Display(), "580000");
}

TEST_F(Terminal, AWrongSixthDigitBlocksInputUntilMistakeEndsThenTheDisplayClears)
{
    // Six wrong digits by 1.75 s; "mistake" runs 1.2 s; a digit at 2.2 s is ignored.
    std::string during;
    // The sixth click comes at 0.5 + 5 * 0.25 = 1.75 s, so the mistake lasts until about 3 s. The
    // sample at 2.5 s falls after the 7 and before the clearing.
    rig.Play(game, Events(Typed("123456", 0.5f) + Clicks(Button('7'), 2.2f)), 4, [&](float t) {
        if (t > 2.5f && t < 2.52f)
            during = Display();
    });
    EXPECT_EQ(during, "123456") << "shown while the mistake plays, the extra digit ignored";
    // The display shows zeros for an empty entry and for typed zeros alike, so the entry itself is
    // checked too.
    EXPECT_EQ(game->GetEntered(), "");
    EXPECT_EQ(Display(), "000000");
    EXPECT_FALSE(game->IsVictory());
    // Typing works again afterwards.
    rig.Play(game, Events(Typed("4", 0.2f)), 0.6f);
    // The blocked 7 is dropped, not kept for later: the new 4 takes the first cell.
    EXPECT_EQ(Display(), "400000");
}

TEST_F(Terminal, TheCodeWinsWhenItsCorrectClipHasRun)
{
    // The win is due at about 3.85 s, so the 10 s limit leaves ample room.
    const kit::PuzzleOutcome outcome = rig.Play(game, rig.SolutionEvents("terminal"), 10);
    EXPECT_TRUE(outcome.victory);
    EXPECT_EQ(outcome.result, "win");
    // The sixth click at 2.5 s (its release 0.1 s later), "correct" 1 s, the fade.
    EXPECT_NEAR(outcome.seconds, 2.5f + 0.1f + 1.0f + 0.25f, 0.15f);
}

}
