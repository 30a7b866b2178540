/*
 * Keeps a scene as a tree of nodes and builds it into objects on request. The tree in m_root is
 * null until there is one, and comes either from Load, which parses the source's data, or from
 * ImportXml, which converts child elements. BuildSceneInto looks a scene up by name and passes its
 * tree to the object.
 */
#include "engine/scene/cSceneResource.h"

#include "engine/core/cLog.h"
#include "engine/core/cStream.h"
#include "engine/core/cXmlNode.h"
#include "engine/resources/ResourceRegistry.h"
#include "engine/scene/cObject.h"
#include "engine/scene/cSceneManager.h"

namespace {

// Element names to type numbers through the scene manager's factory.
class FactoryTypes : public cSceneTypeTable {
public:
    explicit FactoryTypes(const cSceneManager::ObjectFactory& factory) : m_factory(factory) {}
    int32_t GetTypeNumber(const std::string& name) const override { return m_factory.GetTypeNumber(name); }

private:
    // A reference, so the factory has to outlive this adapter; ImportXml needs it for one call
    // only.
    const cSceneManager::ObjectFactory& m_factory;
};

} // namespace

cSceneResource::cSceneResource(const std::string& name, const cResourceSource& source) : cResource(name, source)
{
}

cSceneResource::~cSceneResource() = default;

bool cSceneResource::Load()
{
    // A scene declared in XML has no data of its own: it keeps its tree.
    if (!m_source.HasData())
        return true;
    cMemoryStream bytes;
    if (!ReadSource(bytes)) {
        m_root.reset();
        return false;
    }
    // Parsed into a separate tree, so a read that fails halfway never shows up in m_root.
    auto root = std::make_unique<cSceneNode>();
    std::string error;
    if (!ReadSceneNode(bytes, *root, &error)) {
        LOG_ERROR("Scene \"%s\" is corrupt (%s; %u bytes); it has no tree", m_name.c_str(), error.c_str(),
                  bytes.GetSize());
        m_root.reset();
        return false;
    }
    m_root = std::move(root);
    return true;
}

bool cSceneResource::Unload()
{
    // Dropped only when Load can read it again; a tree from XML would be lost.
    if (m_source.HasData())
        m_root.reset();
    return true;
}

void cSceneResource::Register()
{
    cResource::Register();
    ResourceRegistry<cSceneResource>::Put(m_name, this);
}

// Removes both entries that Register made, since one left behind would still name this resource.
void cSceneResource::Unregister()
{
    cResource::Unregister();
    ResourceRegistry<cSceneResource>::Erase(m_name);
}

bool cSceneResource::WriteData(cStream& out)
{
    if (!m_root)
        return cResource::WriteData(out);
    if (!WriteSceneNode(out, *m_root)) {
        LOG_ERROR("Scene \"%s\" could not be written whole", m_name.c_str());
        return false;
    }
    return true;
}

// Types have to be registered before this runs, because numbers are fixed here: a name still
// unknown becomes "object". A null element gives a root without children.
void cSceneResource::ImportXml(cXmlNode* element)
{
    const cSceneManager::ObjectFactory& factory = cSceneManager::GetInstance()->GetObjectFactory();
    auto root = std::make_unique<cSceneNode>();
    root->name = m_name;
    root->type = factory.GetTypeNumber("object") < 0 ? 0 : factory.GetTypeNumber("object");
    const FactoryTypes types(factory);
    for (const cXmlNode* child = element ? element->GetFirstChild() : nullptr; child; child = child->GetNext())
        ReadSceneElement(child, *root, types);
    m_root = std::move(root);
}

cResource* CreateSceneResource(const std::string& name, const cResourceSource& source)
{
    return new cSceneResource(name, source);
}

// When this returns false, the object has not been changed.
bool BuildSceneInto(cObject& object, const std::string& sceneName)
{
    cSceneHandle scene(sceneName);
    if (!scene || !scene->GetRoot()) {
        LOG_ERROR("Scene \"%s\" is missing or could not be read; nothing is built into \"%s\"", sceneName.c_str(),
                  object.GetName().c_str());
        return false;
    }
    object.BuildFromNode(*scene->GetRoot());
    return true;
}
