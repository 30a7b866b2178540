// The loading screen frame by frame on the CPU-only device with the sample
// game's scenes and a clock the test steps: the display of the "loading"
// motion against the building (held back step by step by the test), the hand
// over and the main menu, closing the window while loading and afterwards,
// the logos going with the screen; and the game's start location.
#include "tests/engine/gui/widget_support.h"
#include "tests/engine/graphics/model_support.h"

#include <condition_variable>
#include <mutex>
#include <optional>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/cConfigManager.h"
#include "engine/forms/cLogoForm.h"
#include "engine/forms/cMainMenuForm.h"
#include "engine/forms/cMessageBoxes.h"
#include "engine/forms/cYesNoBox.h"
#include "engine/resources/cXmlResource.h"
#include "engine/text/cTextManager.h"
#include "game/app/cGame.h"
#include "game/app/cLoadingForm.h"
#include "game/core/cGameProgress.h"
#include "game/core/cGameServices.h"
#include "game/minigames/cSpecialEffect.h"
#include "game/screens/cHelpManager.h"
#include "game/screens/cMapForm.h"
#include "game/screens/cMovieForm.h"
#include "support/bounded_wait.h"
#include "support/log_catcher.h"
#include "support/sample_content.h"
#include "support/temp_dir.h"

namespace {

using namespace widgettest;

// Lets the loading thread pass a step only once the test's clock allows it.
class BuildClock {
public:
    // Called on the loading thread before each step.
    void Gate(cLoadingForm* form, float progress)
    {
        std::unique_lock<std::mutex> lock(m_lock);
        m_waitingAt = progress;
        m_changed.notify_all();
        // A stop request does not reach this wait: it is looked at now and then.
        while (!m_changed.wait_for(lock, std::chrono::milliseconds(5),
                                   [&] { return progress <= m_allowed || form->IsStopRequested(); })) {
        }
        m_waitingAt = -1;
    }
    // Allows the steps up to progress, then waits until the thread has done
    // them (it waits at a later step, or has finished).
    void AllowUpTo(cLoadingForm* form, float progress)
    {
        std::unique_lock<std::mutex> lock(m_lock);
        m_allowed = progress;
        m_changed.notify_all();
        // The thread's end is not signalled here: looked at now and then.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!m_changed.wait_for(lock, std::chrono::milliseconds(2),
                                   [&] { return m_waitingAt > progress || form->HasFinished(); }))
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the loading thread did not reach its next step";
    }
    void WaitUntilWaiting(float progress)
    {
        std::unique_lock<std::mutex> lock(m_lock);
        ASSERT_TRUE(m_changed.wait_for(lock, std::chrono::seconds(30), [&] { return m_waitingAt == progress; }));
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    float m_allowed = -1;
    float m_waitingAt = -1;
};

class Loading : public WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        cConfigManager::GetInstance()->SetValue("engine_directory", m_home.Path());
        ASSERT_NO_FATAL_FAILURE(kit::MountSample());
        cTextManager::GetInstance()->ImportXml(cResourceHandle<cXmlResource>("menu_texts"));
    }
    void TearDown() override
    {
        delete loading.Get();
        // What the loading thread built and queued for the tree lands there
        // (and goes with it): the message boxes' slots outlive a test.
        Frame(0.0f);
        WidgetTest::TearDown();
    }

    // A "game_loading" of the test's own (replacing the sample's): a motion
    // "loading" of `seconds`, or none.
    void LoadingScene(float seconds)
    {
        std::string clip = seconds > 0 ? "<add_motion name=\"loading\" first=\"0\" last=\"1\" length=\"" +
                                             std::to_string(seconds) + "\"/>"
                                       : "";
        m_scene.Write("loading.resource", "<?xml version=\"1.0\"?><resources><resource name=\"game_loading\" "
                                          "type=\"scene_resource\"><geometry name=\"bar\" model=\"quad\" motion=\"fade\">" +
                                              clip + "</geometry></resource></resources>");
        cResourceManager::GetInstance()->Mount(m_scene.Path());
    }

    // The loading screen with its logos skipped; its thread held at every step.
    void Start()
    {
        auto* form = new cLoadingForm();
        loading = form;
        form->SetStepGate([this, form](float progress) { clock.Gate(form, progress); });
        // Both logos skipped by clicks (after their 0.3 s).
        for (int i = 0; i < 200 && form->GetState() == cForm::Hidden; ++i) {
            Frame(0.1f);
            Button(i % 2 == 0);
        }
        Button(false);
        ASSERT_NE(form->GetState(), cForm::Hidden) << "shown by the developer's logo";
        while (form->GetState() != cForm::Working)
            Frame(0.0f);
    }

    // Frames of 0.125 s with the building `buildSeconds` long in all: the
    // time (since the screen started working) at which it hid, or -1. The
    // display is checked against the building in every frame.
    float RunBuild(float buildSeconds, float limit)
    {
        cLoadingForm* form = loading.Get();
        for (float t = 0; t <= limit; t += 0.125f) {
            clock.AllowUpTo(form, std::min(1.0f, t / buildSeconds));
            Frame(0.125f);
            if (!loading)
                return t;
            EXPECT_LE(form->GetShownTime(), form->GetProgress() * form->GetAnimationLength() + 1e-4f) << t;
            if (form->GetState() >= cForm::Disappear)
                return t + 0.125f;
        }
        return -1;
    }

    kit::TempDir m_home{"rqx-loading-home"};
    modeltest::Folder m_scene;
    BuildClock clock;
    cObjectWatch<cLoadingForm> loading;
};

