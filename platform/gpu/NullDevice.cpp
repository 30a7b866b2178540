// The CPU-only device: every state, binding, lock and validation of the real
// one, with nothing drawn. Draw calls are counted (and recorded on request),
// which is what logic tests and benchmarks need.

#include <cctype>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>

#include "platform/gpu/GpuDevice.h"
#include "platform/gpu/GpuInternal.h"

namespace platform::gpu {

namespace {

// Reads "uniform <type> <name>[<n>];" declarations so that a program on this
// device knows its uniforms as the real one would.
struct UniformDecl {
    std::string name;
    uint32_t floats = 0;
    uint32_t elements = 1;
    bool isInt = false;
};

std::string StripComments(const std::string& s)
{
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        if (s.compare(i, 2, "//") == 0) {
            while (i < s.size() && s[i] != '\n')
                ++i;
        } else if (s.compare(i, 2, "/*") == 0) {
            size_t end = s.find("*/", i + 2);
            i = end == std::string::npos ? s.size() : end + 2;
            out += ' ';
        } else {
            out += s[i++];
        }
    }
    return out;
}

bool TypeShape(const std::string& type, uint32_t& floats, bool& isInt)
{
    // floats counts components, for the integer types too: mat3 is 9, ivec3 is 3. A sampler2D
    // counts as a single int.
    static const struct {
        const char* name;
        uint32_t floats;
        bool isInt;
    } kTypes[] = {{"float", 1, false}, {"vec2", 2, false}, {"vec3", 3, false}, {"vec4", 4, false},
                  {"mat2", 4, false},  {"mat3", 9, false}, {"mat4", 16, false}, {"int", 1, true},
                  {"bool", 1, true},   {"sampler2D", 1, true}, {"ivec2", 2, true}, {"ivec3", 3, true},
                  {"ivec4", 4, true}};
    for (const auto& t : kTypes)
        if (type == t.name) {
            floats = t.floats;
            isInt = t.isInt;
            return true;
        }
    return false;
}

// A scan by words, not a GLSL parser: "uniform mediump vec4 c[4];" skips the precision word, takes
// 4 floats from vec4, then the name c and 4 elements. A declaration without brackets keeps the
// default of 1 element.
std::vector<UniformDecl> ParseUniforms(const std::string& source)
{
    std::vector<UniformDecl> out;
    const std::string s = StripComments(source);
    auto isIdent = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    size_t i = 0;
    auto skipSpace = [&] {
        while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i])))
            ++i;
    };
    // Gives an empty string, having moved past spaces only, when the next character cannot be part
    // of a word.
    auto word = [&] {
        skipSpace();
        size_t b = i;
        while (i < s.size() && isIdent(s[i]))
            ++i;
        return s.substr(b, i - b);
    };
    while (i < s.size()) {
        // Punctuation must be stepped over here: word() does not move past it, and the loop would
        // never end.
        if (!isIdent(s[i])) {
            ++i;
            continue;
        }
        std::string w = word();
        if (w != "uniform")
            continue;
        std::string type = word();
        while (type == "lowp" || type == "mediump" || type == "highp")
            type = word();
        UniformDecl d;
        if (!TypeShape(type, d.floats, d.isInt))
            continue;
        d.name = word();
        skipSpace();
        if (i < s.size() && s[i] == '[') {
            ++i;
            std::string n = word();
            // Empty brackets, or a size that does not begin with a number, give 0 elements, and
            // the check below drops the declaration.
            d.elements = n.empty() ? 0 : uint32_t(std::strtoul(n.c_str(), nullptr, 10));
        }
        if (!d.name.empty() && d.elements > 0)
            out.push_back(d);
    }
    return out;
}

// Looks for the exact text, with a single space. Comments are stripped first, so a main that is
// commented out does not count.
bool HasMain(const std::string& source)
{
    const std::string s = StripComments(source);
    return s.find("void main") != std::string::npos;
}

}  // namespace

// The null backend's objects: the shared CPU copy, realized at first use.
template <class Base>
class NullObject final : public Base {
public:
    template <class... Args>
    explicit NullObject(Args&&... args) : Base(std::forward<Args>(args)...)
    {
    }

    // True the first time.
    bool Realize()
    {
        // this-> is needed because the base is a template parameter: without it the compiler would
        // not look there for these members.
        std::lock_guard<std::mutex> lock(this->m_mutex);
        return this->MarkRealizedLocked();
    }
};

class NullProgram final : public Program {
public:
    NullProgram(std::shared_ptr<detail::DeviceLink> link, std::string vs, std::string fs, ProgramErrorHandler onError)
        : Program(std::move(link), std::move(vs), std::move(fs), std::move(onError))
    {
    }

    // Knows the declared uniforms as a real build would; fails without main.
    void Build()
    {
        // Held to the end, for the source checks as well as for the Locked call that records the
        // outcome.
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!HasMain(m_vertexSource) || !HasMain(m_fragmentSource)) {
            SetFailedLocked("a shader has no main function");
            return;
        }
        // Keyed by name, so a uniform declared in both shaders has one entry. The fragment shader
        // is read second, and its shape wins.
        std::map<std::string, UniformInfo> uniforms;
        for (const std::string* src : {&m_vertexSource, &m_fragmentSource})
            for (const UniformDecl& d : ParseUniforms(*src)) {
                UniformInfo info;
                info.floats = d.floats;
                info.elements = d.elements;
                info.isInt = d.isInt;
                uniforms[d.name] = info;
            }
        SetBuiltLocked(std::move(uniforms));
    }
};

