/*
 * Converts scene trees between cSceneNode in memory, the binary node-tree form and XML elements.
 * Binary reading goes through NodeReader, which moves a cursor over one block of memory and keeps
 * the first error. Writing goes through NodeWriter, which visits the fields in the same order, so
 * a change to one needs the same change in the other. XML elements are appended one by one to a
 * parent node. All three walks recurse once per level and are bounded by kMaxSceneDepth.
 */
#include "engine/scene/cSceneNode.h"

#include <cstring>

#include "engine/core/StringFunctions.h"
#include "engine/core/cLog.h"
#include "engine/core/cStream.h"
#include "engine/core/cXmlNode.h"

namespace {

// The fewest bytes a node, an animation, a property and a clip take in the
// node-tree form (empty strings, no children): counts are checked against
// these before anything is allocated.
constexpr uint32_t kMinNodeBytes = 4 + 4 + 4 + 4 + 48 + 1 + 1 + 4 + 4 + 4 + 4;
constexpr uint32_t kMinAnimationBytes = 4 + 4;
constexpr uint32_t kMinPropertyBytes = 4 + 4;
// The loop byte, three floats and the lengths of two strings make 21 bytes, so 210 bytes left can
// hold at most 10 clips. A field added to the form has to be added to these sums too.
constexpr uint32_t kMinClipBytes = 1 + 4 + 4 + 4 + 4 + 4;

// Reads over the bytes in memory; every step is checked against the end.
class NodeReader {
public:
    NodeReader(const uint8_t* data, uint32_t size) : m_p(data), m_end(data + size) {}

    bool Node(cSceneNode& node, int depth)
    {
        // Tested before the node's first byte is read: levels 0 to 200 are accepted, and a node at
        // level 201 fails the whole read.
        if (depth > kMaxSceneDepth)
            return Fail("the scene nests deeper than ", std::to_string(kMaxSceneDepth) + " levels");
        uint32_t type = 0;
        uint8_t visible = 1, enabled = 1;
        if (!String(node.name, "a node's name") || !U32(type, "a node's type") ||
            !String(node.model, "a node's model") || !String(node.motion, "a node's motion"))
            return false;
        node.type = int32_t(type);
        float rows[12];
        if (!Bytes(rows, sizeof rows, "a node's matrix"))
            return false;
        // The data holds three columns, so the fourth keeps the values of a default matrix. Index
        // i goes to row i / 3 and column i % 3: i = 10 lands in m[3][1], part of the translation.
        node.local = matrix();
        for (int i = 0; i < 12; ++i)
            node.local.m[i / 3][i % 3] = rows[i];
        if (!Bytes(&visible, 1, "a node's visible flag") || !Bytes(&enabled, 1, "a node's enabled flag"))
            return false;
        node.visible = visible != 0;
        node.enabled = enabled != 0;

        // The count is checked only against the bytes left, which every open
        // level above shares: sizing each level to its count could hold
        // memory far beyond the data's size. So a level reserves room for its
        // children only while the children reserved and not yet read, its
        // own included, each still have the bytes of a smallest node to come;
        // otherwise they are added as they are read.
        uint32_t count = 0;
        if (!Count(count, kMinNodeBytes, "children"))
            return false;
        node.children.clear();
        // With 820 bytes left, 10 children need 10 x 82 and get their room. If the first child
        // then claims 9 of its own, its 70 bytes up to that count leave 750. The 9 x 82 = 738
        // bytes would fit alone, but with the 9 waiting siblings 18 x 82 = 1476 do not, so that
        // level grows as it is read. The product is 64-bit and cannot wrap.
        const bool reserved = (m_reservedNodes + count) * uint64_t(kMinNodeBytes) <= Left();
        if (reserved) {
            node.children.reserve(count);
            m_reservedNodes += count;
        }
        for (uint32_t i = 0; i < count; ++i) {
            // The child about to be read no longer counts as waiting, because its bytes are being
            // used up from here on. Its own children are weighed against the siblings still to
            // come.
            if (reserved)
                --m_reservedNodes;
            // The reference stays valid during the call even when no room was reserved, because
            // the recursion adds only to the child's own lists.
            if (!Node(node.children.emplace_back(), depth + 1))
                return false;
        }

        if (!Count(count, kMinAnimationBytes, "animations"))
            return false;
        // Sized in one go, unlike the children: these entries are read at once, before another
        // list is sized, so the same bytes never back two lists.
        node.animations.resize(count);
        for (cSceneNode::Animation& a : node.animations)
            if (!String(a.name, "an animation's name") || !Bytes(&a.speed, 4, "an animation's speed"))
                return false;

        if (!Count(count, kMinPropertyBytes, "properties"))
            return false;
        node.properties.resize(count);
        for (cSceneNode::Property& p : node.properties)
            if (!String(p.name, "a property's name") || !String(p.value, "a property's value"))
                return false;

        if (!Count(count, kMinClipBytes, "clips"))
            return false;
        node.clips.resize(count);
        for (MotionClipRecord& c : node.clips) {
            uint8_t loop = 0;
            if (!Bytes(&loop, 1, "a clip's loop flag") || !Bytes(&c.first, 4, "a clip's first time") ||
                !Bytes(&c.last, 4, "a clip's last time") || !Bytes(&c.length, 4, "a clip's length") ||
                !String(c.target, "a clip's target") || !String(c.name, "a clip's name"))
                return false;
            c.loop = loop != 0;
        }
        return true;
    }

