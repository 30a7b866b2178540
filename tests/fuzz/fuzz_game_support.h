#pragma once
// Shared by the fuzz targets of the game's own readers: the program's
// services started in game main's order (the CPU-only device at 1024 x 768,
// input, the scene manager with the engine's and the game's object types,
// the text manager, the puzzles, the scenario commands, the screens' maker,
// sounds that only advance with the frames), the part of the sample game a
// reader needs mounted (the build tree's sample when RQX_SAMPLE_FOLDER names
// it, else what the sample's own generators write once per process into a
// scratch folder), and the input put where the reader finds it:
// a file that an XML resource of the reader's name reads whenever it loads.
// Frames run on a fixed step, never the clock.

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "fuzz_graphics_support.h"
#include "engine/app/cWin32Application.h"
#include "engine/core/cConfigManager.h"
#include "engine/graphics/GraphicsResourceKinds.h"
#include "engine/graphics/cGraphicsText.h"
#include "engine/gui/WidgetTypes.h"
#include "engine/gui/cCursorManager.h"
#include "engine/input/cInputManager.h"
#include "engine/render/cGraphics.h"
#include "engine/resources/cResourceManager.h"
#include "engine/resources/cXmlResource.h"
#include "engine/scene/cCameraObject.h"
#include "engine/scene/cSceneManager.h"
#include "engine/sound/cSoundManager.h"
#include "engine/text/cTextManager.h"
#include "game/app/MiniGames.h"
#include "game/objects/GameObjectTypes.h"
#include "game/scenario/cCommandFactory.h"
#include "game/screens/cGameScreenFactory.h"
#include "platform/input/InputEventScript.h"
#include "platform/window/WindowMessages.h"
#include "tools/contentgen/Generator.h"

namespace fuzz {

constexpr float kStep = 1.0f / 60.0f;

// The game's services with the sample's hand-written content and what the
// generators named write, made at the first call (later calls return the
// same folder): the scratch folder the content was written into.
inline const std::string& StartGame(const std::vector<const char*>& generators)
{
    static const std::string root = [&] {
        QuietLog();
        const std::string folder = ScratchSubfolder("game");
        ScratchSubfolder("game/home");
        cConfigManager::GetInstance()->SetValue("engine_directory", folder + "/home");

        CpuOnlyDevice(1024, 768);
        cGraphics* graphics = cGraphics::GetInstance();
        const int screen[4] = {0, 0, 1024, 768};
        graphics->SetScreenRect(screen);
        RegisterGraphicsResourceKinds(*cResourceManager::GetInstance());
        Require(cInputManager::GetInstance()->Init(false));
        platform::WindowMessage focus;
        focus.type = platform::WindowMessage::ActivateApp;
        focus.param = 1;
        cWin32Application::GetInstance()->WindowProc(focus);

        RegisterWidgetTypes();
        cSceneManager* scene = cSceneManager::GetInstance();
        cTextManager::GetInstance();
        RegisterGameObjectTypes();
        RegisterMiniGames();
        cCommandFactory::GetInstance();
        RegisterGameScreens();
        cSoundManager::SetStartOptions({SoundOutput::Manual, false});
        cSoundManager::GetInstance();

        // The build tree's whole sample when the run names it, read only;
        // else the part the reader needs, written here.
        const char* shared = std::getenv("RQX_SAMPLE_FOLDER");
        if (shared && *shared && std::filesystem::is_directory(std::string(shared) + "/data")) {
            cResourceManager::GetInstance()->Mount(std::string(shared) + "/data");
            cResourceManager::GetInstance()->Mount(std::string(shared) + "/localization");
        } else {
            const contentgen::Context ctx = contentgen::MakeContext(folder + "/sample");
            Require(contentgen::CopyContent(RQX_CONTENT_DIR, ctx));
            for (const char* name : generators)
                Require(contentgen::RunGenerator(name, ctx));
            cResourceManager::GetInstance()->Mount(ctx.data);
            cResourceManager::GetInstance()->Mount(ctx.localization);
        }

        cGraphicsText::GetInstance()->SetLayoutRect(graphics->GetScreenRect());
        auto* camera = new cCameraObject("camera", scene->GetRoot());
        camera->GetCamera().SetScreenView(1024.0f, 768.0f, -1800.0f);
        cCursorManager::GetInstance()->Select("cursor");
        return folder;
    }();
    return root;
}

// The input's file, read by an XML resource of that name which takes the
// place of any resource of the name mounted before (made at the first call).
inline const std::string& InputResource(const std::string& name)
{
    static const std::string path = [&] {
        const std::string file = WriteScratch((name + ".xml").c_str(), nullptr, 0);
        cResourceManager* resources = cResourceManager::GetInstance();
        std::lock_guard<std::recursive_mutex> guard(resources->GetLock());
        // Kept for the process's life (the registry only points at it).
        static cResource* const resource = resources->CreateResource("xml", name, cResourceSource(file));
        Require(resource != nullptr);
        resource->Register();
        return file;
    }();
    return path;
}

// Writes the input where InputResource reads it.
inline void PutInput(const std::string& name, const uint8_t* data, size_t size)
{
    WriteFile(InputResource(name), data, size);
}

// The pointer and the left button, as the window delivers them.
inline platform::InputEventScript& Pointer()
{
    static platform::InputEventScript script = [] {
        platform::InputEventScript s;
        s.ClientSize(1024, 768);
        s.PointerEnter();
        s.MouseMove(1000, 10);
        return s;
    }();
    return script;
}

// One frame as the game object runs it: input, the input pass, the update.
inline void Frame(float dt = kStep)
{
    cInputManager::GetInstance()->Update(dt);
    cSceneManager* scene = cSceneManager::GetInstance();
    scene->ProcessInput();
    scene->Update(dt);
    cSoundManager::GetInstance()->Update(dt);
}

// A click at world (x, y): pressed for a frame, released, a frame more.
inline void ClickAt(float x, float y)
{
    Pointer().MouseMove(int(x), int(768 - y));
    Frame();
    Pointer().MouseButton(0, true);
    Frame();
    Pointer().MouseButton(0, false);
    Frame();
    Frame();
}

// A click in the middle of the object's visual box.
inline void ClickOn(cObject* object)
{
    const matrix& w = object->GetTransform().GetWorld();
    const float* b = object->GetBoundingBox();
    ClickAt(w.m[3][0] + (b[0] + b[3]) / 2, w.m[3][1] + (b[1] + b[4]) / 2);
}

} // namespace fuzz
