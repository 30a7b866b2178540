#include "engine/archiver/cZlibArchiver.h"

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

// The first output room: the whole declared size when it is plausible for an
// ordinary block, otherwise a multiple of the input; it grows as real bytes
// come out.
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

    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) {
        LogUncompressFailed();
        return false;
    }
    zs.next_in = const_cast<Bytef*>(b + 4);
    zs.avail_in = packedSize;

    // One byte of room beyond the declared size lets a stream that holds more
    // than it declared show itself instead of passing as complete.
    const uint64_t full = uint64_t(declared) + 1;
    uint64_t room = std::min(full, std::max(uint64_t(packedSize) * kFirstRoomRatio, kFirstRoomMin));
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
    if (!ok) {
        out.SetSize(start);
        LogUncompressFailed();
        return false;
    }
    out.SetSize(start + declared);
    out.Seek(0, 2);
    return true;
}
