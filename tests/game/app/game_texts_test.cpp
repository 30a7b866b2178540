// The game object reads the sample's "game_config": every text resource of
// its "texts" section reaches the text manager, and "game_title" becomes the
// window's title. Uses the hand-written content/ as the sample ships it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/engine/render/render_gl_support.h"
#include "engine/resources/cResourceManager.h"
#include "engine/text/cTextManager.h"
#include "game/app/cGame.h"
#include "game_support.h"
#include "platform/window/Window.h"

namespace fs = std::filesystem;
using namespace rendertest;

namespace {

// Checks that constructing a cGame is enough to load the texts that the mounted game_config lists
// and to title the window. Each test fills its own temporary folder, mounts it, constructs the
// game and then queries the text manager and the window title. The order matters: the base SetUp
// has already made the window and the text manager, and the files must be mounted before the
// constructor looks for them.
class GameTexts : public gametest::GameTest {
protected:
    GameTexts() : GameTest("GameTextsTest") {}
    void Mount()
    {
        cResourceManager::GetInstance()->Mount(folder + "/data");
        cResourceManager::GetInstance()->Mount(folder + "/localization");
    }
};

} // namespace

TEST_F(GameTexts, TheSampleTextsReachTheTextManagerAndTitleTheWindow)
{
    // A recursive copy puts the contents of content/ directly into the folder, so data and
    // localization land where Mount expects them.
    fs::copy(RQX_SOURCE_DIR "/content", folder, fs::copy_options::recursive);
    Mount();
    cGame game;
    cTextManager* texts = cTextManager::GetInstance();
    EXPECT_EQ(texts->GetText("game_title"), u"The Clockmaker's Attic");
    EXPECT_EQ(platform::GetAppWindowTitle(), "The Clockmaker's Attic");
    // Every id the main menu, the profile menu and the boxes ask for.
    for (const char* id : {"profile_welcome_0", "profile_welcome_1", "enter_title", "enter_your_name",
                           "name_conflict_title", "name_conflict_text", "delete_profile_title",
                           "delete_profile_text_0", "delete_profile_text_1", "exit_title", "quit_game"})
        EXPECT_FALSE(texts->GetText(id).empty()) << id;
    EXPECT_EQ(texts->GetText("name_conflict_text"),
              u"A player of that name already exists.\nPlease choose another name.");
    EXPECT_EQ(texts->GetText("delete_profile_text_0"), u"Delete the player \"");
}

TEST_F(GameTexts, LaterTextResourcesWinAndAnEmptyTitleKeepsTheWindowsTitle)
{
    // An ofstream does not create directories, so the parents are made first; the temporary stream
    // closes at the end of its statement, so each file is complete before Mount.
    auto write = [&](const std::string& relative, const std::string& text) {
        fs::create_directories(fs::path(folder + "/" + relative).parent_path());
        std::ofstream(folder + "/" + relative) << text;
    };
    // No file defines "missing"; it stands between the other two to show that the texts after it
    // still load.
    write("data/game_config.xml", R"(<game_config><texts><text name="first"/><text name="missing"/>
        <text name="second"/></texts></game_config>)");
    write("localization/first.xml", R"(<group><group name="texts"><group><group>
        <phrase name="exit_title" text="Leave"/><phrase name="quit_game" text="Sure?"/></group></group></group></group>)");
    write("localization/second.xml", R"(<group><group name="texts"><group><group>
        <phrase name="exit_title" text="Quit"/><phrase name="game_title" text=""/></group></group></group></group>)");
    Mount();
    cGame game;
    cTextManager* texts = cTextManager::GetInstance();
    // Both files define exit_title, so "Leave" gives way to "Quit"; quit_game is only in the first
    // and survives the second.
    EXPECT_EQ(texts->GetText("exit_title"), u"Quit");
    EXPECT_EQ(texts->GetText("quit_game"), u"Sure?");
    // This is the title GameTest::SetUp gave the window, kept because second.xml's game_title is
    // empty.
    EXPECT_EQ(platform::GetAppWindowTitle(), "Loading...");
}
