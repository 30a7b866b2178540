#pragma once
// The widgets' bench on OpenGL: the device of 1024 x 768 in the window of a
// hidden application, the graphics kinds and widget types registered, the
// scene manager with a camera object over the logical screen at its root;
// and the frame loop the real window runs with input pushed through its
// queue (input sampled, the input pass, the update with a fixed step, the
// scene drawn when asked), the test's step after each frame; and a frame of
// the scene read back.

#include <gtest/gtest.h>

#include <functional>

#include "engine/app/cGameInterface.h"
#include "engine/graphics/GraphicsResourceKinds.h"
#include "engine/gui/WidgetTypes.h"
#include "engine/input/cInputManager.h"
#include "engine/resources/cResourceManager.h"
#include "engine/scene/cCameraObject.h"
#include "engine/scene/cSceneManager.h"
#include "support/graphics_device.h"

namespace widgettest {

class GlWidgetTest : public kit::GlGraphicsTest {
protected:
    GlWidgetTest(const char* className, const char* title) : m_className(className), m_title(title) {}

    void SetUp() override
    {
        ASSERT_TRUE(CreateHiddenApplication(m_className, m_title));
        cGraphics* g = CreateGl(kit::Windowed(1024, 768));
        ASSERT_NE(cGraphics::GetDevice(), nullptr);
        const int screen[4] = {0, 0, 1024, 768};
        g->SetScreenRect(screen);
        RegisterGraphicsResourceKinds(*cResourceManager::GetInstance());
        RegisterWidgetTypes();
        scene = cSceneManager::GetInstance();
        camera = new cCameraObject("camera", scene->GetRoot());
        kit::SetSceneCamera(camera->GetCamera());
    }

    // One render pass of the scene into the back buffer (cleared to black),
    // then whatever drawOver draws over it (the game's pointer), read back.
    platform::gpu::Image RenderFrame(const std::function<void()>& drawOver = nullptr)
    {
        cGraphics* g = cGraphics::GetInstance();
        g->BeginFrame();
        cGraphics::Clear(0xFF000000);
        scene->Render();
        if (drawOver)
            drawOver();
        platform::gpu::Image pixels;
        const auto back = cGraphics::GetBackBuffer();
        EXPECT_TRUE(back);
        if (back) {
            EXPECT_EQ(cGraphics::GetDevice()->ReadSurface(*back, pixels), platform::gpu::Result::Ok);
        }
        g->EndFrame();
        return pixels;
    }

    cSceneManager* scene = nullptr;
    cCameraObject* camera = nullptr;

private:
    const char* m_className;
    const char* m_title;
};

// A frame of step seconds whatever the clock says; onFrame(frame number,
// from 1) runs after each and ends the loop by returning false, as does
// reaching maxFrames.
class SceneLoop : public cGameInterface {
public:
    SceneLoop(float step, int maxFrames, bool draw) : m_step(step), m_maxFrames(maxFrames), m_draw(draw) {}

    std::function<bool(int)> onFrame;
    int frame = 0;

    bool CheckDevice() override { return true; }
    bool Update(float) override
    {
        cInputManager::GetInstance()->Update(m_step);
        cSceneManager::GetInstance()->ProcessInput();
        cSceneManager::GetInstance()->Update(m_step);
        return onFrame(++frame) && frame < m_maxFrames;
    }
    void Render() override
    {
        if (!m_draw)
            return;
        cGraphics* g = cGraphics::GetInstance();
        g->BeginFrame();
        cSceneManager::GetInstance()->Render();
        g->EndFrame();
    }

private:
    float m_step;
    int m_maxFrames;
    bool m_draw;
};

}
