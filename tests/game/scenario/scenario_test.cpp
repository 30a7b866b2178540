// The scenario's run rules, its saved run position, the reading of scenario
// files and the command factory's table, on a location of the test's own and
// a few commands of the test's own registered under table names:
//   <show name="x">  done at once, writes "x" to the trace when it runs;
//   <hide name="x">  writes "x" and answers "not applicable";
//   <click>          done with this frame's clicked object as its result;
//   <delay n="k">    waits k frames after it is entered, then done;
//   <state name="s"> makes s current and ends the pass.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Singletone.h"
#include "engine/core/cStream.h"
#include "engine/core/cXmlDocument.h"
#include "game/core/cLocationInterface.h"
#include "game/scenario/ScenarioFile.h"
#include "game/scenario/cCommand.h"
#include "game/scenario/cCommandFactory.h"
#include "support/log_catcher.h"

namespace {

std::vector<std::string>& Trace()
{
    static std::vector<std::string> trace;
    return trace;
}

class TestLocation : public cLocationInterface {
public:
    cScenarioStates states;
    cCommand* current = nullptr;
    cCommand* running = nullptr;
    std::string click;

    cCommand* GetScenarioState(const std::string& name) override
    {
        if (name.empty())
            return current;
        auto it = states.find(name);
        return it == states.end() ? nullptr : it->second.get();
    }
    void SetScenarioState(const std::string& name) override { current = GetScenarioState(name); }
    cCommand* GetRunning() override { return running; }
    void SetRunning(cCommand* command) override { running = command; }
    const std::string& GetLastClick() override { return click; }

