/*
 * Feeds one camera into two passes: the pick ray for the mouse, and the camera pointer that render
 * collection carries along.
 */
#include "engine/scene/cCameraObject.h"

#include <cstring>

#include "engine/input/cInputManager.h"
#include "engine/scene/cSceneManager.h"

void cCameraObject::UpdatePickRay()
{
    const float* mouse = cInputManager::GetInstance()->GetCursorPosition();
    float ray[6];
    m_camera.ScreenToRay(ray, vector3(mouse[0], mouse[1], 0.0f), &GetTransform().GetWorld());
    Ray pick;
    std::memcpy(&pick, ray, sizeof ray);
    cSceneManager::GetInstance()->SetPickRay(pick);
}

void cCameraObject::CollectRenderList(cRenderList& list, const cCamera** camera)
{
    // Set before the base call, which receives the same pointer and so already finds this camera
    // in it.
    if (camera)
        *camera = &m_camera;
    cObject::CollectRenderList(list, camera);
}
