// The game's screens frame by frame on the CPU-only device with scripted
// input and a clock the test steps: the help window's delay, highlight,
// once-per-key record and pulse; the comics' part skipping and prompt; the
// movie's end and dismissal; the map's buttons, pins, text, announcement and
// its close button in loading mode.
#include "tests/engine/gui/widget_support.h"
#include "tests/engine/graphics/model_support.h"

#include <cmath>

#include "engine/core/cConfigManager.h"
#include "engine/forms/cModalForm.h"
#include "engine/gui/cButton.h"
#include "engine/gui/cTextObject.h"
#include "engine/scene/cSceneResource.h"
#include "game/core/cGameProgress.h"
#include "game/core/cGameServices.h"
#include "game/core/cLocationInterface.h"
#include "game/screens/cComicsForm.h"
#include "game/screens/cGameScreenFactory.h"
#include "game/screens/cHelpManager.h"
#include "game/screens/cMapForm.h"
#include "game/screens/cMovieForm.h"
#include "platform/input/KeyCodes.h"
#include "support/temp_dir.h"

namespace {

using namespace widgettest;

// A loader whose busy flag the test sets.
struct TestLoader : cLocationLoaderInterface {
    // Plain data that a test flips between two frames, so the frame in which loading ends is
    // exactly known.
    bool busy = false;
    bool IsBusy() override { return busy; }
};

// A location that is only a form.
struct TestLocation : cLocationInterface {
    // Stays null unless a test assigns it. The struct doesn't own the form: the tests create it
    // under the scene root.
    cForm* form = nullptr;
    cForm* GetForm() override { return form; }
};

// Common ground of the fixtures below. SetUp makes a clean home folder and fresh progress, the
// helpers mount scenes and step frames, and TearDown unregisters the loader. A fixture that
// overrides SetUp has to call this one first, because its forms are built on the scene made there.
class Screens : public WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        // Set before the Reload, so that whatever is looked up under engine_directory is looked up
        // in this test's own temporary folder.
        cConfigManager::GetInstance()->SetValue("engine_directory", m_home.Path());
        progress.Reload();
    }
    void TearDown() override
    {
        // The loader is a member of the fixture, so its address must be out of the game's services
        // before the fixture dies. The map tests are the ones that register it; the others pass
        // through here without having done so.
        cGameServices::Loader().Clear(&loader);
        WidgetTest::TearDown();
    }

    // Scenes (and anything else) of the test, mounted after the bench's.
    void MountScenes(const std::string& xml)
    {
        // The file names are fixed, so a second call in one test overwrites the first call's
        // scenes and mounts the same folder again.
        m_scenes.Write("screens.resource", "<?xml version=\"1.0\"?>\n<resources>\n" + xml + "</resources>\n");
        // Written for every caller, although just the movie scenes use it: a screen page whose
        // clip "movie" lasts 10 seconds.
        m_scenes.Write("movie.model", contentgen::WriteModel(contentgen::ScreenPage({{"movie", {0, 0, 10.0f, false}}})));
        cResourceManager::GetInstance()->Mount(m_scenes.Path());
    }

    // Frames of dt until the form is working (bounded).
    void UntilWorking(cForm* form, float dt = 0.0f)
    {
        // With the default dt of 0 the form goes through its states without using up time that a
        // test wants to measure. The bound of 20 keeps a form that never gets there from hanging
        // the run.
        for (int i = 0; i < 20 && form->GetState() != cForm::Working; ++i)
            Frame(dt);
        // A fatal assertion in a helper leaves the helper, not the test, so the test body still
        // goes on after a failure here.
        ASSERT_EQ(form->GetState(), cForm::Working);
    }
    // A press in this frame (no time passes), then the release.
    void PressHere()
    {
        // The button stays down over later frames until ReleaseHere. The frame has zero length, so
        // a press can be placed exactly at the end of a delay without moving past it.
        Button(true);
        Frame(0.0f);
    }
    void ReleaseHere()
    {
        Button(false);
        Frame(0.0f);
    }

    // Members are destroyed in reverse order and after TearDown, so both folders outlive the
    // progress, the loader and the scene torn down there.
    kit::TempDir m_home{"rqx-screens-home"};
    modeltest::Folder m_scenes;
    cGameProgress progress;
    TestLoader loader;
};

