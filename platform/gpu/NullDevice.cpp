// The CPU-only device: every state, binding, lock and validation of the real
// one, with nothing drawn. Draw calls are counted (and recorded on request),
// which is what logic tests and benchmarks need.

#include <cctype>
#include <cstdlib>
#include <memory>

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
    auto word = [&] {
        skipSpace();
        size_t b = i;
        while (i < s.size() && isIdent(s[i]))
            ++i;
        return s.substr(b, i - b);
    };
    while (i < s.size()) {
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
            d.elements = n.empty() ? 0 : uint32_t(std::strtoul(n.c_str(), nullptr, 10));
        }
        if (!d.name.empty() && d.elements > 0)
            out.push_back(d);
    }
    return out;
}

bool HasMain(const std::string& source)
{
    const std::string s = StripComments(source);
    return s.find("void main") != std::string::npos;
}

}  // namespace

class NullDevice final : public Device {
public:
    NullDevice(const NullAdapterConfig& config)
        : Device(true, std::make_shared<detail::DeviceLink>()), m_config(config)
    {
    }

    Result Create(const PresentParameters& params) { return Initialize(params); }

protected:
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

    Result DoDraw(const DrawCall&) override
    {
        auto realize = [this](const Resource* r) {
            if (!r)
                return;
            std::lock_guard<std::mutex> lock(r->m_mutex);
            if (!r->m_realized) {
                const_cast<Resource*>(r)->m_realized = true;
                ++m_stats.uploads;
            }
        };
        realize(m_stream.get());
        realize(m_indices.get());
        for (const auto& t : m_textures)
            realize(t.get());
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

    void DoBuildProgram(Program& p) override
    {
        std::lock_guard<std::mutex> lock(p.m_mutex);
        if (!HasMain(p.m_vertexSource) || !HasMain(p.m_fragmentSource)) {
            p.m_status = Program::Status::Failed;
            p.m_errors = "a shader has no main function";
            return;
        }
        for (const std::string* src : {&p.m_vertexSource, &p.m_fragmentSource})
            for (const UniformDecl& d : ParseUniforms(*src)) {
                Program::UniformInfo info;
                info.floats = d.floats;
                info.elements = d.elements;
                info.isInt = d.isInt;
                p.m_uniforms[d.name] = info;
            }
        p.m_wantsClipPlanes = p.m_uniforms.count("rqx_ClipPlane") != 0;
        p.m_wantsAlphaTest = p.m_uniforms.count("rqx_AlphaFunc") != 0;
        p.m_status = Program::Status::Ready;
        p.m_realized = true;
    }

private:
    NullAdapterConfig m_config;
};

namespace {

class NullAdapter final : public Adapter {
public:
    explicit NullAdapter(const NullAdapterConfig& config) : m_config(config) {}

    DisplayMode GetDesktopMode() const override { return m_config.desktop; }

    uint32_t GetModeCount(Format format) const override { return CountModes(m_config.modes, format); }

    Result EnumMode(Format format, uint32_t index, DisplayMode& out) const override
    {
        return FindMode(m_config.modes, format, index, out);
    }

    Result CreateDevice(const PresentParameters& params, std::unique_ptr<Device>& out) override
    {
        out.reset();
        auto device = std::make_unique<NullDevice>(m_config);
        Result r = device->Create(params);
        if (r != Result::Ok) {
            m_lastError = device->GetLastError();
            return r;
        }
        m_lastError.clear();
        out = std::move(device);
        return Result::Ok;
    }

private:
    NullAdapterConfig m_config;
};

}  // namespace

std::unique_ptr<Adapter> CreateNullAdapter(const NullAdapterConfig& config)
{
    return std::make_unique<NullAdapter>(config);
}

}
