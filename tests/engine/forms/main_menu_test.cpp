// The main menu with the shared boxes on the CPU-only device: the name prompt
// chain for a first player, the greeting, start raising "on_game" once after
// "game_start", the cheat console driven by scripted keys and the setting
// "cheat_code", the menu waiting for "logo_end", quit, the sub-forms and the
// transition scene with and without its "rt/target".
#include "menu_support.h"

#include "engine/app/cWin32Application.h"
#include "engine/core/StringFunctions.h"
#include "engine/forms/cMainMenuForm.h"
#include "engine/forms/cOptionsForm.h"
#include "engine/forms/cProfileMenuForm.h"
#include "engine/gui/cCheckBox.h"
#include "engine/gui/cEditBox.h"
#include "engine/gui/cMenuItem.h"
#include "engine/gui/cSlider.h"
#include "engine/gui/cTextObject.h"
#include "engine/gui/cTextVisual.h"
#include "engine/text/cTextManager.h"
#include "platform/input/KeyCodes.h"

namespace {

using namespace menutest;
namespace key = platform::key;

// Runs the menu against small scenes written on the spot instead of the sample's, so a test knows
// each clip length and widget position. The helpers drive it through scripted input and whole
// frames, and the tests then read state from the menu, the boxes, the profile manager and the list
// of played sounds.
class MainMenu : public MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        SetUpBoxesAndProfiles();
        // The buttons and texts stand 100 units apart so that a click meant for one does not land
        // on another. The page's "game_start" clip lasts 0.5 s, and the timing in the start test
        // depends on that length.
        WriteScene("mainmenu", R"(
            <button name="start" model="knob" local="1 0 0 0 1 0 0 0 1 100 600 0"/>
            <object name="main_menu_back">
              <button name="options" model="knob" local="1 0 0 0 1 0 0 0 1 100 500 0"/>
              <button name="quit" model="knob" local="1 0 0 0 1 0 0 0 1 100 400 0"/>
            </object>
            <button name="text_profile_select" model="knob" local="1 0 0 0 1 0 0 0 1 100 300 0"/>
            <text name="text_profile_welcome" local="1 0 0 0 1 0 0 0 1 100 700 0"/>
            <geometry name="page" model="knob" motion="fade" local="1 0 0 0 1 0 0 0 1 600 100 0">
              <add_motion name="game_start" first="0" last="1" length="0.5"/>
            </geometry>)");
        WriteScene("options", R"(<object name="window_options">
            <button name="close" model="knob" local="1 0 0 0 1 0 0 0 1 700 200 0"/></object>)");
        WriteScene("profile_menu", R"(<object name="window_users">
            <menu_item name="user_text_0" model="knob" local="1 0 0 0 1 0 0 0 1 700 300 0"/>
            <button name="ok" model="knob" local="1 0 0 0 1 0 0 0 1 700 200 0"/></object>)");
        // The two transition scenes differ in one point: this one has "rt/target" for the menu to
        // ride, while "flat_page" has an "rt" with nothing under it and so forces the fallback to
        // the root.
        WriteScene("page_rotate", R"(<render_target name="rt" model="page"><object name="target"/></render_target>)");
        WriteScene("flat_page", R"(<object name="rt"/>)");
        MountScenes();
        CreateBoxes();
        texts = cTextManager::GetInstance();
    }

    // A menu attached through its transition scene ("" for none).
    cMainMenuForm* MakeMenu(const std::string& transition = "page_rotate")
    {
        // The menu comes back hidden and one frame old. A test that needs a property such as
        // "logo_end" sets it after this call and before Show.
        auto* menu = new cMainMenuForm(transition);
        Frame();
        return menu;
    }
    // Shown and working (boxes and forms here have no state motions).
    void ShowAndSettle(cMainMenuForm* menu)
    {
        // Without state motions the first update takes the form from Appear to Working. The second
        // leaves room for what follows on a working menu, such as the name prompt, which the tests
        // expect to be open on return.
        menu->Show();
        Frame();
        Frame();
    }
    std::string Greeting(cMainMenuForm* menu)
    {
        // A missing child or one of another class gives "?", so a broken scene shows up as a
        // failed comparison and not as a null access.
        auto* text = dynamic_cast<cTextObject*>(menu->FindChild("text_profile_welcome"));
        return text ? ToUtf8String(text->GetTextVisual()->GetText()) : "?";
    }
    // The console opened by the grave key, held for a few frames as a
    // player's finger holds it, then the line typed key by key.
    void TypeConsoleLine(const std::string& line)
    {
        // TypeKey puts the grave down and leaves it down; the release comes only after three
        // frames. An empty line is allowed and just opens the console.
        script.TypeKey(key::Grave, "`");
        Frame();
        Frame();
        Frame();
        script.Key(key::Grave, false);
        Frame();
        for (char c : line) {
            const char s[2] = {c, 0};
            // Every character is sent with the key code of A, because the text comes from the
            // string and not from the code. The two-byte buffer holds one character and its
            // terminator, so lines must be plain ASCII.
            Type(key::A, s);
        }
    }
    // Keys typed faster than the frames come: everything, the grave with
    // the rest, arrives in one frame.
    void TypeQuickly(const std::string& keys)
    {
        // Each press is followed by its release with no frame between, so letters that share the
        // code of A still count as separate presses. The grave keeps its own code, since that is
        // the key which opens the console.
        for (char c : keys) {
            const char s[2] = {c, 0};
            script.TypeKey(c == '`' ? key::Grave : key::A, s);
            script.Key(c == '`' ? key::Grave : key::A, false);
        }
        Frame();
        Frame(); // the keys read up again
    }

    cTextManager* texts = nullptr;
};

