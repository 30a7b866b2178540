// The options screen on the CPU-only device: the boxes and sliders set from
// the configuration at every Show, the display changes written and the device
// reset only when the box and the store disagree, volumes in "%f" whatever
// the numeric locale, a failed mode change kept back, every change written
// to the configuration file at once, and the close order.
#include "menu_support.h"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "engine/forms/cOptionsForm.h"
#include "engine/forms/cProfileWriter.h"
#include "engine/render/cGraphics.h"

namespace {

using namespace menutest;

// Exercises cOptionsForm over a small scene, changing its controls by property or by mouse and
// then comparing what has to agree: the control, the configuration store, the settings the
// graphics applied and the device's reset count. Show() carries the store into the controls and a
// changed control carries its value back, so a test sets the keys it relies on first and calls
// Show() afterwards. The object names in the scene are the paths the tests look up.
const char kOptionsScene[] = R"(
<object name="window_options">
  <slider name="sound" local="1 0 0 0 1 0 0 0 1 100 500 0">
    <geometry name="track" model="track" object="tracker"/>
    <geometry name="knob" model="knob" object="button"/>
  </slider>
  <slider name="music" local="1 0 0 0 1 0 0 0 1 100 400 0">
    <geometry name="track" model="track" object="tracker"/>
    <geometry name="knob" model="knob" object="button"/>
  </slider>
  <checkbox name="fullscreen" model="knob" local="1 0 0 0 1 0 0 0 1 100 300 0"/>
  <checkbox name="low_quality" model="knob" local="1 0 0 0 1 0 0 0 1 100 250 0"/>
  <button name="help" model="knob" local="1 0 0 0 1 0 0 0 1 100 100 0"/>
  <button name="to_main_menu" model="knob" local="1 0 0 0 1 0 0 0 1 200 100 0"/>
  <button name="close" model="knob" local="1 0 0 0 1 0 0 0 1 300 100 0"/>
</object>)";

// Each test gets its own form, attached to the root but not yet shown, so that it can still choose
// the configuration the first Show() reads.
class OptionsScreen : public MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        WriteScene("options", kOptionsScene);
        // The form is built from the resource's name, so the scene has to be written and mounted
        // before the constructor runs.
        MountScenes();
        form = new cOptionsForm("options");
        Frame(); // attached to the root by the queue
        // A fatal failure in SetUp() keeps the test body from running against a form that never
        // reached the tree.
        ASSERT_EQ(form->GetParent(), scene->GetRoot());
    }

    cObject* Control(const std::string& name) { return form->FindByPath("window_options/" + name); }
    std::string Checked(const std::string& name) { return Control(name)->GetProperty("checked"); }
    // A running total: tests compare it with a value taken earlier, never with a fixed number.
    uint64_t Resets() { return Device().GetStats().resets; }

    cOptionsForm* form = nullptr;
};

TEST_F(OptionsScreen, FullScreenBoxFollowsTheWindowSettingAndResetsOnlyOnAChange)
{
    // The store also takes "1" for true; the form itself writes "false" further down. The box is
    // the opposite of this key: windowed means unchecked.
    config->SetValue("video.window", "1");
    // Taken before Show(), so a reset caused by merely filling in the controls would be counted
    // too.
    const uint64_t before = Resets();
    form->Show();
    EXPECT_EQ(Checked("fullscreen"), "false");
    EXPECT_EQ(Resets(), before) << "showing changes nothing";

    // No click is needed: the form answers the change of the property itself, writing the store
    // and resetting the device before the next line runs.
    Control("fullscreen")->SetProperty("checked", "true");
    EXPECT_EQ(config->GetValue("video.window"), "false");
    EXPECT_EQ(Resets(), before + 1);
    EXPECT_FALSE(cGraphics::GetInstance()->GetAppliedSettings().window);

    form->Hide();
    Frame();
    // Show() sets the box from the store again, and that must not pass for a player's change: the
    // count stays at one reset.
    form->Show();
    EXPECT_EQ(Checked("fullscreen"), "true");
    EXPECT_EQ(Resets(), before + 1) << "the box and the store agree";
}

