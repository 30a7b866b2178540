#include "game/GameMain.h"

#include "engine/app/cWin32Application.h"
#include "engine/core/cConfigManager.h"
#include "engine/core/cLog.h"
#include "engine/crash/CrashHandler.h"
#include "engine/input/cInputManager.h"
#include "engine/math/Random.h"
#include "engine/graphics/GraphicsResourceKinds.h"
#include "engine/graphics/cGraphicsText.h"
#include "engine/render/cGraphics.h"
#include "engine/resources/cResourceManager.h"
#include "engine/scene/cSceneManager.h"
#include "engine/sound/cSoundManager.h"
#include "engine/text/cTextManager.h"
#include "game/cGame.h"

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

    // 4. The window; a second instance leaves at once.
    cWin32Application* app = cWin32Application::GetInstance();
    if (!app->Create(start, "Sample_2", "Loading...")) {
        config->Save();
        if (packMode) {
            LOG_ERROR("%s", "-pack: the program could not start; no pack files written");
            return 1;
        }
        return 0;
    }

    // 5. The graphics device on the logical screen, with its own video
    //    settings (it creates the resource manager), and the graphics
    //    resource kinds before any root is mounted. The result is not
    //    examined: without a device the program cannot go on, and says so.
    {
        cGraphics* graphics = cGraphics::GetInstance();
        RegisterGraphicsResourceKinds(*cResourceManager::GetInstance());
        const int screen[4] = {0, 0, 1024, 768};
        graphics->SetScreenRect(screen);
        graphics->Create(graphics->GetVideoSettings());
    }
    // Input: keyboard and mouse, no joysticks (cannot fail).
    cInputManager::GetInstance()->Init(false);
    //    Profile manager with CreateGameProgress and version 17.
    // The scene manager with the engine's object types 0 to 11.
    cSceneManager::GetInstance();
    // The text manager (it registers the kind "text_resource" before the
    // roots are read).
    cTextManager::GetInstance();
    //    Then: the object types "light", "inventory", "character".
    // The sound manager, before the roots: it registers the kind "sound".
    cSoundManager::GetInstance();
    // The resource roots, from the working folder: a name in "localization"
    // replaces the same name in "data".
    cResourceManager* resources = cResourceManager::GetInstance();
    resources->Mount("data");
    resources->Mount("localization");

    // 6. Pack mode: each root into its pack file ("my_data",
    //    "my_localization"), each written to a temporary file and renamed
    //    into place; the configuration is not saved. Both are attempted, and
    //    any failure (already logged) makes the exit code non-zero.
    if (packMode) {
        const bool data = resources->WritePackFile("data", "my_data", 0);
        const bool localization = resources->WritePackFile("localization", "my_localization", 0);
        return data && localization ? 0 : 1;
    }

    // 7. Cursors (system mode at 800 x 600; "cursor", "dialog", "hours",
    //    "lens"), then the game object, the text renderer, the camera
    //    "camera", the loading screen with the "on_game" start handler, and the
    //    close handler ConfirmQuit -> with those services.
    {
        cGame game;
        // The text renderer aligns text on the logical screen.
        cGraphicsText::GetInstance()->SetLayoutRect(cGraphics::GetInstance()->GetScreenRect());
        LOG_INFO("%s", "Main loop started");
        app->Run(&game);
        LOG_INFO("Main loop ended after %llu frames", static_cast<unsigned long long>(game.GetFrameCount()));
    } // 8. The game object goes.

    // 9. The configuration file.
    config->Save();
    return 0;
}
