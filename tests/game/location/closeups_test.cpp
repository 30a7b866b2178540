// Every close-up of the sample game shows its close button and can be left,
// opens its puzzle only where the puzzle lies, and once its puzzle is won
// the room shows it: on the CPU-only device with scripted input and a clock
// the test moves, each room's close-ups (as its scenario built them) are
// opened over the room, fresh, and their close button, a click beside their
// frame and the objects whose click plays a puzzle are tried.
#include "tests/game/location/location_support.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/cXmlDocument.h"
#include "engine/graphics/cMaterialController.h"
#include "engine/graphics/cModelController.h"
#include "engine/scene/cVisual.h"
#include "game/scenario/cCommand.h"
#include "support/sample_content.h"
#include "support/temp_dir.h"

namespace {

using namespace locationtest;

const char* const kRooms[] = {"location1", "location2", "location3", "location4", "location5"};

// The panel's bar covers the bottom of the screen: nothing is clicked there.
constexpr float kPanelTop = 128;
// The least room beside a frame a player can click into.
constexpr float kBesideWidth = 16;

// A rectangle of the screen in world units (y upwards).
struct Area {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Holds(const Area& o) const { return o.x0 >= x0 && o.x1 <= x1 && o.y0 >= y0 && o.y1 <= y1; }
};

// Where an object's picture lies on the screen.
Area AreaOf(cObject* o)
{
    const float* box = o->GetBoundingBox();
    const matrix& w = o->GetTransform().GetWorld();
    const float ax = w.m[3][0] + box[0] * w.m[0][0], bx = w.m[3][0] + box[3] * w.m[0][0];
    const float ay = w.m[3][1] + box[1] * w.m[1][1], by = w.m[3][1] + box[4] * w.m[1][1];
    return {std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by)};
}

std::string Describe(const Area& a)
{
    return "(" + std::to_string(int(a.x0)) + ", " + std::to_string(int(a.y0)) + ")-(" + std::to_string(int(a.x1)) +
           ", " + std::to_string(int(a.y1)) + ")";
}

// The names of the objects whose click plays a puzzle: the keys of the
// scenario's "game" commands, in every state and branch.
void CollectPuzzleObjects(const cCommand* command, std::vector<std::string>& out)
{
    if (!command)
        return;
    if (std::string(command->GetName()) == "game" &&
        std::find(out.begin(), out.end(), command->GetResultKey()) == out.end())
        out.push_back(command->GetResultKey());
    for (size_t i = 0; i < command->GetChildCount(); ++i)
        CollectPuzzleObjects(command->GetChild(i), out);
}

// Whether a command, or one in its branches, goes on after a puzzle's win.
bool GoesOnAfterAWin(const cCommand* command)
{
    if (!command)
        return false;
    if (command->GetResultKey() == "win")
        return true;
    for (size_t i = 0; i < command->GetChildCount(); ++i)
        if (GoesOnAfterAWin(command->GetChild(i)))
            return true;
    return false;
}

// The close-ups a room's things open: its scenario's "sublocation"
// commands, each chosen by the click on a thing (close-up -> thing).
void CollectOpeners(const cXmlNode* node, std::map<std::string, std::string>& out)
{
    for (const cXmlNode* child = node->GetFirstChild(); child; child = child->GetNext()) {
        if (child->name == "sublocation")
            for (const cXmlNode* item = child->GetFirstChild(); item; item = item->GetNext())
                if (item->name == "item")
                    out[XmlGetAttribute(item, "name", "")] = XmlGetAttribute(child, "result", "");
        CollectOpeners(child, out);
    }
}

// The pictures (textures) an object and its children draw now.
void CollectPictures(cObject* o, std::set<std::string>& out)
{
    if (!o->IsVisible() || !(o->GetTransform().GetCombinedColor().a > 0))
        return;
    if (cVisual* visual = o->GetVisual())
        if (cModelController* model = visual->GetModelInstance())
            for (const cMaterialController& material : model->GetMaterials())
                if (const std::string texture = material.GetTextureName(0); !texture.empty())
                    out.insert(texture);
    for (cObject* child : o->GetHierarchy().GetChildren())
        CollectPictures(child, out);
}

