/*
 * Holds one drawable instance of a shared model and keeps its buffers, materials and animator in
 * step with that model. SetModel and assignment replace the references first and end in
 * RebuildVertexBuffer, which chooses between the model's vertices and a private copy.
 * m_vertexBuffer and m_indexBuffer are plain pointers to buffers held elsewhere, so they must be
 * set again whenever the model or the private buffer changes. The ray queries share
 * ForEachTriangle, which reads the private buffer when it can, so picking follows the animated
 * shape.
 */
#include "engine/graphics/cModelControllerBase.h"

#include <algorithm>

#include "engine/graphics/ModelPicking.h"
#include "engine/graphics/cAnimator.h"
#include "engine/graphics/cModel.h"
#include "engine/render/cIndexBuffer.h"
#include "engine/render/cVertexBuffer.h"
#include "engine/render/shader/cShaderEffect.h"

ModelAnimationKind ChooseModelAnimation(const cModel* model)
{
    if (!model)
        return ModelAnimationKind::None;
    if (!model->GetSkeletalClips().empty())
        return ModelAnimationKind::Skeletal;
    if (!model->GetMorphChannels().empty())
        return ModelAnimationKind::Morphing;
    if (model->GetTextureFrames().frameCount != 0)
        return ModelAnimationKind::TextureFrames;
    return ModelAnimationKind::None;
}

namespace {

// The animator a model's tables ask for, made for the owner. The animators
// themselves are not part of the engine yet: every kind gives none for now.
cAnimator* NewAnimator(ModelAnimationKind kind, cModelControllerBase* /*owner*/, const cModel& /*model*/)
{
    switch (kind) {
    case ModelAnimationKind::Skeletal:
    case ModelAnimationKind::Morphing:
    case ModelAnimationKind::TextureFrames:
    case ModelAnimationKind::None:
        break;
    }
    return nullptr;
}

}  // namespace

cModelControllerBase::cModelControllerBase() = default;

// The in-class initialisers run before the body, so the assignment finds m_animator null and its
// delete does nothing.
cModelControllerBase::cModelControllerBase(const cModelControllerBase& other)
{
    *this = other;
}

cModelControllerBase::~cModelControllerBase()
{
    delete m_animator;
    m_animator = nullptr;
}

cModelControllerBase& cModelControllerBase::operator=(const cModelControllerBase& other)
{
    // Without this test a self-assignment would swap the animator for a fresh clone, which need
    // not keep the playing state.
    if (this == &other)
        return *this;
    m_model = other.m_model;
    m_indexBuffer = other.m_indexBuffer;
    m_shader = other.m_shader;
    m_effect = other.m_effect;
    m_materials = other.m_materials;
    // The clone gets this instance as owner, so it writes to this instance's buffer and not to the
    // other's. It is made before the old animator is deleted, so a throwing Clone leaves
    // m_animator valid.
    cAnimator* animator = other.m_animator ? other.m_animator->Clone(this) : nullptr;
    delete m_animator;
    m_animator = animator;
    // Must come last, because it reads both m_model and m_animator.
    RebuildVertexBuffer();
    return *this;
}

void cModelControllerBase::SetModel(const cModelRef& model)
{
    m_model = model;
    cModel* data = m_model.Get();

    if (!data || data->GetShaderName().empty()) {
        m_shader.Reset();
        m_effect.Reset();
    } else {
        m_shader = cShaderRef(data->GetShaderName());
        // A missing shader, or one that holds no wrapper, draws without an effect.
        m_effect.Reset(m_shader.Get() ? new cShaderEffect(*m_shader.Get()) : nullptr);
    }

    m_indexBuffer = data ? &data->GetIndexBuffer() : nullptr;

    m_materials.clear();
    if (data) {
        m_materials.reserve(data->GetMaterials().size());
        for (const ModelMaterial& material : data->GetMaterials())
            m_materials.emplace_back(material);
    }

    // Called for a null model too, so that the previous animator, which may still point at the old
    // model's data, is deleted and the vertex buffer pointer is renewed.
    SetAnimator(data ? NewAnimator(ChooseModelAnimation(data), this, *data) : nullptr);
}

void cModelControllerBase::SetAnimator(cAnimator* animator)
{
    // Passing the animator already held must not delete it, or m_animator would dangle. The buffer
    // is rebuilt in either case.
    if (animator != m_animator) {
        delete m_animator;
        m_animator = animator;
    }
    RebuildVertexBuffer();
}

