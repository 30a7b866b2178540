#pragma once
// The state of a model instance: one drawable use of a shared model, with
// references to the model and its shader, its own copy of the shader's
// effect wrapper, one material controller per material of the model, the
// vertex and index buffers it draws from, and at most one animator. An
// animator that moves vertices gets the instance its own copy of the vertices
// in a dynamic vertex buffer.
//
// Instances may be built on loader threads (location forms); Update, Draw
// and the ray queries run on the main thread.

#include <cstdint>
#include <vector>

#include "engine/core/cSharedPtr.h"
#include "engine/graphics/cMaterialController.h"
#include "engine/graphics/cResourceObjectRef.h"

class cAnimator;
class cIndexBuffer;
class cModel;
class cShaderEffect;
class cVertexBuffer;

// The kind of animation a model's tables ask for, in order of precedence:
// skeletal clips, then morph channels, then a non-zero frame count.
enum class ModelAnimationKind { None, Skeletal, Morphing, TextureFrames };
ModelAnimationKind ChooseModelAnimation(const cModel* model);

class cModelControllerBase {
public:
    // Empty: no model, shader, effect, buffers, materials or animator.
    cModelControllerBase();
    // Empty, then the assignment below.
    cModelControllerBase(const cModelControllerBase& other);
    // Deletes the animator; the rest goes with the members.
    virtual ~cModelControllerBase();

    // Takes the other's model, shader, effect wrapper (shared), index buffer
    // and materials, and a clone of its animator made for this instance; a
    // deforming animator gets this instance a private vertex buffer of its
    // own, otherwise it draws the model's.
    cModelControllerBase& operator=(const cModelControllerBase& other);

    // Takes the model and rebuilds everything from it: the shader (looked up
    // by the model's shader name; a copy of its effect wrapper, or no effect
    // when the name is empty or finds no shader), the buffers, one material
    // controller per material, the animator its tables choose, and a private
    // vertex buffer when that animator deforms vertices. A null model leaves
    // the instance empty but for the reference itself.
    void SetModel(const cModelRef& model);

    // Replaces the animator (owned from now on; null for none) and gives the
    // instance a private vertex buffer exactly when the new one deforms
    // vertices. SetModel does this with the animator its model chooses.
    void SetAnimator(cAnimator* animator);

    // Advances the animator.
    void Update(float dt);
    // The offset of every material (in pictures).
    void SetTextureOffset(float u, float v);
    // A dynamic copy of the model's vertices that this instance draws, when
    // it has none yet and has a model.
    void CreatePrivateVertexBuffer();

    // True at the first triangle, in index order, that the ray crosses in
    // front of its origin (model space). An empty instance answers false.
    bool HitTest(const float ray[6]) const;
    // The nearest crossing of all triangles (crossings behind the origin
    // count): point = origin + distance x the unit direction, written in
    // every case (100000 along the ray when nothing is crossed). True when
    // any triangle is crossed.
    bool IntersectRay(const float ray[6], float point[3]) const;

    cModel* GetModel() const { return m_model.Get(); }
    const cModelRef& GetModelRef() const { return m_model; }
    const cShaderRef& GetShaderRef() const { return m_shader; }
    cShaderEffect* GetEffect() const { return m_effect.get(); }
    cAnimator* GetAnimator() const { return m_animator; }
    std::vector<cMaterialController>& GetMaterials() { return m_materials; }
    const std::vector<cMaterialController>& GetMaterials() const { return m_materials; }
    cVertexBuffer* GetVertexBuffer() const { return m_vertexBuffer; }
    cIndexBuffer* GetIndexBuffer() const { return m_indexBuffer; }
    cVertexBuffer* GetPrivateVertexBuffer() const { return m_privateVertexBuffer.get(); }

protected:
    cModelRef m_model;
    cShaderRef m_shader;
    cSharedPtr<cShaderEffect> m_effect;
    cSharedPtr<cVertexBuffer> m_privateVertexBuffer;
    cVertexBuffer* m_vertexBuffer = nullptr;
    cIndexBuffer* m_indexBuffer = nullptr;
    std::vector<cMaterialController> m_materials;
    cAnimator* m_animator = nullptr;

private:
    // Drops the private buffer and draws the model's again; then a private
    // one when the animator deforms vertices.
    void RebuildVertexBuffer();
    // Calls test(triangle) for each triangle of the vertices the instance
    // draws, in index order, until it returns false.
    template <class Test>
    void ForEachTriangle(Test test) const;
};