    // Start has to be the pointer the reader was made with, or the distance means nothing.
    uint32_t Used(const uint8_t* start) const { return uint32_t(m_p - start); }

    std::string error;

private:
    // Keeps the first message, so a later one cannot hide the check that stopped the read. The
    // result is always false, which lets a check report and return in one statement.
    bool Fail(const char* what, const std::string& more)
    {
        if (error.empty())
            error = what + more;
        return false;
    }

    size_t Left() const { return size_t(m_end - m_p); }

    // Compares n with the bytes left before moving the cursor, so a huge n cannot carry the
    // pointer past the end. Floats are copied in the machine's own byte order, which matches the
    // form on a little-endian machine.
    bool Bytes(void* out, uint32_t n, const char* what)
    {
        if (Left() < n)
            return Fail("the data ends in ", what);
        std::memcpy(out, m_p, n);
        m_p += n;
        return true;
    }

    bool U32(uint32_t& value, const char* what)
    {
        if (Left() < 4)
            return Fail("the data ends in ", what);
        // Put together byte by byte, so the machine's byte order does not matter: 2C 01 00 00
        // gives 300.
        value = uint32_t(m_p[0]) | uint32_t(m_p[1]) << 8 | uint32_t(m_p[2]) << 16 | uint32_t(m_p[3]) << 24;
        m_p += 4;
        return true;
    }

    bool String(std::string& text, const char* what)
    {
        uint32_t n = 0;
        if (!U32(n, what))
            return false;
        // Tested before the text is assigned, so a length of four billion in a short file fails
        // without allocating. A length of zero gives an empty string.
        if (n > Left())
            return Fail("the length passes the end of the data in ", what);
        text.assign(reinterpret_cast<const char*>(m_p), n);
        m_p += n;
        return true;
    }

    bool Count(uint32_t& count, uint32_t minBytes, const char* what)
    {
        if (!U32(count, what))
            return Fail("the data ends in the count of ", what);
        // Five properties take at least 40 bytes, so with 39 left the count is refused. Passing
        // means only that the entries could fit; each one is still checked as it is read.
        if (!CountFits(count, minBytes, Left()))
            return Fail("the count needs more than the bytes left: ", std::to_string(count) + " " + what);
        return true;
    }

