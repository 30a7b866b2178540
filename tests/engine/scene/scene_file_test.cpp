// Scene files: the XML import, the node-tree form (a hand-assembled fixture
// pins its field and clip order), corrupt and cut-short data, and building
// objects from a node tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Singletone.h"
#include "engine/core/cStream.h"
#include "engine/core/cXmlDocument.h"
#include "engine/resources/cResourceManager.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/cSceneNode.h"
#include "engine/scene/cSceneResource.h"
#include "scene_support.h"
#include "support/alloc_probe.h"
#include "support/byte_writer.h"
#include "support/log_catcher.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// An object that notes, as it is made, the "font_id" its parent already has
// and, in OnLoaded, how many children it has by then.
std::vector<std::string>* g_notes = nullptr;

class ProbeObject : public cObject {
public:
    ProbeObject(const std::string& name, cObject* parent) : cObject(name, parent)
    {
        if (g_notes && parent)
            g_notes->push_back("made " + name + " parent font_id=" + parent->GetProperty("font_id"));
    }
    void OnLoaded() override
    {
        if (g_notes)
            g_notes->push_back("loaded " + GetName() + " children=" +
                               std::to_string(GetHierarchy().GetChildCount()));
    }
};

cObject* CreateProbe(const std::string& name, cObject* parent)
{
    return new ProbeObject(name, parent);
}

class SceneFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_notes = &notes;
        cSceneManager* scene = cSceneManager::GetInstance();
        // The game's three types, then one of the test's own.
        for (const char* name : {"light", "inventory", "character"})
            scene->RegisterObjectType(name, &CreateObject);
        scene->RegisterObjectType("probe", &CreateProbe);
    }
    void TearDown() override
    {
        g_notes = nullptr;
        DeleteAllSingletons();
    }

    // Mounts a folder holding one resource list with the scene's XML.
    cSceneResource* MountXmlScene(const std::string& name, const std::string& body)
    {
        dir.Write("scenes/list.resource",
                       "<?xml version=\"1.0\"?>\n<resources><resource name=\"" + name +
                           "\" type=\"scene_resource\">" + body + "</resource></resources>");
        cResourceManager::GetInstance()->Mount(dir.Path());
        return cResourceManager::GetInstance()->GetResource<cSceneResource>(name);
    }

    kit::TempDir dir{"rqx-scene-file"};
    std::vector<std::string> notes;
};

std::string Bytes(const cSceneNode& node)
{
    cMemoryStream out;
    EXPECT_TRUE(WriteSceneNode(out, node));
    return std::string(reinterpret_cast<const char*>(out.GetBuffer()), out.GetSize());
}

bool Read(const kit::Bytes& bytes, cSceneNode& node, std::string* error = nullptr)
{
    cMemoryStream in(bytes.data(), uint32_t(bytes.size()));
    return ReadSceneNode(in, node, error);
}

// A node in the node-tree form: name, type, model, motion, the twelve matrix
// numbers, visible, enabled; the caller appends the four lists.
kit::ByteWriter& NodeHead(kit::ByteWriter& w, const std::string& name, uint32_t type, const std::string& model,
                          const std::string& motion, float tx, uint8_t visible, uint8_t enabled)
{
    w.Str(name).U32(type).Str(model).Str(motion);
    const float rows[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, tx, 20, 30};
    for (float f : rows)
        w.F32(f);
    return w.U8(visible).U8(enabled);
}

// Root "root" (type 0) with one child "door" (type 2, model "Door_Model",
// motion "slide", translation 5, 20, 30, hidden) that has one animation, one
// property and one looping clip; written by hand from the field table.
kit::Bytes Fixture()
{
    kit::ByteWriter w;
    NodeHead(w, "root", 0, "", "", 0, 1, 1);
    w.U32(1); // children
    NodeHead(w, "door", 2, "Door_Model", "slide", 5, 0, 1);
    w.U32(0);                                     // no children
    w.U32(1).Str("open").F32(2.5f);               // animations
    w.U32(1).Str("font_id").Str("3");             // properties
    // One clip: loop, first, last, length, target, name.
    w.U32(1).U8(1).F32(0.25f).F32(0.75f).F32(2).Str("tgt").Str("appear");
    w.U32(0).U32(0).U32(0); // root: no animations, properties, clips
    return w.bytes;
}

} // namespace

