// The rooms and their close-ups as the sample game lays them out, on the
// CPU-only device. Each screen is sampled on a grid of 4 x 4 units: the
// engine's own pick ray says what is clicked at a point, and the objects'
// pictures, read through their models' texture coordinates, say what is
// drawn there. So every thing the player clicks or searches for takes clicks
// where it is drawn (in its holes too) and hardly anywhere else; the name
// under the pointer is that of the thing drawn there (Pip, who takes no
// clicks of his own, lies on his perch's); things are clicked above the panel; and a close-up's
// frame (its background) lies on the screen above the panel with everything
// it shows inside it. A screen whose things fail is written as a picture
// beside the test program (left what is drawn, right what is clicked, red
// where the two disagree).
#include "tests/game/location/location_support.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/graphics/cModel.h"
#include "engine/graphics/cModelController.h"
#include "engine/gui/cPressTracker.h"
#include "engine/scene/cVisual.h"
#include "game/dialogs/cDialogManager.h"
#include "support/scene_readback.h"
#include "tests/game/location/layout_support.h"

namespace {

using namespace locationtest;
using namespace layouttest;
using platform::gpu::Image;

const char* const kRooms[] = {"location1", "location2", "location3", "location4", "location5"};

constexpr float kPanelTop = 128;  // the panel's bar covers y 0..128

// Of a thing's click area, the share that must lie on its drawing or next to
// it (a grid step away: its outline is cut in cells of about that size); of
// its drawing, the share that must take its clicks.
constexpr double kOnDrawing = 0.9, kTakesClicks = 0.95;

// The mask grown by one grid step all round.
Mask Grown(const Mask& mask)
{
    Mask out = mask;
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column)
            if (mask[size_t(row) * kColumns + column])
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int r = row + dy, c = column + dx;
                        if (r >= 0 && c >= 0 && r < kRows && c < kColumns)
                            out[size_t(r) * kColumns + c] = true;
                    }
    return out;
}

bool IsCharacters(const cObject* o)
{
    return std::string(o->GetTypeName()) == "character_set";
}

// A room or a close-up, sampled.
struct Screen {
    cLocationForm* form = nullptr;
    bool room = false;  // else a close-up
    std::vector<Drawing> drawings;
    std::map<cObject*, Mask> clicks;  // each clickable's and searched thing's own click area
    std::vector<cObject*> picked;     // per point: what the pointer names (null: nothing)
    std::vector<int> top;             // per point: the nearest shown drawing but the background's (-1: none)

    // The screen's child drawn nearest at the point (null: only the background).
    cObject* Top(size_t at) const { return top[at] < 0 ? nullptr : drawings[size_t(top[at])].owner; }

    // The thing's drawing: its own and its shown children's (a hidden one,
    // such as the open door a won lock shows, is neither seen nor clicked
    // yet), and Pip's where he sits on its click area (he is clicked through
    // what he sits on).
    Mask Drawn(cObject* thing) const
    {
        Mask out = EmptyMask();
        auto it = clicks.find(thing);
        for (const Drawing& d : drawings) {
            if (!d.shown && d.object != thing)
                continue;
            bool own = IsCharacters(d.owner) && it != clicks.end();
            if (own) {
                own = false;
                for (size_t i = 0; i < out.size() && !own; ++i)
                    own = d.opaque[i] && it->second[i];
            }
            for (cObject* o = d.object; o && !own; o = o->GetParent())
                own = o == thing;
            if (own)
                for (size_t i = 0; i < out.size(); ++i)
                    out[i] = out[i] || d.opaque[i];
        }
        return out;
    }
};

