// Location changes through the real loader thread, saving and restoring into
// the progress, sublocations and the sound commands, on the CPU-only device
// with scripted input and a clock the test moves. The loader's build runs on
// its own thread; the test joins it (Wait) before it looks at what the build
// wrote, so these tests also run under ThreadSanitizer.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/cConfigManager.h"
#include "engine/core/cXmlDocument.h"
#include "engine/gui/cCursorManager.h"
#include "engine/render/cGraphics.h"
#include "engine/render/cTexture.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/cSceneResource.h"
#include "engine/sound/cSoundChannel.h"
#include "engine/sound/cSoundManager.h"
#include "game/core/cGameProgress.h"
#include "game/dialogs/cDialogManager.h"
#include "game/minigames/cMiniGame.h"
#include "game/minigames/cMiniGameFactory.h"
#include "game/screens/cGameScreenFactory.h"
#include "game/location/cLocationLoader.h"
#include "game/scenario/cCommand.h"
#include "platform/gpu/Image.h"
#include "location_support.h"
#include "support/bounded_wait.h"
#include "support/log_catcher.h"

namespace {

using namespace locationtest;

// A progress that counts its file writes (handed to the profile writer).
class CountingProgress : public cGameProgress {
public:
    int saves = 0;
    bool SaveLater() override
    {
        ++saves;
        return cGameProgress::SaveLater();
    }
};

// The conversation form and the help window with forms of their own.
class FormDialogs : public DialogsStandIn {
public:
    cForm* form = nullptr;
    cForm* GetForm() override { return form; }
};
class FormHelp : public cHelpManagerInterface {
public:
    cForm* form = nullptr;
    cForm* GetForm() override { return form; }
};

// Holds the loader's next build back until released (released at the latest
// when it goes, so a failing test never leaves the thread waiting).
class Gate {
public:
    explicit Gate(cLocationLoader& loader) : m_loader(loader)
    {
        loader.SetBuildGate([this] {
            std::unique_lock<std::mutex> hold(m_lock);
            m_entered = true;
            m_changed.notify_all();
            m_changed.wait(hold, [this] { return m_released; });
        });
    }
    ~Gate()
    {
        Release();
        m_loader.Wait();
        m_loader.SetBuildGate(nullptr);
    }
    bool WaitEntered()
    {
        std::unique_lock<std::mutex> hold(m_lock);
        return m_changed.wait_for(hold, std::chrono::seconds(60), [this] { return m_entered; });
    }
    void Release()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_released = true;
        m_changed.notify_all();
    }

private:
    cLocationLoader& m_loader;
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_entered = false;
    bool m_released = false;
};

std::string Back()
{
    return Quad("back", 0, 0, 90, "background=\"true\" ignore=\"true\"");
}

