/*
 * Moves bytes between streams, memory and typed values. The base class builds whole-stream reads,
 * copies and positional reads from the virtual Read, Write and Seek; the memory stream replaces
 * them with direct buffer access, and the view turns its reads into ReadAt calls on its source.
 * The typed functions at the end sit on Read and Write alone. A reader that comes up short sets
 * the stream's failed flag, which stays set, so a caller can read several values and check once.
 * Element counts are compared with the bytes left before any container is sized.
 */
#include "engine/core/cStream.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>

#include "engine/core/cLog.h"

namespace {

// The base copy works in pieces of at most 1 MiB, so a large copy needs no buffer of its full
// size.
constexpr uint32_t kCopyChunk = 1048576;
constexpr uint32_t kWholeSource = 0xFFFFFFFFu;

// The bytes a copy of count bytes takes from the source: the whole source
// from its start (kWholeSource, the source rewound), or at most what is left.
uint32_t BytesToCopy(cStream& source, uint32_t count)
{
    if (count == kWholeSource) {
        source.Seek(0, 0);
        return source.GetSize();
    }
    return std::min(count, source.GetBytesLeft());
}

// The position a seek asks for, clamped to 0 .. size; computed wide so that no
// offset or size can overflow it.
uint32_t ClampedSeek(uint32_t position, uint32_t size, int32_t offset, int origin)
{
    // With position 10 and size 100, offset -20 from origin 1 gives -10 and ends at 0; offset 5
    // from origin 2 gives 105 and ends at 100.
    int64_t target;
    switch (origin) {
    case 0: target = offset; break;
    case 1: target = int64_t(position) + offset; break;
    case 2: target = int64_t(size) + offset; break;
    // An unknown origin leaves a position within the size where it is.
    default: target = position; break;
    }
    return uint32_t(std::clamp<int64_t>(target, 0, size));
}

// Moves a stream to an absolute position with 32-bit signed steps.
void SeekAbsolute(cStream& stream, uint32_t position)
{
    stream.Seek(0, 0);
    while (position > 0) {
        // One Seek moves at most 2147483647 bytes forward, so position 3000000000 takes two steps:
        // 2147483647, then 852516353.
        const uint32_t step = std::min<uint32_t>(position, uint32_t(std::numeric_limits<int32_t>::max()));
        stream.Seek(int32_t(step), 1);
        position -= step;
    }
}

} // namespace

// ---- cStream ----------------------------------------------------------------

cStream::~cStream() = default;

bool cStream::IsEof()
{
    return false;
}

uint8_t* cStream::ReadAll()
{
    const uint32_t n = GetSize();
    // The trailing () zeroes the array, which is what leaves the tail zero after a short read. For
    // n of 0, new still returns a non-null pointer.
    uint8_t* data = new uint8_t[n]();
    Seek(0, 0);
    uint32_t done = 0;
    while (done < n) {
        // Read may return less than asked before the end is reached, so only a count of 0 stops
        // the loop early.
        const uint32_t got = Read(data + done, n - done);
        if (got == 0)
            break;
        done += got;
    }
    return data;
}

void cStream::CopyFrom(cStream& source, uint32_t count)
{
    uint32_t n = BytesToCopy(source, count);
    if (n == 0)
        return;
    // The buffer is no larger than the copy needs: 300 bytes for a copy of 300.
    std::unique_ptr<uint8_t[]> chunk(new uint8_t[std::min(n, kCopyChunk)]);
    while (n > 0) {
        const uint32_t got = source.Read(chunk.get(), std::min(n, kCopyChunk));
        if (got == 0)
            break;
        const uint32_t written = Write(chunk.get(), got);
        n -= got;
        if (written < got)
            break; // this stream takes no more
    }
}

uint32_t cStream::ReadAt(uint64_t offset, void* buffer, uint32_t n)
{
    // Generic form for streams without positional reads: seek, read, seek back.
    const uint32_t size = GetSize();
    if (offset >= size || n == 0)
        return 0;
    // A seek by 0 from the position moves nothing and only reports where the stream stands.
    const uint32_t saved = Seek(0, 1);
    // The offset is below a 32-bit size here, so the cast loses nothing. Until the seek back, the
    // stream's own position is displaced, so this form must not overlap with other use of the same
    // stream.
    SeekAbsolute(*this, uint32_t(offset));
    const uint32_t got = Read(buffer, uint32_t(std::min<uint64_t>(n, size - offset)));
    SeekAbsolute(*this, saved);
    return got;
}

