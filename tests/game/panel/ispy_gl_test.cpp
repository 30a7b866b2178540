// location1's search on the real window: the search is set going as the
// scenario's actions do, then every listed object is clicked through SDL's
// event queue (the gears in their holes); each find bursts where it lay and fades, the gears' line
// counts down, each word is crossed out (read back on the notebook) and
// slides away, the search ends and the room's scenario takes clicks again.
// And the library's search by pictures, started by a click on the card
// index: its notebook shows the pictures of what to find, faint, as soon as
// it has opened, and a find brings its picture in whole. The frames are
// kept in the build tree (frames/panel_ispy_*.png).
#include <gtest/gtest.h>

#include <array>

#include "engine/core/StringFunctions.h"
#include "engine/gui/cTextObject.h"
#include "game/core/cGameServices.h"
#include "game/location/cLocationForm.h"
#include "game/panel/cGamePanel.h"
#include "platform/input/InputEventScript.h"
#include "tests/game/panel/panel_gl_support.h"

namespace {

using namespace paneltest;
using platform::gpu::Image;

// The crossing-out stroke's ink: red, well above green and blue.
bool IsInk(uint32_t c) { return Red(c) > 0xA0 && Red(c) > Green(c) + 0x50 && Red(c) > Blue(c) + 0x50; }
// Bright spark light.
bool IsSpark(uint32_t c) { return Red(c) > 0xD0 && Green(c) > 0xB0; }

class Location1Search : public PanelGlTest {
protected:
    Location1Search() : PanelGlTest("IspyGlTest", {"location1_texts"}) {}

