/*
 * Diverts a subtree from the scene's render list into a private one while the model's animation
 * plays. CollectRenderList fills and sorts that list, and DrawSelf later draws it between
 * BeginMask and EndMask, so collection must come first in each pass.
 */
#include "engine/gui/cRenderTarget.h"

#include <algorithm>

#include "engine/render/cGraphics.h"
#include "engine/scene/cSceneManager.h"

cRenderTarget::cRenderTarget(const std::string& name, cObject* parent)
    : cObject(name, parent), m_masked(new cMaskedModelVisual(this))
{
    SetVisual(m_masked);
    SetLayer(kLayer);
    m_ownList.reserve(30000);
}

void cRenderTarget::CollectRenderList(cRenderList& list, const cCamera** camera)
{
    if (!m_masked->IsPlaying()) {
        m_ownList.clear();
        cObject::CollectRenderList(list, camera);
        return;
    }
    // Only this object joins the outer list; its children go to the private one and so are not
    // drawn twice.
    list.emplace_back(this, camera ? *camera : nullptr);
    m_ownList.clear();
    cHierarchy& children = GetHierarchy();
    for (size_t i = 0; i < children.GetChildCount(); ++i) {
        cObject* child = children.GetChild(i);
        if (child->IsVisible())
            child->CollectRenderList(m_ownList, camera);
    }
    // The scene's own ordering rule, applied here because this list is drawn separately.
    std::sort(m_ownList.begin(), m_ownList.end(), [](const cRenderList::value_type& a, const cRenderList::value_type& b) {
        return cSceneManager::DrawsBefore(a.first, b.first);
    });
}

void cRenderTarget::DrawSelf()
{
    if (!m_masked->IsPlaying())
        return;
    m_masked->BeginMask();
    cSceneManager::DrawRenderList(
        m_ownList, cSceneManager::HasInstance() ? cSceneManager::GetInstance()->GetCameraApplier() : nullptr);
    cObject::DrawSelf();
    cGraphics* graphics = cGraphics::GetInstance();
    // Switched off only now, after the subtree has been drawn, so it affects just the model.
    graphics->SetDepthTest(false);
    m_masked->EndMask();
    graphics->SetDepthTest(true);
}
