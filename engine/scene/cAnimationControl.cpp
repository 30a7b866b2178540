/*
 * Carries a play request or an is-playing question down an object's subtree: each control deals
 * with its owner's visual, then calls the same method on the children's controls.
 */
#include "engine/scene/cAnimationControl.h"

#include "engine/scene/cObject.h"
#include "engine/scene/cVisual.h"

bool cAnimationControl::IsAnyPlaying() const
{
    if (cVisual* visual = m_owner->GetVisual(); visual && visual->IsPlaying())
        return true;
    const cHierarchy& h = m_owner->GetHierarchy();
    for (size_t i = 0; i < h.GetChildCount(); ++i) {
        cObject* child = h.GetChild(i);
        // An invisible child cuts off its whole branch here, whereas Play reaches hidden children
        // too.
        if (child->IsVisible() && child->GetAnimationControl().IsAnyPlaying())
            return true;
    }
    return false;
}

void cAnimationControl::Play(const std::string& name)
{
    if (cVisual* visual = m_owner->GetVisual())
        visual->Play(name);
    const cHierarchy& h = m_owner->GetHierarchy();
    for (size_t i = 0; i < h.GetChildCount(); ++i)
        h.GetChild(i)->GetAnimationControl().Play(name);
}