TEST_F(OptionsScreen, LowQualityIs800By600AndSwitchesTheCursorMode)
{
    cCursorManager* cursors = cCursorManager::GetInstance();
    // Starts in the mode that belongs to 800x600, so the false expected after unchecking can only
    // come from the switch.
    cursors->SetSystemMode(true);
    config->SetValue("video.width", "800");
    config->SetValue("video.height", "600");
    uint64_t before = Resets();
    form->Show();
    EXPECT_EQ(Checked("low_quality"), "true");
    EXPECT_EQ(Resets(), before);

    // Unchecking has no earlier size to return to here; it goes to 1024x768.
    Control("low_quality")->SetProperty("checked", "false");
    EXPECT_EQ(config->GetValue("video.width"), "1024");
    EXPECT_EQ(config->GetValue("video.height"), "768");
    EXPECT_EQ(Resets(), before + 1);
    EXPECT_FALSE(cursors->IsSystemMode()) << "the drawn cursor";

    // 800 x 768 is not the low-quality mode; checking switches to 800 x 600.
    config->SetValue("video.width", "800");
    form->Show();
    EXPECT_EQ(Checked("low_quality"), "false");
    // Taken again after the second Show(), so that only the reset made by checking the box is
    // counted.
    before = Resets();
    Control("low_quality")->SetProperty("checked", "true");
    EXPECT_EQ(config->GetValue("video.width"), "800");
    EXPECT_EQ(config->GetValue("video.height"), "600");
    EXPECT_EQ(Resets(), before + 1);
    EXPECT_TRUE(cursors->IsSystemMode());
    // The store alone would not prove the switch; the applied settings show that the graphics took
    // the new size.
    EXPECT_EQ(cGraphics::GetInstance()->GetAppliedSettings().width, 800);
}

TEST_F(OptionsScreen, AFailedModeChangeKeepsThePreviousModeAndSaysSo)
{
    cCursorManager* cursors = cCursorManager::GetInstance();
    // The drawn cursor goes with 1024x768, so a failed switch to 800x600 has to leave this false.
    cursors->SetSystemMode(false);
    config->SetValue("video.window", "true");
    config->SetValue("video.width", "1024");
    config->SetValue("video.height", "768");
    form->Show();

    kit::LogCatcher log;
    // Armed for a single reset, which is why it is armed again before the second attempt below.
    Device().FailNextResets(1);
    Control("low_quality")->SetProperty("checked", "true");
    EXPECT_EQ(config->GetValue("video.width"), "1024");
    EXPECT_EQ(config->GetValue("video.height"), "768");
    // The test has just checked the box, so the form must uncheck it itself or the screen would
    // show a mode that is not in use.
    EXPECT_EQ(Checked("low_quality"), "false") << "the box shows the mode kept";
    EXPECT_FALSE(cursors->IsSystemMode());
    EXPECT_TRUE(log.Contains("800x600")) << log.Text();
    EXPECT_TRUE(log.Contains("keeping 1024x768")) << log.Text();
    EXPECT_EQ(cGraphics::GetInstance()->GetAppliedSettings().width, 1024);

    // The first failure also kept a windowed 1024x768, so its message could satisfy the search
    // below if it stayed in the log.
    log.Clear();
    Device().FailNextResets(1);
    Control("fullscreen")->SetProperty("checked", "true");
    EXPECT_EQ(config->GetValue("video.window"), "true");
    EXPECT_EQ(Checked("fullscreen"), "false");
    EXPECT_TRUE(log.Contains("keeping 1024x768 windowed")) << log.Text();
    EXPECT_TRUE(cGraphics::GetInstance()->GetAppliedSettings().window);
}