// ---- Help ----

const char* kHelpScenes = R"(
<resource name="window_help" type="scene_resource">
  <geometry name="note" model="quad"/>
  <geometry name="arrow_d" model="knob" visible="0"/>
  <geometry name="arrow_lt" model="knob" visible="0"/>
  <geometry name="arrow_rt" model="knob" visible="0"/>
</resource>
)";

// Puts an open help manager beside two objects: an anchor at (100, 100) that help can point at,
// and a button at (600, 300) that can be the highlight. In the tests (650, 350) hits the button
// and (50, 700) misses it.
class Help : public Screens {
protected:
    void SetUp() override
    {
        Screens::SetUp();
        // Mounted before the manager is made, because its window and arrows come from the
        // window_help scene. That scene has arrows d, lt and rt and none called up.
        MountScenes(kHelpScenes);
        effect = new cForm("effect", scene->GetRoot(), false);
        help = new cHelpManager(effect);
        effect->Show();
        help->Show();
        anchor = Make<cObject>("geometry", "anchor", "quad", 100, 100);
        // A child for the light test: showing help at the anchor must set the lamp's "light"
        // property.
        new cObject("lamp", anchor);
        target = Make<cButton>("button", "target", "quad", 600, 300);
        target->SetEventHandler("on_click", clicks.Handler());
        Frame();
    }

    cForm* effect = nullptr;
    cHelpManager* help = nullptr;
    cObject* anchor = nullptr;
    cButton* target = nullptr;
    EventCounter clicks;
};

TEST_F(Help, RegistersAsTheGamesHelpWindowAndPlacesItsArrowAtTheObject)
{
    // Compares addresses: constructing the manager was enough to make it the one that
    // HelpManager() returns.
    EXPECT_EQ(&HelpManager(), help);
    help->ShowHelp("lt", "", anchor, nullptr);
    EXPECT_TRUE(help->IsActive());
    EXPECT_EQ(anchor->FindChild("lamp")->GetProperty("light"), "true");
    EXPECT_TRUE(help->GetArrow("lt")->IsVisible());
    EXPECT_FALSE(help->GetArrow("d")->IsVisible());
    const matrix& at = help->GetWindow()->GetTransform().GetWorld();
    EXPECT_FLOAT_EQ(at.m[3][0], 100);
    EXPECT_FLOAT_EQ(at.m[3][1], 100);
    EXPECT_FLOAT_EQ(at.m[3][2], -1000);
    EXPECT_EQ(scene->GetCapture(), help);

    // An anchor without an arrow shows none; no object leaves the window where it was.
    help->ShowHelp("up", "", nullptr, nullptr);
    EXPECT_EQ(help->GetArrow("up"), nullptr);
    EXPECT_FALSE(help->GetArrow("lt")->IsVisible());
    EXPECT_FLOAT_EQ(help->GetWindow()->GetTransform().GetWorld().m[3][0], 100);
}

TEST_F(Help, AClickBeforeTheDelayOrExactlyAtItsEndIsIgnored)
{
    // dt of the frames before the click, and whether the click closes.
    const struct {
        // The delay is 0.3 s and has to fall below zero before a click counts. Two frames of 0.1
        // leave 0.1, one of 0.3 leaves exactly 0, and both clicks are ignored; a further 0.001
        // takes it below zero and the click closes.
        std::vector<float> frames;
        bool closes;
    } cases[] = {
        {{0.1f, 0.1f}, false},      // 0.2 s
        {{0.3f}, false},            // the delay exactly 0
        {{0.3f, 0.001f}, true},     // just past it
    };
    for (const auto& c : cases) {
        help->ShowHelp("d", "", anchor, nullptr);
        for (float dt : c.frames)
            Frame(dt);
        MoveTo(650, 350);
        PressHere();
        EXPECT_EQ(help->IsActive(), !c.closes) << c.frames.size();
        ReleaseHere();
        // An ignored click leaves the help open. Half a second outlasts any rest of the delay, so
        // this second click closes it and the next case starts from a closed help.
        if (help->IsActive()) {
            Frame(0.5f);
            PressHere();
            ReleaseHere();
        }
        ASSERT_FALSE(help->IsActive());
    }
}

