#pragma once
// A scene object carrying a camera: the objects collected after it are drawn
// through its camera, and the objects visited after it in the input pass
// test the mouse against the ray through its camera.

#include "engine/render/cCamera.h"
#include "engine/scene/cObject.h"

class cCameraObject : public cObject {
public:
    cCameraObject(const std::string& name, cObject* parent) : cObject(name, parent) {}

    // The ray through the mouse point, with this camera and this object's
    // world matrix, becomes the scene manager's pick ray.
    void UpdatePickRay() override;
    // This camera becomes the traversal's current camera (not restored
    // afterwards), then the ordinary collection runs.
    void CollectRenderList(cRenderList& list, const cCamera** camera) override;

    cCamera& GetCamera() { return m_camera; }

private:
    cCamera m_camera;
};