TEST_F(OptionsScreen, EachChangedSettingIsOnTheDiskAtOnce)
{
    // The configuration file is written as each setting changes (through
    // the profile writer's thread), not only when the program ends: a crash
    // or a kill afterwards keeps the choice.
    kit::TempDir folder{"rqx-options-save"};
    // Set before the path is asked for below, so that the file lands in this test's own folder.
    config->SetValue("engine_directory", folder.Path());
    config->SetValue("short_name", "rqx");
    config->SetValue("video.window", "true");
    config->SetValue("video.width", "1024");
    config->SetValue("video.height", "768");
    config->SetValue("music_volume", "1");
    config->SetValue("sound_volume", "1");
    // Done for all the keys before the first change, since the loop looks each of them up in the
    // written file.
    for (const char* key : {"video.window", "video.width", "video.height", "music_volume", "sound_volume"})
        config->FlagSaved(key);
    form->Show();
    // Two updates bring the form from appearing to working, so that it is ready for the mouse
    // clicks.
    Frame();
    Frame();
    const std::string path = config->GetConfigFilePath();
    // One change and the text it must leave in the file. The starting values above all differ from
    // the expected ones, so a match cannot be left over from the start: the music goes from 1 to
    // 25 / 100 = 0.250000.
    struct Case {
        const char* what;
        std::function<void()> change;
        const char* key;
        const char* value;
    } cases[] = {
        {"full screen clicked", [&] { Click(Control("fullscreen")); }, "video.window", "false"},
        {"low quality clicked", [&] { Click(Control("low_quality")); }, "video.width", "800"},
        {"music moved", [&] { Control("music")->SetProperty("cur", "25"); }, "music_volume", "0.250000"},
        {"sound moved", [&] { Control("sound")->SetProperty("cur", "40"); }, "sound_volume", "0.400000"},
    };
    for (const Case& c : cases) {
        c.change();
        // The write happens on another thread; without this wait the file could be read before the
        // new value is in it.
        cProfileWriter::FinishPending();
        // Read again after each change, so a setting that only reached the disk along with a later
        // one would fail its own case.
        const std::string text = kit::ReadText(path);
        // Looks for the id and the value side by side, as in id="video.window" value="false", so a
        // right value under another key does not count.
        EXPECT_NE(text.find(std::string("id=\"") + c.key + "\" value=\"" + c.value + "\""), std::string::npos)
            << c.what << ":\n" << text;
    }
}

// The slider cases, run in the C locale and again under a German one.
void CheckVolumes(OptionsScreen& t, cConfigManager* config, cOptionsForm* form, cObject* music, cObject* sound)
{
    config->SetValue("music_volume", "0.5");
    config->SetValue("sound_volume", "0.555");
    form->Show();
    EXPECT_EQ(music->GetProperty("cur"), "50");
    // 0.555 is 55.5 percent and the slider shows 55: the fraction is dropped, where rounding would
    // give 56.
    EXPECT_EQ(sound->GetProperty("cur"), "55");
    EXPECT_EQ(config->GetValue("sound_volume"), "0.555") << "kept as stored until the slider moves";
    EXPECT_EQ(config->GetValue("music_volume"), "0.5");

    music->SetProperty("cur", "25");
    EXPECT_EQ(config->GetValue("music_volume"), "0.250000");
    // The slider already reads 55, yet setting it to 55 still counts as a move and replaces 0.555
    // with 0.550000.
    sound->SetProperty("cur", "55");
    EXPECT_EQ(config->GetValue("sound_volume"), "0.550000");

    form->Hide();
    // Reads back the form's own "0.250000". A parser that expected a comma would stop after the 0
    // and put the slider at 0 instead of 25.
    form->Show();
    EXPECT_EQ(music->GetProperty("cur"), "25");
    (void)t;
}

TEST_F(OptionsScreen, VolumesAreWholePercentOnTheSlidersAndPointNumbersInTheStore)
{
    // The form and its controls are handed over because the helper is a free function and cannot
    // reach the fixture's protected members.
    CheckVolumes(*this, config, form, Control("music"), Control("sound"));
}

TEST_F(OptionsScreen, VolumesUnderAGermanNumericLocale)
{
    // The German locale compiled into the build folder, put in the test's
    // environment and made the numeric locale. The program itself never
    // takes a locale from the environment; a library or plug-in might.
    setenv("LOCPATH", RQX_LOCALE_DIR, 1);
    // With this set, code that calls setlocale() with an empty name picks up the German numbers as
    // well.
    setenv("LC_NUMERIC", "de_DE.UTF-8", 1);
    const char* set = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    // The name alone is not enough: unless the decimal point really is a comma, the test would
    // pass without testing anything. localeconv() is only asked once setlocale() has succeeded.
    if (!set || std::strcmp(std::localeconv()->decimal_point, ",") != 0) {
        // GTEST_SKIP() returns at once, and the locale belongs to the whole process, so it is put
        // back first.
        std::setlocale(LC_NUMERIC, "C");
        GTEST_SKIP() << "no German numeric locale in this environment";
    }
    CheckVolumes(*this, config, form, Control("music"), Control("sound"));
    // Reached even when a volume check fails, because the helper uses only EXPECT checks, which do
    // not return early.
    std::setlocale(LC_NUMERIC, "C");
}

