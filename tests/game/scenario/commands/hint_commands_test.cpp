// The hint walk over the command tree, the location's hints, wrong-click
// remarks and ambient sounds, and the commands hint and changedialog, run by
// a real location (200 x 100 objects a, b, c at x 0, 300, 600, so a hint
// at one points at x 100, 400, 700) with stand-ins for the panel and the
// conversation form.
#include <gtest/gtest.h>

#include "engine/math/Random.h"
#include "game/location/cAmbientSounds.h"
#include "tests/game/scenario/commands/commands_support.h"

namespace {

using namespace commandstest;

struct Expected {
    int type;
    std::string object;
    std::string item;
    // Of the position only x is compared, enough to tell a, b and c apart; 0 is expected where no
    // click branch has set a place.
    float x;
};

class HelpStandIn : public cHelpManagerInterface {
public:
    std::vector<cObject*> shownAt;
    void ShowHelp(const std::string&, const std::string&, cObject* object, cObject*) override
    {
        shownAt.push_back(object);
    }
};

class Hints : public Commands {
protected:
    void SetUp() override
    {
        Commands::SetUp();
        cGameServices::Help().Set(&help);
    }
    void TearDown() override
    {
        cGameServices::Help().Clear(&help);
        Commands::TearDown();
    }
    void WriteTestScenes() override
    {
        Commands::WriteTestScenes();
        // The two close-ups differ in what a hint can point at: only bordered_close has an object
        // at the path border/close.
        WriteExtra("closeups.resource",
                   "<resources><resource name=\"plain_close\" type=\"scene_resource\">"
                   "<geometry name=\"d\" model=\"quad\" tooltip=\"true\"/></resource>"
                   "<resource name=\"bordered_close\" type=\"scene_resource\">"
                   "<geometry name=\"border\" model=\"quad\" ignore=\"true\"><geometry name=\"close\" model=\"knob\"/>"
                   "</geometry></resource></resources>");
    }
    static void ExpectRecords(const std::vector<cHintRecord>& got, const std::vector<Expected>& want)
    {
        // A failed ASSERT leaves only this function, before the loop could index past a shorter
        // list; the calling test still goes on to its next case.
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(got[i].type, want[i].type) << i;
            EXPECT_EQ(got[i].object, want[i].object) << i;
            EXPECT_EQ(got[i].item, want[i].item) << i;
            EXPECT_FLOAT_EQ(got[i].position[0], want[i].x) << i;
        }
    }

    HelpStandIn help;
};

