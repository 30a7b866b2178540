#include "engine/sound/cSoundResource.h"

#include <algorithm>
#include <cstring>
#include <string>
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

// For a stream in the Ogg container: why it is not whole (the last page cut
// short, or no page closing the stream); empty when it ends cleanly or is not
// Ogg. Only the last page is looked at (a page is at most 65307 bytes), with
// positional reads that leave the stream's position alone.
std::string OggCutReason(cStream& stream)
{
    const uint32_t size = stream.GetSize();
    uint8_t magic[4] = {};
    if (size < 27 || stream.ReadAt(0, magic, 4) != 4 || std::memcmp(magic, "OggS", 4) != 0)
        return std::string();
    const uint32_t tailSize = std::min<uint32_t>(size, 65307 + 27);
    std::vector<uint8_t> tail(tailSize);
    if (stream.ReadAt(size - tailSize, tail.data(), tailSize) != tailSize)
        return "its end cannot be read";
    for (int64_t i = int64_t(tailSize) - 27; i >= 0; --i) {
        const uint8_t* page = tail.data() + i;
        if (std::memcmp(page, "OggS", 4) != 0 || page[4] != 0)
            continue;
        const uint32_t segments = page[26];
        if (uint64_t(i) + 27 + segments > tailSize)
            return "the Ogg stream is cut short inside its last page";
        uint64_t end = uint64_t(i) + 27 + segments;
        for (uint32_t k = 0; k < segments; ++k)
            end += page[27 + k];
        if (end > tailSize)
            return "the Ogg stream is cut short inside its last page";
        if (!(page[5] & 0x04))
            return "the Ogg stream is cut short (its last page does not end the stream)";
        return std::string();
    }
    return "the Ogg stream is cut short (no whole page at its end)";
}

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
    std::string cut;
    if (!m_source.GetMethod().empty()) {
        // A compressed pack entry: held whole, uncompressed, in memory.
        cMemoryStream* memory = new cMemoryStream;
        if (ReadSource(*memory)) {
            cut = OggCutReason(*memory);
            decoder = CreateDecoder(memory);
        } else {
            delete memory, readFailed = true; // the reason is logged
        }
    } else if (cStream* stream = m_source.GetStream()) {
        // Streamed from the file through a window of its own.
        cMemoryViewStream* window = new cMemoryViewStream(stream, 0, stream->GetSize());
        cut = OggCutReason(*window);
        decoder = CreateDecoder(window);
    }
    if (decoder && !cut.empty())
        LOG_ERROR("sound %s is damaged: %s; it plays up to the damage", m_name.c_str(), cut.c_str());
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
