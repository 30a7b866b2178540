// Property values: text conversions, slots, binding order, accessors.

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <string>

#include "engine/core/cProperty.h"

// An optional sign and digits are read after leading white space, and reading stops at the first
// other character. So "12abc" gives 12, "3.9" gives 3, and "0x10" gives 0 because only the 0
// before the x counts. Text with no digit right after the sign gives 0.
TEST(PropertyText, IntegerConversions)
{
    struct Case {
        const char* text;
        int value;
    } cases[] = {
        {"0", 0},
        {"800", 800},
        {"-15", -15},
        {"+7", 7},
        {"  \t\n42", 42},
        {"12abc", 12},
        {"12 34", 12},
        {"3.9", 3},
        {"", 0},
        {"abc", 0},
        {"-", 0},
        {"- 5", 0},
        {"0x10", 0},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        // Out of range: clamped, never undefined.
        {"2147483648", INT_MAX},
        {"-2147483649", INT_MIN},
        {"99999999999999999999999999", INT_MAX},
        {"-99999999999999999999999999", INT_MIN},
        {"000000000000000000000000000012", 12},
    };
    // Streaming the text makes a failing row name itself.
    for (const Case& c : cases)
        EXPECT_EQ(PropertyTextToInt(c.text), c.value) << c.text;

    EXPECT_EQ(PropertyIntToText(0), "0");
    EXPECT_EQ(PropertyIntToText(-800), "-800");
    // INT_MIN has no positive counterpart in int, so a conversion that negates first would
    // overflow on this value.
    EXPECT_EQ(PropertyIntToText(INT_MIN), "-2147483648");
}

