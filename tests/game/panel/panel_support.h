#pragma once
// The panel's test bench on the CPU-only device: the widget bench (scripted
// input, frames that move the application's clock, a camera over the
// logical screen),
// the game's object types, the sample's panel ("gamepanel" with its
// pictures, the items' models, the panel's texts and the tooltip font) in a
// folder of the test's own, a player's progress, and the panel itself.
//
// Places are the sample scene's: the panel at the screen's bottom, the slot
// of place k centred at (282 + 84 k, 62).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/cConfigManager.h"
#include "engine/graphics/cFontResource.h"
#include "engine/graphics/cGraphicsText.h"
#include "tests/engine/gui/widget_support.h"
#include "engine/resources/cXmlResource.h"
#include "engine/text/cTextManager.h"
#include "game/core/cGameProgress.h"
#include "game/core/cGameServices.h"
#include "game/objects/GameObjectTypes.h"
#include "game/objects/cInventory.h"
#include "game/objects/cLight.h"
#include "game/panel/cGamePanel.h"
#include "support/temp_dir.h"

namespace paneltest {

// The middle of the panel's buttons and of a slot's place, in world units.
inline vector3 MenuButton() { return {66, 90, 0}; }
inline vector3 RoomButton() { return {66, 36, 0}; }
inline vector3 HintButton() { return {178, 62, 0}; }
inline vector3 AimsButton() { return {924, 90, 0}; }
inline vector3 SlotPlace(int k) { return {282.0f + 84.0f * float(k), 62.0f, 0.0f}; }

// A conversation that runs while the test says so.
class TalkingDialogs : public cDialogManagerInterface {
public:
    bool talking = false;
    bool IsActive() override { return talking; }
};

class PanelTest : public widgettest::WidgetTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(WidgetTest::SetUp());
        // The game's types before any scene is read: numbers 12 to 14.
        RegisterGameObjectTypes();
        cTextManager* texts = cTextManager::GetInstance();
        ASSERT_NO_FATAL_FAILURE(kit::MountSample());
        texts->ImportXml(cResourceHandle<cXmlResource>("panel_texts"));
        cGraphicsText* text = cGraphicsText::GetInstance();
        text->SetLayoutRect(cGraphics::GetInstance()->GetScreenRect());
        text->SetFont(cGamePanel::kTooltipFont, cResourceHandle<cFontResource>("tooltip_22"));
        cConfigManager::GetInstance()->SetValue("engine_directory", profiles.Path());
        progress = std::make_unique<cGameProgress>();
        progress->Reload();
        cGameServices::Dialogs().Set(&dialogs);

        panel = new cGamePanel(nullptr);
        Frame();  // the options window reaches the scene
    }
    void TearDown() override
    {
        cGameServices::Dialogs().Clear(&dialogs);
        WidgetTest::TearDown();
        progress.reset();
    }

    // Shows the panel and runs frames until it works.
    void ShowWorking()
    {
        panel->Show();
        for (int i = 0; i < 60 && panel->GetState() != cForm::Working; ++i)
            Frame(0.05f);
        ASSERT_EQ(panel->GetState(), cForm::Working);
    }
    // Frames of 0.1 s for that many seconds.
    void Run(float seconds)
    {
        for (int i = 0; i < int(seconds * 10 + 0.5f); ++i)
            Frame(0.1f);
    }
    void ClickAt(const vector3& p) { WidgetTest::ClickAt(p.x, p.y); }
    void RightPress()
    {
        script.MouseButton(1, true);
        Frame();
        script.MouseButton(1, false);
        Frame();
    }
    // Items given at once (no flight).
    void Give(const std::string& item, int count = 1) { panel->StartFlyEffect(IdentityMatrix, item, count, false); }
    uint32_t Held(const std::string& item) const
    {
        for (const cInventoryItem& i : progress->inventory)
            if (i.name == item)
                return i.count;
        return 0;
    }
    std::string SlotItem(size_t place) const
    {
        const auto& used = panel->GetUsedSlots();
        return place < used.size() ? used[place]->GetItem() : std::string();
    }
    cObject* Find(const std::string& path) const { return panel->FindByPath(path); }

    kit::TempDir profiles{"rqx-panel-profiles"};
    std::unique_ptr<cGameProgress> progress;
    TalkingDialogs dialogs;
    cGamePanel* panel = nullptr;
};

}
