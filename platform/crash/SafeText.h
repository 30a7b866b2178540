#pragma once
// Text built in a caller-owned fixed buffer, without allocation, locks or the
// C library's formatted output, so that a crash report can be composed inside
// a signal handler. Every piece is cut to the room that is left; the text is
// always NUL-terminated.

#include <cstddef>
#include <cstdint>

namespace platform {

class SafeText {
public:
    SafeText(char* buffer, size_t capacity) : m_buffer(buffer), m_capacity(capacity)
    {
        if (m_capacity)
            m_buffer[0] = 0;
    }

    void Clear()
    {
        m_size = 0;
        if (m_capacity)
            m_buffer[0] = 0;
    }

    const char* c_str() const { return m_capacity ? m_buffer : ""; }
    size_t size() const { return m_size; }
    // Characters that still fit (not counting the terminating NUL).
    size_t Room() const { return m_capacity ? m_capacity - 1 - m_size : 0; }

    // Appends at most n characters of s (stops at a NUL); false when cut.
    bool Append(const char* s, size_t n)
    {
        if (!s)
            return true;
        size_t i = 0;
        for (; i < n && s[i]; ++i) {
            if (!Room()) {
                Terminate();
                return false;
            }
            m_buffer[m_size++] = s[i];
        }
        Terminate();
        return true;
    }
    bool Append(const char* s) { return Append(s, SIZE_MAX); }
    bool AppendChar(char c)
    {
        char s[2] = {c, 0};
        return Append(s, 1);
    }
    bool AppendRepeated(char c, int count)
    {
        for (int i = 0; i < count; ++i)
            if (!AppendChar(c))
                return false;
        return true;
    }

    // Upper-case hexadecimal, zero-padded to at least `digits` digits (like "%0*llX").
    bool AppendHex(uint64_t value, int digits)
    {
        char tmp[17];
        int n = 0;
        do {
            tmp[n++] = "0123456789ABCDEF"[value & 15];
            value >>= 4;
        } while (value && n < 16);
        return AppendDigits(tmp, n, digits, false);
    }

    // Decimal, zero-padded to at least `digits` digits (like "%0*lld").
    bool AppendDec(int64_t value, int digits)
    {
        bool negative = value < 0;
        uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
        char tmp[21];
        int n = 0;
        do {
            tmp[n++] = static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude && n < 20);
        return AppendDigits(tmp, n, digits, negative);
    }

private:
    void Terminate()
    {
        if (m_capacity)
            m_buffer[m_size] = 0;
    }
    // tmp holds the digits in reverse order.
    bool AppendDigits(const char* tmp, int n, int digits, bool negative)
    {
        if (negative && !AppendChar('-'))
            return false;
        for (int i = n; i < digits; ++i)
            if (!AppendChar('0'))
                return false;
        while (n > 0)
            if (!AppendChar(tmp[--n]))
                return false;
        return true;
    }

    char* m_buffer;
    size_t m_capacity;
    size_t m_size = 0;
};

namespace detail {
template <size_t N>
struct SafeTextStorage {
    char storage[N];
};
}

// A SafeText with its own storage of N bytes (N - 1 characters).
template <size_t N>
class SafeTextBuffer : private detail::SafeTextStorage<N>, public SafeText {
public:
    SafeTextBuffer() : SafeText(this->storage, N) {}
    SafeTextBuffer(const SafeTextBuffer&) = delete;
    SafeTextBuffer& operator=(const SafeTextBuffer&) = delete;
};

// Copies src into dst (capacity bytes), cut to fit and always terminated.
inline void SafeCopy(char* dst, size_t capacity, const char* src)
{
    SafeText t(dst, capacity);
    t.Append(src);
}

inline size_t SafeLength(const char* s)
{
    size_t n = 0;
    if (s)
        while (s[n])
            ++n;
    return n;
}

inline bool SafeStartsWith(const char* s, const char* prefix)
{
    if (!s || !prefix)
        return false;
    while (*prefix)
        if (*s++ != *prefix++)
            return false;
    return true;
}

inline bool SafeEqual(const char* a, const char* b)
{
    if (!a || !b)
        return a == b;
    while (*a && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

// The part of a path after its last "/".
inline const char* SafeBaseName(const char* path)
{
    if (!path)
        return "";
    const char* name = path;
    for (const char* p = path; *p; ++p)
        if (*p == '/')
            name = p + 1;
    return name;
}

} // namespace platform
