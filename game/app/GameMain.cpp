#include "game/app/GameMain.h"

#include <cstdlib>
#include <string>

#include "engine/app/cWin32Application.h"
#include "engine/core/cConfigManager.h"
#include "engine/core/cLog.h"
#include "engine/crash/CrashHandler.h"
#include "engine/forms/cProfileManager.h"
#include "engine/forms/cProfileWriter.h"
#include "engine/gui/cCursorManager.h"
#include "engine/input/cInputManager.h"
#include "engine/math/Random.h"
#include "engine/graphics/GraphicsResourceKinds.h"
#include "engine/graphics/cGraphicsText.h"
#include "engine/graphics/cTextureResource.h"
#include "engine/render/cGraphics.h"
#include "engine/resources/cResourceManager.h"
#include "engine/gui/WidgetSupport.h"
#include "engine/gui/WidgetTypes.h"
#include "engine/scene/cCameraObject.h"
#include "engine/scene/cSceneManager.h"
#include "engine/sound/cSoundManager.h"
#include "engine/text/cTextManager.h"
#include "game/app/MiniGames.h"
#include "game/app/cGame.h"
#include "game/app/cLoadingForm.h"
#include "game/screens/cGameScreenFactory.h"
#include "game/core/MainThreadServices.h"
#include "game/core/cGameProgress.h"
#include "game/core/cGameServices.h"
#include "game/core/cLocationInterface.h"
#include "game/location/cLocationLoader.h"
#include "game/objects/GameObjectTypes.h"
#include "game/scenario/cCommandFactory.h"

namespace {

// The profile-list version of this game's saved progress.
constexpr uint32_t kProgressVersion = 17;

int ReadInt(cConfigManager* config, const char* key)
{
    return std::atoi(config->GetValue(key).c_str());
}

} // namespace

void LoadGameCursors()
{
    cCursorManager* cursors = cCursorManager::GetInstance();
    cursors->LoadSystemCursor("cursor", 102);
    cursors->LoadSystemCursor("dialog", 103);
    cursors->LoadSystemCursor("hours", 105);
    cursors->LoadSystemCursor("lens", 104);
}

bool UsesSystemCursors(int videoWidth, int videoHeight)
{
    return videoWidth == 800 && videoHeight == 600;
}

void DeleteCurrentLocation()
{
    cLocationInterface* current = cLocationInterface::sCurrent.Get();
    if (!current)
        return;
    cSceneManager* scene = cSceneManager::GetInstance();
    std::lock_guard<std::recursive_mutex> lock(scene->GetLock());
    // Its destructor saves it into the profile; the file is on the disk
    // when this returns.
    delete current->GetForm();
    cProfileWriter::FinishPending();
}

void EndMainLoop(cLoadingForm* loading, cLocationLoader& loader)
{
    // The loading screen's thread is stopped and joined while no lock is
    // held, rather than inside the tree's teardown.
    if (loading)
        loading->StopAndJoin();
    cSceneManager::GetInstance()->AttachQueued();
    delete loading;
    loader.Wait();
    DeleteCurrentLocation();
}

void SaveRequestedProgress()
{
    // A location under construction has not restored its state yet (and
    // writes the progress on its own thread): the request waits for it.
    if (!cGameProgress::IsSaveRequested() || LocationLoader().IsBusy())
        return;
    cGameProgress::TakeSaveRequest();
    cGameProgress* progress = cGameProgress::GetCurrent();
    if (!progress)
        return;
    std::lock_guard<std::recursive_mutex> lock(cSceneManager::GetInstance()->GetLock());
    if (cLocationInterface* current = cLocationInterface::sCurrent.Get())
        current->SaveToProgress();
    else if (!progress->SaveLater())
        LOG_ERROR("%s", "The progress could not be saved");
}