void cModelControllerBase::RebuildVertexBuffer()
{
    // The reset has to come first, because CreatePrivateVertexBuffer does nothing while a private
    // buffer exists. A new private buffer holds the model's undeformed vertices until the animator
    // writes to it.
    m_privateVertexBuffer.Reset();
    cModel* data = m_model.Get();
    m_vertexBuffer = data ? &data->GetVertexBuffer() : nullptr;
    if (m_animator && m_animator->DeformsVertices())
        CreatePrivateVertexBuffer();
}

void cModelControllerBase::Update(float dt)
{
    if (m_animator)
        m_animator->Update(dt);
}

void cModelControllerBase::SetTextureOffset(float u, float v)
{
    for (cMaterialController& material : m_materials)
        material.SetOffset(u, v);
}

void cModelControllerBase::CreatePrivateVertexBuffer()
{
    cModel* data = m_model.Get();
    if (m_privateVertexBuffer || !data)
        return;
    auto* buffer = new cVertexBuffer(data->GetVertexFormat());
    buffer->SetDynamic(true);
    buffer->SetData(data->GetVertexData().data(), data->GetVertexCount());
    m_privateVertexBuffer.Reset(buffer);
    m_vertexBuffer = buffer;
}

// ---- Picking

template <class Test>
void cModelControllerBase::ForEachTriangle(Test test) const
{
    const cModel* data = m_model.Get();
    if (!data)
        return;
    const uint32_t stride = data->GetVertexSize();
    if (stride < 3 * sizeof(float))
        return;  // no room for a position
    const uint8_t* vertices = data->GetVertexData().data();
    uint32_t count = data->GetVertexCount();
    cVertexBuffer* locked = nullptr;
    // Vertices are addressed with the model's stride, so a private buffer with another stride is
    // not used. If the lock gives null, the test runs on the model's own vertices.
    if (m_privateVertexBuffer && m_privateVertexBuffer->GetStride() == stride) {
        if (void* p = m_privateVertexBuffer->Lock(0, 0, true)) {
            locked = m_privateVertexBuffer.get();
            vertices = static_cast<const uint8_t*>(p);
            // The smaller count keeps the index check below within both the locked buffer and the
            // model's data.
            count = std::min(count, locked->GetCount());
        }
    }
    const std::vector<uint16_t>& indices = data->GetIndices();
    // A trailing incomplete triangle is ignored: 8 indices give triangles at 0 and 3, and the last
    // two are dropped. Adding to i, rather than subtracting from the size, avoids unsigned
    // wrap-around on an empty list.
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const uint16_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= count || b >= count || c >= count)
            continue;
        const PickTriangle triangle{reinterpret_cast<const float*>(vertices + size_t(a) * stride),
                                    reinterpret_cast<const float*>(vertices + size_t(b) * stride),
                                    reinterpret_cast<const float*>(vertices + size_t(c) * stride)};
        // Leaves the loop rather than the method, so the unlock below still runs.
        if (!test(triangle))
            break;
    }
    if (locked)
        locked->Unlock();
}

bool cModelControllerBase::HitTest(const float ray[6]) const
{
    bool hit = false;
    ForEachTriangle([&](const PickTriangle& triangle) {
        float distance;
        // Overwritten for each triangle, but the walk stops at the first true, so the final value
        // tells whether any triangle was hit.
        hit = RayHitsTriangle(triangle, ray, &distance);
        return !hit;
    });
    return hit;
}

bool cModelControllerBase::IntersectRay(const float ray[6], float point[3]) const
{
    float best = 100000.0f;
    bool hit = false;
    ForEachTriangle([&](const PickTriangle& triangle) {
        float t = 0, u, v;
        if (IntersectRayTriangle(triangle, ray, &t, &u, &v)) {
            // Keeps the smallest signed distance: crossings at 5 and -2 give -2, a point behind
            // the origin.
            best = std::min(best, t);
            hit = true;
        }
        // Index order says nothing about distance, so the walk must not stop at the first
        // crossing.
        return true;
    });
    float direction[3] = {ray[3], ray[4], ray[5]};
    Vec3Normalize(direction);
    for (int i = 0; i < 3; ++i)
        point[i] = ray[i] + best * direction[i];
    return hit;
}
