#pragma once
// The game benchmarks' set-up on top of bench_graphics.h: the device by name
// ("gl" opens a hidden window first) with the screen, input, widget types and
// sound kind, the sample game mounted, a camera over the logical screen, one
// frame as the game runs it, and a main that runs each device in a process
// of its own.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/bench_common.h"
#include "bench/bench_graphics.h"
#include "engine/app/cWin32Application.h"
#include "engine/gui/WidgetTypes.h"
#include "engine/input/cInputManager.h"
#include "engine/scene/cCameraObject.h"
#include "engine/scene/cSceneManager.h"
#include "engine/sound/cSoundResource.h"
#include "engine/text/cTextManager.h"
#include "platform/system/Process.h"

namespace bench {

// The device ("null" or "gl", under a hidden window of that class name) with
// the 1024 x 768 screen, input, the widget types and the sound kind, the
// sample's data and texts mounted, and a camera over the screen.
inline bool StartGame(const std::string& device, const char* className, const std::string& sample)
{
    bool started = false;
    if (device == "gl") {
        cAppParams params;
        params.showCommand = 0;
        params.singleInstance = false;
        started = cWin32Application::GetInstance()->Create(params, className, "bench") && StartGraphics("gl");
    } else {
        started = StartNullGraphics();
    }
    if (!started) {
        std::fprintf(stderr, "no %s device\n", device.c_str());
        return false;
    }
    const int screen[4] = {0, 0, 1024, 768};
    cGraphics::GetInstance()->SetScreenRect(screen);
    cInputManager::GetInstance()->Init(false);
    RegisterWidgetTypes();
    RegisterSoundKind(cResourceManager::GetInstance());
    cSceneManager* scene = cSceneManager::GetInstance();
    cTextManager::GetInstance();
    cResourceManager::GetInstance()->Mount(sample + "/data");
    cResourceManager::GetInstance()->Mount(sample + "/localization");
    auto* camera = new cCameraObject("camera", scene->GetRoot());
    camera->GetCamera().SetOrtho(0, 0, 1024, 768, 1, 2000);
    matrix eye;
    const float at[3] = {0, 0, -1800};
    MatrixTranslation(eye, at);
    camera->GetCamera().SetView(eye);
    return true;
}

// One frame as the game runs it: input, update, render; its seconds.
inline double GameFrame(float dt)
{
    const double start = Now();
    cInputManager::GetInstance()->Update(dt);
    cSceneManager* scene = cSceneManager::GetInstance();
    scene->ProcessInput();
    scene->Update(dt);
    cGraphics* graphics = cGraphics::GetInstance();
    graphics->BeginFrame();
    cGraphics::Clear(0xFF000000);
    scene->Render();
    graphics->EndFrame();
    return Now() - start;
}

// main: "null" or "gl" runs that device; with neither, each device runs in a
// process of its own (the engine's services are per process). The sample
// folder is the second argument or the default. The process that runs a
// device sets its heap up as the game's own main does. 0 when every line is
// within.
inline int RunDevices(int argc, char** argv, const char* defaultSample,
                      bool (*run)(const std::string& device, const std::string& sample))
{
    const std::string which = argc > 1 ? argv[1] : "both";
    const std::string sample = argc > 2 ? argv[2] : defaultSample;
    if (which != "both") {
        platform::PrepareHeap();
        return run(which, sample) ? 0 : 1;
    }
    bool within = true;
    for (const char* device : {"null", "gl"}) {
        const std::string command = std::string(argv[0]) + " " + device + " '" + sample + "'";
        within &= std::system(command.c_str()) == 0;
    }
    return within ? 0 : 1;
}

}