TEST_F(Help, WithAHighlightAMissKeepsItOpenAndAHitClosesItAndReachesTheHighlightInTheSameFrame)
{
    help->ShowHelp("d", "hint_target", anchor, target);
    // Longer than the 0.3 s delay, so from here on a click that is ignored is ignored for its
    // position and not for its time.
    Frame(0.5f);
    MoveTo(50, 700);
    // The pointer's new position gets a frame of its own before the button goes down.
    Frame(0.0f);
    PressHere();
    ReleaseHere();
    EXPECT_TRUE(help->IsActive()) << "a miss";
    EXPECT_EQ(clicks.count, 0);

    MoveTo(650, 350);
    Frame(0.0f);
    PressHere();
    // The help closes on the press, not on the release. It has to give up the capture within that
    // same frame, or the button underneath would never see the press.
    EXPECT_FALSE(help->IsActive());
    EXPECT_TRUE(target->GetPress().IsPressed()) << "the closing press reached the highlight in its frame";
    // The pulse had brought the alpha down from 1 to 0.5 during the half second above. Closing
    // must put it back to 1, or the button would stay half transparent.
    EXPECT_EQ(target->GetTransform().GetLocalColor().a, 1.0f);
    EXPECT_EQ(help->GetHighlight(), nullptr);
    EXPECT_EQ(scene->GetCapture(), nullptr);
    ReleaseHere();
    Frame(0.0f);
    // Exactly one click: the earlier miss added none, and the press that closed the help together
    // with this release makes one.
    EXPECT_EQ(clicks.count, 1) << "the same click is the highlight's click";
    EXPECT_TRUE(progress.helpShown["hint_target"]);
}

TEST_F(Help, AKeyShowsOncePerSavedGameAndTheEmptyKeyEveryTime)
{
    // For "first_click" the second ShowHelp does nothing, as the key is already recorded. For the
    // empty key it opens again and is closed by the branch at the end, so the loop leaves the help
    // closed.
    for (const char* key : {"first_click", ""}) {
        help->ShowHelp("d", key, anchor, nullptr);
        ASSERT_TRUE(help->IsActive()) << key;
        Frame(0.5f);
        PressHere();
        ReleaseHere();
        ASSERT_FALSE(help->IsActive()) << key;
        help->ShowHelp("d", key, anchor, nullptr);
        EXPECT_EQ(help->IsActive(), std::string(key).empty()) << key;
        if (help->IsActive()) {
            Frame(0.5f);
            PressHere();
            ReleaseHere();
        }
    }
    // A new game forgets what was shown.
    progress.Reset();
    help->ShowHelp("d", "first_click", anchor, nullptr);
    EXPECT_TRUE(help->IsActive());
}

TEST_F(Help, TheHighlightPulsesBetween04And1AtOneUnitASecond)
{
    help->ShowHelp("d", "", anchor, target);
    std::vector<float> alphas;
    for (int i = 0; i < 12; ++i) {
        // Alpha starts at 1 and falls by 0.1 a frame: 0.9 after the first and 0.4 after the sixth,
        // where it turns. Three frames up give 0.7 and six give 1.0, so a full pulse takes 1.2 s.
        // It already runs during the click delay.
        Frame(0.1f);
        alphas.push_back(target->GetTransform().GetLocalColor().a);
    }
    EXPECT_NEAR(alphas[0], 0.9f, 1e-4f);
    EXPECT_NEAR(alphas[5], 0.4f, 1e-4f) << "0.6 s down";
    EXPECT_NEAR(alphas[8], 0.7f, 1e-4f);
    EXPECT_NEAR(alphas[11], 1.0f, 1e-4f) << "0.6 s up";
}

TEST_F(Help, AHighlightThatIsDeletedWhileOpenNoLongerHoldsTheHelpOpen)
{
    help->ShowHelp("d", "", anchor, target);
    Frame(0.5f);
    // The manager must drop its pointer when the button dies. The click at (50, 700) would be a
    // miss with the highlight alive; without one, a click anywhere closes the help.
    delete target;
    MoveTo(50, 700);
    Frame(0.0f);
    PressHere();
    EXPECT_FALSE(help->IsActive());
    EXPECT_EQ(scene->GetCapture(), nullptr);
}

