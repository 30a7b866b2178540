#pragma once
// Shared pieces of the resource tests: small resource kinds that count their
// loads, and the bytes of a memory stream.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/resources/cResource.h"
#include "engine/resources/cResourceManager.h"
#include "support/byte_writer.h"
#include "support/log_catcher.h"
#include "support/temp_dir.h"

namespace rtest {

using kit::ByteWriter;
using kit::Bytes;
using kit::CaptureLog;
using kit::Le32;
using kit::RandomBytes;
using kit::ReadBytes;
using kit::TempDir;
using kit::ToBytes;
using kit::WriteBytes;

Bytes StreamBytes(class cMemoryStream& stream);
// The bytes a resource reads from its source.
Bytes SourceBytes(cResource* r);
// The bytes a resource gives the pack writer (expects the writer to succeed).
Bytes WrittenBytes(cResource* r);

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

// The resource tests' fixture: the fake kinds registered, the manager, and a
// folder of the test's own.
class ResourceTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterFakeKinds(); }
    cResourceManager* M() { return cResourceManager::GetInstance(); }
    template <class T>
    T* Get(const std::string& name)
    {
        return M()->GetResource<T>(name);
    }

    TempDir folder{"rqx-res"};
};

}
