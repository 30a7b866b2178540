#include "engine/sound/cSoundResource.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "engine/core/cLog.h"
#include "engine/core/cStream.h"
#include "engine/resources/ResourceRegistry.h"
#include "engine/resources/cResourceManager.h"
#include "engine/sound/cOggDecoder.h"
#include "engine/sound/cWavDecoder.h"

namespace {

struct ProbeList {
    std::mutex lock;
    std::vector<SoundProbe> probes;
};

// Never destroyed: sounds may load on other threads until the very end.
ProbeList& Probes()
{
    static ProbeList* list = new ProbeList;
    return *list;
}

}

void AddSoundProbe(SoundProbe probe)
{
    ProbeList& list = Probes();
    std::lock_guard<std::mutex> guard(list.lock);
    if (probe && std::find(list.probes.begin(), list.probes.end(), probe) == list.probes.end())
        list.probes.push_back(probe);
}

void RegisterSoundKind(cResourceManager* manager)
{
    manager->RegisterCreator("sound", &cSoundResource::Create);
    manager->RegisterExtension("wav", "sound");
    manager->RegisterExtension("ogg", "sound");
    AddSoundProbe(&cOggDecoder::Probe);
    AddSoundProbe(&cWavDecoder::Probe);
}

cResource* cSoundResource::Create(const std::string& name, const cResourceSource& source)
{
    return new cSoundResource(name, source);
}

cSoundResource::cSoundResource(const std::string& name, const cResourceSource& source) : cResource(name, source) {}

cSoundResource::~cSoundResource()
{
    // The decoder may read through the source's stream: it goes first.
    delete m_decoder;
    m_decoder = nullptr;
}

cSoundDecoder* cSoundResource::CreateDecoder(cStream* stream)
{
    if (!stream)
        return nullptr;
    std::vector<SoundProbe> probes;
    {
        ProbeList& list = Probes();
        std::lock_guard<std::mutex> guard(list.lock);
        probes = list.probes;
    }
    for (SoundProbe probe : probes) {
        const uint32_t position = stream->Seek(0, 1);
        if (cSoundDecoder* decoder = probe(stream))
            return decoder;
        stream->Seek(static_cast<int32_t>(position), 0);
    }
    delete stream;
    return nullptr;
}

bool cSoundResource::Load()
{
    cSoundDecoder* decoder = nullptr;
    bool readFailed = false;
    if (!m_source.GetMethod().empty()) {
        // A compressed pack entry: held whole, uncompressed, in memory.
        cMemoryStream* memory = new cMemoryStream;
        if (ReadSource(*memory))
            decoder = CreateDecoder(memory);
        else
            delete memory, readFailed = true; // the reason is logged
    } else if (cStream* stream = m_source.GetStream()) {
        // Streamed from the file through a window of its own.
        decoder = CreateDecoder(new cMemoryViewStream(stream, 0, stream->GetSize()));
    }
    if (!decoder && !readFailed)
        LogLoadError("not a playable WAV or Ogg Vorbis file");
    if (decoder != m_decoder)
        delete m_decoder;
    m_decoder = decoder;
    return decoder != nullptr;
}

bool cSoundResource::Unload()
{
    delete m_decoder;
    m_decoder = nullptr;
    return true;
}

void cSoundResource::Register()
{
    cResource::Register();
    ResourceRegistry<cSoundResource>::Put(m_name, this);
}

void cSoundResource::Unregister()
{
    cResource::Unregister();
    ResourceRegistry<cSoundResource>::Erase(m_name);
}

bool cSoundResource::IsCompressible()
{
    return m_source.GetSize() < kStreamedSize;
}