TEST_F(SceneFileTest, XmlElementsAndAttributesBecomeNodes)
{
    cSceneResource* scene = MountXmlScene("menu", R"(
        <widget name="w" visible="yes" enable="true" model="Frame_Model" motion="Slide_IN" font_id="3" align="cc">
          <animation name="spin"/>
          <animation name="fast" speed="2.5"/>
          <add_motion name="appear" first="0.5" last="1" length="2" target="me"/>
          <add_motion name="loop" loop="1"/>
          <button name="ok" visible="1" enable="0" local="2 0 0 0 2 0 0 0 2 10.5 -20 30"/>
          <character name="hero" local="1 2 3"/>
        </widget>
        <light name="lamp" visible="true"/>)");
    ASSERT_TRUE(scene);
    const cSceneNode* root = scene->GetRoot();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->name, "menu");
    EXPECT_EQ(root->type, 0);
    EXPECT_EQ(root->local, matrix());
    ASSERT_EQ(root->children.size(), 2u);

    const cSceneNode& w = root->children[0];
    EXPECT_EQ(w.type, 0) << "an unknown element name is an object";
    EXPECT_EQ(w.name, "w");
    EXPECT_FALSE(w.visible) << "only \"1\" and \"true\" are true";
    EXPECT_TRUE(w.enabled);
    EXPECT_EQ(w.model, "Frame_Model") << "the model keeps its case";
    EXPECT_EQ(w.motion, "slide_in") << "the motion is lower-cased";
    const std::vector<cSceneNode::Property> props = {{"font_id", "3"}, {"align", "cc"}};
    EXPECT_EQ(w.properties, props);
    const std::vector<cSceneNode::Animation> anims = {{"spin", 1.0f}, {"fast", 2.5f}};
    EXPECT_EQ(w.animations, anims);
    ASSERT_EQ(w.clips.size(), 2u);
    EXPECT_EQ(w.clips[0].name, "appear");
    EXPECT_FLOAT_EQ(w.clips[0].first, 0.5f);
    EXPECT_FLOAT_EQ(w.clips[0].last, 1.0f);
    EXPECT_FLOAT_EQ(w.clips[0].length, 2.0f);
    EXPECT_EQ(w.clips[0].target, "me");
    EXPECT_FALSE(w.clips[0].loop) << "no loop attribute: not looping";
    EXPECT_TRUE(w.clips[1].loop);
    EXPECT_FLOAT_EQ(w.clips[1].length, 0.0f);

    ASSERT_EQ(w.children.size(), 2u);
    const cSceneNode& ok = w.children[0];
    EXPECT_EQ(ok.type, 2) << "\"button\" is type 2";
    EXPECT_TRUE(ok.visible);
    EXPECT_FALSE(ok.enabled);
    EXPECT_FLOAT_EQ(ok.local.m[0][0], 2);
    EXPECT_FLOAT_EQ(ok.local.m[3][0], 10.5f);
    EXPECT_FLOAT_EQ(ok.local.m[3][1], -20);
    EXPECT_FLOAT_EQ(ok.local.m[3][3], 1);
    EXPECT_TRUE(ok.properties.empty());
    const cSceneNode& hero = w.children[1];
    EXPECT_EQ(hero.type, 14);
    // Three numbers fill row 0; the rest stays the identity's.
    EXPECT_FLOAT_EQ(hero.local.m[0][1], 2);
    EXPECT_FLOAT_EQ(hero.local.m[0][2], 3);
    EXPECT_FLOAT_EQ(hero.local.m[1][1], 1);
    EXPECT_EQ(root->children[1].type, 12);

    // A scene declared in XML keeps its tree when its last reference goes.
    scene->Release();
    EXPECT_TRUE(scene->GetRoot());
}

