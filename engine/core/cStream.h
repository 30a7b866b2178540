#pragma once
// Random-access byte streams: every file format of the program is read and
// written through these. Positions and sizes are unsigned 32-bit values.
//
// Layout of the shared pieces (all integers little-endian):
//   32-bit integer or float   4 bytes (IEEE single precision for floats)
//   bool                      1 byte, 0 or 1
//   string                    uint32 N, then N bytes of UTF-8, no terminator
//   wide string               uint32 N, then N UTF-16 units, no terminator
//   string list               uint32 count, then count strings
//   string to wide string map uint32 count, then count (key, value) pairs in
//                             ascending key order

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/common/ByteOrder.h"

class cStream {
public:
    cStream() = default;
    cStream(const cStream&) = default;
    cStream& operator=(const cStream&) = default;

    // The position is at the end; the base says false.
    virtual bool IsEof();
    virtual uint32_t GetSize() = 0;
    // A new array (free it with delete[]) holding the whole stream; never null.
    // Bytes a short read could not fill are zero.
    virtual uint8_t* ReadAll();
    virtual ~cStream();
    virtual void SetSize(uint32_t n) = 0;
    // Reads up to n bytes at the position and advances it; returns the count read.
    virtual uint32_t Read(void* buffer, uint32_t n) = 0;
    // Writes n bytes at the position and advances it; returns the count written.
    virtual uint32_t Write(const void* buffer, uint32_t n) = 0;
    // origin 0 from the start, 1 from the position, 2 from the end; returns the
    // new position (Seek(0, 1) tells the position).
    virtual uint32_t Seek(int32_t offset, int origin) = 0;
    // Copies bytes from source to this stream's position. count 0xFFFFFFFF
    // copies the whole source from its start; otherwise at most what is left
    // in the source after its position.
    virtual void CopyFrom(cStream& source, uint32_t count);
    // Reads up to n bytes at an absolute offset without moving this stream's
    // position. Streams that can (memory, file) do it without any shared
    // state, so several views may read one source from several threads.
    virtual uint32_t ReadAt(uint64_t offset, void* buffer, uint32_t n);

    // Bytes from the position to the end (0 when the position is past it).
    uint32_t GetBytesLeft();

    // Set by the typed readers below when the data is corrupt or ends early;
    // stays set until cleared.
    bool HasFailed() const { return m_failed; }
    void SetFailed() { m_failed = true; }
    void ClearFailed() { m_failed = false; }

private:
    bool m_failed = false;
};

// A growable buffer owned by the stream.
class cMemoryStream : public cStream {
public:
    cMemoryStream() = default;
    // Reads the whole source from its start; the position is 0.
    explicit cMemoryStream(cStream& source);
    // A copy of the bytes; the position is 0.
    cMemoryStream(const void* data, uint32_t size);
    cMemoryStream(const cMemoryStream& other);
    cMemoryStream(cMemoryStream&& other) noexcept;
    cMemoryStream& operator=(const cMemoryStream& other);
    cMemoryStream& operator=(cMemoryStream&& other) noexcept;
    ~cMemoryStream() override;

    // Replaces the contents with the whole source; the position is 0.
    void LoadFrom(cStream& source);

    bool IsEof() override { return m_position == m_size; }
    uint32_t GetSize() override { return m_size; }
    // Hands over the buffer and leaves the stream empty.
    uint8_t* ReadAll() override;
    // New bytes are zero; a position beyond n becomes n.
    void SetSize(uint32_t n) override;
    uint32_t Read(void* buffer, uint32_t n) override;
    // Grows the stream when the bytes go past the end; a write that would
    // pass 4 GiB writes only what fits and returns that count.
    uint32_t Write(const void* buffer, uint32_t n) override;
    // Clamped to 0 .. size.
    uint32_t Seek(int32_t offset, int origin) override;
    // Reads straight into the buffer at the position; the size grows only as
    // far as the bytes actually copied reach.
    void CopyFrom(cStream& source, uint32_t count) override;
    uint32_t ReadAt(uint64_t offset, void* buffer, uint32_t n) override;

    // The bytes, GetSize() of them (null when empty).
    const uint8_t* GetBuffer() const { return m_buffer; }
    uint8_t* GetBuffer() { return m_buffer; }
    uint32_t GetPosition() const { return m_position; }

private:
    void Reserve(uint32_t n);
    void Release();