class LocationChange : public LocationBench {
protected:
    void SetUp() override
    {
        LocationBench::SetUp();
        cConfigManager::GetInstance()->SetValue("engine_directory", m_profiles.Path());
        progress.SetName(u"tester");
        progress.Reload();
        // The page effect: its "rt/target" takes the locations; its
        // "disappear" lasts half a second.
        effect = new cForm("effect", scene->GetRoot(), false);
        BuildSceneInto(*effect, "page_test");
        effect->Show();
        cGameServices::SetEffectForm(effect);
        panel.form = Shown("panel");
        dialogsWithForm.form = Shown("dialogs");
        help.form = Shown("help");
        cGameServices::Dialogs().Set(&dialogsWithForm);
        cGameServices::Help().Set(&help);
        loader = std::make_unique<cLocationLoader>();
    }
    void TearDown() override
    {
        loader.reset();
        cGameServices::Dialogs().Clear(&dialogsWithForm);
        cGameServices::Help().Clear(&help);
        cGameServices::SetEffectForm(nullptr);
        cLocationInterface::sNextLocation = std::string();
        cLocationInterface::sHideAtOnce = false;
        if (cLocationInterface* current = cLocationInterface::sCurrent.Get())
            delete current->GetForm();
        LocationBench::TearDown();
    }
    void WriteTestScenes() override
    {
        std::string scenes = "<resources>";
        scenes += Scene("page_test", "<object name=\"rt\" motion=\"fade\"><add_motion name=\"disappear\" first=\"0\" "
                                     "last=\"1\" length=\"0.5\"/><object name=\"target\"/></object>");
        for (const char* room : {"room_a", "room_b", "lost"})
            scenes += Scene(room, Back() + Quad("door", 400, 300, 50, "tooltip=\"true\""));
        scenes += Scene("saver", Back() + Quad("thing", 0, 300, 50, "tooltip=\"true\"") + Quad("lid", 600, 300, 50));
        scenes += Scene("holder", Back() + Quad("thing", 0, 300, 50, "tooltip=\"true\""));
        scenes += Scene("resumer", Back() + Quad("door", 400, 300, 50, "tooltip=\"true\""));
        // Rooms whose first step reaches the main thread's services (below),
        // and the close-up one of them opens.
        for (const char* room : {"opener", "menu_back", "mapper", "talker", "player", "reader"})
            scenes += Scene(room, Back() + Quad("door", 400, 300, 50, "tooltip=\"true\""));
        scenes += Scene("opener_box", Quad("inside", 100, 100, 40, "tooltip=\"true\""));
        scenes += Scene("holder_a", Quad("inside", 100, 100, 40, "tooltip=\"true\""));
        scenes += Scene("holder_b", Back() + Quad("border", 0, 0, 40, "ignore=\"true\"",
                                                  "<button name=\"close\" model=\"quad\" local=\"1 0 0 0 1 0 0 0 1 800 600 -1\"/>"));
        scenes += "</resources>";
        WriteExtra("scenes.resource", scenes);
        const std::string door = "<state name=\"startup\"><state name=\"main\"/></state><state name=\"main\"><click>"
                                 "<location result=\"door\"><item name=\"%\"/></location></click></state>";
        WriteExtra("room_a.xml", Scenario(door, "room_b"));
        WriteExtra("room_b.xml", Scenario(door, "room_a"));
        // A change asked for while the location is being built.
        WriteExtra("lost.xml", "<scenario><state name=\"startup\"><location><item name=\"room_a\"/></location>"
                               "</state></scenario>");
        // Waits five seconds in "s2", then shows the lid.
        WriteExtra("saver.xml", "<scenario><state name=\"startup\"><state name=\"s2\"/></state><state name=\"s2\">"
                                "<delay><item name=\"5\"/><show><item name=\"lid\"/></show></delay></state></scenario>");
        // Two close-ups, one named twice; "holder_a" names itself and its location.
        WriteExtra("holder.xml", "<scenario><state name=\"later\"><sublocation><item name=\"holder_a\"/></sublocation>"
                                 "<sublocation><item name=\"holder_a\"/></sublocation></state>"
                                 "<state name=\"b\"><sublocation><item name=\"holder_b\"/><state name=\"done\"/>"
                                 "</sublocation></state><state name=\"none\"><sublocation><item name=\"holder_none\"/>"
                                 "</sublocation></state><state name=\"done\"/></scenario>");
        // A first step that opens a close-up; goes back to the main menu;
        // opens the map; starts a remark; plays a puzzle; opens a comics.
        const std::pair<const char*, const char*> firstSteps[] = {
            {"opener", "<soundloop><item name=\"typing\"/><sublocation><item name=\"opener_box\"/></sublocation>"
                       "</soundloop>"},
            {"menu_back", "<command><item name=\"back_mmenu\"/></command>"},
            {"mapper", "<command><item name=\"map\" location=\"2\"/></command>"},
            {"talker", "<hint><item name=\"remark\"/></hint>"},
            {"player", "<game><item name=\"phone\"/></game>"},
            {"reader", "<command><item name=\"comics\" file=\"reader_comics\"/></command>"},
        };
        for (const auto& [room, step] : firstSteps)
            WriteExtra(std::string(room) + ".xml",
                       std::string("<scenario><state name=\"startup\">") + step + "</state></scenario>");
        // A click on the door hides it.
        WriteExtra("resumer.xml", "<scenario><state name=\"startup\"><state name=\"s2\"/></state><state name=\"s2\">"
                                  "<click><hide result=\"door\"><item name=\"door\"/></hide></click></state></scenario>");
        WriteExtra("holder_a.xml", "<scenario><state name=\"later\"><sublocation><item name=\"holder\"/></sublocation>"
                                   "<sublocation><item name=\"holder_a\"/></sublocation></state></scenario>");
    }
    static std::string Scenario(std::string text, const std::string& target)
    {
        text.replace(text.find('%'), 1, target);
        return "<scenario>" + text + "</scenario>";
    }
    cForm* Shown(const std::string& name)
    {
        auto* form = new cForm(name, scene->GetRoot(), false);
        form->SetVisible(true);
        return form;
    }

    cLocationForm* Current() { return dynamic_cast<cLocationForm*>(cLocationInterface::sCurrent.Get()); }

    // Builds the location on the loader and steps until it is shown and working.
    cLocationForm* Load(const std::string& name)
    {
        loader->StartLoader(name, false);
        loader->Wait();
        for (int i = 0; i < 5 && !(Current() && Current()->GetState() == cForm::Working); ++i)
            Frame(0.0f);
        EXPECT_TRUE(Current() && Current()->GetName() == name && Current()->GetState() == cForm::Working)
            << name << " " << (Current() ? Current()->GetName() + " state " + std::to_string(Current()->GetState()) +
                                               " parent " + (Current()->GetParent() ? Current()->GetParent()->GetName() : "-")
                                         : "none");
        return Current();
    }
    // A press on the object for one frame (the frame in which its click
    // reaches the scenario), released in the next (read a frame late); the
    // loader it may start is joined after each.
    void PressOn(cObject* o)
    {
        float x, y;
        Centre(o, x, y);
        MoveTo(x, y);
        Button(true);
        Frame(1.0f / 60.0f);
        loader->Wait();
        Button(false);
        Frame(1.0f / 60.0f);
        loader->Wait();
    }
    // Frames until the current location is the named one, working.
    bool SettlesIn(const std::string& name)
    {
        for (int i = 0; i < 120; ++i) {
            Frame(1.0f / 30.0f);
            loader->Wait();
            if (Current() && Current()->GetName() == name && Current()->GetState() == cForm::Working)
                return true;
        }
        ADD_FAILURE() << name << ": " << (Current() ? Current()->GetName() + " state " + std::to_string(Current()->GetState()) : "none")
                      << " next '" << cLocationInterface::sNextLocation.Get() << "'";
        return false;
    }
    int LocationsInTree()
    {
        int count = 0;
        std::function<void(cObject*)> walk = [&](cObject* o) {
            count += dynamic_cast<cLocationForm*>(o) != nullptr;
            for (size_t i = 0; i < o->GetHierarchy().GetChildCount(); ++i)
                walk(o->GetHierarchy().GetChild(i));
        };
        walk(scene->GetRoot());
        return count;
    }

