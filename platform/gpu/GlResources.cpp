/*
 * Creates the OpenGL objects behind textures, surfaces and programs, and keeps them in step with
 * the data held on the CPU side. Textures and depth surfaces get their GL name on the first Ensure
 * or EnsureDepth call, and a changed picture is sent again on the next Ensure. A program is built
 * once by Build, which also records its active uniforms; UploadUniforms and ApplyHelpers then rely
 * on that table. Everything here needs a current GL context, and those last two also need their
 * program in use, since glUniform calls act on the current program.
 */
#include "platform/gpu/GlResources.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "platform/gpu/GlFixedFunction.h"

namespace platform::gpu {

namespace {

// alphaOne marks formats whose fourth channel holds no alpha although the GL storage has one;
// Ensure then makes sampling return 1 through the swizzle.
struct GlFormat {
    GLenum internal = 0, format = 0, type = 0;
    bool alphaOne = false;
};

GlFormat TextureFormat(Format f, bool renderTarget)
{
    if (renderTarget)  // every colour target is stored as RGBA8
        return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, !FormatHasAlpha(f)};
    switch (f) {
    case Format::A8R8G8B8: return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, false};
    case Format::X8R8G8B8: return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, true};
    // GL_RGB8 has no alpha channel and samples as alpha 1 by itself, so this format and R5G6B5
    // need no swizzle.
    case Format::R8G8B8: return {GL_RGB8, GL_BGR, GL_UNSIGNED_BYTE, false};
    case Format::R5G6B5: return {GL_RGB8, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, false};
    // The _REV types put the first component in the lowest bits, so with GL_BGRA blue sits at the
    // bottom and alpha in the top bit of each 16-bit pixel.
    case Format::A1R5G5B5: return {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, false};
    case Format::X1R5G5B5: return {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, true};
    case Format::A4R4G4B4: return {GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, false};
    case Format::X4R4G4B4: return {GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, true};
    default: return {};
    }
}

// Textures are created and updated on a unit of their own, never on a stage's.
constexpr uint32_t kUploadUnit = kMaxTextureStages;

// The reported length counts the terminator and is 0 when there is no log. The buffer keeps at
// least one byte, and the text is then cut at its first null.
std::string ShaderLog(GLuint shader)
{
    GLint n = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &n);
    std::string s(size_t(std::max(n, 1)), '\0');
    glGetShaderInfoLog(shader, n, nullptr, s.data());
    s.resize(std::strlen(s.c_str()));
    return s;
}

std::string ProgramLog(GLuint program)
{
    GLint n = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &n);
    std::string s(size_t(std::max(n, 1)), '\0');
    glGetProgramInfoLog(program, n, nullptr, s.data());
    s.resize(std::strlen(s.c_str()));
    return s;
}

// Gives the number of components in one array element, so a vec4[6] still counts 4. Samplers count
// as one int, because they are set with a unit number. A count of 0 marks a type that is not
// handled, and Build leaves such uniforms out.
void UniformShape(GLenum type, uint32_t& floats, bool& isInt)
{
    isInt = false;
    switch (type) {
    case GL_FLOAT: floats = 1; break;
    case GL_FLOAT_VEC2: floats = 2; break;
    case GL_FLOAT_VEC3: floats = 3; break;
    case GL_FLOAT_VEC4: floats = 4; break;
    case GL_FLOAT_MAT2: floats = 4; break;
    case GL_FLOAT_MAT3: floats = 9; break;
    case GL_FLOAT_MAT4: floats = 16; break;
    case GL_INT:
    case GL_BOOL:
    case GL_SAMPLER_2D: floats = 1; isInt = true; break;
    case GL_INT_VEC2:
    case GL_BOOL_VEC2: floats = 2; isInt = true; break;
    case GL_INT_VEC3:
    case GL_BOOL_VEC3: floats = 3; isInt = true; break;
    case GL_INT_VEC4:
    case GL_BOOL_VEC4: floats = 4; isInt = true; break;
    default: floats = 0; break;
    }
}

}  // namespace

// ---- Programs

