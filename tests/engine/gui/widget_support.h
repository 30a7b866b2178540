#pragma once
// The widgets' test bench: the CPU-only device of 1024 x 768, the widget
// types in the factory, the input manager fed by scripted events, a camera
// object over the logical screen at the root, quad models and two sounds in
// a mounted folder, and the sounds that widgets play recorded by name.
//
// Positions are in world units of the screen camera (y upwards); Frame runs
// one frame as the game does: input sampled, the input pass, the update.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/cWin32Application.h"
#include "engine/gui/WidgetSupport.h"
#include "engine/gui/WidgetTypes.h"
#include "engine/input/cInputManager.h"
#include "engine/scene/cCameraObject.h"
#include "engine/scene/cSceneManager.h"
#include "engine/sound/cSoundResource.h"
#include "model_support.h"
#include "platform/input/InputEventScript.h"
#include "support/byte_writer.h"
#include "support/graphics_device.h"
#include "support/log_catcher.h"
#include "tools/contentgen/ModelWriter.h"
#include "tools/contentgen/MotionWriter.h"

namespace widgettest {

inline std::vector<std::string>& PlayedSounds()
{
    static std::vector<std::string> played;
    return played;
}

inline void RecordSound(const cSoundHandle& sound)
{
    PlayedSounds().push_back(sound->GetName());
}

// A short, silent 16-bit stereo WAV.
inline std::string SilentWav()
{
    kit::ByteWriter w;
    const uint32_t bytes = 400;
    w.Tag("RIFF").U32(36 + bytes).Tag("WAVE").Tag("fmt ").U32(16).U16(1).U16(2).U32(44100).U32(44100 * 4).U16(4).U16(16);
    w.Tag("data").U32(bytes);
    for (uint32_t i = 0; i < bytes; ++i)
        w.U8(0);
    return std::string(w.bytes.begin(), w.bytes.end());
}

class WidgetTest : public modeltest::NullGraphicsTest {
protected:
    void SetUp() override
    {
        NullGraphicsTest::SetUp();
        RegisterWidgetTypes();
        RegisterSoundKind(cResourceManager::GetInstance());
        PlayedSounds().clear();
        // The scene manager first: it registers the motion files' kind.
        scene = cSceneManager::GetInstance();
        SetWidgetSoundPlayer(&RecordSound);
        // 200 x 100 units from the model's origin; a 50 x 20 knob.
        m_folder.Write("quad.model", contentgen::WriteModel(contentgen::TexturedQuad(0, 0, 200, 100, 0, {""})));
        m_folder.Write("knob.model", contentgen::WriteModel(contentgen::TexturedQuad(0, 0, 50, 20, 0, {""})));
        m_folder.Write("track.model", contentgen::WriteModel(contentgen::TexturedQuad(0, 0, 225, 20, 0, {""})));
        // A page of the whole screen with one empty texture slot (for a
        // render target) and a one-second texture clip "turn" that stays on
        // its one frame.
        m_folder.Write("page.model", contentgen::WriteModel(contentgen::ScreenPage({{"turn", {0, 0, 1.0f, false}}})));
        m_folder.Write("button_click.wav", SilentWav());
        m_folder.Write("typing.wav", SilentWav());
        // White throughout: two colour keys a second apart.
        m_folder.Write("fade.motion", contentgen::WriteMotion(contentgen::WhiteFade({1, 1})));
        Mount();

        platform::WindowMessage focus;
        focus.type = platform::WindowMessage::ActivateApp;
        focus.param = 1;
        cWin32Application::GetInstance()->WindowProc(focus);
        input = cInputManager::GetInstance();
        ASSERT_TRUE(input->Init(false));
        script.ClientSize(1024, 768);
        script.PointerEnter();
        script.MouseMove(1000, 10);
        input->Update(0.0f);

        scene->SetCameraApplier(nullptr);
        camera = new cCameraObject("camera", scene->GetRoot());
        ScreenCamera(camera->GetCamera());
    }
    void TearDown() override
    {
        SetWidgetSoundPlayer(nullptr);
        NullGraphicsTest::TearDown();
    }

    static void ScreenCamera(cCamera& c) { kit::SetSceneCamera(c); }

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

    // The pointer at world (x, y).
    void MoveTo(float x, float y) { script.MouseMove(int(x), int(768 - y)); }
    void Button(bool down) { script.MouseButton(0, down); }

    void Frame(float dt = 1.0f / 60.0f)
    {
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
};

// Counts the calls of an object's event.
struct EventCounter {
    int count = 0;
    cObject* last = nullptr;
    cObjectHandler Handler()
    {
        return cObjectHandler(new cFunctionObjectDelegate<cObject*>([this](cObject* o) {
            ++count;
            last = o;
        }));
    }
};

}
