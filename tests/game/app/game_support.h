#pragma once
// The game tests' set-up: a folder of the test's own (removed at the end),
// the hidden application of the class name given, the graphics device at
// 1024 x 768 in a window, and the text manager made before any root is read,
// as game main does.

#include <string>

#include "tests/engine/render/render_gl_support.h"
#include "engine/resources/cResourceManager.h"
#include "engine/text/cTextManager.h"
#include "support/temp_dir.h"

namespace gametest {

class GameTest : public rendertest::GlGraphicsTest {
protected:
    explicit GameTest(const char* className) : m_className(className) {}

    void SetUp() override
    {
        ASSERT_TRUE(CreateHiddenApplication(m_className, "Loading..."));
        CreateDevice(rendertest::Windowed(1024, 768));
        cTextManager::GetInstance();
    }

    // Writes a file below the test's folder.
    void Write(const std::string& relative, const std::string& text) const { m_dir.Write(relative, text); }

    kit::TempDir m_dir{"rqx-game"};
    const std::string folder = m_dir.Path();

private:
    const char* m_className;
};

}