TEST_F(SceneFileTest, XmlThroughTheNodeTreeFormReadsBackEqual)
{
    cSceneResource* scene = MountXmlScene("round", R"(
        <object name="a" model="M" motion="Mo" local="1 0 0 0 0.5 0 0 0 1 1.25 2.5 -3" visible="0" x="1" y="">
          <animation name="n" speed="0.125"/>
          <add_motion name="c" first="1" last="2" length="3" target="t" loop="true"/>
          <text name="t1"><psystem name="deep"><object/></psystem></text>
        </object>
        <button_text name="b"/>)");
    ASSERT_TRUE(scene && scene->GetRoot());
    const std::string bytes = Bytes(*scene->GetRoot());
    cMemoryStream in(bytes.data(), uint32_t(bytes.size()));
    cSceneNode back;
    ASSERT_TRUE(ReadSceneNode(in, back));
    EXPECT_EQ(in.GetBytesLeft(), 0u);
    EXPECT_EQ(back, *scene->GetRoot());
    EXPECT_EQ(back.children[1].type, 10);
    scene->Release();
}

TEST_F(SceneFileTest, HandAssembledNodeTreePinsFieldAndClipOrder)
{
    const kit::Bytes fixture = Fixture();
    cSceneNode root;
    ASSERT_TRUE(Read(fixture, root));
    ASSERT_EQ(root.children.size(), 1u);
    const cSceneNode& door = root.children[0];
    EXPECT_EQ(door.name, "door");
    EXPECT_EQ(door.type, 2);
    EXPECT_EQ(door.model, "Door_Model");
    EXPECT_EQ(door.motion, "slide");
    EXPECT_FLOAT_EQ(door.local.m[3][0], 5);
    EXPECT_FLOAT_EQ(door.local.m[3][2], 30);
    EXPECT_FLOAT_EQ(door.local.m[3][3], 1);
    EXPECT_FALSE(door.visible);
    EXPECT_TRUE(door.enabled);
    ASSERT_EQ(door.animations.size(), 1u);
    EXPECT_EQ(door.animations[0].name, "open");
    EXPECT_FLOAT_EQ(door.animations[0].speed, 2.5f);
    ASSERT_EQ(door.properties.size(), 1u);
    EXPECT_EQ(door.properties[0].value, "3");
    ASSERT_EQ(door.clips.size(), 1u);
    const MotionClipRecord& clip = door.clips[0];
    EXPECT_TRUE(clip.loop);
    EXPECT_FLOAT_EQ(clip.first, 0.25f);
    EXPECT_FLOAT_EQ(clip.last, 0.75f);
    EXPECT_FLOAT_EQ(clip.length, 2.0f);
    EXPECT_EQ(clip.target, "tgt");
    EXPECT_EQ(clip.name, "appear");

    // The writer gives back the same bytes.
    const std::string written = Bytes(root);
    EXPECT_EQ(kit::Bytes(written.begin(), written.end()), fixture);

    // Read through a window onto a larger stream (a pack entry), whole and
    // cut short by the window: the position ends after the node.
    kit::Bytes padded = kit::Bytes{9, 9, 9};
    padded.insert(padded.end(), fixture.begin(), fixture.end());
    padded.push_back(7);
    cMemoryStream source(padded.data(), uint32_t(padded.size()));
    cMemoryViewStream view(&source, 3, uint32_t(fixture.size()) + 1);
    cSceneNode viaView;
    ASSERT_TRUE(ReadSceneNode(view, viaView));
    EXPECT_EQ(viaView, root);
    EXPECT_EQ(view.GetBytesLeft(), 1u);
    cMemoryViewStream cut(&source, 3, uint32_t(fixture.size()) - 1);
    EXPECT_FALSE(ReadSceneNode(cut, viaView));
    EXPECT_TRUE(cut.HasFailed());
}

