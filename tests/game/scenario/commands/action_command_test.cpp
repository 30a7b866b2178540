// The action command "command" read from scenario text on the scene bench:
// each action's calls on a location and a panel that record them, the
// arguments taken by position, the hint flag, the work done while reading,
// the waits, "loc:" and "gpanel:" paths, and the real movie and map screens
// it opens.
#include "tests/engine/gui/widget_support.h"

#include <filesystem>
#include <memory>

#include "engine/core/cConfigManager.h"
#include "engine/core/cXmlDocument.h"
#include "engine/forms/cProfileWriter.h"
#include "engine/scene/cSceneResource.h"
#include "game/core/cGameProgress.h"
#include "game/core/cGameServices.h"
#include "game/core/cLocationInterface.h"
#include "game/scenario/cCommand.h"
#include "game/scenario/cHintContext.h"
#include "game/scenario/cCommandFactory.h"
#include "game/screens/cMapForm.h"
#include "game/screens/cMovieForm.h"
#include "support/log_catcher.h"
#include "support/temp_dir.h"

namespace {

using namespace widgettest;
using Calls = std::vector<std::string>;

// One log shared by the location, panel and help recorders, so the order of calls across the three
// can be compared as a single list. SetUp empties it, and a test that runs several commands clears
// it again before the part it checks.
Calls g_calls;

// Stands in for a real location: requests from the command become lines of text in g_calls, while
// the few questions it must answer come from the public fields below, which the tests set
// directly.
class RecordingLocation : public cLocationInterface {
public:
    cForm* form = nullptr;
    // Read through TakeJustShown, which hands the flag over once and clears it, so a test must set
    // it again for a second showing.
    bool justShown = false;
    // Borrowed, not owned. While it is null OpenMovie gives the command nothing to wait for, and a
    // movie action is done on its first update.
    cGameScreenInterface* movie = nullptr;

    cForm* GetForm() override { return form; }
    cObject* FindObject(const std::string& path, cObject*) override { return form ? form->FindByPath(path) : nullptr; }
    void SetLastClicked(const std::string& name) override { g_calls.push_back("last " + name); }
    void AddToCursor(const std::string& path) override { g_calls.push_back("cursor+ " + path); }
    void RemoveFromCursor(const std::string& path) override { g_calls.push_back("cursor- " + path); }
    void EnableIspyHelp() override { g_calls.push_back("ispy_help"); }
    void SetIspyMode(const std::string& items, bool on, bool instant) override
    {
        // The two flags are written as digits, on before instant: "ispy_mode shelf 10" is items
        // "shelf", on, not instant. Empty items leave two spaces in a row, as in "ispy_mode  00".
        g_calls.push_back("ispy_mode " + items + " " + std::to_string(on) + std::to_string(instant));
    }
    void SetIspyTotal(int total) override { g_calls.push_back("total " + std::to_string(total)); }
    void AddRandomIspyItems(int count) override { g_calls.push_back("random " + std::to_string(count)); }
    void StartIspySearch() override { g_calls.push_back("search"); }
    void PrepareComics(const std::string& name) override { g_calls.push_back("prepare comics " + name); }
    void PrepareMovie(const std::string& name) override { g_calls.push_back("prepare movie " + name); }
    cGameScreenInterface* OpenMovie(const std::string& name) override
    {
        g_calls.push_back("open movie " + name);
        // The movie is shown here, by the location, so it is already open when the command
        // receives it and begins to wait.
        if (movie)
            movie->ShowForm();
        return movie;
    }
    cGameScreenInterface* OpenComics(const std::string& name) override
    {
        g_calls.push_back("open comics " + name);
        // No screen is handed back, so a comics action has nothing to wait for and finishes in its
        // first update.
        return nullptr;
    }
    void SetAmbientOn(bool on) override { g_calls.push_back(std::string("ambient ") + (on ? "on" : "off")); }
    bool TakeJustShown() override { return std::exchange(justShown, false); }
};

// Records the item and page requests made to the panel. The pointer passed with a page is ignored;
// only the page name reaches the log.
class RecordingPanel : public cGamePanelInterface {
public:
    cForm* form = nullptr;
    // Set by a test to pretend that collected items are still flying to the panel, which keeps the
    // "collect" action running.
    bool flights = false;