class Layout : public LocationBench, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        LocationBench::SetUp();
        for (const char* room : kRooms)
            cTextManager::GetInstance()->ImportXml(cResourceHandle<cXmlResource>(std::string(room) + "_texts"));
    }

    // The room entered and its close-ups, as its scenario made them, sampled.
    std::vector<Screen> Screens(const std::string& name)
    {
        cLocationForm* room = Enter(name);
        Frame(0.1f);
        std::vector<Screen> out;
        out.push_back(Sample(room));
        out.back().room = true;
        for (const auto& watch : room->GetSublocations())
            if (cLocationForm* closeUp = watch.Get())
                out.push_back(Sample(closeUp));
        return out;
    }

    // The pick ray through world (x, y), as the camera makes it from the pointer.
    void Aim(float x, float y)
    {
        float ray[6];
        camera->GetCamera().ScreenToRay(ray, vector3(x, 768 - y, 0), &camera->GetTransform().GetWorld());
        Ray pick;
        std::memcpy(&pick, ray, sizeof ray);
        scene->SetPickRay(pick);
    }

    Screen Sample(cLocationForm* form)
    {
        Screen s;
        s.form = form;
        s.drawings = Drawings(form, m_pictures);
        std::vector<cObject*> things = form->GetClickables();
        for (const cIspyGroup& group : form->GetIspyGroups())
            things.insert(things.end(), group.objects.begin(), group.objects.end());
        for (cObject* thing : things)
            s.clicks[thing] = EmptyMask();
        s.picked.assign(size_t(kColumns) * kRows, nullptr);
        s.top = Nearest(s.drawings, form->GetBackground());
        for (int row = 0; row < kRows; ++row)
            for (int column = 0; column < kColumns; ++column) {
                const size_t at = size_t(row) * kColumns + column;
                Aim(GridX(column), GridY(row));
                for (auto& [thing, mask] : s.clicks)
                    mask[at] = IsHitByPickRay(thing);
                s.picked[at] = PickNearest(form->GetClickables());
            }
        return s;
    }

    // Left what is drawn, right what is clicked, red where the name under
    // the pointer is not that of the thing drawn there.
    static void WritePicture(const Screen& s)
    {
        Image img(2 * kColumns, kRows, 0xFF000000);
        auto tint = [](cObject* o) {
            const size_t h = std::hash<std::string>()(o->GetName());
            return 0xFF000000 | uint32_t(0x404040 + (h & 0x7F7F7F));
        };
        for (int row = 0; row < kRows; ++row)
            for (int column = 0; column < kColumns; ++column) {
                const size_t at = size_t(row) * kColumns + column;
                const uint32_t y = uint32_t(kRows - 1 - row);
                cObject* owner = s.Top(at);
                if (owner)
                    img.At(uint32_t(column), y) = tint(owner);
                if (cObject* picked = s.picked[at])
                    img.At(uint32_t(kColumns + column), y) = owner == picked ? tint(picked) : 0xFFFF0000;
                else if (owner)
                    img.At(uint32_t(kColumns + column), y) = 0xFF303030;
            }
        kit::SavePng(img, RQX_BINARY_DIR "/layout_" + s.form->GetName() + ".png");
    }

    Pictures m_pictures;
};