    kit::TempDir m_profiles{"rqx-location-profiles"};
    CountingProgress progress;
    FormDialogs dialogsWithForm;
    FormHelp help;
    cForm* effect = nullptr;
    std::unique_ptr<cLocationLoader> loader;
};

TEST_F(LocationChange, ALocationCommandInTheFirstStepOfStartupIsLostUntilTheShowingAsksAgain)
{
    loader->StartLoader("lost", false);
    loader->Wait();
    // The constructor's first step asked for room_a; the request went with the
    // end of the construction.
    ASSERT_NE(Current(), nullptr);
    EXPECT_EQ(Current()->GetName(), "lost");
    EXPECT_EQ(progress.currentLocation, "lost");
    EXPECT_TRUE(cLocationInterface::sNextLocation.IsEmpty());
    EXPECT_FALSE(loader->IsBusy());
    // "startup" is still the current state: the showing's step asks again.
    EXPECT_TRUE(SettlesIn("room_a"));
}

TEST_F(LocationChange, FiveChangesLeaveOneLocationInTheTreeAndNoneAlive)
{
    const int before = cLocationForm::GetLiveCount();
    Load("room_a");
    const char* expected[] = {"room_b", "room_a", "room_b", "room_a", "room_b"};
    for (const char* next : expected) {
        PressOn(Current()->FindObject("door"));
        ASSERT_TRUE(SettlesIn(next)) << next;
    }
    // The replaced ones are deleted at the start of the next update.
    Frame(0.0f);
    EXPECT_EQ(LocationsInTree(), 1);
    EXPECT_EQ(cLocationForm::GetLiveCount() - before, 1);
    EXPECT_EQ(progress.currentLocation, "room_b");
    EXPECT_EQ(cLocationInterface::sReplaced.Get(), nullptr);
    // Each was placed under the page effect's target.
    EXPECT_EQ(Current()->GetParent(), effect->FindByPath("rt/target"));
}