uint32_t cStream::GetBytesLeft()
{
    const uint32_t size = GetSize();
    const uint32_t position = Seek(0, 1);
    // The comparison keeps the unsigned subtraction from wrapping when the position lies past the
    // end.
    return position < size ? size - position : 0;
}

// ---- cMemoryStream ----------------------------------------------------------

cMemoryStream::cMemoryStream(cStream& source)
{
    LoadFrom(source);
}

cMemoryStream::cMemoryStream(const void* data, uint32_t size)
{
    if (size > 0) {
        Reserve(size);
        std::memcpy(m_buffer, data, size);
        m_size = size;
    }
}

cMemoryStream::cMemoryStream(const cMemoryStream& other)
    : cStream(other)
{
    if (other.m_size > 0) {
        // m_size is still 0 here, so Reserve does not copy from the null buffer. The copy gets
        // just the capacity its bytes need, not the spare room of the other stream.
        Reserve(other.m_size);
        std::memcpy(m_buffer, other.m_buffer, other.m_size);
    }
    m_size = other.m_size;
    m_position = other.m_position;
}

cMemoryStream::cMemoryStream(cMemoryStream&& other) noexcept
    : cStream(other)
    , m_buffer(std::exchange(other.m_buffer, nullptr))
    , m_capacity(std::exchange(other.m_capacity, 0))
    , m_position(std::exchange(other.m_position, 0))
    , m_size(std::exchange(other.m_size, 0))
{
}

cMemoryStream& cMemoryStream::operator=(const cMemoryStream& other)
{
    if (this != &other) {
        // The copy is made in full before anything here is released, so a failed allocation leaves
        // this stream with its old bytes.
        cMemoryStream copy(other);
        *this = std::move(copy);
    }
    return *this;
}

cMemoryStream& cMemoryStream::operator=(cMemoryStream&& other) noexcept
{
    // Without this test a self-move would free the buffer and then take over the emptied fields.
    if (this != &other) {
        Release();
        cStream::operator=(other);
        m_buffer = std::exchange(other.m_buffer, nullptr);
        m_capacity = std::exchange(other.m_capacity, 0);
        m_position = std::exchange(other.m_position, 0);
        m_size = std::exchange(other.m_size, 0);
    }
    return *this;
}

cMemoryStream::~cMemoryStream()
{
    Release();
}

void cMemoryStream::Release()
{
    // Deleting a null buffer is allowed, so this also works on an empty or moved-from stream. The
    // failed flag is left as it is.
    delete[] m_buffer;
    m_buffer = nullptr;
    m_capacity = 0;
    m_size = 0;
    m_position = 0;
}

// Makes room for n bytes. Capacity grows geometrically so that a stream written
// a few bytes at a time costs linear, not quadratic, time.
void cMemoryStream::Reserve(uint32_t n)
{
    if (n <= m_capacity)
        return;
    // With capacity 100, a request for 101 bytes gives 150, while a request for 400 gives exactly
    // 400. The sum is 64-bit so that large capacities do not wrap.
    uint64_t capacity = std::max<uint64_t>(n, uint64_t(m_capacity) + m_capacity / 2);
    capacity = std::min<uint64_t>(capacity, std::numeric_limits<uint32_t>::max());
    // The new block is allocated before the old one is freed, so the contents survive if new
    // throws. Bytes past m_size stay uninitialised; whoever raises m_size must fill them.
    uint8_t* buffer = new uint8_t[capacity];
    if (m_size > 0)
        std::memcpy(buffer, m_buffer, m_size);
    delete[] m_buffer;
    m_buffer = buffer;
    m_capacity = uint32_t(capacity);
}