    cForm* GetForm() override { return form; }
    void CombineItems(const cActionArguments& arguments) override
    {
        std::string text = "combine";
        // Arguments are logged in the order the container yields them. The table below expects
        // "item", "first", "second" as written in the XML, so a container that sorted by name
        // would fail there; the action's own name is not among them.
        for (const auto& [name, value] : arguments)
            text += " " + name + "=" + value;
        g_calls.push_back(text);
    }
    void AddIspyPage(const std::string& name, const void*) override { g_calls.push_back("page+ " + name); }
    void RemoveIspyPage(const std::string& name, const void*) override { g_calls.push_back("page- " + name); }
    bool HasCollectFlights() override { return flights; }
};

class RecordingHelp : public cHelpManagerInterface {
public:
    // ShowHelp does not raise this flag. A test sets it before the update that shows the help,
    // otherwise the command would find the help already closed.
    bool active = false;
    void ShowHelp(const std::string& anchor, const std::string& key, cObject* object, cObject* highlight) override
    {
        // A missing object is logged as "-", which tells a path that resolved to nothing from one
        // that found an object. An empty key leaves two spaces.
        g_calls.push_back("help " + anchor + " " + key + " " + (object ? object->GetName() : "-") + " " +
                          (highlight ? highlight->GetName() : "-"));
    }
    bool IsActive() override { return active; }
};

// Answers that no load is under way for the whole of a test, so the loader is never what holds a
// command back.
struct TestLoader : cLocationLoaderInterface {
    bool IsBusy() override { return false; }
};

// Names here must match the strings in the tests: "hints" with its "button" is reached through
// "gpanel:" paths, "glow" and "ispy_close" are clips checked on the panel, and "film" is the movie
// opened by name. Clip lengths matter too: "ispy_close" lasts 1 and "movie" lasts 4, and the frame
// steps in the tests are chosen around them.
const char* kScenes = R"(<?xml version="1.0"?>
<resources>
<resource name="panel" type="scene_resource">
  <object name="hints"><object name="button"/></object>
  <geometry name="glowing" model="quad" motion="fade">
    <add_motion name="glow" first="0" last="1" length="1"/>
    <add_motion name="ispy_close" first="0" last="1" length="1"/>
  </geometry>
</resource>
<resource name="film" type="scene_resource">
  <geometry name="caption" model="quad" motion="fade"><add_motion name="movie" first="0" last="1" length="4"/></geometry>
</resource>
<resource name="page" type="scene_resource">
  <render_target name="rt" model="page"><object name="target"/></render_target>
</resource>
<resource name="diary" type="scene_resource">
  <button name="1" model="knob"/><button name="2" model="knob"/>
  <object name="location0"/><geometry name="location1" model="knob"/><geometry name="location2" model="knob"/>
  <object name="diary_text"/><button name="close" model="quad"/>
</resource>
</resources>
)";

