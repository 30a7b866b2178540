#include "engine/scene/cMotionControl.h"

#include "engine/scene/SubtreeWalk.h"
#include "engine/scene/cObject.h"

using namespace subtree_walk;

namespace {

cMotionPlayer* PlayerOf(cObject* object)
{
    return object->GetMotionControl().GetPlayer();
}

bool IsCurrentClip(const cMotionPlayer* p, const std::string& name)
{
    return p && p->GetCurrentName() == name;
}

} // namespace

cMotionControl::~cMotionControl() = default;

void cMotionControl::SetMotion(const std::string& motionName)
{
    auto player = std::make_unique<cMotionPlayer>(&m_owner->GetTransform(), GetMotionResource(motionName));
    m_player = std::move(player);
}

std::string cMotionControl::GetCurrentClipName() const
{
    return m_player ? m_player->GetCurrentName() : std::string();
}

bool cMotionControl::IsAnyPlaying() const
{
    return Any(m_owner, Children::VisibleUntilTrue, [](cObject* o) {
        cMotionPlayer* p = PlayerOf(o);
        return p && p->IsPlaying();
    });
}

bool cMotionControl::IsPlaying(const std::string& name) const
{
    return Any(m_owner, Children::VisibleUntilTrue, [&name](cObject* o) {
        cMotionPlayer* p = PlayerOf(o);
        return p && p->IsPlaying() && p->GetCurrentName() == name;
    });
}

bool cMotionControl::IsLooping(const std::string& name) const
{
    return Any(m_owner, Children::VisibleEveryOne, [&name](cObject* o) {
        cMotionPlayer* p = PlayerOf(o);
        return IsCurrentClip(p, name) && p->GetCurrentClip() && p->GetCurrentClip()->loop;
    });
}

bool cMotionControl::IsCurrent(const std::string& name) const
{
    return Any(m_owner, Children::AllUntilTrue, [&name](cObject* o) { return IsCurrentClip(PlayerOf(o), name); });
}

float cMotionControl::GetPlayingLength() const
{
    return Max(m_owner, [](cObject* o) {
        cMotionPlayer* p = PlayerOf(o);
        return p && p->IsPlaying() && p->GetCurrentClip() ? p->GetCurrentClip()->length : 0.0f;
    });
}

float cMotionControl::GetLength(const std::string& name) const
{
    return Max(m_owner, [&name](cObject* o) {
        cMotionPlayer* p = PlayerOf(o);
        return p ? p->GetLength(name) : 0.0f;
    });
}

float cMotionControl::GetPlayingTime() const
{
    return Max(m_owner, [](cObject* o) {
        cMotionPlayer* p = PlayerOf(o);
        return p && p->IsPlaying() ? p->GetTime() : 0.0f;
    });
}

float cMotionControl::GetTime(const std::string& name) const
{
    return Max(m_owner, [&name](cObject* o) {
        cMotionPlayer* p = PlayerOf(o);
        return IsCurrentClip(p, name) ? p->GetTime() : 0.0f;
    });
}

void cMotionControl::Play(const std::string& name)
{
    ForAll(m_owner, [&name](cObject* o) {
        if (cMotionPlayer* p = PlayerOf(o))
            p->Play(name);
    });
}

void cMotionControl::SetLoop(const std::string& name, bool loop)
{
    ForAll(m_owner, [&name, loop](cObject* o) {
        if (cMotionPlayer* p = PlayerOf(o))
            p->SetLoop(name, loop);
    });
}

void cMotionControl::StopAll()
{
    ForAll(m_owner, [](cObject* o) {
        if (cMotionPlayer* p = PlayerOf(o))
            p->Stop();
    });
}

void cMotionControl::Stop(const std::string& name)
{
    ForAll(m_owner, [&name](cObject* o) {
        cMotionPlayer* p = PlayerOf(o);
        if (IsCurrentClip(p, name))
            p->Stop();
    });
}

void cMotionControl::SetTime(const std::string& name, float t)
{
    ForAll(m_owner, [&name, t](cObject* o) {
        cMotionPlayer* p = PlayerOf(o);
        if (IsCurrentClip(p, name))
            p->SetTime(t);
    });
}

void cMotionControl::SetForward(const std::string& name, bool forward)
{
    ForAll(m_owner, [&name, forward](cObject* o) {
        cMotionPlayer* p = PlayerOf(o);
        if (IsCurrentClip(p, name))
            p->SetForward(forward);
    });
}

void cMotionControl::Resume(const std::string& name)
{
    ForAll(m_owner, [&name](cObject* o) {
        cMotionPlayer* p = PlayerOf(o);
        if (IsCurrentClip(p, name))
            p->Resume();
    });
}

void cMotionControl::Rebase()
{
    ForAll(m_owner, [](cObject* o) {
        if (cMotionPlayer* p = PlayerOf(o))
            p->Rebase(o->GetTransform().GetLocal());
    });
}
