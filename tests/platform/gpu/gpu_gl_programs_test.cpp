// GLSL programs on the OpenGL device: build errors, uniforms by name, the
// matrix convention, texture stages, and the clip-plane and alpha-test helpers.

#include <thread>

#include "gl_colours.h"
#include "support/gl_device.h"

using namespace kit;
using namespace gputest;

namespace {

// The matrix stands left of a column vector. A row-vector matrix uploaded unchanged, read by GLSL
// column by column, acts as its transpose, so this product equals the row vector times the matrix.
// The outputs pair with fragment inputs by name; a fragment stage may leave some of them unread,
// as the three below do.
const std::string kVertex = R"(#version 330 core
in vec3 a_Position;
in vec4 a_Color;
in vec2 a_TexCoord0;
uniform mat4 g_WorldViewProj;
out vec4 v_Color;
out vec2 v_Uv;
void main()
{
    gl_Position = g_WorldViewProj * vec4(a_Position, 1.0);
    v_Color = a_Color;
    v_Uv = a_TexCoord0;
}
)";

// Ignores the vertex colour, so a drawn pixel depends on the uniform alone.
const std::string kUniformColor = R"(#version 330 core
uniform vec4 g_Color;
out vec4 o_Color;
void main() { o_Color = g_Color; }
)";

const std::string kVertexColor = R"(#version 330 core
in vec4 v_Color;
out vec4 o_Color;
void main() { o_Color = v_Color; }
)";

// Leaves the vertex colour out as well: the white of the quads drawn with it plays no part in the
// result.
const std::string kSampled = R"(#version 330 core
in vec2 v_Uv;
uniform sampler2D g_Texture1;
out vec4 o_Color;
void main() { o_Color = texture(g_Texture1, v_Uv); }
)";

class GpuGlPrograms : public GlFixture {
protected:
    // Returns null when the build fails, so callers check the pointer before going on. The checks
    // here are EXPECT because GoogleTest's ASSERT needs a function returning void. The vertex
    // source has to use g_WorldViewProj, or setting the projection is reported as a failure.
    std::shared_ptr<Program> Build(const std::string& vs, const std::string& fs)
    {
        std::shared_ptr<Program> p;
        EXPECT_EQ(m_device->CreateProgram(vs, fs, p), Result::Ok) << m_device->GetLastError();
        if (p) {
            EXPECT_TRUE(p->SetMatrix("g_WorldViewProj", PixelProjection(kWidth, kHeight).m));
        }
        return p;
    }
};

TEST_F(GpuGlPrograms, BuildErrorsComeBackAsOneText)
{
    // Counts the callback's runs: the whole error text has to come in a single call, not piece by
    // piece.
    int calls = 0;
    std::string reported;
    std::shared_ptr<Program> p;
    // An undeclared identifier stops the compile of the fragment stage, and its unusual name can
    // be looked for in the driver's message.
    const std::string broken = "#version 330 core\nout vec4 o_Color;\nvoid main() { o_Color = no_such_thing; }\n";
    EXPECT_EQ(m_device->CreateProgram(kVertex, broken, p,
                                      [&](const std::string& e) {
                                          ++calls;
                                          reported = e;
                                      }),
              Result::InvalidCall);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(calls, 1);
    EXPECT_NE(reported.find("fragment shader"), std::string::npos) << reported;
    EXPECT_NE(reported.find("no_such_thing"), std::string::npos) << reported;
    // The callback and the device's last error carry the same text, so a caller may use either.
    EXPECT_EQ(m_device->GetLastError(), reported);

    // Stages that compile but do not make a program fail at the link.
    const std::string noMain = "#version 330 core\nout vec4 o_Color;\nvoid shade() { o_Color = vec4(1.0); }\n";
    // A fragment source without main is legal to compile, so the error first appears when the
    // stages are joined. No callback is given here, and the text is still found through
    // GetLastError.
    EXPECT_EQ(m_device->CreateProgram(kVertex, noMain, p), Result::InvalidCall);
    EXPECT_NE(m_device->GetLastError().find("link"), std::string::npos) << m_device->GetLastError();
}