TEST_F(Loading, TheLogosComeFirstInOrderThenTheScreen)
{
    LoadingScene(4);
    auto* form = new cLoadingForm();
    loading = form;
    form->SetStepGate([this, form](float progress) { clock.Gate(form, progress); });
    cLogoForm* publisher = form->GetPublisherLogo();
    cLogoForm* developer = form->GetDeveloperLogo();
    EXPECT_EQ(publisher->GetName(), "quorin_logo");
    EXPECT_EQ(developer->GetName(), "vosteks_logo");
    EXPECT_TRUE(publisher->IsVisible());
    EXPECT_FALSE(developer->IsVisible());
    EXPECT_FALSE(form->IsVisible());
    int frames = 0;
    while (!developer->IsVisible() && ++frames < 400)
        Frame(0.05f);
    EXPECT_FALSE(form->IsVisible()) << "the developer's logo before the screen";
    while (!form->IsVisible() && ++frames < 400)
        Frame(0.05f);
    EXPECT_EQ(developer->GetState(), cForm::Disappear) << "the screen shows as the last logo goes";
    clock.WaitUntilWaiting(0.1f);
    EXPECT_EQ(form->GetProgress(), 0.1f);
}

TEST_F(Loading, AFourSecondDisplayWithAOneSecondBuildHidesAtFourSeconds)
{
    LoadingScene(4);
    Start();
    EXPECT_FLOAT_EQ(RunBuild(1.0f, 10.0f), 4.0f);
    cLoadingForm* form = loading.Get();
    EXPECT_TRUE(form->IsLoadingDone());
    cMainMenuForm* menu = form->GetMainMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetState(), cForm::Appear) << "the menu shows as the screen hides";
    EXPECT_EQ(cGameServices::GetMainMenu(), menu);
    // What the thread built is in the tree.
    cForm* effect = cGameServices::GetEffectForm();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->GetParent(), scene->GetRoot());
    EXPECT_EQ(cHelpManager::GetInstance()->GetParent(), effect);
    // The panel in the effect's page, on the windows' layer, hidden and
    // without input until a location shows it.
    cForm* panel = GamePanel().GetForm();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetParent(), effect->FindByPath("rt/target"));
    EXPECT_EQ(panel->GetLayer(), 100);
    EXPECT_FALSE(panel->IsVisible());
    EXPECT_FALSE(panel->IsEnabled());
    ASSERT_NE(cMapForm::GetInstance(), nullptr);
    EXPECT_EQ(cMapForm::GetInstance()->GetMapEffect()->GetParent(), scene->GetRoot());
    EXPECT_EQ(cMapForm::GetInstance()->GetMapEffect()->GetLayer(), 50);
    ASSERT_NE(cSpecialEffect::Get(), nullptr) << "the puzzles' victory overlay";
    EXPECT_EQ(cSpecialEffect::Get()->GetParent(), scene->GetRoot());
    EXPECT_EQ(cSpecialEffect::Get()->GetLayer(), 100);
    EXPECT_NE(menu->FindChild("appear"), nullptr);
}

TEST_F(Loading, ATenSecondBuildIsNeverShownAhead)
{
    LoadingScene(4);
    Start();
    const float hidden = RunBuild(10.0f, 20.0f);
    EXPECT_GE(hidden, 10.0f);
    EXPECT_LE(hidden, 10.5f);
}

