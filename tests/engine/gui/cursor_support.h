#pragma once
// The mouse of the cursor tests: the application activated, the input
// manager started and the pointer inside a 1024 x 768 client at a point.

#include <gtest/gtest.h>

#include "engine/app/cWin32Application.h"
#include "engine/input/cInputManager.h"
#include "platform/input/InputEventScript.h"
#include "platform/window/Window.h"
#include "support/window_messages.h"

namespace cursortest {

// Call under ASSERT_NO_FATAL_FAILURE.
inline void PointerAt(int x, int y)
{
    cWin32Application::GetInstance()->WindowProc(kit::Message(platform::WindowMessage::ActivateApp, 1));
    cInputManager* input = cInputManager::GetInstance();
    ASSERT_TRUE(input->Init(false));
    platform::InputEventScript script;
    script.ClientSize(1024, 768);
    script.PointerEnter();
    script.MouseMove(x, y);
    input->Update(0.0f);
}

}
