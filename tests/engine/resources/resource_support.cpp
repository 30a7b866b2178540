/*
 * Fake resource kinds and byte helpers that let the resource tests watch what the manager does.
 * RegisterFakeKinds gives the manager a creator per kind and maps file extensions to kinds; a
 * resource built that way enters the registries through Register and leaves them through
 * Unregister. CountingResource records its loads and unloads in static counters shared by the
 * whole process, so a test must zero them before it compares totals. FakeFont carries its text
 * from ImportXml through WriteData and back in through Load.
 */
#include "resource_support.h"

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

std::atomic<int> CountingResource::loads{0};
std::atomic<int> CountingResource::unloads{0};
std::atomic<int> CountingResource::misuse{0};

Bytes StreamBytes(cMemoryStream& stream)
{
    return Bytes(stream.GetBuffer(), stream.GetBuffer() + stream.GetSize());
}

Bytes SourceBytes(cResource* r)
{
    cMemoryStream out;
    r->GetSource().ReadAll(out);
    return StreamBytes(out);
}

Bytes WrittenBytes(cResource* r)
{
    cMemoryStream out;
    EXPECT_TRUE(r->WriteData(out));
    return StreamBytes(out);
}

bool CountingResource::Load()
{
    // exchange returns the old value, so of two overlapping loads exactly one sees false and the
    // other counts as misuse. The flag stays set even when the read below fails, so the unload
    // that follows a failed load is not misuse.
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
    // Each kind is entered twice: the base call makes it findable as cResource, this one under its
    // own class, where equal names of different kinds do not collide.
    ResourceRegistry<CountingResource>::Put(m_name, this);
}

void CountingResource::Unregister()
{
    cResource::Unregister();
    // Erases by name, not by pointer, so a later resource registered under the same name drops out
    // as well.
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
// One instantiation per kind gives the manager a plain function that hides the concrete class.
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
    // No extension leads to this kind, as its content comes from an XML element rather than a file
    // of its own.
    m->RegisterCreator("font", Create<FakeFont>);
}

}
