#pragma once
// An object through which code draws its own triangles: it fills the vertex
// buffer before the frame is drawn; the visual draws them with one texture.
// Created by code only.

#include "engine/gui/cVertexBufferVisual.h"
#include "engine/scene/cObject.h"

class cVertexBufferObject : public cObject {
public:
    cVertexBufferObject(const std::string& name, cObject* parent);
    const char* GetTypeName() const override { return "game_vb"; }

    void SetTexture(const cResourceHandle<cTextureResource>& texture) { m_vb->SetTexture(texture); }
    cVertexBuffer& GetVertexBuffer() { return m_vb->GetVertexBuffer(); }
    cVertexBufferVisual* GetVertexBufferVisual() const { return m_vb; }

private:
    cVertexBufferVisual* m_vb;
};