// A thread that ends leaves its heap to the next thread started, and the
// free memory of the rooms built in it stays resident there: every build
// runs on the loader's one thread, which counts them as they come.
TEST_F(LocationChange, EveryBuildRunsOnTheLoadersOneThread)
{
    std::vector<int> countsSeen;
    loader->SetBuildGate([&countsSeen] {
        thread_local int builds = 0;
        countsSeen.push_back(++builds);
    });
    Load("room_a");
    for (const char* next : {"room_b", "room_a", "room_b"}) {
        PressOn(Current()->FindObject("door"));
        ASSERT_TRUE(SettlesIn(next)) << next;
    }
    loader->Wait();
    loader->SetBuildGate(nullptr);
    EXPECT_EQ(countsSeen, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(LocationChange, HideAtOnceVanishesInTheFrameOfTheChangeOtherwiseThePageTurnsFirst)
{
    for (bool atOnce : {true, false}) {
        SCOPED_TRACE(atOnce ? "at once" : "page effect");
        cObjectWatch<cLocationForm> old = Load("room_a");
        for (cForm* form : {panel.form, dialogsWithForm.form, help.form})
            form->Show();
        Frame(0.0f);
        // The next location's build waits until the test lets it go.
        Gate gate(*loader);
        if (atOnce) {
            // The door's "location" command: hide at once.
            float x, y;
            Centre(old->FindObject("door"), x, y);
            MoveTo(x, y);
            Button(true);
        } else {
            cLocationForm::SetNextLocation("room_b");
        }
        Frame(1.0f / 60.0f);
        Button(false);
        // The frame of the change.
        ASSERT_TRUE(old);
        EXPECT_EQ(old->GetTransform().GetLocalColor().a == 0.0f, atOnce);
        for (cForm* form : {panel.form, dialogsWithForm.form, help.form})
            EXPECT_EQ(form->IsVisible(), !atOnce) << form->GetName();
        if (!atOnce) {
            // The page's half-second "disappear", then they all go.
            Frame(0.25f);
            EXPECT_TRUE(old && old->IsVisible());
            EXPECT_TRUE(panel.form->IsVisible());
            for (int i = 0; i < 10; ++i)
                Frame(0.05f);
            EXPECT_FALSE(panel.form->IsVisible());
            EXPECT_FALSE(dialogsWithForm.form->IsVisible());
        }
        // Out of sight, and deleted at the start of the next update.
        Frame(0.0f);
        Frame(0.0f);
        EXPECT_FALSE(old);
        gate.Release();
        ASSERT_TRUE(SettlesIn("room_b"));
        delete Current();
        Frame(0.0f);
    }
}

TEST_F(LocationChange, ALocationWhosePicturesPassAStepShowsOnlyOnceTheyAreOnTheDevice)
{
    // Three pictures of 2 MB made by the build: more than a step uploads.
    std::unique_ptr<cTexture> pictures[3];
    loader->SetBuildGate([&pictures] {
        const platform::gpu::Image picture(1024, 512, 0xFF336699u);
        for (auto& p : pictures)
            p = std::make_unique<cTexture>(picture, 0, true);
    });
    loader->StartLoader("room_a", false);
    loader->Wait();
    loader->SetBuildGate(nullptr);
    Frame(0.0f);  // the hand-over
    ASSERT_TRUE(Current() && Current()->GetName() == "room_a");
    EXPECT_EQ(Current()->GetState(), cForm::Hidden);
    EXPECT_TRUE(pictures[0]->GetTexture()->IsRealized());
    EXPECT_FALSE(pictures[2]->GetTexture()->IsRealized());
    int frames = 0;
    while (Current()->GetState() == cForm::Hidden && frames < 10) {
        Frame(0.0f);
        ++frames;
    }
    EXPECT_NE(Current()->GetState(), cForm::Hidden);
    for (auto& p : pictures)
        EXPECT_TRUE(p->GetTexture()->IsRealized());
    EXPECT_EQ(cGraphics::GetQueuedPreLoadCount(), 0u);
}

TEST_F(LocationChange, TheCursorIsHoursForTheWholeBuild)
{
    Gate gate(*loader);
    cCursorManager::GetInstance()->Select("lens");
    loader->StartLoader("room_a", false);
    EXPECT_TRUE(loader->IsBusy());
    ASSERT_TRUE(gate.WaitEntered());
    Frame(0.0f);
    EXPECT_EQ(cCursorManager::GetInstance()->GetCurrentName(), "hours");
    Frame(0.0f);
    EXPECT_EQ(cCursorManager::GetInstance()->GetCurrentName(), "hours");
    gate.Release();
    loader->Wait();
    EXPECT_FALSE(loader->IsBusy());
    Frame(0.0f);
    EXPECT_EQ(cCursorManager::GetInstance()->GetCurrentName(), "cursor");
}

TEST_F(LocationChange, TheBuildBeginsOnceTheFrameThatStartedItIsPresentedOrAtOnceWhenWaitedFor)
{
    // A limit beyond the test: only a presented frame or the wait lets a build begin.
    struct Limit {
        Limit() { cLocationLoader::SetFrameWaitLimit(3600.0); }
        ~Limit() { cLocationLoader::SetFrameWaitLimit(0.25); }
    } limit;
    std::atomic<uint64_t> beganAt{~uint64_t(0)};
    std::atomic<bool> began{false};
    loader->SetBuildGate([&] {
        beganAt = cGraphics::GetPresentedFrames();
        began = true;
    });
    cGraphics* graphics = cGraphics::GetInstance();

    // Updates present nothing: the build waits for the frame.
    const uint64_t before = cGraphics::GetPresentedFrames();
    loader->StartLoader("room_a", false);
    Frame(0.0f);
    EXPECT_FALSE(kit::WaitUntil([&] { return began.load(); }, std::chrono::milliseconds(100)));
    graphics->BeginFrame();
    graphics->EndFrame();
    EXPECT_TRUE(kit::WaitUntil([&] { return began.load(); }));
    EXPECT_EQ(beganAt.load(), before + 1);
    loader->Wait();
    Frame(0.0f);  // the hand-over
    ASSERT_TRUE(Current() && Current()->GetName() == "room_a");
    delete Current();
    Frame(0.0f);

    // No frame at all: waiting for the location begins the build at once.
    began = false;
    const uint64_t now = cGraphics::GetPresentedFrames();
    loader->StartLoader("room_b", false);
    ASSERT_TRUE(kit::FinishesWithin([&] { loader->Wait(); }, "waiting for a build no frame started"));
    EXPECT_TRUE(began.load());
    EXPECT_EQ(beganAt.load(), now);
    loader->SetBuildGate(nullptr);
    Frame(0.0f);
    ASSERT_TRUE(Current() && Current()->GetName() == "room_b");
}

TEST_F(LocationChange, ALocationWaitingAtADelayComesBackThereWithTheDelayRestarted)
{
    cLocationForm* saver = Load("saver");
    ASSERT_EQ(saver->GetCurrentStateName(), "s2");
    Frame(3.0f);
    saver->FindObject("thing")->SetVisible(false);
    // Leaving saves it (the destructor of the current location).
    delete saver;
    ASSERT_EQ(progress.GetLocationStateName("saver"), "s2");

    saver = Load("saver");
    EXPECT_EQ(saver->GetCurrentStateName(), "s2");
    EXPECT_FALSE(saver->FindObject("thing")->IsVisible());
    // The delay's five seconds start again from the restore.
    Frame(4.0f);
    EXPECT_FALSE(saver->FindObject("lid")->IsVisible());
    Frame(1.5f);
    Frame(0.0f);
    EXPECT_TRUE(saver->FindObject("lid")->IsVisible());
    delete saver;

    // A scene that gained an object (its saved states lack one) starts fresh.
    progress.locationRecords["saver"].objects.children.pop_back();
    progress.locationRecords["saver"].objects.children.front().visible = false;
    saver = Load("saver");
    EXPECT_TRUE(saver->FindObject("thing")->IsVisible());
    EXPECT_FALSE(saver->FindObject("lid")->IsVisible());
}

TEST_F(LocationChange, SublocationsAreBuiltOnceSavedWithTheirLocationAndNeverTheirOwnAncestors)
{
    kit::LogCatcher log;
    cLocationForm* holder = Load("holder");
    // "holder_a" named twice, "holder_b", and "holder_none" (no scene); in
    // holder_a the names of holder_a itself and of holder were refused.
    ASSERT_EQ(holder->GetSublocations().size(), 3u);
    EXPECT_EQ(holder->GetSublocation("holder_a"), holder->GetSublocations()[0].Get());
    EXPECT_EQ(holder->GetSublocations()[0]->GetSublocations().size(), 0u);
    EXPECT_EQ(log.Count("Sublocation 'holder'"), 1);
    EXPECT_EQ(log.Count("Sublocation 'holder_a'"), 1);

    // Two sublocations with something in them, and one without: each writes
    // the profile, then the location.
    progress.saves = 0;
    holder->SaveToProgress();
    EXPECT_EQ(progress.saves, 4);
    EXPECT_TRUE(progress.locationRecords.count("holder_b"));

    // The scenario opens holder_b and waits; its "border/close" closes it.
    holder->SetScenarioState("b");
    cCommand* opener = holder->GetScenarioState("")->GetChild(0);
    holder->SetRunning(opener);
    Frame(0.0f);
    cLocationForm* b = holder->GetOpenSublocation();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetName(), "holder_b");
    for (int i = 0; i < 10; ++i)
        Frame(0.05f);
    ASSERT_EQ(b->GetState(), cForm::Working);
    EXPECT_FLOAT_EQ(b->GetTransform().GetLocalColor().a, 1.0f);
    EXPECT_EQ(holder->GetRunning(), opener);
    progress.saves = 0;
    float x, y;
    Centre(b->FindObject("border.close"), x, y);
    ClickAt(x, y);
    for (int i = 0; i < 10; ++i)
        Frame(0.05f);
    EXPECT_FALSE(b->IsVisible());
    EXPECT_EQ(holder->GetOpenSublocation(), nullptr);
    // Closing saves nothing; the waiting command went on.
    EXPECT_EQ(progress.saves, 0);
    EXPECT_EQ(holder->GetCurrentStateName(), "done");

    // A sublocation without anything in its scene is never opened.
    holder->SetScenarioState("none");
    holder->SetRunning(holder->GetScenarioState(""));
    Frame(0.0f);
    EXPECT_EQ(holder->GetOpenSublocation(), nullptr);
}

// A location whose close-ups have no state of their own (one without
// "startup", one without a scenario, one without a scene) comes back as it
// was left, and with it the player's inventory and objectives.
TEST_F(LocationChange, CloseUpsWithoutAStateOfTheirOwnComeBackWithTheirLocation)
{
    cLocationForm* holder = Load("holder");
    ASSERT_EQ(holder->GetSublocations().size(), 3u);
    holder->SetScenarioState("done");
    holder->FindObject("thing")->SetVisible(false);
    holder->FindObject("holder_a.inside")->SetVisible(false);
    progress.inventory = {{"coin", 2}};
    progress.aims["holder/find_coin"] = 1;
    delete holder;
    Frame(0.0f);

    kit::LogCatcher log;
    holder = Load("holder");
    EXPECT_EQ(holder->GetCurrentStateName(), "done");
    EXPECT_FALSE(holder->FindObject("thing")->IsVisible());
    EXPECT_FALSE(holder->FindObject("holder_a.inside")->IsVisible());
    EXPECT_EQ(progress.aims.count("holder/find_coin"), 1u);
    ASSERT_FALSE(panel.flies.empty());
    EXPECT_EQ(panel.flies.back().item, "coin");
    EXPECT_EQ(panel.flies.back().count, 2);
    EXPECT_FALSE(panel.flies.back().fly);
    EXPECT_FALSE(log.Contains("starts afresh")) << log.Text();
}

// A saved state that cannot be used says so: what was not used, and that
// the location starts afresh (and with it the inventory and its own
// objectives).
TEST_F(LocationChange, ASavedStateThatCannotBeUsedIsNamedInTheLogBeforeTheFreshStart)
{
    struct Damage {
        const char* what;
        std::function<void(cLocationRecord&)> apply;
        const char* said;
    };
    const Damage damages[] = {
        {"a scenario position of no bytes", [](cLocationRecord& r) { r.scenario.SetSize(0); },
         "saved scenario position (0 bytes) does not fit the state 's2'"},
        {"a cut scenario position", [](cLocationRecord& r) { r.scenario.SetSize(r.scenario.GetSize() - 3); },
         "does not fit the state 's2'"},
        {"a state the scenario no longer has", [](cLocationRecord& r) { r.stateName = "s9"; },
         "saved state 's9' is no longer in its scenario"},
        {"a scene object the save lacks", [](cLocationRecord& r) { r.objects.children.pop_back(); },
         "scene object 'lid' has no saved state"},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.what);
        progress.locationRecords.erase("saver");
        cLocationForm* saver = Load("saver");
        ASSERT_NE(saver, nullptr);
        saver->FindObject("thing")->SetVisible(false);
        delete saver;
        ASSERT_EQ(progress.GetLocationStateName("saver"), "s2");
        damage.apply(progress.locationRecords["saver"]);
        progress.aims["saver/open_lid"] = 1;
        progress.aims["holder/find_coin"] = 1;

        kit::LogCatcher log;
        saver = Load("saver");
        EXPECT_TRUE(log.Contains(damage.said)) << log.Text();
        EXPECT_TRUE(log.Contains("Location 'saver' starts afresh")) << log.Text();
        EXPECT_TRUE(saver->FindObject("thing")->IsVisible()) << "started afresh";
        EXPECT_EQ(progress.aims.count("saver/open_lid"), 0u) << "its own objectives go";
        EXPECT_EQ(progress.aims.count("holder/find_coin"), 1u) << "another room's stay";
        delete saver;
        Frame(0.0f);
    }
}