TEST_F(Loading, WithoutALoadingMotionItHidesAtTheHandOver)
{
    LoadingScene(0);
    Start();
    EXPECT_FLOAT_EQ(RunBuild(1.0f, 5.0f), 1.125f) << "the frame after the hand-over";
}

TEST_F(Loading, AfterItHidesTheScreenAndItsLogosGoInOneUpdate)
{
    LoadingScene(1);
    Start();
    cLogoForm* logo = loading->GetDeveloperLogo();
    cObjectWatch<cObject> developer(logo), publisher(loading->GetPublisherLogo());
    RunBuild(0.5f, 5.0f);
    for (int i = 0; i < 20 && loading; ++i)
        Frame(0.125f);
    EXPECT_FALSE(loading) << "deleted once closed";
    EXPECT_FALSE(developer);
    EXPECT_FALSE(publisher);
}

TEST_F(Loading, ClosingTheWindowWhileLoadingQuitsAtOnceAndAfterwardsAsks)
{
    LoadingScene(4);
    Start();
    clock.AllowUpTo(loading.Get(), 0.3f);
    platform::WindowMessage close;
    close.type = platform::WindowMessage::Close;
    cWin32Application* app = cWin32Application::GetInstance();
    ASSERT_TRUE(kit::FinishesWithin([&] { app->WindowProc(close); }, "closing while loading"));
    EXPECT_TRUE(app->IsQuit());
    Frame(0.0f);
    EXPECT_FALSE(loading) << "gone without a question";
    EXPECT_FALSE(cMessageBoxes::GetYesNoBox() && cMessageBoxes::GetYesNoBox()->IsVisible());
    EXPECT_EQ(cGameServices::GetEffectForm(), nullptr) << "nothing built was handed over";
}

TEST_F(Loading, ClosingTheWindowOnceLoadedAsksAndCreditsComeFromTheMenu)
{
    LoadingScene(1);
    Start();
    RunBuild(0.5f, 5.0f);
    platform::WindowMessage close;
    close.type = platform::WindowMessage::Close;
    cWin32Application* app = cWin32Application::GetInstance();
    app->WindowProc(close);
    Frame(0.0f);
    EXPECT_FALSE(app->IsQuit());
    ASSERT_NE(cMessageBoxes::GetYesNoBox(), nullptr);
    EXPECT_TRUE(cMessageBoxes::GetYesNoBox()->IsVisible());

    cLoadingForm::ShowCredits(nullptr);
    cMovieForm* credits = cLoadingForm::GetCredits();
    ASSERT_NE(credits, nullptr);
    EXPECT_EQ(credits->GetName(), "credits");
    EXPECT_TRUE(credits->IsOpen());
    EXPECT_FALSE(credits->IsNotClickable());
    cLoadingForm::ShowCredits(nullptr);
    EXPECT_EQ(cLoadingForm::GetCredits(), credits) << "one credits screen";
}

// A damaged data root: the logos are there, every other scene is missing, so
// the Yes/No box that asks before quitting has nothing to show and could
// never be answered.
class LoadingWithoutBoxes : public WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        std::string scenes = "<?xml version=\"1.0\"?><resources>";
        for (const char* logo : {"quorin_logo", "vosteks_logo"})
            scenes += std::string("<resource name=\"") + logo +
                      "\" type=\"scene_resource\"><geometry name=\"picture\" model=\"quad\" motion=\"fade\">"
                      "<add_motion name=\"working\" first=\"0\" last=\"1\" length=\"0.2\"/></geometry></resource>";
        m_scenes.Write("logos.resource", scenes + "</resources>");
        cResourceManager::GetInstance()->Mount(m_scenes.Path());
    }
    void TearDown() override
    {
        delete loading.Get();
        Frame(0.0f);
        WidgetTest::TearDown();
    }
    kit::TempDir m_scenes{"rqx-logos"};
    cObjectWatch<cLoadingForm> loading;
};

TEST_F(LoadingWithoutBoxes, ClosingTheWindowQuitsWhenTheQuitBoxCannotBeShown)
{
    kit::LogCatcher log;
    auto* form = new cLoadingForm();
    loading = form;
    // The logos close by themselves; the thread builds what it can.
    for (int i = 0; i < 600 && !form->IsLoadingDone(); ++i) {
        Frame(0.1f);
        if (form->GetState() != cForm::Hidden)
            kit::WaitUntil([&] { return form->HasFinished(); });
    }
    ASSERT_TRUE(form->IsLoadingDone()) << "the hand-over installs the quit question";
    cWin32Application* app = cWin32Application::GetInstance();
    platform::WindowMessage close;
    close.type = platform::WindowMessage::Close;
    app->WindowProc(close);
    Frame(0.0f);
    EXPECT_TRUE(app->IsQuit()) << log.Text();
    EXPECT_TRUE(log.Contains("quit question cannot be shown")) << log.Text();
}

