// Hidden-object searches on the CPU-only device with an injected clock and
// scripted input: the panel's word list on its notebook page (counts, the
// cross-out, fades and slides), its effect descriptions and the flights of
// collected objects, word-list pages, and a location's search with the real
// panel (listing by name and at random, the pick, the help timer and where
// the help points, the end).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/StringFunctions.h"
#include "engine/core/cXmlDocument.h"
#include "engine/core/cXmlReader.h"
#include "engine/forms/cModalForm.h"
#include "engine/graphics/cModelController.h"
#include "engine/gui/cTextObject.h"
#include "engine/math/Random.h"
#include "engine/scene/cSceneManager.h"
#include "game/location/cLocationForm.h"
#include "game/objects/cLight.h"
#include "game/scenario/ScenarioFile.h"
#include "game/scenario/cCommand.h"
#include "game/screens/cHelpManager.h"
#include "tests/game/location/layout_support.h"
#include "tests/game/panel/panel_support.h"

namespace {

using namespace paneltest;

// The marker string makes a line that is not a text object fail an equality check with a readable
// message instead of crashing on a null cast.
std::string TextOf(cObject* o)
{
    auto* text = dynamic_cast<cTextObject*>(o);
    return text ? ToUtf8String(text->GetTextVisual()->GetText()) : "(no text object)";
}

// Row 3 of a matrix holds the translation. The local matrix gives the place relative to the
// parent, which is the space the word list's home positions are compared in.
vector3 LocalPlace(const cObject* o)
{
    const matrix& m = o->GetTransform().GetLocal();
    return {m.m[3][0], m.m[3][1], m.m[3][2]};
}

// The world matrix also counts the parents' places, so a flying picture can be compared with where
// its page shows it.
vector3 WorldPlace(const cObject* o)
{
    const matrix& m = o->GetTransform().GetWorld();
    return {m.m[3][0], m.m[3][1], m.m[3][2]};
}

// Reads only the object's own colour, so a parent that is itself fading would not show in the
// number.
float Alpha(const cObject* o) { return o->GetTransform().GetLocalColor().a; }

// ---- The word list ----

class WordList : public PanelTest {
protected:
    // A fatal assertion leaves only the function it stands in, so each set-up step is wrapped to
    // stop here when it fails. The panel must be working before its list is fetched. The tests
    // below lean on the six lines of the built-in page.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PanelTest::SetUp());
        ASSERT_NO_FATAL_FAILURE(ShowWorking());
        list = &panel->GetIspyList();
        ASSERT_EQ(list->GetPage(), Find("diary/lines_parent")) << "attached to the built-in page";
        ASSERT_EQ(list->GetHomePositions().size(), 6u);
    }
    // Gives the texts from the top line down. A word just found keeps its line while it is crossed
    // out and fades, so this matches the remaining words only once the list is idle.
    std::vector<std::string> Shown() const
    {
        std::vector<std::string> texts;
        for (cObject* line : list->GetShownLines())
            texts.push_back(TextOf(line));
        return texts;
    }
    // Frames of dt until the list is idle (at most 10 s).
    float RunUntilIdle(float dt)
    {
        // The bound keeps a list that never settles from hanging the test. The loop then simply
        // ends, and it is left to the caller's checks on texts and places to notice.
        float t = 0;
        while (!list->IsIdle() && t < 10.0f) {
            Frame(dt);
            t += dt;
        }
        return t;
    }
    // Compares only x and y, in the page's space; the depth of a line is left out.
    void ExpectAtHome(cObject* line, size_t index)
    {
        const vector3 place = LocalPlace(line);
        EXPECT_NEAR(place.x, list->GetHomePositions()[index].x, 1e-3f) << line->GetName();
        EXPECT_NEAR(place.y, list->GetHomePositions()[index].y, 1e-3f) << line->GetName();
    }
    cIspyList* list = nullptr;
};

TEST_F(WordList, SharedTextsCountDownAndTheLastFindCrossesOutFadesAndSlidesTheRestUp)
{
    cSoundPlayer::GetInstance();
    cSoundHandle crossout("crossout");
    ASSERT_TRUE(crossout);
    // Two names with the same text share one line, so the list holds two entries for three
    // objects. The count is written only above one: "Key x2" becomes plain "Key" after the first
    // find.
    panel->AddIspyWord("key1", u"Key");
    panel->AddIspyWord("key2", u"Key");
    panel->AddIspyWord("rope", u"Rope");
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Key x2", "Rope"}));
    cObject* rope = list->GetShownLines()[1];

    // With no model there is no flight, so this find touches nothing but the word list. One key is
    // still to be found, so the count drops without a stroke or a fade and the list stays idle.
    panel->CollectObject("key1", IdentityMatrix, nullptr);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Key", "Rope"}));
    EXPECT_TRUE(list->IsIdle());

    cObject* keyLine = list->GetShownLines()[0];
    panel->CollectObject("key2", IdentityMatrix, nullptr);
    EXPECT_TRUE(keyLine->GetAnimationControl().IsAnyPlaying()) << "the stroke crosses the word out";
    EXPECT_TRUE(cSoundPlayer::GetInstance()->HasSound(crossout));
    EXPECT_FALSE(panel->IsIspyListIdle());
    // The stroke runs first; then the line fades over 0.5 s.
    Frame(0.1f);
    EXPECT_FLOAT_EQ(Alpha(keyLine), 1.0f);
    // The pass in which the stroke ends also gives the fade its first 0.1 s: 0.1 / 0.5 is a fifth,
    // which leaves 0.8.
    while (keyLine->GetAnimationControl().IsAnyPlaying())
        Frame(0.1f);
    // The panel steps its word list after its tree: the line fades from the
    // frame in which its stroke ended.
    EXPECT_NEAR(Alpha(keyLine), 0.8f, 1e-5f);
    // Another 0.125 s of the 0.5 s fade takes off a quarter: 0.8 - 0.25 = 0.55.
    Frame(0.125f);
    EXPECT_NEAR(Alpha(keyLine), 0.55f, 1e-5f);
    RunUntilIdle(0.125f);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Rope"}));
    // The rope was the second line and has to end at the first line's home.
    ExpectAtHome(rope, 0);
}