void cMemoryStream::LoadFrom(cStream& source)
{
    // Loading a stream from itself must not reach SetSize(0), which would free the very bytes to
    // be read.
    if (&source == this) {
        Seek(0, 0);
        return;
    }
    source.Seek(0, 0);
    const uint32_t n = source.GetSize();
    // Room for the bytes, not zeroed first: the read fills it, and only
    // what it filled becomes the stream.
    SetSize(0);
    Reserve(n);
    m_size = n;
    uint32_t done = 0;
    while (done < n) {
        const uint32_t got = source.Read(m_buffer + done, n - done);
        if (got == 0)
            break;
        done += got;
    }
    if (done < n) {
        // The source delivered less than it announced: keep only real bytes.
        m_size = done;
        // The flag goes on this stream, not on the source, and an earlier failure is not cleared
        // by a complete load.
        SetFailed();
    }
    m_position = 0;
}

uint8_t* cMemoryStream::ReadAll()
{
    // The caller owns the result and frees it with delete[]; a zero-length array stands in when
    // there is no buffer. Ask for GetSize before this call, since the size is 0 afterwards.
    uint8_t* data = m_buffer ? m_buffer : new uint8_t[0];
    m_buffer = nullptr;
    m_capacity = 0;
    m_size = 0;
    m_position = 0;
    return data;
}

void cMemoryStream::SetSize(uint32_t n)
{
    if (n == 0) {
        Release();
        return;
    }
    // With capacity 1000, a size of 400 moves the bytes to a block of 400, while 600 keeps the old
    // block. The contents may be shorter than n even here, hence the smaller of the two sizes in
    // the copy.
    if (n < m_capacity / 2) {
        // Give memory back after a large shrink.
        uint8_t* buffer = new uint8_t[n];
        std::memcpy(buffer, m_buffer, std::min(m_size, n));
        delete[] m_buffer;
        m_buffer = buffer;
        m_capacity = n;
    } else {
        Reserve(n);
    }
    // The added range may hold uninitialised memory or bytes from before an earlier shrink, so it
    // has to be cleared.
    if (n > m_size)
        std::memset(m_buffer + m_size, 0, n - m_size);
    m_size = n;
    // Read and Write rely on the position never exceeding the size.
    if (m_position > n)
        m_position = n;
}

uint32_t cMemoryStream::Read(void* buffer, uint32_t n)
{
    // The position is at most the size in every state this class leaves behind, so the subtraction
    // cannot wrap.
    const uint32_t k = std::min(m_size - m_position, n);
    if (k > 0) {
        std::memcpy(buffer, m_buffer + m_position, k);
        m_position += k;
    }
    return k;
}

uint32_t cMemoryStream::Write(const void* buffer, uint32_t n)
{
    // Never past 4 GiB: the position and size are 32-bit.
    n = std::min(n, std::numeric_limits<uint32_t>::max() - m_position);
    if (n == 0)
        return 0;
    const uint32_t end = m_position + n;
    const uint8_t* bytes = static_cast<const uint8_t*>(buffer);
    // Because the position never lies past the size, a growing write starts at or before the old
    // end and leaves no unfilled gap. A write that stays inside the old size neither allocates nor
    // changes the size.
    if (end > m_size) {
        // The bytes may come from this very buffer, which growing moves.
        const bool inside = m_buffer && bytes >= m_buffer && bytes < m_buffer + m_size;
        const size_t at = inside ? size_t(bytes - m_buffer) : 0;
        Reserve(end);
        if (inside)
            bytes = m_buffer + at;
        m_size = end;
    }
    // The source bytes may overlap the target within this buffer, which memcpy does not allow.
    std::memmove(m_buffer + m_position, bytes, n);
    m_position = end;
    return n;
}

uint32_t cMemoryStream::Seek(int32_t offset, int origin)
{
    m_position = ClampedSeek(m_position, m_size, offset, origin);
    return m_position;
}

