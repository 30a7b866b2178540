// Game main's pieces that stored files and the display mode depend on: the
// game's object types take the numbers 12 to 14 after the engine's twelve,
// and system cursors are chosen only at exactly 800 x 600.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Singletone.h"
#include "engine/scene/cSceneManager.h"
#include "game/GameMain.h"

TEST(GameMain, TheGamesObjectTypesTakeNumbers12To14AndBuildObjects)
{
    cSceneManager* scene = cSceneManager::GetInstance();
    ASSERT_EQ(scene->GetObjectFactory().GetCount(), 12);
    RegisterGameObjectTypes();
    cSceneManager::ObjectFactory& factory = scene->GetObjectFactory();
    EXPECT_EQ(factory.GetTypeNumber("light"), 12);
    EXPECT_EQ(factory.GetTypeNumber("inventory"), 13);
    EXPECT_EQ(factory.GetTypeNumber("character"), 14);
    // A node-tree scene stores 13: it builds an object, under its parent.
    std::unique_ptr<cObject> item(factory.CreateByNumber(13, "bag", scene->GetRoot()));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetName(), "bag");
    EXPECT_EQ(item->GetParent(), scene->GetRoot());
    EXPECT_EQ(factory.CreateByNumber(15, "none", nullptr), nullptr);
    item.reset();
    DeleteAllSingletons();
}

TEST(GameMain, SystemCursorsOnlyAtExactly800By600)
{
    struct Case {
        int width, height;
        bool system;
    };
    for (const Case& c : {Case{800, 600, true}, Case{1024, 768, false}, Case{1280, 1024, false},
                          Case{800, 768, false}, Case{600, 800, false}, Case{0, 0, false}})
        EXPECT_EQ(UsesSystemCursors(c.width, c.height), c.system) << c.width << " x " << c.height;
}