TEST_F(Help, ShownAgainWhileOpenItHidesItsWindowAndLetsGoOfTheInput)
{
    // The location shows the manager again (a close-up closed over it)
    // while a help is open: the window goes, and so must the capture.
    help->ShowHelp("d", "", anchor, nullptr);
    ASSERT_EQ(scene->GetCapture(), help);
    // Show and not ShowHelp: it brings the manager back with no help in it. If the capture stayed
    // behind, the click below could not reach the target button.
    help->Show();
    EXPECT_FALSE(help->GetWindow()->IsVisible());
    EXPECT_FALSE(help->IsActive());
    EXPECT_EQ(scene->GetCapture(), nullptr);
    MoveTo(650, 350);
    Frame(0.5f);
    PressHere();
    ReleaseHere();
    Frame(0.0f);
    EXPECT_EQ(clicks.count, 1) << "the scene takes clicks again";
}

// ---- Comics ----

class Comics : public Screens {
protected:
    // A story of `parts` parts (none: no "root") in a 9 s "show" motion.
    cComicsForm* Make(const char* root)
    {
        MountScenes(std::string(R"(<resource name="story" type="scene_resource">)") + root +
                    R"(<geometry name="picture" model="quad" motion="fade">
                        <add_motion name="show" first="0" last="1" length="9"/></geometry></resource>)");
        auto* comics = new cComicsForm("story", nullptr);
        comics->Show();
        UntilWorking(comics);
        Frame(0.0f); // "show" starts
        return comics;
    }
    // Reads the clock of the "show" motion itself, so a jump made by a click is seen directly and
    // not worked out from the picture.
    static float StoryTime(cComicsForm* comics) { return comics->GetMotionControl().GetTime("show"); }
    void Advance(float seconds)
    {
        // An eighth of a second is exact in binary, so many steps add up without drift: 8.875 s is
        // 71 frames and ends just one frame short of the 9 s story.
        for (int i = 0; i < int(std::lround(seconds / 0.125f)); ++i)
            Frame(0.125f);
    }
};

TEST_F(Comics, AClickJumpsToTheStartOfTheNextPart)
{
    // Three parts over the 9 s motion give 3 s each, so parts begin at 0, 3 and 6.
    cComicsForm* comics = Make(R"(<object name="root" parts="3"/>)");
    EXPECT_FLOAT_EQ(comics->GetPartLength(), 3.0f);
    EXPECT_EQ(comics->GetPrompt()->GetParent(), comics->FindChild("root"));
    // Time of the click (since the start) -> time of the story after it.
    const std::pair<float, float> clicks[] = {{1.0f, 3.0f}, {4.0f, 6.0f}, {8.0f, 9.0f}};
    float now = 0;
    for (auto [at, after] : clicks) {
        // The wait is counted from where the last click put the story. One second leads to 1 and
        // the click to 3; one more leads to 4 and the click to 6; two more lead to 8 and the click
        // to 9, the end.
        Advance(at - now);
        now = at;
        PressHere();
        ReleaseHere();
        EXPECT_NEAR(StoryTime(comics), after, 1e-3f) << at;
        now = after;
    }
    // A click in the last part goes to the end of the story but does not close it; closing takes
    // another click once the prompt is up.
    EXPECT_TRUE(comics->IsOpen());
}

TEST_F(Comics, ThePromptFadesInWhenTheStoryEndsAndTheNextClickCloses)
{
    cComicsForm* comics = Make(R"(<object name="root" parts="3"/>)");
    Advance(8.875f);
    EXPECT_FALSE(comics->IsPromptShown());
    // At most four frames, half a second, are allowed for the story to pass its end and the prompt
    // to come up.
    for (int i = 0; i < 4 && !comics->IsPromptShown(); ++i)
        Frame(0.125f);
    ASSERT_TRUE(comics->IsPromptShown());
    EXPECT_EQ(comics->GetPrompt()->GetTransform().GetLocalColor().a, 0.0f);
    Frame(0.4f);
    // The prompt starts at alpha 0 in the frame it appears and is half visible 0.4 s later, hence
    // a fade of about 0.8 s.
    EXPECT_NEAR(comics->GetPrompt()->GetTransform().GetLocalColor().a, 0.5f, 0.02f);
    PressHere();
    EXPECT_FALSE(comics->IsOpen());
    // IsOpen turns false in the frame of the press, while the form itself still has to go through
    // Disappear.
    EXPECT_EQ(comics->GetState(), cForm::Disappear) << "hidden at the next update";
}