void cMemoryStream::CopyFrom(cStream& source, uint32_t count)
{
    if (&source == this) {
        // Copying a stream into itself: go through a snapshot of the bytes.
        cMemoryStream snapshot(*this);
        if (count != kWholeSource)
            snapshot.m_position = m_position;
        // The snapshot is a different object, so this call takes the normal path and goes only one
        // level deep.
        CopyFrom(snapshot, count);
        return;
    }
    uint32_t n = BytesToCopy(source, count);
    // Limits the copy so that m_position + n still fits 32 bits in the Reserve call.
    n = std::min(n, std::numeric_limits<uint32_t>::max() - m_position);
    if (n == 0)
        return;
    Reserve(m_position + n);
    uint32_t done = 0;
    while (done < n) {
        const uint32_t got = source.Read(m_buffer + m_position + done, n - done);
        if (got == 0)
            break;
        done += got;
    }
    // Only bytes that were really copied become part of the stream.
    m_position += done;
    // Copying into the middle must not shorten the stream: with size 100 and position 10, copying
    // 20 bytes gives position 30 and the size stays 100.
    m_size = std::max(m_size, m_position);
}

uint32_t cMemoryStream::ReadAt(uint64_t offset, void* buffer, uint32_t n)
{
    if (offset >= m_size)
        return 0;
    // offset is below m_size here, so the 64-bit difference cannot wrap, and the result is at most
    // n. No member is changed.
    const uint32_t k = uint32_t(std::min<uint64_t>(n, m_size - offset));
    if (k > 0)
        std::memcpy(buffer, m_buffer + offset, k);
    return k;
}

// ---- cMemoryViewStream ------------------------------------------------------

cMemoryViewStream::cMemoryViewStream(cStream* source, uint32_t baseOffset, uint32_t size)
    : m_source(source)
    , m_baseOffset(baseOffset)
    , m_size(source ? size : 0)
{
}

uint32_t cMemoryViewStream::Read(void* buffer, uint32_t n)
{
    const uint32_t k = std::min(n, m_size - m_position);
    // A view made with a null source has size 0, so it returns here and never uses m_source.
    if (k == 0)
        return 0;
    // The sum is 64-bit: base 4000000000 plus position 500000000 is 4500000000, which the source
    // sees as past its end instead of a wrapped, valid-looking offset.
    const uint32_t got = m_source->ReadAt(uint64_t(m_baseOffset) + m_position, buffer, k);
    // Keeps the position inside the window whatever count the source reports.
    m_position += std::min(got, k);
    return got;
}

uint32_t cMemoryViewStream::Seek(int32_t offset, int origin)
{
    m_position = ClampedSeek(m_position, m_size, offset, origin);
    return m_position;
}

uint32_t cMemoryViewStream::ReadAt(uint64_t offset, void* buffer, uint32_t n)
{
    if (offset >= m_size || n == 0)
        return 0;
    const uint32_t k = uint32_t(std::min<uint64_t>(n, m_size - offset));
    return m_source->ReadAt(uint64_t(m_baseOffset) + offset, buffer, k);
}

// ---- fixed-size values -----------------------------------------------------

namespace {

bool ReadBytes(cStream& stream, uint8_t* bytes, uint32_t n)
{
    // Bytes taken by a short read are not put back, so the stream stays positioned after them.
    if (stream.Read(bytes, n) == n)
        return true;
    stream.SetFailed();
    return false;
}

} // namespace

bool ReadUInt8(cStream& stream, uint8_t& value)
{
    uint8_t b = 0;
    const bool ok = ReadBytes(stream, &b, 1);
    value = ok ? b : 0;
    return ok;
}

bool ReadUInt16(cStream& stream, uint16_t& value)
{
    uint8_t b[2];
    const bool ok = ReadBytes(stream, b, 2);
    value = ok ? LoadLe16(b) : 0;
    return ok;
}

bool ReadUInt32(cStream& stream, uint32_t& value)
{
    uint8_t b[4];
    const bool ok = ReadBytes(stream, b, 4);
    value = ok ? LoadLe32(b) : 0;
    return ok;
}

bool ReadInt32(cStream& stream, int32_t& value)
{
    uint32_t v;
    const bool ok = ReadUInt32(stream, v);
    // v is 0 after a failed read, so no separate check is needed. The bits are kept: 0xFFFFFFFF
    // becomes -1.
    value = int32_t(v);
    return ok;
}

