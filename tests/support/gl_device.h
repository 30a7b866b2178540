#pragma once
// A hidden SDL window with the OpenGL device on it, drawing in pixel units.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/gpu/GpuDevice.h"

struct SDL_Window;

namespace kit {

using namespace platform::gpu;

struct TexVertex {
    float x, y, z;
    uint32_t color;
    float u, v;
};
constexpr uint32_t kTexFvf = FvfXyz | FvfDiffuse | FvfTex1;  // 0x142

class GlFixture : public ::testing::Test {
protected:
    static constexpr uint32_t kWidth = 160;
    static constexpr uint32_t kHeight = 120;
    // The window and back buffer; a fixture may set another size before SetUp.
    uint32_t m_width = kWidth, m_height = kHeight;

    void SetUp() override;
    void TearDown() override;

    // Projection for pixel coordinates: x right, y down, z 0..1 unchanged.
    static Matrix4 PixelProjection(uint32_t width, uint32_t height);
    void UsePixelSpace(uint32_t width, uint32_t height);

    // Six vertices of a quad, clockwise on screen, as a triangle list.
    static std::vector<TexVertex> Quad(float x0, float y0, float x1, float y1, float z, uint32_t color,
                                       float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1);
    // Uploads the vertices into a new buffer, binds it and draws them as a triangle list.
    Result Draw(const std::vector<TexVertex>& vertices);
    Result DrawQuad(float x0, float y0, float x1, float y1, float z, uint32_t color);

    std::shared_ptr<Texture> MakeTexture(uint32_t width, uint32_t height, const std::vector<uint32_t>& argb,
                                         Format format = Format::A8R8G8B8);
    Image ReadBack();

    SDL_Window* m_window = nullptr;
    std::unique_ptr<Adapter> m_adapter;
    std::unique_ptr<Device> m_device;
    std::vector<std::shared_ptr<VertexBuffer>> m_keep;  // buffers of this frame
};

// Each channel within `tolerance` of the expected colour.
::testing::AssertionResult ColorNear(uint32_t actual, uint32_t expected, int tolerance = 1);

}