// Just the exact texts "1" and "true" give true. There is no trimming, no case folding and no
// number parsing, so " 1", "TRUE" and "01" are all false.
TEST(PropertyText, BoolConversions)
{
    struct Case {
        const char* text;
        bool value;
    } cases[] = {
        {"1", true},   {"true", true},  {"TRUE", false}, {"True", false}, {"yes", false},
        {" 1", false}, {"1 ", false},   {"true ", false}, {"0", false},    {"false", false},
        {"", false},   {"01", false},   {"2", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PropertyTextToBool(c.text), c.value) << c.text;
    // Both written words are also rows above, so a bool turned into text reads back as the same
    // bool.
    EXPECT_EQ(PropertyBoolToText(true), "true");
    EXPECT_EQ(PropertyBoolToText(false), "false");
}

// The longest leading part that forms a number counts: "1e" gives 1 because the exponent has no
// digits, and "1,5" gives 1 because a comma is not a decimal point. Hexadecimal is accepted here,
// unlike in the integer conversion, so "0x10" is 16.
TEST(PropertyText, FloatConversions)
{
    struct Case {
        const char* text;
        float value;
    } cases[] = {
        {"0.5", 0.5f},     {"  -1.25", -1.25f}, {"+2", 2.0f},      {"3.5abc", 3.5f}, {".25", 0.25f},
        {"1.", 1.0f},      {"1e3", 1000.0f},    {"1E-2", 0.01f},   {"0x10", 16.0f},  {"0x1p-1", 0.5f},
        {"", 0.0f},        {"abc", 0.0f},       {"1,5", 1.0f},     {"1e", 1.0f},
        // Beyond the float range: clamped to the largest finite value.
        {"1e39", FLT_MAX}, {"-1e39", -FLT_MAX}, {"1e400", FLT_MAX}, {"1e-400", 0.0f},
        {"0.0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000001",
         0.0f},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PropertyTextToFloat(c.text), c.value) << c.text;
    // Clamping is for finite numbers that are too large; a spelled-out infinity stays infinite.
    // NaN compares unequal even to itself, so it needs isnan and could not be a table row.
    EXPECT_TRUE(std::isinf(PropertyTextToFloat("inf")));
    EXPECT_TRUE(std::isnan(PropertyTextToFloat("nan")));

    // Output has six fixed decimals, so text does not keep every float: 1e-7f is written as
    // "0.000000" and would read back as 0.
    struct Out {
        float value;
        const char* text;
    } outs[] = {
        {0.5f, "0.500000"}, {0.0f, "0.000000"}, {-1.25f, "-1.250000"}, {100.0f, "100.000000"},
        {1e-7f, "0.000000"}, {0.1f, "0.100000"}, {2.0000005f, "2.000000"},
    };
    for (const Out& o : outs)
        EXPECT_EQ(PropertyFloatToText(o.value), o.text) << o.text;
    // FLT_MAX is about 3.4e38 and has 39 digits before the point, so the output has to hold far
    // more characters than the rows above need. Only the first ten are compared.
    EXPECT_EQ(PropertyFloatToText(FLT_MAX).substr(0, 10), "3402823466");
}

TEST(Property, UnsetSlotReadsEmpty)
{
    PropertyMap map;
    EXPECT_EQ(map["never"].GetText(), "");
    // Reading must not create a value object: after GetText the slot's value is still empty.
    EXPECT_TRUE(map["never"].value.IsEmpty());
}

TEST(Property, SetTextStoresText)
{
    PropertyMap map;
    map["name"].SetText("value");
    EXPECT_EQ(map["name"].GetText(), "value");
    // Empty text is a value like any other and replaces the old text.
    map["name"].SetText("");
    EXPECT_EQ(map["name"].GetText(), "");
}

// Binding converts the text waiting in the slot and overwrites the variable's 1024 with 800. After
// that the variable itself is the storage, so a direct assignment shows up in GetText without a
// call to the slot. The variable therefore has to live as long as the slot is used.
TEST(Property, SetBeforeBindMovesTheTextIntoTheVariable)
{
    PropertyMap map;
    map["video.width"].SetText("800");
    int width = 1024;
    BindIntVariable(map, "video.width", &width);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(map["video.width"].GetText(), "800");
    width = 640;
    EXPECT_EQ(map["video.width"].GetText(), "640");
}

// An unset slot has nothing to hand over, so binding leaves 1024 alone. Later texts are converted
// on the way in and not kept: "12abc" stores 12 and reads back as "12".
TEST(Property, BindBeforeSetWritesTheVariable)
{
    PropertyMap map;
    int width = 1024;
    BindIntVariable(map, "video.width", &width);
    EXPECT_EQ(width, 1024);
    map["video.width"].SetText("800");
    EXPECT_EQ(width, 800);
    map["video.width"].SetText("12abc");
    EXPECT_EQ(width, 12);
    EXPECT_EQ(map["video.width"].GetText(), "12");
    map["video.width"].SetText("99999999999");
    EXPECT_EQ(width, INT_MAX);
}

TEST(Property, BindingAnUnsetSlotKeepsTheVariable)
{
    PropertyMap map;
    // The variable starts as true because empty text converts to false; a binding that applied the
    // empty text would be noticed.
    bool window = true;
    BindBoolVariable(map, "video.window", &window);
    EXPECT_TRUE(window);
    EXPECT_EQ(map["video.window"].GetText(), "true");
}

TEST(Property, BoolBindingTable)
{
    struct Case {
        const char* text;
        bool value;
        const char* readBack;
    } cases[] = {
        {"yes", false, "false"}, {"1", true, "true"},    {"true", true, "true"},
        {"TRUE", false, "false"}, {" 1", false, "false"}, {"false", false, "false"},
    };
    for (const Case& c : cases) {
        // Each row needs its own map, since a slot that is already bound would convert the text
        // before the new binding.
        PropertyMap map;
        map["flag"].SetText(c.text);
        // Starting from the opposite value means a row passes only if binding really writes the
        // variable.
        bool flag = !c.value;
        BindBoolVariable(map, "flag", &flag);
        EXPECT_EQ(flag, c.value) << c.text;
        EXPECT_EQ(map["flag"].GetText(), c.readBack) << c.text;
    }
}

TEST(Property, FloatBinding)
{
    PropertyMap map;
    map["music_volume"].SetText("0.5");
    float volume = 1.0f;
    BindFloatVariable(map, "music_volume", &volume);
    // 0.5 has an exact binary form, so comparing with == is sound.
    EXPECT_EQ(volume, 0.5f);
    volume = 1.0f;
    EXPECT_EQ(map["music_volume"].GetText(), "1.000000");
}

// The second binding reads the slot's current value through the first variable and puts that 5 in
// place of the 0 in second. From then on first is detached and keeps 5 when the slot is set to 9.
TEST(Property, RebindingMovesTheValueToTheNewVariable)
{
    PropertyMap map;
    int first = 5, second = 0;
    BindIntVariable(map, "n", &first);
    BindIntVariable(map, "n", &second);
    EXPECT_EQ(second, 5);
    map["n"].SetText("9");
    EXPECT_EQ(second, 9);
    EXPECT_EQ(first, 5);
}

namespace {

// An object with accessors, as widgets and game objects have.
class Widget {
public:
    std::string caption = "hello";
    // Both letters lie outside ASCII, so copying units to bytes without a UTF-8 conversion would
    // fail.
    std::u16string wide = u"\u041F\u0440";
    int count = 3;
    bool shown = true;
    float alpha = 0.25f;
    // Counts calls of SetCaption alone; the other setters leave it unchanged.
    int setCalls = 0;

    // Getters fill *v and setters read from it, so both kinds have the one-pointer signature that
    // the delegates take.
    void GetCaption(std::string* v) { *v = caption; }
    void SetCaption(std::string* v) { caption = *v; ++setCalls; }
    void GetWide(std::u16string* v) { *v = wide; }
    void SetWide(std::u16string* v) { wide = *v; }
    void GetCount(int* v) { *v = count; }
    void SetCount(int* v) { count = *v; }
    void GetShown(bool* v) { *v = shown; }
    void SetShown(bool* v) { shown = *v; }
    void GetAlpha(float* v) { *v = alpha; }
    void SetAlpha(float* v) { alpha = *v; }
};

} // namespace

TEST(Property, AccessorsConvertBothWays)
{
    // The delegates point into w, so it is declared before the map and destroyed after it.
    Widget w;
    PropertyMap map;
    BindStringProperty(map, "caption", MakeDelegate(&w, &Widget::GetCaption), MakeDelegate(&w, &Widget::SetCaption));
    BindWStringProperty(map, "wide", MakeDelegate(&w, &Widget::GetWide), MakeDelegate(&w, &Widget::SetWide));
    BindIntProperty(map, "count", MakeDelegate(&w, &Widget::GetCount), MakeDelegate(&w, &Widget::SetCount));
    BindBoolProperty(map, "shown", MakeDelegate(&w, &Widget::GetShown), MakeDelegate(&w, &Widget::SetShown));
    BindFloatProperty(map, "alpha", MakeDelegate(&w, &Widget::GetAlpha), MakeDelegate(&w, &Widget::SetAlpha));

    EXPECT_EQ(map["caption"].GetText(), "hello");
    // U+041F is D0 9F in UTF-8 and U+0440 is D1 80.
    EXPECT_EQ(map["wide"].GetText(), "\xD0\x9F\xD1\x80");
    EXPECT_EQ(map["count"].GetText(), "3");
    EXPECT_EQ(map["shown"].GetText(), "true");
    EXPECT_EQ(map["alpha"].GetText(), "0.250000");

    map["caption"].SetText("bye");
    // E2 82 AC is the three-byte form of U+20AC, so four bytes become two units.
    map["wide"].SetText("\xE2\x82\xAC!");
    map["count"].SetText("-4x");
    // shown starts as true, and "yes" is not a true text, so this turns it off.
    map["shown"].SetText("yes");
    map["alpha"].SetText("0.75");
    EXPECT_EQ(w.caption, "bye");
    EXPECT_EQ(w.wide, u"\u20AC!");
    EXPECT_EQ(w.count, -4);
    EXPECT_FALSE(w.shown);
    EXPECT_EQ(w.alpha, 0.75f);
}

TEST(Property, AccessorBoundAfterTextTakesTheText)
{
    Widget w;
    PropertyMap map;
    map["caption"].SetText("from file");
    BindStringProperty(map, "caption", MakeDelegate(&w, &Widget::GetCaption), MakeDelegate(&w, &Widget::SetCaption));
    EXPECT_EQ(w.caption, "from file");
    // One call means the waiting text reaches the setter once and is not sent again.
    EXPECT_EQ(w.setCalls, 1);
}

TEST(Property, AccessorsWithEmptyHandlers)
{
    Widget w;
    PropertyMap map;
    // Read-only: Set is ignored.
    BindIntProperty(map, "count", MakeDelegate(&w, &Widget::GetCount), cSharedPtr<cDelegate<int*>>());
    // The text is dropped, not remembered: the next read asks the getter and still gets 3.
    map["count"].SetText("10");
    EXPECT_EQ(w.count, 3);
    EXPECT_EQ(map["count"].GetText(), "3");

    // Write-only: reads give the zero value of the type.
    BindIntProperty(map, "n", cSharedPtr<cDelegate<int*>>(), MakeDelegate(&w, &Widget::SetCount));
    BindBoolProperty(map, "b", cSharedPtr<cDelegate<bool*>>(), MakeDelegate(&w, &Widget::SetShown));
    BindFloatProperty(map, "f", cSharedPtr<cDelegate<float*>>(), MakeDelegate(&w, &Widget::SetAlpha));
    BindStringProperty(map, "s", cSharedPtr<cDelegate<std::string*>>(), MakeDelegate(&w, &Widget::SetCaption));
    EXPECT_EQ(map["n"].GetText(), "0");
    EXPECT_EQ(map["b"].GetText(), "false");
    EXPECT_EQ(map["f"].GetText(), "0.000000");
    EXPECT_EQ(map["s"].GetText(), "");
    // A missing getter does not block writes.
    map["n"].SetText("8");
    EXPECT_EQ(w.count, 8);
}

namespace {

// Keeps a count of living instances in an int owned by the test, which must outlive them. Text
// storage comes from the base.
struct CountedValue : PropertyValueStore {
    explicit CountedValue(int* live) : m_live(live) { ++*m_live; }
    ~CountedValue() override { --*m_live; }
    int* m_live;
};

} // namespace

TEST(Property, ReplacedValueObjectIsReleased)
{
    int live = 0;
    PropertyMap map;
    map["x"].SetValueObject(cSharedPtr<PropertyValue>(new CountedValue(&live)));
    map["x"].SetText("text");
    // Setting text writes into the object already in the slot instead of replacing it.
    EXPECT_EQ(live, 1);
    int variable = 0;
    map["x"].SetText("31");
    BindIntVariable(map, "x", &variable);
    // Binding takes the "31" over first and then drops the slot's last reference, which destroys
    // the old object.
    EXPECT_EQ(live, 0);
    EXPECT_EQ(variable, 31);
}

// A null variable is allowed: text set before or after binding is lost, and reads give the zero
// value of the type.
TEST(Property, BindingWithoutAVariableReadsZero)
{
    PropertyMap map;
    map["n"].SetText("5");
    BindIntVariable(map, "n", nullptr);
    BindBoolVariable(map, "b", nullptr);
    BindFloatVariable(map, "f", nullptr);
    map["b"].SetText("true");
    EXPECT_EQ(map["n"].GetText(), "0");
    EXPECT_EQ(map["b"].GetText(), "false");
    EXPECT_EQ(map["f"].GetText(), "0.000000");
}
