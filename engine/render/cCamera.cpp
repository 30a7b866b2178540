/*
 * Holds an orthographic view of the game screen and hands it to the device on Apply. The setters
 * only store values, so a change takes effect at the next Apply. ScreenToRay works from the stored
 * matrices and the global game viewport, so the camera need not be the current one.
 */
#include "engine/render/cCamera.h"

#include "engine/render/cGraphics.h"

using namespace platform::gpu;

cCamera::cCamera() = default;

cCamera::~cCamera()
{
    // A camera that goes away is no longer the device's current one.
    if (cGraphics::HasInstance())
        cGraphics::GetInstance()->ForgetCamera(this);
}

void cCamera::SetOrtho(float left, float top, float width, float height, float zNear, float zFar)
{
    MatrixOrthoOffCenterLH(m_projection, left, left + width, top, top + height, zNear, zFar);
    m_far = zFar;
}

void cCamera::SetView(const matrix& placement)
{
    m_view = placement;
    // For an unturned eye on the z axis this gives the inverse of its placement: an eye at z =
    // -1000 stores 1000, so a point at z 0 gets depth 1000.
    m_view(3, 2) = -m_view(3, 2);
}

void cCamera::SetScreenView(float width, float height, float eyeZ)
{
    SetOrtho(0.0f, 0.0f, width, height, 1.0f, 2000.0f);
    matrix eye;
    const float place[3] = {0.0f, 0.0f, eyeZ};
    const float origin[3] = {0.0f, 0.0f, 0.0f};
    MatrixTranslation(eye, place);
    MatrixLookAt(eye, origin);
    SetView(eye);
}

void cCamera::SetClipRect(bool enable, const float box[6])
{
    m_clipEnabled = enable;
    // A null box changes only the switch and keeps the last limits.
    if (box)
        CopyBox(m_clipBox, box);
}

void cCamera::Apply()
{
    cGraphics* graphics = cGraphics::GetInstance();
    if (Device* device = cGraphics::GetDevice()) {
        device->SetViewport(cGraphics::GetGameViewport());
        device->SetTransform(Transform::View, static_cast<const float*>(m_view));
        device->SetTransform(Transform::Projection, static_cast<const float*>(m_projection));
    }
    cGraphics::SetViewProjection(MatrixProduct(m_view, m_projection));
    cGraphics::SetClipBox(m_clipEnabled, m_clipBox);
    graphics->SetDepthTest(m_depthTest);
    graphics->SetCurrentCamera(this);
}

void cCamera::ScreenToRay(float ray[6], const vector3& screenPoint, const matrix* world) const
{
    const Viewport& game = cGraphics::GetGameViewport();
    cViewport viewport;
    viewport.x = static_cast<float>(game.x);
    viewport.y = static_cast<float>(game.y);
    viewport.width = static_cast<float>(game.width);
    viewport.height = static_cast<float>(game.height);
    viewport.minZ = game.minZ;
    viewport.maxZ = game.maxZ;
    vector3 point;
    Vec3Unproject(point, screenPoint, viewport, m_projection, m_view,
                  world ? static_cast<const float*>(*world) : nullptr);
    ray[0] = point.x;
    ray[1] = point.y;
    ray[2] = point.z;
    // The direction spans the whole far distance, so a hit distance of 0.25 from RayIntersectsBox
    // with far 2000 lies 500 units along z.
    ray[3] = 0.0f;
    ray[4] = 0.0f;
    ray[5] = m_far;
}