TEST_F(Comics, WithoutRootOrPartsAClickEndsTheStory)
{
    // No root object, a count of zero and a count that is no number all end in a part length of 0.
    // With no part to jump to, a click goes straight to the end at 9 s.
    for (const char* root : {"", R"(<object name="root" parts="0"/>)", R"(<object name="root" parts="x"/>)"}) {
        cComicsForm* comics = Make(root);
        EXPECT_EQ(comics->GetPartLength(), 0.0f) << root;
        Advance(1.0f);
        PressHere();
        ReleaseHere();
        EXPECT_NEAR(StoryTime(comics), 9.0f, 1e-3f) << root;
        Frame(0.125f);
        EXPECT_TRUE(comics->IsPromptShown()) << root;
        // Removed before the next round, so the next story doesn't share the screen and the input
        // with this one.
        delete comics;
    }
}

TEST_F(Comics, MadeByTheGameScreensMaker)
{
    MountScenes(R"(<resource name="story" type="scene_resource"><object name="root" parts="2"/></resource>)");
    // Has to come before the factory is asked for a screen, since this call supplies the maker.
    RegisterGameScreens();
    cObject* owner = new cObject("location", scene->GetRoot());
    cGameScreenInterface* comics = GameScreenFactory().CreateComics("story", owner);
    ASSERT_NE(comics, nullptr);
    EXPECT_EQ(comics->GetForm()->GetParent(), owner);
    // A comics screen is created hidden under its owner; whoever asked for it has to show it.
    EXPECT_FALSE(comics->IsFormVisible());
    EXPECT_EQ(comics->GetForm()->GetLayer(), 40);
    cGameScreenInterface* movie = GameScreenFactory().CreateMovie("story", owner);
    ASSERT_NE(movie, nullptr);
    EXPECT_NE(dynamic_cast<cMovieForm*>(movie), nullptr);
}

// ---- Movie ----

class Movie : public Screens {
protected:
    // A 10 s "movie" animation and a 6 s "movie" motion, or nothing named "movie".
    cMovieForm* Make(bool withClips, const char* notClicked = nullptr)
    {
        // The two clips differ in length on purpose: the model's runs 10 s and the caption's 6 s,
        // so the closing time tells which of them the movie waits for.
        MountScenes(withClips ? R"(<resource name="film" type="scene_resource">
              <geometry name="screen" model="movie"/>
              <geometry name="caption" model="quad" motion="fade"><add_motion name="movie" first="0" last="1" length="6"/></geometry>
            </resource>)"
                              : R"(<resource name="film" type="scene_resource"><geometry name="screen" model="quad"/></resource>)");
        auto* movie = new cMovieForm("film", nullptr);
        movie->Show();
        // With null the property isn't touched at all, so the tests can tell an unset "notclicked"
        // from one set to "false".
        if (notClicked)
            movie->SetProperty("notclicked", notClicked);
        return movie;
    }
    // Frames of 0.125 s up to t seconds after Show; the time the movie
    // stopped being open, or -1.
    float RunUntil(cMovieForm* movie, float t, float clickAt = -1)
    {
        // The time counts from this call. On a second call for the same movie, clickAt and the
        // result start from zero again, while the movie's own age goes on.
        for (int i = 1; i <= int(std::lround(t / 0.125f)); ++i) {
            const float now = float(i) * 0.125f;
            if (clickAt >= 0 && std::fabs(now - clickAt) < 0.01f)
                Button(true);
            Frame(0.125f);
            // Releases after the frame whether or not there was a press, so a click lasts exactly
            // one frame.
            Button(false);
            if (!movie->IsOpen())
                return now;
        }
        return -1;
    }
};

TEST_F(Movie, ClosesAtTheEndOfItsLongerClip)
{
    cMovieForm* movie = Make(true);
    EXPECT_FLOAT_EQ(movie->GetRemaining(), 10.0f);
    EXPECT_EQ(movie->GetLayer(), 40);
    EXPECT_FLOAT_EQ(movie->GetTransform().GetWorld().m[3][2], -1200.0f);
    // After 80 frames the remaining time is exactly 0 and the movie is still open; it closes in
    // the 81st frame, at 10.125 s.
    EXPECT_FLOAT_EQ(RunUntil(movie, 11.0f), 10.125f);
}