// The objects of a form shown now, at any depth.
void CollectShown(cObject* o, std::set<cObject*>& out)
{
    for (cObject* child : o->GetHierarchy().GetChildren())
        if (child->IsVisible()) {
            out.insert(child);
            CollectShown(child, out);
        }
}

class CloseUps : public LocationBench, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        LocationBench::SetUp();
        if (HasFatalFailure())
            return;
        for (const char* room : kRooms)
            cTextManager::GetInstance()->ImportXml(cResourceHandle<cXmlResource>(std::string(room) + "_texts"));
        m_room = Enter(GetParam());
        ASSERT_NE(m_room, nullptr);
        Frame(0.1f);
        Collect(m_room);
        ASSERT_FALSE(m_closeUps.empty()) << GetParam() << " has close-ups";
    }

    // Every close-up the room's scenario built, and theirs in turn.
    void Collect(cLocationForm* form)
    {
        for (const auto& watch : form->GetSublocations())
            if (cLocationForm* closeUp = watch.Get()) {
                m_closeUps.push_back(closeUp);
                Collect(closeUp);
            }
    }

    // The close-up opened over what holds it, faded in, a frame past its first.
    void Open(cLocationForm* closeUp)
    {
        auto* holder = dynamic_cast<cLocationForm*>(closeUp->GetParent());
        ASSERT_NE(holder, nullptr) << closeUp->GetName();
        holder->OpenSublocation(closeUp);
        Settle(0.5f);
        ASSERT_TRUE(closeUp->IsVisible()) << closeUp->GetName();
    }

    void Settle(float seconds)
    {
        for (float t = 0; t < seconds; t += 0.1f)
            Frame(0.1f);
    }

    // Left, after the click and the fade: out of sight, its holder uncovered,
    // and nothing of it clicked (no puzzle or branch of its scenario ran).
    void ExpectLeft(cLocationForm* closeUp, const std::string& state, const std::string& how)
    {
        Settle(0.6f);
        auto* holder = dynamic_cast<cLocationForm*>(closeUp->GetParent());
        EXPECT_FALSE(closeUp->IsVisible()) << closeUp->GetName() << ": " << how << " leaves it";
        EXPECT_EQ(holder ? holder->GetOpenSublocation() : nullptr, nullptr) << closeUp->GetName() << ": " << how;
        EXPECT_EQ(closeUp->GetLastClicked(), "") << closeUp->GetName() << ": " << how << " clicks nothing in it";
        EXPECT_EQ(closeUp->GetCurrentStateName(), state) << closeUp->GetName() << ": " << how << " changes nothing";
    }

    cLocationForm* m_room = nullptr;
    std::vector<cLocationForm*> m_closeUps;
};

// Every close-up shows its close button: drawn in front of all of the
// close-up that lies where it is, on the screen above the panel. No
// clickable object of the close-up lies under any part of it (the object
// would take the press: a puzzle opened under a button that should leave),
// and a click on it leaves.
TEST_P(CloseUps, ShowTheirCloseButtonUncoveredAndItLeaves)
{
    for (cLocationForm* closeUp : m_closeUps) {
        cObject* close = closeUp->FindObject("border.close");
        EXPECT_NE(close, nullptr) << closeUp->GetName() << " has no close button";
        if (!close)
            continue;
        ASSERT_NO_FATAL_FAILURE(Open(closeUp));
        const std::string state = closeUp->GetCurrentStateName();
        const Area a = AreaOf(close);
        const float w = a.x1 - a.x0, h = a.y1 - a.y0;
        EXPECT_TRUE(close->IsVisible() && close->GetParent()->IsVisible() &&
                    close->GetTransform().GetCombinedColor().a > 0.99f)
            << closeUp->GetName() << ": its close button is not shown";
        EXPECT_TRUE(w > 0 && h > 0 && a.x0 >= 0 && a.x1 <= 1024 && a.y0 >= kPanelTop && a.y1 <= 768)
            << closeUp->GetName() << ": its close button at " << Describe(a) << " is not on the screen above the panel";
        std::set<cObject*> shown;
        CollectShown(closeUp, shown);
        for (cObject* o : shown) {
            const Area b = AreaOf(o);
            const bool overlaps = b.x0 < a.x1 && a.x0 < b.x1 && b.y0 < a.y1 && a.y0 < b.y1;
            if (o != close && o->GetVisual() && overlaps &&
                o->GetTransform().GetWorldZ() <= close->GetTransform().GetWorldZ())
                ADD_FAILURE() << closeUp->GetName() << ": " << o->GetName() << " is drawn over its close button";
        }
        // Its middle and a point near each corner (in hundredths of its size).
        for (const auto& [px, py] : {std::pair{50, 50}, {20, 20}, {80, 20}, {20, 80}, {80, 80}}) {
            MoveTo(a.x0 + float(px) / 100 * w, a.y0 + float(py) / 100 * h);
            Frame();
            EXPECT_EQ(closeUp->GetHovered(), "") << closeUp->GetName() << ": the close button at " << Describe(a)
                                                 << " is covered at (" << px << "%, " << py << "%) of it";
        }
        ClickAt(a.x0 + w / 2, a.y0 + h / 2);
        ExpectLeft(closeUp, state, "its close button");
    }
}

