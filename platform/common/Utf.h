#pragma once
// UTF-8 <-> UTF-16 as the window system speaks it (typed text in, window
// titles out): characters beyond the 16-bit range as surrogate pairs,
// malformed input as U+FFFD. Plain C++, the one copy for the platform layer
// and the engine. (The engine's own text conversions, engine/core's
// StringFunctions, keep the file formats' 16-bit-only rules.)

#include <cstdint>
#include <string>

namespace platform {

// Decodes UTF-8 into UTF-16 units, at most capacity of them (never splits a
// surrogate pair); malformed bytes become U+FFFD. Returns the count written.
inline int Utf8ToUtf16Units(const char* utf8, char16_t* out, int capacity)
{
    if (!utf8 || !out || capacity <= 0)
        return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(utf8);
    int n = 0;
    while (*p) {
        char32_t cp = 0xFFFD;
        int len = 1;
        const unsigned char b0 = p[0];
        if (b0 < 0x80) {
            cp = b0;
        } else {
            int extra = 0;
            char32_t min = 0;
            if ((b0 & 0xE0) == 0xC0) { extra = 1; cp = b0 & 0x1F; min = 0x80; }
            else if ((b0 & 0xF0) == 0xE0) { extra = 2; cp = b0 & 0x0F; min = 0x800; }
            else if ((b0 & 0xF8) == 0xF0) { extra = 3; cp = b0 & 0x07; min = 0x10000; }
            bool ok = extra > 0;
            for (int i = 1; ok && i <= extra; ++i) {
                if ((p[i] & 0xC0) != 0x80)
                    ok = false; // also stops at the terminating zero
                else
                    cp = (cp << 6) | (p[i] & 0x3F);
            }
            if (ok && cp >= min && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF)) {
                len = extra + 1;
            } else {
                cp = 0xFFFD;
                len = 1;
            }
        }
        if (cp >= 0x10000) {
            if (n + 2 > capacity)
                break;
            cp -= 0x10000;
            out[n++] = static_cast<char16_t>(0xD800 + (cp >> 10));
            out[n++] = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            if (n + 1 > capacity)
                break;
            out[n++] = static_cast<char16_t>(cp);
        }
        p += len;
    }
    return n;
}

// UTF-16 to UTF-8, pairs as one four-byte sequence; an unpaired surrogate
// becomes U+FFFD.
inline std::string Utf16ToUtf8(const std::u16string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}
}