TEST_F(OptionsScreen, CloseHidesBeforeItsEventAndTheOtherButtonsOnlyRaiseTheirs)
{
    std::vector<std::string> seen;
    // Builds a handler that notes its event together with the form's state at that moment, which
    // is what shows whether hiding came before or after the event.
    auto record = [&](const char* what) {
        return cObjectHandler(new cFunctionObjectDelegate<cObject*>([&seen, this, what](cObject* o) {
            // The event hands over the form, not the button that was clicked.
            EXPECT_EQ(o, form);
            seen.push_back(std::string(what) + ":" + std::to_string(form->GetState()));
        }));
    };
    // The handlers are in place before Show(), since a button whose event nobody answers is not
    // shown and could not be clicked.
    form->SetEventHandler("close", record("close"));
    form->SetEventHandler("help", record("help"));
    form->SetEventHandler("back_to_mmenu", record("back"));
    form->Show();
    Frame();
    Frame();
    ASSERT_EQ(form->GetState(), cForm::Working);
    Click(Control("help"));
    Click(Control("to_main_menu"));
    Click(Control("close"));
    // 2 is cForm::Working, asserted above: Help and Main menu leave the form open. Close already
    // finds it in state 3, so Hide() ran before the event.
    EXPECT_EQ(seen, (std::vector<std::string>{"help:2", "back:2", "close:3"}));
    EXPECT_NE(scene->GetCapture(), form);
}

// Help and Main menu show only where their owner answers them: a button
// that would do nothing is not shown, and a click where it would be raises
// nothing.
TEST_F(OptionsScreen, AButtonWhoseEventHasNoHandlerIsNotShown)
{
    int raised = 0;
    // One counter serves both events, so a click that raised the wrong event as well would show up
    // in the sum.
    const cObjectHandler count(new cFunctionObjectDelegate<cObject*>([&raised](cObject*) { ++raised; }));
    const struct {
        bool help, back;
    } owners[] = {{false, false}, {false, true}, {true, false}, {true, true}};
    for (const auto& owner : owners) {
        SCOPED_TRACE(std::string("help ") + (owner.help ? "answered" : "not answered") + ", main menu " +
                     (owner.back ? "answered" : "not answered"));
        // An empty handler also takes away the one set in an earlier round, so the order of the
        // rows does not matter.
        form->SetEventHandler("help", owner.help ? count : cObjectHandler());
        form->SetEventHandler("back_to_mmenu", owner.back ? count : cObjectHandler());
        form->Show();
        Frame();
        Frame();
        ASSERT_EQ(form->GetState(), cForm::Working);
        EXPECT_EQ(Control("help")->IsVisible(), owner.help);
        EXPECT_EQ(Control("to_main_menu")->IsVisible(), owner.back);
        raised = 0;
        // Clicks a point instead of the control, so the same spot is tried whether the button is
        // there or not; it lies 25 and 10 units from the button's origin at 100, 100.
        ClickAt(125, 110); // where Help is
        ClickAt(225, 110); // where Main menu is
        EXPECT_EQ(raised, int(owner.help) + int(owner.back));
        EXPECT_EQ(form->GetState(), cForm::Working) << "neither closes the options";
        form->Hide();
        // Lets the closing finish before the next round shows the form again; the limit of 30
        // frames keeps a form that never closes from hanging the test.
        for (int i = 0; i < 30 && form->IsVisible(); ++i)
            Frame();
    }
}

TEST_F(OptionsScreen, AScreenWithoutSomeControlsStillShows)
{
    kit::TempDir more("rqx-menus-bare");
    more.Write("scenes/bare.resource", std::string("<?xml version=\"1.0\"?>\n<resources><resource name=\"options_bare\" "
                                                   "type=\"scene_resource\"><object name=\"window_options\"/>"
                                                   "</resource></resources>"));
    // A second folder is mounted beside the fixture's own, and the resource has a name of its own
    // so as not to clash with "options".
    cResourceManager::GetInstance()->Mount(more.Path());
    auto* bare = new cOptionsForm("options_bare");
    Frame();
    bare->Show();
    // No frame has passed since Show(), so the form is still appearing; it holds the input from
    // the start.
    EXPECT_EQ(bare->GetState(), cForm::Appear);
    EXPECT_EQ(scene->GetCapture(), bare);
}

}
