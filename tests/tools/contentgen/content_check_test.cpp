// contentgen's check of the content it writes: a name declared by two
// resource lists, or twice by one, fails the check with both places named
// (the program would keep whichever list it mounted last); scenarios use
// every command and action the game knows, and play only its puzzles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/minigames/cMiniGameFactory.h"
#include "game/scenario/cCommandFactory.h"
#include "support/temp_dir.h"
#include "tools/contentgen/Generator.h"

namespace {

std::string List(const std::vector<std::string>& names)
{
    std::string text = "<?xml version=\"1.0\"?>\n<resources>";
    for (const std::string& name : names)
        text += "<resource name=\"" + name + "\" type=\"scene_resource\"><object name=\"o\"/></resource>";
    return text + "</resources>";
}

TEST(ContentCheck, ANameDeclaredTwiceFailsWithBothListsNamed)
{
    struct Case {
        const char* what;
        std::vector<std::string> first, second;  // the second list is left out when empty
        bool ok;
        const char* clash;
    };
    const Case cases[] = {
        {"distinct names", {"page", "menu"}, {"boxes"}, true, ""},
        {"two lists", {"page", "menu"}, {"page"}, false, "\"page\" is declared by"},
        {"one list twice", {"menu", "menu"}, {}, false, "\"menu\" is declared by"},
    };
    for (const Case& c : cases) {
        kit::TempDir folder("rqx-content-check");
        const contentgen::Context ctx = contentgen::MakeContext(folder.Path());
        kit::WriteText(ctx.data + "/game_config.xml", "<game_config/>");
        kit::WriteText(ctx.data + "/scenes/a/a.resource", List(c.first));
        if (!c.second.empty())
            kit::WriteText(ctx.data + "/scenes/b/b.resource", List(c.second));

        testing::internal::CaptureStderr();
        const bool ok = contentgen::CheckReferencedNames(ctx);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(ok, c.ok) << c.what << ": " << said;
        if (c.ok)
            continue;
        EXPECT_NE(said.find(c.clash), std::string::npos) << c.what << ": " << said;
        EXPECT_NE(said.find("a.resource"), std::string::npos) << c.what << ": " << said;
        if (!c.second.empty()) {
            EXPECT_NE(said.find("b.resource"), std::string::npos) << c.what << ": " << said;
        }
    }
}

// A scenario with every command and action of the factory's tables but the
// one left out (its "game" plays a puzzle of the game), and the extra element
// when given.
std::string Scenario(const std::string& without, const std::string& extra)
{
    std::string text = "<?xml version=\"1.0\"?>\n<scenario><state name=\"startup\">";
    for (const char* name : cCommandFactory::kCommandNames)
        if (name == std::string("game") && without != "game")
            text += "<game><item name=\"" + std::string(cMiniGameFactory::GameNames().front()) + "\"/></game>";
        else if (name != without && std::string(name) != "command")
            text += "<" + std::string(name) + "/>";
    for (const char* action : cCommandFactory::kActionNames)
        if (action != without)
            text += "<command><item name=\"hint\"/><item name=\"" + std::string(action) + "\"/></command>";
    return text + extra + "</state></scenario>";
}

TEST(ContentCheck, ScenariosMustUseEveryCommandAndActionTheGameKnows)
{
    struct Case {
        const char* what;
        std::string scenario;  // empty: the sample's own content
        const char* said;      // empty: the check passes
    };
    const Case cases[] = {
        {"the sample game", "", ""},
        {"all of them", Scenario("", ""), ""},
        {"no \"sound\"", Scenario("sound", ""), "no scenario uses the scenario command \"sound\""},
        {"no \"movie\"", Scenario("movie", ""), "no scenario uses the action of \"command\" \"movie\""},
        {"an unknown command", Scenario("", "<shake/>"), "\"shake\", which the game does not know"},
        {"an unknown action", Scenario("", "<command><item name=\"dance\"/></command>"),
         "\"dance\", which the game does not know"},
    };
    for (const Case& c : cases) {
        kit::TempDir folder("rqx-content-commands");
        const contentgen::Context ctx = contentgen::MakeContext(folder.Path());
        if (c.scenario.empty()) {
            ASSERT_TRUE(contentgen::CopyContent(RQX_CONTENT_DIR, ctx));
        } else {
            kit::WriteText(ctx.data + "/room/room.xml", c.scenario);
        }
        testing::internal::CaptureStderr();
        const bool ok = contentgen::CheckScenarioCommands(ctx);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(ok, std::string(c.said).empty()) << c.what << ": " << said;
        EXPECT_NE(said.find(c.said), std::string::npos) << c.what << ": " << said;
    }
}

// The game command counts a name that makes no puzzle as won at once: a
// misspelt puzzle would ship as a lock that opens by itself.
TEST(ContentCheck, EveryGameNamesAPuzzleOfTheGame)
{
    struct Case {
        const char* what;
        std::string game;  // a "game" element added to a scenario that uses everything
        const char* said;  // empty: the check passes
    };
    const Case cases[] = {
        {"a puzzle of the game", "<game><item name=\"code_enter1\" arg=\"1\"/></game>", ""},
        {"a misspelt name", "<game><item name=\"code_entre1\"/></game>", "\"code_entre1\", which is no puzzle"},
        {"another case", "<game><item name=\"Safe\"/></game>", "\"Safe\", which is no puzzle"},
        {"a second item misspelt", "<game><item name=\"safe\"/><item name=\"sfae\"/></game>",
         "\"sfae\", which is no puzzle"},
        {"no item", "<click><game result=\"box\"/></click>", "\"\", which is no puzzle"},
    };
    for (const Case& c : cases) {
        kit::TempDir folder("rqx-content-games");
        const contentgen::Context ctx = contentgen::MakeContext(folder.Path());
        kit::WriteText(ctx.data + "/room/room.xml", Scenario("", c.game));
        testing::internal::CaptureStderr();
        const bool ok = contentgen::CheckScenarioCommands(ctx);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(ok, std::string(c.said).empty()) << c.what << ": " << said;
        EXPECT_NE(said.find(c.said), std::string::npos) << c.what << ": " << said;
        if (!std::string(c.said).empty()) {
            EXPECT_NE(said.find("room.xml"), std::string::npos) << c.what << ": " << said;
        }
    }
}

} // namespace
