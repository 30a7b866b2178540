#pragma once
// Shared pieces of the resource tests: a temporary folder, byte helpers and
// small resource kinds that count their loads.

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/resources/cResource.h"
#include "engine/resources/cResourceManager.h"

namespace rtest {

using Bytes = std::vector<uint8_t>;

// A folder of its own under the system's temporary folder, removed afterwards.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    const std::string& Path() const { return m_path; }
    // Writes a file below the folder, creating its parent folders.
    void Write(const std::string& relative, const std::string& text) const;
    void Write(const std::string& relative, const Bytes& bytes) const;
    std::string operator/(const std::string& relative) const { return m_path + "/" + relative; }

private:
    std::string m_path;
};

Bytes ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const Bytes& bytes);
Bytes ToBytes(const std::string& text);
Bytes StreamBytes(class cMemoryStream& stream);

// Little-endian builder for hand-assembled binary fixtures.
struct ByteWriter {
    Bytes bytes;
    ByteWriter& U32(uint32_t v);
    ByteWriter& Str(const std::string& s);
    ByteWriter& Raw(const Bytes& b);
    ByteWriter& Raw(const std::string& s);
    uint32_t Size() const { return uint32_t(bytes.size()); }
};
uint32_t Le32(const Bytes& b, size_t at);

std::string CaptureLog(const std::function<void()>& action);

// Kind "fake" (extension "fake"): counts loads and unloads process-wide and
// notes a load of an already loaded resource or an unload of an unloaded one.
class CountingResource : public cResource {
public:
    static constexpr const char* kLookupWord = "fake";
    static std::atomic<int> loads, unloads, misuse;

    CountingResource(const std::string& name, const cResourceSource& source) : cResource(name, source) {}
    bool Load() override;
    bool Unload() override;
    void Register() override;
    void Unregister() override;
    const char* GetTypeName() override { return "fake"; }
    bool IsLoaded() const { return m_loaded.load(); }
    const Bytes& GetBytes() const { return m_bytes; }

private:
    std::atomic<bool> m_loaded{false};
    Bytes m_bytes;
};

// Kind "texture" (extensions "tga", "png"), looked up as "itexture".
class FakeTexture : public cResource {
public:
    static constexpr const char* kLookupWord = "itexture";
    FakeTexture(const std::string& name, const cResourceSource& source) : cResource(name, source) {}
    bool Load() override { return true; }
    bool Unload() override { return true; }
    void Register() override;
    void Unregister() override;
    const char* GetTypeName() override { return "texture"; }
};

// Kind "sound" (extensions "wav", "ogg"): stored uncompressed from 500000 bytes.
class FakeSound : public cResource {
public:
    static constexpr const char* kLookupWord = "sound";
    FakeSound(const std::string& name, const cResourceSource& source) : cResource(name, source) {}
    bool Load() override { return true; }
    bool Unload() override { return true; }
    void Register() override;
    void Unregister() override;
    bool IsCompressible() override { return m_source.GetSize() < 500000; }
    const char* GetTypeName() override { return "sound"; }
};

// Kind "font", declared in resource lists: its description is the "size"
// attribute, stored in packs as that text and read back by Load.
class FakeFont : public cResource {
public:
    static constexpr const char* kLookupWord = "font";
    FakeFont(const std::string& name, const cResourceSource& source) : cResource(name, source) {}
    bool Load() override;
    bool Unload() override { return true; }
    void Register() override;
    void Unregister() override;
    bool WriteData(cStream& out) override;
    void ImportXml(cXmlNode* element) override;
    const char* GetTypeName() override { return "font"; }
    const std::string& GetSize() const { return m_size; }

private:
    std::string m_size;
};

// Registers the kinds above and their extensions with the manager.
void RegisterFakeKinds();

}