TEST_F(Hints, TheWalkFollowsClickBranchesConditionsAndStatesOnce)
{
    // The result of a child names the clicked object that selects it, so this branch belongs to b
    // and its hint lies at x 400.
    const std::string leadsB = "<click><state name=\"t\" result=\"b\"/></click>";
    const std::string needsK = "<click name=\"K\"><state name=\"t\" result=\"b\"/></click>";
    struct Case {
        const char* what;
        std::string state;
        std::string others;
        std::vector<std::string> inventory;
        bool hideB;
        std::string filter;
        std::vector<Expected> want;
    };
    // In the cycle, s leads to u, u to v and v back to u: each of the three state commands adds a
    // record of type 6, but u is not entered a second time, so the walk ends. Equal records are
    // not merged either, as the two of type 2 for the held K show. In the condition case a is
    // visible, so only the "true" branch is walked and the hint lies on c at 700.
    const Case cases[] = {
        {"a branch takes its object's place", leadsB, "", {}, false, "", {{6, "", "", 400}}},
        {"an item to pick up", "<click><addinventory result=\"b\"><item name=\"gear\"/></addinventory></click>", "",
         {}, false, "", {{1, "b", "", 400}}},
        {"an item to use", "<click name=\"K\"><addinventory result=\"b\"><item name=\"gear\"/></addinventory></click>",
         "", {"K"}, false, "", {{2, "b", "K", 400}, {2, "b", "K", 400}}},
        {"an item to use, not held",
         "<click name=\"K\"><addinventory result=\"b\"><item name=\"gear\"/></addinventory></click>", "", {}, false,
         "", {}},
        {"an item held", needsK, "", {"K"}, false, "", {{2, "b", "K", 400}, {6, "", "", 400}}},
        {"an item not held", needsK, "", {}, false, "", {}},
        {"a hidden branch", leadsB, "", {}, true, "", {}},
        {"a condition walks its answer's branches",
         "<isvisible><item name=\"a\"/><click result=\"false\"><state name=\"t\" result=\"a\"/></click>"
         "<click result=\"true\"><state name=\"t\" result=\"c\"/></click></isvisible>",
         "", {}, false, "", {{6, "", "", 700}}},
        {"a cycle of states walked once each", "<state name=\"u\"/>",
         "<state name=\"u\"><state name=\"v\"/></state><state name=\"v\"><state name=\"u\"/></state>", {}, false, "",
         {{6, "", "", 0}, {6, "", "", 0}, {6, "", "", 0}}},
        {"the current state is not walked again", "<state name=\"s\"/>", "", {}, false, "", {{6, "", "", 0}}},
        {"one object: only its branch", "<click><state name=\"t\" result=\"a\"/><state name=\"t\" result=\"b\"/></click>",
         "", {}, false, "b", {{6, "", "", 400}}},
        {"one object: a click needing an item adds nothing", needsK, "", {"K"}, false, "b", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start(c.state, c.others);
        // Replaced for every case, so a K held in one case is not carried into the next.
        panel.inventory = c.inventory;
        if (c.hideB)
            b->SetVisible(false);
        std::vector<cHintRecord> records;
        bench->CollectHints(records, c.filter, 0);
        ExpectRecords(records, c.want);
    }
}

TEST_F(Hints, AMissingBranchObjectIsLoggedOnceAcrossWalks)
{
    Start("<click><state name=\"t\" result=\"nowhere\"/></click>");
    // Caught from here on, so the count below covers the three walks and nothing logged while the
    // scenario was read.
    kit::LogCatcher log;
    std::vector<cHintRecord> records;
    for (int i = 0; i < 3; ++i)
        bench->CollectHints(records, "", 0);
    EXPECT_TRUE(records.empty());
    EXPECT_EQ(log.Count("Object: nowhere not found!"), 1);
}

TEST_F(Hints, TheHintShowsTheLowestTypeOrClosesAnEmptyCloseUp)
{
    // Types 2 (c, needing K) and 1 (b): the lower type is shown.
    panel.inventory = {"K"};
    // The branch of c comes first in the scenario, so a hint at 400 rather than 700 shows that the
    // type decides and not the order.
    Start("<click name=\"K\"><state name=\"t\" result=\"c\"/></click>"
          "<click><addinventory result=\"b\"><item name=\"gear\"/></addinventory></click>");
    EXPECT_TRUE(bench->UseHint());
    ASSERT_EQ(panel.hints.size(), 1u);
    EXPECT_FLOAT_EQ(panel.hints[0].position[0], 400.0f);
    EXPECT_FLOAT_EQ(panel.hints[0].position[2], -1200.0f);
    EXPECT_EQ(panel.hints[0].item, "");

    // Nothing to do in the current location: true, nothing shown.
    Start("<hide><item name=\"a\"/></hide>");
    // Without this the hint just shown at b would still be in the list and fail the checks for an
    // empty one.
    panel.hints.clear();
    EXPECT_TRUE(bench->UseHint());
    EXPECT_TRUE(panel.hints.empty());

    // A close-up with nothing to do: with "border/close" the help points at
    // it; without, it closes itself and the location shows nothing.
    auto* bordered = new cLocationForm("bordered_close", bench);
    bench->Open(bordered);
    // The bench is asked, yet the help lands on an object of the close-up: an open close-up
    // answers for its location.
    EXPECT_TRUE(bench->UseHint());
    ASSERT_EQ(help.shownAt.size(), 1u);
    EXPECT_EQ(help.shownAt[0], bordered->FindByPath("border/close"));
    auto* plain = new cLocationForm("plain_close", bench);
    bench->Open(plain);
    EXPECT_FALSE(plain->UseHint());
    EXPECT_EQ(plain->GetState(), cForm::Disappear);
    EXPECT_TRUE(panel.hints.empty());
}

TEST_F(Hints, AWrongClickStartsARemarkUnlessAConversationRuns)
{
    Start("<click name=\"K\"><hide result=\"a\"><item name=\"a\"/></hide></click>");
    panel.carried = "J";
    // This click is wrong twice over: J is carried where K is needed, and b has no branch.
    Click(b);
    ASSERT_EQ(dialogs.started.size(), 1u);
    const std::string& started = dialogs.started[0];
    ASSERT_EQ(started.rfind("special/wrong", 0), 0u) << started;
    // The prefix "special/wrong" is 13 characters long, so "special/wrong7" leaves "7" to be read
    // as the number.
    const int n = std::stoi(started.substr(13));
    EXPECT_GE(n, 1);
    EXPECT_LE(n, 15);
    dialogs.active = true;
    // The remark is asked for directly this time; the count staying at 1 shows that the running
    // conversation held it back.
    bench->ShowWrongClickRemark();
    EXPECT_EQ(dialogs.started.size(), 1u);
}

TEST_F(Hints, HintWaitsForItsConversationWithTheLocationDisabledAndChangeDialogRenames)
{
    Start("<hint><item name=\"first\"/><item name=\"remark\"/><hide><item name=\"a\"/></hide></hint>");
    // Set before the first frame, so that the conversation counts as running from the moment the
    // command starts it.
    dialogs.active = true;
    Frame();
    ASSERT_EQ(dialogs.started, std::vector<std::string>{"bench/remark"});
    EXPECT_FALSE(bench->IsEnabled());
    Frame();
    EXPECT_TRUE(a->IsVisible());
    dialogs.active = false;
    // One frame is enough for both effects: the wait ends, the location is enabled again and the
    // child "hide" runs in the same pass.
    Frame();
    EXPECT_TRUE(bench->IsEnabled());
    EXPECT_FALSE(a->IsVisible());

    // Three names are given to show that the middle one is ignored: "old" becomes "new".
    Start("<changedialog><item name=\"old\"/><item name=\"mid\"/><item name=\"new\"/></changedialog>");
    Frame();
    // With no names nothing is renamed, so the list checked below still holds the single change
    // made before.
    Start("<changedialog/>");
    Frame();
    EXPECT_EQ(dialogs.changes, std::vector<std::string>{"old>new"});
}

TEST_F(Hints, AfterShowingTheFirstAmbientSoundOfAPeriodOf180ComesAfter72To108Seconds)
{
    for (uint32_t seed : {1u, 7u, 99u}) {
        SeedRandom(seed);
        Start("");
        cAmbientSounds& ambient = bench->GetAmbientSounds();
        bench->SetAmbientPeriod(180.0f);
        bench->AddAmbientSound("button_click", 1.0f);
        // Showing the location starts the countdown.
        bench->Show();
        float elapsed = 0.0f;
        float last = ambient.GetTime();
        // The limit of 200 s only keeps the loop from running for ever; a sound that never came
        // would then fail the upper bound below.
        while (elapsed < 200.0f) {
            Frame(0.5f);
            elapsed += 0.5f;
            // The time counts down, so a rise means that a sound was chosen and a new countdown
            // begun.
            if (ambient.GetTime() > last)
                break;
            last = ambient.GetTime();
        }
        EXPECT_GE(elapsed, 72.0f) << seed;
        // The bounds are 0.4 and 0.6 of the period of 180; the extra 0.5 allows for the sound
        // being noticed at the end of a step.
        EXPECT_LE(elapsed, 108.5f) << seed;
    }
}

TEST(AmbientSounds, HeavierSoundsAreLikelierAndAWeightOf0IsNeverChosenBesideAnother)
{
    SeedRandom(3);
    cAmbientSounds ambient;
    ambient.Add("", 1.0f);
    ambient.Add("", 3.0f);
    ambient.Add("", 0.0f);
    ambient.SetOn(true);
    int counts[3] = {};
    for (int i = 0; i < 2000; ++i) {
        // A step of 1000 s outlasts the countdown, so every call makes a choice and returns the
        // index of the sound.
        const int chosen = ambient.Step(1000.0f);
        // Step returns -1 when nothing is chosen, which must not be used as an index into counts.
        ASSERT_GE(chosen, 0);
        ++counts[chosen];
    }
    // With weights 1, 3 and 0, about 500 and 1500 of the 2000 choices are expected; the limits are
    // wide enough not to depend on the seed's exact sequence.
    EXPECT_GT(counts[0], 100);
    EXPECT_GT(counts[1], counts[0]);
    EXPECT_EQ(counts[2], 0);
    // Switched off, the countdown stands still.
    ambient.SetOn(false);
    // A fresh countdown is set, and the same 1000 s that always ended one above now gives -1.
    ambient.Restart();
    EXPECT_EQ(ambient.Step(1000.0f), -1);
}

} // namespace
