#pragma once
// An orthographic camera: projection, view, an optional clip box that
// becomes four user clip planes, and a depth-test switch. Apply hands all of
// it to the device together with the game viewport and makes the camera the
// device's current one; ScreenToRay turns a back-buffer point into a pick ray.
//
// Every camera of the game looks at the logical screen: x 0..1024 left to
// right, y 0..768 bottom to top. A camera placed at (0, 0, -d) sees world z
// from near - d to far - d; larger z is farther away.

#include "engine/math/Math.h"
#include "engine/math/cBoundingBox.h"
#include "engine/render/cDirectXGraphicsObject.h"

class cCamera : public cDirectXGraphicsObject {
public:
    cCamera();
    ~cCamera() override;

    // Orthographic off-centre projection of left .. left + width and
    // top .. top + height (top is the bottom edge: y grows upwards), near to far.
    void SetOrtho(float left, float top, float width, float height, float zNear, float zFar);
    // Stores the eye's placement with its z translation negated.
    void SetView(const matrix& placement);
    // The game's screen cameras: orthographic over a width x height screen
    // from x 0 and y 0, near 1, far 2000, the eye at (0, 0, eyeZ) looking at
    // the origin.
    void SetScreenView(float width, float height, float eyeZ);
    // Clip box x0, y0, z0, x1, y1, z1 in world units (x and y limits clip).
    void SetClipRect(bool enable, const float box[6]);
    void SetDepthTest(bool on) { m_depthTest = on; }

    // Viewport, view and projection, clip planes and depth test to the device.
    void Apply();
    // ray = (unprojected screen point, direction (0, 0, far)); x and y in
    // back-buffer pixels through the game viewport; world null = identity.
    void ScreenToRay(float ray[6], const vector3& screenPoint, const matrix* world) const;

    const matrix& GetProjection() const { return m_projection; }
    const matrix& GetView() const { return m_view; }
    const cBoundingBox& GetClipBox() const { return m_clipBox; }
    bool IsClipEnabled() const { return m_clipEnabled; }
    bool GetDepthTest() const { return m_depthTest; }
    float GetFar() const { return m_far; }

private:
    matrix m_projection;
    matrix m_view;
    cBoundingBox m_clipBox;
    bool m_clipEnabled = false;
    bool m_depthTest = true;
    float m_far = 0.0f;
};