TEST_F(GpuGlPrograms, UniformsSetByNameReachTheShader)
{
    auto p = Build(kVertex, kUniformColor);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->HasUniform("g_Color"));
    EXPECT_FALSE(p->HasUniform("g_Unknown"));
    // In eight bits 0.2, 0.4 and 0.6 are 51, 102 and 153, which is 0x33, 0x66 and 0x99: the
    // 0xFF336699 read back below.
    const float color[4] = {0.2f, 0.4f, 0.6f, 1.0f};
    EXPECT_TRUE(p->SetVector("g_Color", color));
    EXPECT_FALSE(p->SetVector("g_Unknown", color));
    // Three floats do not fill a vec4. The call is refused and the value set just above has to
    // survive, as the pixel check shows.
    EXPECT_FALSE(p->SetFloats("g_Color", color, 3));
    ASSERT_EQ(m_device->SetProgram(p), Result::Ok);
    ASSERT_EQ(m_device->BeginScene(), Result::Ok);
    // The row-vector projection put in as it stands places the quad in pixels.
    ASSERT_EQ(DrawQuad(20, 10, 60, 40, 0.5f, kWhite), Result::Ok);
    Image img = ReadBack();
    EXPECT_EQ(img.At(30, 20), 0xFF336699u);
    // Column 19 lies just left of the quad's edge at 20, and row 41 in the next check just below
    // its bottom edge at 40.
    EXPECT_EQ(img.At(19, 20), kBlack);
    EXPECT_EQ(img.At(30, 41), kBlack);
    // A new value reaches the next draw.
    const float green[4] = {0, 1, 0, 1};
    // The value changes while the program is current and the scene is open; the program is not set
    // again.
    EXPECT_TRUE(p->SetVector("g_Color", green));
    ASSERT_EQ(DrawQuad(20, 10, 60, 40, 0.5f, kWhite), Result::Ok);
    EXPECT_EQ(ReadBack().At(30, 20), kGreen);
    // Back to the built-in stages.
    ASSERT_EQ(m_device->SetProgram(nullptr), Result::Ok);
    // Blue comes from the vertices. Green here would mean that the program was still in use.
    ASSERT_EQ(DrawQuad(20, 10, 60, 40, 0.5f, kBlue), Result::Ok);
    EXPECT_EQ(ReadBack().At(30, 20), kBlue);
}

TEST_F(GpuGlPrograms, VertexColoursArriveAsRedGreenBlueAlpha)
{
    auto p = Build(kVertex, kVertexColor);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(m_device->SetProgram(p), Result::Ok);
    ASSERT_EQ(m_device->BeginScene(), Result::Ok);
    // Red 0x20, green 0x40 and blue 0xC0 all differ, so swapped channels show: red and blue
    // exchanged would read 0xFFC04020.
    ASSERT_EQ(DrawQuad(0, 0, 40, 40, 0.5f, 0xFF2040C0u), Result::Ok);
    EXPECT_EQ(ReadBack().At(20, 20), 0xFF2040C0u);
}

TEST_F(GpuGlPrograms, SamplersReadTheTextureOfTheirStage)
{
    auto p = Build(kVertex, kSampled);
    ASSERT_NE(p, nullptr);
    // A sampler uniform holds the number of a texture stage, so it is set as an integer. The float
    // on the next line is refused and must leave the 1 in place.
    EXPECT_TRUE(p->SetInt("g_Texture1", 1));
    EXPECT_FALSE(p->SetFloat("g_Texture1", 1.0f));
    // Stage 0 gets a red texture as a decoy: a sampler that ignored its stage number would show
    // red.
    auto red = MakeTexture(1, 1, {kRed});
    auto stripes = MakeTexture(2, 1, {kGreen, kBlue});
    ASSERT_EQ(m_device->SetTexture(0, red), Result::Ok);
    ASSERT_EQ(m_device->SetTexture(1, stripes), Result::Ok);
    ASSERT_EQ(m_device->SetProgram(p), Result::Ok);
    ASSERT_EQ(m_device->BeginScene(), Result::Ok);
    ASSERT_EQ(Draw(Quad(0, 0, 40, 40, 0.5f, kWhite)), Result::Ok);
    Image img = ReadBack();
    // The quad is 40 pixels wide for u from 0 to 1. Pixel 10 has its centre at 10.5 / 40, about
    // 0.26, in the left texel; pixel 30 is at about 0.76, in the right one.
    EXPECT_EQ(img.At(10, 20), kGreen);
    EXPECT_EQ(img.At(30, 20), kBlue);
    // Stage 1's sampler states apply: clamped, u = 1.75 reads the right texel.
    ASSERT_EQ(m_device->SetSamplerState(1, SamplerState::AddressU, Address::Clamp), Result::Ok);
    ASSERT_EQ(Draw(Quad(0, 0, 40, 40, 0.5f, kWhite, 1.75f, 0.5f, 1.75f, 0.5f)), Result::Ok);
    EXPECT_EQ(ReadBack().At(10, 20), kBlue);
}