// The command the saved position waited at is gone from the scenario (its
// record trails what the state now holds): the state starts again from its
// beginning, rather than never again.
TEST_F(LocationChange, AWaitingCommandGoneFromTheScenarioLeavesItsStateToStartAgain)
{
    cLocationRecord& record = progress.locationRecords["resumer"];
    record.stateName = "s2";
    for (const char* command : {"state_declaration", "click", "hide", "delay"}) {
        WriteString(record.scenario, command);
        WriteUInt8(record.scenario, std::string(command) == "delay" ? 1 : 0);
    }
    for (const char* object : {"back", "door"}) {
        cObjectState state;
        state.name = object;
        state.enabled = state.visible = true;
        record.objects.children.push_back(state);
    }
    kit::LogCatcher log;
    cLocationForm* resumer = Load("resumer");
    EXPECT_EQ(resumer->GetCurrentStateName(), "s2");
    EXPECT_TRUE(log.Contains("the command its state 's2' waited at is no longer in its scenario")) << log.Text();
    EXPECT_FALSE(log.Contains("starts afresh"));
    // The state is at work: the door takes its click.
    cObject* door = resumer->FindObject("door");
    PressOn(door);
    EXPECT_FALSE(door->IsVisible());
}

// Back to the main menu in the middle of Pip's talk, then Start: the lines
// not said yet went with the room; none waits unseen in the next showing
// for clicks to eat.
TEST_F(LocationChange, LinesNotYetSaidGoWithTheRoomTheyWereSaidIn)
{
    auto* talk = new cDialogManager(nullptr);
    Frame(0.0f);
    cObjectWatch<cLocationForm> room = Load("room_a");
    ASSERT_TRUE(talk->IsVisible()) << "the room shows the conversation form";
    talk->StartDialog("location1", "parrot_talk");
    for (int i = 0; i < 40 && talk->GetRemainingCount() == 4; ++i)
        Frame(0.05f);
    ASSERT_GT(talk->GetRemainingCount(), 0u) << "the first line is said, the others wait";
    cLocationInterface::BackToMainMenu(false);
    Frame(0.05f);
    EXPECT_EQ(talk->GetRemainingCount(), 0u);
    EXPECT_FALSE(talk->IsActive());
    // Start: the room is built again and shown, and the conversation form
    // with it; nothing is said, and the door takes its click.
    for (int i = 0; i < 10; ++i)
        Frame(0.05f);
    EXPECT_FALSE(room) << "the room went for the main menu";
    cLocationForm* again = Load("room_a");
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(talk->IsVisible());
    EXPECT_FALSE(talk->IsActive());
    PressOn(again->FindObject("door"));
    EXPECT_TRUE(SettlesIn("room_b"));
}