    const uint8_t* m_p;
    const uint8_t* m_end;
    uint64_t m_reservedNodes = 0; // children with room reserved, not yet begun
};

// A short write clears m_ok for good: the node being written returns false and the levels above
// stop at that child. Bytes already written stay in the stream, so output after a false result is
// incomplete.
class NodeWriter {
public:
    explicit NodeWriter(cStream& out) : m_out(out) {}

    bool Node(const cSceneNode& node, int depth)
    {
        if (depth > kMaxSceneDepth) {
            LOG_ERROR("Scene node \"%s\" nests deeper than %d levels; not written", node.name.c_str(), kMaxSceneDepth);
            return false;
        }
        String(node.name);
        U32(uint32_t(node.type));
        String(node.model);
        String(node.motion);
        float rows[12];
        for (int i = 0; i < 12; ++i)
            rows[i] = node.local.m[i / 3][i % 3];
        Bytes(rows, sizeof rows);
        U8(node.visible ? 1 : 0);
        U8(node.enabled ? 1 : 0);
        U32(uint32_t(node.children.size()));
        for (const cSceneNode& child : node.children)
            if (!Node(child, depth + 1))
                return false;
        U32(uint32_t(node.animations.size()));
        for (const cSceneNode::Animation& a : node.animations) {
            String(a.name);
            Bytes(&a.speed, 4);
        }
        U32(uint32_t(node.properties.size()));
        for (const cSceneNode::Property& p : node.properties) {
            String(p.name);
            String(p.value);
        }
        U32(uint32_t(node.clips.size()));
        for (const MotionClipRecord& c : node.clips) {
            U8(c.loop ? 1 : 0);
            Bytes(&c.first, 4);
            Bytes(&c.last, 4);
            Bytes(&c.length, 4);
            String(c.target);
            String(c.name);
        }
        return m_ok;
    }

private:
    void Bytes(const void* data, uint32_t n)
    {
        // An empty string has no bytes after its length, so the stream is not called for it.
        if (n && m_out.Write(data, n) != n)
            m_ok = false;
    }
    void U8(uint8_t v) { Bytes(&v, 1); }
    void U32(uint32_t v)
    {
        const uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
        Bytes(b, 4);
    }
    void String(const std::string& text)
    {
        U32(uint32_t(text.size()));
        Bytes(text.data(), uint32_t(text.size()));
    }

    cStream& m_out;
    bool m_ok = true;
};

// The default stands in only for a missing attribute; one that is present is parsed whatever its
// text.
float NumberAttribute(const cXmlNode* element, const char* name, float defaultValue)
{
    const cXmlNode* a = element->FindAttribute(name);
    return a ? StringToFloat(a->value) : defaultValue;
}

} // namespace

// Floats are compared by value: 0 equals -0, and a matrix holding a NaN makes a node unequal even
// to itself.
bool cSceneNode::operator==(const cSceneNode& o) const
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            if (local.m[r][c] != o.local.m[r][c])
                return false;
    // Comparing the children calls this operator again for each pair, down the tree. std::equal
    // gets both ends of both clip lists, so lists of different lengths are unequal.
    return name == o.name && type == o.type && model == o.model && motion == o.motion && visible == o.visible &&
           enabled == o.enabled && children == o.children && animations == o.animations &&
           properties == o.properties &&
           std::equal(clips.begin(), clips.end(), o.clips.begin(), o.clips.end(),
                      [](const MotionClipRecord& a, const MotionClipRecord& b) {
                          return a.name == b.name && a.first == b.first && a.last == b.last &&
                                 a.length == b.length && a.target == b.target && a.loop == b.loop;
                      });
}

