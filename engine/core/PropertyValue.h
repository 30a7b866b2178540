#pragma once
// Named values read and written as text. A PropertyValue turns text into the
// real value and back: it stores the text itself, or it is bound to a
// variable of a service, or it calls a getter and a setter of an object.
//
// Numbers use the C locale whatever the user's locale: ints are decimal text,
// floats "%f" (0.5 is "0.500000"), bools "true"/"false" (exactly "1" or
// exactly "true" reads as true, anything else as false).

#include <string>

#include "engine/core/cDelegate.h"
#include "engine/core/cSharedPtr.h"

// Text conversions shared by the value kinds.
//
// Like atoi: leading blanks, an optional sign and decimal digits, stopping at
// the first other character (0 when there are none). A value beyond the int
// range is clamped to INT_MIN or INT_MAX.
int PropertyTextToInt(const std::string& text);
// Like atof in the C locale (decimal and hexadecimal forms, "inf", "nan");
// a finite value beyond the float range is clamped to -FLT_MAX or FLT_MAX.
float PropertyTextToFloat(const std::string& text);
// True only for exactly "1" or exactly "true".
bool PropertyTextToBool(const std::string& text);
std::string PropertyIntToText(int value);
std::string PropertyFloatToText(float value);
std::string PropertyBoolToText(bool value);

class PropertyValue {
public:
    virtual ~PropertyValue() = default;
    // Takes a new value given as text.
    virtual void Set(const std::string& text) = 0;
    // Writes the current value as text into text.
    virtual void Get(std::string& text) = 0;
};

// Keeps the text itself.
class PropertyValueStore : public PropertyValue {
public:
    explicit PropertyValueStore(const std::string& text = std::string()) : m_text(text) {}
    void Set(const std::string& text) override { m_text = text; }
    void Get(std::string& text) override { text = m_text; }

private:
    std::string m_text;
};

// Bound to a variable (int, bool or float) that the caller keeps alive as
// long as the value object. Without a variable (null) it reads as zero and
// ignores Set.
template <class T>
class PropertyValueModifier;

template <>
class PropertyValueModifier<int> : public PropertyValue {
public:
    explicit PropertyValueModifier(int* variable) : m_variable(variable) {}
    void Set(const std::string& text) override
    {
        if (m_variable)
            *m_variable = PropertyTextToInt(text);
    }
    void Get(std::string& text) override { text = PropertyIntToText(m_variable ? *m_variable : int()); }

private:
    int* m_variable;
};

template <>
class PropertyValueModifier<bool> : public PropertyValue {
public:
    explicit PropertyValueModifier(bool* variable) : m_variable(variable) {}
    void Set(const std::string& text) override
    {
        if (m_variable)
            *m_variable = PropertyTextToBool(text);
    }
    void Get(std::string& text) override { text = PropertyBoolToText(m_variable ? *m_variable : bool()); }

private:
    bool* m_variable;
};

template <>
class PropertyValueModifier<float> : public PropertyValue {
public:
    explicit PropertyValueModifier(float* variable) : m_variable(variable) {}
    void Set(const std::string& text) override
    {
        if (m_variable)
            *m_variable = PropertyTextToFloat(text);
    }
    void Get(std::string& text) override { text = PropertyFloatToText(m_variable ? *m_variable : float()); }

private:
    float* m_variable;
};

// Calls a getter and a setter; both take a pointer to the value. Either
// handle may be empty: a missing setter ignores Set, and a missing getter
// makes Get give the zero value ("", "0", "false", "0.000000").
template <class T>
class PropertyValueAccessor : public PropertyValue {
public:
    using Handler = cSharedPtr<cDelegate<T*>>;

    PropertyValueAccessor(const Handler& getter, const Handler& setter) : m_getter(getter), m_setter(setter) {}
    ~PropertyValueAccessor() override
    {
        m_setter.Reset();
        m_getter.Reset();
    }

    void Set(const std::string& text) override
    {
        if (m_setter.IsEmpty())
            return;
        T value = FromText(text);
        m_setter->Invoke(&value);
    }
    void Get(std::string& text) override
    {
        T value{};
        if (!m_getter.IsEmpty())
            m_getter->Invoke(&value);
        text = ToText(value);
    }

private:
    static T FromText(const std::string& text);
    static std::string ToText(const T& value);

    Handler m_getter;
    Handler m_setter;
};

template <>
inline std::string PropertyValueAccessor<std::string>::FromText(const std::string& text) { return text; }
template <>
inline std::string PropertyValueAccessor<std::string>::ToText(const std::string& value) { return value; }
template <>
inline int PropertyValueAccessor<int>::FromText(const std::string& text) { return PropertyTextToInt(text); }
template <>
inline std::string PropertyValueAccessor<int>::ToText(const int& value) { return PropertyIntToText(value); }
template <>
inline bool PropertyValueAccessor<bool>::FromText(const std::string& text) { return PropertyTextToBool(text); }
template <>
inline std::string PropertyValueAccessor<bool>::ToText(const bool& value) { return PropertyBoolToText(value); }
template <>
inline float PropertyValueAccessor<float>::FromText(const std::string& text) { return PropertyTextToFloat(text); }
template <>
inline std::string PropertyValueAccessor<float>::ToText(const float& value) { return PropertyFloatToText(value); }
// Wide texts travel as UTF-8 text.
template <>
std::u16string PropertyValueAccessor<std::u16string>::FromText(const std::string& text);
template <>
std::string PropertyValueAccessor<std::u16string>::ToText(const std::u16string& value);