class NullDevice final : public Device {
public:
    explicit NullDevice(const AdapterConfig& config) : m_config(config) {}

protected:
    // Realize below casts back to exactly this NullObject type, as it does for index buffers and
    // textures, so these factories and that cast must change together.
    std::shared_ptr<VertexBuffer> NewVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, Pool pool) override
    {
        return std::make_shared<NullObject<VertexBuffer>>(m_link, length, usage, fvf, pool);
    }
    std::shared_ptr<IndexBuffer> NewIndexBuffer(uint32_t length, uint32_t usage, Pool pool) override
    {
        return std::make_shared<NullObject<IndexBuffer>>(m_link, length, usage, pool);
    }
    std::shared_ptr<Texture> NewTexture(const SurfaceDesc& desc) override
    {
        return std::make_shared<NullObject<Texture>>(m_link, desc);
    }
    std::shared_ptr<Surface> NewSurface(Surface::Kind kind, const SurfaceDesc& desc) override
    {
        return std::make_shared<NullObject<Surface>>(m_link, kind, desc, nullptr);
    }
    std::shared_ptr<Program> NewProgram(std::string vs, std::string fs, ProgramErrorHandler onError) override
    {
        return std::make_shared<NullProgram>(m_link, std::move(vs), std::move(fs), std::move(onError));
    }

    // Fills p in place. In a window each zero side is taken from the configuration on its own: 0 x
    // 480 with an 800 x 600 window becomes 800 x 480. Full screen has no such fallback, and a side
    // still zero after this fails.
    Result ResolveParameters(PresentParameters& p) override
    {
        if (p.windowed) {
            if (p.backBufferWidth == 0)
                p.backBufferWidth = m_config.windowWidth;
            if (p.backBufferHeight == 0)
                p.backBufferHeight = m_config.windowHeight;
        }
        if (p.backBufferWidth == 0 || p.backBufferHeight == 0)
            return Fail(Result::InvalidCall, "a full-screen back buffer needs a size");
        if (p.backBufferFormat == Format::Unknown)
            p.backBufferFormat = Format::X8R8G8B8;
        return Result::Ok;
    }

    Result DoReset(const PresentParameters&) override { return Result::Ok; }

    void DoClear(uint32_t, uint32_t, float, uint32_t, const Rect&) override {}

    // Whatever the call holds, the bound stream, indices and textures are realized first, then a
    // program still pending is built. If that build fails, this draw reports the errors and
    // returns them; a failed program is no longer pending, so later draws do not build it again
    // here.
    Result DoDraw(const DrawCall&) override
    {
        Realize(m_stream.get());
        Realize(m_indices.get());
        for (const auto& t : m_textures)
            Realize(t.get());
        if (m_program && m_program->GetStatus() == Program::Status::Pending) {
            DoBuildProgram(*m_program);
            if (m_program->GetStatus() == Program::Status::Failed) {
                ReportProgramErrors(*m_program);
                return Fail(Result::InvalidCall, m_program->GetErrors());
            }
        }
        return Result::Ok;
    }

    Result DoPresent() override { return Result::Ok; }

    Result DoReadSurface(const Surface&, Image&) override
    {
        return Fail(Result::NotAvailable, "the null device keeps no pixels");
    }

    // The cast holds because NewProgram makes nothing but NullProgram objects.
    void DoBuildProgram(Program& p) override { static_cast<NullProgram&>(p).Build(); }
    // Counts the upload now; a later draw that finds the texture still realized does not count it
    // again.
    void DoPreLoad(Texture& texture) override { Realize(&texture); }

private:
    // Every object bound here was made by this device (the device checks).
    template <class T>
    void Realize(T* object)
    {
        // Null means nothing is bound and is skipped. The upload is counted only when Realize
        // reports a first use, so a buffer that stays realized over ten draws adds 1.
        if (object && static_cast<NullObject<T>*>(object)->Realize())
            ++m_stats.uploads;
    }

    AdapterConfig m_config;
};

namespace {

class NullAdapter final : public Adapter {
public:
    explicit NullAdapter(const AdapterConfig& config) : m_config(config) {}

    DisplayMode GetDesktopMode() const override { return m_config.desktop; }

    uint32_t GetModeCount(Format format) const override { return CountModes(m_config.modes, format); }

    Result EnumMode(Format format, uint32_t index, DisplayMode& out) const override
    {
        return FindMode(m_config.modes, format, index, out);
    }

protected:
    // The device copies the configuration, so its settings do not depend on this adapter staying
    // alive.
    std::unique_ptr<Device> NewDevice() override { return std::make_unique<NullDevice>(m_config); }

private:
    AdapterConfig m_config;
};

}  // namespace

std::unique_ptr<Adapter> MakeNullAdapter(const AdapterConfig& config)
{
    return std::make_unique<NullAdapter>(config);
}

}