TEST_F(MainMenu, AFirstPlayerIsAskedForANameUntilOneIsGivenAndIsThenGreeted)
{
    cMainMenuForm* menu = MakeMenu();
    ShowAndSettle(menu);
    // OpenBoxes spells the boxes now open: "e" for the edit box with the name prompt and "y" for
    // the yes/no box. The exact comparison also proves that no other box is open beside it.
    ASSERT_EQ(OpenBoxes(), "e") << "no profile: the name prompt";
    Click(EditBoxControl("cancel"));
    Frame();
    ASSERT_EQ(OpenBoxes(), "y") << "cancel asks whether to quit";
    Click(YesNoControl("no"));
    Frame();
    Frame();
    ASSERT_EQ(OpenBoxes(), "e") << "no: asked again, not lost";
    EXPECT_FALSE(cWin32Application::GetInstance()->IsQuit());

    // The spaces around the name must be stripped: "  Bob " has to become the profile "Bob", and
    // the greeting must show the stripped form too.
    cMessageBoxes::GetEditBox()->SetEditText("  Bob ");
    Click(EditBoxControl("ok"));
    EXPECT_EQ(Current(), u"Bob");
    // The greeting is two texts with the name between them. The expected value is built from the
    // text manager, so rewording either text does not break the test.
    EXPECT_EQ(Greeting(menu), ToUtf8String(texts->GetText("profile_welcome_0")) + "Bob" +
                                  ToUtf8String(texts->GetText("profile_welcome_1")));

    // With a profile, Show asks nothing.
    menu->Hide();
    Frame();
    Frame();
    ShowAndSettle(menu);
    EXPECT_EQ(OpenBoxes(), "");
}

TEST_F(MainMenu, StartClickedTwiceRaisesOnGameOnceAfterGameStartHasPlayed)
{
    // A selected profile keeps the name prompt from opening. Without it the prompt would come up
    // over the menu, and the clicks below would not test the start button.
    ASSERT_TRUE(cProfileManager::GetInstance()->CreateProfile(u"Ann"));
    ASSERT_TRUE(cProfileManager::GetInstance()->SelectProfile(u"Ann"));
    cMainMenuForm* menu = MakeMenu();
    menu->SetStartSound("typing");
    EventCounter onGame;
    menu->SetEventHandler("on_game", onGame.Handler());
    ShowAndSettle(menu);
    ASSERT_EQ(menu->GetState(), cForm::Working);
    ASSERT_TRUE(menu->IsEnabled());

    // The list is shared by the whole test, so it is emptied here to leave only the sounds of the
    // two clicks. "typing" as the start sound tells it apart from the button's own "button_click".
    PlayedSounds().clear();
    Click(menu->FindChild("start"));
    EXPECT_FALSE(menu->IsEnabled());
    // The second click reaches a disabled menu: not even the button's sound.
    Click(menu->FindChild("start"));
    EXPECT_EQ(PlayedSounds(), (std::vector<std::string>{"button_click", "typing"}));
    Frame(0.1f);
    Frame(0.1f);
    EXPECT_EQ(onGame.count, 0) << "game_start still plays";
    // The two frames above add 0.2 s, short of the 0.5 s clip. These five bring the total to 0.7
    // s, past its end, with frames to spare in which a second "on_game" would be counted.
    for (int i = 0; i < 5; ++i)
        Frame(0.1f);
    EXPECT_EQ(onGame.count, 1);
    EXPECT_EQ(onGame.last, menu);
    // Start only disables the menu for as long as the clip plays. Once the event is raised the
    // menu takes input again, as nothing here hides it.
    EXPECT_TRUE(menu->IsEnabled());
}

