#pragma once
// Shared by the scene fuzz targets.

#include "fuzz_support.h"
#include "engine/scene/cSceneNode.h"

namespace fuzz {

// The tree's node-tree form reads back to a tree that writes the same bytes.
inline void RequireNodeTreeRoundTrip(const cSceneNode& root)
{
    cMemoryStream out;
    Require(WriteSceneNode(out, root));
    out.Seek(0, 0);
    cSceneNode again;
    Require(ReadSceneNode(out, again));
    cMemoryStream outAgain;
    Require(WriteSceneNode(outAgain, again));
    RequireSameBytes(outAgain, out);
}

} // namespace fuzz