TEST_F(Movie, AClickOrEscapeCountsOnlyAfterTwoSecondsAndNeverWhenNotClickable)
{
    // (click at, "notclicked", closed at)
    const struct {
        float clickAt;
        const char* notClicked;
        float closedAt;
    } cases[] = {{1.5f, nullptr, 10.125f}, {2.5f, nullptr, 2.5f}, {2.5f, "true", 10.125f}, {2.5f, "false", 2.5f}};
    // A click at 1.5 s is too early and is forgotten, not kept for later, so the movie runs to
    // 10.125 s. At 2.5 s it closes in the frame of the click unless "notclicked" is "true";
    // "false" acts like no value.
    for (const auto& c : cases) {
        cMovieForm* movie = Make(true, c.notClicked);
        EXPECT_FLOAT_EQ(RunUntil(movie, 11.0f, c.clickAt), c.closedAt) << c.clickAt << " " << (c.notClicked ? c.notClicked : "");
        delete movie;
    }
    cMovieForm* movie = Make(true);
    // Twenty frames without a click take the movie past the two seconds in which Escape would be
    // ignored.
    RunUntil(movie, 2.5f);
    script.Key(platform::key::Escape, true);
    Frame(0.125f);
    EXPECT_FALSE(movie->IsOpen()) << "Escape";
}

TEST_F(Movie, WithNothingToPlayItCanBeDismissedAndClosesAtOnceWhenItCannot)
{
    cMovieForm* credits = Make(false);
    EXPECT_TRUE(credits->HasNoMovie());
    credits->SetProperty("notclicked", "false");
    EXPECT_EQ(RunUntil(credits, 4.0f), -1) << "waits for the player";
    // The movie is already 4 s old from the call before, so a click in the first frame of this
    // call counts at once.
    EXPECT_FLOAT_EQ(RunUntil(credits, 1.0f, 0.125f), 0.125f);
    delete credits;

    cMovieForm* stuck = Make(false, "true");
    // There is no clip whose end could close it and no click may, so it would stay for good if it
    // did not close in its first frame.
    EXPECT_FLOAT_EQ(RunUntil(stuck, 1.0f), 0.125f) << "never dismissable: closes at once";
}

// ---- Map ----

const char* kDiary = R"(
<resource name="page" type="scene_resource">
  <render_target name="rt" model="page"><object name="target"/></render_target>
</resource>
<resource name="diary" type="scene_resource">
  <button name="1" model="knob"/><button name="2" model="knob"/><button name="3" model="knob"/>
  <object name="location0"/><geometry name="location1" model="knob"/>
  <geometry name="location2" model="knob"/><geometry name="location3" model="knob"/>
  <object name="diary_text"/>
  <button name="close" model="quad"/>
</resource>
)";

// Builds the diary map on a page effect. The map draws into the page's render target and tells the
// effect when to turn away, and it asks the registered loader whether its close button may be
// used.
class Map : public Screens {
protected:
    void SetUp() override
    {
        Screens::SetUp();
        MountScenes(kDiary);
        effect = new cForm("map_effect", scene->GetRoot(), false);
        // The page has to be in the effect before the map is made, because the map hangs itself
        // under the object rt/target found there.
        BuildSceneInto(*effect, "page");
        map = new cMapForm(effect);
        cGameServices::Loader().Set(&loader);
    }

    std::vector<bool> Visible(const std::vector<cObject*>& objects)
    {
        std::vector<bool> out;
        for (cObject* o : objects)
            out.push_back(o->IsVisible());
        return out;
    }
    std::string TextId() { return map->GetDiaryText()->GetProperty("text_id"); }

    cForm* effect = nullptr;
    cMapForm* map = nullptr;
};

