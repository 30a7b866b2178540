// The mini-game factory: the 28 names in their fixed order, the puzzles
// that have a class made under the location with their own scene, exact
// names only, a new game per call.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "engine/gui/cTextObject.h"
#include "engine/text/cTextManager.h"
#include "game/core/cGameServices.h"
#include "game/core/cLocationInterface.h"
#include "game/minigames/cMiniGameFactory.h"
#include "game/minigames/bag/cBagGame.h"
#include "game/minigames/code_enter/cCodeEnterGame.h"
#include "game/minigames/computer/cComputerGame.h"
#include "game/minigames/connectors/cConnectorsGame.h"
#include "game/minigames/device/cDeviceGame.h"
#include "game/minigames/faces/cFacesGame.h"
#include "game/minigames/fan/cFanGame.h"
#include "game/minigames/fingers/cFingersGame.h"
#include "game/minigames/glass/cGlassGame.h"
#include "game/minigames/globe/cGlobeGame.h"
#include "game/minigames/hammer/cHammerGame.h"
#include "game/minigames/key/cKeyGame.h"
#include "game/minigames/l10_terminal/cL10TerminalGame.h"
#include "game/minigames/l6_box/cL6BoxGame.h"
#include "game/minigames/lock/cLockGame.h"
#include "game/minigames/safe/cSafeGame.h"
#include "game/minigames/terminal/cTerminalGame.h"
#include "game/minigames/phone/cPhoneGame.h"
#include "game/minigames/periscope/cPeriscopeGame.h"
#include "game/minigames/picture/cPictureGame.h"
#include "game/minigames/statue/cStatueGame.h"
#include "game/minigames/tower/cTowerGame.h"
#include "game/minigames/triangles/cTrianglesGame.h"
#include "game/minigames/platens/cPlatensGame.h"
#include "game/minigames/skull/cSkullGame.h"
#include "game/minigames/tube/cTubeGame.h"
#include "game/minigames/wire/cWireGame.h"
#include "minigame_support.h"
#include "support/log_catcher.h"

