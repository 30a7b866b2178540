// The game object's configuration "game_config": sections in any order and
// repeated, fonts by id (0 without one, ids out of range refused), drawn
// cursors with their hot spots; and F1, which toggles the overlay once per
// press and only in cheat mode.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/forms/cProfileManager.h"
#include "engine/graphics/GraphicsResourceKinds.h"
#include "engine/gui/cCursorManager.h"
#include "engine/input/cInputManager.h"
#include "engine/graphics/cGraphicsText.h"
#include "tests/engine/render/render_gl_support.h"
#include "engine/resources/cResourceManager.h"
#include "engine/text/cTextManager.h"
#include "game/app/cGame.h"
#include "game_support.h"
#include "platform/input/InputEventScript.h"
#include "platform/window/Window.h"
#include "support/window_messages.h"

namespace fs = std::filesystem;
using namespace rendertest;

namespace {

// Mounting is left to each test, so that a test can first write its own files into the folder. The
// first test does so; the second mounts the folder without adding anything.
class GameConfig : public gametest::GameTest {
protected:
    GameConfig() : GameTest("GameConfigTest") {}
    void Mount() { cResourceManager::GetInstance()->Mount(folder); }
};

TEST_F(GameConfig, SectionsInAnyOrderFontsByIdAndCursorsWithHotSpots)
{
    // The sample's fonts and cursor models, with a configuration of our own.
    const std::string sample = kit::SampleFolder();
    ASSERT_FALSE(sample.empty());
    // The configuration names fonts and cursor models that have to exist, so their folders are
    // copied whole, subfolders included. The sample's own configuration stays behind, and the one
    // written next takes its place.
    for (const char* kind : {"fonts", "cursors", "effects"})
        fs::copy(sample + "/data/" + kind, folder + "/" + kind, fs::copy_options::recursive);
    Write("game_config.xml", R"(<game_config>
        <cursors>
          <cursor name="cursor" model="cursor_pointer" offset="1.5 -48 3"/>
          <cursor name="lens" model="cursor_lens" offset="-20"/>
          <cursor name="hours" model="cursor_hours"/>
          <other name="x"/>
        </cursors>
        <texts><text name="t1"/></texts>
        <fonts><font name="sans_16"/><font name="sans_20" id="22"/><font name="sans_12" id="99999999999"/>
               <font name="sans_12" id="-1"/><font name="sans_12" id="256"/></fonts>
        <unknown><text name="t2"/></unknown>
        <texts><text name="t2"/></texts>
      </game_config>)");
    Write("t1.xml", R"(<group><group name="texts"><group><group><phrase name="a" text="one"/>
        </group></group></group></group>)");
    // The window title checked below is this phrase, so the second "texts" section must have been
    // read by the time the title is taken.
    Write("t2.xml", R"(<group><group name="texts"><group><group><phrase name="b" text="two"/>
        <phrase name="game_title" text="Cursor Test"/></group></group></group></group>)");
    RegisterGraphicsResourceKinds(*cResourceManager::GetInstance());
    Mount();
    // The checks follow with no update in between: constructing the game is what reads the
    // configuration. The files, the resource kinds and the mount therefore have to come before it.
    cGame game;

    cTextManager* texts = cTextManager::GetInstance();
    EXPECT_EQ(texts->GetText("a"), u"one") << "texts after cursors";
    EXPECT_EQ(texts->GetText("b"), u"two") << "a repeated section";
    EXPECT_EQ(platform::GetAppWindowTitle(), "Cursor Test");

    cGraphicsText* text = cGraphicsText::GetInstance();
    ASSERT_NE(text->GetFont(0), nullptr) << "a font without an id is font 0";
    ASSERT_NE(text->GetFont(22), nullptr);
    // The last number is what 99999999999 becomes when cut to 32 bits: 99999999999 - 23 *
    // 4294967296 = 1215752191. Finding no font there shows that the oversized id was refused and
    // not wrapped round to a valid int.
    for (int id : {-1, 256, 1215752191}) {
        EXPECT_EQ(text->GetFont(id), nullptr) << id;
    }

    cCursorManager* cursors = cCursorManager::GetInstance();
    for (const char* name : {"cursor", "lens", "hours"}) {
        EXPECT_TRUE(cursors->HasSoftwareCursor(name)) << name;
    }
    // An element other than "cursor" adds nothing, even with a name and inside the right section.
    EXPECT_FALSE(cursors->HasSoftwareCursor("x"));
    cursors->Select("cursor");
    ASSERT_NE(cursors->GetCurrentModel(), nullptr);
    EXPECT_NE(cursors->GetCurrentModel()->GetModel(), nullptr);
    // Exact comparison works here because 1.5, -48 and 3 have exact float values.
    EXPECT_EQ(cursors->GetCurrentHotSpot(), (std::array<float, 3>{1.5f, -48, 3}));
    cursors->Select("lens");
    EXPECT_EQ(cursors->GetCurrentHotSpot(), (std::array<float, 3>{-20, 0, 0})) << "missing numbers read as 0";
    cursors->Select("hours");
    EXPECT_EQ(cursors->GetCurrentHotSpot(), (std::array<float, 3>{-20, 0, 0})) << "no offset: the previous one";
}

TEST_F(GameConfig, F1TogglesTheOverlayOncePerPressOnlyInCheatMode)
{
    Mount();
    cGame game;
    cWin32Application::GetInstance()->WindowProc(kit::Message(platform::WindowMessage::ActivateApp, 1));
    ASSERT_TRUE(cInputManager::GetInstance()->Init(false));
    platform::InputEventScript script;
    auto frame = [&] { EXPECT_TRUE(game.Update(0.016f)); };
    frame();
    EXPECT_FALSE(game.IsOverlayShown());

    // Not in cheat mode: nothing.
    script.Key(0x3B, true);
    // The press and the release get a frame each, so the key is up again before cheat mode is
    // switched on and the next press counts as a new one.
    frame();
    script.Key(0x3B, false);
    frame();
    EXPECT_FALSE(game.IsOverlayShown());

    cProfileManager::GetInstance()->cheatMode = true;
    script.Key(0x3B, true);
    frame();
    EXPECT_TRUE(game.IsOverlayShown());
    // Held down (with the keyboard's repeats): no further toggles.
    for (int i = 0; i < 5; ++i) {
        // The third argument marks the event as a repeat. The count of five is odd on purpose of
        // the check: if each repeat toggled, the shown overlay would end up hidden.
        script.Key(0x3B, true, true);
        frame();
    }
    EXPECT_TRUE(game.IsOverlayShown());
    // Letting go must not toggle either; it only makes the next press a new one.
    script.Key(0x3B, false);
    frame();
    EXPECT_TRUE(game.IsOverlayShown());
    script.Key(0x3B, true);
    frame();
    EXPECT_FALSE(game.IsOverlayShown()) << "the next press";
    game.Render();
}

} // namespace