TEST_F(WordList, TwoQuickFindsSlideTheLaterLinesTwoStepsAndLandExactly)
{
    for (const char* name : {"a", "b", "c", "d"})
        panel->AddIspyWord(name, ToWideString(std::string("Word ") + name));
    // The pointers are taken while all four words stand, because the indices shift as lines go: c
    // moves from index 2 to 0 and d from 3 to 1.
    cObject* c = list->GetShownLines()[2];
    cObject* d = list->GetShownLines()[3];
    panel->CollectObject("a", IdentityMatrix, nullptr);
    for (int i = 0; i < 3; ++i)
        Frame(0.1f);  // b goes while a's line crosses out: b's removal meets a's slides
    panel->CollectObject("b", IdentityMatrix, nullptr);
    // Steps of 0.07 s do not divide the 0.5 s fade evenly (seven make 0.49 s), so the motion ends
    // between frames. The lines must still stand on their homes to within 0.001, with no drift
    // from the two overlapping removals.
    RunUntilIdle(0.07f);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Word c", "Word d"}));
    ExpectAtHome(c, 0);
    ExpectAtHome(d, 1);
}

TEST_F(WordList, EdgeCasesOfFillingFindingAttachingAndClearing)
{
    // The empty text shows the count alone.
    panel->AddIspyWord("x", u"");
    EXPECT_EQ(Shown(), std::vector<std::string>{"1"});
    // This word has the same text as the one before, so it joins that line and raises its count
    // rather than taking a second of the six lines.
    panel->AddIspyWord("y", u"");
    EXPECT_EQ(Shown(), std::vector<std::string>{"2"});
    // A name no word lists gives the page's namesake, counts unchanged.
    cObject* page = Find("diary/lines_parent");
    // The return value is the object on the page that stands for the find. A name that is neither
    // listed nor on the page gives null.
    EXPECT_EQ(list->ItemFound("text_items_5"), page->FindChild("text_items_5"));
    EXPECT_EQ(list->ItemFound("nothing"), nullptr);
    EXPECT_EQ(Shown(), std::vector<std::string>{"2"});
    // More words than lines: the extra ones are not listed.
    for (int i = 0; i < 8; ++i)
        panel->AddIspyWord("w" + IntToString(i), ToWideString("W" + IntToString(i)));
    // The shared line above holds one place, so w0 to w4 fill the other five and w5 to w7 are
    // dropped.
    EXPECT_EQ(list->GetShownLines().size(), 6u);
    // The page already attached keeps its words; another starts empty.
    list->Attach(page, "text_items_");
    EXPECT_EQ(list->GetEntries().size(), 6u);
    // This page has no lines at all and lives on the stack. The list is attached to the built-in
    // page again further down, before this object is destroyed, so it keeps no pointer to it.
    cObject other("other", nullptr);
    list->Attach(&other, "text_items_");
    EXPECT_TRUE(list->GetEntries().empty());
    for (size_t k = 0; k < 6; ++k)
        EXPECT_NEAR(LocalPlace(page->FindChild("text_items_" + IntToString(int(k)))).z, -1.0f, 1e-6f)
            << "lines back home";
    list->Attach(page, "text_items_");
    panel->AddIspyWord("z", u"Zip");
    // Clear blanks and detaches: a later word is not listed.
    cObject* line = list->GetShownLines()[0];
    panel->ClearIspyList();
    EXPECT_EQ(TextOf(line), "");
    EXPECT_EQ(list->GetPage(), nullptr);
    panel->AddIspyWord("z", u"Zip");
    EXPECT_TRUE(list->GetEntries().empty());
}

// ---- Effects and flights ----