TEST_F(GpuGlPrograms, HelpersApplyClipPlanesAndTheAlphaTest)
{
    // GLSL wants #version before any other code, so the helper text goes between that line and the
    // shader's own declarations.
    const std::string vs = std::string("#version 330 core\n") + kGlslClipHelpers +
                           "in vec3 a_Position;\nin vec4 a_Color;\n"
                           "uniform mat4 g_World;\nuniform mat4 g_WorldViewProj;\nout vec4 v_Color;\n"
                           "void main() {\n"
                           "    vec4 p = vec4(a_Position, 1.0);\n"
                           "    rqx_WriteClipDistances(g_World * p);\n"
                           "    gl_Position = g_WorldViewProj * p;\n"
                           "    v_Color = a_Color;\n"
                           "}\n";
    // The output alpha is fixed at 1, so a quad of alpha 0x40 that passes the test reads back as
    // opaque white.
    const std::string fs = std::string("#version 330 core\n") + kGlslAlphaTestHelpers +
                           "in vec4 v_Color;\nout vec4 o_Color;\n"
                           "void main() {\n"
                           "    if (rqx_AlphaTestFails(v_Color.a)) discard;\n"
                           "    o_Color = vec4(v_Color.rgb, 1.0);\n"
                           "}\n";
    auto p = Build(vs, fs);
    ASSERT_NE(p, nullptr);
    // With an identity world matrix, world coordinates are the quad's pixel coordinates, and the
    // plane below can be given in pixels.
    EXPECT_TRUE(p->SetMatrix("g_World", Matrix4::Identity().m));
    ASSERT_EQ(m_device->SetProgram(p), Result::Ok);
    // The plane keeps points where x - 50 is not negative: x = 40 gives -10 and is cut, x = 60
    // gives 10 and stays.
    const float keepRightOf50[4] = {1, 0, 0, -50};
    ASSERT_EQ(m_device->SetClipPlane(1, keepRightOf50), Result::Ok);
    // The mask has one bit per plane, so plane 1 is 0x2. Using a plane other than 0 also checks
    // that bit and index agree.
    ASSERT_EQ(m_device->SetRenderState(RenderState::ClipPlaneEnable, 0x2), Result::Ok);
    ASSERT_EQ(m_device->BeginScene(), Result::Ok);
    ASSERT_EQ(DrawQuad(0, 0, 160, 40, 0.5f, kRed), Result::Ok);
    Image img = ReadBack();
    EXPECT_EQ(img.At(40, 20), kBlack);
    EXPECT_EQ(img.At(60, 20), kRed);

    // The plane has to go first, since the first quad of the alpha part lies wholly left of x = 50
    // and would be cut whatever its alpha.
    ASSERT_EQ(m_device->SetRenderState(RenderState::ClipPlaneEnable, 0), Result::Ok);
    ASSERT_EQ(m_device->SetRenderState(RenderState::AlphaTestEnable, 1), Result::Ok);
    ASSERT_EQ(m_device->SetRenderState(RenderState::AlphaFunc, Cmp::GreaterEqual), Result::Ok);
    // The reference is 64 on the 0 to 255 scale. Alpha 0x3F is 63 and fails by one step; 0x40 is
    // equal, which GreaterEqual accepts.
    ASSERT_EQ(m_device->SetRenderState(RenderState::AlphaRef, 0x40), Result::Ok);
    ASSERT_EQ(DrawQuad(0, 50, 40, 90, 0.5f, 0x3FFFFFFFu), Result::Ok);   // fails
    ASSERT_EQ(DrawQuad(40, 50, 80, 90, 0.5f, 0x40FFFFFFu), Result::Ok);  // passes
    img = ReadBack();
    EXPECT_EQ(img.At(20, 70), kBlack);
    EXPECT_EQ(img.At(60, 70), kWhite);
    ASSERT_EQ(m_device->SetRenderState(RenderState::AlphaTestEnable, 0), Result::Ok);
    // The same quad that was discarded now shows, so the helper follows the enable state without
    // the program being built again.
    ASSERT_EQ(DrawQuad(0, 50, 40, 90, 0.5f, 0x3FFFFFFFu), Result::Ok);
    EXPECT_EQ(ReadBack().At(20, 70), kWhite);
}