    uint8_t* m_buffer = nullptr;
    uint32_t m_capacity = 0;
    uint32_t m_position = 0;
    uint32_t m_size = 0;
};

// A read-only window onto part of another stream (pack entries, sounds). The
// source is not owned and must outlive the view. Reads go through the source's
// ReadAt, so views never share or move the source's position.
class cMemoryViewStream : public cStream {
public:
    cMemoryViewStream(cStream* source, uint32_t baseOffset, uint32_t size);

    bool IsEof() override { return m_position == m_size; }
    uint32_t GetSize() override { return m_size; }
    // Does nothing: views are read-only.
    void SetSize(uint32_t) override {}
    // At most the window's rest; the source's own end may limit it further.
    uint32_t Read(void* buffer, uint32_t n) override;
    // Writes nothing.
    uint32_t Write(const void*, uint32_t) override { return 0; }
    // Clamped to 0 .. size.
    uint32_t Seek(int32_t offset, int origin) override;
    uint32_t ReadAt(uint64_t offset, void* buffer, uint32_t n) override;

    cStream* GetSource() const { return m_source; }
    uint32_t GetBaseOffset() const { return m_baseOffset; }

private:
    cStream* m_source;
    uint32_t m_baseOffset;
    uint32_t m_position = 0;
    uint32_t m_size;
};

// Counts of the elements that follow in a stream. Every element takes at
// least minBytes bytes (0 counts as 1), so a count whose elements cannot all
// be in the bytes left is corrupt and is refused before anything is sized to
// it. Every reader of a count checks it with these.
bool CountFits(uint32_t count, uint32_t minBytes, uint64_t bytesLeft);
// Reads a 32-bit count and checks it against the bytes left. A count that
// cannot be read, or whose elements do not fit, marks the stream failed and
// reads as 0 (false). Logs nothing: the caller knows what was counted.
bool ReadCount(cStream& stream, uint32_t& count, uint32_t minBytes);

// Strings, lists and maps. A count larger than the bytes left in the stream
// (corrupt data) is refused before anything is allocated: the value comes back
// empty and the stream is marked failed. A count that cannot be read at all
// counts as 0 and marks the stream failed.

// Returns the bytes read for the text (0 for an empty or refused text).
uint32_t ReadString(cStream& stream, std::string& text);
// Returns the bytes read for the units (2 per unit).
uint32_t ReadWString(cStream& stream, std::u16string& text);
// Returns the bytes written, count included.
uint32_t WriteString(cStream& stream, const std::string& text);
uint32_t WriteWString(cStream& stream, const std::u16string& text);

void ReadStringVector(cStream& stream, std::vector<std::string>& list);
void WriteStringVector(cStream& stream, const std::vector<std::string>& list);

// A key that appears twice keeps its first value.
void ReadStringWStringMap(cStream& stream, std::map<std::string, std::u16string>& map);
void WriteStringWStringMap(cStream& stream, const std::map<std::string, std::u16string>& map);

// Fixed-size values. The readers return false (value 0, stream marked failed)
// when the stream ends before the whole value.
bool ReadUInt8(cStream& stream, uint8_t& value);
bool ReadUInt16(cStream& stream, uint16_t& value);
bool ReadUInt32(cStream& stream, uint32_t& value);
bool ReadInt32(cStream& stream, int32_t& value);
bool ReadFloat(cStream& stream, float& value);
// Any non-zero byte reads as true.
bool ReadBool(cStream& stream, bool& value);
// The writers return whether the whole value was written.
bool WriteUInt8(cStream& stream, uint8_t value);
bool WriteUInt16(cStream& stream, uint16_t value);
bool WriteUInt32(cStream& stream, uint32_t value);
bool WriteInt32(cStream& stream, int32_t value);
bool WriteFloat(cStream& stream, float value);
bool WriteBool(cStream& stream, bool value);

// Little-endian values in byte buffers (headers and indexes built in
// memory): the one copy in platform/common, for every reader and writer.
using platform::LoadLe16;
using platform::LoadLe32;
using platform::StoreLe16;
using platform::StoreLe32;
