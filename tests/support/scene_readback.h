#pragma once
// The scene as the render pass draws it, without the cursor (or what a test
// draws): drawn into a render target of the screen's size within a frame of
// its own and read back; and a frame saved as PNG for a look. Header only:
// the program links engine_scene and engine_render.

#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "engine/render/cGraphics.h"
#include "engine/render/cTexture.h"
#include "engine/scene/cSceneManager.h"
#include "platform/gpu/Image.h"
#include "platform/gpu/ImageDecode.h"

namespace kit {

// What draw draws, within a frame of its own, into a cleared render target
// of the screen's size, read back; an empty image when the target could not
// be made.
inline platform::gpu::Image ReadBackDrawn(const std::function<void()>& draw)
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
    draw();
    cGraphics::GetDevice()->ReadSurface(*level, pixels);
    g->SetRenderTarget(nullptr);
    g->EndFrame();
    return pixels;
}

inline platform::gpu::Image ReadBackScene()
{
    return ReadBackDrawn([] { cSceneManager::GetInstance()->Render(); });
}

// A frame saved for a look (nothing when it cannot be encoded or written).
inline void SavePng(const platform::gpu::Image& image, const std::string& path)
{
    std::string png;
    if (platform::gpu::EncodePng(image, false, png))
        std::ofstream(path, std::ios::binary) << png;
}

}