// ---- The game's start ----

// A loader that records what it was asked for.
struct RecordingLoader : cLocationLoaderInterface {
    std::vector<std::pair<std::string, bool>> started;
    void StartLoader(const std::string& name, bool withMap) override { started.emplace_back(name, withMap); }
};

// How often a file was closed after being opened for writing since the
// watch began. Root opens a 0444 file for writing as readily as any other,
// so the mode bits alone cannot show that a file is only read.
class WriteOpenWatch {
public:
    explicit WriteOpenWatch(const std::string& path)
        : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)),
          m_watch(m_fd >= 0 ? inotify_add_watch(m_fd, path.c_str(), IN_CLOSE_WRITE) : -1)
    {
    }
    ~WriteOpenWatch()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    bool IsWatching() const { return m_watch >= 0; }
    int WriteCloses()
    {
        alignas(inotify_event) char buffer[4096];
        ssize_t got;
        while ((got = read(m_fd, buffer, sizeof buffer)) > 0)
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                m_writeCloses += (event->mask & IN_CLOSE_WRITE) ? 1 : 0;
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        return m_writeCloses;
    }

private:
    int m_fd;
    int m_watch;
    int m_writeCloses = 0;
};

TEST(GameStart, TheSavedLocationElseStartupTxtElseLocation1)
{
    kit::TempDir dir("rqx-game-start");
    const std::string file = dir.Path() + "/startup.txt";
    // (saved location, startup.txt: null none, restart, read-only) -> location
    const struct {
        const char* saved;
        std::optional<std::string> startup;
        bool restart;
        bool readOnly;
        std::string expected;
    } cases[] = {
        {"", std::nullopt, false, false, "location1"},
        {"location3", "location2", false, false, "location3"},
        {"", "location2", false, false, "location2"},
        {"", "location2\n", false, false, "location2\n"},
        {"", "location2\r\nlocation4", false, false, "location2\r\nlocation4"},
        {"", std::string("loc\0ation2", 10), false, false, "loc"},
        {"", "", false, false, "location1"},
        {"location3", "location2", true, false, "location2"},
        {"location3", std::nullopt, true, false, "location1"},
        {"", "location2", false, true, "location2"},
    };
    for (const auto& c : cases) {
        std::remove(file.c_str());
        if (c.startup)
            kit::WriteText(file, *c.startup);
        if (c.readOnly)
            chmod(file.c_str(), 0444);
        std::optional<WriteOpenWatch> watch;
        if (c.startup) {
            watch.emplace(file);
            ASSERT_TRUE(watch->IsWatching()) << file;
        }
        cGameProgress progress;
        progress.currentLocation = c.saved;
        progress.restartRequested = c.restart;
        progress.gameNumber = 4;
        EXPECT_EQ(cGame::ChooseStartLocation(&progress, file), c.expected) << c.saved << "|" << c.startup.value_or("-");
        if (watch) {
            EXPECT_EQ(watch->WriteCloses(), 0) << "the start file is only read: " << c.startup.value_or("-");
        }
        EXPECT_EQ(progress.gameNumber, c.restart ? 5u : 4u);
        EXPECT_FALSE(progress.restartRequested);
        chmod(file.c_str(), 0644);
    }
    // The start file is optional: its absence is a note, not an error.
    kit::LogCatcher log;
    EXPECT_EQ(cGame::ChooseStartLocation(nullptr, file + ".none"), "location1");
    EXPECT_FALSE(log.Contains("Error")) << log.Text();
    EXPECT_FALSE(log.Contains("Warning")) << log.Text();
    EXPECT_TRUE(log.Contains("startup.txt.none")) << log.Text();
}