TEST_F(SceneFileTest, DataCutShortAtAnyByteIsRefused)
{
    const kit::Bytes fixture = Fixture();
    for (size_t n = 0; n < fixture.size(); ++n) {
        cSceneNode node;
        std::string error;
        EXPECT_FALSE(Read(kit::Bytes(fixture.begin(), fixture.begin() + long(n)), node, &error)) << n;
        EXPECT_FALSE(error.empty()) << n;
    }

    // Through the resource: logged, no tree, and building from it builds nothing.
    const std::string cutPath = dir.Write("cut.bin", kit::Bytes(fixture.begin(), fixture.end() - 3));
    cSceneResource cut("cut", cResourceSource(cutPath));
    kit::LogCatcher log;
    cut.Register();
    EXPECT_FALSE(cut.Load());
    EXPECT_FALSE(cut.GetRoot());
    EXPECT_TRUE(log.Contains("Scene \"cut\" is corrupt")) << log.Text();
    cObject form("form", nullptr);
    EXPECT_FALSE(BuildSceneInto(form, "cut"));
    EXPECT_FALSE(BuildSceneInto(form, "nowhere"));
    EXPECT_EQ(form.GetHierarchy().GetChildCount(), 0u);
    EXPECT_TRUE(log.Contains("Scene \"nowhere\" is missing")) << log.Text();
    cut.Unregister();
}

// A damaged tree of 512 KB: nodes nested as deep as allowed, each level's
// child count as large as the bytes left allow, then zeros, which read as
// empty nodes. What reading it holds at once must stay in proportion to
// the file, however many levels are open.
TEST_F(SceneFileTest, NestedChildCountsHoldMemoryInProportionToTheFile)
{
    constexpr size_t kSize = 512 * 1024;
    constexpr size_t kMinNodeBytes = 82;
    kit::ByteWriter w;
    for (int depth = 0; depth < kMaxSceneDepth; ++depth) {
        NodeHead(w, "", 0, "", "", 0, 1, 1);
        w.U32(uint32_t((kSize - w.Size() - 4) / kMinNodeBytes));
    }
    ASSERT_LT(w.Size(), kSize);
    w.bytes.resize(kSize);
    alloc_probe::Reset();
    cSceneNode node;
    std::string error;
    EXPECT_FALSE(Read(w.bytes, node, &error));
    EXPECT_NE(error.find("ends"), std::string::npos) << error;
    if (alloc_probe::Active()) {
        EXPECT_LT(alloc_probe::Peak(), alloc_probe::kHeldPerFileByte * kSize) << alloc_probe::Peak() << " bytes held";
    }
}

TEST_F(SceneFileTest, HugeCountsAndDeepNestingAreRefusedCheaply)
{
    // A child count of four billion in a file of a hundred bytes.
    kit::ByteWriter huge;
    NodeHead(huge, "root", 0, "", "", 0, 1, 1);
    huge.U32(0xFFFFFFFFu).U32(0).U32(0).U32(0);
    alloc_probe::Reset();
    cSceneNode node;
    EXPECT_FALSE(Read(huge.bytes, node));
    if (alloc_probe::Active()) {
        EXPECT_LT(alloc_probe::Largest(), 4096u);
    }

    // A string longer than the data.
    kit::ByteWriter longName;
    longName.U32(0x7FFFFFFF).Raw(std::string(20, 'x'));
    EXPECT_FALSE(Read(longName.bytes, node));

    // Ten thousand levels, each a node with one child: refused at the bound,
    // never a stack overflow.
    kit::ByteWriter deep;
    const int levels = 10000;
    for (int i = 0; i < levels; ++i) {
        NodeHead(deep, "n", 0, "", "", 0, 1, 1);
        deep.U32(i + 1 < levels ? 1 : 0);
    }
    for (int i = 0; i < levels; ++i)
        deep.U32(0).U32(0).U32(0);
    std::string error;
    EXPECT_FALSE(Read(deep.bytes, node, &error));
    EXPECT_NE(error.find("deeper"), std::string::npos) << error;

    // The same bound for XML.
    std::string xml;
    for (int i = 0; i < 1000; ++i)
        xml += "<object>";
    for (int i = 0; i < 1000; ++i)
        xml += "</object>";
    kit::LogCatcher log;
    cSceneResource* scene = MountXmlScene("deep", xml);
    ASSERT_TRUE(scene && scene->GetRoot());
    EXPECT_TRUE(log.Contains("nests deeper")) << log.Text();
    int depth = 0;
    for (const cSceneNode* n = scene->GetRoot(); !n->children.empty(); n = &n->children[0])
        ++depth;
    EXPECT_EQ(depth, kMaxSceneDepth);
    // Still written and read back whole.
    const std::string bytes = Bytes(*scene->GetRoot());
    cMemoryStream in(bytes.data(), uint32_t(bytes.size()));
    cSceneNode back;
    EXPECT_TRUE(ReadSceneNode(in, back));
    scene->Release();
}

