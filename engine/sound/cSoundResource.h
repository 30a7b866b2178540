#pragma once
// Kind "sound": WAV and Ogg Vorbis files (extensions "wav" and "ogg").
// Loading builds a decoder over the sound's bytes: held whole in memory when
// the source is a compressed pack entry, otherwise streamed from the file (or
// the pack file) as it plays. The pack writer stores sounds of 500000 bytes
// or more uncompressed, so that those are streamed.

#include <string>

#include "engine/resources/cResource.h"
#include "engine/sound/cSoundDecoder.h"

class cResourceManager;
class cStream;

// Makes a decoder from a stream, or gives null.
using SoundProbe = cSoundDecoder* (*)(cStream* stream);

class cSoundResource : public cResource {
public:
    static constexpr const char* kLookupWord = "sound";
    // Sounds at least this large are stored uncompressed in packs.
    static constexpr uint32_t kStreamedSize = 500000;

    // The creator registered for "sound".
    static cResource* Create(const std::string& name, const cResourceSource& source);

    cSoundResource(const std::string& name, const cResourceSource& source);
    ~cSoundResource() override;

    // Builds the decoder; false (logged) when no probe recognises the bytes.
    bool Load() override;
    // Deletes the decoder.
    bool Unload() override;
    void Register() override;
    void Unregister() override;
    void ImportXml(cXmlNode*) override {}
    // Only sounds below kStreamedSize bytes.
    bool IsCompressible() override;
    const char* GetTypeName() override { return "sound"; }

    // Null while unloaded, or when the sound could not be decoded.
    cSoundDecoder* GetDecoder() const { return m_decoder; }

    // Tries the probes in order (Ogg, then WAV), putting the stream back at
    // its position after each that fails. The decoder owns the stream; with
    // none the stream is deleted and the result is null.
    static cSoundDecoder* CreateDecoder(cStream* stream);

private:
    cSoundDecoder* m_decoder = nullptr;
};

// Adds a probe unless it is listed already.
void AddSoundProbe(SoundProbe probe);
// The creator, the extensions "wav" and "ogg", and the Ogg and WAV probes.
void RegisterSoundKind(cResourceManager* manager);
