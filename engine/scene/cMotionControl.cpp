/*
 * Puts the question or the play request to the owner's own player first, when there is one, then
 * to the children's controls, so an object without a player still passes the call on.
 */
#include "engine/scene/cMotionControl.h"

#include "engine/scene/cObject.h"

bool cMotionControl::IsAnyPlaying() const
{
    if (m_player && m_player->IsPlaying())
        return true;
    const cHierarchy& h = m_owner->GetHierarchy();
    for (size_t i = 0; i < h.GetChildCount(); ++i) {
        cObject* child = h.GetChild(i);
        // A hidden child takes its whole branch out of this test; Play does not look at
        // visibility.
        if (child->IsVisible() && child->GetMotionControl().IsAnyPlaying())
            return true;
    }
    return false;
}

std::string cMotionControl::GetCurrentClipName() const
{
    return m_player ? m_player->GetCurrentName() : std::string();
}

void cMotionControl::Play(const std::string& name)
{
    if (m_player)
        m_player->Play(name);
    const cHierarchy& h = m_owner->GetHierarchy();
    for (size_t i = 0; i < h.GetChildCount(); ++i)
        h.GetChild(i)->GetMotionControl().Play(name);
}