TEST_F(SceneFileTest, BuildAppliesTheNodeInOrder)
{
    cSceneNode root;
    root.name = "ignored";
    root.type = 2;
    root.visible = false;
    root.local.m[3][0] = 7;
    root.properties = {{"font_id", "3"}};
    root.children.resize(2);
    cSceneNode& child = root.children[0];
    child.name = "first";
    child.type = cSceneManager::GetInstance()->GetObjectFactory().GetTypeNumber("probe");
    child.visible = false;
    child.enabled = false;
    child.local.m[3][1] = 4;
    child.properties = {{"font_id", "5"}, {"color", "red"}};
    cSceneNode& grandchild = child.children.emplace_back();
    grandchild.name = "inner";
    grandchild.type = child.type;
    const int32_t probeType = child.type;
    cSceneNode& second = root.children[1];
    second.name = "second";
    second.type = probeType;

    // The form's own placement is replaced by the root's matrix.
    ProbeObject form("form", nullptr);
    matrix placed;
    placed.m[3][0] = 100;
    placed.m[3][2] = 50;
    form.GetTransform().SetLocal(placed);
    form.RefreshTransforms();
    form.BuildFromNode(root);

    EXPECT_EQ(form.GetName(), "form") << "the root's name is not applied";
    EXPECT_TRUE(form.IsVisible()) << "nor its flags";
    EXPECT_FLOAT_EQ(form.GetTransform().GetLocal().m[3][0], 7);
    EXPECT_FLOAT_EQ(form.GetTransform().GetLocal().m[3][2], 0);
    EXPECT_FLOAT_EQ(form.GetTransform().GetWorld().m[3][0], 7) << "the transform is refreshed";

    const std::vector<std::string> expected = {
        "made first parent font_id=3",  // properties before the children
        "made inner parent font_id=5",
        "loaded inner children=0",
        "loaded first children=1",      // after its subtree
        "made second parent font_id=3",
        "loaded second children=0",
        "loaded form children=2",
    };
    EXPECT_EQ(notes, expected);

    cObject* first = form.FindChild("first");
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->IsVisible());
    EXPECT_FALSE(first->IsEnabled());
    EXPECT_EQ(first->GetProperty("color"), "red");
    EXPECT_FLOAT_EQ(first->GetTransform().GetWorld().m[3][0], 7);
    EXPECT_FLOAT_EQ(first->GetTransform().GetWorld().m[3][1], 4);
    EXPECT_EQ(form.GetHierarchy().GetChild(1)->GetName(), "second");
}

TEST_F(SceneFileTest, UnknownTypeNumbersBuildPlainObjects)
{
    const kit::Bytes fixture = Fixture();
    // 0 to 14 and the test's "probe" (15) are registered.
    for (uint32_t bad : {16u, 1000u, 0x80000000u, 0xFFFFFFFFu}) {
        kit::Bytes bytes = fixture;
        // The child's type field sits after the root's head and child count.
        const size_t at = (4 + 4) + 4 + 4 + 4 + 48 + 2 + 4 + (4 + 4);
        ASSERT_EQ(kit::Le32(bytes, at), 2u);
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = uint8_t(bad >> (8 * i));
        cSceneNode root;
        ASSERT_TRUE(Read(bytes, root));
        kit::LogCatcher log;
        cObject form("form", nullptr);
        form.BuildFromNode(root);
        ASSERT_EQ(form.GetHierarchy().GetChildCount(), 1u) << bad;
        cObject* door = form.FindChild("door");
        ASSERT_TRUE(door);
        EXPECT_STREQ(door->GetTypeName(), "object");
        EXPECT_EQ(door->GetProperty("font_id"), "3") << "the rest of the node still applies";
        EXPECT_TRUE(log.Contains("which no object type has")) << log.Text();
    }
}

