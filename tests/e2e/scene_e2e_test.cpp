// A scene of the sample game loaded from the "data" folder (its XML) and the
// same scene loaded from the pack that "rqx -pack" wrote (the node-tree form)
// build identical object trees: names, types, flags, properties, matrices and
// motion clips.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <signal.h>
#include <string>

#include "engine/core/Singletone.h"
#include "engine/resources/cResourceManager.h"
#include "engine/scene/cObject.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/cSceneResource.h"
#include "support/program_runner.h"

namespace {

using namespace kit;

// One line per object, depth first: everything a scene gives an object.
void Dump(cObject& object, int depth, std::string& out)
{
    char buffer[64];
    out += std::string(size_t(depth) * 2, ' ') + object.GetName() + " [" + object.GetTypeName() + "]";
    out += object.IsVisible() ? " visible" : " hidden";
    out += object.IsEnabled() ? " enabled" : " disabled";
    out += " local";
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            std::snprintf(buffer, sizeof buffer, " %.9g", object.GetTransform().GetLocal().m[r][c]);
            out += buffer;
        }
    for (auto& [name, property] : object.GetProperties().GetValues())
        out += " " + name + "=" + object.GetProperty(name);
    if (cMotionPlayer* player = object.GetMotionControl().GetPlayer()) {
        out += " motion";
        for (auto& [name, clip] : player->GetClips()) {
            std::snprintf(buffer, sizeof buffer, " %.9g %.9g %.9g %d", clip.first, clip.last, clip.length,
                          int(clip.loop));
            out += " " + name + buffer;
        }
    }
    out += "\n";
    for (cObject* child : object.GetHierarchy().GetChildren())
        Dump(*child, depth + 1, out);
}

// The scene built into a fresh object, dumped; whether it came from a pack,
// and a copy of its node tree (type numbers included).
std::string Build(const std::string& scene, bool& fromPack, cSceneNode& nodes)
{
    cSceneResource* resource = cResourceManager::GetInstance()->GetResource<cSceneResource>(scene);
    if (!resource || !resource->GetRoot())
        return "scene " + scene + " not found";
    fromPack = resource->GetSource().HasStream();
    nodes = *resource->GetRoot();
    cObject form("form", nullptr);
    form.BuildFromNode(*resource->GetRoot());
    resource->Release();
    std::string out;
    Dump(form, 0, out);
    return out;
}

class ScenePack : public ProgramRun {
protected:
    ScenePack() : ProgramRun("rqx-scene-e2e", "work") {}

    void SetUp() override
    {
        ProgramRun::SetUp();
        ASSERT_NO_FATAL_FAILURE(CopySample("data/scenes/demo/demo.resource"));
    }
    void TearDown() override
    {
        DeleteAllSingletons();
        ProgramRun::TearDown();
    }
};

} // namespace

TEST_F(ScenePack, FolderAndPackBuildIdenticalTrees)
{
    // The game's own types and an element no type has, beside the sample's demo.
    WriteText(WorkFolder() / "data/scenes/types.resource", R"(<?xml version="1.0" encoding="UTF-8"?>
<resources><resource name="types_scene" type="scene_resource">
  <light name="lamp" local="1 0 0 0 1 0 0 0 1 1.5 -2.25 3e2" intensity="0.5"/>
  <inventory name="bag" visible="false"><character name="hero" enable="no" mood="calm"/></inventory>
  <button name="ok" motion="APPEAR"><add_motion name="appear" first="0" last="1" length="0.25"/></button>
  <unknown_widget name="odd" text="Größe"/>
</resource></resources>)");

    const pid_t pid = Start("pack", {"-pack"});
    int status = 0;
    if (!Wait(pid, status, 120)) {
        kill(pid, SIGKILL);
        FAIL() << "rqx -pack did not finish";
    }
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Output("pack");
    ASSERT_TRUE(fs::exists(WorkFolder() / "my_data"));

    // The game's start-up order: the scene manager, then the game's types.
    cSceneManager* scene = cSceneManager::GetInstance();
    for (const char* name : {"light", "inventory", "character"})
        scene->RegisterObjectType(name, &CreateObject);
    cResourceManager* resources = cResourceManager::GetInstance();

    resources->Mount((WorkFolder() / "data").string());
    std::string fromFolder[2];
    cSceneNode folderNodes[2], packNodes[2];
    bool pack = true;
    fromFolder[0] = Build("demo", pack, folderNodes[0]);
    EXPECT_FALSE(pack);
    fromFolder[1] = Build("types_scene", pack, folderNodes[1]);

    // The pack's scenes replace the folder's of the same names.
    resources->Mount((WorkFolder() / "my_data").string());
    std::string fromPack[2];
    fromPack[0] = Build("demo", pack, packNodes[0]);
    EXPECT_TRUE(pack) << "the second build must read the pack";
    fromPack[1] = Build("types_scene", pack, packNodes[1]);

    EXPECT_EQ(fromPack[0], fromFolder[0]);
    EXPECT_EQ(fromPack[1], fromFolder[1]);
    EXPECT_TRUE(packNodes[0] == folderNodes[0]);
    EXPECT_TRUE(packNodes[1] == folderNodes[1]);
    // Type numbers as the program registered them: light 12, inventory 13,
    // character 14, button 2, an unknown element 0.
    ASSERT_EQ(packNodes[1].children.size(), 4u);
    EXPECT_EQ(packNodes[1].children[0].type, 12);
    EXPECT_EQ(packNodes[1].children[1].type, 13);
    EXPECT_EQ(packNodes[1].children[1].children.at(0).type, 14);
    EXPECT_EQ(packNodes[1].children[2].type, 2);
    EXPECT_EQ(packNodes[1].children[3].type, 0);
    // The trees are the real ones, not two empty ones.
    EXPECT_NE(fromFolder[0].find("    glow [object] visible enabled"), std::string::npos) << fromFolder[0];
    EXPECT_NE(fromFolder[0].find("burst [object] hidden"), std::string::npos) << fromFolder[0];
    EXPECT_NE(fromFolder[0].find("slide 0 3 3 1"), std::string::npos) << fromFolder[0];
    EXPECT_NE(fromFolder[0].find("text_id=game_title"), std::string::npos) << fromFolder[0];
    EXPECT_NE(fromFolder[1].find("lamp [object] visible enabled local 1 0 0 0 0 1 0 0 0 0 1 0 1.5 -2.25 300 1 "
                                 "intensity=0.5"),
              std::string::npos)
        << fromFolder[1];
    EXPECT_NE(fromFolder[1].find("hero [object] visible disabled"), std::string::npos) << fromFolder[1];
    EXPECT_NE(fromFolder[1].find("odd [object] visible enabled local 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1 text=Größe"),
              std::string::npos)
        << fromFolder[1];
}
