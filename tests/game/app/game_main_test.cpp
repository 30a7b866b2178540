// Game main's pieces that stored files and the display mode depend on: the
// game's object types take the numbers 12 to 14 after the engine's twelve,
// and system cursors are chosen only at exactly 800 x 600.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Singletone.h"
#include "engine/core/cStream.h"
#include "engine/core/cXmlDocument.h"
#include "engine/scene/cObject.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/cSceneNode.h"
#include "engine/scene/cSceneResource.h"
#include "game/app/GameMain.h"
#include "game/objects/GameObjectTypes.h"
#include "support/log_catcher.h"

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

TEST(GameMain, TheGamesElementsAreStoredAsTheirNumbersAndBuildFromTheNodeTree)
{
    RegisterGameObjectTypes();
    cXmlDocument doc;
    ASSERT_TRUE(doc.ParseText(R"(<resource name="shop">
        <inventory name="bag" shelf="2"><character name="cat"/></inventory><light name="lamp"/>
      </resource>)"));
    cSceneResource scene("shop", cResourceSource());
    scene.ImportXml(&doc.root);
    ASSERT_TRUE(scene.GetRoot());
    cMemoryStream out;
    ASSERT_TRUE(WriteSceneNode(out, *scene.GetRoot()));

    // What "-pack" ships: the node tree, read back and built.
    cMemoryStream in(out.GetBuffer(), out.GetSize());
    cSceneNode root;
    ASSERT_TRUE(ReadSceneNode(in, root));
    ASSERT_EQ(root.children.size(), 2u);
    EXPECT_EQ(root.children[0].type, 13);
    ASSERT_EQ(root.children[0].children.size(), 1u);
    EXPECT_EQ(root.children[0].children[0].type, 14);
    EXPECT_EQ(root.children[1].type, 12);
    kit::LogCatcher log;
    {
        cObject form("form", nullptr);
        form.BuildFromNode(root);
        cObject* bag = form.FindChild("bag");
        ASSERT_NE(bag, nullptr);
        EXPECT_EQ(bag->GetProperty("shelf"), "2");
        EXPECT_NE(bag->FindChild("cat"), nullptr);
        EXPECT_NE(form.FindChild("lamp"), nullptr);
    }
    EXPECT_FALSE(log.Contains("which no object type has")) << log.Text();
    DeleteAllSingletons();
}