TEST(EffectsDesc, DescriptionsAreReadWithTheirDefaults)
{
    // A matrix is written as four rows of three numbers, the last row being the translation: "a"
    // scales by 2 and stands at 10, 20, 30. The element that is not an effect has to be passed
    // over.
    const std::string xml =
        "<effects><effect name=\"a\" length=\"2.5\" matrix=\"2 0 0 0 2 0 0 0 2 10 20 30\"/>"
        "<effect name=\"b\"/><other name=\"c\"/>"
        "<effect name=\"d\" matrix=\"1 2 3\"/><effect name=\"e\" length=\"x\"/>"
        "<effect name=\"b\" length=\"4\"/><effect length=\"3\"/></effects>";
    // The reader works straight on the string's bytes, so the string has to stay alive and
    // unchanged while it parses.
    cXmlReader reader(reinterpret_cast<const unsigned char*>(xml.data()), xml.size());
    std::unique_ptr<cXmlNode> root(reader.ParseDocument());
    ASSERT_NE(root, nullptr);
    std::map<std::string, cEffectDesc> effects;
    cGamePanel::ReadEffects(*root, effects);
    struct Row {
        const char* name;
        float length;
        float scale;
        float x;
    };
    // Six effect elements give five entries, because "b" comes twice. Its first element would have
    // had the default length 1; the later one makes it 4. An absent length and an unreadable one
    // differ: "d" gets 1, "e" gets 0.
    const Row rows[] = {
        {"a", 2.5f, 2.0f, 10.0f},  // as written
        {"b", 4.0f, 1.0f, 0.0f},   // a later element replaces an earlier one
        {"d", 1.0f, 1.0f, 0.0f},   // fewer than twelve numbers: the identity
        {"e", 0.0f, 1.0f, 0.0f},   // no number reads as 0
        {"", 3.0f, 1.0f, 0.0f},    // no name: the empty one
    };
    EXPECT_EQ(effects.size(), std::size(rows));
    EXPECT_EQ(effects.count("c"), 0u);
    for (const Row& r : rows) {
        // Checked before the lookup, because operator[] on the map would quietly insert a default
        // entry for a missing name and the checks below would then read that.
        ASSERT_EQ(effects.count(r.name), 1u) << r.name;
        const cEffectDesc& d = effects[r.name];
        EXPECT_FLOAT_EQ(d.length, r.length) << r.name;
        EXPECT_FLOAT_EQ(d.matrix.m[0][0], r.scale) << r.name;
        EXPECT_FLOAT_EQ(d.matrix.m[0][1], 0.0f) << r.name;
        EXPECT_FLOAT_EQ(d.matrix.m[3][0], r.x) << r.name;
        EXPECT_FLOAT_EQ(d.matrix.m[3][3], 1.0f) << r.name;
        EXPECT_FALSE(d.particles) << "no particle system named";
    }
}

// Adds a real model to the word list's fixture, since a find without one makes no flight. The
// fixture owns the model for the whole test because a flight's effect refers to this very
// controller as its shape.
class Flights : public WordList {
protected:
    matrix At(float x, float y, float z)
    {
        matrix m;
        MatrixTranslation(m, vector3(x, y, z));
        return m;
    }
    // Frames of 0.25 s (exact in binary) for that many seconds.
    void Run(float seconds)
    {
        // Adding a half rounds to the nearest whole number of frames: 1.75 s gives 7.5, cut to 7
        // frames. Steps that are exact in binary add up without error, so checks close to the 2 s
        // limit are reliable.
        for (int i = 0; i < int(seconds * 4 + 0.5f); ++i)
            Frame(0.25f);
    }
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(WordList::SetUp());
        model = std::make_unique<cModelController>(cModelRef("gear"));
        ASSERT_TRUE(model->GetModel());
    }
    std::unique_ptr<cModelController> model;
};

TEST_F(Flights, TheGameEffectsAreMadeWhereAsked)
{
    for (const char* name : {"fly_effect", "ispy", "diary_enable"}) {
        const float at[3] = {5, 6, 7};
        // The caller owns the effect it gets back. The position asked for ends up in the
        // translation row of the emitter's matrix; an unknown name gives null, so there is nothing
        // to free.
        std::unique_ptr<cParticleSystem> effect(panel->CreateEffect(name, at, nullptr));
        ASSERT_NE(effect, nullptr) << name;
        EXPECT_TRUE(effect->IsActive());
        EXPECT_FLOAT_EQ(effect->GetEmitterMatrix().m[3][0], 5.0f);
        EXPECT_FLOAT_EQ(effect->GetEmitterMatrix().m[3][2], 7.0f);
    }
    const float at[3] = {0, 0, 0};
    EXPECT_EQ(panel->CreateEffect("no_such_effect", at, nullptr), nullptr);
}

TEST_F(Flights, AListedWordBurstsInPlaceForTwoSeconds)
{
    panel->AddIspyWord("gear1", u"Gear");
    panel->CollectObject("gear1", At(300, 200, -50), model.get());
    // The count falls to zero at once, while the entry stays on the list for its crossing-out.
    EXPECT_TRUE(list->GetEntries()[0].count == 0);
    ASSERT_EQ(panel->GetFlights().size(), 1u);
    const cEffectFlight& flight = panel->GetFlights()[0];
    EXPECT_EQ(flight.effect->GetShape(), model.get()) << "the burst covers the object's outline";
    EXPECT_TRUE(panel->HasCollectFlights());
    // Seven frames bring the flight to 1.75 s, still alive. The two after the position checks
    // bring it to 2.25 s, beyond its end.
    Run(1.75f);
    ASSERT_TRUE(panel->HasCollectFlights());
    const matrix& emitter = panel->GetFlights()[0].effect->GetEmitterMatrix();
    EXPECT_FLOAT_EQ(emitter.m[3][0], 300.0f) << "nothing moves";
    EXPECT_FLOAT_EQ(emitter.m[3][1], 200.0f);
    Run(0.5f);
    EXPECT_FALSE(panel->HasCollectFlights()) << "ended in the frame past 2 s";
}

