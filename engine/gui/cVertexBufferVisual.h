#pragma once
// A vertex buffer with one texture as a scene object's visual: the code that
// owns it fills the buffer and sets the texture; it is drawn as a triangle
// list with the owner's world matrix. Every animation slot does nothing and
// answers 0, false or "".

#include "engine/graphics/cTextureResource.h"
#include "engine/render/cVertexBuffer.h"
#include "engine/resources/cResourceHandle.h"
#include "engine/scene/cVisual.h"

class cVertexBufferVisual : public cVisual {
public:
    explicit cVertexBufferVisual(cObject* owner);
    ~cVertexBufferVisual() override;

    // Replaces the texture (the new one gains a reference, the old one loses one).
    void SetTexture(const cResourceHandle<cTextureResource>& texture) { m_texture = texture; }
    cTextureResource* GetTexture() const { return m_texture.Get(); }
    cVertexBuffer& GetVertexBuffer() { return m_vertexBuffer; }

    // When the buffer holds vertices: the texture on stage 0, the buffer,
    // the owner's world matrix, vertex count / 3 triangles.
    void Draw() override;

private:
    cVertexBuffer m_vertexBuffer;
    cResourceHandle<cTextureResource> m_texture;
};