namespace {

using namespace minigametest;

// These tests pin down the mini-game factory's name table and what each name creates. The first
// checks the table's order and the lookup from name to number. The second creates every listed
// puzzle twice under a rig's location and checks its class, parent, hidden state and description
// text, then repeats one creation through the factory service with a location interface. Unknown
// names must give nothing and leave a message in the log. The list of cases also decides which
// names the closing loop skips, so a new puzzle class needs a row there.
TEST(MiniGameFactory, TheTwentyEightNamesKeepTheirNumbers)
{
    // A name's position here is its type number: "hammer" is 0 and "lock" is 27. Inserting or
    // reordering a name shifts the numbers after it.
    const char* const expected[] = {"hammer",  "statue",      "bag",         "connectors",   "wire",     "key",
                                    "periscope", "platens",   "glass",       "globe",        "faces",    "tower",
                                    "triangles", "picture",   "skull",       "device",       "tube",     "fingers",
                                    "terminal",  "l6_box",    "computer",    "code_enter1",  "code_enter2",
                                    "l10_terminal", "phone",  "safe",        "fan",          "lock"};
    cMiniGameFactory* factory = cMiniGameFactory::GetInstance();
    // The bound comes from the factory, not from the array above, so a new name in the factory's
    // table needs an entry there as well.
    for (int i = 0; i < cMiniGameFactory::kGameCount; ++i) {
        EXPECT_STREQ(cMiniGameFactory::GameNames()[size_t(i)], expected[i]);
        // The table and the reverse lookup are checked together: number to name above, name to
        // number here.
        EXPECT_EQ(factory->GetTypeNumber(expected[i]), i) << expected[i];
    }
    // The lookup is case-sensitive: "bag" is number 2, while "Bag" is unknown and gives -1.
    EXPECT_EQ(factory->GetTypeNumber("Bag"), -1);
    kit::LogCatcher log;
    // The name alone is enough to refuse this call; the message quotes it as it was asked for.
    EXPECT_FALSE(cMiniGameFactory::Provide("Bag", nullptr));
    EXPECT_TRUE(log.Contains("\"Bag\"")) << log.Text();
}

TEST(MiniGameFactory, EachPuzzleComesAsItsClassWithItsSceneUnderTheLocation)
{
    // This is a plain TEST without a fixture, so the rig is local and lives until the end of the
    // test; the games are made under its location.
    PuzzleRig rig(PuzzleRig::Device::Null);
    ASSERT_TRUE(rig.Ok());
    struct Case {
        const char* name;
        // A plain function pointer, which the lambdas below convert to because they capture
        // nothing. Each one tests for its own class with a dynamic_cast, so a class derived from
        // the expected one would pass too.
        bool (*isClass)(cMiniGame*);
    };
    const Case cases[] = {
        {"statue", [](cMiniGame* g) { return dynamic_cast<cStatueGame*>(g) != nullptr; }},
        {"wire", [](cMiniGame* g) { return dynamic_cast<cWireGame*>(g) != nullptr; }},
        {"platens", [](cMiniGame* g) { return dynamic_cast<cPlatensGame*>(g) != nullptr; }},
        {"glass", [](cMiniGame* g) { return dynamic_cast<cGlassGame*>(g) != nullptr; }},
        {"globe", [](cMiniGame* g) { return dynamic_cast<cGlobeGame*>(g) != nullptr; }},
        {"faces", [](cMiniGame* g) { return dynamic_cast<cFacesGame*>(g) != nullptr; }},
        {"tower", [](cMiniGame* g) { return dynamic_cast<cTowerGame*>(g) != nullptr; }},
        {"triangles", [](cMiniGame* g) { return dynamic_cast<cTrianglesGame*>(g) != nullptr; }},
        {"picture", [](cMiniGame* g) { return dynamic_cast<cPictureGame*>(g) != nullptr; }},
        {"skull", [](cMiniGame* g) { return dynamic_cast<cSkullGame*>(g) != nullptr; }},
        {"tube", [](cMiniGame* g) { return dynamic_cast<cTubeGame*>(g) != nullptr; }},
        {"phone", [](cMiniGame* g) { return dynamic_cast<cPhoneGame*>(g) != nullptr; }},
        {"connectors", [](cMiniGame* g) { return dynamic_cast<cConnectorsGame*>(g) != nullptr; }},
        {"device", [](cMiniGame* g) { return dynamic_cast<cDeviceGame*>(g) != nullptr; }},
        {"fingers", [](cMiniGame* g) { return dynamic_cast<cFingersGame*>(g) != nullptr; }},
        {"fan", [](cMiniGame* g) { return dynamic_cast<cFanGame*>(g) != nullptr; }},
        {"key", [](cMiniGame* g) { return dynamic_cast<cKeyGame*>(g) != nullptr; }},
        {"lock", [](cMiniGame* g) { return dynamic_cast<cLockGame*>(g) != nullptr; }},
        {"hammer", [](cMiniGame* g) { return dynamic_cast<cHammerGame*>(g) != nullptr; }},
        {"bag", [](cMiniGame* g) { return dynamic_cast<cBagGame*>(g) != nullptr; }},
        {"terminal", [](cMiniGame* g) { return dynamic_cast<cTerminalGame*>(g) != nullptr; }},
        {"l6_box", [](cMiniGame* g) { return dynamic_cast<cL6BoxGame*>(g) != nullptr; }},
        {"computer", [](cMiniGame* g) { return dynamic_cast<cComputerGame*>(g) != nullptr; }},
        {"code_enter1", [](cMiniGame* g) { return dynamic_cast<cCodeEnter1Game*>(g) != nullptr; }},
        {"l10_terminal", [](cMiniGame* g) { return dynamic_cast<cL10TerminalGame*>(g) != nullptr; }},
        {"safe", [](cMiniGame* g) { return dynamic_cast<cSafeGame*>(g) != nullptr; }},
        {"periscope", [](cMiniGame* g) { return dynamic_cast<cPeriscopeGame*>(g) != nullptr; }},
    };
    // The reading case's lock has no frame: its class and its own scene.
    cMiniGame* reading = CreateMiniGame(rig.GetLocation(), "code_enter2");
    // Comes before the null check without harm: a dynamic_cast of a null pointer gives null, which
    // only fails the expectation.
    EXPECT_NE(dynamic_cast<cCodeEnter2Game*>(reading), nullptr);
    ASSERT_NE(reading, nullptr);
    EXPECT_EQ(reading->GetName(), "code_enter2");
    // This scene has no "border/description", which the loop below requires of every case, so a
    // child of its own scene is looked up instead.
    EXPECT_NE(reading->FindChild("okno"), nullptr);
    // The row for "l10_terminal" below would still pass if its class were derived from the
    // "l6_box" one; this check rules that out.
    EXPECT_EQ(dynamic_cast<cL6BoxGame*>(CreateMiniGame(rig.GetLocation(), "l10_terminal")), nullptr)
        << "two keypads, two classes";
    for (const Case& c : cases) {
        // Both games are kept alive side by side, so different pointers prove that the factory
        // does not hand out a shared instance.
        cMiniGame* first = CreateMiniGame(rig.GetLocation(), c.name);
        cMiniGame* second = CreateMiniGame(rig.GetLocation(), c.name);
        ASSERT_NE(first, nullptr) << c.name;
        ASSERT_NE(second, nullptr) << c.name;
        EXPECT_NE(first, second) << "two calls, two games";
        EXPECT_TRUE(c.isClass(first)) << c.name;
        EXPECT_EQ(first->GetName(), c.name);
        EXPECT_EQ(first->GetParent(), rig.GetLocation());
        // Making a game does not show it; it stays hidden until something opens it.
        EXPECT_FALSE(first->IsVisible()) << "made hidden";
        // The path goes through the frame, so finding a text object there shows that both the
        // frame and its contents were built.
        auto* description = dynamic_cast<cTextObject*>(first->FindByPath("border/description"));
        ASSERT_NE(description, nullptr) << "its own scene was built";
        // The text key is the prefix, one backslash and the puzzle's name, for example
        // minigame\wire.
        const std::u16string& text = cTextManager::GetInstance()->GetText(std::string("minigame\\") + c.name);
        // Without this check, a missing text could match an empty description and the comparison
        // below would prove nothing.
        EXPECT_FALSE(text.empty()) << c.name;
        EXPECT_EQ(description->GetTextVisual()->GetText(), text);
    }
    // As the "game" command asks: the factory registered with the game, a
    // location whose form is the owner.
    struct Location : cLocationInterface {
        // A minimal location: it only hands back the form it was given and does not own it.
        cForm* form;
        explicit Location(cForm* f) : form(f) {}
        cForm* GetForm() override { return form; }
    };
    // A separate form under the rig's location, so the parent check below can tell the location's
    // form from the rig's location itself.
    auto* form = new cForm("location_form", rig.GetLocation(), false);
    Location location(form);
    // This call takes the location interface and returns the game interface, unlike the direct
    // calls above, which take a form and return the game class.
    cMiniGameInterface* viaService = MiniGameFactory().CreateMiniGame(&location, "wire");
    ASSERT_NE(viaService, nullptr);
    // The new game hangs under the form returned by the location's GetForm.
    EXPECT_EQ(viaService->GetForm()->GetParent(), form);
    EXPECT_TRUE(viaService->HasBorder());

    // A fresh catcher for the refusals below; it stays in place through the loop, so each message
    // is looked up by its quoted name.
    kit::LogCatcher log;
    EXPECT_EQ(CreateMiniGame(rig.GetLocation(), "Bag"), nullptr);
    EXPECT_TRUE(log.Contains("\"Bag\" is unknown")) << log.Text();
    // Every other name of the table makes nothing (and says so) until its
    // puzzle's class lands and joins the cases above.
    for (const char* name : cMiniGameFactory::GameNames()) {
        // A name is skipped if a case covers it or if it is "code_enter2", which was checked on
        // its own above. The names are C strings, so one side is made a std::string to compare the
        // text and not the pointers.
        if (std::any_of(std::begin(cases), std::end(cases), [&](const Case& c) { return std::string(c.name) == name; }) ||
            std::string(name) == "code_enter2")
            continue;
        EXPECT_EQ(CreateMiniGame(rig.GetLocation(), name), nullptr) << name << " has a class: add it to the cases";
        // A name that is in the table but has no class gets a different message from an unknown
        // name, "has no puzzle" rather than "is unknown".
        EXPECT_TRUE(log.Contains(std::string("\"") + name + "\" has no puzzle")) << name;
    }
}

}