TEST_P(Layout, EveryThingTakesClicksWhereItIsDrawnAndIsNamedThere)
{
    for (const Screen& s : Screens(GetParam())) {
        std::vector<std::string> faults;
        auto fault = [&](const std::string& what) { faults.push_back(what); };
        // Each thing's click area and its drawing, its holes filled, are
        // one: a click in a ring's middle finds the ring.
        for (const auto& [thing, click] : s.clicks) {
            const Mask drawn = Filled(s.Drawn(thing)), nearDrawn = Grown(drawn), nearClick = Grown(click);
            int onDrawing = 0, takesClicks = 0;
            for (size_t i = 0; i < click.size(); ++i) {
                onDrawing += click[i] && nearDrawn[i];
                takesClicks += drawn[i] && nearClick[i];
            }
            const int clicked = Count(click), shown = Count(drawn);
            const std::string name = thing->GetName();
            if (shown == 0)
                fault(name + " draws nothing");
            else if (onDrawing < kOnDrawing * clicked)
                fault(name + ": of its click area of " + std::to_string(clicked) + " points " +
                      std::to_string(clicked - onDrawing) + " lie off its drawing");
            else if (takesClicks < kTakesClicks * shown)
                fault(name + ": of its drawing of " + std::to_string(shown) + " points " +
                      std::to_string(shown - takesClicks) + " take no clicks");
        }
        // The name under the pointer is that of the thing drawn there (or
        // in a hole of what is seen of it), or of one seen right next to
        // it. Pip, who takes no clicks of his
        // own, lies wholly on one thing's area.
        std::map<cObject*, Mask> seen;
        for (size_t at = 0; at < s.picked.size(); ++at)
            if (cObject* owner = s.Top(at)) {
                seen.try_emplace(owner, EmptyMask());
                seen[owner][at] = true;
            }
        for (auto& [owner, mask] : seen)
            mask = Grown(Filled(mask));
        std::map<std::pair<cObject*, cObject*>, int> strays;
        std::map<cObject*, std::set<cObject*>> carriers;  // Pip: the things named where he is drawn
        for (size_t at = 0; at < s.picked.size(); ++at) {
            cObject* owner = s.Top(at);
            cObject* picked = s.picked[at];
            if (!owner || !picked)
                continue;
            if (IsCharacters(owner))
                carriers[owner].insert(picked);
            else if (owner != picked && !(seen.count(picked) && seen[picked][at]))
                ++strays[{picked, owner}];
        }
        for (const auto& [pair, points] : strays)
            fault(pair.first->GetName() + " is named over " + std::to_string(points) + " points where " +
                  pair.second->GetName() + " is drawn");
        for (const auto& [characters, under] : carriers) {
            if (under.size() != 1) {
                fault(characters->GetName() + " lies on " + std::to_string(under.size()) + " things' click areas");
                continue;
            }
            const Mask nearClick = Grown(s.clicks.at(*under.begin()));
            int off = 0;
            for (size_t at = 0; at < s.picked.size(); ++at)
                off += s.Top(at) == characters && !nearClick[at];
            if (off > 0)
                fault(characters->GetName() + " is drawn over " + std::to_string(off) + " points where " +
                      (*under.begin())->GetName() + " takes no clicks");
        }
        // Two things drawn over one another at one depth: which is seen on
        // top is left to the sort of the render pass, which one is named to
        // their order in the scene.
        for (size_t i = 0; i < s.drawings.size(); ++i)
            for (size_t j = i + 1; j < s.drawings.size(); ++j) {
                const Drawing& a = s.drawings[i];
                const Drawing& b = s.drawings[j];
                if (!a.shown || !b.shown || a.owner == b.owner || a.object == s.form->GetBackground() ||
                    a.object->GetTransform().GetWorldZ() != b.object->GetTransform().GetWorldZ())
                    continue;
                int both = 0;
                for (size_t at = 0; at < a.opaque.size(); ++at)
                    both += a.opaque[at] && b.opaque[at];
                if (both > 0)
                    fault(a.object->GetName() + " and " + b.object->GetName() + " overlap over " + std::to_string(both) +
                          " points at one depth");
            }
        // Each clickable has a name of its own.
        for (cObject* thing : s.form->GetClickables())
            if (s.form->GetObjectText(thing->GetName()).empty())
                fault(thing->GetName() + " has no name");
        std::string all;
        for (const std::string& f : faults)
            all += "\n  " + f;
        EXPECT_TRUE(faults.empty()) << s.form->GetName() << ":" << all;
        if (!faults.empty())
            WritePicture(s);
    }
}

