#pragma once
// The locations' bench: the widget bench (the kit's scene bench: CPU-only
// device, scene manager, scripted input, a camera over the logical screen,
// the application's clock moved by the frames) with the sample's location1
// (its art from contentgen, its scene, scenario and texts from content/) and
// the test's own scenes mounted, and stand-ins for the panel, the
// conversation form, the help window and the map that record what the
// location asks of them.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/app/cWin32Application.h"
#include "engine/core/StringFunctions.h"
#include "engine/forms/cProfileManager.h"
#include "engine/resources/cXmlResource.h"
#include "engine/text/cTextManager.h"
#include "game/core/cGameServices.h"
#include "game/location/cLocationForm.h"
#include "game/objects/GameObjectTypes.h"
#include "support/temp_dir.h"
#include "tests/engine/gui/widget_support.h"
#include "tests/game/location/layout_support.h"

namespace locationtest {

// One object of the tests' scenes: a 200 x 100 quad at (x, y, z) with attributes.
inline std::string Quad(const std::string& name, int x, int y, int z, const std::string& attributes = "",
                        const std::string& children = "")
{
    return "<geometry name=\"" + name + "\" model=\"quad\" " + attributes + " local=\"1 0 0 0 1 0 0 0 1 " +
           std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(z) + "\">" + children + "</geometry>";
}

inline std::string Scene(const std::string& name, const std::string& objects)
{
    return "<resource name=\"" + name + "\" type=\"scene_resource\">" + objects + "</resource>";
}

// The panel as the location sees it: tooltips recorded, an item that can be
// carried, and a form of its own (for "the pointer is over the panel").
class PanelStandIn : public cGamePanelInterface {
public:
    std::vector<std::u16string> tooltips;
    std::string carried;
    bool busy = false;
    bool taken = false;
    int drops = 0;
    cForm* form = nullptr;

    cForm* GetForm() override { return form; }
    void SetTooltip(const std::u16string& text) override { tooltips.push_back(text); }
    const std::string& GetCursorItem() override { return carried; }
    bool IsBusy() override { return busy; }
    bool IsPointerTaken() override { return taken; }
    void DropCarriedItem() override { ++drops; }

    // The inventory the hint walk asks about, and the hints shown.
    std::vector<std::string> inventory;
    struct Hint {
        float position[3];
        std::string item;
    };
    std::vector<Hint> hints;
    bool HasInventoryItem(const std::string& name, int) override
    {
        return std::find(inventory.begin(), inventory.end(), name) != inventory.end();
    }
    void ShowHint(const float position[3], const std::string& item) override
    {
        hints.push_back({{position[0], position[1], position[2]}, item});
    }

    // The location's services: objects put on the cursor and given back
    // (null: all), items added (with or without their flight), objects
    // collected, the decorations shown for a location.
    struct Fly {
        matrix from;
        std::string item;
        int count = 0;
        bool fly = false;
    };
    std::vector<cObject*> cursorObjects;
    std::vector<cObject*> restored;
    std::vector<Fly> flies;
    std::vector<std::string> collected;
    std::vector<std::string> clothes;
    void AddCursorObject(cObject* object) override { cursorObjects.push_back(object); }
    void RestoreObject(cObject* object) override { restored.push_back(object); }
    void StartFlyEffect(const matrix& from, const std::string& item, int count, bool fly) override
    {
        flies.push_back({from, item, count, fly});
    }
    void CollectObject(const std::string& name, const matrix&, cModelController*) override
    {
        collected.push_back(name);
    }
    void ShowClothes(const std::string& location) override { clothes.push_back(location); }

    // The objectives given (1) and solved (2), by name, as the panel keeps
    // them; the newest given; the items combined (the new item's name).
    std::map<std::string, int> aims;
    std::string newestAim;
    std::vector<std::string> combined;
    void AddAim(const std::string& name, const std::u16string&, int) override
    {
        if (aims[name] != 0)
            return;
        aims[name] = 1;
        newestAim = name;
    }
    void SolveAim(const std::string& name) override { aims[name] = 2; }
    // As the panel does: the parts leave the inventory, the new item joins it.
    void CombineItems(const cActionArguments& arguments) override
    {
        for (const auto& [attribute, value] : arguments) {
            if (attribute == "item") {
                combined.push_back(value);
                inventory.push_back(value);
            } else {
                std::erase(inventory, value);
            }
        }
    }
};

class DialogsStandIn : public cDialogManagerInterface {
public:
    bool active = false;
    // "group/name" of each start; "name>replacement" of each change.
    std::vector<std::string> started;
    std::vector<std::string> changes;
    bool IsActive() override { return active; }
    void StartDialog(const std::string& group, const std::string& name) override
    {
        started.push_back(group + "/" + name);
    }
    void ChangeDialog(const std::string& name, const std::string& replacement) override
    {
        changes.push_back(name + ">" + replacement);
    }
};

class MapStandIn : public cMapFormInterface {
public:
    cForm* form = nullptr;
    cForm* GetForm() override { return form; }
};

class LocationBench : public widgettest::WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        // The game's object types, numbered as the game numbers them, before any scene is read.
        RegisterGameObjectTypes();
        WriteTestScenes();
        cResourceManager::GetInstance()->Mount(m_extra.Path());
        ASSERT_NO_FATAL_FAILURE(kit::MountSample());
        cTextManager::GetInstance()->ImportXml(cResourceHandle<cXmlResource>("location1_texts"));
        cGameServices::Panel().Set(&panel);
        cGameServices::Dialogs().Set(&dialogs);
        cGameServices::Map().Set(&map);
    }
    void TearDown() override
    {
        cGameServices::Panel().Clear(&panel);
        cGameServices::Dialogs().Clear(&dialogs);
        cGameServices::Map().Clear(&map);
        WidgetTest::TearDown();
    }

    // Scenes of the test's own, beside location1.
    virtual void WriteTestScenes() {}
    void WriteExtra(const std::string& relative, const std::string& text) { m_extra.Write(relative, text); }

    // A main location of that name in the scene, shown and working.
    cLocationForm* Enter(const std::string& name)
    {
        auto* location = new cLocationForm(name, nullptr);
        location->SetParent(scene->GetRoot(), false);
        location->Show();
        Frame();
        EXPECT_EQ(location->GetState(), cForm::Working) << name;
        return location;
    }

    // A press of the left button at world (x, y) for a frame, then released
    // (the release is read a frame late: one frame more).
    void ClickAt(float x, float y, float dt = 1.0f / 60.0f)
    {
        MoveTo(x, y);
        Button(true);
        Frame(dt);
        Button(false);
        Frame(dt);
        Frame(dt);
    }
    // The middle of what a player sees of an object's picture, in world
    // units (the middle of its box when it has no picture).
    static void Centre(cObject* o, float& x, float& y) { layouttest::SeenMiddle(o, x, y); }
    void ClickOn(cObject* o, float dt = 1.0f / 60.0f)
    {
        float x, y;
        Centre(o, x, y);
        ClickAt(x, y, dt);
    }
    static float Alpha(cObject* o) { return o->GetTransform().GetLocalColor().a; }

    PanelStandIn panel;
    DialogsStandIn dialogs;
    MapStandIn map;
    kit::TempDir m_extra{"rqx-location-extra"};
};

}
