/*
 * Gives the resource tests scratch files, hand-built binary data, captured log text and simple
 * resource kinds to run the manager with. A test typically writes files into a TempFolder, has
 * RegisterFakeKinds tie type words and extensions to creators, and then lets the manager create
 * and load the objects. CountingResource keeps the bytes it reads and updates atomic counters
 * shared by the whole process, while FakeFont carries one text through XML, packs and loading.
 * RegisterFakeKinds must run before the manager is asked for one of these kinds.
 */
#include "ResourceTestKit.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/cStream.h"
#include "engine/core/cXmlNode.h"
#include "engine/resources/ResourceRegistry.h"

namespace fs = std::filesystem;

namespace rtest {

// Nothing here sets these back to zero, so a test has to reset them or compare with the values it
// started from.
std::atomic<int> CountingResource::loads{0};
std::atomic<int> CountingResource::unloads{0};
std::atomic<int> CountingResource::misuse{0};

TempFolder::TempFolder()
{
    // mkdtemp replaces the six X characters in place, so it needs a writable string and the final
    // path is read from that same string.
    std::string pattern = (fs::temp_directory_path() / "rqx-res-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        ADD_FAILURE() << "no temporary folder";
    m_path = pattern;
}

TempFolder::~TempFolder()
{
    // The error_code form keeps the destructor from throwing; a folder that cannot be removed is
    // left behind silently.
    std::error_code ec;
    fs::remove_all(m_path, ec);
}

void TempFolder::Write(const std::string& relative, const std::string& text) const
{
    Write(relative, ToBytes(text));
}

void TempFolder::Write(const std::string& relative, const Bytes& bytes) const
{
    const fs::path p = fs::path(m_path) / relative;
    // Opening a file for writing does not create its folders, so they have to be there first.
    fs::create_directories(p.parent_path());
    WriteFileBytes(p.string(), bytes);
}

Bytes ReadFileBytes(const std::string& path)
{
    // A file that cannot be opened reads as empty, with no error reported.
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

Bytes ToBytes(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

Bytes StreamBytes(cMemoryStream& stream)
{
    return Bytes(stream.GetBuffer(), stream.GetBuffer() + stream.GetSize());
}

ByteWriter& ByteWriter::U32(uint32_t v)
{
    // The lowest byte goes first: 0x12345678 becomes 78 56 34 12.
    for (int i = 0; i < 4; ++i)
        bytes.push_back(uint8_t(v >> (8 * i)));
    return *this;
}

ByteWriter& ByteWriter::Str(const std::string& s)
{
    // The text follows a 32-bit length and has no terminator, so an empty string is just four zero
    // bytes.
    U32(uint32_t(s.size()));
    return Raw(s);
}

ByteWriter& ByteWriter::Raw(const Bytes& b)
{
    bytes.insert(bytes.end(), b.begin(), b.end());
    return *this;
}

ByteWriter& ByteWriter::Raw(const std::string& s)
{
    bytes.insert(bytes.end(), s.begin(), s.end());
    return *this;
}

uint32_t Le32(const Bytes& b, size_t at)
{
    // The caller must make sure that four bytes exist from this position. Each byte is widened
    // before its shift, since a top byte of 0x80 or more would not fit a signed int.
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

// GoogleTest allows one capture of stderr at a time, so the action must not call CaptureLog
// itself.
std::string CaptureLog(const std::function<void()>& action)
{
    ::testing::internal::CaptureStderr();
    action();
    return ::testing::internal::GetCapturedStderr();
}

bool CountingResource::Load()
{
    // The exchange sets the flag and returns its old value in one step, so of two threads loading
    // at once exactly one is counted as misuse. The flag stays set even when the read below fails.
    if (m_loaded.exchange(true))
        ++misuse;
    ++loads;
    cMemoryStream data;
    const bool ok = m_source.ReadAll(data);
    m_bytes = StreamBytes(data);
    return ok;
}

bool CountingResource::Unload()
{
    if (!m_loaded.exchange(false))
        ++misuse;
    ++unloads;
    m_bytes.clear();
    return true;
}

void CountingResource::Register()
{
    cResource::Register();
    // Entered under the name that Unregister later erases, so the name must not change in between.
    ResourceRegistry<CountingResource>::Put(m_name, this);
}

void CountingResource::Unregister()
{
    cResource::Unregister();
    ResourceRegistry<CountingResource>::Erase(m_name);
}

void FakeTexture::Register()
{
    cResource::Register();
    ResourceRegistry<FakeTexture>::Put(m_name, this);
}

void FakeTexture::Unregister()
{
    cResource::Unregister();
    ResourceRegistry<FakeTexture>::Erase(m_name);
}

void FakeSound::Register()
{
    cResource::Register();
    ResourceRegistry<FakeSound>::Put(m_name, this);
}

void FakeSound::Unregister()
{
    cResource::Unregister();
    ResourceRegistry<FakeSound>::Erase(m_name);
}

bool FakeFont::Load()
{
    cMemoryStream data;
    // A failed read returns before the size is touched, so the old value remains.
    if (!m_source.ReadAll(data))
        return false;
    ReadString(data, m_size);
    return true;
}

void FakeFont::Register()
{
    cResource::Register();
    ResourceRegistry<FakeFont>::Put(m_name, this);
}

void FakeFont::Unregister()
{
    cResource::Unregister();
    ResourceRegistry<FakeFont>::Erase(m_name);
}

bool FakeFont::WriteData(cStream& out)
{
    WriteString(out, m_size);
    return true;
}

void FakeFont::ImportXml(cXmlNode* element)
{
    m_size = XmlGetAttribute(element, "size", "");
}

namespace {
// One function is made per kind, which gives the manager a plain creator to call. The new object
// belongs to whoever receives it.
template <class T>
cResource* Create(const std::string& name, const cResourceSource& source)
{
    return new T(name, source);
}
}

void RegisterFakeKinds()
{
    cResourceManager* m = cResourceManager::GetInstance();
    m->RegisterCreator("fake", Create<CountingResource>);
    m->RegisterExtension("fake", "fake");
    m->RegisterCreator("texture", Create<FakeTexture>);
    m->RegisterExtension("tga", "texture");
    m->RegisterExtension("png", "texture");
    m->RegisterCreator("sound", Create<FakeSound>);
    m->RegisterExtension("wav", "sound");
    m->RegisterExtension("ogg", "sound");
    // Fonts get no extension, because they are declared in resource lists and not found as files.
    m->RegisterCreator("font", Create<FakeFont>);
}

}
