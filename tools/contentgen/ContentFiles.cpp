/*
 * Puts generated content on disk in a fixed order: bytes are built in memory, models and motions
 * are parsed back from them, the path is claimed, and then the file is saved. Claims sit in one
 * mutex-guarded map shared between threads, while the current writer's name is thread-local. A
 * WriterScope must therefore be open on the very thread that writes.
 */
#include "tools/contentgen/ContentFiles.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>

#include "engine/core/cFileStream.h"
#include "engine/core/cStream.h"
#include "engine/graphics/cModel.h"
#include "platform/gpu/ImageDecode.h"
#include "tools/contentgen/MotionWriter.h"

namespace contentgen {

namespace {

// The generator whose writes this thread makes (empty: none).
thread_local std::string t_writer;

std::mutex g_claimsLock;
// Every claimed path (absolute, normalised) and its writer.
std::map<std::string, std::string> g_claims;

// Makes different spellings of a path share one claim: "out/a/../b.wav" and "out/b.wav" give the
// same key. The normalising is purely lexical, so the file need not exist yet and symbolic links
// are not resolved.
std::string ClaimKey(const std::string& path)
{
    std::error_code ignored;
    const std::filesystem::path absolute = std::filesystem::absolute(path, ignored);
    return (absolute.empty() ? std::filesystem::path(path) : absolute).lexically_normal().string();
}

} // namespace

// Keeps the outer name so that scopes can nest; they must end in reverse order on the thread that
// opened them.
WriterScope::WriterScope(std::string generator) : m_previous(std::move(t_writer))
{
    t_writer = std::move(generator);
}

WriterScope::~WriterScope()
{
    t_writer = std::move(m_previous);
}

bool ClaimOutput(const std::string& path)
{
    return t_writer.empty() || ClaimOutputFor(path, t_writer);
}

bool ClaimOutputFor(const std::string& path, const std::string& writer)
{
    std::string owner;
    {
        std::lock_guard<std::mutex> hold(g_claimsLock);
        // try_emplace leaves an existing entry alone, so the first writer keeps the path and may
        // claim it again. The name is copied under the lock, for use after its release.
        owner = g_claims.try_emplace(ClaimKey(path), writer).first->second;
    }
    if (owner == writer)
        return true;
    std::fprintf(stderr, "contentgen: %s is written by both %s and %s: give the file one writer\n", path.c_str(),
                 owner.c_str(), writer.c_str());
    return false;
}

std::string OutputWriter(const std::string& path)
{
    std::lock_guard<std::mutex> hold(g_claimsLock);
    const auto found = g_claims.find(ClaimKey(path));
    return found == g_claims.end() ? std::string() : found->second;
}

bool WriteBytes(const std::string& path, const void* data, uint32_t size)
{
    // The claim stays even if the save below fails.
    if (!ClaimOutput(path))
        return false;
    if (SaveFileAtomically(path, data, size))
        return true;
    std::fprintf(stderr, "contentgen: cannot write %s\n", path.c_str());
    return false;
}

bool WriteBytes(const std::string& path, const std::string& bytes)
{
    return WriteBytes(path, bytes.data(), uint32_t(bytes.size()));
}

bool WritePicture(const std::string& path, const platform::gpu::Image& image)
{
    std::string bytes;
    if (!platform::gpu::EncodePng(image, true, bytes)) {
        std::fprintf(stderr, "contentgen: cannot encode %s\n", path.c_str());
        return false;
    }
    return WriteBytes(path, bytes);
}

bool WriteModelFile(const std::string& path, const ModelDesc& desc)
{
    const std::string bytes = WriteModel(desc);
    cMemoryStream check(bytes.data(), uint32_t(bytes.size()));
    cModel model;
    if (!model.Load(check, path)) {
        std::fprintf(stderr, "contentgen: %s does not read back\n", path.c_str());
        return false;
    }
    return WriteBytes(path, bytes);
}

bool WriteMotionFile(const std::string& path, const MotionData& motion)
{
    const std::string bytes = WriteMotion(motion);
    cMemoryStream check(bytes.data(), uint32_t(bytes.size()));
    MotionData back;
    // Bytes left over after a successful read also count as a failure.
    if (!ReadMotionData(check, back) || !check.IsEof()) {
        std::fprintf(stderr, "contentgen: %s does not read back\n", path.c_str());
        return false;
    }
    return WriteBytes(path, bytes);
}

std::string Wav(const std::vector<int16_t>& pcm)
{
    const uint32_t rate = 44100, bytes = uint32_t(pcm.size() * 2);
    std::string out;
    // Low byte first: put(44100, 4) appends 44 AC 00 00 in hexadecimal.
    auto put = [&](uint32_t v, int count) {
        for (int i = 0; i < count; ++i)
            out += char((v >> (8 * i)) & 0xFF);
    };
    out += "RIFF";
    // The size leaves out the first 8 of the 44 header bytes: two samples give 4 data bytes, so 40
    // here.
    put(36 + bytes, 4);
    out += "WAVEfmt ";
    put(16, 4);
    put(1, 2);
    put(2, 2);
    put(rate, 4);
    // Bytes per second: two channels of two bytes each, 176400.
    put(rate * 4, 4);
    put(4, 2);
    put(16, 2);
    out += "data";
    put(bytes, 4);
    for (int16_t s : pcm)
        put(uint16_t(s), 2);
    return out;
}

}
