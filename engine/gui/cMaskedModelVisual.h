#pragma once
// A model that shows a subtree drawn into a texture: the render target
// widget draws its subtree between BeginMask and EndMask. BeginMask makes a
// render-target texture of the back buffer's size (in texture slot 0 of the
// model's first material) and the visual's own depth-stencil surface
// current and clears both to opaque black; EndMask goes back to the back
// buffer and draws the model 100 units nearer the viewer than the owner.
//
// A model without a material with a texture slot (or no model) gets no
// render target: BeginMask and EndMask then do nothing. Draw does nothing:
// the widget draws through BeginMask and EndMask.

#include <memory>

#include "engine/gui/cModelVisual.h"
#include "engine/render/cStencilBuffer.h"

class cTexture;

class cMaskedModelVisual : public cModelVisual {
public:
    explicit cMaskedModelVisual(cObject* owner);
    ~cMaskedModelVisual() override;

    void SetPosition(float) override {}
    bool IsCurrent(const std::string&) override { return false; }
    const std::string& GetCurrentName() override;
    bool HitTest(const float ray[6]) override { return cVisual::HitTest(ray); }
    cModelController* GetModelController() override { return nullptr; }
    cModelController* GetModelInstance() override { return nullptr; }
    void Draw() override {}
    // The model's box (empty without a model).
    void UpdateBounds() override;
    // The model of that name, then a new render target in its first
    // material (logged and left out when the model has no material with a
    // texture slot).
    void SetModel(const std::string& name) override;

    virtual void BeginMask();
    virtual void EndMask();

    cTexture* GetRenderTarget() const { return m_renderTarget.get(); }
    cStencilBuffer& GetStencilBuffer() { return m_stencil; }

private:
    std::unique_ptr<cTexture> m_renderTarget;
    cStencilBuffer m_stencil;
};
