/*
 * Builds, searches and tears down a tree whose nodes sit in their parent's child list or attribute
 * list. Append and Unlink link and unlink single nodes; AddChild, AddAttribute and CreateChild go
 * through Append, while Swap exchanges whole lists and Clear hands them to DeleteList. For a
 * linked node, m_isAttribute tells which of the parent's lists holds it, and the head and tail of
 * a list must be kept in step.
 */
#include "engine/core/cXmlNode.h"

#include "engine/core/StringFunctions.h"

#include <string_view>
#include <utility>

namespace {

// Cuts path at its first "\" into head and rest (rest empty when there is none).
void SplitPath(std::string_view path, std::string_view& head, std::string_view& rest)
{
    // "a\b\c" gives head "a" and rest "b\c". A single trailing "\" leaves rest empty, so "a\"
    // reads the same as "a".
    const size_t cut = path.find('\\');
    if (cut == std::string_view::npos) {
        head = path;
        rest = std::string_view();
    } else {
        head = path.substr(0, cut);
        rest = path.substr(cut + 1);
    }
}

cXmlNode* FirstChildNamed(const cXmlNode* node, std::string_view name)
{
    for (cXmlNode* c = node->GetFirstChild(); c; c = c->GetNext())
        if (c->name == name)
            return c;
    return nullptr;
}

} // namespace

cXmlNode::cXmlNode(const std::string& nodeName)
    : name(nodeName)
{
}

cXmlNode::~cXmlNode()
{
    Unlink();
    Clear();
}

void cXmlNode::Unlink()
{
    if (m_parent) {
        // These are references to the parent's own pointers, so removing the first or last node
        // updates the parent in place.
        cXmlNode*& head = m_isAttribute ? m_parent->m_firstAttribute : m_parent->m_firstChild;
        cXmlNode*& tail = m_isAttribute ? m_parent->m_lastAttribute : m_parent->m_lastChild;
        if (m_previous)
            m_previous->m_next = m_next;
        else
            head = m_next;
        if (m_next)
            m_next->m_previous = m_previous;
        else
            tail = m_previous;
    }
    m_parent = nullptr;
    m_next = nullptr;
    m_previous = nullptr;
}

void cXmlNode::Append(cXmlNode* node, bool attribute)
{
    // The node must be in no list yet: its old links are overwritten here, not undone.
    cXmlNode*& head = attribute ? m_firstAttribute : m_firstChild;
    cXmlNode*& tail = attribute ? m_lastAttribute : m_lastChild;
    node->m_parent = this;
    node->m_isAttribute = attribute;
    node->m_next = nullptr;
    node->m_previous = tail;
    if (tail)
        tail->m_next = node;
    else
        head = node;
    tail = node;
}

bool cXmlNode::AddChild(cXmlNode* child)
{
    if (!child)
        return false;
    // Only a node with children can be an ancestor of this one; new nodes
    // skip the walk, so building deep trees stays linear.
    if (child == this)
        return false;
    if (child->m_firstChild)
        for (const cXmlNode* p = m_parent; p; p = p->m_parent)
            if (p == child)
                return false;
    // Unlink comes first because it picks the old list by m_isAttribute, which Append then
    // overwrites together with the links.
    child->Unlink();
    Append(child, false);
    return true;
}

cXmlNode* cXmlNode::AddAttribute(const std::string& attributeName)
{
    cXmlNode* attribute = new cXmlNode(attributeName);
    Append(attribute, true);
    return attribute;
}

cXmlNode* cXmlNode::FindAttribute(const std::string& attributeName) const
{
    for (cXmlNode* a = m_firstAttribute; a; a = a->m_next)
        if (a->name == attributeName)
            return a;
    return nullptr;
}

cXmlNode* cXmlNode::FindChild(const std::string& path) const
{
    if (path.empty())
        return m_firstChild;
    const cXmlNode* node = this;
    std::string_view rest = path;
    for (;;) {
        std::string_view head;
        // SplitPath takes the path by value, so rest can be both its input and its output.
        SplitPath(rest, head, rest);
        cXmlNode* found = FirstChildNamed(node, head);
        if (!found || rest.empty())
            return found;
        node = found;
    }
}

