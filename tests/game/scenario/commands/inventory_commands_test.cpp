// The inventory and objective commands ("addaim", "removeaim",
// "addinventory", "dropinventory") and the inventory test "isininventory",
// read from scenario text and stepped on a location of the test's own, with
// a panel stand-in that records what it is asked and holds what the test
// gives it.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/cXmlDocument.h"
#include "game/core/cGameServices.h"
#include "game/core/cLocationInterface.h"
#include "game/scenario/ScenarioFile.h"
#include "game/scenario/cCommand.h"
#include "game/scenario/cCommandFactory.h"

namespace {

// Scenario text is read into commands, stepped once, and judged by the calls that come out of it
// as plain strings such as "fly gear 2". Location owns the commands and records what concerns
// itself, while RecordingPanel records changes to the inventory and aims and answers questions
// from its held map. Run ties them together: it clears the calls, loads, steps and returns both
// lists joined. The branches of a test command are again commands that call the panel, so the
// answer shows in which of them ran or was walked.
class RecordingPanel : public cGamePanelInterface {
public:
    std::map<std::string, int> held;
    std::vector<std::string> calls;
    std::vector<std::string> asked;

    void SolveAim(const std::string& name) override { calls.push_back("solve " + name); }
    void RemoveInventoryItem(const std::string& name, int amount) override
    {
        calls.push_back("remove " + name + " " + std::to_string(amount));
    }
    bool HasInventoryItem(const std::string& name, int amount) override
    {
        // Noted before the lookup, so questions about items that are not held are seen too.
        asked.push_back(name);
        const auto it = held.find(name);
        // An entry with count 0 satisfies an amount of 0, but a name without an entry is never
        // held, whatever the amount.
        return it != held.end() && it->second >= amount;
    }
};

class Location : public cLocationInterface {
public:
    cScenarioStates states;
    cCommand* running = nullptr;
    std::vector<std::string> calls;
    std::vector<std::string> preloaded;

    cCommand* GetScenarioState(const std::string& name) override
    {
        // An empty name stands for the state "s" that Load writes. The pointer returned is still
        // owned by states and is valid only until the next Load.
        const auto it = states.find(name.empty() ? "s" : name);
        return it == states.end() ? nullptr : it->second.get();
    }
    void SetRunning(cCommand* command) override { running = command; }
    cCommand* GetRunning() override { return running; }
    void StartPickupFly(const std::string& item, int count) override
    {
        calls.push_back("fly " + item + " " + std::to_string(count));
    }
    void AddAim(const std::string& name, int order) override
    {
        calls.push_back("aim " + name + " " + std::to_string(order));
    }
    void PreloadModel(const std::string& name) override { preloaded.push_back(name); }

    void Load(const std::string& state)
    {
        cXmlDocument doc;
        ASSERT_TRUE(doc.ParseText("<scenario><state name=\"s\">" + state + "</state></scenario>"));
        states.clear();
        // Emptied before the states are read, so that a model asked for during the reading is kept
        // for the test to check.
        preloaded.clear();
        ReadScenarioStates(doc.root, this, states);
        // Clearing states destroyed the commands running may have pointed to, so it has to be set
        // anew before the next Step.
        running = GetScenarioState("");
    }
    void Step()
    {
        if (running)
            running = running->Step();
    }
};

class Commands : public ::testing::Test {
protected:
    void SetUp() override
    {
        cCommandFactory::GetInstance();
        cGameServices::Panel().Set(&panel);
    }
    // The panel is a member of the fixture, so the service must drop it before it is destroyed.
    void TearDown() override { cGameServices::Panel().Clear(&panel); }

    // Everything the location and the panel were asked in one step of state.
    std::vector<std::string> Run(const std::string& state)
    {
        // Cleared before Load, so calls made while reading would show up in the result as well as
        // those of the step.
        location.calls.clear();
        panel.calls.clear();
        location.Load(state);
        location.Step();
        std::vector<std::string> all = location.calls;
        // The location's calls come first, then the panel's, whatever order they were made in; a
        // test cannot read the order between the two from this list.
        all.insert(all.end(), panel.calls.begin(), panel.calls.end());
        return all;
    }

