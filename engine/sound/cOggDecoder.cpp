#include "engine/sound/cOggDecoder.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/cLog.h"
#include "engine/core/cStream.h"

struct cOggDecoder::File {
    OggVorbis_File vf;
    bool open = false;
};

namespace {

size_t ReadCallback(void* ptr, size_t size, size_t count, void* source)
{
    if (size == 0 || count == 0)
        return 0;
    const uint64_t wanted = static_cast<uint64_t>(size) * count;
    uint32_t bytes = static_cast<uint32_t>(std::min<uint64_t>(wanted, UINT32_MAX));
    bytes -= static_cast<uint32_t>(bytes % size);
    return static_cast<cStream*>(source)->Read(ptr, bytes) / size;
}

// Positions may pass 2 GiB while a seek takes a signed 32-bit offset: large
// offsets from the start go in two steps.
int SeekCallback(void* source, ogg_int64_t offset, int whence)
{
    cStream* stream = static_cast<cStream*>(source);
    uint32_t position;
    switch (whence) {
    case SEEK_SET: {
        const uint32_t target = static_cast<uint32_t>(offset);
        if (target > static_cast<uint32_t>(INT32_MAX)) {
            stream->Seek(INT32_MAX, 0);
            position = stream->Seek(static_cast<int32_t>(target - static_cast<uint32_t>(INT32_MAX)), 1);
        } else {
            position = stream->Seek(static_cast<int32_t>(target), 0);
        }
        break;
    }
    case SEEK_CUR:
        position = stream->Seek(static_cast<int32_t>(offset), 1);
        break;
    default:
        position = stream->Seek(static_cast<int32_t>(offset), 2);
        break;
    }
    // libvorbisfile reads only -1 as a failure; our streams always land somewhere.
    return static_cast<int>(std::min<uint32_t>(position, INT32_MAX));
}

// The decoder deletes the stream itself.
int CloseCallback(void*)
{
    return 0;
}

long TellCallback(void* source)
{
    return static_cast<long>(static_cast<cStream*>(source)->Seek(0, 1));
}

const ov_callbacks kCallbacks = {ReadCallback, SeekCallback, CloseCallback, TellCallback};

}

cSoundDecoder* cOggDecoder::Probe(cStream* stream)
{
    if (!stream)
        return nullptr;
    const uint32_t position = stream->Seek(0, 1);
    char magic[4] = {};
    const bool looksLikeOgg = stream->Read(magic, 4) == 4 && std::memcmp(magic, "OggS", 4) == 0;
    stream->Seek(static_cast<int32_t>(position), 0);

    cOggDecoder* decoder = new cOggDecoder(stream);
    std::string why;
    if (decoder->Open(why))
        return decoder;
    decoder->DetachSource();
    delete decoder;
    stream->Seek(static_cast<int32_t>(position), 0);
    if (looksLikeOgg)
        LOG_WARNING("Ogg Vorbis sound refused: %s", why.c_str());
    return nullptr;
}

cOggDecoder::cOggDecoder(cStream* source) : cSoundDecoder(source), m_file(new File)
{
    std::memset(&m_file->vf, 0, sizeof m_file->vf);
}

bool cOggDecoder::Open(std::string& why)
{
    const int result = ov_open_callbacks(m_source, &m_file->vf, nullptr, 0, kCallbacks);
    if (result < 0) {
        why = "not a Vorbis stream (" + std::to_string(result) + ")";
        return false;
    }
    m_file->open = true;
    const vorbis_info* info = ov_info(&m_file->vf, -1);
    const ogg_int64_t frames = ov_pcm_total(&m_file->vf, -1);
    if (!info) {
        why = "no stream information";
    } else {
        m_format = WAVEFORMATEX{};
        m_format.formatTag = platform::kWaveFormatPcm;
        m_format.channels = static_cast<uint16_t>(std::clamp(info->channels, 0, 0xFFFF));
        m_format.samplesPerSec = static_cast<uint32_t>(std::max(info->rate, 0L));
        m_format.bitsPerSample = 16;
        m_format.blockAlign = static_cast<uint16_t>(m_format.channels * 16 / 8);
        m_format.avgBytesPerSec = m_format.blockAlign * m_format.samplesPerSec;
        m_format.size = 18;
        if (!IsPlayablePcmFormat(m_format))
            why = std::to_string(info->channels) + " channels at " + std::to_string(info->rate) + " Hz";
        else if (frames <= 0)
            why = "no sound data";
        else if (static_cast<uint64_t>(frames) * m_format.blockAlign > UINT32_MAX)
            why = "too long";
    }
    if (!why.empty()) {
        // The callbacks leave the stream alone; the caller keeps it.
        ov_clear(&m_file->vf);
        m_file->open = false;
        return false;
    }
    m_pcmBytes = static_cast<uint32_t>(frames * m_format.blockAlign);
    m_seconds = static_cast<float>(ov_time_total(&m_file->vf, -1));
    return true;
}

cOggDecoder::~cOggDecoder()
{
    if (m_file->open)
        ov_clear(&m_file->vf);
}

float cOggDecoder::LengthSeconds()
{
    return m_seconds;
}

uint32_t cOggDecoder::PcmBytes()
{
    return m_pcmBytes;
}

uint32_t cOggDecoder::Read(cSoundCursor& cursor, void* dst, uint32_t bytes)
{
    std::lock_guard<std::mutex> busy(m_busy);
    if (!m_file->open)
        return 0;
    OggVorbis_File* vf = &m_file->vf;
    bytes -= bytes % m_format.blockAlign;

    // A reader that continues where the file stands needs no seek (seeking
    // costs a page search and a partial decode).
    if (ov_pcm_tell(vf) != cursor.position && ov_pcm_seek(vf, cursor.position) != 0) {
        Rewind(cursor);
        if (!cursor.loop || ov_pcm_seek(vf, cursor.position) != 0) {
            cursor.atEnd = !cursor.loop;
            return 0;
        }
    }

    auto* out = static_cast<char*>(dst);
    uint32_t total = 0;
    uint32_t sinceWrap = 0;
    bool wrapped = false;
    int section = 0;
    while (bytes > 0 && !cursor.atEnd) {
        const long r = ov_read(vf, out, static_cast<int>(std::min<uint32_t>(bytes, INT_MAX)), 0, 2, 1, &section);
        if (r > 0) {
            const uint32_t got = static_cast<uint32_t>(r);
            out += got;
            total += got;
            bytes -= got;
            sinceWrap += got;
            continue;
        }
        // The end of the data; an error counts as the end too.
        if (!cursor.loop) {
            cursor.atEnd = true;
            break;
        }
        if (wrapped && sinceWrap == 0)
            break; // a wrap that gives nothing
        Rewind(cursor);
        if (ov_pcm_seek(vf, cursor.position) != 0)
            break;
        wrapped = true;
        sinceWrap = 0;
    }
    const ogg_int64_t tell = ov_pcm_tell(vf);
    if (tell >= 0)
        cursor.position = tell;
    return total;
}