TEST_F(MainMenu, TheConsoleTakesExactlyWhatIsTypedAfterTheGraveAndSwitchesCheatModeOnForTheCode)
{
    ASSERT_TRUE(cProfileManager::GetInstance()->CreateProfile(u"Ann"));
    ASSERT_TRUE(cProfileManager::GetInstance()->SelectProfile(u"Ann"));
    cMainMenuForm* menu = MakeMenu();
    ShowAndSettle(menu);
    cEditBox* console = menu->GetConsole();
    cProfileManager* profiles = cProfileManager::GetInstance();
    ASSERT_FALSE(console->IsVisible());

    // The grave held for frames types nothing; a wrong line just closes.
    TypeConsoleLine("pumpkin");
    // "pumpkin" is one letter short of the code, so the check has to compare the whole line and
    // not accept a beginning of it.
    ASSERT_TRUE(console->IsVisible());
    EXPECT_EQ(console->GetProperty("text"), "pumpkin");
    Press(key::Enter);
    EXPECT_FALSE(console->IsVisible());
    EXPECT_FALSE(profiles->cheatMode);

    // An empty line: Backspace on nothing, then Enter.
    TypeConsoleLine("");
    EXPECT_EQ(console->GetProperty("text"), "");
    Press(key::Backspace);
    Press(key::Enter);
    EXPECT_FALSE(console->IsVisible());
    EXPECT_FALSE(profiles->cheatMode);

    // The grave key again closes the console without a check.
    TypeConsoleLine("pumpkins");
    // The line holds the full, correct code at this point. Cheat mode staying off therefore shows
    // that closing by the grave key is not the same as Enter.
    script.TypeKey(key::Grave, "`");
    Frame();
    EXPECT_FALSE(console->IsVisible());
    script.Key(key::Grave, false);
    Frame();
    EXPECT_FALSE(profiles->cheatMode);

    // Under the options window, which holds the keys, the console takes none.
    Click(menu->FindByPath("main_menu_back/options"));
    Frame();
    ASSERT_EQ(menu->GetOptionsForm()->GetState(), cForm::Working);
    // The grave still reaches the menu and opens the console, but "pu" goes to the window holding
    // the keys, so the line stays empty.
    TypeQuickly("`pu");
    EXPECT_TRUE(console->IsVisible());
    EXPECT_EQ(console->GetProperty("text"), "");
    Type(key::Grave, "`");
    EXPECT_FALSE(console->IsVisible());
    // The window has to be closed before the next step, or it would go on holding the keys and the
    // console would again stay empty.
    Click(menu->GetOptionsForm()->FindByPath("window_options/close"));
    Frame();
    ASSERT_NE(menu->GetOptionsForm()->GetState(), cForm::Working);

    // Typed faster than the frames come, the grave and the code in one
    // frame, what came before the grave left out: the code, whole.
    TypeQuickly("x`pumpkins");
    // The "x" sent before the grave is dropped and the eight letters after it are kept, although
    // all of them arrive in the same frame. Losing the letters that share a frame with the opening
    // key would fail here.
    ASSERT_TRUE(console->IsVisible());
    EXPECT_EQ(console->GetProperty("text"), "pumpkins");
    Press(key::Enter);
    EXPECT_TRUE(profiles->cheatMode);
    EXPECT_EQ(cWin32Application::GetInstance()->GetTitle(), "Cheat mode");
}

