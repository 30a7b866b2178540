// The observatory with the panel on the real window: the panel comes up
// with the room and the help's note points at the crank, legible and beside
// it; while the note is up the pointer, moved through SDL's event queue,
// still names the telescope; the crank (above the panel's bar) is clicked
// past the note and rides on the cursor. The frames are kept in the build
// tree (frames/panel_location3_note.png, panel_location3_named.png,
// panel_location3_carrying.png).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

#include "engine/forms/cModalForm.h"
#include "game/location/cLocationForm.h"
#include "game/panel/cGamePanel.h"
#include "game/screens/cHelpManager.h"
#include "platform/input/InputEventScript.h"
#include "tests/game/panel/panel_gl_support.h"

namespace {

using namespace paneltest;
using platform::gpu::Image;

// An object's rectangle in the window (y downwards): its model's box
// scaled and placed as the object is.
struct Rect {
    int x0, y0, x1, y1;
};
Rect WindowRect(cObject* o)
{
    const float* box = o->GetBoundingBox();
    const matrix& w = o->GetTransform().GetWorld();
    const float xa = box[0] * w.m[0][0] + w.m[3][0], xb = box[3] * w.m[0][0] + w.m[3][0];
    const float ya = box[1] * w.m[1][1] + w.m[3][1], yb = box[4] * w.m[1][1] + w.m[3][1];
    return {int(std::min(xa, xb)), int(768 - std::max(ya, yb)), int(std::max(xa, xb)), int(768 - std::min(ya, yb))};
}

class Location3WithPanel : public PanelGlTest {
protected:
    Location3WithPanel() : PanelGlTest("Location3PanelGlTest", {"location3_texts", "screen_texts"}) {}
};

TEST_F(Location3WithPanel, ThePanelComesUpWithTheRoomAndTheCrankRidesOnTheCursor)
{
    auto* panel = new cGamePanel(nullptr);
    // The game's help window, which the room's first step shows at the crank.
    auto* help = new cHelpManager(scene->GetRoot());
    auto* location = new cLocationForm("location3", nullptr);
    location->SetParent(scene->GetRoot(), false);
    cObject* crank = location->FindObject("crank");
    ASSERT_NE(crank, nullptr);
    int crankX, crankY, telescopeX, telescopeY;
    WindowCentre(crank, crankX, crankY);
    WindowCentre(location->FindObject("telescope"), telescopeX, telescopeY);
    // The bar's top edge in the window (768 - 128).
    EXPECT_LT(crankY, 640) << "the crank lies above the panel";

    platform::InputEventScript sdl(platform::InputEventScript::Target::SdlQueue);
    sdl.MouseMove(20, 20);
    ASSERT_TRUE(sdl.Ok());
    Image note, named, carrying;
    Rect body{};
    std::u16string nameUnderNote;
    bool noteUpWhileNamed = false;
    int at = 0, waited = 0;
    RunFrames(400, [&] {
        switch (at) {
        case 0:
            location->Show();
            ++at;
            return true;
        case 1:  // the room at work, its first step showing the note on the crank
            if (location->GetState() != cForm::Working || panel->GetState() != cForm::Working || !help->IsActive() ||
                help->GetWindow()->GetState() != cForm::Working || ++waited < 15)
                return true;
            note = Frame("location3_note");
            body = WindowRect(help->GetWindow()->FindByPath("note"));
            sdl.MouseMove(telescopeX, telescopeY);
            waited = 0;
            ++at;
            return true;
        case 2:  // the note still up, the pointer on the telescope names it
            if (++waited < 4)
                return true;
            nameUnderNote = panel->IsTooltipShown() ? panel->GetTooltipText() : u"(none)";
            noteUpWhileNamed = help->IsActive();
            named = Frame("location3_named");
            sdl.MouseMove(crankX, crankY);
            sdl.MouseButton(0, true);
            at = 10;
            return true;
        case 10:
            sdl.MouseButton(0, false);
            at = 3;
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
    // The note "Look here!" reads well on its own ground, and stands clear of
    // the crank it points at, whose click went past it.
    // The letters in the middle of the note, clear of its rim.
    const int insetX = (body.x1 - body.x0) / 8, insetY = (body.y1 - body.y0) / 5;
    const Rect text{body.x0 + insetX, body.y0 + insetY, body.x1 - insetX, body.y1 - insetY};
    EXPECT_GT(text.x1 - text.x0, 60) << "the note's size";
    EXPECT_GE(TextContrast(note, text.x0, text.y0, text.x1, text.y1), 4.5) << "the note's letters at (" << text.x0 << ", " << text.y0 << ")";
    const Rect lever = WindowRect(crank);
    EXPECT_TRUE(body.x1 <= lever.x0 || lever.x1 <= body.x0 || body.y1 <= lever.y0 || lever.y1 <= body.y0)
        << "the note (" << body.x0 << ", " << body.y0 << ")-(" << body.x1 << ", " << body.y1 << ") over the crank ("
        << lever.x0 << ", " << lever.y0 << ")-(" << lever.x1 << ", " << lever.y1 << ")";
    EXPECT_FALSE(help->IsActive()) << "the click on the crank closed the note";
    // Under the note the room still names what the pointer rests on: the
    // tooltip is drawn beside the pointer (its white letters), as it is
    // not in the note's frame with the pointer in the corner.
    EXPECT_TRUE(noteUpWhileNamed);
    EXPECT_EQ(nameUnderNote, u"Telescope");
    const auto letter = [](uint32_t c) { return Red(c) > 0xE8 && Green(c) > 0xE8 && Blue(c) > 0xE8; };
    const vector3 tip = cGamePanel::TooltipPlace(float(telescopeX), float(768 - telescopeY), 100.0f);
    const int tipX = int(tip.x), tipY = 768 - int(tip.y);
    EXPECT_GT(Count(named, tipX - 20, tipY - 40, tipX + 140, tipY + 40, letter),
              Count(note, tipX - 20, tipY - 40, tipX + 140, tipY + 40, letter) + 40)
        << "the tooltip's letters near (" << tipX << ", " << tipY << ")";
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
