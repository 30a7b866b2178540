#include "engine/archiver/cZlibArchiver.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <limits>

#include "engine/archiver/ArchiverBytes.h"
#include "engine/core/cLog.h"
#include "engine/core/cStream.h"

namespace {

constexpr uint32_t kMaxStream = std::numeric_limits<uint32_t>::max();

// Deflate cannot expand data by more than about 1032 to 1 (a 258-byte match
// costs at least two bits), so a declared size beyond this is a lie.
constexpr uint64_t kMaxRatio = 1032;
constexpr uint64_t kRatioSlack = 1024;

// The first output room: see Uncompress.
constexpr uint64_t kFirstRoomRatio = 16;
constexpr uint64_t kFirstRoomMin = 4u << 20;

void LogCompressFailed()
{
    cLog::GetInstance()->Print(cLog::Error, "cZlibArchiver", 15, "%s", "zlib compression failed");
}

void LogUncompressFailed()
{
    cLog::GetInstance()->Print(cLog::Error, "cZlibArchiver", 31, "%s", "zlib uncompression failed");
}

} // namespace

bool cZlibArchiver::Compress(cStream& in, cMemoryStream& out)
{
    cWholeStreamBytes bytes(in);
    const uint32_t start = out.GetPosition();
    // Room for zlib's worst case, so that incompressible data never fails.
    const uint64_t room = compressBound(bytes.size());
    if (uint64_t(start) + 4 + room > kMaxStream) {
        LogCompressFailed();
        return false;
    }
    out.SetSize(uint32_t(start + 4 + room));
    uint8_t* base = out.GetBuffer() + start;
    StoreLe32(base, bytes.size());
    uLongf packed = uLongf(room);
    static const uint8_t kNothing = 0;
    const Bytef* source = bytes.size() ? bytes.data() : &kNothing;
    if (compress(base + 4, &packed, source, bytes.size()) != Z_OK) {
        out.SetSize(start);
        LogCompressFailed();
        return false;
    }
    out.SetSize(uint32_t(start + 4 + packed));
    out.Seek(0, 2);
    return true;
}

namespace {

// libdeflate decoders hold state for one call at a time: one per thread.
struct ThreadDecoder {
    libdeflate_decompressor* decoder = libdeflate_alloc_decompressor();
    ~ThreadDecoder()
    {
        if (decoder)
            libdeflate_free_decompressor(decoder);
    }
};

libdeflate_decompressor* DecoderOfThisThread()
{
    thread_local ThreadDecoder mine;
    return mine.decoder;
}

enum class WholeResult { Inflated, Failed, Refused };

// Inflates the whole zlib stream in one call into out at start: exactly
// declared bytes, Adler-32 checked. The output room starts where the
// streaming reader's would and doubles only while the stream really yields
// more, so a lying size field costs no more memory here than there.
// Refused (with the reason) when libdeflate cannot judge the block: zlib
// then decides.
WholeResult InflateWhole(const uint8_t* packed, uint32_t packedSize, uint32_t declared, uint32_t firstRoom,
                         cMemoryStream& out, uint32_t start, const char*& reason)
{
    libdeflate_decompressor* decoder = DecoderOfThisThread();
    if (!decoder) {
        reason = "no decoder could be made";
        return WholeResult::Refused;
    }
    uint32_t room = std::min(declared, firstRoom);
    for (;;) {
        out.SetSize(start + room);
        uint8_t nothing = 0;
        uint8_t* to = room ? out.GetBuffer() + start : &nothing;
        size_t got = 0;
        const libdeflate_result result = libdeflate_zlib_decompress(decoder, packed, packedSize, to, room, &got);
        if (result == LIBDEFLATE_SUCCESS)
            return got == declared ? WholeResult::Inflated : WholeResult::Failed;
        if (result == LIBDEFLATE_INSUFFICIENT_SPACE) {
            if (room == declared)
                return WholeResult::Failed; // more bytes than declared
            room = uint32_t(std::min<uint64_t>(declared, uint64_t(room) * 2));
            continue;
        }
        reason = result == LIBDEFLATE_BAD_DATA ? "bad data" : "unexpected result";
        return WholeResult::Refused;
    }
}

// zlib's streaming inflate into out at start; the output grows with the
// bytes actually inflated. True when the stream is whole, its Adler-32
// matches and it holds exactly declared bytes.
bool InflateStreaming(const uint8_t* packed, uint32_t packedSize, uint32_t declared, uint32_t firstRoom,
                      cMemoryStream& out, uint32_t start)
{
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK)
        return false;
    zs.next_in = const_cast<Bytef*>(packed);
    zs.avail_in = packedSize;

    // One byte of room beyond the declared size lets a stream that holds more
    // than it declared show itself instead of passing as complete.
    const uint64_t full = uint64_t(declared) + 1;
    uint64_t room = std::min<uint64_t>(full, firstRoom);
    out.SetSize(uint32_t(start + room));
    bool ok = false;
    for (;;) {
        zs.next_out = out.GetBuffer() + start + zs.total_out;
        zs.avail_out = uInt(room - zs.total_out);
        const int result = inflate(&zs, Z_NO_FLUSH);
        if (result == Z_STREAM_END) {
            ok = zs.total_out == declared;
            break;
        }
        if (result != Z_OK && result != Z_BUF_ERROR)
            break; // corrupt data or no memory
        if (zs.avail_out != 0 || room == full)
            break; // input used up before the end, or more output than declared
        room = std::min(full, room * 2);
        out.SetSize(uint32_t(start + room));
    }
    inflateEnd(&zs);
    return ok;
}

} // namespace

bool cZlibArchiver::Uncompress(cStream& in, cMemoryStream& out)
{
    cWholeStreamBytes bytes(in);
    if (bytes.size() < 4) {
        LogUncompressFailed();
        return false;
    }
    const uint8_t* b = bytes.data();
    const uint32_t declared = LoadLe32(b);
    const uint32_t packedSize = bytes.size() - 4;
    const uint32_t start = out.GetPosition();
    if (uint64_t(declared) > uint64_t(packedSize) * kMaxRatio + kRatioSlack ||
        uint64_t(start) + declared + 1 > kMaxStream) {
        LogUncompressFailed();
        return false;
    }
    // The first output room: the whole declared size when it is plausible for
    // an ordinary block, otherwise a multiple of the input.
    const uint32_t firstRoom = uint32_t(std::min<uint64_t>(
        uint64_t(declared) + 1, std::max(uint64_t(packedSize) * kFirstRoomRatio, kFirstRoomMin)));

    const char* refusal = nullptr;
    WholeResult whole = InflateWhole(b + 4, packedSize, declared, firstRoom, out, start, refusal);
    bool ok = whole == WholeResult::Inflated;
    if (whole == WholeResult::Refused) {
        ok = InflateStreaming(b + 4, packedSize, declared, firstRoom, out, start);
        if (ok)
            LOG_WARNING("A Zlib block of %u bytes that libdeflate refused (%s) was inflated by zlib", declared,
                        refusal);
    }
    if (!ok) {
        out.SetSize(start);
        LogUncompressFailed();
        return false;
    }
    out.SetSize(start + declared);
    out.Seek(0, 2);
    return true;
}