TEST_F(MainMenu, TheCodeTypedAfterTheGraveHeldOnSwitchesCheatModeOn)
{
    ASSERT_TRUE(cProfileManager::GetInstance()->CreateProfile(u"Ann"));
    ASSERT_TRUE(cProfileManager::GetInstance()->SelectProfile(u"Ann"));
    cMainMenuForm* menu = MakeMenu();
    ShowAndSettle(menu);
    // The first letters typed while the grave is still down, past the
    // key repeat's wait.
    script.TypeKey(key::Grave, "`");
    Frame();
    for (const char* letter : {"p", "u"}) {
        // Two frames of 0.3 s keep the grave down for at least 0.6 s between its press and
        // release. Its repeats must neither close the console nor put a character between the
        // letters.
        Frame(0.3f);
        Type(key::A, letter);
    }
    script.Key(key::Grave, false);
    for (const char* letter : {"m", "p", "k", "i", "n", "s"})
        Type(key::A, letter);
    // Two letters came while the grave was down and six after its release; the line must hold all
    // eight in order, with nothing from the grave.
    EXPECT_EQ(menu->GetConsole()->GetProperty("text"), "pumpkins");
    Press(key::Enter);
    EXPECT_TRUE(cProfileManager::GetInstance()->cheatMode);
}

TEST_F(MainMenu, TheCheatCodeComesFromTheSettingAndAnEmptyOneNeverMatches)
{
    ASSERT_TRUE(cProfileManager::GetInstance()->CreateProfile(u"Ann"));
    ASSERT_TRUE(cProfileManager::GetInstance()->SelectProfile(u"Ann"));
    EXPECT_EQ(config->GetValue("cheat_code"), "pumpkins") << "the default";
    // The default can be read back as a value but must not be listed among the saved keys, so the
    // code does not end up in the player's settings.
    for (const std::string& saved : config->GetSavedKeys()) {
        EXPECT_NE(saved, "cheat_code") << "never written to the file";
    }
    cMainMenuForm* menu = MakeMenu();
    ShowAndSettle(menu);
    cProfileManager* profiles = cProfileManager::GetInstance();

    config->SetValue("cheat_code", "");
    TypeConsoleLine("");
    EXPECT_EQ(menu->GetConsole()->GetProperty("text"), "");
    Press(key::Enter);
    EXPECT_FALSE(profiles->cheatMode) << "an empty code disables the check";

    // The setting changes after the menu was made and shown, so the check has to read it when
    // Enter is pressed. A copy taken at construction would still accept "pumpkins" and reject
    // "gourd".
    config->SetValue("cheat_code", "gourd");
    TypeConsoleLine("pumpkins");
    Press(key::Enter);
    EXPECT_FALSE(profiles->cheatMode);
    TypeConsoleLine("gourd");
    Press(key::Enter);
    EXPECT_TRUE(profiles->cheatMode);
}

TEST_F(MainMenu, ALogoStillShowingKeepsTheMenuDisabledAndThePromptWaiting)
{
    cMainMenuForm* menu = MakeMenu();
    // This must be set before Show, as the menu would otherwise reach Working enabled and open the
    // prompt while settling.
    menu->SetProperty("logo_end", "false");
    ShowAndSettle(menu);
    // State and input are separate: the menu reaches Working as usual and only stays disabled
    // while the logo shows.
    EXPECT_EQ(menu->GetState(), cForm::Working);
    EXPECT_FALSE(menu->IsEnabled());
    EXPECT_EQ(OpenBoxes(), "");
    Frame();
    EXPECT_EQ(OpenBoxes(), "");
    // Its buttons take no clicks meanwhile.
    Click(menu->FindByPath("main_menu_back/options"));
    Click(menu->FindByPath("main_menu_back/quit"));
    // The options form was never shown, so Hidden is its first state. Any other state would mean
    // that the click got through.
    EXPECT_EQ(menu->GetOptionsForm()->GetState(), cForm::Hidden);
    EXPECT_EQ(OpenBoxes(), "");

    menu->SetProperty("logo_end", "true");
    // The order is fixed over two frames: the first enables the menu, the next opens the prompt
    // that was held back.
    Frame();
    EXPECT_TRUE(menu->IsEnabled());
    Frame();
    EXPECT_EQ(OpenBoxes(), "e");
}

