// Each room on the real window with its panel, as a player meets it: the
// pointer, moved through SDL's queue to the middle of each thing's drawing,
// brings up that thing's own name; each thing that opens a close-up, clicked
// there, opens it over the room, and its close button (or a click beside it)
// closes it again. The room and every close-up are read back and kept as
// frames/layout_<name>.png to be looked at.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/gpu/Screenshot.h"
#include "platform/input/InputEventScript.h"
#include "tests/game/location/layout_support.h"
#include "tests/game/location/rooms_gl_support.h"

namespace {

using platform::gpu::Image;

// A thing of the room and the close-up its click opens; before, what a
// player has done first: a thing clicked (the drawer pulled out), or what
// the search played elsewhere leaves (the index card in place of the card
// index).
struct CloseUp {
    const char* thing;
    const char* name;
    const char* click = nullptr;
    const char* found = nullptr;
    const char* gone = nullptr;
};

struct Room {
    const char* name;
    std::vector<CloseUp> closeUps;
};

const Room kRooms[] = {
    {"location1",
     {{"satchel", "location1_bag"},
      {"tool_chest", "location1_chest"},
      {"strongbox", "location1_strongbox"},
      {"telephone", "location1_phone"},
      {"toolbox", "location1_box"},
      {"drawer", "location1_drawer", "drawer_front"}}},
    {"location2",
     {{"portrait", "location2_portrait"},
      {"monitor", "location2_computer"},
      {"reading_case", "location2_reading_case"},
      {"archive_terminal", "location2_terminal"},
      {"wall_safe", "location2_safe"},
      {"organ", "location2_organ"},
      {"card", "location2_card", nullptr, "card", "cardbox"}}},
    {"location3",
     {{"statue", "location3_statue"},
      {"picture", "location3_picture"},
      {"triangles", "location3_triangles"},
      {"tower", "location3_tower"},
      {"faces", "location3_faces"},
      {"scope_tube", "location3_periscope"}}},
    {"location4",
     {{"board", "location4_connectors"},
      {"fusebox", "location4_wire"},
      {"vent", "location4_fan"},
      {"panel", "location4_device"},
      {"plate", "location4_fingers"},
      {"stone", "location4_hammer"},
      {"dirty_key", "location4_key"},
      {"padlock", "location4_lock"}}},
    {"location5",
     {{"skull", "location5_skull"},
      {"platens", "location5_platens"},
      {"flute", "location5_tube"},
      {"glass", "location5_glass"},
      {"globe_stand", "location5_globe"}}},
};

class LayoutGl : public locationtest::RoomsGlTest, public ::testing::WithParamInterface<Room> {
protected:
    LayoutGl()
        : RoomsGlTest("LayoutGlTest", {"location1_texts", "location2_texts", "location3_texts", "location4_texts",
                                       "location5_texts"})
    {
    }

    // The window point (y downwards) of the middle of what a player sees of
    // the object.
    static std::array<int, 2> Middle(cObject* object)
    {
        float x = 0, y = 0;
        layouttest::SeenMiddle(object, x, y);
        return {int(x), 768 - int(y)};
    }

    void Keep(const Image& frame, const std::string& name)
    {
        std::filesystem::create_directories(RQX_BINARY_DIR "/frames");
        EXPECT_TRUE(platform::gpu::SavePng(frame, RQX_BINARY_DIR "/frames/layout_" + name + ".png"));
    }
};

TEST_P(LayoutGl, EachThingIsNamedWhereItIsDrawnAndOpensItsCloseUpThere)
{
    const Room& room = GetParam();
    loader->StartLoader(room.name, false);
    loader->Wait();
    platform::InputEventScript sdl(platform::InputEventScript::Target::SdlQueue);
    // The steps, one after the other, each waiting for what it needs.
    enum Step { Arrive, Hover, Named, Before, Open, Opened, Close, Closed, Done };
    Step step = Arrive;
    std::vector<cObject*> hovered;  // the room's shown things, named one by one
    size_t thing = 0, closeUp = 0;
    int frames = 0;
    std::array<int, 2> at{};
    std::vector<std::string> opened;
    bool held = false;  // a button pressed the frame before, let go of now
    auto press = [&](const std::array<int, 2>& point) {
        sdl.MouseMove(point[0], point[1]);
        sdl.MouseButton(0, true);
        held = true;
    };
    RunFrames(3000, [&] {
        loader->Wait();
        if (held) {
            sdl.MouseButton(0, false);
            held = false;
            return true;
        }
        cLocationForm* current = Shown(room.name);
        if (!current)
            return true;
        cLocationForm* open = current->GetOpenSublocation();
        const CloseUp* next = closeUp < room.closeUps.size() ? &room.closeUps[closeUp] : nullptr;
        switch (step) {
        case Arrive:
            Keep(RenderFrame(), room.name);
            for (cObject* o : current->GetClickables())
                if (o->IsVisible() && o->IsEnabled())
                    hovered.push_back(o);
            step = Hover;
            return true;
        case Hover:  // the pointer to the middle of the next thing
            if (thing == hovered.size()) {
                step = Before;
                return true;
            }
            at = Middle(hovered[thing]);
            sdl.MouseMove(at[0], at[1]);
            frames = 0;
            step = Named;
            return true;
        case Named:  // its name comes under the pointer within a few frames
            if (panel->GetTooltipText() != current->GetObjectText(hovered[thing]->GetName()) && ++frames < 5)
                return true;
            EXPECT_EQ(panel->GetTooltipText(), current->GetObjectText(hovered[thing]->GetName()))
                << hovered[thing]->GetName() << " at " << at[0] << ", " << at[1];
            ++thing;
            step = Hover;
            return true;
        case Before:  // what a player has done before the next close-up
            if (!next) {
                step = Done;
                return false;
            }
            if (next->found) {
                current->FindObject(next->found)->SetVisible(true);
                current->FindObject(next->found)->SetEnabled(true);
                current->FindObject(next->gone)->SetVisible(false);
            }
            if (next->click)
                press(Middle(current->FindObject(next->click)));
            frames = 0;
            step = Open;
            return true;
        case Open:  // a second to settle, then the thing clicked in the middle of its drawing
            if (++frames < 10)
                return true;
            at = Middle(current->FindObject(next->thing));
            press(at);
            frames = 0;
            step = Opened;
            return true;
        case Opened:
            if (!open || open->GetState() != cForm::Working || !open->GetFades().empty()) {
                if (++frames > 40) {
                    ADD_FAILURE() << next->thing << " at " << at[0] << ", " << at[1] << " opened nothing";
                    step = Done;
                    return false;
                }
                return true;
            }
            opened.push_back(open->GetName());
            Keep(RenderFrame(), open->GetName());
            step = Close;
            return true;
        case Close:
            if (cObject* close = open ? open->FindObject("border.close") : nullptr)
                at = Middle(close);
            else
                at = {20, 20};  // beside the close-up: it closes
            press(at);
            step = Closed;
            return true;
        case Closed:
            if (open)
                return true;
            ++closeUp;
            step = Before;
            return true;
        case Done:
            return false;
        }
        return false;
    }, 0.1f);
    EXPECT_EQ(step, Done) << "the flow stopped early";
    std::vector<std::string> expected;
    for (const CloseUp& c : room.closeUps)
        expected.push_back(c.name);
    EXPECT_EQ(opened, expected);
}

INSTANTIATE_TEST_SUITE_P(EveryRoom, LayoutGl, ::testing::ValuesIn(kRooms),
                         [](const ::testing::TestParamInfo<Room>& info) { return std::string(info.param.name); });

} // namespace