    // The rectangle of an object's picture in the window (y downwards).
    struct Rect {
        int x0, y0, x1, y1;
    };
    static Rect WindowRect(cObject* o)
    {
        const float* box = o->GetBoundingBox();
        const matrix& w = o->GetTransform().GetWorld();
        return {int(box[0] + w.m[3][0]), int(768 - (box[4] + w.m[3][1])), int(box[3] + w.m[3][0]),
                int(768 - (box[1] + w.m[3][1]))};
    }
    static Rect LineRect(cObject* line)
    {
        const matrix& w = line->GetTransform().GetWorld();
        return {int(w.m[3][0]), int(768 - (w.m[3][1] + 24)), int(w.m[3][0] + 270), int(768 - w.m[3][1])};
    }
};

TEST_F(Location1Search, EveryListedObjectIsFoundByClicksAndTheRoomGoesOn)
{
    auto* panel = new cGamePanel(nullptr);
    auto* location = new cLocationForm("location1", nullptr);
    location->SetParent(scene->GetRoot(), false);
    const std::vector<std::string> order = {"screwdriver", "gear1", "spring", "gear2"};
    // Each object's picture, and where it is clicked: the middle of what a
    // player sees of it; a gear in the middle of its box, its hole, where a
    // player clicks a ring first.
    std::vector<Rect> places;
    std::vector<std::array<int, 2>> clicks;
    for (const std::string& name : order) {
        cObject* o = location->FindObject(name);
        ASSERT_NE(o, nullptr) << name;
        places.push_back(WindowRect(o));
        clicks.emplace_back();
        if (name.rfind("gear", 0) == 0)
            clicks.back() = {(places.back().x0 + places.back().x1) / 2, (places.back().y0 + places.back().y1) / 2};
        else
            paneltest::WindowCentre(o, clicks.back()[0], clicks.back()[1]);
    }
    std::array<int, 2> key{};
    paneltest::WindowCentre(location->FindObject("drawer_front"), key[0], key[1]);

    platform::InputEventScript sdl(platform::InputEventScript::Target::SdlQueue);
    sdl.MouseMove(20, 20);
    ASSERT_TRUE(sdl.Ok());
    cIspyList& list = panel->GetIspyList();
    Image listed, burst, crossed, done;
    std::vector<std::string> shownAtStart;
    Rect crossedLine{}, firstLine{};
    size_t next = 0;
    int at = 0, waited = 0;
    RunFrames(900, [&] {
        switch (at) {
        case 0:
            location->Show();
            panel->Show();
            panel->SetFormWorldZ(-1000.0f);
            ++at;
            return true;
        case 1:  // at work: the search starts as the scenario's actions start it
            if (location->GetState() != cForm::Working || panel->GetState() != cForm::Working)
                return true;
            location->SetIspyMode(std::string(), true, false);
            for (const std::string& name : order) {
                location->FindObject(name)->SetEnabled(true);
                location->AddIspyItem(name);
            }
            location->StartIspySearch();
            ++at;
            return true;
        case 2:  // the notebook has opened
            if (panel->IsFormMotionPlaying("ispy_open"))
                return true;
            for (cObject* line : list.GetShownLines())
                shownAtStart.push_back(ToUtf8String(dynamic_cast<cTextObject*>(line)->GetTextVisual()->GetText()));
            listed = Frame("ispy_listed");
            if (!list.GetShownLines().empty())
                firstLine = LineRect(list.GetShownLines()[0]);
            ++at;
            return true;
        case 3:  // the next object is clicked
            if (!list.IsIdle() || panel->HasCollectFlights())
                return true;
            if (next == order.size()) {
                at = 7;
                return true;
            }
            sdl.MouseMove(clicks[next][0], clicks[next][1]);
            sdl.MouseButton(0, true);
            waited = 0;
            ++at;
            return true;
        case 4:
            sdl.MouseButton(0, false);
            ++at;
            return true;
        case 5:  // the first find bursts where it lay
            if (next == 0 && ++waited == 4)
                burst = Frame("ispy_burst");
            // A word whose last object was found is crossed out before it fades.
            if (!list.GetFades().empty() && !crossed.width) {
                cObject* line = list.GetShownLines()[size_t(list.GetFades()[0].index)];
                if (line->GetAnimationControl().IsAnyPlaying())
                    return true;
                crossedLine = LineRect(line);
                crossed = Frame("ispy_crossed");
            }
            if (next == 0 && waited < 4)
                return true;
            ++next;
            at = 3;
            return true;
        case 7:  // the search has ended
            if (cLocationInterface::sIspySearch)
                return true;
            location->SetIspyMode(std::string(), false, false);
            ++at;
            return true;
        case 8:  // the room takes clicks again: the drawer is pulled out
            if (panel->IsFormMotionPlaying("ispy_close"))
                return true;
            sdl.MouseMove(key[0], key[1]);
            sdl.MouseButton(0, true);
            ++at;
            return true;
        case 9:
            sdl.MouseButton(0, false);
            ++at;
            return true;
        case 10:
            if (!location->FindObject("drawer")->IsVisible())
                return true;
            done = Frame("ispy_done");
            return false;
        }
        return false;
    });
    cLocationInterface::sIspyMode = false;
    ASSERT_EQ(at, 10) << "the flow stopped early; found " << next << " of " << order.size();

    EXPECT_EQ(shownAtStart, (std::vector<std::string>{"Screwdriver", "Gear x2", "Spring"}));
    // The words read on the notebook's page.
    EXPECT_GE(TextContrast(listed, firstLine.x0, firstLine.y0, firstLine.x0 + 120, firstLine.y1), 4.5)
        << "the first word at (" << firstLine.x0 << ", " << firstLine.y0 << ")";
    // The listed objects lie in the picture, and are gone once found.
    for (size_t k = 0; k < order.size(); ++k) {
        const Rect& r = places[k];
        int changed = 0;
        for (int y = r.y0 + 2; y < r.y1 - 2; ++y)
            for (int x = r.x0 + 2; x < r.x1 - 2; ++x)
                changed += listed.At(uint32_t(x), uint32_t(y)) != done.At(uint32_t(x), uint32_t(y));
        EXPECT_GT(changed, 40) << order[k] << " is no longer drawn";
        EXPECT_FALSE(location->FindObject(order[k])->IsVisible()) << order[k];
    }
    const Rect& first = places[0];
    EXPECT_GT(Count(burst, first.x0 - 30, first.y0 - 30, first.x1 + 30, first.y1 + 30, IsSpark), 20)
        << "sparks where the screwdriver lay";
    ASSERT_GT(crossed.width, 0u) << "no word was seen crossed out";
    EXPECT_GT(Count(crossed, crossedLine.x0, crossedLine.y0, crossedLine.x1, crossedLine.y1, IsInk), 150)
        << "the stroke across the line";
    EXPECT_EQ(Count(listed, crossedLine.x0, crossedLine.y0, crossedLine.x1, crossedLine.y1, IsInk), 0)
        << "no stroke before";
    EXPECT_FALSE(cLocationInterface::sIspySearch.load());
    EXPECT_EQ(list.GetPage(), nullptr) << "the word list was cleared";
    EXPECT_TRUE(location->FindObject("drawer")->IsVisible()) << "the drawer was pulled out after the search";
    delete panel;
}

// The help window as the location calls it: what each help pointed at.
class RecordingHelp : public cHelpManagerInterface {
public:
    void ShowHelp(const std::string&, const std::string&, cObject* object, cObject*) override
    {
        shownAt.push_back(object ? object->GetName() : std::string("(none)"));
    }
    std::vector<std::string> shownAt;
};

// The workshop quit in the middle of its search with the drawer's gear
// carried, and started again (a new panel and a new room from the saved
// progress): the notebook lies alone in the slots' place, the carried gear
// is not drawn over it, and the search's timed help points at the hint
// lamp again after its first 9 s.
TEST_F(Location1Search, ARoomRestoredInTheMiddleOfItsSearchShowsTheNotebookAloneAndItsTimedHelpAgain)
{
    RecordingHelp help;
    cGameServices::Help().Set(&help);
    auto* panel = new cGamePanel(nullptr);
    auto* location = new cLocationForm("location1", nullptr);
    location->SetParent(scene->GetRoot(), false);
    int lensX, lensY;
    WindowCentre(location->FindObject("magnifier"), lensX, lensY);
    platform::InputEventScript sdl(platform::InputEventScript::Target::SdlQueue);
    sdl.MouseMove(20, 20);
    ASSERT_TRUE(sdl.Ok());
    // The first slot, where the gear is drawn when the slots show.
    const int slotX = 240 + 42, slotY = 768 - (12 + 50);
    Image before, after;
    bool restarted = false;
    int at = 0;
    float searched = 0;
    RunFrames(1200, [&] {
        switch (at) {
        case 0:
            location->Show();
            panel->Show();
            panel->SetFormWorldZ(-1000.0f);
            at = restarted ? 3 : 1;
            return true;
        case 1:  // at work: the gear is carried, and the magnifier clicked
            if (location->GetState() != cForm::Working || panel->GetState() != cForm::Working ||
                location->GetCurrentStateName() != "main")
                return true;
            panel->StartFlyEffect(IdentityMatrix, "gear", 1, false);
            sdl.MouseMove(lensX, lensY);
            sdl.MouseButton(0, true);
            ++at;
            return true;
        case 2:
            sdl.MouseButton(0, false);
            sdl.MouseMove(20, 20);
            ++at;
            return true;
        case 3:  // the search collects, its notebook open
            if (!cLocationInterface::sIspySearch || panel->IsFormMotionPlaying("ispy_open"))
                return true;
            if (!restarted) {
                before = Frame("ispy_before_quit");
                // The program quits (the room saves itself as it goes) and
                // starts again.
                delete location;
                delete panel;
                cLocationInterface::sIspyMode = false;
                cLocationInterface::sIspySearch = false;
                panel = new cGamePanel(nullptr);
                location = new cLocationForm("location1", nullptr);
                location->SetParent(scene->GetRoot(), false);
                restarted = true;
                at = 0;
                return true;
            }
            if (panel->IsFormMotionPlaying("appear") || panel->IsFormMotionPlaying("start"))
                return true;
            after = Frame("ispy_after_restart");
            ++at;
            return true;
        case 4:  // the search's help comes 9 s after the mode was switched on
            searched += 0.05f;
            return searched < 10.0f;
        }
        return false;
    });
    const bool searching = cLocationInterface::sIspySearch;
    cLocationInterface::sIspyMode = false;
    cLocationInterface::sIspySearch = false;
    cGameServices::Help().Clear(&help);
    ASSERT_EQ(at, 4) << "the flow stopped early" << (restarted ? " after the restart" : "");
    EXPECT_TRUE(searching);
    EXPECT_TRUE(panel->HasInventoryItem("gear", 1));
    ASSERT_GT(after.width, 0u);
    EXPECT_EQ(Count(before, slotX - 30, slotY - 30, slotX + 30, slotY + 30, IsBrass), 0)
        << "the notebook lies over the slots before the quit";
    EXPECT_EQ(Count(after, slotX - 30, slotY - 30, slotX + 30, slotY + 30, IsBrass), 0)
        << "the carried gear is drawn over the notebook after the restart";
    EXPECT_EQ(help.shownAt, std::vector<std::string>{"help_hint"}) << "the search's timed help after the restart";
    delete location;
    delete panel;
}

class Location2Search : public PanelGlTest {
protected:
    Location2Search() : PanelGlTest("IspyLibraryGlTest", {"location2_texts"}) {}