TEST_F(MainMenu, QuitAsksAndOnlyYesEndsTheMainLoop)
{
    ASSERT_TRUE(cProfileManager::GetInstance()->CreateProfile(u"Ann"));
    ASSERT_TRUE(cProfileManager::GetInstance()->SelectProfile(u"Ann"));
    cMainMenuForm* menu = MakeMenu();
    ShowAndSettle(menu);
    cObject* quit = menu->FindByPath("main_menu_back/quit");
    Click(quit);
    Frame();
    ASSERT_EQ(OpenBoxes(), "y");
    Click(YesNoControl("no"));
    Frame();
    EXPECT_FALSE(cWin32Application::GetInstance()->IsQuit());
    EXPECT_EQ(menu->GetState(), cForm::Working);
    // The yes/no box held the capture while it was open. It has to go back to the menu, or the
    // second click on quit below would reach nothing.
    EXPECT_EQ(scene->GetCapture(), menu);

    Frame();
    Click(quit);
    Frame();
    Click(YesNoControl("yes"));
    EXPECT_TRUE(cWin32Application::GetInstance()->IsQuit());
}

TEST_F(MainMenu, OptionsAndProfilesOpenTheirFormsWithTheChosenSounds)
{
    ASSERT_TRUE(cProfileManager::GetInstance()->CreateProfile(u"Ann"));
    ASSERT_TRUE(cProfileManager::GetInstance()->SelectProfile(u"Ann"));
    cMainMenuForm* menu = MakeMenu();
    // The options window ends up with "typing" and the profile window with "button_click". The
    // third call names neither of them, and its sound does not appear in the expected list.
    menu->SetSubFormSounds("", "typing");
    menu->SetSubFormSounds("profile", "button_click");
    menu->SetSubFormSounds("other", "nothing_here");
    EventCounter onOptions;
    menu->SetEventHandler("on_options", onOptions.Handler());
    ShowAndSettle(menu);

    PlayedSounds().clear();
    Click(menu->FindByPath("main_menu_back/options"));
    EXPECT_EQ(menu->GetOptionsForm()->GetState(), cForm::Working);
    EXPECT_EQ(onOptions.count, 1);
    // Showing the options form moves it to the end of the root's children, behind everything else
    // attached there.
    EXPECT_EQ(scene->GetRoot()->GetHierarchy().GetChildren().back(), menu->GetOptionsForm());
    // The options window is closed first so that the next click reaches the menu's profile button
    // and not the open window.
    Click(menu->GetOptionsForm()->FindByPath("window_options/close"));
    Click(menu->FindChild("text_profile_select"));
    EXPECT_EQ(menu->GetProfileMenu()->GetState(), cForm::Working);
    // Each button's own click, then the window's show sound.
    EXPECT_EQ(PlayedSounds(), (std::vector<std::string>{"button_click", "typing", "button_click", "button_click",
                                                        "button_click"}));
}

TEST_F(MainMenu, TheMenuRidesTheTransitionsTargetOrTheRootWhenThereIsNone)
{
    cMainMenuForm* carried = MakeMenu("page_rotate");
    ASSERT_NE(carried->GetTransition(), nullptr);
    EXPECT_EQ(carried->GetParent(), carried->GetTransition()->FindByPath("rt/target"));
    EXPECT_EQ(carried->GetTransition()->GetParent(), scene->GetRoot());
    EXPECT_EQ(carried->GetTransition()->GetLayer(), 60);

    // The catcher starts after the first menu is built, so a message about "rt/target" can only
    // come from the menu on "flat_page".
    kit::LogCatcher log;
    cMainMenuForm* flat = MakeMenu("flat_page");
    EXPECT_EQ(flat->GetParent(), scene->GetRoot());
    // The transition is kept even without a target: it and the menu hang side by side under the
    // root, and the menu still shows and hides it, as checked below.
    EXPECT_EQ(flat->GetTransition()->GetParent(), scene->GetRoot());
    EXPECT_TRUE(log.Contains("rt/target")) << log.Text();

    cMainMenuForm* plain = MakeMenu("");
    EXPECT_EQ(plain->GetTransition(), nullptr);
    EXPECT_EQ(plain->GetParent(), scene->GetRoot());

    // Shown and hidden through the transition: it shows with the menu and
    // goes when the menu has closed.
    ASSERT_TRUE(cProfileManager::GetInstance()->CreateProfile(u"Ann"));
    ASSERT_TRUE(cProfileManager::GetInstance()->SelectProfile(u"Ann"));
    ShowAndSettle(flat);
    EXPECT_TRUE(flat->GetTransition()->IsVisible());
    flat->Hide();
    // The menu closes first and the transition goes after it, so the frames must cover both steps.
    Frame();
    Frame();
    Frame();
    EXPECT_EQ(flat->GetState(), cForm::Closing);
    EXPECT_FALSE(flat->GetTransition()->IsVisible());
}


