#pragma once
// The menus' test bench: the widget bench plus scenes written as XML into the
// mounted folder, a cursor manager that records nothing, and a click on a
// control through the mouse, as a player makes it.
#include "tests/engine/gui/widget_support.h"

#include <string>

#include "engine/core/cConfigManager.h"
#include "engine/gui/cCursorManager.h"
#include "engine/scene/cSceneResource.h"
#include "engine/forms/cEditBoxForm.h"
#include "engine/forms/cMessageBoxes.h"
#include "engine/forms/cOkBox.h"
#include "engine/forms/cProfile.h"
#include "engine/forms/cProfileManager.h"
#include "engine/forms/cYesNoBox.h"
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

    using WidgetTest::Click;
    // The pointer over the control, pressed and released: what reaches it
    // depends on who holds the input and on whether it is enabled.
    void Click(cObject* control) { ClickOn(control); }

    // The three shared boxes from scenes without state motions (they open
    // and close in one update each), created and attached; profiles in a
    // folder of their own, none yet. The buttons lie apart, around y 100.
    void SetUpBoxesAndProfiles()
    {
        WriteScene("edit_box", R"(<object name="window_profile_small_q"><text name="text_title"/>
            <text name="text_window"/><editbox name="edit_box" max_length="22"/>
            <button name="ok" model="knob" local="1 0 0 0 1 0 0 0 1 400 100 0"/>
            <button name="cancel" model="knob" local="1 0 0 0 1 0 0 0 1 500 100 0"/></object>)");
        WriteScene("mb_yn", R"(<object name="window_profile_small"><text name="text_title"/><text name="text_window"/>
            <button name="yes" model="knob" local="1 0 0 0 1 0 0 0 1 400 100 0"/>
            <button name="no" model="knob" local="1 0 0 0 1 0 0 0 1 500 100 0"/></object>)");
        WriteScene("mb_ok", R"(<object name="window_profile_small"><text name="text_title"/><text name="text_window"/>
            <button name="ok" model="knob" local="1 0 0 0 1 0 0 0 1 450 100 0"/></object>)");
        config->SetValue("engine_directory", m_profiles.Path());
        cProfileManager::GetInstance()->Init(+[]() { return new cProfile; }, 17);
    }
    void CreateBoxes()
    {
        cMessageBoxes::Create();
        Frame();
    }

    // The open box's controls; an answer is a click on one of them.
    cObject* EditBoxControl(const std::string& name)
    {
        return cMessageBoxes::GetEditBox()->FindByPath("window_profile_small_q/" + name);
    }
    cObject* YesNoControl(const std::string& name)
    {
        return cMessageBoxes::GetYesNoBox()->FindByPath("window_profile_small/" + name);
    }
    cObject* OkControl(const std::string& name)
    {
        return cMessageBoxes::GetOkBox()->FindByPath("window_profile_small/" + name);
    }
    // Which boxes are open (appearing or working): "e", "y", "o" in that order.
    std::string OpenBoxes()
    {
        std::string open;
        auto isOpen = [](cForm* f) { return f && (f->GetState() == cForm::Appear || f->GetState() == cForm::Working); };
        if (isOpen(cMessageBoxes::GetEditBox()))
            open += "e";
        if (isOpen(cMessageBoxes::GetYesNoBox()))
            open += "y";
        if (isOpen(cMessageBoxes::GetOkBox()))
            open += "o";
        return open;
    }
    std::string EditText()
    {
        std::string text;
        cMessageBoxes::GetEditBox()->GetEditText(text);
        return text;
    }

    static std::vector<std::u16string> Names()
    {
        std::vector<std::u16string> names;
        cProfileManager::GetInstance()->GetProfileNames(names);
        return names;
    }
    static std::u16string Current() { return cProfileManager::GetInstance()->GetCurrentProfileName(); }

    cConfigManager* config = nullptr;
    kit::TempDir m_scenes{"rqx-menus"};
    kit::TempDir m_profiles{"rqx-menus-profiles"};
};

}
