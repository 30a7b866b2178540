// The password game: the letter count, the deal (never the 21st word), no
// clicks during the reveal, the history rows, the re-deal after the fourth
// wrong try, and the password won.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "codes_support.h"
#include "engine/math/Random.h"
#include "game/minigames/computer/cComputerGame.h"
#include "minigame_support.h"

namespace {

using namespace minigametest;

// The clicks are written out as text from where the objects lie now, so each test builds its input
// from the current deal before playing it. Clicks that must count start at 2.5 s, after the
// reveal.
class Computer : public PuzzleTest<cComputerGame> {
protected:
    Computer() : PuzzleTest("computer") {}
    // A word of the deal that is not the password, the n-th such.
    cObject* WrongWord(int n) const
    {
        // The && stops at the password, so n counts down only on wrong words: with the password at
        // index 1, WrongWord(1) gives index 2. Null when fewer than n + 1 wrong words exist.
        for (size_t i = 0; i < cComputerGame::kWords; ++i)
            if (game->GetWords()[i] != game->GetPasswordWord() && n-- == 0)
                return game->GetWords()[i];
        return nullptr;
    }
    // A missing child reads as empty too, as the cast inside Shown gives null for it.
    std::string Text(const char* name) const { return Shown(game->FindChild(name)); }
};

TEST_F(Computer, LettersArePairedOnceEachInAnyPlace)
{
    struct Case {
        const char16_t* password;
        const char16_t* word;
        int matches;
    };
    // For "abc" against "aab", one a and the b find partners and the second a does not: 2. The
    // password itself gives -1, not its length, while an anagram gives the full length.
    const Case cases[] = {{u"abc", u"aab", 2},  {u"abc", u"abc", -1}, {u"abc", u"xyz", 0},
                          {u"abc", u"cba", 3},  {u"aabc", u"aab", 3}, {u"abc", u"aaaa", 1},
                          {u"abc", u"ABC", 0},  {u"", u"a", 0}};
    for (const Case& c : cases) {
        game->SetPasswordForTest(c.password);
        EXPECT_EQ(game->CountMatches(c.word), c.matches);
    }
}

TEST_F(Computer, ADealNeverOffersTheTwentyFirstWordAsThePassword)
{
    ASSERT_TRUE(game->IsUsable());
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        // Seeded before Restart, so that the deal follows from the seed and a failing one can be
        // repeated.
        SeedRandom(seed);
        game->Restart();
        cObject* password = game->GetPasswordWord();
        // A null password would differ from word 21 and slip through the next check.
        ASSERT_NE(password, nullptr);
        EXPECT_NE(password, game->GetWords()[20]) << seed;
        EXPECT_FALSE(game->GetPassword().empty());
        EXPECT_EQ(game->GetAttempts(), 4);
        EXPECT_EQ(game->GetState(), cComputerGame::Revealing);
    }
}

TEST_F(Computer, ClicksDuringTheRevealAreIgnored)
{
    // A click that counted here would win, so the state still being Playing at 2.2 s shows that
    // both were ignored.
    cObject* password = game->GetPasswordWord();
    ASSERT_NE(password, nullptr);
    rig.Play(game, Events(Clicks(password, 0.5f) + Clicks(password, 1.5f)), 2.2f);
    EXPECT_EQ(game->GetAttempts(), 4);
    EXPECT_TRUE(password->IsVisible());
    EXPECT_EQ(game->GetState(), cComputerGame::Playing);
    EXPECT_TRUE(password->IsEnabled()) << "enabled once the reveal is over";
}

TEST_F(Computer, ThreeWrongTriesFillTheRowsAndTheFourthDealsAgain)
{
    const std::u16string password = game->GetPassword();
    std::string input;
    // Four different words, all picked before the run, since the new deal may change which are
    // wrong.
    for (int i = 0; i < 4; ++i)
        input += Clicks(WrongWord(i), 2.5f + 0.5f * float(i));
    const std::string length = std::to_string(password.size());
    bool sawFailed = false;
    std::string counterWhenFailed;
    // Failed has passed by the end of the run, so it is caught on the way, with the counter as
    // first seen then. Stopping at 7.0 s, about 1.3 s into the new deal, finds it still revealing.
    rig.Play(game, Events(input), 7.0f, [&](float) {
        if (!sawFailed && game->GetState() == cComputerGame::Failed) {
            sawFailed = true;
            counterWhenFailed = Text("attempts_number");
        }
    });
    EXPECT_TRUE(sawFailed);
    EXPECT_EQ(counterWhenFailed, "1") << "no fourth row, the counter left at 1";
    // The failure clip over (1.6 s after 4.1 s): a new deal.
    EXPECT_EQ(game->GetState(), cComputerGame::Revealing);
    EXPECT_EQ(game->GetAttempts(), 4);
    EXPECT_EQ(Text("attempts_number"), "4");
    EXPECT_EQ(Text("symbols1"), "");
    EXPECT_FALSE(game->FindChild("symbols_text1")->IsVisible());
}

TEST_F(Computer, AWrongTryShowsItsWordAndLettersInCommon)
{
    cObject* wrong = WrongWord(0);
    const size_t index = size_t(std::find(game->GetWords().begin(), game->GetWords().end(), wrong) - game->GetWords().begin());
    const std::u16string word = game->GetWordText(index);
    rig.Play(game, Events(Clicks(wrong, 2.5f)), 3.0f);
    EXPECT_FALSE(wrong->IsVisible());
    EXPECT_EQ(Text("attempts_number"), "3");
    // Matches over the password's length: "aab" tried against "abc" would read "2/3".
    EXPECT_EQ(Text("symbols1"),
              std::to_string(game->CountMatches(word)) + "/" + std::to_string(game->GetPassword().size()));
    EXPECT_TRUE(game->FindChild("symbols_text1")->IsVisible());
    EXPECT_FALSE(game->FindChild("symbols_text2")->IsVisible());
}

TEST_F(Computer, ThePasswordWinsWithTheVictorySound)
{
    const kit::PuzzleOutcome outcome = rig.Play(game, Events(Clicks(game->GetPasswordWord(), 2.5f)), 10);
    EXPECT_TRUE(outcome.victory);
    EXPECT_EQ(outcome.result, "win");
    for (size_t i = 0; i < cComputerGame::kWords; ++i)
        EXPECT_FALSE(game->GetWords()[i]->IsEnabled());
}

}
