#pragma once
// One object of a scene: its type number, name, placement, model, motion with
// its clips, animations, flags, properties and children. A scene is a tree of
// these; the root stands for the object that loads the scene.
//
// Node-tree form (little-endian, no header; a string is a u32 byte count and
// the bytes; the file is the root node), per node in this order:
//   string name
//   u32    type number (the scene manager's factory)
//   string model
//   string motion
//   4 x 3 f32  local matrix, rows 0..3 (row 3 = translation); the fourth
//              column (0, 0, 0, 1) is not stored
//   u8     visible (0 false, else true; written 0 or 1)
//   u8     enabled (the same)
//   u32    child count, then the children in this same layout
//   u32    animation count, then per animation: string name, f32 speed
//   u32    property count, then per property: string name, string value
//   u32    clip count, then per clip: u8 loop, f32 first, f32 last,
//          f32 length, string target, string name
//
// Scene XML (the children of the "resource" element declaring the scene):
// each element is an object whose element name is its type name (an
// unregistered name gives "object"); attributes "name", "local" (twelve
// numbers, row by row), "model", "motion" (lower-cased), "enable" and
// "visible" (true only for "1" or "true"); every other attribute is a
// property, in order; child elements "add_motion" (a clip: "name", "first",
// "last", "length", "target", "loop") and "animation" ("name", "speed",
// default 1.0); any other child element is a child object.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/MotionClipRecord.h"

class cStream;
class cXmlNode;

struct cSceneNode {
    struct Animation {
        std::string name;
        float speed = 1.0f;
        bool operator==(const Animation&) const = default;
    };
    struct Property {
        std::string name;
        std::string value;
        bool operator==(const Property&) const = default;
    };

    std::string name;
    int32_t type = 0;
    std::string model;
    std::string motion;
    matrix local;
    bool visible = true;
    bool enabled = true;
    std::vector<cSceneNode> children;
    std::vector<Animation> animations;
    std::vector<Property> properties;
    std::vector<MotionClipRecord> clips;

    // Field by field; matrices through their first three columns (the
    // fourth is not stored).
    bool operator==(const cSceneNode& other) const;
};

// Deepest nesting a scene may have (the root is level 0). Deeper data is
// refused, so no file can exhaust the stack of the readers, the writer or
// the builder.
constexpr int kMaxSceneDepth = 200;

// Reads one node (with its subtree) in the node-tree form. Every count is
// checked against the bytes left before anything is allocated. False when the
// data ends early, holds an impossible count or nests deeper than
// kMaxSceneDepth; what was read then is not usable, and why is in error.
bool ReadSceneNode(cStream& in, cSceneNode& node, std::string* error = nullptr);
// Writes the node and its subtree in the node-tree form; false when the
// stream takes fewer bytes or the tree nests too deep.
bool WriteSceneNode(cStream& out, const cSceneNode& node);

// Type numbers of element names for the XML reader.
class cSceneTypeTable {
public:
    virtual ~cSceneTypeTable() = default;
    // The number of a registered name, else -1.
    virtual int32_t GetTypeNumber(const std::string& name) const = 0;
};

// Reads element as a new last child of parent (see the XML rules above) and
// its child elements recursively; element names that types does not know
// become the number of "object". Elements nested deeper than kMaxSceneDepth
// are skipped with an error; depth is the level of the new node.
void ReadSceneElement(const cXmlNode* element, cSceneNode& parent, const cSceneTypeTable& types, int depth = 1);

// True when the text is exactly "1" or "true"; out is set only when attribute
// is not null. Returns whether it was.
bool ReadBoolAttribute(const cXmlNode* attribute, bool* out);
