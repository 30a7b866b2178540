#include "engine/core/PropertyValue.h"

#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>

#include "engine/core/StringFunctions.h"

namespace {

// The blanks atoi and atof skip (isspace in the C locale).
bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool StartsWithHexPrefix(const char* p, const char* end)
{
    return end - p >= 3 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && IsHexDigit(p[2]);
}

// For a number text too large or too small for a double: true when it is too
// small. The leading digit's place plus the exponent gives the magnitude's sign.
bool IsTinyNumber(const char* p, const char* end, bool hex)
{
    auto isDigit = [hex](char c) { return hex ? IsHexDigit(c) : (c >= '0' && c <= '9'); };
    int64_t place = 0;
    bool seenPoint = false;
    bool seenDigit = false;
    for (; p < end && (isDigit(*p) || *p == '.'); ++p) {
        if (*p == '.') {
            seenPoint = true;
        } else if (*p == '0' && !seenDigit) {
            if (seenPoint)
                --place;
        } else {
            seenDigit = true;
            if (!seenPoint && place < INT32_MAX)
                ++place;
        }
    }
    int64_t exponent = 0;
    if (p < end && (hex ? (*p == 'p' || *p == 'P') : (*p == 'e' || *p == 'E'))) {
        ++p;
        bool negative = false;
        if (p < end && (*p == '+' || *p == '-'))
            negative = *(p++) == '-';
        for (; p < end && *p >= '0' && *p <= '9'; ++p)
            if (exponent < INT32_MAX)
                exponent = exponent * 10 + (*p - '0');
        if (negative)
            exponent = -exponent;
    }
    return place + exponent <= 0;
}

} // namespace

int PropertyTextToInt(const std::string& text)
{
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end && IsSpace(*p))
        ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    // Accumulated as a negative number, whose range is one larger, then clamped.
    int64_t value = 0;
    for (; p < end && *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 - (*p - '0');
        if (value < static_cast<int64_t>(INT_MIN) - 1)
            value = static_cast<int64_t>(INT_MIN) - 1;
    }
    if (!negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

float PropertyTextToFloat(const std::string& text)
{
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end && IsSpace(*p))
        ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    const bool hex = StartsWithHexPrefix(p, end);
    if (hex)
        p += 2;
    double value = 0;
    const std::from_chars_result result =
        std::from_chars(p, end, value, hex ? std::chars_format::hex : std::chars_format::general);
    if (result.ec == std::errc::invalid_argument)
        return negative ? -0.0f : 0.0f;
    if (result.ec == std::errc::result_out_of_range)
        value = IsTinyNumber(p, result.ptr, hex) ? 0.0 : static_cast<double>(FLT_MAX);
    if (negative)
        value = -value;
    if (std::isfinite(value)) {
        if (value > FLT_MAX)
            return FLT_MAX;
        if (value < -FLT_MAX)
            return -FLT_MAX;
    }
    return static_cast<float>(value);
}

bool PropertyTextToBool(const std::string& text)
{
    return text == "1" || text == "true";
}

std::string PropertyIntToText(int value)
{
    char buffer[16];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string PropertyFloatToText(float value)
{
    // FLT_MAX in fixed notation is 39 digits before the point.
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value), std::chars_format::fixed, 6);
    return std::string(buffer, result.ptr);
}

std::string PropertyBoolToText(bool value)
{
    return value ? "true" : "false";
}

template <>
std::u16string PropertyValueAccessor<std::u16string>::FromText(const std::string& text)
{
    return ToWideString(text);
}

template <>
std::string PropertyValueAccessor<std::u16string>::ToText(const std::u16string& value)
{
    return ToUtf8String(value);
}