TEST_F(MainMenu, WhatTheTreeDeletesUnderTheMenuIsForgottenNotUsed)
{
    ASSERT_TRUE(cProfileManager::GetInstance()->CreateProfile(u"Ann"));
    ASSERT_TRUE(cProfileManager::GetInstance()->SelectProfile(u"Ann"));
    // "flat_page" matters here. With "page_rotate" the menu would sit under the transition's
    // "rt/target" and go down with the transition when that is deleted below.
    cMainMenuForm* menu = MakeMenu("flat_page");
    ShowAndSettle(menu);
    // The list's type is spelled out because the getters return pointers to different classes,
    // from which no common element type could be deduced.
    for (cObject* gone : std::initializer_list<cObject*>{menu->GetOptionsForm(), menu->GetProfileMenu(),
                                                           menu->GetConsole(), menu->GetTransition()})
        scene->DeleteLater(gone);
    // DeleteLater only queues the objects; they are destroyed during this frame. The menu must
    // have cleared its own pointers by then, since the getters below would otherwise return
    // dangling ones.
    Frame();
    EXPECT_EQ(menu->GetOptionsForm(), nullptr);
    EXPECT_EQ(menu->GetProfileMenu(), nullptr);
    EXPECT_EQ(menu->GetConsole(), nullptr);
    EXPECT_EQ(menu->GetTransition(), nullptr);

    // Every path that used them goes on without them.
    menu->SetSubFormSounds("", "typing");
    Click(menu->FindByPath("main_menu_back/options"));
    Click(menu->FindChild("text_profile_select"));
    TypeConsoleLine("x");
    // With the console gone no Enter can lead to this handler, so it is called directly to prove
    // that it copes without its edit box.
    menu->OnCheatCheck(nullptr);
    menu->Hide();
    for (int i = 0; i < 4; ++i)
        Frame();
    EXPECT_EQ(menu->GetState(), cForm::Closing);
    // Showing the menu again covers the way in as well: it has to reach Working with no transition
    // to bring it up.
    ShowAndSettle(menu);
    EXPECT_EQ(menu->GetState(), cForm::Working);
}
}

namespace {

using namespace menutest;

// The sample's own main menu in its transition, from its scenes, models and
// motions: the title fades in with the menu, and Start leaves the menu
// working and whole while "game_start" plays, then raises "on_game" once.
class SampleMainMenu : public MenuTest {
protected:
    // The order matters: the profile directory is pointed at the temporary folder before the
    // manager starts, so that no real profiles are touched, and a profile is selected before the
    // menu exists, so that no name prompt gets in the way.
    void SetUp() override
    {
        MenuTest::SetUp();
        // A fatal failure inside a helper only returns from that helper. The wrapper makes it end
        // SetUp too, before anything is built without the sample's content.
        ASSERT_NO_FATAL_FAILURE(kit::MountSample());
        config->SetValue("engine_directory", m_profiles.Path());
        // The plus sign turns the captureless lambda into a plain function pointer.
        cProfileManager::GetInstance()->Init(+[]() { return new cProfile; }, 17);
        ASSERT_TRUE(cProfileManager::GetInstance()->CreateProfile(u"Ann"));
        ASSERT_TRUE(cProfileManager::GetInstance()->SelectProfile(u"Ann"));
        cMessageBoxes::Create();
        menu = new cMainMenuForm("page_rotate");
        Frame();
    }
    static float Alpha(cObject* o) { return o->GetTransform().GetCombinedColor().a; }
    // Frames of 0.05 s until the condition holds; false after 5 s.
    bool FramesUntil(const std::function<bool()>& done)
    {
        // The condition is tested before each of the 100 frames of 0.05 s and once more after the
        // last. It can run up to 101 times, so a condition may also collect values on the way, as
        // the start test does.
        for (int i = 0; i < 100; ++i) {
            if (done())
                return true;
            Frame(0.05f);
        }
        return done();
    }

