#pragma once
// The parent link and the ordered child list of one scene object.
//
// The list owns the children: deleting the hierarchy deletes them, last
// first. Walks that call out to object code (update, input) take a stamp
// with BeginWalk and stop as soon as WalkStillValid says the list changed, so
// a handler may add, remove or move children without the walk reading a
// changed list. The stamp is a change counter as well as a flag: a nested
// walk over the same list cannot make a changed list look unchanged again.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Singletone.h"

class cObject;

class cHierarchy : public NoCopy {
public:
    explicit cHierarchy(cObject* owner);
    // Deletes the remaining children from the last to the first.
    ~cHierarchy() override;

    cObject* GetOwner() const { return m_owner; }
    cObject* GetParent() const { return m_parent; }
    const std::vector<cObject*>& GetChildren() const { return m_children; }
    size_t GetChildCount() const { return m_children.size(); }
    // Null outside 0 .. count - 1.
    cObject* GetChild(size_t index) const { return index < m_children.size() ? m_children[index] : nullptr; }

    // Moves the owner under newParent (null detaches it). With keepWorld the
    // owner keeps its world matrix (its local matrix is derived again);
    // otherwise it keeps its local matrix and the world matrix follows at the
    // next refresh. A parent that is the owner itself or one of its
    // descendants would make a cycle: the call is refused (logged) and
    // returns false.
    bool SetParent(cObject* newParent, bool keepWorld);

    // The first direct child of that name, or null.
    cObject* FindChild(const std::string& name) const;
    // "a/b/c": c under b under a. The first child named like the head decides;
    // later children of the same name are never tried.
    cObject* FindByPath(const std::string& path) const;
    // The first direct child whose property text equals value, or null.
    cObject* FindChildByProperty(const std::string& property, const std::string& value) const;
    // Appends the children prefix + first, prefix + (first + 1), ... up to the
    // first number that no child has. out is not cleared.
    void CollectNumbered(std::vector<cObject*>& out, const std::string& prefix, int first) const;
    // Appends every direct child whose property text equals value, in list order.
    void CollectByProperty(std::vector<cObject*>& out, const std::string& property, const std::string& value) const;

    // Takes child out of the list and puts it back at the front or the back.
    // Nothing happens when child is not in the list.
    void MoveChild(cObject* child, bool toFront);

    // Walks: BeginWalk marks the list valid and returns its stamp;
    // WalkStillValid is false once the list has changed since.
    uint64_t BeginWalk()
    {
        m_walkValid = true;
        return m_changes;
    }
    bool WalkStillValid(uint64_t stamp) const { return m_walkValid && m_changes == stamp; }
    bool IsWalkValid() const { return m_walkValid; }

    // Deletes every child (last first). Each child's destructor takes it out
    // of the list; children added meanwhile by delete handlers go as well.
    void DeleteChildren();

private:
    void Changed()
    {
        m_walkValid = false;
        ++m_changes;
    }
    bool RemoveChild(cObject* child);
    void AppendChild(cObject* child);

    cObject* m_parent = nullptr;
    cObject* m_owner;
    std::vector<cObject*> m_children;
    bool m_walkValid = false;
    uint64_t m_changes = 0;
};