// Puts the recorders where the game's services are looked up, then reads commands from XML bound
// to the recording location. The recorders are members registered by raw address, so TearDown has
// to unregister them before the fixture dies.
class ActionCommand : public WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it must be checked
        // here before the scene is used.
        if (HasFatalFailure())
            return;
        cConfigManager::GetInstance()->SetValue("engine_directory", home.Path());
        progress.SetName(u"Kim");
        progress.Reload();
        scenes.Write("action.resource", kScenes);
        // The resource file is written before its folder is mounted, and the panel's form is built
        // from it further down.
        cResourceManager::GetInstance()->Mount(scenes.Path());
        cCommandFactory::GetInstance();

        location.form = new cForm("location", scene->GetRoot(), false);
        location.form->SetVisible(true);
        // The state is set directly instead of playing the form's appearance, because a help
        // action shows nothing until its location is Working.
        location.form->SetStateValue(cForm::Working);
        // The target of the unprefixed and "loc:" paths in the help tests.
        new cObject("desk", location.form);
        panel.form = new cForm("game_panel", scene->GetRoot(), false);
        BuildSceneInto(*panel.form, "panel");
        cGameServices::Panel().Set(&panel);
        cGameServices::Help().Set(&help);
        cGameServices::Loader().Set(&loader);
        // Cleared last, so nothing logged during the setup counts towards a test.
        g_calls.clear();
    }
    void TearDown() override
    {
        // Both statics outlive the fixture. Left set, sCurrent would point at a destroyed location
        // and sIspySearch would keep a later test's "collect" waiting.
        cLocationInterface::sCurrent = nullptr;
        cLocationInterface::sIspySearch = false;
        cGameServices::Panel().Clear(&panel);
        cGameServices::Help().Clear(&help);
        cGameServices::Loader().Clear(&loader);
        WidgetTest::TearDown();
    }

    // The root element's name picks the command type, and reading may itself make calls, such as
    // "page+" or "prepare movie". The parsed document dies when this returns, so the command may
    // keep nothing that points into it.
    std::unique_ptr<cCommand> Read(const std::string& xml)
    {
        cXmlDocument doc;
        EXPECT_TRUE(doc.ParseText(xml)) << xml;
        std::unique_ptr<cCommand> command(cCommandFactory::GetInstance()->Create(doc.root.name, &location));
        EXPECT_NE(command, nullptr);
        if (command)
            command->LoadXml(doc.root);
        return command;
    }
    // Read, started and asked once.
    int Run(cCommand& command)
    {
        // Start happens once, here. Tests that follow a command over several frames go on with
        // Update alone, so its waiting state is kept.
        command.Start();
        return command.Update();
    }

    kit::TempDir home{"rqx-action-home"};
    kit::TempDir scenes{"rqx-action-scenes"};
    cGameProgress progress;
    RecordingLocation location;
    RecordingPanel panel;
    RecordingHelp help;
    TestLoader loader;
};

TEST_F(ActionCommand, IsMadeByItsNameAtTheLastNumberOfTheTable)
{
    const cCommandFactory::Factory& factory = cCommandFactory::GetInstance()->GetFactory();
    // Pins the type's number as well as its name, so a change to the table that shifts "command"
    // fails here.
    EXPECT_EQ(factory.GetTypeNumber("command"), 37);
    std::unique_ptr<cCommand> command(cCommandFactory::GetInstance()->Create("command", &location));
    ASSERT_NE(command, nullptr);
    EXPECT_STREQ(command->GetName(), "command");
}