    cMainMenuForm* menu = nullptr;
};

TEST_F(SampleMainMenu, TheTitleFadesInAndStartKeepsTheMenuUntilOnGame)
{
    EventCounter onGame;
    menu->SetEventHandler("on_game", onGame.Handler());
    menu->Show();
    cObject* title = menu->FindChild("title");
    cObject* window = menu->FindChild("main_menu_back");
    ASSERT_NE(title, nullptr);
    // Both parts are needed, because the form can be Working while the title is still transparent.
    // The limit of 0.99 leaves room for rounding in the fade.
    ASSERT_TRUE(FramesUntil([&] { return menu->GetState() == cForm::Working && Alpha(title) > 0.99f; }))
        << "the title is seen: alpha " << Alpha(title);

    ClickOn(menu->FindByPath("main_menu_back/start"));
    ASSERT_TRUE(menu->IsStartPending());
    float lowest = 1;
    // The condition doubles as a probe: before each frame it keeps the lowest alpha of the window
    // and checks the state. A dip in the middle of the clip is caught even if the window is whole
    // again at the end.
    ASSERT_TRUE(FramesUntil([&] {
        lowest = std::min(lowest, Alpha(window));
        EXPECT_EQ(menu->GetState(), cForm::Working);
        return onGame.count > 0;
    }));
    EXPECT_GT(lowest, 0.99f) << "the menu stays whole while the game starts";
    // One more second passes to catch a second "on_game" or a menu that starts to fade only after
    // the event.
    for (int i = 0; i < 20; ++i)
        Frame(0.05f);
    EXPECT_EQ(onGame.count, 1);
    EXPECT_EQ(menu->GetState(), cForm::Working) << "hiding it is the game's business";
    EXPECT_GT(Alpha(window), 0.99f);
}

} // namespace

namespace {

using namespace widgettest;

// The sample game's hand-written menu scenes hold every control the forms bind.
class SampleMenuScenes : public WidgetTest {};

TEST_F(SampleMenuScenes, HoldEveryControlTheFormsBind)
{
    cResourceManager::GetInstance()->Mount(std::string(RQX_CONTENT_DIR) + "/data/scenes/menus");
    for (const char* name : {"options", "in_game_options"}) {
        // Each scene is built into a fresh parentless object that dies at the end of the round, so
        // a control missing from the second scene cannot be covered by one from the first.
        cObject options("options", nullptr);
        ASSERT_TRUE(BuildSceneInto(options, name)) << name;
        for (const char* path : {"sound", "music", "fullscreen", "low_quality", "help", "to_main_menu", "close"}) {
            EXPECT_NE(options.FindByPath(std::string("window_options/") + path), nullptr) << name << ": " << path;
        }
        // Finding the path is not enough for these two: a control of another class under the right
        // name must fail as well.
        EXPECT_NE(dynamic_cast<cSlider*>(options.FindByPath("window_options/music")), nullptr);
        EXPECT_NE(dynamic_cast<cCheckBox*>(options.FindByPath("window_options/fullscreen")), nullptr);
    }
    cObject profiles("profiles", nullptr);
    ASSERT_TRUE(BuildSceneInto(profiles, "profile_menu"));
    for (int i = 0; i < 3; ++i) {
        cObject* item = profiles.FindByPath("window_users/user_text_" + std::to_string(i));
        ASSERT_NE(dynamic_cast<cMenuItem*>(item), nullptr) << i;
        // A menu item needs its "selection" child to show which profile is chosen, so the child is
        // checked on all three rows, 0 to 2.
        EXPECT_NE(item->FindChild("selection"), nullptr) << i;
    }
    for (const char* path : {"create", "rename", "delete", "ok"}) {
        EXPECT_NE(profiles.FindByPath(std::string("window_users/") + path), nullptr) << path;
    }
    cObject page("page", nullptr);
    ASSERT_TRUE(BuildSceneInto(page, "page_rotate"));
    EXPECT_NE(page.FindByPath("rt/target"), nullptr);
    EXPECT_STREQ(page.FindByPath("rt")->GetTypeName(), "render_target");
    cObject menu("menu", nullptr);
    ASSERT_TRUE(BuildSceneInto(menu, "mainmenu"));
    // "main_menu_back/text_profile_select" is the game's credits button.
    for (const char* path : {"main_menu_back/start", "main_menu_back/options", "main_menu_back/quit",
                             "main_menu_back/text_profile_select", "text_profile_select", "text_profile_welcome"})
        EXPECT_NE(menu.FindByPath(path), nullptr) << path;
}

}
