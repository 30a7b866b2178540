#include "engine/sound/cWavDecoder.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/core/cLog.h"
#include "platform/common/ByteOrder.h"

using platform::LoadLe16;
using platform::LoadLe32;

namespace {

constexpr uint32_t kRiff = 0x46464952; // "RIFF"
constexpr uint32_t kWave = 0x45564157; // "WAVE"
constexpr uint32_t kFmt = 0x20746D66;  // "fmt "
constexpr uint32_t kData = 0x61746164; // "data"

struct Chunk {
    uint32_t id = 0;
    uint32_t size = 0;
    uint32_t form = 0;
    uint32_t dataPosition = 0; // right after the size field
};


// Id and size, then the four bytes after them (as many as there are). False
// when id and size cannot both be read.
bool ReadChunkHeader(cStream& stream, Chunk& chunk)
{
    uint8_t head[8];
    if (stream.Read(head, 8) != 8)
        return false;
    chunk.id = LoadLe32(head);
    chunk.size = LoadLe32(head + 4);
    chunk.dataPosition = stream.Seek(0, 1);
    uint8_t form[4] = {};
    stream.Read(form, 4);
    chunk.form = LoadLe32(form);
    return true;
}

// Searches the id word by word from the parent's data position (from 0
// without a parent) and reads the chunk header found there. Reads in blocks,
// so a long file without the chunk costs few reads.
bool FindChunk(cStream& stream, Chunk& out, const Chunk* parent, uint32_t id)
{
    const uint32_t size = stream.GetSize();
    uint32_t position = parent ? parent->dataPosition : 0;
    uint8_t block[4096];
    while (position < size) {
        const uint32_t want = std::min<uint32_t>(sizeof block, size - position) & ~3u;
        if (want == 0)
            return false; // fewer than four bytes left: no whole word
        const uint32_t got = stream.ReadAt(position, block, want) & ~3u;
        if (got == 0)
            return false;
        for (uint32_t i = 0; i < got; i += 4) {
            if (LoadLe32(block + i) == id) {
                stream.Seek(static_cast<int32_t>(position + i), 0);
                return ReadChunkHeader(stream, out);
            }
        }
        position += got;
    }
    return false;
}

}

bool cWavDecoder::ParseWavHeader(cStream& window, Layout& layout, std::string& why)
{
    why.clear();
    window.Seek(0, 0);
    Chunk riff;
    if (!ReadChunkHeader(window, riff) || riff.id != kRiff || riff.form != kWave)
        return false;

    Chunk fmt;
    if (!FindChunk(window, fmt, &riff, kFmt)) {
        why = "no \"fmt \" chunk";
        return false;
    }
    if (fmt.size > 16) {
        why = "a \"fmt \" chunk of " + std::to_string(fmt.size) + " bytes";
        return false;
    }
    uint8_t raw[16];
    window.Seek(static_cast<int32_t>(fmt.dataPosition), 0);
    if (window.Read(raw, 16) != 16) {
        why = "a cut-short \"fmt \" chunk";
        return false;
    }
    WAVEFORMATEX& f = layout.format;
    f = WAVEFORMATEX{};
    f.formatTag = LoadLe16(raw);
    f.channels = LoadLe16(raw + 2);
    f.samplesPerSec = LoadLe32(raw + 4);
    f.avgBytesPerSec = LoadLe32(raw + 8);
    f.blockAlign = LoadLe16(raw + 12);
    f.bitsPerSample = LoadLe16(raw + 14);
    f.size = 0;
    if (f.formatTag != platform::kWaveFormatPcm) {
        why = "format tag " + std::to_string(f.formatTag) + ", not PCM";
        return false;
    }
    if (!IsPlayablePcmFormat(f)) {
        why = "an unplayable PCM format (" + std::to_string(f.channels) + " channels, " +
              std::to_string(f.bitsPerSample) + " bits, " + std::to_string(f.samplesPerSec) + " Hz, block " +
              std::to_string(f.blockAlign) + ")";
        return false;
    }

    Chunk data;
    if (!FindChunk(window, data, &riff, kData)) {
        why = "no \"data\" chunk";
        return false;
    }
    // A size that is unknown (0 or 0xFFFFFFFF, as streaming recorders leave
    // it) or runs past the file plays to the end of the file; a size inside
    // the file ends the sound there, so trailing chunks are never played.
    const uint64_t windowSize = window.GetSize();
    uint64_t dataEnd = uint64_t(data.dataPosition) + data.size;
    if (data.size == 0 || data.size == 0xFFFFFFFFu || dataEnd > windowSize)
        dataEnd = windowSize;
    // The first four bytes of the data were read with the chunk header and are not played.
    const uint32_t start = window.Seek(0, 1);
    uint32_t end = static_cast<uint32_t>(dataEnd);
    if (end < start || end - start < f.blockAlign) {
        why = "no sound data";
        return false;
    }
    // Whole frames only, so a looping read never splits one.
    end -= (end - start) % f.blockAlign;
    layout.start = start;
    layout.end = end;
    return true;
}

cSoundDecoder* cWavDecoder::Probe(cStream* stream)
{
    if (!stream)
        return nullptr;
    const uint32_t position = stream->Seek(0, 1);
    const uint32_t size = stream->GetSize();
    cMemoryViewStream window(stream, position, size > position ? size - position : 0);
    Layout layout;
    std::string why;
    const bool ok = ParseWavHeader(window, layout, why);
    stream->Seek(static_cast<int32_t>(position), 0);
    if (!ok) {
        if (!why.empty())
            LOG_WARNING("WAV sound refused: %s", why.c_str());
        return nullptr;
    }
    return new cWavDecoder(stream, position, layout);
}

cWavDecoder::cWavDecoder(cStream* source, uint32_t base, const Layout& layout)
    : cSoundDecoder(source)
    , m_window(source, base, source->GetSize() > base ? source->GetSize() - base : 0)
    , m_format(layout.format)
    , m_end(layout.end)
{
    m_startPosition = layout.start;
}

cWavDecoder::~cWavDecoder() = default;

float cWavDecoder::LengthSeconds()
{
    return static_cast<float>(PcmBytes()) / static_cast<float>(uint32_t(m_format.blockAlign) * m_format.samplesPerSec);
}

uint32_t cWavDecoder::PcmBytes()
{
    return m_end - static_cast<uint32_t>(m_startPosition);
}

uint32_t cWavDecoder::Read(cSoundCursor& cursor, void* dst, uint32_t bytes)
{
    const uint32_t start = static_cast<uint32_t>(m_startPosition);
    bytes -= bytes % m_format.blockAlign;
    uint32_t position = static_cast<uint32_t>(std::clamp<int64_t>(cursor.position, start, m_end));
    auto* out = static_cast<uint8_t*>(dst);
    uint32_t total = 0;
    uint32_t sinceWrap = 0;
    bool wrapped = false;
    while (bytes > 0) {
        const uint32_t want = std::min(bytes, m_end - position);
        const uint32_t got = want ? m_window.ReadAt(position, out, want) : 0;
        position += got;
        out += got;
        total += got;
        bytes -= got;
        sinceWrap += got;
        if (bytes == 0 || got < want)
            break; // done, or the data cannot be read
        if (!cursor.loop)
            break;
        if (wrapped && sinceWrap == 0)
            break; // a wrap that gives nothing
        position = start;
        wrapped = true;
        sinceWrap = 0;
    }
    cursor.position = position;
    cursor.atEnd = !cursor.loop && position >= m_end;
    return total;
}
