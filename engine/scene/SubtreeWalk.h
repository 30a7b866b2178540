#pragma once
// The three walks of the animation and motion controls over an object's
// subtree: the object first, then its children in list order, depth first.
// Children are taken by index and the count is read again at every step, so
// a visual that changes the tree while it is being played never makes a walk
// read past the list.

#include "engine/scene/cObject.h"

namespace subtree_walk {

enum class Children {
    // Visible children only; every one is visited.
    VisibleEveryOne,
    // Visible children only; the walk ends at the first true.
    VisibleUntilTrue,
    // Every child; the walk ends at the first true.
    AllUntilTrue,
};

// True when at(object) is true anywhere the rule reaches.
template <class At>
bool Any(cObject* object, Children rule, const At& at)
{
    bool found = at(object);
    if (found && rule != Children::VisibleEveryOne)
        return true;
    const cHierarchy& h = object->GetHierarchy();
    for (size_t i = 0; i < h.GetChildCount(); ++i) {
        cObject* child = h.GetChild(i);
        if (rule != Children::AllUntilTrue && !child->IsVisible())
            continue;
        if (Any(child, rule, at)) {
            found = true;
            if (rule != Children::VisibleEveryOne)
                return true;
        }
    }
    return found;
}

// The largest at(object) of the whole subtree: each child's result replaces
// the running value when that is smaller or equal.
template <class At>
float Max(cObject* object, const At& at)
{
    float result = at(object);
    const cHierarchy& h = object->GetHierarchy();
    for (size_t i = 0; i < h.GetChildCount(); ++i) {
        const float child = Max(h.GetChild(i), at);
        if (result <= child)
            result = child;
    }
    return result;
}

// at(object) for every object of the subtree, visible or not.
template <class At>
void ForAll(cObject* object, const At& at)
{
    at(object);
    cHierarchy& h = object->GetHierarchy();
    for (size_t i = 0; i < h.GetChildCount(); ++i)
        ForAll(h.GetChild(i), at);
}

} // namespace subtree_walk
