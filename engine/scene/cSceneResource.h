#pragma once
// Kind "scene_resource": a scene's node tree (cSceneNode), imported from the
// XML inside the "resource" element that declares it in a resource list
// file, or read from the node-tree form (a scene's data in a pack). The pack
// writer stores every scene whose tree is in memory in the node-tree form.

#include <memory>
#include <string>

#include "engine/resources/cResource.h"
#include "engine/resources/cResourceHandle.h"
#include "engine/scene/cSceneNode.h"

class cObject;

class cSceneResource : public cResource {
public:
    static constexpr const char* kLookupWord = "scene_resource";

    cSceneResource(const std::string& name, const cResourceSource& source);
    // Deletes the tree.
    ~cSceneResource() override;

    // Reads the source's data in the node-tree form; the new tree replaces
    // the old one. Data that cannot be read, or that is corrupt or cut short,
    // is logged, leaves no tree (nothing half read is kept) and gives false.
    // A scene without a data source (declared in XML) keeps its tree: true.
    bool Load() override;
    // Deletes the tree, only for a scene with a stream or a path: a scene
    // declared in XML keeps its tree for the program's life.
    bool Unload() override;
    void Register() override;
    void Unregister() override;
    // The node-tree form when a tree is in memory; otherwise the source's
    // bytes (the base).
    bool WriteData(cStream& out) override;
    // A new root named after the resource (type "object", identity, visible
    // and enabled) holding one child node per child element.
    void ImportXml(cXmlNode* element) override;
    bool IsCompressible() override { return true; }
    const char* GetTypeName() override { return "scene_resource"; }

    // Null while not loaded, or when the data could not be read.
    const cSceneNode* GetRoot() const { return m_root.get(); }
    // Replaces the tree (scenes made in code, tests).
    void SetRoot(std::unique_ptr<cSceneNode> root) { m_root = std::move(root); }

private:
    std::unique_ptr<cSceneNode> m_root;
};

cResource* CreateSceneResource(const std::string& name, const cResourceSource& source);

using cSceneHandle = cResourceHandle<cSceneResource>;

// Builds the scene of that name into object (cObject::BuildFromNode with its
// root node) and releases it. A scene that is missing or has no tree builds
// nothing, is logged, and gives false.
bool BuildSceneInto(cObject& object, const std::string& sceneName);