int GameMain(const cAppParams* params)
{
    cAppParams defaults;
    if (!params)
        params = &defaults;

    // 1. Configuration store: the short name names the user folder and the
    //    file, so it is set before loading.
    cConfigManager* config = cConfigManager::GetInstance();
    config->SetValue("short_name", "rqx");
    config->Load();
    // 2. The log, in the folder the configuration decided.
    cLog* log = cLog::GetInstance();
    log->Open();
    // The crash report goes beside the log; everything it needs is prepared now.
    SetCrashReportPaths(log->IsFileLogOn() ? log->GetFilePath() : std::string(), GetLogDirectory(),
                        config->HasValue("crash_reporter") ? config->GetValue("crash_reporter") : kDefaultCrashReporter);
    // 3. Seed the random generator from the clock.
    SeedRandom();

    // Pack mode ("-pack" anywhere on the command line) writes the pack files
    // and stops: its window is never shown, and a failure is an error exit.
    const bool packMode = CommandLineContains(params->commandLine, "-pack");
    cAppParams start = *params;
    if (packMode)
        start.showCommand = 0;
    // The profiles live in the user folder: one running copy holds it, also
    // against a copy of another login on the same home.
    start.dataFolder = config->GetUserFolder();

    // 4. The window; a second instance, or a copy finding the user folder
    //    held by a running one, leaves at once, before anything reads or
    //    writes the profiles. It writes nothing into the data folder: the
    //    configuration file is the running copy's (and a window that could
    //    not be made changed no setting).
    cWin32Application* app = cWin32Application::GetInstance();
    if (!app->Create(start, "Sample_2", "Loading...")) {
        if (packMode) {
            LOG_ERROR("%s", "-pack: the program could not start; no pack files written");
            return 1;
        }
        return 0;
    }

    // 5. The logical screen, whatever the window's size.
    cGraphics* graphics = cGraphics::GetInstance();
    const int screen[4] = {0, 0, 1024, 768};
    graphics->SetScreenRect(screen);
    // 6. The graphics device with its own video settings (it creates the
    //    resource manager), and the graphics resource kinds before any root
    //    is mounted. Without a device the program cannot go on: it stops in
    //    order and says so.
    RegisterGraphicsResourceKinds(*cResourceManager::GetInstance());
    bool created = false;
    try {
        created = graphics->Create(graphics->GetVideoSettings());
    } catch (const std::string&) {
        // The device's fatal line is in the log already.
        created = false;
    }
    if (!created) {
        LOG_ERROR("%s", "The graphics device could not be created; the program stops");
        config->Save();
        return 1;
    }
    // 7. Input: keyboard and mouse, no joysticks.
    if (!cInputManager::GetInstance()->Init(false)) {
        LOG_ERROR("%s", "The keyboard and mouse could not be opened; the program stops");
        config->Save();
        return 1;
    }
    // 8. The player profiles, each carrying its saved progress.
    cProfileManager::GetInstance()->Init(&CreateGameProgress, kProgressVersion);
    // 9. The scene manager with the engine's object types 0 to 11, and the
    //    text manager (it registers the kind "text_resource" before the roots
    //    are read).
    RegisterWidgetTypes();
    cSceneManager::GetInstance();
    cTextManager::GetInstance();
    // 10. The game's object types 12 to 14, the puzzles by name, and the
    //     registry of scenario commands, made here before any location is
    //     loaded on another thread.
    RegisterGameObjectTypes();
    // A form shown or hidden by a location's first step (on its loader
    // thread) plays its sound on the main thread.
    SetWidgetSoundPlayer(&mainthread::PlayWidgetSound);
    RegisterMiniGames();
    cCommandFactory::GetInstance();
    // The maker of the comics and movies that locations prepare.
    RegisterGameScreens();
    // 11. The sound manager, before the roots: it registers the kind "sound".
    cSoundManager::GetInstance();
    // 12. The resource roots, from the working folder: a name in
    //     "localization" replaces the same name in "data".
    cResourceManager* resources = cResourceManager::GetInstance();
    resources->Mount("data");
    resources->Mount("localization");

    // 13. Pack mode: each root into its pack file ("my_data",
    //     "my_localization"), each written to a temporary file and renamed
    //     into place; the configuration is not saved. Both are attempted, and
    //     any failure (already logged) makes the exit code non-zero.
    if (packMode) {
        const bool data = resources->WritePackFile("data", "my_data", 0);
        const bool localization = resources->WritePackFile("localization", "my_localization", 0);
        return data && localization ? 0 : 1;
    }

    // 14. System cursors only at a video mode of exactly 800 x 600.
    cCursorManager* cursors = cCursorManager::GetInstance();
    const bool systemCursors = UsesSystemCursors(ReadInt(config, "video.width"), ReadInt(config, "video.height"));
    cursors->SetSystemMode(systemCursors);
    LOG_INFO("Cursors: %s", systemCursors ? "system" : "drawn");
    // 15. The system cursors from the program's own pictures.
    LoadGameCursors();
    // The location loader, registered with the game's services; it outlives
    // the main loop so that a running build ends before anything it uses.
    cLocationLoader loader;
    {
        // 16. The game object: "game_config", the menu music, the title.
        cGame game;
        // 17. The text renderer lays text out on the logical screen.
        cGraphicsText::GetInstance()->SetLayoutRect(graphics->GetScreenRect());
        // 18. The scene camera over the logical screen, its eye at
        //     (0, 0, -1800) looking at the origin.
        cCameraObject* camera = new cCameraObject("camera", cSceneManager::GetInstance()->GetRoot());
        camera->GetCamera().SetScreenView(1024.0f, 768.0f, -1800.0f);
        // 19. The pointer, shown, over its own camera.
        cursors->Select("cursor");
        cursors->Show(true);
        cursors->SetupCamera();
        // 20. The loading screen (it shows the first logo at once); the main
        //     menu's start reaches the game object through its "on_game".
        cObjectWatch<cLoadingForm> loading = new cLoadingForm();
        loading->SetEventHandler("on_game", cObjectHandler(new cMemberDelegate<cGame, cObject*>(&game, &cGame::OnGameStart)));
        // 21. The main loop.
        LOG_INFO("%s", "Main loop started");
        app->Run(&game);
        LOG_INFO("Main loop ended after %llu frames", static_cast<unsigned long long>(game.GetFrameCount()));
        EndMainLoop(loading.Get(), loader);
    } // 22. The game object goes.
    // Pictures still decoding on threads of their own (glyph pages no text
    // asked for) are waited for and joined before any service goes.
    cResourceTexture::FinishAllDecodes();

    // 23. The configuration file, after the writes of changed settings still
    //     on their way (they would land over it).
    cProfileWriter::FinishPending();
    config->Save();
    return 0;
}
