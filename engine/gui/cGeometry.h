#pragma once
// "geometry": an object showing the model its scene data names.

#include "engine/gui/cModelVisual.h"
#include "engine/scene/cObject.h"

class cGeometry : public cObject {
public:
    cGeometry(const std::string& name, cObject* parent);
    const char* GetTypeName() const override { return "geometry"; }
    cModelVisual* GetModelVisual() const { return m_model; }

private:
    cModelVisual* m_model;
};
