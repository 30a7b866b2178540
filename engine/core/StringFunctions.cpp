#include "engine/core/StringFunctions.h"

#include <algorithm>
#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <limits>

#include "engine/core/cLog.h"
#include "platform/system/CNumbers.h"

// ---- UTF-8 and UTF-16 ----

int DecodeUtf8Char(const char* p, char16_t* out)
{
    const unsigned b0 = static_cast<unsigned char>(p[0]);
    if (b0 < 0x80) {
        *out = char16_t(b0);
        return 1;
    }
    if ((b0 & 0xE0) == 0xC0) {
        if (p[1] != 0) {
            *out = char16_t((b0 & 0x1F) << 6 | (static_cast<unsigned char>(p[1]) & 0x3F));
            return 2;
        }
    } else if ((b0 & 0xF0) == 0xE0) {
        // p[2] is looked at only when p[1] is not the terminator.
        if (p[1] != 0 && p[2] != 0) {
            *out = char16_t((b0 & 0x0F) << 12 | (static_cast<unsigned char>(p[1]) & 0x3F) << 6
                | (static_cast<unsigned char>(p[2]) & 0x3F));
            return 3;
        }
    }
    *out = u'\uFFFD';
    return 0;
}

void DecodeUtf8(const std::string& utf8, std::u16string& out)
{
    out.clear();
    out.reserve(utf8.size());
    const char* p = utf8.c_str();
    while (*p != 0) {
        char16_t unit;
        const int used = DecodeUtf8Char(p, &unit);
        out.push_back(unit);
        p += used > 0 ? used : 1;
    }
}

void Utf8ToWide(const std::string& utf8, std::u16string& out)
{
    DecodeUtf8(utf8, out);
}

std::u16string ToWideString(const std::string& utf8)
{
    std::u16string out;
    DecodeUtf8(utf8, out);
    return out;
}

std::string EncodeUtf8(const std::u16string& text)
{
    std::string out;
    out.reserve(text.size() * 3);
    for (const char16_t u : text) {
        if (u < 0x80) {
            out.push_back(char(u));
        } else if (u < 0x800) {
            out.push_back(char(0xC0 | u >> 6));
            out.push_back(char(0x80 | (u & 0x3F)));
        } else {
            out.push_back(char(0xE0 | u >> 12));
            out.push_back(char(0x80 | (u >> 6 & 0x3F)));
            out.push_back(char(0x80 | (u & 0x3F)));
        }
    }
    return out;
}

void WideToUtf8(const std::u16string& text, std::string& out)
{
    out = EncodeUtf8(text);
}

std::string ToUtf8String(const std::u16string& text)
{
    return EncodeUtf8(text);
}

// ---- text ----

void TrimString(std::string& text)
{
    size_t first = 0;
    while (first < text.size() && static_cast<unsigned char>(text[first]) <= 32)
        ++first;
    size_t last = text.size();
    while (last > first && static_cast<unsigned char>(text[last - 1]) <= 32)
        --last;
    text = text.substr(first, last - first);
}

std::string LowerAscii(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return text;
}

void ReplaceAll(std::string& text, const std::string& what, const std::string& with)
{
    const size_t first = what.empty() ? std::string::npos : text.find(what);
    if (first == std::string::npos)
        return;
    const size_t m = what.size();
    std::string out;
    out.reserve(text.size());
    if (with.find(what) != std::string::npos) {
        // One left-to-right pass: a replacement is never searched again.
        size_t from = 0;
        for (size_t pos = first; pos != std::string::npos; pos = text.find(what, from)) {
            out.append(text, from, pos - from);
            out += with;
            from = pos + m;
        }
        out.append(text, from, std::string::npos);
        text = std::move(out);
        return;
    }
    // The text is copied byte by byte into out, which never holds an
    // occurrence: the first occurrence of the whole text is then the one that
    // ends at the byte just copied, which is what searching again from the
    // start would find. It is cut off out, and the replacement goes back in
    // front of the bytes still to copy, where it may form new occurrences with
    // what comes before or after it. Every byte is copied once, and once more
    // per replacement that brings it back, so the work stays linear in the
    // text and the replacements instead of moving the rest of the text at
    // each one. Some pairs keep forming new occurrences forever ("ab" ->
    // "bbaa" on "aab"): stop once the replacements or the growth go far
    // beyond what any real text needs.
    const uint64_t n = std::min<uint64_t>(text.size(), 1u << 28);
    const uint64_t maxCount = 4 * n * (n + 1) + 1024;
    const uint64_t maxLength = (n + 1) * std::max<uint64_t>(with.size(), 1) * 4 + 4096;
    uint64_t count = 0;
    std::string again; // bytes to copy before the rest of the text, last first
    out.append(text, 0, first);
    size_t next = first;
    for (;;) {
        char c;
        if (!again.empty()) {
            c = again.back();
            again.pop_back();
        } else if (next < text.size()) {
            c = text[next++];
        } else {
            break;
        }
        out.push_back(c);
        if (c != what.back() || out.size() < m || out.compare(out.size() - m, m, what) != 0)
            continue;
        if (++count > maxCount || out.size() + again.size() + (text.size() - next) > maxLength) {
            LOG_ERROR("ReplaceAll stopped: the replacement keeps forming new matches");
            out.append(again.rbegin(), again.rend());
            break;
        }
        out.resize(out.size() - m);
        again.append(with.rbegin(), with.rend());
    }
    out.append(text, next, std::string::npos);
    text = std::move(out);
}

void FormatString(char* buffer, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, 256, format, args);
    va_end(args);
}

void FormatInt(const int& value, std::string& out)
{
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.assign(buffer, result.ptr);
}

std::string IntToString(const int& value)
{
    std::string out;
    FormatInt(value, out);
    return out;
}

std::string FloatToString(float value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, double(value), std::chars_format::fixed, 6);
    return std::string(buffer, result.ptr);
}

float StringToFloat(const std::string& text)
{
    return platform::CStrtof(text.c_str(), nullptr);
}

int ParseMatrix4x3(const std::string& text, float (&out)[4][4])
{
    // "%f" reads each number as strtof does; a number that cannot be read
    // ends the list.
    const char* p = text.c_str();
    int read = 0;
    for (; read < 12; ++read) {
        char* next = nullptr;
        const float value = platform::CStrtof(p, &next);
        if (next == p)
            break;
        out[read / 3][read % 3] = value;
        p = next;
    }
    out[0][3] = 0;
    out[1][3] = 0;
    out[2][3] = 0;
    out[3][3] = 1;
    return read;
}
