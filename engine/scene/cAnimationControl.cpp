#include "engine/scene/cAnimationControl.h"

#include "engine/scene/cObject.h"
#include "engine/scene/cVisual.h"
#include "engine/scene/SubtreeWalk.h"

using namespace subtree_walk;

namespace {

// The visual an object adds, or null.
cVisual* VisualOf(cObject* object)
{
    return object->GetVisual();
}

} // namespace

bool cAnimationControl::IsLooping(const std::string& name) const
{
    return Any(m_owner, Children::VisibleEveryOne, [&name](cObject* o) {
        cVisual* v = VisualOf(o);
        return v && v->IsPlayingNamed(name) && v->IsLooping();
    });
}

bool cAnimationControl::IsPlaying(const std::string& name) const
{
    return Any(m_owner, Children::VisibleUntilTrue, [&name](cObject* o) {
        cVisual* v = VisualOf(o);
        return v && v->IsPlayingNamed(name);
    });
}

bool cAnimationControl::IsAnyPlaying() const
{
    return Any(m_owner, Children::VisibleUntilTrue, [](cObject* o) {
        cVisual* v = VisualOf(o);
        return v && v->IsPlaying();
    });
}

float cAnimationControl::GetPlayingLength() const
{
    return Max(m_owner, [](cObject* o) {
        cVisual* v = VisualOf(o);
        return v && v->IsPlaying() ? v->GetLength() : 0.0f;
    });
}

float cAnimationControl::GetLength(const std::string& name) const
{
    return Max(m_owner, [&name](cObject* o) {
        cVisual* v = VisualOf(o);
        return v && v->IsCurrent(name) ? v->GetLength() : 0.0f;
    });
}

float cAnimationControl::GetPlayingTime() const
{
    return Max(m_owner, [](cObject* o) {
        cVisual* v = VisualOf(o);
        return v && v->IsPlaying() ? v->GetTime() : 0.0f;
    });
}

void cAnimationControl::Play(const std::string& name)
{
    ForAll(m_owner, [&name](cObject* o) {
        if (cVisual* v = VisualOf(o))
            v->Play(name);
    });
}

void cAnimationControl::SetLoop(const std::string& name, bool loop)
{
    ForAll(m_owner, [&name, loop](cObject* o) {
        if (cVisual* v = VisualOf(o))
            v->SetLoop(name, loop);
    });
}

void cAnimationControl::StopAll()
{
    ForAll(m_owner, [](cObject* o) {
        if (cVisual* v = VisualOf(o))
            v->Stop();
    });
}

void cAnimationControl::Stop(const std::string& name)
{
    ForAll(m_owner, [&name](cObject* o) {
        cVisual* v = VisualOf(o);
        if (v && v->IsCurrent(name))
            v->Stop();
    });
}

void cAnimationControl::SetPosition(float fraction)
{
    ForAll(m_owner, [fraction](cObject* o) {
        if (cVisual* v = VisualOf(o))
            v->SetPosition(fraction);
    });
}

void cAnimationControl::SetPositionOf(const std::string& name, float fraction)
{
    ForAll(m_owner, [&name, fraction](cObject* o) {
        cVisual* v = VisualOf(o);
        if (v && v->IsCurrent(name))
            v->SetPosition(fraction);
    });
}
