#pragma once
// The scene as the render pass draws it, without the cursor: drawn into a
// render target of the screen's size within a frame of its own and read
// back. Header only: the program links engine_scene and engine_render.

#include <memory>

#include "engine/render/cGraphics.h"
#include "engine/render/cTexture.h"
#include "engine/scene/cSceneManager.h"
#include "platform/gpu/Image.h"

namespace kit {

// An empty image when the target could not be made.
inline platform::gpu::Image ReadBackScene()
{
    cGraphics* g = cGraphics::GetInstance();
    std::unique_ptr<cTexture> target(cTexture::CreateRenderTarget());
    platform::gpu::Image pixels;
    std::shared_ptr<platform::gpu::Surface> level;
    if (!target || target->IsEmpty() || target->GetTexture()->GetSurfaceLevel(0, level) != platform::gpu::Result::Ok)
        return pixels;
    g->BeginFrame();
    g->SetRenderTarget(target.get());
    cGraphics::Clear(0xFF000000);
    cSceneManager::GetInstance()->Render();
    cGraphics::GetDevice()->ReadSurface(*level, pixels);
    g->SetRenderTarget(nullptr);
    g->EndFrame();
    return pixels;
}

}
