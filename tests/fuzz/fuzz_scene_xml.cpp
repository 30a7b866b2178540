// A scene written in XML (the children of a resource list's "resource"
// element): every top-level element is read as a scene, then written in the
// node-tree form, which must read back and write again to the same bytes.
#include "fuzz_scene_support.h"

namespace {

// A few element names with type numbers; the rest become "object".
class Types : public cSceneTypeTable {
public:
    int32_t GetTypeNumber(const std::string& name) const override
    {
        static const char* const kNames[] = {"object", "geometry", "button", "text", "particle_system"};
        for (int32_t i = 0; i < int32_t(std::size(kNames)); ++i)
            if (name == kNames[i])
                return i;
        return -1;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Quiet();
    cXmlDocument doc("fuzz");
    if (!fuzz::ParseXml(doc, data, size))
        return 0;
    const Types types;
    int scenes = 0;
    for (const cXmlNode* resource = doc.root.GetFirstChild(); resource && scenes < 64;
         resource = resource->GetNext(), ++scenes) {
        cSceneNode root;
        for (const cXmlNode* child = resource->GetFirstChild(); child; child = child->GetNext())
            ReadSceneElement(child, root, types);
        fuzz::RequireNodeTreeRoundTrip(root);
    }
    return 0;
}
