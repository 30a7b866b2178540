/*
 * Turns a model into the screen on which a subtree is shown. SetModel loads the model and ties a
 * new texture to its first material; BeginMask and EndMask then bracket the drawing of the subtree
 * each frame. Animation calls still reach the inherited instance, although the controller getters
 * answer null.
 */
#include "engine/gui/cMaskedModelVisual.h"

#include "engine/core/cLog.h"
#include "engine/graphics/cModel.h"
#include "engine/render/cGraphics.h"
#include "engine/render/cTexture.h"
#include "engine/scene/cObject.h"

namespace {
// How much nearer the viewer than its owner the mask is drawn.
constexpr float kMaskLift = 100.0f;
constexpr uint32_t kOpaqueBlack = 0xFF000000u;
} // namespace

cMaskedModelVisual::cMaskedModelVisual(cObject* owner) : cModelVisual(owner) {}

cMaskedModelVisual::~cMaskedModelVisual() = default;

const std::string& cMaskedModelVisual::GetCurrentName()
{
    static const std::string none;
    return none;
}

void cMaskedModelVisual::UpdateBounds()
{
    m_boundingBox = cBoundingBox();
    if (const cModel* model = m_instance.GetModel())
        BoxAddBox(m_boundingBox, model->GetBoundingBox());
}

void cMaskedModelVisual::SetModel(const std::string& name)
{
    LoadModel(name);
    if (!HasModel() || m_instance.GetMaterials().empty() || m_instance.GetMaterials()[0].GetTextures().empty()) {
        if (HasModel())
            LOG_WARNING("Masked model '%s' has no material texture to show its mask in", name.c_str());
        // Dropping the old target here is what turns BeginMask and EndMask into no-ops.
        m_renderTarget.reset();
        return;
    }
    std::unique_ptr<cTexture> target(cTexture::CreateRenderTarget());
    m_renderTarget = std::move(target);
    // The material gets a bare pointer while m_renderTarget keeps ownership, so replacing the
    // target means setting this slot again.
    m_instance.GetMaterials()[0].SetTexture(0, m_renderTarget.get());
}

void cMaskedModelVisual::BeginMask()
{
    if (!m_renderTarget)
        return;
    cGraphics::GetInstance()->SetRenderTarget(m_renderTarget.get());
    m_stencil.Set();
    // Clears what is current, so both surfaces must be set first.
    cGraphics::Clear(kOpaqueBlack);
}

void cMaskedModelVisual::EndMask()
{
    if (!m_renderTarget)
        return;
    cGraphics::GetInstance()->SetRenderTarget(nullptr);
    cStencilBuffer::Restore();
    matrix world = m_owner->GetTransform().GetWorld();
    // Changes a copy only: an owner at z 50 draws its model at -50.
    world.m[3][2] -= kMaskLift;
    cGraphics::SetWorldMatrix(world);
    m_instance.Draw(m_owner->GetTransform().GetCombinedColor());
}