TEST_F(Flights, APicturedObjectRidesToItsPageAndTheFlightEndsAtTwoSeconds)
{
    cObject* page = Find("diary/lines_parent");
    // No word names "clock", so the list falls back on the page's child of that name, and the find
    // flies this picture instead of bursting in place.
    auto* picture = new cObject("clock", page);
    Place(picture, 100, 40, -2);
    picture->SetVisible(false);
    // A frame of no length brings the world matrices up to date without moving any timer, so the
    // home read next is the picture's real one.
    Frame(0.0f);
    const vector3 home = WorldPlace(picture);
    panel->CollectObject("clock", At(500, 400, -150), model.get());
    ASSERT_EQ(panel->GetFlights().size(), 1u);
    EXPECT_TRUE(picture->IsVisible());
    EXPECT_FLOAT_EQ(Alpha(picture), 0.0f);
    Run(0.25f);
    // On its way the picture is held at depth -1400, nearer the viewer than its home, since
    // smaller z is nearer. Only x and y are compared with home after the landing.
    EXPECT_NEAR(WorldPlace(picture).z, -1400.0f, 1e-3f);
    EXPECT_GT(Alpha(picture), 0.0f);
    // The effect arrives after 0.8 s; the object, one update behind, next.
    Run(1.0f);
    EXPECT_NEAR(WorldPlace(picture).x, home.x, 1e-3f);
    EXPECT_NEAR(WorldPlace(picture).y, home.y, 1e-3f);
    EXPECT_FLOAT_EQ(Alpha(picture), 1.0f);
    Run(0.5f);
    EXPECT_TRUE(panel->HasCollectFlights());
    Run(0.5f);
    EXPECT_FALSE(panel->HasCollectFlights()) << "ended in the frame past 2 s";
}

TEST_F(Flights, WithoutAModelOrAParticleSystemOnlyTheCountGoesDown)
{
    panel->AddIspyWord("gear1", u"Gear");
    panel->AddIspyWord("gear2", u"Gear");
    // Leaving out the model skips the flight, but the find must still reach the word list, or the
    // search could never be finished.
    panel->CollectObject("gear1", At(1, 2, 3), nullptr);
    EXPECT_FALSE(panel->HasCollectFlights());
    EXPECT_EQ(Shown(), std::vector<std::string>{"Gear"});
    // A description whose particle system is missing makes no effect.
    const std::string xml = "<effects><effect name=\"ispy\" particles=\"no_such_system\"/></effects>";
    cXmlReader reader(reinterpret_cast<const unsigned char*>(xml.data()), xml.size());
    std::unique_ptr<cXmlNode> root(reader.ParseDocument());
    std::map<std::string, cEffectDesc> effects;
    cGamePanel::ReadEffects(*root, effects);
    EXPECT_FALSE(effects["ispy"].particles);
}

// ---- Word-list pages ----

class Pages : public WordList {
protected:
    // The page holds one line and one picture. That is why the test below expects two children,
    // and why a second word on it would find no free line.
    void SetUp() override
    {
        pages.Write("pages.resource",
                    "<resources><resource name=\"tools_page\" type=\"scene_resource\">"
                    "<text name=\"text_items_0\" model=\"panel_diary_line\" font_id=\"0\" local=\"1 0 0 0 1 0 0 0 1 10 10 0\"/>"
                    "<geometry name=\"clock\" model=\"quad\" local=\"1 0 0 0 1 0 0 0 1 300 10 0\"/>"
                    "</resource></resources>");
        ASSERT_NO_FATAL_FAILURE(WordList::SetUp());
        cResourceManager::GetInstance()->Mount(pages.Path());
    }
    kit::TempDir pages{"rqx-ispy-pages"};
};

TEST_F(Pages, APageIsBuiltOnceMovedUnderTheDiarySelectedAndRemoved)
{
    panel->AddIspyPage("tools_page");
    panel->AddIspyPage("tools_page");
    // The two are the built-in page and the new one. Asking twice for the same name neither builds
    // it again nor queues a second move, as the reparent count of one shows.
    ASSERT_EQ(panel->GetIspyPages().size(), 2u);
    cObject* page = panel->GetIspyPages().at("tools_page");
    EXPECT_EQ(page->GetParent(), nullptr) << "attached by the next update";
    EXPECT_EQ(scene->GetReparentCount(), 1u);
    Frame();
    EXPECT_EQ(page->GetParent(), Find("diary"));

    // Selecting does three things together: it shows the page, hides the one shown before and
    // attaches the word list to it.
    panel->SelectIspyPage("tools_page");
    EXPECT_TRUE(page->IsVisible());
    EXPECT_FALSE(Find("diary/lines_parent")->IsVisible());
    EXPECT_EQ(list->GetPage(), page);
    // The children are looked up by the page name kept in the progress, not by the page last
    // selected, so the test sets that name by hand.
    progress->ispyItems = "tools_page";
    const std::vector<cObject*>* children = nullptr;
    panel->GetIspyPageChildren(children);
    ASSERT_NE(children, nullptr);
    EXPECT_EQ(children->size(), 2u);
    progress->ispyItems = "unknown";
    // Starts from the earlier result rather than null, so that a lookup which wrote null would be
    // noticed.
    const std::vector<cObject*>* unchanged = children;
    panel->GetIspyPageChildren(unchanged);
    EXPECT_EQ(unchanged, children) << "an unknown page leaves the output";

    panel->AddIspyWord("clock", u"Clock");
    // The list holds pointers to the page's lines, so it has to let go of them before the page is
    // deleted. A word is put on the list first to make that order matter.
    panel->RemoveIspyPage("tools_page");
    EXPECT_EQ(list->GetPage(), nullptr) << "the list was emptied first";
    EXPECT_EQ(panel->GetIspyPages().count("tools_page"), 0u);
    panel->SelectIspyPage("");
    EXPECT_TRUE(Find("diary/lines_parent")->IsVisible());
    EXPECT_EQ(list->GetPage(), Find("diary/lines_parent"));
}