TEST_F(ActionCommand, EachActionAsksItsLocationAndPanelByArgumentPosition)
{
    // One table covers a command's whole life. Since arguments count by position, attribute names
    // such as "x", "b" or "from" are arbitrary. A number that cannot be read counts as 0: b="ten"
    // gives "total 0" and "random 0".
    struct Case {
        const char* item;
        Calls calls; // while reading, starting, the first update and deleting
        int answer;
    };
    const Case cases[] = {
        {R"(name="fly_start" from="drawer")", {"last drawer"}, cCommand::kDone},
        {R"(name="fly_start")", {"last "}, cCommand::kDone},
        {R"(name="add_to_cursor" x="drawer.key")", {"cursor+ drawer.key"}, cCommand::kDone},
        {R"(name="remove_cursor")", {"cursor- "}, cCommand::kDone},
        {R"(name="remove_cursor" b="key")", {"cursor- key"}, cCommand::kDone},
        {R"(name="combine" item="clockwork" first="gear" second="spring")",
         {"combine item=clockwork first=gear second=spring"}, cCommand::kDone},
        {R"(name="enable_ispy_help")", {"ispy_help"}, cCommand::kDone},
        {R"(name="ispy" a="start" b="shelf")", {"page+ shelf", "ispy_mode shelf 10", "page- shelf"}, cCommand::kDone},
        {R"(name="ispy" a="start")", {"ispy_mode  10"}, cCommand::kDone},
        {R"(name="ispy" a="random" b="12" c="3")", {"total 12", "random 3"}, cCommand::kDone},
        {R"(name="ispy" a="random" b="ten")", {"total 0", "random 0"}, cCommand::kDone},
        {R"(name="ispy" a="collect")", {"search"}, cCommand::kDone},
        {R"(name="ispy" a="stop")", {"ispy_mode  00"}, cCommand::kDone},
        {R"(name="ispy" a="peek")", {}, cCommand::kDone},
        {R"(name="comics" file="intro")", {"prepare comics intro", "ambient off", "open comics intro", "ambient on"},
         cCommand::kDone},
        {R"(name="movie" file="film")", {"prepare movie film", "ambient off", "open movie film", "ambient on"},
         cCommand::kDone},
        {R"(name="onshow")", {}, cCommand::kNotApplicable},
        {R"(name="dance" a="1")", {}, cCommand::kDone},
        {R"(name="hint")", {}, cCommand::kDone},
    };
    for (const Case& c : cases) {
        // Cleared before reading, because the "prepare" and "page+" calls are made while the XML
        // is loaded.
        g_calls.clear();
        {
            // The inner scope destroys the command before the log is compared; the closing "page-
            // shelf" of the ispy start is logged only at that point.
            std::unique_ptr<cCommand> command = Read(std::string("<command><item ") + c.item + "/></command>");
            EXPECT_EQ(Run(*command), c.answer) << c.item;
        }
        EXPECT_EQ(g_calls, c.calls) << c.item;
    }
}

TEST_F(ActionCommand, ActionsThatMissArgumentsAreLoggedAndReadThemAsEmpty)
{
    // Each item has fewer arguments than its action takes: "help" has only the anchor, "map" no
    // number, the random ispy only its total, "comics" no file.
    for (const char* item : {R"(name="help" a="d")", R"(name="map")", R"(name="ispy" a="random" b="2")",
                             R"(name="comics")"}) {
        // A new catcher for each item, so a message logged for an earlier one cannot satisfy this
        // check.
        kit::LogCatcher log;
        std::unique_ptr<cCommand> command = Read(std::string("<command><item ") + item + "/></command>");
        EXPECT_TRUE(log.Contains("arguments")) << item << "\n" << log.Text();
        // The answer is not checked; the run shows that the action copes with the empty values put
        // in place of the missing ones.
        Run(*command);
    }
}

TEST_F(ActionCommand, HelpPointsAtObjectsByScopedPathsAndWaitsWhileItIsOpen)
{
    // A path without a prefix and one with "loc:" are looked up in the location, "gpanel:" in the
    // panel, with either slash between names. An unknown prefix such as "shelf:" or a name that is
    // not found gives no object, yet the help is still shown.
    const struct {
        const char* item;
        const char* call;
    } cases[] = {
        {R"(name="help" a="d" k="first" o="desk")", "help d first desk -"},
        {R"(name="help" a="lt" k="" o="loc:desk" h="gpanel:hints\button")", "help lt  desk button"},
        {R"(name="help" a="rt" k="k" o="gpanel:hints/button")", "help rt k button -"},
        {R"(name="help" a="rt" k="k" o="shelf:desk")", "help rt k - -"},
        {R"(name="help" a="rt" k="k" o="loc:nothing")", "help rt k - -"},
        {R"(name="help" a="d")", "help d  - -"},
    };
    for (const auto& c : cases) {
        g_calls.clear();
        std::unique_ptr<cCommand> command = Read(std::string("<command><item ") + c.item + "/></command>");
        // Raised before the run because the first update both shows the help and asks whether it
        // is still open.
        help.active = true;
        EXPECT_EQ(Run(*command), cCommand::kRunning) << c.item;
        help.active = false;
        EXPECT_EQ(command->Update(), cCommand::kDone) << c.item;
        // Exactly one entry after two updates: waiting does not show the help again.
        EXPECT_EQ(g_calls, Calls{c.call}) << c.item;
    }
}

