#include "engine/sound/cOggDecoder.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/cLog.h"
#include "engine/core/cStream.h"
#include "engine/sound/VorbisSetup.h"

// libvorbisfile reads through these callbacks with a work budget: every call
// into it may read and seek only so much, in proportion to the file, before
// the callbacks report read errors. A hostile file's page search that would
// go round for ever ends there instead, and the file is refused.
namespace {
std::atomic<uint64_t> g_budgetOverride{0};
}

struct cOggDecoder::File {
    OggVorbis_File vf;
    bool open = false;
    bool broken = false;
    cStream* stream = nullptr;
    uint64_t bytesLeft = 0;
    uint64_t seeksLeft = 0;
    uint64_t budgetBytes = 0;

    // A fresh budget for one call into libvorbisfile.
    void Arm()
    {
        const uint64_t forced = g_budgetOverride.load(std::memory_order_relaxed);
        bytesLeft = forced ? forced : budgetBytes;
        seeksLeft = 256 + bytesLeft / 4096;
    }
    bool Exhausted() const { return bytesLeft == 0 || seeksLeft == 0; }
};

namespace {

size_t ReadCallback(void* ptr, size_t size, size_t count, void* source)
{
    if (size == 0 || count == 0)
        return 0;
    auto* file = static_cast<cOggDecoder::File*>(source);
    const uint64_t wanted = std::min<uint64_t>(static_cast<uint64_t>(size) * count, file->bytesLeft);
    if (wanted == 0) {
        errno = EIO; // read as an error, not as the end of the file
        return 0;
    }
    uint32_t bytes = static_cast<uint32_t>(std::min<uint64_t>(wanted, UINT32_MAX));
    bytes -= static_cast<uint32_t>(bytes % size);
    const uint32_t got = file->stream->Read(ptr, bytes);
    file->bytesLeft -= got;
    if (got == 0 && bytes > 0)
        file->bytesLeft = file->bytesLeft > 0 ? file->bytesLeft - 1 : 0; // an empty read costs too
    return got / size;
}

// Positions may pass 2 GiB while a seek takes a signed 32-bit offset: large
// offsets from the start go in two steps.
int SeekCallback(void* source, ogg_int64_t offset, int whence)
{
    auto* file = static_cast<cOggDecoder::File*>(source);
    if (file->seeksLeft == 0)
        return -1;
    --file->seeksLeft;
    cStream* stream = file->stream;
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
    return static_cast<long>(static_cast<cOggDecoder::File*>(source)->stream->Seek(0, 1));
}

const ov_callbacks kCallbacks = {ReadCallback, SeekCallback, CloseCallback, TellCallback};

}

void cOggDecoder::SetWorkBudget(uint64_t bytes)
{
    g_budgetOverride = bytes;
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
    m_file->stream = source;
    const uint64_t size = source ? source->GetSize() : 0;
    m_file->budgetBytes = size * 8 + (1u << 20);
}

bool cOggDecoder::Open(std::string& why)
{
    // Only the stream's own bytes are looked at; nothing is decoded yet.
    if (!CheckVorbisSetupHeaders(*m_source, why))
        return false;
    m_file->Arm();
    const int result = ov_open_callbacks(m_file.get(), &m_file->vf, nullptr, 0, kCallbacks);
    if (result < 0) {
        why = m_file->Exhausted() ? "its pages cannot be searched" : "not a Vorbis stream (" + std::to_string(result) + ")";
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
        // The output has the first link's format throughout.
        const long links = ov_streams(&m_file->vf);
        for (long i = 1; i < links && why.empty(); ++i) {
            const vorbis_info* link = ov_info(&m_file->vf, static_cast<int>(i));
            if (!link || link->channels != info->channels || link->rate != info->rate)
                why = "link " + std::to_string(i + 1) + " of the chained file differs in channels or rate from the first";
        }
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
    File& file = *m_file;
    if (!file.open || file.broken) {
        cursor.atEnd = true;
        return 0;
    }
    OggVorbis_File* vf = &file.vf;
    bytes -= bytes % m_format.blockAlign;

    // Each call into libvorbisfile gets its own budget; one that runs out
    // refuses the file for good.
    auto giveUp = [&]() {
        file.broken = true;
        cursor.atEnd = true;
        LOG_WARNING("%s", "Ogg Vorbis sound refused: a seek or read in it does not end; it stays silent");
    };
    auto seek = [&](int64_t position) {
        file.Arm();
        const int r = ov_pcm_seek(vf, position);
        if (file.Exhausted())
            giveUp();
        return r == 0 && !file.broken;
    };

    // A reader that continues where the file stands needs no seek (seeking
    // costs a page search and a partial decode).
    if (ov_pcm_tell(vf) != cursor.position && !seek(cursor.position)) {
        if (file.broken)
            return 0;
        Rewind(cursor);
        if (!cursor.loop || !seek(cursor.position)) {
            cursor.atEnd = !cursor.loop || file.broken;
            return 0;
        }
    }

    auto* out = static_cast<char*>(dst);
    uint32_t total = 0;
    uint32_t sinceWrap = 0;
    bool wrapped = false;
    int section = 0;
    while (bytes > 0 && !cursor.atEnd) {
        file.Arm();
        long r = ov_read(vf, out, static_cast<int>(std::min<uint32_t>(bytes, INT_MAX)), 0, 2, 1, &section);
        if (file.Exhausted()) {
            giveUp();
            break;
        }
        if (r > 0) {
            // Links of another format never reach the output (the file is
            // refused when it has any; this guards what libvorbisfile finds
            // only while decoding).
            const vorbis_info* info = ov_info(vf, section);
            if (!info || info->channels != m_format.channels || info->rate != static_cast<long>(m_format.samplesPerSec))
                r = 0;
        }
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
        if (!seek(cursor.position))
            break;
        wrapped = true;
        sinceWrap = 0;
    }
    const ogg_int64_t tell = ov_pcm_tell(vf);
    if (tell >= 0)
        cursor.position = tell;
    return total;
}