// Leaves the stream just behind the last byte used, so data following the node can be read next: a
// node of 82 bytes starting at 16 leaves it at 98.
bool ReadSceneNode(cStream& in, cSceneNode& node, std::string* error)
{
    // Memory streams are read in place; other streams are read whole first.
    uint32_t size = in.GetBytesLeft();
    std::vector<uint8_t> copy;
    const uint8_t* data = nullptr;
    const uint32_t position = in.Seek(0, 1);
    if (auto* memory = dynamic_cast<cMemoryStream*>(&in); memory && memory->GetBuffer()) {
        data = memory->GetBuffer() + position;
    } else {
        copy.resize(size);
        // A short read lowers size, so the reader's end lies where the data that arrived ends.
        size = size ? in.ReadAt(position, copy.data(), size) : 0;
        data = copy.data();
    }
    // An empty vector may return a null pointer. The reader then gets a valid address with no
    // bytes, and its first length check fails in the normal way.
    static const uint8_t kNothing = 0;
    NodeReader reader(data ? data : &kNothing, data ? size : 0);
    const bool ok = reader.Node(node, 0);
    in.Seek(int32_t(position + reader.Used(data ? data : &kNothing)), 0);
    if (!ok)
        in.SetFailed();
    // Assigned on success too, which clears an older message.
    if (error)
        *error = reader.error;
    return ok;
}

bool WriteSceneNode(cStream& out, const cSceneNode& node)
{
    return NodeWriter(out).Node(node, 0);
}

bool ReadBoolAttribute(const cXmlNode* attribute, bool* out)
{
    // Leaves out alone, so a clip without "loop" keeps the record's default.
    if (!attribute)
        return false;
    const bool value = attribute->value == "1" || attribute->value == "true";
    if (out)
        *out = value;
    return value;
}

void ReadSceneElement(const cXmlNode* element, cSceneNode& parent, const cSceneTypeTable& types, int depth)
{
    if (!element)
        return;
    // The same limit as the writer's, so a tree imported under a level 0 root is not too deep to
    // write. Siblings of a skipped element are still read.
    if (depth > kMaxSceneDepth) {
        LOG_ERROR("Scene element \"%s\" nests deeper than %d levels; skipped with its children",
                  element->name.c_str(), kMaxSceneDepth);
        return;
    }
    cSceneNode& node = parent.children.emplace_back();
    node.type = types.GetTypeNumber(element->name);
    // An unknown name falls back to the number of "object", or to 0 when that is not registered
    // either, so the type never stays negative.
    if (node.type < 0)
        node.type = types.GetTypeNumber("object") < 0 ? 0 : types.GetTypeNumber("object");

    for (const cXmlNode* a = element->GetFirstAttribute(); a; a = a->GetNext()) {
        if (a->name == "name")
            node.name = a->value;
        else if (a->name == "local")
            ParseMatrix4x3(a->value, node.local);
        else if (a->name == "model")
            node.model = a->value;
        else if (a->name == "motion")
            node.motion = LowerAscii(a->value);
        else if (a->name == "enable")
            ReadBoolAttribute(a, &node.enabled);
        else if (a->name == "visible")
            ReadBoolAttribute(a, &node.visible);
        else
            node.properties.push_back({a->name, a->value});
    }

    // These two names are tested before any type lookup, so a type registered under one of them
    // cannot be used as a nested element.
    for (const cXmlNode* c = element->GetFirstChild(); c; c = c->GetNext()) {
        if (c->name == "add_motion") {
            MotionClipRecord clip;
            clip.name = XmlGetAttribute(c, "name", "");
            clip.first = NumberAttribute(c, "first", 0.0f);
            clip.last = NumberAttribute(c, "last", 0.0f);
            clip.length = NumberAttribute(c, "length", 0.0f);
            clip.target = XmlGetAttribute(c, "target", "");
            ReadBoolAttribute(c->FindAttribute("loop"), &clip.loop);
            node.clips.push_back(std::move(clip));
        } else if (c->name == "animation") {
            node.animations.push_back({XmlGetAttribute(c, "name", ""), NumberAttribute(c, "speed", 1.0f)});
        } else {
            // node is a reference into parent.children, which this call does
            // not touch again; the child goes into node's own list.
            ReadSceneElement(c, node, types, depth + 1);
        }
    }
}