TEST_F(GpuGlPrograms, AProgramWithoutClipDistancesIgnoresThePlanes)
{
    auto p = Build(kVertex, kVertexColor);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(m_device->SetProgram(p), Result::Ok);
    // With a zero normal the distance is -1 at every point, so the plane cuts whatever is tested
    // against it.
    const float cutAll[4] = {0, 0, 0, -1};
    ASSERT_EQ(m_device->SetClipPlane(0, cutAll), Result::Ok);
    ASSERT_EQ(m_device->SetRenderState(RenderState::ClipPlaneEnable, 0x1), Result::Ok);
    ASSERT_EQ(m_device->BeginScene(), Result::Ok);
    ASSERT_EQ(DrawQuad(0, 0, 40, 40, 0.5f, kRed), Result::Ok);
    EXPECT_EQ(ReadBack().At(20, 20), kRed);
    // The same plane does cut the built-in stages.
    ASSERT_EQ(m_device->SetProgram(nullptr), Result::Ok);
    ASSERT_EQ(DrawQuad(0, 0, 40, 40, 0.5f, kGreen), Result::Ok);
    // Red is left from the earlier draw because the green quad was clipped away. Equal depth is
    // not the cause: the uniform test above overdraws at the same 0.5.
    EXPECT_EQ(ReadBack().At(20, 20), kRed);
}

TEST_F(GpuGlPrograms, AProgramMadeOnAnotherThreadIsBuiltAtItsFirstDraw)
{
    std::shared_ptr<Program> good, bad;
    std::string badErrors;
    // An ASSERT that fails in the lambda leaves just the lambda, so the results are checked again
    // after the join.
    std::thread loader([&] {
        // Creating a program off the device thread succeeds without compiling it. Values set
        // meanwhile are kept for the build.
        ASSERT_EQ(m_device->CreateProgram(kVertex, kUniformColor, good), Result::Ok);
        const float blue[4] = {0, 0, 1, 1};
        EXPECT_TRUE(good->SetVector("g_Color", blue));
        EXPECT_TRUE(good->SetMatrix("g_WorldViewProj", PixelProjection(kWidth, kHeight).m));
        EXPECT_TRUE(good->SetVector("g_NotThere", blue));  // unknown until built: kept, then dropped
        // Even broken source returns Ok here, as nothing is compiled yet. The callback holds
        // badErrors by reference and runs later, in the draw further down, so the string has to
        // live until then.
        ASSERT_EQ(m_device->CreateProgram(kVertex, "#version 330 core\nvoid main() { broken }\n", bad,
                                          [&](const std::string& e) { badErrors = e; }),
                  Result::Ok);
    });
    loader.join();
    ASSERT_NE(good, nullptr);
    EXPECT_EQ(good->GetStatus(), Program::Status::Pending);
    ASSERT_EQ(m_device->SetProgram(good), Result::Ok);
    ASSERT_EQ(m_device->BeginScene(), Result::Ok);
    ASSERT_EQ(DrawQuad(0, 0, 40, 40, 0.5f, kWhite), Result::Ok);
    // The draw did the build on this thread and applied the kept colour and matrix, which gives
    // the blue pixel below.
    EXPECT_EQ(good->GetStatus(), Program::Status::Ready);
    EXPECT_EQ(ReadBack().At(20, 20), kBlue);
    EXPECT_TRUE(good->GetFloats("g_NotThere").empty());

    ASSERT_EQ(m_device->SetProgram(bad), Result::Ok);
    // The build fails inside this draw, so the draw reports it and the callback receives the text.
    EXPECT_EQ(DrawQuad(0, 0, 40, 40, 0.5f, kWhite), Result::InvalidCall);
    EXPECT_EQ(bad->GetStatus(), Program::Status::Failed);
    EXPECT_FALSE(badErrors.empty());
    EXPECT_EQ(bad->GetErrors(), badErrors);
}

}  // namespace