TEST_F(Map, OpenedLocationsShowTheirButtonsAndTheNewestIsSelected)
{
    EXPECT_EQ(&MapForm(), map);
    EXPECT_EQ(map->GetParent(), effect->FindByPath("rt/target"));
    ASSERT_EQ(map->GetButtons().size(), 3u);
    ASSERT_EQ(map->GetPins().size(), 4u);
    // Saved locations count from 0, while buttons and pins carry numbers from 1. Entry 2 is button
    // "3", pin location3 and text diary\location3; pin location0 stands for no selection. The last
    // entry of the list is the newest.
    progress.mapLocations = {0, 2};
    map->Show();
    EXPECT_EQ(Visible(map->GetButtons()), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(map->GetSelected(), map->GetButtons()[2]);
    EXPECT_EQ(Visible(map->GetPins()), (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(TextId(), "diary\\location3");
    // The selected button is disabled so that it can't be chosen again; selecting another one
    // enables it.
    EXPECT_FALSE(map->GetButtons()[2]->IsEnabled());

    map->SelectLocation(map->GetButtons()[0]);
    EXPECT_EQ(Visible(map->GetPins()), (std::vector<bool>{false, true, false, false}));
    EXPECT_TRUE(map->GetButtons()[2]->IsEnabled());
    EXPECT_FALSE(map->GetButtons()[0]->IsEnabled());
    EXPECT_EQ(TextId(), "diary\\location1");
}

// Travelling to a room (cheat mode's F5 and F6) opens the map at that
// room's page when the player has reached it; else at the newest page.
TEST_F(Map, ThePageAskedForOpensWhenItsRoomWasReached)
{
    progress.mapLocations = {0, 1, 2};
    const struct {
        int page;
        int selected;
    } cases[] = {{2, 1}, {1, 0}, {3, 2}, {0, 2}, {5, 2}, {-1, 2}};
    for (const auto& c : cases) {
        // Pages count from 1 and buttons from 0, so page 2 selects button 1. Pages 0, 5 and -1
        // match no opened location and fall back to the newest, button 2.
        map->SetNextShowPage(c.page);
        map->Show();
        EXPECT_EQ(map->GetSelected(), map->GetButtons()[size_t(c.selected)]) << c.page;
    }
    progress.mapLocations = {0, 2};
    map->SetNextShowPage(2);
    map->Show();
    EXPECT_EQ(map->GetSelected(), map->GetButtons()[2]) << "not reached: the newest page";
    // Asked once: the next Show opens at the newest again.
    map->SetNextShowPage(1);
    map->Show();
    map->Show();
    EXPECT_EQ(map->GetSelected(), map->GetButtons()[2]);
}

TEST_F(Map, SavedIndicesOutsideTheButtonsSelectTheLastOrNothing)
{
    // mapLocations -> selected button (-1: none), text id.
    const struct {
        std::vector<int32_t> opened;
        int selected;
        const char* text;
    } cases[] = {{{}, -1, "diary\\location0"}, {{7}, 2, "diary\\location3"}, {{1, -4}, -1, "diary\\location0"}};
    // The last entry decides alone. 7 is beyond the three buttons and is brought down to the last
    // one, 2. In {1, -4} the last entry is negative, so nothing is selected although 1 would be
    // valid.
    for (const auto& c : cases) {
        progress.mapLocations = c.opened;
        map->Show();
        EXPECT_EQ(map->GetSelected(), c.selected < 0 ? nullptr : map->GetButtons()[size_t(c.selected)]);
        EXPECT_EQ(TextId(), c.text);
    }
}

TEST_F(Map, AMapWithoutButtonsSelectsNothing)
{
    // The map from SetUp was built with the three buttons; it has to go so that a new one can be
    // built from the diary mounted below.
    delete map;
    kit::TempDir other("rqx-map-empty");
    kit::WriteText(other.Path() + "/empty.resource",
                   R"(<?xml version="1.0"?><resources><resource name="diary" type="scene_resource"><object name="x"/></resource></resources>)");
    // Mounted last, so this "diary" is found in place of the one from SetUp.
    cResourceManager::GetInstance()->Mount(other.Path());
    map = new cMapForm(effect);
    // Entries that would be valid for a full map: bringing them down to the last button must cope
    // with there being none.
    progress.mapLocations = {0, 1};
    map->Show();
    EXPECT_EQ(map->GetSelected(), nullptr);
    EXPECT_TRUE(map->GetButtons().empty());
}

TEST_F(Map, CompleteOpensALocationOnceAndAnnouncesIt)
{
    progress.mapLocations = {0};
    for (const char* n : {"0", "1"}) {
        // The number counts from 1, so "0" means entry -1, which is refused, and "1" means entry
        // 0, which is already open. Neither may add an entry or start an announcement.
        map->SetProperty("complete", n);
        EXPECT_EQ(progress.mapLocations, (std::vector<int32_t>{0})) << n;
        EXPECT_EQ(map->GetAnnounceState(), 0) << n;
    }
    // The lowest number has no entry below it (no overflow, nothing added).
    map->SetProperty("complete", "-2147483648");
    EXPECT_EQ(progress.mapLocations, (std::vector<int32_t>{0}));
    EXPECT_EQ(map->GetAnnounceState(), 0);
    map->SetProperty("complete", "2");
    EXPECT_EQ(progress.mapLocations, (std::vector<int32_t>{0, 1}));
    // The announcement is just noted here. It waits for the next showing of the map and is back at
    // 0 once that showing has run its first frames.
    EXPECT_EQ(map->GetAnnounceState(), 1);
    map->SetNextShowIsLoading(false);
    map->Show();
    UntilWorking(map);
    Frame(0.0f);
    EXPECT_EQ(map->GetSelected(), map->GetButtons()[1]);
    Frame(0.0f);
    EXPECT_EQ(map->GetAnnounceState(), 0);
}

TEST_F(Map, InLoadingModeCloseIsEnabledInTheFrameTheLoaderFinishesAndClosingShowsTheNewLocation)
{
    TestLocation location;
    location.form = new cForm("location2", scene->GetRoot(), false);
    loader.busy = true;
    map->Show();
    EXPECT_TRUE(map->IsLoadingMode());
    // Loading mode is the default: nothing was set before this Show.
    EXPECT_TRUE(map->IsNextShowLoading());
    cLocationInterface::sPendingShow = &location;
    cObject* close = map->FindChild("close");
    // Three seconds, well past the 1.5 s of appearing, so what keeps the close button disabled
    // afterwards can only be the busy loader.
    for (int i = 0; i < 30; ++i)
        Frame(0.1f);
    EXPECT_EQ(map->GetState(), cForm::Working) << "at least 1.5 s of appearing";
    EXPECT_FALSE(close->IsEnabled());
    // Calls the handler directly, past the disabled button: the handler has to check the loader
    // for itself.
    map->OnCloseClick(close);
    EXPECT_TRUE(map->IsVisible()) << "ignored while the loader is busy";

    loader.busy = false;
    Frame(0.1f);
    EXPECT_TRUE(close->IsEnabled()) << "the frame the loader finished";

    MoveTo(100, 50);
    Frame(0.0f);
    PressHere();
    ReleaseHere();
    Frame(0.0f);
    EXPECT_TRUE(location.form->IsVisible()) << "the pending location is shown";
    // Accepts Disappear or any state after it, as the effect may have moved on within these
    // frames.
    EXPECT_GE(effect->GetState(), cForm::Disappear) << "the page turns away";
    for (int i = 0; i < 5; ++i)
        Frame(0.1f);
    EXPECT_FALSE(map->IsVisible());
}

TEST_F(Map, BrowsingEnablesCloseAtOnceAndClosingLeavesNoLocationShown)
{
    TestLocation location;
    location.form = new cForm("location1", scene->GetRoot(), false);
    // Set before Show, because showing the map for browsing is what must clear it; a location left
    // pending would come up when the map closes.
    cLocationInterface::sPendingShow = &location;
    // Busy on purpose: a map opened for browsing must enable its close button without waiting for
    // the loader.
    loader.busy = true;
    map->SetNextShowIsLoading(false);
    map->Show();
    EXPECT_FALSE(map->IsLoadingMode());
    EXPECT_TRUE(map->IsNextShowLoading()) << "only this showing browses";
    EXPECT_FALSE(cLocationInterface::sPendingShow);
    UntilWorking(map);
    EXPECT_TRUE(map->FindChild("close")->IsEnabled());
    // Idle again before closing, so the close is not ignored for a busy loader, and the location
    // stays hidden just because nothing is pending.
    loader.busy = false;
    map->OnCloseClick(map->FindChild("close"));
    EXPECT_EQ(location.form->GetState(), cForm::Hidden);
    Frame(0.0f);
    Frame(0.0f);
    EXPECT_FALSE(map->IsVisible());
    EXPECT_FALSE(effect->IsVisible());
}

} // namespace