// A puzzle of the base alone (the location tests link no puzzle).
class QuietPuzzle : public cMiniGame {
public:
    using cMiniGame::cMiniGame;
};
cMiniGame* CreateQuietPuzzle(const std::string& name, cObject* owner)
{
    return new QuietPuzzle(name, owner);
}

// A location's first step runs on its loader thread, inside its
// constructor. What it does with the cursor, the sound player, the music
// and the input capture (a close-up opened with the saved music and looping
// sounds, the main menu, the map, a remark, a puzzle, a comics) is done on
// the main thread, at its next update, while the main thread runs its
// frames as the game runs them (the cursor, sound manager and sound player
// updated after the scene) all the while. Under ThreadSanitizer any of them
// done on the loader thread is a reported race.
TEST_F(LocationChange, WhatAFirstStepDoesWithTheCursorSoundsAndInputIsDoneOnTheMainThread)
{
    RegisterGameScreens();
    cMiniGameFactory::Provide("phone", &CreateQuietPuzzle);
    cGameServices::MiniGames().Set(cMiniGameFactory::GetInstance());
    auto* talk = new cDialogManager(nullptr);
    Frame(0.0f);
    talk->Show();
    cCursorManager* cursors = cCursorManager::GetInstance();
    cSoundPlayer* sounds = cSoundPlayer::GetInstance();
    cSoundHandle typing("typing");
    ASSERT_TRUE(typing);
    // One frame of the game: the scene, then the cursor, the music and the sounds.
    auto gameFrame = [&] {
        Frame(1.0f / 60.0f);
        cursors->Update(1.0f / 60.0f);
        cSoundManager::GetInstance()->Update(1.0f / 60.0f);
        sounds->Update();
    };
    // A first visit each time: the first step of "startup" runs.
    auto build = [&](const char* room, bool framesMeanwhile) {
        progress.locationRecords.clear();
        progress.music = "button_click";
        progress.soundLoops = {"typing"};
        loader->StartLoader(room, false);
        while (framesMeanwhile && loader->IsBusy())
            gameFrame();
        loader->Wait();
        // With frames meanwhile, a room whose first step left it may be gone already.
        cLocationForm* built = Current();
        if (!framesMeanwhile) {
            EXPECT_TRUE(built && built->GetName() == room);
        }
        return built;
    };
    // Gone already when its first step took it back to the main menu.
    auto leave = [&](const cObjectWatch<cLocationForm>& built) {
        if (cObject* capture = cSceneManager::GetActiveCapture())
            cSceneManager::GetInstance()->SetCapture(capture, false);
        delete built.Get();
        cLocationInterface::sHideAtOnce = false;
        Frame(0.0f);
    };
    for (const char* room : {"opener", "menu_back", "mapper", "talker", "player", "reader"}) {
        SCOPED_TRACE(room);
        // Built while the main thread runs its frames.
        cObjectWatch<cLocationForm> built = build(room, true);
        gameFrame();
        leave(built);

        // Built again with the main thread waiting: nothing of that is done
        // before the main thread's next update. A sound plays meanwhile, and
        // the cursor is the magnifier.
        sounds->Clear();
        sounds->Play(typing, true);
        cursors->Select("lens");
        cObject* capture = cSceneManager::GetActiveCapture();
        built.Reset(build(room, false));
        ASSERT_TRUE(built);
        EXPECT_EQ(sounds->GetInstanceCount(), 1u) << "no sound played or stopped by the loader";
        EXPECT_EQ(cursors->GetCurrentName(), "lens") << "no cursor chosen by the loader";
        EXPECT_EQ(cSceneManager::GetActiveCapture(), capture) << "no input taken by the loader";
        Frame(1.0f / 60.0f);
        const std::string name = room;
        if (name == "player" || name == "reader") {
            ASSERT_NE(cSceneManager::GetActiveCapture(), nullptr);
            EXPECT_EQ(cSceneManager::GetActiveCapture()->GetParent(), built.Get()) << "the room's puzzle or screen";
        }
        if (name == "menu_back") {
            EXPECT_EQ(sounds->GetInstanceCount(), 0u) << "the sounds were cleared";
        }
        leave(built);
    }
    cGameServices::MiniGames().Clear(cMiniGameFactory::GetInstance());
}

