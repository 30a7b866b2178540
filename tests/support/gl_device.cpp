/*
 * Sets up SDL, a hidden window, an adapter and a device for each test, then gives the test helpers
 * that draw, make textures and read pixels back. Drawing helpers share the device and leave their
 * bindings on it, so a later draw starts from the state the earlier one left.
 */
#include "support/gl_device.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <iomanip>
#include <sstream>

namespace kit {

void GlFixture::SetUp()
{
    // The last argument 0 keeps a video driver already chosen in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    // SDL reads these attributes when it creates the window and context, so they must be set
    // before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    m_window = SDL_CreateWindow("gpu test", 0, 0, int(m_width), int(m_height), SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(m_window, nullptr) << SDL_GetError();
    m_adapter = CreateAdapter("gl");
    ASSERT_NE(m_adapter, nullptr);
    PresentParameters p;
    p.backBufferWidth = m_width;
    p.backBufferHeight = m_height;
    p.window = m_window;
    ASSERT_EQ(m_adapter->CreateDevice(p, m_device), Result::Ok) << m_adapter->GetLastError();
    UsePixelSpace(m_width, m_height);
    // Flat colour by default: no lighting, no culling surprises in drawing helpers.
    ASSERT_EQ(m_device->SetRenderState(RenderState::Lighting, 0), Result::Ok);
    // New surfaces hold undefined pixels and depths.
    ASSERT_EQ(m_device->Clear(ClearTarget | ClearZBuffer | ClearStencil, 0xFF000000u, 1.0f, 0), Result::Ok);
}

// Releases in the reverse order of creation: buffers before their device, the device before its
// adapter and window, SDL last. GoogleTest also calls this after a fatal failure in SetUp, so the
// window may still be null.
void GlFixture::TearDown()
{
    m_keep.clear();
    m_device.reset();
    m_adapter.reset();
    if (m_window)
        SDL_DestroyWindow(m_window);
    SDL_Quit();
}

// Maps the pixel rectangle to clip space -1..1 and flips y. With a width of 160, x = 0, 80 and 160
// become -1, 0 and 1; with a height of 120, y = 0 becomes 1 and y = 120 becomes -1.
Matrix4 GlFixture::PixelProjection(uint32_t width, uint32_t height)
{
    Matrix4 p{};
    p(0, 0) = 2.0f / float(width);
    p(1, 1) = -2.0f / float(height);
    p(2, 2) = 1.0f;
    p(3, 0) = -1.0f;
    p(3, 1) = 1.0f;
    p(3, 3) = 1.0f;
    return p;
}

void GlFixture::UsePixelSpace(uint32_t width, uint32_t height)
{
    ASSERT_EQ(m_device->SetTransform(Transform::Projection, PixelProjection(width, height)), Result::Ok);
    ASSERT_EQ(m_device->SetTransform(Transform::View, Matrix4::Identity()), Result::Ok);
    ASSERT_EQ(m_device->SetTransform(Transform::World, Matrix4::Identity()), Result::Ok);
}

std::vector<TexVertex> GlFixture::Quad(float x0, float y0, float x1, float y1, float z, uint32_t color, float u0,
                                       float v0, float u1, float v1)
{
    const TexVertex tl{x0, y0, z, color, u0, v0}, tr{x1, y0, z, color, u1, v0};
    const TexVertex br{x1, y1, z, color, u1, v1}, bl{x0, y1, z, color, u0, v1};
    // Both triangles run clockwise and share the diagonal from tl to br.
    return {tl, tr, br, br, bl, tl};
}

Result GlFixture::Draw(const std::vector<TexVertex>& vertices)
{
    std::shared_ptr<VertexBuffer> vb;
    const uint32_t bytes = uint32_t(vertices.size() * sizeof(TexVertex));
    Result r = m_device->CreateVertexBuffer(bytes, UsageWriteOnly, kTexFvf, Pool::Managed, vb);
    if (r != Result::Ok)
        return r;
    void* p = nullptr;
    vb->Lock(0, 0, &p, 0);
    std::memcpy(p, vertices.data(), bytes);
    vb->Unlock();
    // Keeps the buffer alive past this call; TearDown lets it go.
    m_keep.push_back(vb);
    m_device->SetStreamSource(0, vb, 0, sizeof(TexVertex));
    m_device->SetFVF(kTexFvf);
    // Three vertices make a triangle, so the six of a quad give a count of 2.
    return m_device->DrawPrimitive(PrimitiveType::TriangleList, 0, uint32_t(vertices.size() / 3));
}

Result GlFixture::DrawQuad(float x0, float y0, float x1, float y1, float z, uint32_t color)
{
    return Draw(Quad(x0, y0, x1, y1, z, color));
}

// argb holds at least width * height colours, row by row from the top. A failed creation is
// reported and gives a null pointer.
std::shared_ptr<Texture> GlFixture::MakeTexture(uint32_t width, uint32_t height, const std::vector<uint32_t>& argb,
                                                Format format)
{
    std::shared_ptr<Texture> t;
    EXPECT_EQ(m_device->CreateTexture(width, height, 1, 0, format, Pool::Managed, t), Result::Ok);
    if (!t)
        return t;
    LockedRect lr;
    EXPECT_EQ(t->LockRect(0, lr, nullptr, 0), Result::Ok);
    const uint32_t px = FormatPixelSize(format);
    // Rows are pitch bytes apart, which may be more than width * px, so each row's start is
    // computed from the pitch.
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            PackPixel(argb[y * width + x], format, static_cast<uint8_t*>(lr.bits) + y * lr.pitch + x * px);
    EXPECT_EQ(t->UnlockRect(0), Result::Ok);
    return t;
}

Image GlFixture::ReadBack()
{
    std::shared_ptr<Surface> back;
    m_device->GetBackBuffer(back);
    Image img;
    EXPECT_EQ(m_device->ReadSurface(*back, img), Result::Ok);
    return img;
}

::testing::AssertionResult ColorNear(uint32_t actual, uint32_t expected, int tolerance)
{
    // Channels are compared one by one because a carry would mislead: 0x0100 and 0x00FF differ by
    // 1 as numbers, but by 255 in the lowest channel.
    for (int shift = 0; shift < 32; shift += 8) {
        const int a = int((actual >> shift) & 0xFF), e = int((expected >> shift) & 0xFF);
        if (std::abs(a - e) > tolerance) {
            std::ostringstream s;
            // std::setw holds for one output only and is repeated; hex and the fill character stay
            // set.
            s << std::hex << std::setfill('0') << "0x" << std::setw(8) << actual << " is not near 0x" << std::setw(8)
              << expected;
            return ::testing::AssertionFailure() << s.str();
        }
    }
    return ::testing::AssertionSuccess();
}

}