GLuint BuildGlProgram(const std::string& vs, const std::string& fs, std::string& errors)
{
    GLuint shaders[2] = {glCreateShader(GL_VERTEX_SHADER), glCreateShader(GL_FRAGMENT_SHADER)};
    const std::string* sources[2] = {&vs, &fs};
    const char* names[2] = {"vertex shader", "fragment shader"};
    bool ok = true;
    // Both shaders are compiled even if the first fails, so the error text covers both.
    for (int i = 0; i < 2; ++i) {
        const char* text = sources[i]->c_str();
        const GLint len = GLint(sources[i]->size());
        glShaderSource(shaders[i], 1, &text, &len);
        glCompileShader(shaders[i]);
        GLint status = 0;
        glGetShaderiv(shaders[i], GL_COMPILE_STATUS, &status);
        if (!status) {
            ok = false;
            errors += std::string(names[i]) + ":\n" + ShaderLog(shaders[i]);
            if (!errors.empty() && errors.back() != '\n')
                errors += '\n';
        }
    }
    GLuint program = 0;
    if (ok) {
        program = glCreateProgram();
        glAttachShader(program, shaders[0]);
        glAttachShader(program, shaders[1]);
        // Attribute and output locations take effect only at the next link, so they must be set
        // before glLinkProgram. Names the shader does not use do no harm.
        for (uint32_t a = 0; a < kAttributeCount; ++a)
            glBindAttribLocation(program, a, kAttributeNames[a]);
        glBindFragDataLocation(program, 0, "o_Color");
        glLinkProgram(program);
        GLint status = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &status);
        if (!status) {
            errors += "link:\n" + ProgramLog(program);
            glDeleteProgram(program);
            program = 0;
        } else {
            // A deleted shader lives on while it is attached to a program, so detaching lets the
            // deletes below release it. On a failed link, deleting the program detaches both.
            glDetachShader(program, shaders[0]);
            glDetachShader(program, shaders[1]);
        }
    }
    glDeleteShader(shaders[0]);
    glDeleteShader(shaders[1]);
    return program;
}

// Any format but D16 gets 24 bits of depth with 8 of stencil, whether or not it asked for stencil.
GLenum GlDepthFormat(Format f) { return f == Format::D16 ? GL_DEPTH_COMPONENT16 : GL_DEPTH24_STENCIL8; }

// ---- Textures and surfaces

GLuint GlTexture::Ensure(uint64_t& uploads)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    GLuint& name = m_gl.name;
    const bool rt = IsRenderTarget();
    const GlFormat f = TextureFormat(m_desc.format, rt);
    if (!name) {
        // A picture takes the storage of one that went, when one of its sides
        // and format is kept: only its pixels are written.
        const GlGarbage::Storage storage{m_desc.width, m_desc.height, f.internal};
        // A match needs equal sides and internal format, not an equal Format: A8R8G8B8 and
        // X8R8G8B8 are both GL_RGBA8 and can take each other's storage.
        if (!rt)
            name = m_gl.TakeKept(storage);
        const bool kept = name != 0;
        if (!kept)
            glGenTextures(1, &name);
        glActiveTexture(GL_TEXTURE0 + kUploadUnit);
        glBindTexture(GL_TEXTURE_2D, name);
        // Only level 0 exists. With GL's default maximum level, a mipmapping filter would find the
        // texture incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        // Set either way: a kept texture may have had the other format's.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, f.alphaOne ? GL_ONE : GL_ALPHA);
        if (kept)
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, GLsizei(m_desc.width), GLsizei(m_desc.height), f.format, f.type,
                            m_data.data());
        else
            glTexImage2D(GL_TEXTURE_2D, 0, GLint(f.internal), GLsizei(m_desc.width), GLsizei(m_desc.height), 0,
                         f.format, f.type, rt ? nullptr : m_data.data());
        if (!rt)
            m_gl.storage = storage;
        m_dirty = false;
        MarkRealizedLocked();
        ++uploads;
    } else if (!rt && m_dirty) {
        glActiveTexture(GL_TEXTURE0 + kUploadUnit);
        glBindTexture(GL_TEXTURE_2D, name);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, GLsizei(m_desc.width), GLsizei(m_desc.height), f.format, f.type,
                        m_data.data());
        m_dirty = false;
        ++uploads;
    }
    return name;
}

