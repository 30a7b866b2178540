/*
 * Connects the scene's visual interface to a model instance. Animation calls go to the instance's
 * animator, looked up afresh on each call, while drawing takes its placement and colour from the
 * owner's transform. Loading a model is kept apart from refreshing the bounds, so that a derived
 * visual can reuse the first step alone.
 */
#include "engine/gui/cModelVisual.h"

#include "engine/graphics/cAnimator.h"
#include "engine/graphics/cModel.h"
#include "engine/graphics/cResourceObjectRef.h"
#include "engine/render/cGraphics.h"
#include "engine/scene/cObject.h"

namespace {
// GetCurrentName returns a reference, so the empty answer needs an object that outlives the call.
const std::string kNoName;
}

cModelVisual::cModelVisual(cObject* owner) : cVisual(owner) {}

cModelVisual::~cModelVisual() = default;

float cModelVisual::GetLength()
{
    return Animator() ? Animator()->GetLength() : 0.0f;
}

float cModelVisual::GetTime()
{
    return Animator() ? Animator()->GetTime() : 0.0f;
}

void cModelVisual::Play(const std::string& name)
{
    if (cAnimator* animator = Animator()) {
        AnimationRequest request;
        request.weight = 1.0f;
        request.name = name;
        request.fadeTime = 0.0f;
        request.spare = 0.0f;
        request.loop = 0;
        animator->Play(0, request);
    }
}

void cModelVisual::SetLoop(const std::string& name, bool loop)
{
    if (cAnimator* animator = Animator())
        animator->SetBoolParam(name, loop);
}

void cModelVisual::SetTime(float t)
{
    if (cAnimator* animator = Animator())
        animator->SetTime(t);
}

void cModelVisual::SetPosition(float fraction)
{
    // A fraction of the length, not a time: 0.25 of a clip of length 4 sets time 1. The value is
    // not clamped here.
    if (cAnimator* animator = Animator())
        animator->SetTime(animator->GetLength() * fraction);
}

void cModelVisual::Stop()
{
    if (cAnimator* animator = Animator())
        animator->Stop(0);
}

bool cModelVisual::IsPlaying()
{
    return Animator() && Animator()->IsPlaying();
}

bool cModelVisual::IsPlayingNamed(const std::string& name)
{
    // IsPlaying is false without an animator, which makes the dereference after it valid.
    return IsPlaying() && Animator()->GetCurrentName() == name;
}

bool cModelVisual::IsCurrent(const std::string& name)
{
    // Unlike IsPlayingNamed, this does not ask whether the clip is running.
    return Animator() && Animator()->GetCurrentName() == name;
}

const std::string& cModelVisual::GetCurrentName()
{
    return Animator() ? Animator()->GetCurrentName() : kNoName;
}

bool cModelVisual::IsLooping()
{
    return Animator() && Animator()->IsLooping();
}

bool cModelVisual::HitTest(const float ray[6])
{
    // A miss on the box skips the triangle test, so the box must be up to date for hits to
    // register.
    return cVisual::HitTest(ray) && m_instance.HitTest(ray);
}

void cModelVisual::Draw()
{
    if (!HasModel())
        return;
    // Set before the draw, since the instance is passed only a colour and no placement.
    cGraphics::SetWorldMatrix(m_owner->GetTransform().GetWorld());
    m_instance.Draw(m_owner->GetTransform().GetCombinedColor());
}

void cModelVisual::Update(float dt)
{
    m_instance.Update(dt);
}

void cModelVisual::UpdateBounds()
{
    // Starts from an empty box, so nothing of the previous model's extent remains.
    m_boundingBox = cBoundingBox();
    if (const cModel* model = m_instance.GetModel())
        BoxAddBox(m_boundingBox, model->GetBoundingBox());
}

void cModelVisual::LoadModel(const std::string& name)
{
    m_instance.SetModel(cModelRef(name));
}

void cModelVisual::SetModel(const std::string& name)
{
    LoadModel(name);
    UpdateBounds();
}

void cModelVisual::AddAnimation(const std::string& name, float value)
{
    if (cAnimator* animator = Animator())
        animator->SetFloatParam(name, value);
}

void cModelVisual::SetTextureOffset(float u, float v)
{
    m_instance.SetTextureOffset(u, v);
}