    // The rectangle of an object's picture in the window (y downwards), its
    // model's box scaled and placed as the object is.
    struct Rect {
        int x0, y0, x1, y1;
    };
    static Rect WindowRect(cObject* o)
    {
        const float* box = o->GetBoundingBox();
        const matrix& w = o->GetTransform().GetWorld();
        return {int(box[0] * w.m[0][0] + w.m[3][0]), int(768 - (box[4] * w.m[1][1] + w.m[3][1])),
                int(box[3] * w.m[0][0] + w.m[3][0]), int(768 - (box[1] * w.m[1][1] + w.m[3][1]))};
    }
    // Pixels of the rectangle that differ between two frames.
    static int Changed(const Image& a, const Image& b, const Rect& r)
    {
        int n = 0;
        for (int y = r.y0; y < r.y1; ++y)
            for (int x = r.x0; x < r.x1; ++x)
                n += a.At(uint32_t(x), uint32_t(y)) != b.At(uint32_t(x), uint32_t(y));
        return n;
    }
};

TEST_F(Location2Search, TheNotebookPicturesWhatToFindFromTheStartAndAFindComesInWhole)
{
    auto* panel = new cGamePanel(nullptr);
    auto* location = new cLocationForm("location2", nullptr);
    location->SetParent(scene->GetRoot(), false);
    int cardX, cardY, quillX, quillY;
    WindowCentre(location->FindObject("cardbox"), cardX, cardY);
    WindowCentre(location->FindObject("quill"), quillX, quillY);
    const std::vector<std::string> pictured = {"quill", "candle", "hourglass"};

    platform::InputEventScript sdl(platform::InputEventScript::Target::SdlQueue);
    sdl.MouseMove(20, 20);
    ASSERT_TRUE(sdl.Ok());
    const auto press = [&](int x, int y) {
        sdl.MouseMove(x, y);
        sdl.MouseButton(0, true);
    };
    cObject* page = nullptr;
    Image opened, blank, found;
    std::vector<Rect> places;
    int at = 0, waited = 0;
    RunFrames(600, [&] {
        switch (at) {
        case 0:
            location->Show();
            panel->SetFormWorldZ(-1000.0f);
            ++at;
            return true;
        case 1:  // at work: the card index is clicked
            if (location->GetState() != cForm::Working || panel->GetState() != cForm::Working || ++waited < 3)
                return true;
            press(cardX, cardY);
            ++at;
            return true;
        case 2:
        case 4:
            sdl.MouseButton(0, false);
            ++at;
            return true;
        case 3:  // the search has started and its notebook has opened
            if (!cLocationInterface::sIspySearch || panel->IsFormMotionPlaying("ispy_open"))
                return true;
            page = panel->GetIspyPages().at("location2_ispy_page");
            for (const std::string& name : pictured)
                places.push_back(WindowRect(page->FindChild(name)));
            opened = Frame("ispy_library_opened");
            // The same frame without the pictures, to tell them apart.
            for (const std::string& name : pictured)
                page->FindChild(name)->SetVisible(false);
            blank = Frame("ispy_library_blank");
            for (const std::string& name : pictured)
                page->FindChild(name)->SetVisible(true);
            press(quillX, quillY);
            ++at;
            return true;
        case 5:  // the quill's picture has come in
            if (panel->HasCollectFlights())
                return true;
            found = Frame("ispy_library_found");
            return false;
        }
        return false;
    });
    cLocationInterface::sIspyMode = false;
    cLocationInterface::sIspySearch = false;
    ASSERT_EQ(at, 5) << "the flow stopped early";
    ASSERT_EQ(places.size(), pictured.size());
    for (size_t k = 0; k < pictured.size(); ++k) {
        const int area = (places[k].x1 - places[k].x0) * (places[k].y1 - places[k].y0);
        EXPECT_GT(Changed(opened, blank, places[k]), area / 10) << pictured[k] << " is pictured from the start";
    }
    EXPECT_FLOAT_EQ(page->FindChild("quill")->GetTransform().GetLocalColor().a, 1.0f) << "the find came in whole";
    EXPECT_FLOAT_EQ(page->FindChild("candle")->GetTransform().GetLocalColor().a, cIspyList::kToFindAlpha);
    EXPECT_GT(Changed(opened, found, places[0]), Changed(opened, found, places[1]) + 100)
        << "the quill's picture changed, the candle's did not";
    delete panel;
}

}
