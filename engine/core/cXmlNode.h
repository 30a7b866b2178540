#pragma once
// One element or one attribute of an XML document.
//
// Children and attributes are two separate doubly linked lists in document
// (insertion) order. A node owns both lists: deleting a node deletes its whole
// subtree. Deletion walks the subtree iteratively, so neither a long sibling
// list nor a deeply nested document can overflow the stack.

#include <string>

class cXmlNode {
public:
    explicit cXmlNode(const std::string& name = std::string());
    // Deletes the children and attributes; a node still linked into a list
    // is first taken out of it, so the list stays consistent.
    virtual ~cXmlNode();

    cXmlNode(const cXmlNode&) = delete;
    cXmlNode& operator=(const cXmlNode&) = delete;

    // Element or attribute name, and the element's text or the attribute's value.
    std::string name;
    std::string value;

    cXmlNode* GetParent() const { return m_parent; }
    cXmlNode* GetNext() const { return m_next; }
    cXmlNode* GetPrevious() const { return m_previous; }
    cXmlNode* GetFirstChild() const { return m_firstChild; }
    cXmlNode* GetFirstAttribute() const { return m_firstAttribute; }
    bool IsAttribute() const { return m_isAttribute; }

    // Appends child at the end of the children; a child that already has a
    // parent is first unlinked from it. Adding a node to itself or to one of
    // its own ancestors would make a cycle and is refused (returns false).
    bool AddChild(cXmlNode* child);

    // A new attribute with an empty value at the end of the attribute list.
    // Existing attributes of the same name are not looked for.
    cXmlNode* AddAttribute(const std::string& name);

    // First attribute with exactly this name, or null.
    cXmlNode* FindAttribute(const std::string& name) const;

    // Path of element names separated by "\". The empty path gives the first
    // child. Each step takes the first child of that name and never goes back
    // to later siblings of the same name.
    cXmlNode* FindChild(const std::string& path) const;

    // Creates the element at path: intermediate elements are shared (created
    // when missing), the last one is always a new element appended at the end.
    cXmlNode* CreateChild(const std::string& path);

    // Deletes every child and every attribute; name and value stay.
    void Clear();

    // Exchanges names, values, child lists and attribute lists; moved children
    // and attributes get their new owner as parent. The two nodes' own links
    // (parent, siblings) stay where they are. A node is not swapped with
    // itself, an ancestor or a descendant (returns false).
    bool Swap(cXmlNode& other);

    // Takes this node out of its parent's child or attribute list without
    // deleting it; it then has no parent and no siblings.
    void Unlink();

private:
    void Append(cXmlNode* node, bool attribute);
    static void DeleteList(cXmlNode* head);

    cXmlNode* m_parent = nullptr;
    cXmlNode* m_next = nullptr;
    cXmlNode* m_previous = nullptr;
    cXmlNode* m_firstChild = nullptr;
    cXmlNode* m_firstAttribute = nullptr;
    // Ends of the two lists, so that building a document of many siblings
    // stays linear.
    cXmlNode* m_lastChild = nullptr;
    cXmlNode* m_lastAttribute = nullptr;
    bool m_isAttribute = false;
};

// Value of the node's attribute of that name, or the default when it has none
// (or when node is null).
std::string XmlGetAttribute(const cXmlNode* node, const std::string& name, const std::string& defaultValue);

// The same, converted from UTF-8 to UTF-16.
std::u16string XmlGetAttributeW(const cXmlNode* node, const std::string& name, const std::u16string& defaultValue);
