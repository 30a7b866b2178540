// The observatory with the panel on the real window: the panel comes up
// with the room, the crank (above the panel's bar) is clicked through SDL's
// event queue and rides on the cursor. The frame is kept in the build tree
// (frames/panel_location3_carrying.png).
#include <gtest/gtest.h>

#include <cstdlib>

#include "game/location/cLocationForm.h"
#include "game/panel/cGamePanel.h"
#include "platform/input/InputEventScript.h"
#include "tests/game/panel/panel_gl_support.h"

namespace {

using namespace paneltest;
using platform::gpu::Image;

class Location3WithPanel : public PanelGlTest {
protected:
    Location3WithPanel() : PanelGlTest("Location3PanelGlTest", {"location3_texts"}) {}
};

TEST_F(Location3WithPanel, ThePanelComesUpWithTheRoomAndTheCrankRidesOnTheCursor)
{
    auto* panel = new cGamePanel(nullptr);
    auto* location = new cLocationForm("location3", nullptr);
    location->SetParent(scene->GetRoot(), false);
    cObject* crank = location->FindObject("crank");
    ASSERT_NE(crank, nullptr);
    int crankX, crankY;
    WindowCentre(crank, crankX, crankY);
    // The bar's top edge in the window (768 - 128).
    EXPECT_LT(crankY, 640) << "the crank lies above the panel";

    platform::InputEventScript sdl(platform::InputEventScript::Target::SdlQueue);
    sdl.MouseMove(20, 20);
    ASSERT_TRUE(sdl.Ok());
    Image carrying;
    int at = 0, waited = 0;
    RunFrames(400, [&] {
        switch (at) {
        case 0:
            location->Show();
            ++at;
            return true;
        case 1:  // the room at work, past its first step (the note on the crank)
            if (location->GetState() != cForm::Working || location->GetCurrentStateName() != "lowered" ||
                panel->GetState() != cForm::Working || ++waited < 5)
                return true;
            sdl.MouseMove(crankX, crankY);
            sdl.MouseButton(0, true);
            ++at;
            return true;
        case 2:
            sdl.MouseButton(0, false);
            ++at;
            return true;
        case 3:
            if (location->GetCurrentStateName() != "carrying")
                return true;
            sdl.MouseMove(crankX - 100, crankY - 150);
            waited = 0;
            ++at;
            return true;
        case 4:
            if (++waited < 3)
                return true;
            carrying = Frame("location3_carrying");
            return false;
        }
        return false;
    });
    ASSERT_EQ(at, 4) << "the flow stopped early; the state is " << location->GetCurrentStateName();
    ASSERT_EQ(carrying.width, 1024u);
    // The room's first step showed the panel: its golden hint button is drawn.
    EXPECT_TRUE(progress->panelShown);
    EXPECT_GT(Count(carrying, 140, 670, 220, 750, IsBrass), 300) << "the panel's hint button";
    // The crank left its place on the floor with the cursor.
    int carriedX, carriedY;
    WindowCentre(crank, carriedX, carriedY);
    EXPECT_GT(std::abs(carriedX - crankX) + std::abs(carriedY - crankY), 100);
    delete panel;
}

}
