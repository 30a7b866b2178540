#pragma once
// Shared pieces of the input manager's tests: a focused application without a
// display, scripted window events, and a main loop driven frame by frame.

#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "engine/app/cGameInterface.h"
#include "engine/app/cWin32Application.h"
#include "engine/core/Singletone.h"
#include "engine/input/cInputManager.h"
#include "engine/input/cMouseEventThread.h"
#include "platform/input/InputEventScript.h"
#include "platform/window/WindowMessages.h"
#include "support/window_messages.h"

using kit::Message;

// The input manager on an application that has the focus, with the pointer
// over a client area of 800 x 600 at (100, 100).
class InputManagerFixture : public ::testing::Test {
protected:
    cWin32Application* app = nullptr;
    cInputManager* input = nullptr;
    platform::InputEventScript script;

    void SetUp() override
    {
        app = cWin32Application::GetInstance();
        app->WindowProc(Message(platform::WindowMessage::ActivateApp, 1));
        input = cInputManager::GetInstance();
        ASSERT_TRUE(input->Init(false));
        script.ClientSize(800, 600);
        script.PointerEnter();
        script.MouseMove(100, 100);
        input->Update(0.0f);
    }
    void TearDown() override { DeleteAllSingletons(); }

    bool Down(int slot, int i) const { return input->IsDown(slot, i); }
    bool Pressed(int slot, int i) const { return input->IsPressed(slot, i); }
    bool Released(int slot, int i) const { return input->IsReleased(slot, i); }
    std::u16string Typed()
    {
        std::u16string s = u"stale";
        input->GetTypedText(s);
        return s;
    }
};

// A message queue the test fills; Wait runs the test's "while away" step.
class ScriptedMessages : public kit::MessageQueue {
public:
    std::function<void()> onWait;

    void Wait() override
    {
        if (onWait) {
            auto step = std::move(onWait);
            onWait = nullptr;
            step();
        }
        if (queue.empty()) // nothing would ever come: end the loop
            queue.push_back(Message(platform::WindowMessage::Quit));
    }
    void PostQuit(int code) override { queue.push_back(Message(platform::WindowMessage::Quit, code)); }
};

// A game whose update samples input and then runs the test's step for that
// frame (numbered from 1); the step's false ends the loop.
class FrameGame : public cGameInterface {
public:
    std::function<bool(int)> onFrame;
    int frame = 0;

    bool CheckDevice() override { return true; }
    bool Update(float dt) override
    {
        cInputManager::GetInstance()->Update(dt);
        return onFrame(++frame) && frame < 50;
    }
    void Render() override {}
};
