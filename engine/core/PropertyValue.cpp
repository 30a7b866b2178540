#include "engine/core/PropertyValue.h"

#include <cerrno>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>

#include "engine/core/StringFunctions.h"
#include "platform/system/CNumbers.h"

int PropertyTextToInt(const std::string& text)
{
    // atoi is strtol in base 10; a value beyond the int range is clamped.
    const long value = platform::CStrtol(text.c_str(), nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

float PropertyTextToFloat(const std::string& text)
{
    // atof is strtod; beyond the float range the value is clamped to the
    // largest finite float ("inf" itself stays infinite).
    const int saved = errno;
    errno = 0;
    double value = platform::CStrtod(text.c_str(), nullptr);
    if (errno == ERANGE && std::isinf(value))
        value = value > 0 ? static_cast<double>(FLT_MAX) : -static_cast<double>(FLT_MAX);
    errno = saved;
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
