// Scenes built into objects of every type the game has (the engine's
// widgets, characters and character sets, lights, inventory objects): the
// bytes are a resource list whose first "resource" element is read as a
// scene, as a scene resource imports its XML. It is built into a plain
// object and into a comics screen (its parts and prompt), both run and
// clicked; every attribute value in the bytes is given to the map as
// "complete" (a location opened on it). Everything built goes again.
#include <string>
#include <vector>

#include "fuzz_game_support.h"
#include "engine/core/cXmlDocument.h"
#include "engine/forms/cForm.h"
#include "engine/scene/cSceneResource.h"
#include "game/core/cGameProgress.h"
#include "game/screens/cComicsForm.h"
#include "game/screens/cMapForm.h"

namespace {

constexpr const char* kScene = "fuzz_scene";

cSceneResource& Scene()
{
    static cSceneResource* scene = [] {
        cResourceManager* resources = cResourceManager::GetInstance();
        std::lock_guard<std::recursive_mutex> guard(resources->GetLock());
        auto* made = static_cast<cSceneResource*>(resources->CreateResource("scene_resource", kScene, {}));
        fuzz::Require(made != nullptr);
        made->Register();
        return made;
    }();
    return *scene;
}

// The map, with a player whose progress it opens locations in.
cMapForm& Map()
{
    static cMapForm* map = [] {
        static cGameProgress progress;
        progress.SetName(u"fuzz");
        progress.Reload();
        auto* effect = new cForm("map_effect", cSceneManager::GetInstance()->GetRoot(), false);
        BuildSceneInto(*effect, "page_rotate");
        return new cMapForm(effect);
    }();
    return *map;
}

void Run(cObject* object)
{
    for (int i = 0; i < 3; ++i)
        fuzz::Frame(0.1f);
    fuzz::ClickOn(object);
    fuzz::ClickAt(512.0f, 384.0f);
}

} // namespace

// The services and the content, made before the first input (the content
// takes seconds to write; no input's time limit pays for it).
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::StartGame({"models", "motions", "items"});
    Scene();
    Map();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    cXmlDocument doc("fuzz");
    if (!fuzz::ParseXml(doc, data, size))
        return 0;
    const cXmlNode* resource = doc.root.GetFirstChild();
    if (!resource)
        return 0;
    cSceneResource& scene = Scene();
    scene.ImportXml(const_cast<cXmlNode*>(resource));

    cObject* root = cSceneManager::GetInstance()->GetRoot();
    auto* plain = new cObject("fuzz", root);
    BuildSceneInto(*plain, kScene);
    Run(plain);
    delete plain;

    auto* comics = new cComicsForm(kScene, root);
    comics->Show();
    Run(comics);
    delete comics;

    // The map's "complete" takes what a scenario gives it: any text (here
    // the attribute values of the scene's elements, the first few).
    std::vector<std::string> values;
    for (const cXmlNode* node = resource->GetFirstChild(); node && values.size() < 16; node = node->GetNext())
        for (const cXmlNode* a = node->GetFirstAttribute(); a && values.size() < 16; a = a->GetNext())
            values.push_back(a->value);
    cGameProgress* progress = cGameProgress::GetCurrent();
    for (const std::string& value : values)
        Map().SetProperty("complete", value);
    if (progress)
        progress->mapLocations.clear();
    fuzz::Frame();
    return 0;
}
