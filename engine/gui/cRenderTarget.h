#pragma once
// "render_target": while the animation of its model plays, the render target
// draws its subtree into a texture (its own sorted render list) and shows it
// through its model, 100 units nearer the viewer, without depth test; page
// turns and similar transitions. Without a playing animation its children
// are drawn as ordinary children and its model is not drawn.

#include "engine/gui/cMaskedModelVisual.h"
#include "engine/scene/cObject.h"

class cRenderTarget : public cObject {
public:
    static constexpr int kLayer = 10;

    cRenderTarget(const std::string& name, cObject* parent);
    void CollectRenderList(cRenderList& list, const cCamera** camera) override;
    void DrawSelf() override;
    const char* GetTypeName() const override { return "render_target"; }

    cMaskedModelVisual* GetMaskedVisual() const { return m_masked; }
    // The list drawn into the texture (refilled at every render pass while
    // the animation plays).
    const cRenderList& GetOwnList() const { return m_ownList; }

private:
    cMaskedModelVisual* m_masked;
    cRenderList m_ownList;
};
