// Game main's pieces that stored files and the display mode depend on: the
// game's object types take the numbers 12 to 14 after the engine's twelve,
// and system cursors are chosen only at exactly 800 x 600. The saves a frame
// asks for: one write at its end, none while a location is being built.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "engine/core/Singletone.h"
#include "engine/core/cConfigManager.h"
#include "engine/forms/cForm.h"
#include "engine/forms/cProfileWriter.h"
#include "engine/core/cStream.h"
#include "engine/core/cXmlDocument.h"
#include "engine/scene/cObject.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/cSceneNode.h"
#include "engine/scene/cSceneResource.h"
#include "game/app/GameMain.h"
#include "game/core/cGameProgress.h"
#include "game/core/cGameServices.h"
#include "game/core/cLocationInterface.h"
#include "game/core/cLocationLoaderInterface.h"
#include "game/objects/GameObjectTypes.h"
#include "support/log_catcher.h"
#include "support/temp_dir.h"

TEST(GameMain, TheGamesObjectTypesTakeNumbers12To14AndBuildObjects)
{
    cSceneManager* scene = cSceneManager::GetInstance();
    // Numbers start at 0, so twelve registered types leave 12 as the next free one. Types left
    // registered by an earlier test would shift the numbers, which is why the tests here end by
    // deleting the singletons.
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
    // 15 is the first number past the game's types; an unknown number gives null, not a default
    // object.
    EXPECT_EQ(factory.CreateByNumber(15, "none", nullptr), nullptr);
    // The bag hangs under the scene's root, so it is deleted while that parent still exists.
    item.reset();
    DeleteAllSingletons();
}

TEST(GameMain, SystemCursorsOnlyAtExactly800By600)
{
    struct Case {
        int width, height;
        bool system;
    };
    // Both sides have to match: 800 x 768 has only the right width, and 600 x 800 has the right
    // numbers swapped.
    for (const Case& c : {Case{800, 600, true}, Case{1024, 768, false}, Case{1280, 1024, false},
                          Case{800, 768, false}, Case{600, 800, false}, Case{0, 0, false}})
        EXPECT_EQ(UsesSystemCursors(c.width, c.height), c.system) << c.width << " x " << c.height;
}

TEST(GameMain, TheGamesElementsAreStoredAsTheirNumbersAndBuildFromTheNodeTree)
{
    // The types must be known before the import, since the element names are turned into their
    // numbers: inventory 13 with character 14 inside it, then light 12.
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
        // The inner scope destroys the form and the objects built under it before the singletons
        // go, while the log catcher is still listening.
        cObject form("form", nullptr);
        form.BuildFromNode(root);
        cObject* bag = form.FindChild("bag");
        ASSERT_NE(bag, nullptr);
        EXPECT_EQ(bag->GetProperty("shelf"), "2");
        EXPECT_NE(bag->FindChild("cat"), nullptr);
        EXPECT_NE(form.FindChild("lamp"), nullptr);
    }
    // The log would name a stored number that has no registered type.
    EXPECT_FALSE(log.Contains("which no object type has")) << log.Text();
    DeleteAllSingletons();
}

namespace {

// A player's progress made current over a folder of the test's own; the
// profile writer's file writes counted.
class RequestedSaves : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The directory is set before the progress is loaded, so that reading and writing stay
        // inside the temporary folder. The last call drops any request left over from the setup,
        // so each test starts with none.
        cConfigManager::GetInstance()->SetValue("engine_directory", m_home.Path());
        m_progress->SetName(u"Kim");
        m_progress->Reload();
        cProfileWriter::GetInstance()->SetWriteGate([this] { ++m_writes; });
        cGameProgress::TakeSaveRequest();
    }
    void TearDown() override
    {
        cGameProgress::TakeSaveRequest();
        // The write gate points into this fixture, so the writer is taken down while the fixture
        // still lives.
        DeleteAllSingletons();
    }
    int Writes()
    {
        // A save may still be pending when the caller goes on, so it is waited for before
        // counting. The count runs from the start of the test, not from the last call.
        cProfileWriter::FinishPending();
        return m_writes.load();
    }
    // Reads the file back through a fresh progress of the same name, so the checks see what was
    // stored and not what m_progress holds in memory.
    cGameProgressFields Saved()
    {
        cProfileWriter::FinishPending();
        cGameProgress read;
        read.SetName(u"Kim");
        read.Load();
        return read;
    }

    // Declared first and so destroyed last: the folder outlives the progress stored in it.
    kit::TempDir m_home{"rqx-requested-saves"};
    std::unique_ptr<cGameProgress> m_progress = std::make_unique<cGameProgress>();
    std::atomic<int> m_writes{0};
};

struct Loader : cLocationLoaderInterface {
    bool IsBusy() override { return busy; }
    bool busy = false;
};

// The form and the location are one object, so GetForm can return itself. Its name, "location3",
// is the value that later shows up in the saved progress.
struct Location : cForm, cLocationInterface {
    Location() : cForm("location3", nullptr, false) {}
    cForm* GetForm() override { return this; }
    // What a location does: its state into the progress, then the write.
    void SaveToProgress() override
    {
        cGameProgress::GetCurrent()->currentLocation = GetName();
        cGameProgress::GetCurrent()->SaveLater();
    }
};

TEST_F(RequestedSaves, AFramesRequestsBecomeOneWriteAtItsEnd)
{
    SaveRequestedProgress();
    EXPECT_EQ(Writes(), 0) << "nothing asked for";
    // Taking an item asks, and so does whatever else the frame did.
    m_progress->AddInventoryCount("gear", 1);
    // A second request in the same frame changes nothing: the request is a flag, not a count, and
    // the first save call takes it.
    cGameProgress::RequestSave();
    SaveRequestedProgress();
    EXPECT_EQ(Writes(), 1);
    EXPECT_FALSE(cGameProgress::IsSaveRequested());
    EXPECT_EQ(Saved().inventory, (std::vector<cInventoryItem>{{"gear", 1}}));
    SaveRequestedProgress();
    EXPECT_EQ(Writes(), 1) << "the next frame asked for nothing";
}

TEST_F(RequestedSaves, TheCurrentLocationWritesItselfAndARequestWaitsForALocationBeingBuilt)
{
    Loader loader;
    cGameServices::Loader().Set(&loader);
    auto* location = new Location;
    cLocationInterface::sCurrent = location;
    loader.busy = true;
    cGameProgress::RequestSave();
    SaveRequestedProgress();
    EXPECT_EQ(Writes(), 0) << "while a location is being built";
    // A busy loader postpones the request and keeps it, so the same call writes once the loader is
    // idle.
    EXPECT_TRUE(cGameProgress::IsSaveRequested());
    loader.busy = false;
    SaveRequestedProgress();
    EXPECT_EQ(Writes(), 1);
    // In this test only SaveToProgress sets this name, so finding it in the file shows that the
    // location stored its state before the write.
    EXPECT_EQ(Saved().currentLocation, "location3");
    delete location;
    // The loader is a local variable, so it is withdrawn from the services before it goes out of
    // scope.
    cGameServices::Loader().Clear(&loader);
}

TEST_F(RequestedSaves, WithoutAPlayerNothingIsWrittenAndTheRequestGoes)
{
    m_progress.reset();
    ASSERT_EQ(cGameProgress::GetCurrent(), nullptr);
    cGameProgress::RequestSave();
    SaveRequestedProgress();
    EXPECT_EQ(Writes(), 0);
    // Unlike with a busy loader, the request is dropped here; if kept, it would cause a write for
    // whichever player became current next.
    EXPECT_FALSE(cGameProgress::IsSaveRequested());
}

} // namespace