// The room's things are clicked above the panel. A close-up's frame (its
// background, whose box says what lies beside the close-up) lies on the
// screen above the panel, and whatever the close-up shows, now or later,
// is drawn inside it.
TEST_P(Layout, CloseUpsLieAboveThePanelWithEverythingInsideTheirFrames)
{
    for (const Screen& s : Screens(GetParam())) {
        SCOPED_TRACE(s.form->GetName());
        if (s.room) {
            for (const auto& [thing, click] : s.clicks) {
                int under = 0;
                for (int row = 0; GridY(row) < kPanelTop; ++row)
                    for (int column = 0; column < kColumns; ++column)
                        under += click[size_t(row) * kColumns + column];
                EXPECT_EQ(under, 0) << thing->GetName() << " takes clicks under the panel";
            }
            continue;
        }
        cObject* frame = s.form->GetBackground();
        ASSERT_NE(frame, nullptr) << "no frame";
        const float* box = frame->GetBoundingBox();
        const matrix& w = frame->GetTransform().GetWorld();
        const float x0 = w.m[3][0] + box[0] * w.m[0][0], x1 = w.m[3][0] + box[3] * w.m[0][0];
        const float y0 = w.m[3][1] + box[1] * w.m[1][1], y1 = w.m[3][1] + box[4] * w.m[1][1];
        EXPECT_GE(x0, 0.0f) << "the frame starts left of the screen";
        EXPECT_LE(x1, 1024.0f) << "the frame ends right of the screen";
        EXPECT_GE(y0, kPanelTop) << "the frame's foot is under the panel";
        EXPECT_LE(y1, 768.0f) << "the frame ends above the screen";
        // (A grid cell the frame's edge crosses is inside.)
        const float edge = kStep / 2.0f;
        for (const Drawing& d : s.drawings) {
            int outside = 0;
            for (int row = 0; row < kRows; ++row)
                for (int column = 0; column < kColumns; ++column)
                    outside += d.opaque[size_t(row) * kColumns + column] &&
                               (GridX(column) + edge < x0 || GridX(column) - edge > x1 || GridY(row) + edge < y0 ||
                                GridY(row) - edge > y1);
            EXPECT_EQ(outside, 0) << d.object->GetName() << " is drawn past the frame";
        }
    }
}

// The archive terminal's close-up shows the terminal's case at a reduced
// scale, its lamps' labels ("ERROR", "OPEN", the picture's only grey ink)
// with it: on the smallest window (800 x 600) each label's capitals stay at
// least 7 pixels high, enough for every bar of an E to show.
TEST_F(Layout, TheArchiveTerminalsLampLabelsReadOnTheSmallestWindow)
{
    cLocationForm* room = Enter("location2");
    cLocationInterface* opened = room->GetSublocation("location2_terminal");
    auto* closeUp = opened ? dynamic_cast<cLocationForm*>(opened->GetForm()) : nullptr;
    ASSERT_NE(closeUp, nullptr);
    cObject* display = closeUp->FindObject("display");
    ASSERT_NE(display, nullptr);
    const float shown = display->GetTransform().GetWorld().m[1][1] * 600.0f / 768.0f;
    cModelController* model = display->GetVisual() ? display->GetVisual()->GetModelController() : nullptr;
    ASSERT_TRUE(model && model->GetModel() && !model->GetModel()->GetMaterials().empty());
    const Image& picture = m_pictures.Get(model->GetModel()->GetMaterials()[0].textureNames.at(0));
    ASSERT_GT(picture.height, 0u);
    // The rows holding the grey ink, in runs: one run a label.
    auto grey = [](uint32_t c) {
        const int r = int((c >> 16) & 0xFF), g = int((c >> 8) & 0xFF), b = int(c & 0xFF);
        return r > 0xB8 && std::abs(r - g) < 12 && std::abs(g - b) < 12 && (c >> 24) == 0xFF;
    };
    std::vector<int> heights;
    int run = 0;
    for (uint32_t y = 0; y <= picture.height; ++y) {
        bool inked = false;
        for (uint32_t x = 0; y < picture.height && x < picture.width && !inked; ++x)
            inked = grey(picture.At(x, y));
        if (inked) {
            ++run;
        } else if (run > 0) {
            heights.push_back(run);
            run = 0;
        }
    }
    ASSERT_EQ(heights.size(), 2u) << "two labels";
    for (int h : heights)
        EXPECT_GE(float(h) * shown, 7.0f) << "a label " << h << " pixels high in its picture";
}