TEST(GameStart, OnlyAsMuchOfStartupTxtIsReadAsALocationNameCanBe)
{
    kit::TempDir dir("rqx-game-start");
    const std::string file = dir.Path() + "/startup.txt";
    // A sparse file of 40 GB: a name, then nothing but zero bytes.
    kit::WriteText(file, "location2");
    std::filesystem::resize_file(file, uint64_t(40) << 30);
    std::string chosen;
    ASSERT_TRUE(kit::FinishesWithin([&] { chosen = cGame::ChooseStartLocation(nullptr, file); }, "a 40 GB start file"));
    EXPECT_EQ(chosen, "location2");

    // 255 bytes is the longest name; a text without a zero byte beyond that
    // is no name (logged).
    const std::string longest(255, 'x');
    kit::WriteText(file, longest);
    EXPECT_EQ(cGame::ChooseStartLocation(nullptr, file), longest);
    kit::WriteText(file, longest + "y");
    kit::LogCatcher log;
    EXPECT_EQ(cGame::ChooseStartLocation(nullptr, file), "location1");
    EXPECT_TRUE(log.Contains("Warning")) << log.Text();
}

TEST(GameStart, AStartFileThatIsNoRegularFileIsNeverWaitedFor)
{
    kit::TempDir dir("rqx-game-start");
    const std::string pipe = dir.Path() + "/startup.txt";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    std::filesystem::create_directory(dir.Path() + "/folder");
    kit::LogCatcher log;
    std::string chosen;
    ASSERT_TRUE(kit::FinishesWithin([&] { chosen = cGame::ChooseStartLocation(nullptr, pipe); }, "a pipe"));
    EXPECT_EQ(chosen, "location1");
    EXPECT_EQ(cGame::ChooseStartLocation(nullptr, dir.Path() + "/folder"), "location1");
    EXPECT_TRUE(log.Contains("startup.txt\" is not a regular file")) << log.Text();
    EXPECT_TRUE(log.Contains("folder\" cannot be read (Is a directory)")) << log.Text();
}

// Three rooms mounted (empty scenes of their names).
class GameStartWithRooms : public WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        rooms.Write("rooms.resource", "<?xml version=\"1.0\"?><resources>"
                                      "<resource name=\"location1\" type=\"scene_resource\"/>"
                                      "<resource name=\"location2\" type=\"scene_resource\"/>"
                                      "<resource name=\"location3\" type=\"scene_resource\"/></resources>");
        cResourceManager::GetInstance()->Mount(rooms.Path());
    }
    kit::TempDir rooms{"rqx-rooms"};
};

TEST_F(GameStartWithRooms, ASavedLocationTheGameDoesNotHaveStartsAsANewGameWould)
{
    const std::string file = rooms.Path() + "/start/startup.txt";
    // (saved location, startup.txt or "" for none) -> location, and whether
    // the saved name is reported.
    const struct {
        const char* saved;
        const char* startup;
        const char* expected;
        bool reported;
    } cases[] = {
        {"location3", "", "location3", false},
        {"location99", "", "location1", true},
        {"../x", "location2", "location2", true},
        {"/etc/passwd", "", "location1", true},
    };
    for (const auto& c : cases) {
        std::remove(file.c_str());
        if (*c.startup)
            kit::WriteText(file, c.startup);
        cGameProgress progress;
        progress.currentLocation = c.saved;
        kit::LogCatcher log;
        EXPECT_EQ(cGame::ChooseStartLocation(&progress, file), c.expected) << c.saved;
        EXPECT_EQ(log.Contains(std::string("saved location \"") + c.saved), c.reported) << log.Text();
    }
}

TEST(GameStart, ANameThatNamesNoLocationIsLoggedAndStillLoadedBehindTheMap)
{
    kit::TempDir dir("rqx-game-start");
    kit::WriteText(dir.Path() + "/startup.txt", "location9\n");
    kit::LogCatcher log;
    EXPECT_EQ(cGame::ChooseStartLocation(nullptr, dir.Path() + "/startup.txt"), "location9\n");
    EXPECT_NE(log.Text().find("location9"), std::string::npos) << log.Text();

    RecordingLoader loader;
    cGameServices::Loader().Set(&loader);
    cGameProgress progress;
    progress.currentLocation = "location2";
    cConfigManager::GetInstance()->SetValue("engine_directory", dir.Path());
    progress.Reload();
    cForm menu("Main Menu", nullptr, false);
    menu.Show();
    cGameServices::SetMainMenu(&menu);
    cGame::StartGame();
    cGameServices::Loader().Clear(&loader);
    ASSERT_EQ(loader.started.size(), 1u);
    EXPECT_EQ(loader.started[0], std::make_pair(std::string("location2"), true));
    EXPECT_EQ(menu.GetState(), cForm::Disappear) << "the main menu hides";
}

} // namespace
