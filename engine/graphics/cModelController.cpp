/*
 * Draws a model instance by binding its buffers once and then issuing draws material by material.
 * A loaded effect takes the colour and runs its passes; otherwise the colour goes into the texture
 * factor and stage 0 multiplies it with the texture. Copies take over only the
 * cModelControllerBase part.
 */
#include "engine/graphics/cModelController.h"

#include "engine/graphics/cAnimator.h"
#include "engine/render/cGraphics.h"
#include "engine/render/cIndexBuffer.h"
#include "engine/render/cVertexBuffer.h"
#include "engine/render/shader/cShaderEffect.h"

using namespace platform::gpu;

cModelController::cModelController() = default;

cModelController::cModelController(const cModelRef& model)
{
    SetModel(model);
}

// The graphics-object base is constructed afresh instead of copied; assignment likewise leaves
// that part of the target alone.
cModelController::cModelController(const cModelController& other)
    : cDirectXGraphicsObject(), cModelControllerBase()
{
    cModelControllerBase::operator=(other);
}

cModelController& cModelController::operator=(const cModelController& other)
{
    cModelControllerBase::operator=(other);
    return *this;
}

cModelController::~cModelController() = default;

uint32_t cModelController::PackColour(const float colour[4])
{
    uint32_t packed = 0;
    for (int i = 0; i < 4; ++i) {
        float c = colour[i];
        if (!(c > 0.0f))
            c = 0.0f;  // negative or not a number
        else if (c > 1.0f)
            c = 1.0f;
        // Each step moves earlier channels up a byte, so alpha ends on top; fractions are cut off:
        // {1, 0.5, 0, 1} gives 0xFF7F00FF.
        packed = packed << 8 | uint32_t(c * 255.0f);
    }
    return packed;
}

void cModelController::Draw(const float colour[4])
{
    Device* device = cGraphics::GetDevice();
    if (!device || !m_vertexBuffer || !m_indexBuffer || !GetModel())
        return;
    m_vertexBuffer->Bind();
    m_indexBuffer->Bind();
    const uint32_t vertexCount = m_vertexBuffer->GetCount();

    cShaderEffect* effect = m_effect.get();
    if (effect && effect->HasEffect()) {
        if (m_animator)
            m_animator->ApplyToEffect(effect);
        effect->SetColour(colour);
        // Textures are applied right before their material's draws because the offset lives in the
        // texture's matrix, where another material sharing that texture would overwrite it.
        for (cMaterialController& material : m_materials) {
            material.ApplyToEffect(effect);
            const uint32_t triangles = material.GetTriangleCount();
            cGraphics::AddTriangles(triangles);
            // The triangle test sits inside the loop so that the effect's passes run to their end
            // even for a material without triangles.
            while (effect->NextPass()) {
                if (triangles > 0)
                    device->DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, 0, vertexCount,
                                                 material.GetFirstIndex(), triangles);
            }
        }
        return;
    }

    // Stage 0 is set up once for all materials, with colour and alpha both computed as texture
    // times factor.
    device->SetRenderState(RenderState::TextureFactor, PackColour(colour));
    device->SetTextureStageState(0, StageState::ColorOp, TexOp::Modulate);
    device->SetTextureStageState(0, StageState::ColorArg1, TexArg::Texture);
    device->SetTextureStageState(0, StageState::ColorArg2, TexArg::TFactor);
    device->SetTextureStageState(0, StageState::AlphaOp, TexOp::Modulate);
    device->SetTextureStageState(0, StageState::AlphaArg1, TexArg::Texture);
    device->SetTextureStageState(0, StageState::AlphaArg2, TexArg::TFactor);
    for (cMaterialController& material : m_materials) {
        material.Apply();
        const uint32_t triangles = material.GetTriangleCount();
        cGraphics::AddTriangles(triangles);
        if (triangles > 0)
            device->DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, 0, vertexCount, material.GetFirstIndex(),
                                         triangles);
    }
}