TEST_F(ActionCommand, HelpWaitsForItsLocationToBeInFrontBeforeItShows)
{
    // A location's first step runs while it is built and not yet shown: its
    // help shows only once the location works, or it would take the input
    // from the map in front of it.
    std::unique_ptr<cCommand> command = Read(R"(<command><item name="help" a="d" k="first" o="desk"/></command>)");
    location.form->SetStateValue(cForm::Hidden);
    EXPECT_EQ(Run(*command), cCommand::kRunning);
    EXPECT_EQ(command->Update(), cCommand::kRunning);
    // Two updates have passed by now, so the command is holding the help back, not merely showing
    // it late in its first update.
    EXPECT_TRUE(g_calls.empty());
    location.form->SetStateValue(cForm::Working);
    help.active = true;
    EXPECT_EQ(command->Update(), cCommand::kRunning);
    EXPECT_EQ(g_calls, Calls{"help d first desk -"});
    help.active = false;
    EXPECT_EQ(command->Update(), cCommand::kDone);
    // The help was shown once over all four updates, although the location was Working for the
    // last two.
    EXPECT_EQ(g_calls.size(), 1u);
}

TEST_F(ActionCommand, AHintItemMakesTheCommandAHintTargetAtItsFirstArgument)
{
    // Items -> the action's calls, the hint record's object ("" none).
    const struct {
        // The last item that names an action decides what runs, while the hint's object comes from
        // the first argument read. With "add_to_cursor" before "hint" nothing is called, yet the
        // target is still "drawer.key". A null hint means no record at all, unlike "", which is a
        // record without an object.
        const char* items;
        Calls calls;
        const char* hint;
    } cases[] = {
        {R"(<item name="hint"/><item name="add_to_cursor" o="drawer.key"/>)", {"cursor+ drawer.key"}, "drawer.key"},
        {R"(<item name="add_to_cursor" o="drawer.key"/><item name="hint"/>)", {}, "drawer.key"},
        {R"(<item name="hint"/><item name="remove_cursor"/>)", {"cursor- "}, ""},
        {R"(<item name="add_to_cursor" o="drawer.key"/>)", {"cursor+ drawer.key"}, nullptr},
    };
    for (const auto& c : cases) {
        std::unique_ptr<cCommand> command = Read(std::string("<command>") + c.items + "</command>");
        // Cleared after reading, so only calls from starting and updating are compared.
        g_calls.clear();
        Run(*command);
        EXPECT_EQ(g_calls, c.calls) << c.items;
        ResetHintContext();
        // A recognisable value placed in the shared context; finding 7 again in the record below
        // proves that the hint takes its position from there.
        HintContext().position[0] = 7;
        std::vector<cHintRecord> hints;
        command->CollectHints(hints, false);
        if (!c.hint) {
            EXPECT_TRUE(hints.empty()) << c.items;
            continue;
        }
        ASSERT_EQ(hints.size(), 1u) << c.items;
        EXPECT_EQ(hints[0].type, 2);
        EXPECT_EQ(hints[0].object, c.hint);
        EXPECT_EQ(hints[0].item, "");
        EXPECT_FLOAT_EQ(hints[0].position[0], 7);
    }
}

TEST_F(ActionCommand, OnShowHoldsOncePerShowing)
{
    std::unique_ptr<cCommand> command = Read(R"(<command><item name="onshow"/></command>)");
    // One showing satisfies one update: the run uses the flag up, so the next update answers
    // kNotApplicable. Raising it again is enough for kDone, without another Start.
    location.justShown = true;
    EXPECT_EQ(Run(*command), cCommand::kDone);
    EXPECT_EQ(command->Update(), cCommand::kNotApplicable);
    location.justShown = true;
    EXPECT_EQ(command->Update(), cCommand::kDone);
}