// Gives the surface storage of the asked format and size and returns the GL error, so the caller
// can react to a refusal. A change of size keeps the GL name but loses the content: going from
// 800x600 to 1024x768 allocates anew under the same name.
GLenum GlSurface::Store(GLenum internalFormat, uint32_t width, uint32_t height)
{
    GLuint& name = m_gl.name;
    if (name && m_storedFormat == internalFormat && m_storedWidth == width && m_storedHeight == height)
        return GL_NO_ERROR;
    if (IsTexture()) {
        if (!name)
            glGenTextures(1, &name);
        glActiveTexture(GL_TEXTURE0 + kUploadUnit);
        glBindTexture(GL_TEXTURE_2D, name);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        // GL repeats by default, and linear filtering at a border would then blend in pixels of
        // the opposite edge.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // No pixels are passed, but GL still checks that this format pair suits the internal
        // format, so a surface that is a texture needs a colour format.
        glTexImage2D(GL_TEXTURE_2D, 0, GLint(internalFormat), GLsizei(width), GLsizei(height), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, nullptr);
    } else {
        if (!name)
            glGenRenderbuffers(1, &name);
        glBindRenderbuffer(GL_RENDERBUFFER, name);
        glRenderbufferStorage(GL_RENDERBUFFER, internalFormat, GLsizei(width), GLsizei(height));
    }
    const GLenum error = glGetError();
    const bool stored = error == GL_NO_ERROR;
    // After a failure the remembered storage is zeroed, so the next call tries again instead of
    // returning early as if the storage were there.
    m_storedFormat = stored ? internalFormat : 0;
    m_storedWidth = stored ? width : 0;
    m_storedHeight = stored ? height : 0;
    std::lock_guard<std::mutex> lock(m_mutex);
    MarkRealizedLocked();
    return error;
}

// Unlike Store, this takes format and size from the description and allocates only once; later
// calls just return the name.
GLuint GlSurface::EnsureDepth(uint64_t& uploads)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    GLuint& name = m_gl.name;
    if (!name) {
        glGenRenderbuffers(1, &name);
        glBindRenderbuffer(GL_RENDERBUFFER, name);
        glRenderbufferStorage(GL_RENDERBUFFER, GlDepthFormat(m_desc.format), GLsizei(m_desc.width),
                              GLsizei(m_desc.height));
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        MarkRealizedLocked();
        ++uploads;
    }
    return name;
}

// Sends the values set since the last call. Each one's dirty flag is cleared before the checks, so
// a value the program has no use for is dropped once and not looked up again until it is set anew.
void GlProgram::UploadUniforms()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto& [name, value] : m_values) {
        if (!value.dirty)
            continue;
        value.dirty = false;
        auto it = m_uniforms.find(name);
        if (it == m_uniforms.end())
            continue;
        const Program::UniformInfo& u = it->second;
        // An int value for a float uniform, or the reverse, would be a GL error, so it is skipped.
        // The test for 0 also protects the division below.
        if (u.isInt != value.isInt || u.floats == 0)
            continue;
        const size_t n = value.isInt ? value.ints.size() : value.floats.size();
        // Only whole elements are sent, and no more than the array holds. Ten floats for a vec4[3]
        // give 10 / 4 = 2 elements; the last two floats are ignored.
        const GLsizei count = GLsizei(std::min<size_t>(n / u.floats, u.elements));
        if (count == 0)
            continue;
        if (value.isInt) {
            const GLint* v = value.ints.data();
            // The component count is enough here, as bools and samplers take the same calls as
            // ints. Floats need the GL type, because a vec4 and a mat2 both have 4 components but
            // different calls.
            switch (u.floats) {
            case 1: glUniform1iv(u.location, count, v); break;
            case 2: glUniform2iv(u.location, count, v); break;
            case 3: glUniform3iv(u.location, count, v); break;
            default: glUniform4iv(u.location, count, v); break;
            }
            continue;
        }
        const GLfloat* v = value.floats.data();
        switch (u.backendType) {
        case GL_FLOAT: glUniform1fv(u.location, count, v); break;
        case GL_FLOAT_VEC2: glUniform2fv(u.location, count, v); break;
        case GL_FLOAT_VEC3: glUniform3fv(u.location, count, v); break;
        case GL_FLOAT_VEC4: glUniform4fv(u.location, count, v); break;
        // GL_FALSE means the values are taken as column after column, without transposing.
        case GL_FLOAT_MAT2: glUniformMatrix2fv(u.location, count, GL_FALSE, v); break;
        case GL_FLOAT_MAT3: glUniformMatrix3fv(u.location, count, GL_FALSE, v); break;
        case GL_FLOAT_MAT4: glUniformMatrix4fv(u.location, count, GL_FALSE, v); break;
        default: break;
        }
    }
}

