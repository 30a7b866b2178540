#pragma once
// The rooms on the real window with the panel, as the game shows them: the
// panel's OpenGL bench with the game's panel and the location loader, and
// the room named once it has come and is at work.

#include <memory>
#include <string>
#include <vector>

#include "game/location/cLocationForm.h"
#include "game/location/cLocationLoader.h"
#include "game/panel/cGamePanel.h"
#include "tests/game/panel/panel_gl_support.h"

namespace locationtest {

class RoomsGlTest : public paneltest::PanelGlTest {
protected:
    RoomsGlTest(const char* className, std::vector<const char*> textResources)
        : PanelGlTest(className, std::move(textResources))
    {
    }

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PanelGlTest::SetUp());
        panel = new cGamePanel(nullptr);
        loader = std::make_unique<cLocationLoader>();
    }
    void TearDown() override
    {
        loader.reset();
        if (cLocationInterface* current = cLocationInterface::sCurrent.Get())
            delete current->GetForm();
        delete panel;
        PanelGlTest::TearDown();
    }

    // The location named, come and at work with its panel (its pictures
    // up, its page turned, its fades done): what a player sees once a room
    // has come; null until then. (The sounds it waits for are not awaited:
    // the sound device plays them out on the wall clock.)
    cLocationForm* Shown(const std::string& name) const
    {
        auto* room = dynamic_cast<cLocationForm*>(cLocationInterface::sCurrent.Get());
        if (!room || room->GetLocationName() != name || room->GetState() != cForm::Working || !room->GetFades().empty())
            return nullptr;
        if (panel->GetState() != cForm::Working || panel->IsFormMotionPlaying("start"))
            return nullptr;
        return room;
    }

    cGamePanel* panel = nullptr;
    std::unique_ptr<cLocationLoader> loader;
};

} // namespace locationtest