// Pip's talk in each room: the heroine's and Pip's portraits and their
// bubbles, where they stand to speak, cover neither each other, nor Pip on
// his perch, nor what the talk is about (the room's locks and puzzles, the
// lamps they light, the way on), nor the panel, and lie clear of the talk's
// skip button. The room with the talk over
// it is written beside the test program (talk_<room>.png: the room's kept
// things grey, the talk blue, red where they meet).
TEST_P(Layout, PipsTalkCoversNeitherPipNorWhatItIsAbout)
{
    const std::map<std::string, std::pair<const char*, std::vector<const char*>>> talks = {
        {"location1", {"parrot_talk", {"perch", "parrot", "clock", "door", "drawer_front", "vice"}}},
        {"location2",
         {"pip_library",
          {"perch", "parrot", "portrait", "cardbox", "door", "wall_safe", "archive_terminal", "monitor",
           "reading_case", "organ", "lamp_wall_safe", "lamp_archive_terminal", "lamp_monitor", "lamp_reading_case",
           "lamp_organ"}}},
        {"location3",
         {"pip_observatory",
          {"perch", "parrot", "telescope", "crank", "door_down", "statue", "faces", "tower", "triangles", "picture",
           "scope_tube", "lamp_statue", "lamp_faces", "lamp_tower", "lamp_triangles", "lamp_picture",
           "lamp_periscope"}}},
        {"location4",
         {"pip_engine",
          {"perch", "parrot", "hatch", "padlock", "board", "fusebox", "vent", "panel", "plate", "stone", "dirty_key",
           "lamp_board", "lamp_fusebox", "lamp_vent", "lamp_panel", "lamp_plate", "lamp_stone", "lamp_dirty_key"}}},
        {"location5",
         {"pip_music",
          {"perch", "parrot", "clock", "globe_stand", "flute", "skull", "platens", "glass", "lamp_skull",
           "lamp_platens", "lamp_flute", "lamp_glass", "lamp_globe"}}},
    };
    const std::string name = GetParam();
    const auto& [conversation, kept] = talks.at(name);
    cLocationForm* room = Enter(name);
    auto* talk = new cDialogManager(nullptr);
    Frame();
    talk->Show();
    Frame();
    // Every picture of an object and of what it holds, shown or not (a
    // door's open picture too).
    auto drawn = [&](cObject* object) {
        Mask out = EmptyMask();
        std::function<void(cObject*)> walk = [&](cObject* o) {
            const Mask own = Opaque(o, m_pictures);
            for (size_t i = 0; i < out.size(); ++i)
                out[i] = out[i] || own[i];
            for (cObject* child : o->GetHierarchy().GetChildren())
                walk(child);
        };
        walk(object);
        return Filled(out);
    };
    auto meet = [](const Mask& a, const Mask& b) {
        int n = 0;
        for (size_t i = 0; i < a.size(); ++i)
            n += a[i] && b[i];
        return n;
    };
    // The speakers where they stand once the first line is said.
    const cDialogManager::Conversation* lines = talk->FindConversation(name, conversation);
    ASSERT_NE(lines, nullptr) << conversation;
    talk->StartDialog(name, conversation);
    for (int i = 0; i < 100 && (talk->GetCurrentSpeaker() == nullptr || talk->GetCurrentSpeaker()->GetMotionControl().IsAnyPlaying());
         ++i)
        Frame(0.05f);
    ASSERT_NE(talk->GetCurrentSpeaker(), nullptr);
    std::vector<std::pair<std::string, cForm*>> speakers;
    for (const cDialogManager::Line& line : *lines)
        if (std::none_of(speakers.begin(), speakers.end(), [&](const auto& s) { return s.first == line.speaker; }))
            speakers.emplace_back(line.speaker, talk->GetSpeaker(line.speaker));
    ASSERT_EQ(speakers.size(), 2u) << "the heroine and Pip";
    struct Part {
        std::string name;
        Mask mask;
    };
    std::vector<Part> parts;
    for (const auto& [speaker, form] : speakers) {
        ASSERT_NE(form, nullptr) << speaker;
        for (const char* piece : {"body", "cloud"}) {
            cObject* object = form->FindChild(piece);
            ASSERT_NE(object, nullptr) << speaker << " " << piece;
            parts.push_back({speaker + " " + piece, drawn(object)});
            EXPECT_GT(Count(parts.back().mask), 0) << parts.back().name;
        }
    }
    std::vector<std::string> faults;
    for (const Part& part : parts) {
        for (const char* thing : kept) {
            cObject* object = room->FindObject(thing);
            if (!object) {
                faults.push_back(std::string("the room has no ") + thing);
                continue;
            }
            if (const int n = meet(part.mask, drawn(object)))
                faults.push_back(part.name + " covers " + thing + " (" + std::to_string(n) + " cells)");
        }
        for (int row = 0; row < int(kPanelTop) / kStep; ++row)
            for (int column = 0; column < kColumns; ++column)
                if (part.mask[size_t(row) * kColumns + column]) {
                    faults.push_back(part.name + " lies on the panel");
                    row = kRows;
                    break;
                }
    }
    // Nor the talk's skip button (in front of it).
    if (cObject* skip = talk->FindByPath("skip/skip"))
        for (const Part& part : parts)
            if (meet(part.mask, drawn(skip)))
                faults.push_back(part.name + " lies under the skip button");
    // Neither speaker's portrait or bubble covers the other's portrait.
    for (const Part& a : parts)
        for (const Part& b : parts)
            if (a.name.substr(0, a.name.find(' ')) != b.name.substr(0, b.name.find(' ')) &&
                b.name.find(" body") != std::string::npos && meet(a.mask, b.mask))
                faults.push_back(a.name + " covers " + b.name);
    if (!faults.empty()) {
        Image img(kColumns, kRows, 0xFF000000);
        Mask keptMask = EmptyMask(), talkMask = EmptyMask();
        for (const char* thing : kept)
            if (cObject* object = room->FindObject(thing)) {
                const Mask m = drawn(object);
                for (size_t i = 0; i < m.size(); ++i)
                    keptMask[i] = keptMask[i] || m[i];
            }
        for (const Part& part : parts)
            for (size_t i = 0; i < part.mask.size(); ++i)
                talkMask[i] = talkMask[i] || part.mask[i];
        for (int row = 0; row < kRows; ++row)
            for (int column = 0; column < kColumns; ++column) {
                const size_t at = size_t(row) * kColumns + column;
                uint32_t c = row < int(kPanelTop) / kStep ? 0xFF202020 : 0xFF000000;
                if (keptMask[at])
                    c = 0xFF808080;
                if (talkMask[at])
                    c = keptMask[at] ? 0xFFFF0000 : 0xFF3060C0;
                img.At(uint32_t(column), uint32_t(kRows - 1 - row)) = c;
            }
        kit::SavePng(img, RQX_BINARY_DIR "/talk_" + name + ".png");
    }
    std::string all;
    for (const std::string& f : faults)
        all += "\n  " + f;
    EXPECT_TRUE(faults.empty()) << name << ":" << all;
    delete talk;
    delete room;
}

INSTANTIATE_TEST_SUITE_P(EveryRoom, Layout, ::testing::ValuesIn(kRooms),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

} // namespace