// A page belongs to the scenario commands that asked for it: the next
// room's scenario names the page before the old room (whose scenario named
// it first) is deleted, and the page stays until the next room's goes too.
TEST_F(Pages, APageLivesWhileAScenarioCommandThatAskedForItLives)
{
    cXmlDocument document;
    ASSERT_TRUE(document.ParseText("<scenario><state name=\"s\"><command><item name=\"ispy\" phase=\"start\" "
                                   "page=\"tools_page\"/></command></state></scenario>"));
    // The rooms are declared before the states read for them, so they are destroyed after them and
    // outlive the commands that were made with them.
    cLocationInterface oldRoom, nextRoom;
    // Held by pointer so that the old room's scenario can be destroyed in the middle of the test,
    // while the next one is alive.
    auto old = std::make_unique<cScenarioStates>();
    ReadScenarioStates(document.root, &oldRoom, *old);
    cScenarioStates next;
    ReadScenarioStates(document.root, &nextRoom, next);
    ASSERT_EQ(panel->GetIspyPages().count("tools_page"), 1u);
    cObject* page = panel->GetIspyPages().at("tools_page");
    // Both scenarios asked for the page, so dropping one leaves one asker. The page must stay the
    // same object, not be removed and built anew.
    old.reset();
    ASSERT_EQ(panel->GetIspyPages().count("tools_page"), 1u) << "the next room still names it";
    EXPECT_EQ(panel->GetIspyPages().at("tools_page"), page);
    next.clear();
    EXPECT_EQ(panel->GetIspyPages().count("tools_page"), 0u);
}

TEST_F(Pages, APageRemovedBeforeItsMoveIsNeverAttached)
{
    panel->AddIspyPage("tools_page");
    // The move under the diary is still queued at this point. Removing the page has to withdraw
    // it, or the next frame would attach an object that is already deleted.
    panel->RemoveIspyPage("tools_page");
    EXPECT_EQ(scene->GetReparentCount(), 0u);
    Frame();
    EXPECT_EQ(Find("diary/tools_page"), nullptr);
}

// ---- A location's search with the real panel ----

class Search : public PanelTest {
protected:
    void SetUp() override
    {
        // Three keys share one word; a rope; a lantern (a light) over the
        // third key, nearer the viewer; a box to click that is no hidden object.
        room.Write("room.resource",
                   "<resources><resource name=\"ispyroom\" type=\"scene_resource\">"
                   "<geometry name=\"back\" model=\"quad\" background=\"true\" ignore=\"true\" "
                   "local=\"5 0 0 0 7 0 0 0 1 0 0 90\"/>"
                   "<geometry name=\"key1\" model=\"quad\" ispy=\"true\" local=\"1 0 0 0 1 0 0 0 1 0 600 50\"/>"
                   "<geometry name=\"key2\" model=\"quad\" ispy=\"true\" local=\"1 0 0 0 1 0 0 0 1 300 600 50\"/>"
                   "<geometry name=\"key3\" model=\"quad\" ispy=\"true\" local=\"1 0 0 0 1 0 0 0 1 600 600 50\"/>"
                   "<geometry name=\"rope\" model=\"quad\" ispy=\"true\" local=\"1 0 0 0 1 0 0 0 1 0 400 50\"/>"
                   "<light name=\"lantern\" model=\"quad\" ispy=\"true\" local=\"1 0 0 0 1 0 0 0 1 600 600 40\"/>"
                   "<geometry name=\"box\" model=\"quad\" tooltip=\"true\" local=\"1 0 0 0 1 0 0 0 1 600 300 50\"/>"
                   "</resource>"
                   // A page with one line, a backdrop, pictures of a key and
                   // the rope, and one of something the room does not have.
                   "<resource name=\"ispyroom_page\" type=\"scene_resource\">"
                   "<text name=\"text_items_0\" model=\"panel_diary_line\" font_id=\"0\" local=\"1 0 0 0 1 0 0 0 1 10 60 0\"/>"
                   "<geometry name=\"backdrop\" model=\"quad\" background=\"true\"/>"
                   "<geometry name=\"key1\" model=\"quad\" local=\"0.2 0 0 0 0.2 0 0 0 1 200 10 -1\"/>"
                   "<geometry name=\"rope\" model=\"quad\" local=\"0.2 0 0 0 0.2 0 0 0 1 300 10 -1\"/>"
                   "<geometry name=\"ghost\" model=\"quad\" local=\"0.2 0 0 0 0.2 0 0 0 1 400 10 -1\"/>"
                   "</resource>"
                   // A room whose first step gives a key from its box, waits
                   // for it, then shows its sign.
                   "<resource name=\"flyroom\" type=\"scene_resource\">"
                   "<geometry name=\"box\" model=\"quad\" tooltip=\"true\" local=\"1 0 0 0 1 0 0 0 1 600 300 50\"/>"
                   "<geometry name=\"sign\" model=\"quad\" local=\"1 0 0 0 1 0 0 0 1 100 300 50\"/>"
                   "</resource></resources>");
        // An empty state lets the room reach its working state without any step of its own, so the
        // tests alone drive the search.
        room.Write("ispyroom.xml", "<scenario><state name=\"startup\"/></scenario>");
        // The sign is shown only by the step nested in the delay, so a visible sign proves that
        // the wait for the key has ended.
        room.Write("flyroom.xml", "<scenario><state name=\"startup\"><command><item name=\"fly_start\" from=\"box\"/>"
                                  "<addinventory><item name=\"key\"/><delay><show><item name=\"sign\"/>"
                                  "<state name=\"rest\"/></show></delay></addinventory></command></state>"
                                  "<state name=\"rest\"/></scenario>");
        // Objects are grouped by their text, not by their name: three keys, a rope and a lantern
        // make three groups of five objects.
        room.Write("ispyroom_texts.xml",
                   "<group><group name=\"texts\"><group name=\"default\"><group name=\"ispyroom\">"
                   "<phrase name=\"key1\" text=\"Key\"/><phrase name=\"key2\" text=\"Key\"/>"
                   "<phrase name=\"key3\" text=\"Key\"/><phrase name=\"rope\" text=\"Rope\"/>"
                   "<phrase name=\"lantern\" text=\"Lantern\"/></group></group></group></group>");
        ASSERT_NO_FATAL_FAILURE(PanelTest::SetUp());
        // The room's files and words are in place before the location named after them is made,
        // and the recorder is registered before a search can ask for help.
        cResourceManager::GetInstance()->Mount(room.Path());
        cTextManager::GetInstance()->ImportXml(cResourceHandle<cXmlResource>("ispyroom_texts"));
        cGameServices::Help().Set(&help);
        location = new cLocationForm("ispyroom", nullptr);
        location->SetParent(scene->GetRoot(), false);
        location->Show();
        ASSERT_NO_FATAL_FAILURE(ShowWorking());
        Frame(0.1f);
        ASSERT_EQ(location->GetState(), cForm::Working);
    }
    void TearDown() override
    {
        // The recorder is a member of this fixture, so it is taken off the shared service before
        // it dies. The two search flags are static and would otherwise carry over into the next
        // test.
        cGameServices::Help().Clear(&help);
        cLocationInterface::sIspyMode = false;
        cLocationInterface::sIspySearch = false;
        PanelTest::TearDown();
    }
    // The mode on without motions to wait for.
    void StartMode()
    {
        // The last argument skips the notebook's opening motion, during which presses pick
        // nothing. The test that passes false there has to wait for "ispy_open" to end.
        location->SetIspyMode(std::string(), true, true);
        ASSERT_TRUE(cLocationInterface::sIspyMode.load());
    }
    // Clicks the middle of the object's box, moved by its world translation. Scale is not applied,
    // which holds for this room because its objects to click are laid out at scale 1.
    void Press(cObject* o)
    {
        const float* box = o->GetBoundingBox();
        const matrix& w = o->GetTransform().GetWorld();
        WidgetTest::ClickAt((box[0] + box[3]) / 2 + w.m[3][0], (box[1] + box[4]) / 2 + w.m[3][1]);
    }
    cObject* Object(const std::string& name) { return location->FindChild(name); }
    // Counts the objects still to be found over the active groups. A found object leaves its
    // group, so the number falls with each find even when the group stays.
    size_t ListedObjects() const
    {
        size_t n = 0;
        for (const cIspyGroup& g : location->GetIspyActive())
            n += g.objects.size();
        return n;
    }