// A close-up fades in and out by its alpha alone: it stays white meanwhile.
TEST_F(LocationChange, ACloseUpFadesByItsAlphaAndStaysWhite)
{
    cLocationForm* holder = Load("holder");
    holder->SetScenarioState("b");
    holder->SetRunning(holder->GetScenarioState("")->GetChild(0));
    Frame(0.0f);
    cLocationForm* b = holder->GetOpenSublocation();
    ASSERT_NE(b, nullptr);
    auto expectFading = [b](const char* when) {
        const colour& c = b->GetTransform().GetLocalColor();
        EXPECT_GT(c.a, 0.05f) << when;
        EXPECT_LT(c.a, 0.95f) << when;
        EXPECT_EQ(c.r, 1.0f) << when;
        EXPECT_EQ(c.g, 1.0f) << when;
        EXPECT_EQ(c.b, 1.0f) << when;
    };
    Frame(0.05f);
    EXPECT_EQ(b->GetState(), cForm::Appear);
    expectFading("appearing");
    for (int i = 0; i < 10; ++i)
        Frame(0.05f);
    ASSERT_EQ(b->GetState(), cForm::Working);
    float x, y;
    Centre(b->FindObject("border.close"), x, y);
    ClickAt(x, y);
    EXPECT_EQ(b->GetState(), cForm::Disappear);
    expectFading("disappearing");
}

TEST_F(LocationChange, CursorObjectsAreKeptByPathAndTakenAgainWhenThePanelShowsAndPickedItemsFlyFromTheClick)
{
    cLocationForm* holder = Load("holder");
    ASSERT_NE(holder, nullptr);
    ASSERT_NE(holder->GetSublocation("holder_a"), nullptr);
    auto names = [](const std::vector<cObject*>& objects) {
        std::vector<std::string> list;
        for (cObject* o : objects)
            list.push_back(o ? o->GetName() : "(all)");
        return list;
    };
    // Twice on the cursor, recorded once; in a close-up, with its name in front.
    for (const char* path : {"thing", "thing", "holder_a.inside", "holder_a.missing"})
        holder->AddToCursor(path);
    EXPECT_EQ(progress.cursorObjects, (std::vector<std::string>{"thing", "holder_a.inside"}));
    EXPECT_EQ(names(panel.cursorObjects), (std::vector<std::string>{"thing", "thing", "inside"}));
    // Shown again, the panel takes each recorded object from the current location.
    panel.cursorObjects.clear();
    cLocationInterface::ShowPanel(false);
    EXPECT_FALSE(progress.panelShown);
    cLocationInterface::ShowPanel(true);
    EXPECT_TRUE(progress.panelShown);
    EXPECT_TRUE(panel.form->IsVisible());
    EXPECT_EQ(panel.clothes.back(), "holder");
    EXPECT_EQ(names(panel.cursorObjects), (std::vector<std::string>{"thing", "inside"}));
    // Given back by its path, then all of them.
    panel.restored.clear();
    holder->RemoveFromCursor("holder_a.inside");
    EXPECT_EQ(progress.cursorObjects, std::vector<std::string>{"thing"});
    holder->RemoveFromCursor("");
    EXPECT_TRUE(progress.cursorObjects.empty());
    EXPECT_EQ(names(panel.restored), (std::vector<std::string>{"inside", "(all)"}));

    // A screen never prepared is not opened.
    EXPECT_EQ(holder->OpenComics("intro"), nullptr);
    EXPECT_EQ(holder->OpenMovie("intro"), nullptr);

    // Nothing clicked yet: the item is added without a flight, nothing collected.
    holder->StartPickupFly("coin", 2);
    ASSERT_EQ(panel.flies.size(), 1u);
    EXPECT_FALSE(panel.flies[0].fly);
    EXPECT_EQ(panel.flies[0].count, 2);
    EXPECT_TRUE(panel.collected.empty());
    // In the frame of a click on the thing, it flies from the thing's centre.
    float x, y;
    Centre(holder->FindObject("thing"), x, y);
    MoveTo(x, y);
    Button(true);
    Frame(1.0f / 60.0f);
    holder->StartPickupFly("coin", 1);
    Button(false);
    Frame(1.0f / 60.0f);
    ASSERT_EQ(panel.flies.size(), 2u);
    EXPECT_TRUE(panel.flies[1].fly);
    EXPECT_EQ(panel.flies[1].item, "coin");
    EXPECT_NEAR(panel.flies[1].from.m[3][0], x, 0.5f);
    EXPECT_NEAR(panel.flies[1].from.m[3][1], y, 0.5f);
    EXPECT_EQ(panel.collected, std::vector<std::string>{"thing"});
}