// A close-up has a frame (its background) with room beside it above the
// panel, and a click there leaves it.
TEST_P(CloseUps, AClickBesideTheFrameLeaves)
{
    for (cLocationForm* closeUp : m_closeUps) {
        cObject* frame = closeUp->GetBackground();
        EXPECT_NE(frame, nullptr) << closeUp->GetName() << " has no frame to click beside";
        if (!frame)
            continue;
        const Area f = AreaOf(frame);
        // The widest strip of the screen beside the frame, above the panel.
        const float low = std::max(f.y0, kPanelTop), high = std::max(low, f.y1);
        struct Strip {
            float width, x, y;
        };
        const Strip strips[] = {{f.x0, f.x0 / 2, (low + high) / 2},
                                {1024 - f.x1, (f.x1 + 1024) / 2, (low + high) / 2},
                                {768 - f.y1, (f.x0 + f.x1) / 2, (f.y1 + 768) / 2},
                                {f.y0 - kPanelTop, (f.x0 + f.x1) / 2, (kPanelTop + f.y0) / 2}};
        const Strip& beside =
            *std::max_element(std::begin(strips), std::end(strips), [](const Strip& a, const Strip& b) { return a.width < b.width; });
        EXPECT_GE(beside.width, kBesideWidth) << closeUp->GetName() << ": its frame " << Describe(f) << " fills the screen";
        if (beside.width < kBesideWidth)
            continue;
        ASSERT_NO_FATAL_FAILURE(Open(closeUp));
        const std::string state = closeUp->GetCurrentStateName();
        ClickAt(beside.x, beside.y);
        ExpectLeft(closeUp, state, "a click beside its frame at (" + std::to_string(int(beside.x)) + ", " +
                                       std::to_string(int(beside.y)) + ")");
    }
}

// Each object whose click plays a puzzle is a clickable thing of the
// close-up lying inside its frame.
TEST_P(CloseUps, EachPuzzlesObjectLiesInsideTheFrame)
{
    int puzzles = 0;
    for (cLocationForm* closeUp : m_closeUps) {
        std::vector<std::string> names;
        for (const auto& [name, state] : closeUp->GetStates())
            CollectPuzzleObjects(state.get(), names);
        cObject* frame = closeUp->GetBackground();
        for (const std::string& name : names) {
            ++puzzles;
            cObject* object = closeUp->FindObject(name);
            ASSERT_NE(object, nullptr) << closeUp->GetName() << ": " << name;
            const std::vector<cObject*>& clickables = closeUp->GetClickables();
            EXPECT_NE(std::find(clickables.begin(), clickables.end(), object), clickables.end())
                << closeUp->GetName() << ": " << name << " takes no clicks";
            EXPECT_NE(frame, nullptr) << closeUp->GetName() << " has no frame";
            if (frame)
                EXPECT_TRUE(AreaOf(frame).Holds(AreaOf(object)))
                    << closeUp->GetName() << ": " << name << " at " << Describe(AreaOf(object))
                    << " reaches past the frame " << Describe(AreaOf(frame));
        }
    }
    EXPECT_GT(puzzles, 0) << GetParam() << "'s close-ups hold its puzzles";
}

