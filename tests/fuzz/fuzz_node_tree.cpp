// A scene in the node-tree form packs store. A tree that reads writes,
// reads back and writes again the same bytes.
#include "fuzz_scene_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Quiet();
    cMemoryStream in = fuzz::Input(data, size);
    cSceneNode root;
    std::string error;
    if (!ReadSceneNode(in, root, &error)) {
        fuzz::Require(in.HasFailed() && !error.empty());
        return 0;
    }
    fuzz::RequireNodeTreeRoundTrip(root);
    return 0;
}
