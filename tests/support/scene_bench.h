#pragma once
// The scene bench: a scene run frame by frame as the game runs it, on the
// CPU-only device of 1024 x 768. It stands up the graphics and sound kinds
// and the widget types, the resource manager over a folder of the test's
// (files written there, then mounted with Mount) and over the build tree's
// sample game (kit::MountSample), the scene manager with a camera object
// over the logical screen at its root, the input manager fed by scripted
// events, and the application's clock, which only the frames move. The
// sounds that widgets and forms play are recorded by name.
//
// Positions are in world units of the screen camera (y upwards). Frame runs
// one frame as the game does: the clock moved by the frame's step, input
// sampled, the input pass, the update. Header only: the program links
// engine_gui, engine_sound (and what they use).

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/app/cWin32Application.h"
#include "engine/graphics/GraphicsResourceKinds.h"
#include "engine/gui/WidgetSupport.h"
#include "engine/gui/WidgetTypes.h"
#include "engine/input/cInputManager.h"
#include "engine/math/Math.h"
#include "engine/resources/cResourceManager.h"
#include "engine/scene/cCameraObject.h"
#include "engine/scene/cSceneManager.h"
#include "engine/sound/cSoundResource.h"
#include "platform/input/InputEventScript.h"
#include "support/graphics_device.h"
#include "support/manual_clock.h"
#include "support/sample_content.h"
#include "support/temp_dir.h"

namespace kit {

// The sounds played through PlayWidgetSound while a bench lives, by name.
inline std::vector<std::string>& PlayedSounds()
{
    static std::vector<std::string> played;
    return played;
}

inline void RecordSound(const cSoundHandle& sound)
{
    PlayedSounds().push_back(sound->GetName());
}

// Counts the calls of an object's event and keeps the last argument.
struct EventCounter {
    int count = 0;
    cObject* last = nullptr;
    cObjectHandler Handler()
    {
        return ObjectHandler([this](cObject* o) {
            ++count;
            last = o;
        });
    }
};

class SceneBench : public GraphicsTest {
protected:
    void SetUp() override
    {
        ASSERT_NE(CreateDevice(Windowed(1024, 768), NullLayer(Mode(1920, 1200))), nullptr);
        cResourceManager* resources = cResourceManager::GetInstance();
        RegisterGraphicsResourceKinds(*resources);
        RegisterSoundKind(resources);
        RegisterWidgetTypes();
        PlayedSounds().clear();
        SetWidgetSoundPlayer(&RecordSound);
        // The scene manager before anything is mounted: it registers the
        // motion files' kind.
        scene = cSceneManager::GetInstance();
        cWin32Application* app = cWin32Application::GetInstance();
        app->SetClock(&clock);

        platform::WindowMessage focus;
        focus.type = platform::WindowMessage::ActivateApp;
        focus.param = 1;
        app->WindowProc(focus);
        input = cInputManager::GetInstance();
        ASSERT_TRUE(input->Init(false));
        script.ClientSize(1024, 768);
        script.PointerEnter();
        script.MouseMove(1000, 10);
        input->Update(0.0f);

        scene->SetCameraApplier(nullptr);
        camera = new cCameraObject("camera", scene->GetRoot());
        SetSceneCamera(camera->GetCamera());
    }
    void TearDown() override
    {
        SetWidgetSoundPlayer(nullptr);
        GraphicsTest::TearDown();
    }

    platform::gpu::Device& Device() { return GetDevice(); }

    // ---- Content ----
    // The files written into the bench's folder become resources.
    void Mount() { cResourceManager::GetInstance()->Mount(folder.Path()); }
    // ---- Objects ----
    // Places an object's local translation.
    static void Place(cObject* o, float x, float y, float z = 0)
    {
        matrix m;
        const float t[3] = {x, y, z};
        MatrixTranslation(m, t);
        o->GetTransform().SetLocal(m);
        o->RefreshTransforms();
    }
    // An object of a factory type under parent (the root by default), with a
    // model, at (x, y).
    template <class T>
    T* Make(const std::string& type, const std::string& name, const std::string& model, float x, float y,
            cObject* parent = nullptr)
    {
        cObject* o = scene->CreateObject(type, name, parent ? parent : scene->GetRoot());
        T* typed = dynamic_cast<T*>(o);
        EXPECT_NE(typed, nullptr) << type;
        if (!model.empty())
            o->SetModel(model);
        Place(o, x, y);
        return typed;
    }

    // ---- Input and frames ----
    // The pointer at world (x, y).
    void MoveTo(float x, float y) { script.MouseMove(int(x), int(768 - y)); }
    void Button(bool down) { script.MouseButton(0, down); }

    void Frame(float dt = 1.0f / 60.0f)
    {
        clock.Advance(dt);
        input->Update(dt);
        scene->ProcessInput();
        scene->Update(dt);
    }
    // A click where the pointer is: pressed for a frame, then released, and
    // a frame more (the release reaches the widgets one frame after it is read).
    void Click()
    {
        Button(true);
        Frame();
        Button(false);
        Frame();
        Frame();
    }
    // The pointer at world (x, y) for a frame, then a click there.
    void ClickAt(float x, float y)
    {
        MoveTo(x, y);
        Frame();
        Click();
    }
    // A click in the middle of the control's visual box, through the mouse.
    void ClickOn(cObject* control)
    {
        ASSERT_NE(control, nullptr);
        const matrix& w = control->GetTransform().GetWorld();
        const float* b = control->GetBoundingBox();
        ClickAt(w.m[3][0] + (b[0] + b[3]) / 2, w.m[3][1] + (b[1] + b[4]) / 2);
    }
    // A key pressed alone: down for one frame, then up.
    void Press(std::uint8_t k)
    {
        script.Key(k, true);
        Frame();
        script.Key(k, false);
        Frame();
    }
    // A key typed alone: down with its text for one frame, then up.
    void Type(std::uint8_t k, const char* text)
    {
        script.TypeKey(k, text);
        Frame();
        script.Key(k, false);
        Frame();
    }

    cInputManager* input = nullptr;
    cSceneManager* scene = nullptr;
    cCameraObject* camera = nullptr;
    platform::InputEventScript script;
    ManualClock clock;
    TempDir folder{"rqx-scene"};
};

}