TEST_F(ActionCommand, IspyCollectWaitsForTheSearchAndItsFlightsAndStopForTheClosingMotion)
{
    std::unique_ptr<cCommand> collect = Read(R"(<command><item name="ispy" a="collect"/></command>)");
    cLocationInterface::sIspySearch = true;
    EXPECT_EQ(Run(*collect), cCommand::kRunning);
    // The search ends while a flight is still under way, to show that either condition alone keeps
    // the command running.
    cLocationInterface::sIspySearch = false;
    panel.flights = true;
    EXPECT_EQ(collect->Update(), cCommand::kRunning);
    panel.flights = false;
    EXPECT_EQ(collect->Update(), cCommand::kDone);

    std::unique_ptr<cCommand> stop = Read(R"(<command><item name="ispy" a="stop"/></command>)");
    panel.form->SetVisible(true);
    panel.PlayFormClip("ispy_close");
    // Without a clip really playing, the waiting checked below would prove nothing.
    ASSERT_TRUE(panel.IsFormMotionPlaying("ispy_close"));
    EXPECT_EQ(Run(*stop), cCommand::kRunning);
    // The closing clip lasts 1: at 0.5 it still plays, and at 0.5 + 0.75 = 1.25 it is over.
    Frame(0.5f);
    EXPECT_EQ(stop->Update(), cCommand::kRunning);
    Frame(0.75f);
    EXPECT_EQ(stop->Update(), cCommand::kDone);
}

TEST_F(ActionCommand, ProgressActionsFillTheHintAndRequestARestart)
{
    progress.hintCharge = 0.25f;
    // The command is a temporary and is destroyed at the end of this statement, so what is checked
    // next must have been left behind in the progress and on the panel.
    Run(*Read(R"(<command><item name="fill_hint"/></command>)"));
    EXPECT_FLOAT_EQ(progress.hintCharge, 1.0f);
    EXPECT_TRUE(panel.IsFormMotionPlaying("glow"));
    EXPECT_FALSE(progress.restartRequested);
    Run(*Read(R"(<command><item name="restart_game"/></command>)"));
    EXPECT_TRUE(progress.restartRequested);
}

TEST_F(ActionCommand, ThePanelIsShownWhenHiddenAndHiddenOnlyWhileWorking)
{
    std::unique_ptr<cCommand> show = Read(R"(<command><item name="show_panel"/></command>)");
    std::unique_ptr<cCommand> hide = Read(R"(<command><item name="hide_panel"/></command>)");
    Run(*show);
    EXPECT_TRUE(panel.form->IsVisible());
    EXPECT_TRUE(progress.panelShown);
    // Guards the next step: the panel is visible but still appearing, which is the state in which
    // hiding must be ignored.
    ASSERT_NE(panel.form->GetState(), cForm::Working);
    Run(*hide);
    EXPECT_TRUE(progress.panelShown) << "not yet working";
    // Lets the panel finish appearing, for at most ten frames of 0.1; the assertion after the loop
    // reports a panel that never gets there.
    for (int i = 0; i < 10 && panel.form->GetState() != cForm::Working; ++i)
        Frame(0.1f);
    ASSERT_EQ(panel.form->GetState(), cForm::Working);
    Run(*hide);
    EXPECT_FALSE(progress.panelShown);
}

TEST_F(ActionCommand, BackToTheMainMenuHidesTheLocationAndShowsTheMenu)
{
    auto* menu = new cForm("main_menu", scene->GetRoot(), false);
    cGameServices::SetMainMenu(menu);
    // The action finds the location to hide through this static, so it is set by hand here;
    // TearDown resets it.
    cLocationInterface::sCurrent = &location;
    location.form->Show();
    Run(*Read(R"(<command><item name="back_mmenu"/></command>)"));
    EXPECT_TRUE(menu->IsVisible());
    // Neither Working nor Appear means the location is on its way out or already hidden; which of
    // the two is left open.
    EXPECT_NE(location.form->GetState(), cForm::Working);
    EXPECT_NE(location.form->GetState(), cForm::Appear);
    // The fixture's TearDown does not reset the main menu, so the test removes its own form from
    // the services.
    cGameServices::SetMainMenu(nullptr);
}