    RecordingPanel panel;
    Location location;
};

using Calls = std::vector<std::string>;

TEST_F(Commands, TheyTakeTheirNumbersFromTheTable)
{
    const cCommandFactory::Factory& factory = cCommandFactory::GetInstance()->GetFactory();
    for (const auto& [name, number] : std::vector<std::pair<std::string, int>>{
             {"addaim", 0}, {"addinventory", 1}, {"dropinventory", 12}, {"isininventory", 21}, {"removeaim", 26}}) {
        EXPECT_EQ(factory.GetTypeNumber(name), number) << name;
        // Create returns a plain pointer that the caller owns.
        std::unique_ptr<cCommand> command(cCommandFactory::GetInstance()->Create(name, &location));
        ASSERT_NE(command, nullptr) << name;
        EXPECT_EQ(command->GetName(), name);
    }
}

TEST_F(Commands, ItemTextsAndWhatEachCommandAsks)
{
    struct Case {
        const char* what;
        std::string state;
        Calls calls;
        std::vector<std::string> preloaded;
    };
    // The number after # is passed on as read: "gear#2" gives 2, and "gear#x" gives 0 but still
    // starts a flight. An unreadable arg of "addaim" likewise becomes 0 and the aim is still
    // added.
    const Case cases[] = {
        {"addinventory keeps the last item for its action but both models",
         R"(<addinventory><item name="key"/><item name="gear"/></addinventory>)", {"fly gear 1"}, {"key", "gear"}},
        {"a count after #", R"(<addinventory><item name="gear#2"/></addinventory>)", {"fly gear 2"}, {"gear"}},
        {"a count that is no number reads 0", R"(<addinventory><item name="gear#x"/></addinventory>)", {"fly gear 0"},
         {"gear"}},
        {"an empty item gives nothing", R"(<addinventory><item name=""/></addinventory>)", {}, {""}},
        {"dropinventory without # takes one", R"(<dropinventory><item name="key"/></dropinventory>)",
         {"remove key 1"}, {"key"}},
        {"dropinventory with a count", R"(<dropinventory><item name="key#3"/></dropinventory>)", {"remove key 3"},
         {"key"}},
        {"addaim without arg passes 0, with arg its number",
         R"(<addaim><item name="find_key"/><item name="oil" arg="3"/><item name="x" arg="no"/></addaim>)",
         {"aim find_key 0", "aim oil 3", "aim x 0"}, {}},
        {"removeaim solves each", R"(<removeaim><item name="a"/><item name="b"/></removeaim>)", {"solve a", "solve b"},
         {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.state), c.calls) << c.what;
        // Checked after Run, whose Load has emptied the list, so it holds the models of this case
        // alone.
        EXPECT_EQ(location.preloaded, c.preloaded) << c.what;
    }
}

TEST_F(Commands, IsInInventoryAnswersTrueOnlyWhileEveryItemIsHeldWithItsCount)
{
    // Its branches solve "yes" or "no".
    const std::string branches = R"(<removeaim result="true"><item name="yes"/></removeaim>
                                    <removeaim result="false"><item name="no"/></removeaim>)";
    auto test = [&](const std::string& items) { return Run("<isininventory>" + items + branches + "</isininventory>"); };
    struct Case {
        const char* what;
        std::map<std::string, int> held;
        std::string items;
        std::string answer;
    };
    // For "gear#2" the panel compares the held count with 2, so 1 gives "no". Plain "gear" passes
    // with a count of 0, which means the amount asked is not 1 as it is for "dropinventory".
    // "a#b#2" is cut at the last #, into the name "a#b" and the count 2.
    const Case cases[] = {
        {"two needed, two held", {{"gear", 2}}, R"(<item name="gear#2"/>)", "solve yes"},
        {"two needed, one held", {{"gear", 1}}, R"(<item name="gear#2"/>)", "solve no"},
        {"without a count any number will do", {{"gear", 0}}, R"(<item name="gear"/>)", "solve yes"},
        {"not held", {}, R"(<item name="gear"/>)", "solve no"},
        {"the name runs to the last #", {{"a#b", 2}}, R"(<item name="a#b#2"/>)", "solve yes"},
        {"every item must be held", {{"key", 1}}, R"(<item name="key"/><item name="gear"/>)", "solve no"},
        {"an empty list holds", {}, "", "solve yes"},
    };
    for (const Case& c : cases) {
        panel.held = c.held;
        // The list must hold exactly one call, so running both branches or neither would fail as
        // well.
        EXPECT_EQ(test(c.items), Calls{c.answer}) << c.what;
    }
}

TEST_F(Commands, IsInInventoryLeadsTheHintWalkOnlyIntoTheBranchThatWouldRunNow)
{
    // The branches are tests themselves: what they ask the panel shows
    // which one was walked.
    location.Load(R"(<isininventory><item name="key"/>
                       <isininventory result="true"><item name="walked_true"/></isininventory>
                       <isininventory result="false"><item name="walked_false"/></isininventory>
                     </isininventory>)");
    // The first child of the state is the outer test; it is walked directly, without being started
    // or stepped.
    cCommand* test = location.GetScenarioState("")->GetChild(0);
    ASSERT_NE(test, nullptr);
    for (const auto& [held, walked] : std::vector<std::pair<int, std::string>>{{1, "walked_true"}, {0, "walked_false"}}) {
        // Not held is an empty map rather than a count of 0, because an item named without a count
        // is satisfied by an entry of 0.
        panel.held = held ? std::map<std::string, int>{{"key", 1}} : std::map<std::string, int>{};
        panel.asked.clear();
        std::vector<cHintRecord> records;
        // The same command is walked in both rounds with no new Load, so its answer must come from
        // the panel at each walk and not be remembered.
        test->CollectHints(records, false);
        // The outer test asks for "key" first and then only the chosen branch asks for its own
        // item; the other branch's name would appear here had it been walked.
        EXPECT_EQ(panel.asked, (std::vector<std::string>{"key", walked}));
        EXPECT_TRUE(records.empty());
    }
}

}