    // Reads the scenario and enters the state.
    void Load(const std::string& xml, const std::string& state = "s")
    {
        cXmlDocument doc;
        ASSERT_TRUE(doc.ParseText(xml));
        states.clear();
        ReadScenarioStates(doc.root, this, states);
        SetScenarioState(state);
        running = current;
    }
    // One frame: the running command steps; the trace of the frame is returned.
    std::string Frame()
    {
        Trace().clear();
        if (running)
            running = running->Step();
        std::string joined;
        for (const std::string& t : Trace())
            joined += (joined.empty() ? "" : " ") + t;
        return joined;
    }
};

class Mark : public cCommand {
public:
    using cCommand::cCommand;
    void Start() override {}
    int Update() override
    {
        Trace().push_back(m_name);
        return kDone;
    }
    void ParseItem(const cXmlNode& item) override { Trace().push_back("item:" + Attribute(item, "name")); }
    bool LoadXml(const cXmlNode& element) override
    {
        m_name = Attribute(element, "name");
        Trace().push_back("read:" + m_name);
        return cCommand::LoadXml(element);
    }
    const char* GetName() const override { return "show"; }

protected:
    std::string m_name;
};

class Skip : public Mark {
public:
    using Mark::Mark;
    int Update() override
    {
        Mark::Update();
        return kNotApplicable;
    }
    const char* GetName() const override { return "hide"; }
};

class TestClick : public cCommand {
public:
    using cCommand::cCommand;
    void Start() override { m_result.clear(); }
    int Update() override
    {
        m_result = m_owner->GetLastClick();
        return m_result.empty() ? kNotApplicable : kDone;
    }
    const char* GetName() const override { return "click"; }
};

class Wait : public cCommand {
public:
    using cCommand::cCommand;
    void Start() override
    {
        m_left = m_frames;
        Trace().push_back("enter");
    }
    int Update() override { return m_left-- > 0 ? kRunning : kDone; }
    bool LoadXml(const cXmlNode& element) override
    {
        m_frames = std::atoi(Attribute(element, "n").c_str());
        return cCommand::LoadXml(element);
    }
    const char* GetName() const override { return "delay"; }

private:
    int m_frames = 0;
    int m_left = 0;
};

class TestState : public cCommand {
public:
    using cCommand::cCommand;
    void Start() override { m_owner->SetScenarioState(m_state); }
    int Update() override { return kEndOfPass; }
    bool LoadXml(const cXmlNode& element) override
    {
        m_state = Attribute(element, "name");
        return cCommand::LoadXml(element);
    }
    const char* GetName() const override { return "state"; }

private:
    std::string m_state;
};

// A second class for "show": the first registration keeps the name.
class LateShow : public Skip {
public:
    using Skip::Skip;
};

// A class under a name that is no scenario command.
class Stray : public Mark {
public:
    using Mark::Mark;
};

RQX_SCENARIO_COMMAND("show", Mark);
RQX_SCENARIO_COMMAND("hide", Skip);
RQX_SCENARIO_COMMAND("click", TestClick);
RQX_SCENARIO_COMMAND("delay", Wait);
RQX_SCENARIO_COMMAND("state", TestState);
RQX_SCENARIO_COMMAND("show", LateShow);
RQX_SCENARIO_COMMAND("shout", Stray);

std::string Saved(TestLocation& location)
{
    cMemoryStream s;
    location.current->SaveState(s);
    return std::string(reinterpret_cast<const char*>(s.GetBuffer()), s.GetSize());
}

TEST(ScenarioRunRules, WhatRunsFrameByFrame)
{
    struct Case {
        const char* what;
        const char* xml;
        std::string click;
        std::vector<std::string> frames;
    };
    const Case cases[] = {
        {"an empty state ends every pass at its root", R"(<scenario><state name="s"/></scenario>)", "", {"", ""}},
        {"children without a key are tried in order until one applies",
         R"(<scenario><state name="s"><hide name="a"/><show name="b"/><show name="c"/></state></scenario>)", "",
         {"a b", "a b"}},
        {"a child without a key never runs after a click",
         R"(<scenario><state name="s"><click><show name="a"/></click><show name="next"/></state></scenario>)", "door",
         {"next"}},
        {"a keyed child runs only when its key is the result",
         R"(<scenario><state name="s"><click><show result="key" name="a"/><show result="door" name="b"/></click></state></scenario>)",
         "door", {"b"}},
        {"a keyed child never runs under a command whose result stays empty",
         R"(<scenario><state name="s"><show name="a"><show result="x" name="b"/></show><show name="c"/></state></scenario>)",
         "", {"a c"}},
        {"of two siblings with one key the second runs only after the first answers 2",
         R"(<scenario><state name="s"><click><hide result="door" name="a"/><show result="door" name="b"/><show result="door" name="c"/></click></state></scenario>)",
         "door", {"a b"}},
        {"a nested delay resumes at itself, and its children run in its last frame",
         R"(<scenario><state name="s"><show name="a"><show name="b"><delay n="2"><show name="c"/></delay></show></show></state></scenario>)",
         "", {"a b enter", "", "c", "a b enter"}},
        {"a state change ends the pass; the next frame starts at the new root",
         R"(<scenario><state name="s"><state name="t"><show name="never"/></state></state><state name="t"><show name="x"/></state></scenario>)",
         "", {"", "x"}},
        {"a state that does not exist stops the scenario",
         R"(<scenario><state name="s"><state name="missing"/></state></scenario>)", "", {"", ""}},
    };
    for (const Case& c : cases) {
        TestLocation location;
        location.Load(c.xml);
        location.click = c.click;
        for (size_t i = 0; i < c.frames.size(); ++i)
            EXPECT_EQ(location.Frame(), c.frames[i]) << c.what << ", frame " << i + 1;
    }
}

TEST(ScenarioRunRules, RunAnswersAndWhereTheNextFrameResumes)
{
    TestLocation location;
    location.Load(R"(<scenario><state name="s"/><state name="t"><show name="a"><hide result="x" name="b"/></show></state>
                     <state name="u"><delay n="1"/></state></scenario>)", "u");
    cCommand* running = nullptr;
    EXPECT_EQ(location.states["s"]->Run(running), cCommand::kEndOfPass);
    // A finished pass goes on at the current state's root.
    EXPECT_EQ(location.states["s"]->Step(), location.current);
    // Done with children of which none matches: 2, so the parent goes on.
    cCommand* a = location.states["t"]->GetChild(0);
    EXPECT_EQ(a->Run(running), cCommand::kNotApplicable);
    // A waiting command is where the next frame goes on.
    cCommand* delay = location.current->GetChild(0);
    EXPECT_EQ(location.current->Step(), delay);
    EXPECT_TRUE(delay->IsStarted());
    EXPECT_EQ(delay->Step(), location.current);
    EXPECT_FALSE(delay->IsStarted());
    // ResetStarted clears the whole subtree.
    location.current->Step();
    location.current->ResetStarted();
    EXPECT_FALSE(delay->IsStarted());
}

TEST(ScenarioRunPosition, SavedAndRestoredOrAFreshStart)
{
    const char* xml = R"(<scenario><state name="s"><show name="a"><delay n="5"><show name="b"/></delay></show></state></scenario>)";
    TestLocation saved;
    saved.Load(xml);
    saved.Frame();
    const std::string bytes = Saved(saved);
    // Pre-order: name length, name, running flag.
    const std::string expected = std::string("\x11\0\0\0state_declaration\0", 22) + std::string("\x04\0\0\0show\0", 9) +
                                 std::string("\x05\0\0\0delay\x01", 10) + std::string("\x04\0\0\0show\0", 9);
    EXPECT_EQ(bytes, expected);

    struct Case {
        const char* what;
        const char* xml;
        size_t keep;
        bool restored;
    };
    const Case cases[] = {
        {"the same tree", xml, bytes.size(), true},
        {"a renamed command", R"(<scenario><state name="s"><show name="a"><hide name="x"><show name="b"/></hide></show></state></scenario>)",
         bytes.size(), false},
        {"a stream cut in a name", xml, 25, false},
        {"a stream cut before a flag", xml, 21, false},
        {"an empty stream", xml, 0, false},
    };
    for (const Case& c : cases) {
        TestLocation restored;
        restored.Load(c.xml);
        cMemoryStream s(bytes.data(), uint32_t(c.keep));
        EXPECT_EQ(restored.current->RestoreState(s), c.restored) << c.what;
        if (c.restored) {
            cCommand* delay = restored.current->GetChild(0)->GetChild(0);
            EXPECT_EQ(restored.running, delay) << c.what;
            // Started flags are not saved: the delay starts over.
            EXPECT_EQ(restored.Frame(), "enter");
        }
    }
    // A count far beyond the bytes left is refused before anything is read.
    TestLocation huge;
    huge.Load(xml);
    const std::string big = std::string("\xff\xff\xff\x7f", 4) + "state_declaration";
    cMemoryStream s(big.data(), uint32_t(big.size()));
    EXPECT_FALSE(huge.current->RestoreState(s));
}

TEST(ScenarioFile, StatesItemsAndUnknownElements)
{
    TestLocation location;
    location.Load(R"(<scenario>
        <state name="s"><show name="first"/></state>
        <anything><show name="nameless"/></anything>
        <state name="s"><show name="second"/></state>
        <state name="t">
          <item name="ignored"/>
          <unknown><show name="inside"/><click/></unknown>
          <show name="p">text<show name="child"/><item name="after"/><item name="last"/></show>
        </state>
      </scenario>)");
    ASSERT_EQ(location.states.size(), 3u);
    // A state without a name is kept under "", a later state of a name replaces the earlier.
    ASSERT_TRUE(location.states.count(""));
    EXPECT_EQ(location.states["s"]->GetChildCount(), 1u);
    EXPECT_EQ(location.Frame(), "second");
    // An unknown element builds nothing of its subtree; items of a state are ignored.
    cCommand* t = location.states["t"].get();
    ASSERT_EQ(t->GetChildCount(), 1u);
    EXPECT_EQ(t->GetChild(0)->GetChildCount(), 1u);
    // Items after children are read in document order, after the children.
    Trace().clear();
    location.Load(R"(<scenario><state name="s"><show name="p" result="k"><show name="child"/><item name="after"/><item name="last"/></show></state></scenario>)");
    EXPECT_EQ(Trace(), (std::vector<std::string>{"read:p", "read:child", "item:after", "item:last"}));
    EXPECT_EQ(location.current->GetChild(0)->GetResultKey(), "k");
}

TEST(ScenarioFile, NestingBeyondTheBoundIsNotRead)
{
    std::string xml = "<scenario><state name=\"s\">";
    for (int i = 0; i < 400; ++i)
        xml += "<show>";
    for (int i = 0; i < 400; ++i)
        xml += "</show>";
    xml += "</state></scenario>";
    kit::LogCatcher log;
    TestLocation location;
    location.Load(xml);
    int depth = 0;
    for (cCommand* c = location.current; c->GetChildCount(); c = c->GetChild(0))
        ++depth;
    EXPECT_EQ(depth, cCommand::kMaxDepth);
    EXPECT_TRUE(log.Contains("nested deeper"));
}

TEST(CommandFactory, TheTableGivesTheNumbersAndTheFirstClassKeepsAName)
{
    // The factory is made here, where its complaint can be heard, even when
    // a test before this one in the program made it already.
    DeleteAllSingletons();
    kit::LogCatcher log;
    const cCommandFactory::Factory& factory = cCommandFactory::GetInstance()->GetFactory();
    ASSERT_EQ(factory.GetCount(), cCommandFactory::kCommandCount);
    const std::vector<std::string> order = {"addaim", "addinventory", "additem", "animation", "animation_loop",
        "animation_stop", "changedialog", "click", "click_but", "delay", "disable", "disable_but", "dropinventory",
        "enable", "enable_but", "hide", "hide_but", "hidefade", "hidefade_but", "hint", "isenabled", "isininventory",
        "isvisible", "location", "game", "music", "removeaim", "show", "show_but", "showfade", "showfade_but", "sound",
        "sound_effects", "soundloop", "soundstop", "sublocation", "state", "command"};
    for (size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(factory.GetTypeNumber(order[i]), int(i)) << order[i];

    TestLocation location;
    std::unique_ptr<cCommand> show(cCommandFactory::GetInstance()->Create("show", &location));
    ASSERT_NE(show, nullptr);
    EXPECT_EQ(dynamic_cast<LateShow*>(show.get()), nullptr);
    EXPECT_EQ(show->GetOwner(), &location);
    // A table name without a class, and a name outside the table, create nothing.
    EXPECT_EQ(cCommandFactory::GetInstance()->Create("command", &location), nullptr);
    EXPECT_EQ(cCommandFactory::GetInstance()->Create("shout", &location), nullptr);
    EXPECT_TRUE(log.Contains("'shout'"));
}

} // namespace
