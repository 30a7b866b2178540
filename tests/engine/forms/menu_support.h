#pragma once
// The menus' test bench: the widget bench plus scenes written as XML into the
// mounted folder, a cursor manager that records nothing, and helpers that
// click a control by raising its event.
#include "widget_support.h"

#include <string>

#include "engine/core/cConfigManager.h"
#include "engine/gui/cCursorManager.h"
#include "engine/scene/cSceneResource.h"
#include "support/temp_dir.h"

namespace menutest {

using namespace widgettest;

// The window layer's cursor calls, doing nothing.
class QuietCursors : public cCursorManager::SystemCursors {
public:
    cCursorManager::CursorHandle Load(int) override { return nullptr; }
    void Set(cCursorManager::CursorHandle) override {}
    void Show(bool) override {}
    void Destroy(cCursorManager::CursorHandle) override {}
};

class MenuTest : public WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        cCursorManager::GetInstance()->SetSystemCursors(std::make_unique<QuietCursors>());
        config = cConfigManager::GetInstance();
    }

    // A scene resource of that name from the XML of its children; the
    // scenes become resources at MountScenes.
    void WriteScene(const std::string& name, const std::string& body)
    {
        m_scenes.Write("scenes/" + name + ".resource",
                       "<?xml version=\"1.0\"?>\n<resources><resource name=\"" + name +
                           "\" type=\"scene_resource\">" + body + "</resource></resources>");
    }
    void MountScenes() { cResourceManager::GetInstance()->Mount(m_scenes.Path()); }

    // What a click on the control does once it is released over it.
    static void Click(cObject* control)
    {
        ASSERT_NE(control, nullptr);
        control->RaiseEvent(control->GetEventHandler("on_click"));
    }

    cConfigManager* config = nullptr;
    kit::TempDir m_scenes{"rqx-menus"};
};

}