TEST_F(LocationChange, LeavingForTheMapTurnsThePageBackToTheMenuWithoutTheEffectVanishesAtOnce)
{
    cForm* menu = new cForm("menu", scene->GetRoot(), false);
    cGameServices::SetMainMenu(menu);
    for (bool toMenu : {false, true}) {
        SCOPED_TRACE(toMenu ? "main menu" : "map");
        cObjectWatch<cLocationForm> room = Load("room_a");
        cCursorManager::GetInstance()->Select("lens");
        if (toMenu)
            cLocationInterface::BackToMainMenu(false);
        else
            cLocationInterface::LeaveLocationForMap();
        Frame(1.0f / 60.0f);
        ASSERT_TRUE(room);
        EXPECT_EQ(room->GetTransform().GetLocalColor().a == 0.0f, toMenu);
        EXPECT_EQ(menu->IsVisible(), toMenu);
        EXPECT_EQ(cCursorManager::GetInstance()->GetCurrentName(), toMenu ? "cursor" : "lens");
        // The page's half-second "disappear", then the location is out of sight.
        for (int i = 0; i < 12; ++i)
            Frame(0.05f);
        EXPECT_TRUE(!room || !room->IsVisible());
        if (room)
            delete room.Get();
        cLocationInterface::sHideAtOnce = false;
        Frame(0.0f);
    }
    cGameServices::SetMainMenu(nullptr);
}

// Back at the menu, what the rooms left behind goes back once the location
// is gone, and only once; a change between rooms keeps it for the next
// room, and so does a location gone while another is being built.
TEST_F(LocationChange, BackAtTheMenuTheRoomsMemoryGoesBackOnceTheLocationIsGone)
{
    const uint64_t before = cLocationLoader::GetReleaseCount();
    Load("room_a");
    PressOn(Current()->FindObject("door"));
    ASSERT_TRUE(SettlesIn("room_b"));
    Frame(0.0f);
    EXPECT_EQ(cLocationLoader::GetReleaseCount(), before) << "a change keeps it";

    cObjectWatch<cLocationForm> room = Current();
    cLocationInterface::BackToMainMenu(true);
    // The page's half-second "disappear" first.
    for (int i = 0; i < 5; ++i)
        Frame(0.05f);
    ASSERT_TRUE(room);
    EXPECT_EQ(cLocationLoader::GetReleaseCount(), before) << "the location still lives";
    for (int i = 0; i < 40 && room; ++i)
        Frame(0.05f);
    ASSERT_FALSE(room);
    for (int i = 0; i < 5; ++i)
        Frame(0.05f);
    EXPECT_EQ(cLocationLoader::GetReleaseCount(), before + 1);

    // Gone while the next one is being built: kept for it.
    room = Load("room_a");
    cLocationInterface::BackToMainMenu(false);
    {
        Gate gate(*loader);
        loader->StartLoader("room_b", false);
        ASSERT_TRUE(gate.WaitEntered());
        for (int i = 0; i < 40 && room; ++i)
            Frame(0.05f);
        ASSERT_FALSE(room);
        Frame(0.05f);
        EXPECT_EQ(cLocationLoader::GetReleaseCount(), before + 1);
    }
    cLocationInterface::sHideAtOnce = false;
    EXPECT_TRUE(SettlesIn("room_b"));
    EXPECT_EQ(cLocationLoader::GetReleaseCount(), before + 1);
}

TEST_F(LocationChange, SoundLoopsAreListedOnceStoppedTogetherAndMusicWithoutAnItemIsForgotten)
{
    cLocationForm* room = Load("room_a");
    auto run = [&](const std::string& xml) {
        cXmlDocument doc;
        ASSERT_TRUE(doc.ParseText("<scenario><state name=\"s\">" + xml + "</state></scenario>"));
        cScenarioStates states;
        ReadScenarioStates(doc.root, room, states);
        cCommand* root = states["s"].get();
        for (size_t i = 0; i < root->GetChildCount(); ++i) {
            cCommand* running = nullptr;
            root->GetChild(i)->Run(running);
        }
    };
    cSoundPlayer* player = cSoundPlayer::GetInstance();
    cSoundHandle typing("typing");
    run("<soundloop><item name=\"typing\"/></soundloop><soundloop><item name=\"typing\"/></soundloop>");
    EXPECT_EQ(player->GetInstanceCount(), 2u);
    EXPECT_EQ(progress.soundLoops, std::vector<std::string>{"typing"});
    // Shown again, the location starts each listed loop once more.
    room->Show();
    EXPECT_EQ(player->GetInstanceCount(), 1u);
    run("<soundstop><item name=\"typing\"/></soundstop>");
    player->Update();
    EXPECT_FALSE(player->HasSound(typing));
    EXPECT_TRUE(progress.soundLoops.empty());

    run("<music><item name=\"button_click\"/></music>");
    EXPECT_EQ(progress.music, "button_click");
    run("<music/>");
    EXPECT_EQ(progress.music, "");
    for (cSoundChannel* channel : cSoundManager::GetInstance()->GetMusicChannels())
        EXPECT_TRUE(channel->GetState() == cSoundChannel::StateFadingOut ||
                    channel->GetState() == cSoundChannel::StateFinished);

    // The ambient sounds: the first item the period, the others weighted.
    run("<sound_effects><item name=\"30\"/><item name=\"typing\" arg=\"1\"/><item name=\"button_click\" arg=\"3\"/>"
        "</sound_effects>");
    EXPECT_FLOAT_EQ(room->GetAmbientSounds().GetPeriod(), 30.0f);
    ASSERT_EQ(room->GetAmbientSounds().GetSounds().size(), 2u);
    EXPECT_FLOAT_EQ(room->GetAmbientSounds().GetSounds()[1].weight, 3.0f);
}

} // namespace