bool ReadFloat(cStream& stream, float& value)
{
    uint32_t v;
    const bool ok = ReadUInt32(stream, v);
    // Reinterprets the bits without converting the number: 0x3F800000 becomes 1.0.
    value = std::bit_cast<float>(v);
    return ok;
}

bool ReadBool(cStream& stream, bool& value)
{
    uint8_t v;
    const bool ok = ReadUInt8(stream, v);
    value = v != 0;
    return ok;
}

bool WriteUInt8(cStream& stream, uint8_t value)
{
    return stream.Write(&value, 1) == 1;
}

bool WriteUInt16(cStream& stream, uint16_t value)
{
    uint8_t b[2];
    StoreLe16(b, value);
    return stream.Write(b, 2) == 2;
}

bool WriteUInt32(cStream& stream, uint32_t value)
{
    uint8_t b[4];
    StoreLe32(b, value);
    return stream.Write(b, 4) == 4;
}

bool WriteInt32(cStream& stream, int32_t value)
{
    return WriteUInt32(stream, uint32_t(value));
}

bool WriteFloat(cStream& stream, float value)
{
    return WriteUInt32(stream, std::bit_cast<uint32_t>(value));
}

bool WriteBool(cStream& stream, bool value)
{
    return WriteUInt8(stream, value ? 1 : 0);
}

// ---- counts, strings, lists, maps --------------------------------------------

bool CountFits(uint32_t count, uint32_t minBytes, uint64_t bytesLeft)
{
    // The product is 64-bit because 1073741825 elements of 4 bytes make 4294967300, which would
    // wrap to 4 in 32 bits and pass. Counting a minimum of 0 as 1 keeps the count itself bounded
    // by the bytes left.
    return uint64_t(count) * std::max<uint32_t>(minBytes, 1) <= bytesLeft;
}

bool ReadCount(cStream& stream, uint32_t& count, uint32_t minBytes)
{
    if (!ReadUInt32(stream, count))
        return false;
    // The bytes left are asked for after the count was read, so its own 4 bytes are not included.
    if (!CountFits(count, minBytes, stream.GetBytesLeft())) {
        stream.SetFailed();
        count = 0;
        return false;
    }
    return true;
}

namespace {

// ReadCount for the pieces below, which log what they were reading.
bool ReadCountLogged(cStream& stream, uint32_t& count, uint32_t minBytes, const char* what)
{
    // Must be taken before the read moves the position; afterwards a missing count and an
    // oversized one both come back as 0.
    const bool countThere = stream.GetBytesLeft() >= 4;
    if (ReadCount(stream, count, minBytes))
        return true;
    if (countThere)
        LOG_ERROR("Corrupt %s in stream: the count needs more than the %u bytes left", what, stream.GetBytesLeft());
    else
        LOG_ERROR("Stream ends before the count of a %s", what);
    return false;
}

uint32_t CheckedCount(size_t n, const char* what)
{
    if (n > std::numeric_limits<uint32_t>::max()) {
        LOG_ERROR("A %s is too long to be written", what);
        return 0;
    }
    return uint32_t(n);
}

// A string of 8- or 16-bit units (a 32-bit unit count, then the units,
// little-endian), reporting whether it came whole; got counts the bytes read.
template <class Text>
bool ReadTextChecked(cStream& stream, Text& text, uint32_t& got, const char* what)
{
    constexpr uint32_t kUnit = sizeof(typename Text::value_type);
    text.clear();
    got = 0;
    uint32_t n;
    if (!ReadCountLogged(stream, n, kUnit, what))
        return false;
    if (n == 0)
        return true;
    text.resize(n);
    const uint32_t bytes = n * kUnit; // n * kUnit <= bytes left, so no overflow
    got = stream.Read(text.data(), bytes);
    if constexpr (kUnit == 2 && std::endian::native == std::endian::big) {
        // The units were read in file order, so a big-endian machine swaps each one: 0x3412
        // becomes 0x1234.
        for (auto& u : text)
            u = char16_t((u >> 8) | (u << 8));
    }
    if (got < bytes) {
        // The count was checked, so this happens only when the stream delivers less than its size
        // promised. Only whole units are kept: 5 bytes of a wide string leave 2 units, while got
        // stays 5.
        text.resize(got / kUnit);
        stream.SetFailed();
        return false;
    }
    return true;
}

bool ReadStringChecked(cStream& stream, std::string& text, uint32_t& got)
{
    return ReadTextChecked(stream, text, got, "string");
}

bool ReadWStringChecked(cStream& stream, std::u16string& text, uint32_t& got)
{
    return ReadTextChecked(stream, text, got, "wide string");
}

} // namespace