cXmlNode* cXmlNode::CreateChild(const std::string& path)
{
    cXmlNode* node = this;
    std::string_view rest = path;
    for (;;) {
        std::string_view head;
        SplitPath(rest, head, rest);
        // An empty rest means head is the last name, which gets a new node even if one of that
        // name exists: on an empty node, creating "a\b" twice gives one "a" with two "b" children.
        if (rest.empty()) {
            cXmlNode* created = new cXmlNode(std::string(head));
            node->Append(created, false);
            return created;
        }
        cXmlNode* next = FirstChildNamed(node, head);
        if (!next) {
            next = new cXmlNode(std::string(head));
            node->Append(next, false);
        }
        node = next;
    }
}

void cXmlNode::DeleteList(cXmlNode* head)
{
    // The nodes still to delete form one singly linked work list along the
    // next links; each node's own lists are spliced in front of it before the
    // node goes, so no recursion is needed.
    while (head) {
        cXmlNode* node = head;
        head = node->m_next;
        // For a node with attributes x, y and children c, d, in front of a remaining n, the work
        // list becomes x, y, n and then c, d, x, y, n.
        if (node->m_firstAttribute) {
            node->m_lastAttribute->m_next = head;
            head = node->m_firstAttribute;
        }
        if (node->m_firstChild) {
            node->m_lastChild->m_next = head;
            head = node->m_firstChild;
        }
        node->m_firstAttribute = node->m_lastAttribute = nullptr;
        node->m_firstChild = node->m_lastChild = nullptr;
        // With all links zeroed, the destructor's Unlink and Clear find nothing to do; otherwise
        // they would edit lists or delete nodes that are already on the work list.
        node->m_parent = node->m_next = node->m_previous = nullptr;
        delete node;
    }
}

void cXmlNode::Clear()
{
    // Both lists are cut off first, so this node does not point at nodes while they are being
    // deleted.
    cXmlNode* attributes = m_firstAttribute;
    cXmlNode* children = m_firstChild;
    m_firstAttribute = m_lastAttribute = nullptr;
    m_firstChild = m_lastChild = nullptr;
    DeleteList(attributes);
    DeleteList(children);
}

bool cXmlNode::Swap(cXmlNode& other)
{
    // Swapping with an ancestor or a descendant would link a node into its own
    // subtree.
    for (const cXmlNode* p = this; p; p = p->m_parent)
        if (p == &other)
            return false;
    for (const cXmlNode* p = &other; p; p = p->m_parent)
        if (p == this)
            return false;
    std::swap(name, other.name);
    std::swap(value, other.value);
    std::swap(m_firstChild, other.m_firstChild);
    std::swap(m_lastChild, other.m_lastChild);
    std::swap(m_firstAttribute, other.m_firstAttribute);
    std::swap(m_lastAttribute, other.m_lastAttribute);
    // The moved nodes still name their old owner as parent; without this step a later Unlink would
    // change the wrong node's list ends.
    for (cXmlNode* n : {m_firstChild, m_firstAttribute})
        for (; n; n = n->m_next)
            n->m_parent = this;
    for (cXmlNode* n : {other.m_firstChild, other.m_firstAttribute})
        for (; n; n = n->m_next)
            n->m_parent = &other;
    return true;
}

std::string XmlGetAttribute(const cXmlNode* node, const std::string& name, const std::string& defaultValue)
{
    const cXmlNode* attribute = node ? node->FindAttribute(name) : nullptr;
    // An attribute that exists with an empty value gives the empty string, not the default.
    return attribute ? attribute->value : defaultValue;
}

std::u16string XmlGetAttributeW(const cXmlNode* node, const std::string& name, const std::u16string& defaultValue)
{
    const cXmlNode* attribute = node ? node->FindAttribute(name) : nullptr;
    return attribute ? ToWideString(attribute->value) : defaultValue;
}