TEST_F(SceneFileTest, SceneDataReadOnFirstUseAndFreedOnLastRelease)
{
    const kit::Bytes fixture = Fixture();
    cSceneResource scene("door_scene", cResourceSource(dir.Write("door.bin", fixture)));
    scene.Register();
    EXPECT_FALSE(scene.GetRoot());
    cObject form("form", nullptr);
    EXPECT_TRUE(BuildSceneInto(form, "door_scene"));
    EXPECT_TRUE(form.FindChild("door"));
    EXPECT_FALSE(scene.GetRoot()) << "released after building";

    // Written for a pack: the node-tree bytes, the same as the file's.
    cMemoryStream out;
    scene.AddRef();
    EXPECT_TRUE(scene.WriteData(out));
    EXPECT_EQ(kit::Bytes(out.GetBuffer(), out.GetBuffer() + out.GetSize()), fixture);
    scene.DecRef();
    scene.Unregister();
}

namespace {

// A visual that notes the model and the animations it is given.
class NotingVisual : public FakeVisual {
public:
    NotingVisual(cObject* owner, std::vector<std::string>* notes) : FakeVisual(owner, nullptr), m_notes(notes) {}
    void SetModel(const std::string& name) override { m_notes->push_back("model " + name); }
    void AddAnimation(const std::string& name, float value) override
    {
        m_notes->push_back("animation " + name + " " + std::to_string(value));
    }

private:
    std::vector<std::string>* m_notes;
};

} // namespace

TEST_F(SceneFileTest, ModelAnimationsMotionAndClipsReachTheObject)
{
    cSceneNode node;
    node.model = "Crate_Model";
    node.animations = {{"idle", 1.0f}, {"spin", 2.5f}};
    node.motion = "slide";
    node.clips = {{"go", 0, 3, 1.5f, "", true}};

    kit::LogCatcher log;
    cObject crate("crate", nullptr);
    crate.SetVisual(new NotingVisual(&crate, &notes));
    crate.BuildFromNode(node);
    const std::vector<std::string> expected = {"model Crate_Model", "animation idle 1.000000",
                                               "animation spin 2.500000"};
    EXPECT_EQ(notes, expected);
    cMotionPlayer* player = crate.GetMotionControl().GetPlayer();
    ASSERT_TRUE(player) << "a player even for a motion that is missing (logged)";
    EXPECT_TRUE(log.Contains("motion_resource[slide] not found")) << log.Text();
    ASSERT_EQ(player->GetClips().count("go"), 1u);
    EXPECT_FLOAT_EQ(player->GetClips().at("go").length, 1.5f);
    EXPECT_TRUE(player->GetClips().at("go").loop);

    // A node without a motion adds its clips to the player the object has.
    cSceneNode more;
    more.clips = {{"back", 3, 0, 1, "", false}};
    crate.BuildFromNode(more);
    EXPECT_EQ(crate.GetMotionControl().GetPlayer(), player);
    EXPECT_EQ(player->GetClips().size(), 2u);

    // Without a visual, animations go nowhere and nothing breaks.
    cObject plain("plain", nullptr);
    plain.BuildFromNode(node);
    EXPECT_TRUE(plain.GetMotionControl().GetPlayer());
}

TEST_F(SceneFileTest, SampleDemoSceneBuilds)
{
    cResourceManager::GetInstance()->Mount(RQX_SOURCE_DIR "/content/data");
    kit::LogCatcher log;
    cObject form("form", nullptr);
    ASSERT_TRUE(BuildSceneInto(form, "demo")) << log.Text();
    EXPECT_EQ(form.GetHierarchy().GetChildCount(), 8u);
    cObject* burst = form.FindChild("burst");
    ASSERT_TRUE(burst);
    EXPECT_FALSE(burst->IsVisible());
    cObject* corner = form.FindChild("corner");
    ASSERT_TRUE(corner);
    EXPECT_FALSE(corner->IsEnabled());
    cObject* glow = form.FindByPath("corner/glow");
    ASSERT_TRUE(glow && glow->GetMotionControl().GetPlayer());
    EXPECT_TRUE(glow->GetMotionControl().GetPlayer()->GetClips().at("pulse").loop);
    EXPECT_EQ(form.FindChild("title")->GetProperty("text_id"), "game_title");
    EXPECT_FLOAT_EQ(form.FindChild("crate")->GetTransform().GetWorld().m[3][0], 120);
}