uint32_t ReadString(cStream& stream, std::string& text)
{
    uint32_t got;
    // The success result is dropped, so a caller tells a cut-off text, whose first part is kept,
    // from a whole one by HasFailed.
    ReadStringChecked(stream, text, got);
    return got;
}

uint32_t ReadWString(cStream& stream, std::u16string& text)
{
    uint32_t got;
    ReadWStringChecked(stream, text, got);
    return got;
}

uint32_t WriteString(cStream& stream, const std::string& text)
{
    // A text too long for the 32-bit count gets count 0 and is written as an empty string.
    const uint32_t n = CheckedCount(text.size(), "string");
    if (!WriteUInt32(stream, n))
        return 0;
    return 4 + (n > 0 ? stream.Write(text.data(), n) : 0);
}

uint32_t WriteWString(cStream& stream, const std::u16string& text)
{
    // Twice the unit count must fit 32 bits too.
    const uint32_t n = CheckedCount(text.size() > 0x7FFFFFFF ? size_t(-1) : text.size(), "wide string");
    if (!WriteUInt32(stream, n))
        return 0;
    if (n == 0)
        return 4;
    if constexpr (std::endian::native == std::endian::little) {
        // Units in memory already have the file's byte order here, so they go out directly; 3
        // units return 4 + 6 = 10.
        return 4 + stream.Write(text.data(), n * 2);
    } else {
        std::string bytes(size_t(n) * 2, '\0');
        for (uint32_t i = 0; i < n; ++i) {
            bytes[2 * i] = char(text[i] & 0xFF);
            bytes[2 * i + 1] = char(text[i] >> 8);
        }
        return 4 + stream.Write(bytes.data(), n * 2);
    }
}

void ReadStringVector(cStream& stream, std::vector<std::string>& list)
{
    list.clear();
    uint32_t count;
    // Every element takes at least its own 4-byte count.
    if (!ReadCountLogged(stream, count, 4, "string list"))
        return;
    // The check bounds this allocation: with 100 bytes left, at most 25 strings are created.
    list.resize(count);
    uint32_t got;
    for (std::string& text : list) {
        if (!ReadStringChecked(stream, text, got)) {
            // One broken element discards the whole list, so a caller gets all the strings or
            // none.
            list.clear();
            return;
        }
    }
}

void WriteStringVector(cStream& stream, const std::vector<std::string>& list)
{
    // A list of "ab" and an empty string takes 14 bytes: 4 for the list count, 4 + 2 for the first
    // and 4 for the second.
    WriteUInt32(stream, CheckedCount(list.size(), "string list"));
    for (const std::string& text : list)
        WriteString(stream, text);
}

void ReadStringWStringMap(cStream& stream, std::map<std::string, std::u16string>& map)
{
    map.clear();
    uint32_t count;
    // Every entry takes at least a key count and a value count.
    if (!ReadCountLogged(stream, count, 8, "string map"))
        return;
    std::string key;
    std::u16string value;
    uint32_t got;
    for (uint32_t i = 0; i < count; ++i) {
        // The key must be read first, as it precedes its value in the stream; when it fails, the
        // value is not attempted. Both readers clear their text first, so reusing the two
        // variables carries nothing over.
        if (!ReadStringChecked(stream, key, got) || !ReadWStringChecked(stream, value, got)) {
            map.clear();
            return;
        }
        map.emplace(key, value);
    }
}

void WriteStringWStringMap(cStream& stream, const std::map<std::string, std::u16string>& map)
{
    WriteUInt32(stream, CheckedCount(map.size(), "string map"));
    // std::map iterates in ascending key order, so equal maps produce the same bytes.
    for (const auto& [key, value] : map) {
        WriteString(stream, key);
        WriteWString(stream, value);
    }
}