// A puzzle won in a close-up shows on the thing that opens the close-up in
// the room: once its puzzle is won (no puzzle is linked in here, so the
// click on the puzzle's own object wins it), the close-up shows something
// it did not show before, and the thing draws a picture of what the
// close-up shows anew (the statue raised, the stone split, the strongbox
// open, the star chart whole), or it is gone from the room (the padlock
// picked).
TEST_P(CloseUps, APuzzleWonShowsOnItsThingInTheRoom)
{
    const std::string sample = kit::SampleFolder();
    ASSERT_FALSE(sample.empty());
    cXmlDocument scenario;
    ASSERT_TRUE(scenario.ParseText(kit::ReadText(sample + "/data/" + GetParam() + "/" + GetParam() + ".xml")));
    std::map<std::string, std::string> openers;
    CollectOpeners(&scenario.root, openers);
    int shown = 0;
    for (cLocationForm* closeUp : m_closeUps) {
        std::vector<std::string> puzzles;
        bool winnable = false;
        for (const auto& [name, state] : closeUp->GetStates()) {
            CollectPuzzleObjects(state.get(), puzzles);
            winnable |= GoesOnAfterAWin(state.get());
        }
        if (puzzles.empty())
            continue;
        SCOPED_TRACE(closeUp->GetName());
        const auto opener = openers.find(closeUp->GetName());
        ASSERT_NE(opener, openers.end()) << "no thing of " << GetParam() << " opens it";
        cObject* thing = m_room->FindObject(opener->second);
        ASSERT_NE(thing, nullptr) << opener->second;
        std::set<std::string> before, after, anew;
        CollectPictures(thing, before);
        std::set<cObject*> hidden, won;
        CollectShown(closeUp, hidden);
        ASSERT_NO_FATAL_FAILURE(Open(closeUp));
        cObject* puzzle = closeUp->FindObject(puzzles.front());
        ASSERT_NE(puzzle, nullptr) << puzzles.front();
        const Area a = AreaOf(puzzle);
        ClickAt((a.x0 + a.x1) / 2, (a.y0 + a.y1) / 2);
        Settle(0.6f);
        CollectShown(closeUp, won);
        for (cObject* o : won)
            if (!hidden.count(o))
                CollectPictures(o, anew);
        if (auto* holder = dynamic_cast<cLocationForm*>(closeUp->GetParent()))
            holder->CloseSublocation();
        Settle(0.6f);
        ASSERT_FALSE(closeUp->IsVisible());
        if (!thing->IsVisible()) {
            ++shown;
            continue;
        }
        CollectPictures(thing, after);
        // A puzzle that can be won shows its win in its close-up: one that
        // showed nothing new had shown the puzzle solved before (a puzzle
        // with no win, the telephone, shows nothing).
        EXPECT_TRUE(anew.size() > 0 || !winnable) << "won, the close-up shows nothing it did not show before";
        if (anew.empty())
            continue;
        std::string drawn, wanted;
        bool seen = false;
        for (const std::string& picture : after) {
            drawn += " " + picture;
            seen |= !before.count(picture) && anew.count(picture);
        }
        for (const std::string& picture : anew)
            wanted += " " + picture;
        EXPECT_TRUE(seen) << "won, the close-up shows" << wanted << "; the room's " << opener->second
                          << " still draws" << drawn;
        shown += seen;
    }
    EXPECT_GT(shown, 0) << GetParam() << "'s close-ups hold its puzzles";
}

std::string RoomName(const ::testing::TestParamInfo<const char*>& info)
{
    return info.param;
}

INSTANTIATE_TEST_SUITE_P(EveryRoom, CloseUps, ::testing::ValuesIn(kRooms), RoomName);

} // namespace