void GlProgram::Build()
{
    std::string errors;
    // Compiling happens before the mutex is taken, so other users of the lock do not wait for it.
    const GLuint name = BuildGlProgram(m_vertexSource, m_fragmentSource, errors);
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!name) {
        SetFailedLocked(errors);
        return;
    }
    m_gl.name = name;
    GLint count = 0, maxLen = 0;
    glGetProgramiv(name, GL_ACTIVE_UNIFORMS, &count);
    glGetProgramiv(name, GL_ACTIVE_UNIFORM_MAX_LENGTH, &maxLen);
    std::string buf(size_t(std::max(maxLen, 1)) + 1, '\0');
    std::map<std::string, UniformInfo> uniforms;
    for (GLint i = 0; i < count; ++i) {
        GLsizei len = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(name, GLuint(i), GLsizei(buf.size()), &len, &size, &type, buf.data());
        std::string uname(buf.data(), size_t(len));
        // GL reports an array by its first element, such as "lights[0]". The suffix is cut so that
        // values are found under the plain name, whose location is also that of element 0.
        if (uname.size() > 3 && uname.compare(uname.size() - 3, 3, "[0]") == 0)
            uname.resize(uname.size() - 3);
        UniformInfo info;
        info.location = glGetUniformLocation(name, uname.c_str());
        info.backendType = type;
        info.elements = uint32_t(std::max(size, 1));
        UniformShape(type, info.floats, info.isInt);
        // Built-in uniforms and members of uniform blocks have location -1 and cannot be set by
        // glUniform, so they stay out of the table.
        if (info.location >= 0 && info.floats > 0)
            uniforms[uname] = info;
    }
    SetBuiltLocked(std::move(uniforms));
}

// Feeds the rqx_ uniforms a program may carry for clip planes and alpha test. The result is the
// mask of planes that may be enabled for the draw, which is 0 for a program that writes no clip
// distances.
uint32_t GlProgram::ApplyHelpers(const DeviceState& state, uint32_t clipMask)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_wantsClipPlanes) {
        // Disabled planes keep everything, should a driver clip on them anyway.
        float planes[kMaxClipPlanes][4];
        // With clipMask 5, planes 0 and 2 come from the state and the others become (0, 0, 0, 1),
        // which gives a point with w = 1 the distance 1, on the kept side.
        for (uint32_t i = 0; i < kMaxClipPlanes; ++i)
            for (int k = 0; k < 4; ++k)
                planes[i][k] = (clipMask & (1u << i)) ? state.clipPlane[i][k] : (k == 3 ? 1.0f : 0.0f);
        glUniform4fv(m_uniforms["rqx_ClipPlane"].location, 6, &planes[0][0]);
    } else {
        clipMask = 0;  // the program writes no clip distances
    }
    if (m_wantsAlphaTest) {
        const bool on = state.Get(RenderState::AlphaTestEnable) != 0;
        // A switched-off test is passed as Always, so the program needs no separate on/off
        // uniform.
        glUniform1i(m_uniforms["rqx_AlphaFunc"].location, GLint(on ? state.Get(RenderState::AlphaFunc) : Cmp::Always));
        auto ref = m_uniforms.find("rqx_AlphaRef");
        if (ref != m_uniforms.end())
            glUniform1f(ref->second.location, float(state.Get(RenderState::AlphaRef) & 0xFF));
    }
    return clipMask;
}

}