TEST_F(ActionCommand, AMovieWithNotclickCannotBeDismissedAndIsWaitedFor)
{
    // Item attributes -> the movie's "notclicked".
    const struct {
        const char* item;
        bool notClickable;
    } cases[] = {
        {R"(name="movie" file="film" mode="notclick")", true},
        {R"(name="movie" file="film")", false},
        {R"(name="movie" file="film" mode="click")", false},
    };
    for (const auto& c : cases) {
        auto* movie = new cMovieForm("film", nullptr);
        location.movie = movie;
        std::unique_ptr<cCommand> command = Read(std::string("<command><item ") + c.item + "/></command>");
        // Drops the "prepare movie film" logged while reading; the three calls expected below are
        // those of the run itself.
        g_calls.clear();
        EXPECT_EQ(Run(*command), cCommand::kRunning) << c.item;
        EXPECT_EQ(movie->IsNotClickable(), c.notClickable) << c.item;
        // Up to 60 frames of 0.125, or 7.5 in all, against a clip of length 4. The bound keeps a
        // movie that never closes from hanging the test.
        for (int i = 0; i < 60 && movie->IsOpen(); ++i)
            Frame(0.125f);
        EXPECT_EQ(command->Update(), cCommand::kDone);
        EXPECT_FALSE(movie->IsOpen());
        EXPECT_EQ(g_calls, (Calls{"ambient off", "open movie film", "ambient on"})) << c.item;
        // Unhooked before the delete, so the recording location does not keep a pointer to a
        // destroyed form into the next case.
        location.movie = nullptr;
        delete movie;
    }
}

TEST_F(ActionCommand, MapAnnouncesTheLocationOnTheMapAndWritesTheProfile)
{
    auto* effect = new cForm("map_effect", scene->GetRoot(), false);
    BuildSceneInto(*effect, "page");
    auto* map = new cMapForm(effect);
    cLocationInterface::sCurrent = &location;
    location.form->Show();
    // The action counts rooms from 1 and the list from 0: n="2" is entry 1. It is taken from the
    // front and added at the end, turning {1, 0} into {0, 1}, so the order shows that it was
    // opened again.
    progress.mapLocations = {1, 0};
    std::string file;
    progress.GetFilePath(file);
    // Any file already there is removed, so that finding one later proves this command wrote it.
    std::filesystem::remove(file);

    EXPECT_EQ(Run(*Read(R"(<command><item name="map" n="2"/></command>)")), cCommand::kDone);
    EXPECT_TRUE(map->IsVisible());
    EXPECT_EQ(map->GetLayer(), 0);
    EXPECT_FLOAT_EQ(map->GetTransform().GetWorld().m[3][2], -50.0f);
    EXPECT_EQ(progress.mapLocations, (std::vector<int32_t>{0, 1})) << "location 2 opened again as the newest";
    EXPECT_EQ(map->GetAnnounceState(), 1);
    EXPECT_NE(location.form->GetState(), cForm::Working) << "the location is left for the map";
    // The profile writer's thread writes the file.
    cProfileWriter::FinishPending(file);
    ASSERT_TRUE(std::filesystem::exists(file)) << file;
    // The progress is serialised again as it stands now and only the sizes are compared, not the
    // contents.
    cMemoryStream expected;
    progress.WriteData(expected);
    EXPECT_EQ(kit::ReadBytes(file).size(), expected.GetSize());

    // A number that is no number removes nothing and opens nothing.
    Run(*Read(R"(<command><item name="map" n="two"/></command>)"));
    EXPECT_EQ(progress.mapLocations, (std::vector<int32_t>{0, 1}));
    // Nor does the lowest number (no entry is one less than it).
    progress.mapLocations = {INT32_MAX, 0, 1};
    // One less than the lowest number would overflow, and wrapping round would give INT32_MAX.
    // That value is placed in the list above so that such a wrap would be seen removing it.
    Run(*Read(R"(<command><item name="map" n="-2147483648"/></command>)"));
    EXPECT_EQ(progress.mapLocations, (std::vector<int32_t>{INT32_MAX, 0, 1}));
}

} // namespace