    // Notes when each help came and what it pointed at. The time is the test's own count, so it is
    // only right if the test advances it along with the frames.
    struct HelpRecorder : cHelpManagerInterface {
        std::vector<std::pair<float, cObject*>> shown;
        float now = 0;
        void ShowHelp(const std::string&, const std::string&, cObject* object, cObject*) override
        {
            shown.push_back({now, object});
        }
    } help;
    kit::TempDir room{"rqx-ispy-room"};
    cLocationForm* location = nullptr;
};

TEST_F(Search, ItemsAreListedByNameAndAtRandom)
{
    ASSERT_EQ(location->GetIspyGroups().size(), 3u);
    ASSERT_EQ(std::string(Object("lantern")->GetTypeName()), "light");
    struct Row {
        const char* what;
        std::vector<std::string> named;
        int random;
        bool hideKey1;
        size_t groups;
        size_t objects;
    };
    // Asking for five at random is more than the three groups there are, so each eligible group is
    // taken. Without names that gives 3 + 1 + 1 = 5 objects. With "key1" named, its group is
    // already active and is not filled up, which leaves 1 + 1 + 1 = 3. With "key1" hidden, the key
    // group is passed over although two keys remain, so two groups of one object are left.
    const Row rows[] = {
        {"one key by name", {"key2"}, 0, false, 1, 1},
        {"the same key twice", {"key2", "key2"}, 0, false, 1, 1},
        {"two keys by name share a word", {"key1", "key3"}, 0, false, 1, 2},
        {"at random every group, all three keys in one", {}, 5, false, 3, 5},
        {"a named key, then the others at random", {"key1"}, 5, false, 3, 3},
        {"a group whose first object was found is not chosen", {}, 5, true, 2, 2},
        {"an object that is gone is not listed", {"key1"}, 0, true, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ASSERT_NO_FATAL_FAILURE(StartMode());
        // Hiding the key stands for its having been found. It is set in both directions because
        // the rows share one room.
        Object("key1")->SetVisible(!r.hideKey1);
        for (const std::string& name : r.named)
            location->AddIspyItem(name);
        location->AddRandomIspyItems(r.random);
        EXPECT_EQ(location->GetIspyActive().size(), r.groups);
        EXPECT_EQ(ListedObjects(), r.objects);
        // Listing at random also enables the objects, while naming one does not; the other tests
        // enable named objects themselves. Rows that name something are therefore let through
        // here.
        if (r.random > 0) {
            for (const cIspyGroup& g : location->GetIspyActive())
                for (cObject* o : g.objects)
                    EXPECT_TRUE(o->IsEnabled() || r.named.size() > 0) << ToUtf8String(g.text);
        }
        // The rows run on the same location, so the active groups and the mode are reset;
        // otherwise the next row's counts would include this one's.
        location->StartFresh();
        cLocationInterface::sIspyMode = false;
    }
}

TEST_F(Search, PicksTheNearestListedObjectNeverALightAndNotWhileTheListOpens)
{
    location->SetIspyMode(std::string(), true, false);
    ASSERT_TRUE(panel->IsFormMotionPlaying("ispy_open"));
    location->AddRandomIspyItems(5);
    // The total counts groups, not objects: the keys, the rope and the lantern make three.
    location->SetIspyTotal(3);
    location->StartIspySearch();
    ASSERT_TRUE(cLocationInterface::sIspySearch.load());
    cObject* key3 = Object("key3");
    Press(key3);
    // A picked object is disabled at once, so being enabled still means that it was not picked.
    EXPECT_TRUE(key3->IsEnabled()) << "a press while the list opens picks nothing";
    while (panel->IsFormMotionPlaying("ispy_open"))
        Frame(0.1f);
    // The lantern lies over the third key, nearer, and is listed and enabled.
    Press(key3);
    EXPECT_FALSE(key3->IsEnabled());
    EXPECT_TRUE(Object("lantern")->IsEnabled());
    // A group counts as found only with its last object, and key1 and key2 are still there.
    EXPECT_EQ(location->GetIspyFound(), 0) << "two keys are left";
    // It fades out and is never drawn again.
    for (int i = 0; i < 10; ++i)
        Frame(0.1f);
    EXPECT_FALSE(key3->IsVisible());
    // Drawing fills the render list anew, so the check is on what would really be drawn and not
    // only on the visible flag.
    scene->Render();
    for (const auto& entry : scene->GetRenderList())
        EXPECT_NE(entry.first, key3);
    // Five objects were listed and one was found, so a second press on the same spot must leave
    // four.
    Press(key3);
    EXPECT_EQ(ListedObjects(), 4u) << "a found object is not found again";
}

TEST_F(Search, TheHelpComesAfterNineSecondsThenEveryThirtyAndTwentyAfterAFind)
{
    location->EnableIspyHelp();
    StartMode();
    location->AddIspyItem("key1");
    // The rope stays unfound, so finding the key later does not end the search and the help timer
    // has something left to run for.
    location->AddIspyItem("rope");
    Object("key1")->SetEnabled(true);
    location->StartIspySearch();
    auto run = [&](float seconds) {
        // The recorder's clock moves before the frame, so a help shown during that frame is
        // stamped with the time at the frame's end.
        for (int i = 0; i < int(seconds * 4 + 0.5f); ++i) {
            help.now += 0.25f;
            Frame(0.25f);
        }
    };
    // The help comes in the first frame past its limit: 9.0 s is not yet past 9, so it shows at
    // 9.25. Thirty more give 39.25, again not past, so the second comes at 39.5. A third would
    // fall beyond the 50 s run.
    run(50.0f);
    ASSERT_EQ(help.shown.size(), 2u);
    EXPECT_NEAR(help.shown[0].first, 9.25f, 0.01f);
    EXPECT_NEAR(help.shown[1].first, 39.5f, 0.01f);
    EXPECT_EQ(help.shown[0].second, panel->FindChild("help_hint"));
    const float found = help.now;
    Press(Object("key1"));
    ASSERT_FALSE(Object("key1")->IsEnabled());
    // Makes up for the time spent in the press, taken as three frames of 1/60 s, because only the
    // run helper advances this clock.
    help.now += 3.0f / 60.0f;
    run(21.0f);
    ASSERT_EQ(help.shown.size(), 3u);
    EXPECT_NEAR(help.shown[2].first - found, 20.0f, 0.1f);
}

// The search's timed help is shown at the panel's place for it: its arrow
// lies on the hint lamp, where the help the player is being pointed to is
// to be had, and not in the room over a thing of no search; its note stands
// whole on the screen.
TEST_F(Search, TheHelpsArrowPointsAtTheHintLamp)
{
    // The recorder is taken off so that the real help manager shows the help and its drawing can
    // be examined.
    cGameServices::Help().Clear(&help);
    auto* manager = new cHelpManager(scene->GetRoot());
    manager->Show();
    location->EnableIspyHelp();
    StartMode();
    location->AddIspyItem("key1");
    Object("key1")->SetEnabled(true);
    location->StartIspySearch();
    // Ten seconds take the search past its first help at 9 s and stop long before the next one.
    Run(10.0f);
    ASSERT_TRUE(manager->IsActive());
    cObject* arrow = manager->GetArrow("rt");
    ASSERT_TRUE(arrow && arrow->IsVisible());
    layouttest::Pictures pictures;
    // Both masks mark opaque points on the same grid, so equal indices mean the same place on the
    // screen. Comparing drawn points is stricter than comparing boxes, which could overlap where
    // the arrow is transparent.
    const layouttest::Mask drawn = layouttest::Opaque(arrow, pictures);
    const layouttest::Mask lamp = layouttest::Opaque(Find("hint_button"), pictures);
    int on = 0;
    for (size_t at = 0; at < drawn.size(); ++at)
        on += drawn[at] && lamp[at];
    EXPECT_GE(on, 4) << "the arrow's drawing on the hint lamp's, in grid points of "
                     << layouttest::Count(drawn);
    cObject* note = manager->GetWindow()->FindChild("note");
    ASSERT_NE(note, nullptr);
    const float* box = note->GetBoundingBox();
    const matrix& w = note->GetTransform().GetWorld();
    // The box is in the note's own space and is moved by its world place. The screen is 1024 wide
    // and y grows upwards, so the foot is the lower y of the box.
    EXPECT_GE(w.m[3][0] + box[0], 0.0f) << "the note's left edge";
    EXPECT_LE(w.m[3][0] + box[3], 1024.0f) << "the note's right edge";
    EXPECT_GE(w.m[3][1] + box[1], 0.0f) << "the note's foot";
}

// A page lists what it pictures. An object a line names is a word, its
// picture hidden; one that no line names is listed by its picture, shown
// faint from the start, and its find flies the picture in whole.
TEST_F(Search, APageListsWhatItPicturesAndAFindWithoutALineFliesToItsPicture)
{
    panel->AddIspyPage("ispyroom_page");
    Frame();
    cObject* page = panel->GetIspyPages().at("ispyroom_page");
    ASSERT_NE(page, nullptr);
    // A deliberately wrong total: switching the mode on with a page has to replace it with the
    // number of things the page really lists.
    location->SetIspyTotal(7);
    location->SetIspyMode("ispyroom_page", true, true);
    EXPECT_EQ(progress->ispyItems, "ispyroom_page");
    EXPECT_EQ(location->GetIspyTotal(), 2) << "the key and the rope, not the line, the backdrop or the ghost";
    EXPECT_EQ(ListedObjects(), 2u);
    // Only the key is hidden, because a line already names it. The ghost matches no object in the
    // room, so it is neither listed nor made faint and stays as drawn.
    for (const auto& [name, visible] : std::vector<std::pair<const char*, bool>>{
             {"key1", false}, {"rope", true}, {"ghost", true}, {"backdrop", true}, {"text_items_0", true}})
        EXPECT_EQ(page->FindChild(name)->IsVisible(), visible) << name;
    // The key took the page's only line; the rope has none: its picture is
    // its place on the list, faint while it is to find.
    ASSERT_EQ(panel->GetIspyList().GetEntries().size(), 1u);
    const auto alpha = [&](const char* name) { return page->FindChild(name)->GetTransform().GetLocalColor().a; };
    EXPECT_FLOAT_EQ(alpha("rope"), cIspyList::kToFindAlpha);
    EXPECT_FLOAT_EQ(alpha("ghost"), 1.0f);
    for (const char* name : {"key1", "rope"})
        Object(name)->SetEnabled(true);
    location->StartIspySearch();
    Press(Object("key1"));
    ASSERT_EQ(panel->GetFlights().size(), 1u);
    EXPECT_FALSE(page->FindChild("key1")->IsVisible()) << "a listed word bursts in place";
    // The key's burst is still running, so the rope's flight is the second one. It carries the
    // page's picture, whereas the key's left its picture hidden.
    Press(Object("rope"));
    ASSERT_EQ(panel->GetFlights().size(), 2u);
    EXPECT_TRUE(page->FindChild("rope")->IsVisible()) << "its picture comes in, flying";
    EXPECT_EQ(panel->GetFlights()[1].object.Get(), page->FindChild("rope"));
    EXPECT_EQ(location->GetIspyFound(), 2);
    // Three seconds at most, enough for flights that end just past 2 s, and a bound if one never
    // ends.
    for (int i = 0; i < 30 && panel->HasCollectFlights(); ++i)
        Frame(0.1f);
    EXPECT_FLOAT_EQ(alpha("rope"), 1.0f) << "whole once found";
}

// An item given while the panel is out of sight (a room's first step
// before the panel comes up) arrives at once, and the "delay" after it goes
// on; so does a collected object's flight.
TEST_F(Search, WhatFliesIntoAHiddenPanelArrivesAndWhatWaitsForItGoesOn)
{
    // A hidden panel must not hold a flight open, since whatever waits for the flight to land
    // would then wait forever.
    panel->SetVisible(false);
    StartMode();
    location->AddIspyItem("key1");
    Object("key1")->SetEnabled(true);
    location->StartIspySearch();
    Press(Object("key1"));
    EXPECT_FALSE(panel->HasCollectFlights());

    // This local name hides the fixture's directory of the same name for the rest of the test.
    auto* room = new cLocationForm("flyroom", nullptr);
    room->SetParent(scene->GetRoot(), false);
    room->Show();
    for (int i = 0; i < 10; ++i)
        Frame(0.1f);
    EXPECT_EQ(Held("key"), 1u);
    EXPECT_TRUE(room->FindObject("sign")->IsVisible()) << "the delay after the key went on";
}

TEST_F(Search, FindingEveryListedGroupEndsTheSearchOnceTheListIsIdle)
{
    StartMode();
    location->AddIspyItem("key1");
    location->AddIspyItem("rope");
    // The search ends when the groups found reach this total, here two, and the panel's list has
    // also come to rest.
    location->SetIspyTotal(2);
    for (const char* name : {"key1", "rope"})
        Object(name)->SetEnabled(true);
    location->StartIspySearch();
    Press(Object("key1"));
    EXPECT_EQ(location->GetIspyFound(), 1);
    Press(Object("rope"));
    EXPECT_EQ(location->GetIspyFound(), 2);
    EXPECT_TRUE(cLocationInterface::sIspySearch.load()) << "the rope's line is still crossed out";
    // The crossing-out and fade have to play out first. The loop is bounded to 3 s so that a
    // search which never ends fails the check below instead of hanging.
    for (int i = 0; i < 30 && cLocationInterface::sIspySearch; ++i)
        Frame(0.1f);
    EXPECT_FALSE(cLocationInterface::sIspySearch.load());
    EXPECT_TRUE(location->GetIspyActive().empty());
    EXPECT_EQ(panel->GetIspyList().GetPage(), nullptr) << "the word list was cleared";
}

} // namespace
