#pragma once
// Text conversions and the small text and container helpers the whole engine
// shares. Narrow text is UTF-8 in std::string; wide text is UTF-16 units in
// std::u16string. Numbers are written and read in the C locale.

#include <algorithm>
#include <cstdint>
#include <list>
#include <string>
#include <type_traits>
#include <vector>

// ---- UTF-8 and UTF-16 ----

// Decodes the sequence at p (a zero-terminated text) into one 16-bit unit and
// returns the bytes used: 1, 2 or 3. A sequence that cannot give one unit (a
// four-byte lead, a stray continuation byte, or a sequence cut short by the
// terminating zero) gives U+FFFD and returns 0. Continuation bytes are not
// otherwise checked: only their low six bits are used. Never reads past the
// terminating zero.
int DecodeUtf8Char(const char* p, char16_t* out);
// Empties out, then appends one unit per sequence up to the end of the text
// (or its first zero byte). A sequence that used 0 bytes advances by one, so
// a four-byte character becomes four U+FFFD.
void DecodeUtf8(const std::string& utf8, std::u16string& out);
void Utf8ToWide(const std::string& utf8, std::u16string& out);
std::u16string ToWideString(const std::string& utf8);

// One to three bytes per unit; surrogates are encoded one by one, as any unit.
std::string EncodeUtf8(const std::u16string& text);
void WideToUtf8(const std::u16string& text, std::string& out);
std::string ToUtf8String(const std::u16string& text);

// ---- text ----

// Removes bytes 0 to 32 from both ends; bytes 128 to 255 are never removed.
void TrimString(std::string& text);
// The text with A-Z lowered; every other byte as it was.
std::string LowerAscii(std::string text);
// Replaces every occurrence of what with with, as if each search started
// again at the beginning of the text, so occurrences formed by a replacement
// are replaced too; the work is linear in the text and the replacements. An
// empty what changes nothing; when with contains what, one left-to-right
// pass is made (searching again would never end), and a text that keeps
// forming new occurrences stops after a bounded number of replacements.
void ReplaceAll(std::string& text, const std::string& what, const std::string& with);

// printf formatting into a caller's buffer of 256 characters; never more than 255.
void FormatString(char* buffer, const char* format, ...) __attribute__((format(printf, 2, 3)));
// "%i" of value.
void FormatInt(const int& value, std::string& out);
std::string IntToString(const int& value);
// "%f" of value (six decimals), always with a "." whatever the locale.
std::string FloatToString(float value);
// The leading number of text as atof reads it in the C locale; 0 without one.
float StringToFloat(const std::string& text);

// Reads up to twelve numbers ("%f %f ... %f", whitespace between) into the
// first three columns of the four rows, row by row (row 4 is the translation),
// sets the fourth column to 0, 0, 0, 1 and returns how many numbers were read.
// Elements for which no number was read keep their values.
int ParseMatrix4x3(const std::string& text, float (&out)[4][4]);
// Any matrix type with a float m[4][4] member.
template <class Matrix>
    requires requires(Matrix& x) { ParseMatrix4x3(std::string(), x.m); }
int ParseMatrix4x3(const std::string& text, Matrix& out)
{
    return ParseMatrix4x3(text, out.m);
}

// ---- containers of pointers ----

// The position of the first element equal to item, or -1.
template <class T>
int IndexOf(const std::vector<T>& items, const std::type_identity_t<T>& item)
{
    const auto it = std::find(items.begin(), items.end(), item);
    return it == items.end() ? -1 : int(it - items.begin());
}

// Removes the first element equal to item; false when there is none.
template <class T>
bool EraseValue(std::vector<T>& items, const std::type_identity_t<T>& item)
{
    const auto it = std::find(items.begin(), items.end(), item);
    if (it == items.end())
        return false;
    items.erase(it);
    return true;
}

// Removes the first element equal to value (later equal ones stay); false
// when there is none.
template <class T>
bool ListRemoveFirst(std::list<T*>& list, std::type_identity_t<T*> value)
{
    const auto it = std::find(list.begin(), list.end(), value);
    if (it == list.end())
        return false;
    list.erase(it);
    return true;
}

// Deletes the held object when p is another pointer, then holds p.
template <class T>
void ResetOwnedPointer(T*& slot, std::type_identity_t<T*> p)
{
    if (p != slot && slot != nullptr)
        delete slot;
    slot = p;
}
