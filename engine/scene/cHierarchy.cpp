/*
 * Keeps a scene object's parent link in step with the parents' child lists and the transform's
 * parent, and searches the direct children by name, path, number or property. SetParent is the one
 * place that changes the link: it takes the owner out of the old parent's list before entering it
 * in the new one. Changes made to a list here are reported through Changed, which ends walks in
 * progress over it.
 */
#include "engine/scene/cHierarchy.h"

#include <algorithm>
#include <climits>
#include <iterator>

#include "engine/core/cLog.h"
#include "engine/scene/cObject.h"

cHierarchy::cHierarchy(cObject* owner) : m_owner(owner) {}

cHierarchy::~cHierarchy()
{
    DeleteChildren();
}

void cHierarchy::DeleteChildren()
{
    // The last child is looked up afresh on each pass, because a child's destructor may change the
    // list and an iterator kept across the delete could dangle.
    while (!m_children.empty()) {
        cObject* child = m_children.back();
        delete child;
        // The child's destructor took it out of the list; make sure of it, so
        // a list that still names it can never make this loop delete it twice.
        auto it = std::find(m_children.begin(), m_children.end(), child);
        if (it != m_children.end()) {
            m_children.erase(it);
            Changed();
        }
    }
}

bool cHierarchy::RemoveChild(cObject* child)
{
    // From the back: a list is taken apart from its last child.
    auto it = std::find(m_children.rbegin(), m_children.rend(), child);
    if (it == m_children.rend())
        return false;
    // base() of a reverse iterator points one past its element, so stepping on once first yields
    // the forward iterator of the found child.
    m_children.erase(std::next(it).base());
    Changed();
    return true;
}

void cHierarchy::AppendChild(cObject* child)
{
    if (std::find(m_children.begin(), m_children.end(), child) == m_children.end())
        m_children.push_back(child);
    // Runs even when the child was already listed, so a walk in progress ends in either case.
    Changed();
}

bool cHierarchy::SetParent(cObject* newParent, bool keepWorld)
{
    if (newParent == m_parent)
        return true;
    // Climbs from the new parent to the root. With A over B over C, moving A under C visits C, B
    // and A, meets the owner and is refused before any link has changed.
    for (cObject* p = newParent; p; p = p->GetParent()) {
        if (p == m_owner) {
            LOG_ERROR("Object %s cannot be placed under %s: it would contain itself", m_owner->GetName().c_str(),
                      newParent->GetName().c_str());
            return false;
        }
    }

    cTransform& transform = m_owner->GetTransform();
    // Copied before the links change, so that keepWorld can put it back once the new parent
    // transform is set.
    const matrix world = transform.GetWorld();

    if (m_parent) {
        m_parent->GetHierarchy().RemoveChild(m_owner);
        transform.SetParent(nullptr);
    }
    m_parent = newParent;
    if (m_parent) {
        m_parent->GetHierarchy().AppendChild(m_owner);
        transform.SetParent(&m_parent->GetTransform());
    }
    if (keepWorld)
        transform.SetWorldMatrix(world);
    return true;
}

cObject* cHierarchy::FindChild(const std::string& name) const
{
    for (cObject* child : m_children)
        if (child->GetName() == name)
            return child;
    return nullptr;
}

cObject* cHierarchy::FindByPath(const std::string& path) const
{
    const size_t slash = path.find('/');
    // For "a/b/c" the head is "a" and that child is asked for "b/c"; a trailing slash ends in a
    // search for an empty name.
    const std::string head = slash == std::string::npos ? path : path.substr(0, slash);
    cObject* child = FindChild(head);
    if (!child || slash == std::string::npos)
        return child;
    return child->GetHierarchy().FindByPath(path.substr(slash + 1));
}

cObject* cHierarchy::FindChildByProperty(const std::string& property, const std::string& value) const
{
    for (cObject* child : m_children)
        if (child->GetProperty(property) == value)
            return child;
    return nullptr;
}

void cHierarchy::CollectNumbered(std::vector<cObject*>& out, const std::string& prefix, int first) const
{
    // The wider counter lets the step past INT_MAX end the loop where an int would overflow. With
    // first 1 and children numbered 1, 2 and 4, only 1 and 2 are appended.
    for (long long number = first; number <= INT_MAX; ++number) {
        cObject* child = FindChild(prefix + std::to_string(number));
        if (!child)
            break;
        out.push_back(child);
    }
}

void cHierarchy::CollectByProperty(std::vector<cObject*>& out, const std::string& property,
                                   const std::string& value) const
{
    for (cObject* child : m_children)
        if (child->GetProperty(property) == value)
            out.push_back(child);
}

void cHierarchy::MoveChild(cObject* child, bool toFront)
{
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it == m_children.end())
        return;
    m_children.erase(it);
    if (toFront)
        m_children.insert(m_children.begin(), child);
    else
        m_children.push_back(child);
    Changed();
}
