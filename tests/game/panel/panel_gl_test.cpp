// The panel on OpenGL in front of a room, driven through the real window's
// SDL event queue: a key flies into the first slot and is read back there; a
// click on the slot carries it, and it is read back beside the cursor with
// its name over it; the objectives board is opened and read back over the
// room. The frames are kept in the build tree (frames/panel_*.png).
#include <gtest/gtest.h>

#include "engine/app/cWin32Application.h"
#include "game/panel/cGamePanel.h"
#include "tests/game/panel/panel_gl_support.h"
#include "platform/gpu/ImageDecode.h"
#include "platform/input/InputEventScript.h"
#include "tools/contentgen/Drawing.h"
#include "tools/contentgen/ModelWriter.h"

namespace {

using namespace paneltest;
using platform::gpu::Image;

// A room for the panel to lie over: a blue-grey wall with a warm floor.
Image Room()
{
    Image img(256, 192, 0);
    for (uint32_t y = 0; y < img.height; ++y)
        for (uint32_t x = 0; x < img.width; ++x)
            img.At(x, y) = y < 120 ? contentgen::Argb(0xFF, 0x50 + x / 8, 0x64, 0x80) : 0xFF8A6A48;
    return img;
}

class PanelGl : public PanelGlTest {
protected:
    PanelGl() : PanelGlTest("PanelGlTest") {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PanelGlTest::SetUp());
        std::string png;
        ASSERT_TRUE(platform::gpu::EncodePng(Room(), true, png));
        room.Write("room.png", png);
        contentgen::ModelDesc wall = contentgen::TexturedQuad(0, 0, 1024, 768, 0, {"room"});
        wall.shaderName = "sample_textured";
        room.Write("room.model", contentgen::WriteModel(wall));
        cResourceManager::GetInstance()->Mount(room.Path());
    }

    kit::TempDir room{"rqx-panel-gl-room"};
};

TEST_F(PanelGl, AKeyFliesIntoItsSlotIsCarriedBesideTheCursorAndTheObjectivesOpenOverTheRoom)
{
    cObject* wall = scene->CreateObject("geometry", "room", scene->GetRoot());
    wall->SetModel("room");
    auto* panel = new cGamePanel(nullptr);
    platform::InputEventScript sdl(platform::InputEventScript::Target::SdlQueue);
    sdl.MouseMove(600, 300);
    ASSERT_TRUE(sdl.Ok());

    // The slot of place 0 is centred at (282, 62): window (282, 706).
    Image landed, carried, board;
    widgettest::SceneLoop game(0.05f, 400, false);
    int at = 0;
    bool movedOn = false;
    game.onFrame = [&](int frame) {
        switch (at) {
        case 0: {  // the game shows the panel in front of the room
            if (frame < 2)
                return true;
            panel->Show();
            panel->ShowClothes("location1");
            panel->SetFormWorldZ(-1000.0f);
            matrix from;
            MatrixTranslation(from, vector3(600, 450, 0));
            panel->StartFlyEffect(from, "key", 1, true);
            panel->AddAim("find_key", u"Find the key to the workshop door", 0);
            panel->AddAim("build_clockwork", u"Fit the mainspring to the gear", 0);
            ++at;
            return true;
        }
        case 1:  // landed: the key shows in its slot
            if (panel->IsAnySlotFlying() || panel->GetState() != cForm::Working)
                return true;
            landed = Frame("landed");
            sdl.MouseMove(282, 706);
            ++at;
            return true;
        case 2:
            sdl.MouseButton(0, true);
            ++at;
            return true;
        case 3:
            sdl.MouseButton(0, false);
            sdl.MouseMove(600, 400);
            ++at;
            return true;
        case 4:
            // The frame that reports the release still has the cursor where
            // the button came up (a click is judged there); the next one
            // follows the pointer.
            if (!movedOn) {
                movedOn = true;
                return true;
            }
            EXPECT_EQ(panel->GetCursorItem(), "key");
            panel->SetTooltip(u"Workshop door");
            carried = Frame("carried");
            sdl.MouseButton(1, true);  // a right press drops it
            ++at;
            return true;
        case 5:
            sdl.MouseButton(1, false);
            EXPECT_EQ(panel->GetCursorItem(), "");
            panel->SetTooltip(u"");
            sdl.MouseMove(924, 678);  // the objectives button
            ++at;
            return true;
        case 6:
            sdl.MouseButton(0, true);
            ++at;
            return true;
        case 7:
            sdl.MouseButton(0, false);
            ++at;
            return true;
        case 8:
            if (!panel->IsObjectivesOpen() || panel->FindChild("objectives")->IsAnimating())
                return true;
            board = Frame("objectives");
            return false;
        }
        return false;
    };
    cWin32Application::GetInstance()->Run(&game);
    ASSERT_EQ(at, 8) << "the flow stopped early";

    // The key lies in slot 0 (window x 246..318, y 670..742), not in slot 1.
    EXPECT_GT(Count(landed, 250, 676, 314, 736, IsBrass), 300) << "the key in its slot";
    EXPECT_LT(Count(landed, 334, 676, 398, 736, IsBrass), 20) << "the next slot is empty";
    // Carried: centred 30 right of and 40 below the cursor (600, 400 in the window).
    EXPECT_GT(Count(carried, 600, 410, 660, 470, IsBrass), 300) << "the key beside the cursor";
    // The tooltip's white letters at the cursor.
    auto white = [](uint32_t c) { return Red(c) > 0xE0 && Green(c) > 0xE0 && Blue(c) > 0xE0; };
    EXPECT_GT(Count(carried, 600, 360, 760, 400, white), 100) << "the tooltip's text";
    // The board over the room: dark leather where the wall was, with the
    // two objectives' cream lines on it.
    auto leather = [](uint32_t c) { return Red(c) < 0x50 && Green(c) < 0x50 && Blue(c) < 0x40; };
    EXPECT_GT(Count(board, 280, 396, 740, 412, leather), 4000) << "the board covers the wall";
    auto cream = [](uint32_t c) { return Red(c) > 0xC0 && Green(c) > 0xB0 && Blue(c) > 0x80; };
    EXPECT_GT(Count(board, 300, 414, 700, 444, cream), 100) << "the first line is written";
    EXPECT_GT(Count(board, 300, 458, 700, 488, cream), 100) << "the second line is written";
    delete panel;
}

}
