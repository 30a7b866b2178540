// The name-to-creator registry: first registration wins, dense type numbers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/cFactory.h"

namespace {

// Records which creator ran and the very pointers it was given, so a test can compare addresses
// and see that the arguments were passed through. The object is allocated with new, and whoever
// called the factory deletes it.
struct Made {
    std::string by;
    const std::string* name;
    int* owner;
};

// Shared by all tests in this file, so a test that checks it has to clear it first.
std::vector<std::string> g_calls;

Made* MakeA(const std::string* name, int* owner)
{
    g_calls.push_back("A");
    return new Made{"A", name, owner};
}
Made* MakeB(const std::string* name, int* owner)
{
    g_calls.push_back("B");
    return new Made{"B", name, owner};
}
Made* MakeC(const std::string* name, int* owner)
{
    g_calls.push_back("C");
    return new Made{"C", name, owner};
}
Made* MakeNothing(const std::string*, int*)
{
    g_calls.push_back("nothing");
    return nullptr;
}

using Factory = cFactory<Made, const std::string*, int*>;

} // namespace

TEST(Factory, FirstRegistrationOfANameWins)
{
    g_calls.clear();
    Factory factory;
    factory.Register("object", &MakeA);
    factory.Register("object", &MakeB);
    factory.Register("button", &MakeC);
    EXPECT_EQ(factory.GetTypeNumber("object"), 0);
    // The repeated name used up no number.
    EXPECT_EQ(factory.GetTypeNumber("button"), 1);
    // Three registrations but two names: the count follows the distinct names, as the numbers do.
    EXPECT_EQ(factory.GetCount(), 2);

    const std::string name = "door";
    int owner = 7;
    Made* made = factory.Create("object", &name, &owner);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->by, "A");
    EXPECT_EQ(made->name, &name);
    EXPECT_EQ(made->owner, &owner);
    delete made;
    // A single entry shows that registering runs no creator and that the losing MakeB was not
    // called either.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A"}));
}

TEST(Factory, NumbersAreDenseWhateverDuplicatesComeBetween)
{
    Factory factory;
    factory.Register("first", &MakeA);
    factory.Register("first", &MakeB);
    factory.Register("first", &MakeC);
    factory.Register("second", &MakeB);
    factory.Register("second", &MakeA);
    factory.Register("third", &MakeC);
    const char* names[] = {"first", "second", "third"};
    // The expected creator is the first one given for each name: MakeA for "first", MakeB for
    // "second", MakeC for "third". Five registrations thus yield only the numbers 0 to 2.
    Made* (*creators[])(const std::string*, int*) = {&MakeA, &MakeB, &MakeC};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(factory.GetTypeNumber(names[i]), i);
        EXPECT_EQ(factory.GetCreator(i), creators[i]);
        EXPECT_EQ(factory.GetTypeName(i), names[i]);
    }
    EXPECT_EQ(factory.GetCount(), 3);
}

TEST(Factory, UnknownNamesAndNumbersCreateNothing)
{
    g_calls.clear();
    Factory factory;
    EXPECT_EQ(factory.Create("object", nullptr, nullptr), nullptr);
    factory.Register("object", &MakeA);
    // Names must match exactly: a different case, a longer name, an empty one and a mere prefix
    // all miss.
    struct Case {
        const char* name;
    } names[] = {{"Object"}, {"objects"}, {""}, {"obj"}};
    for (const Case& c : names) {
        EXPECT_EQ(factory.Create(c.name, nullptr, nullptr), nullptr) << c.name;
        EXPECT_EQ(factory.GetTypeNumber(c.name), -1) << c.name;
    }
    // With one registration only 0 is valid, so 1 is the first number past the end. The -1 that
    // GetTypeNumber returns for an unknown name can be passed on and simply creates nothing.
    for (int number : {-1, 1, 2, 1000, INT32_MIN}) {
        EXPECT_EQ(factory.GetCreator(number), nullptr) << number;
        EXPECT_EQ(factory.CreateByNumber(number, nullptr, nullptr), nullptr) << number;
        EXPECT_EQ(factory.GetTypeName(number), "") << number;
    }
    EXPECT_TRUE(g_calls.empty());

    Made* made = factory.CreateByNumber(0, nullptr, nullptr);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->by, "A");
    delete made;
}

// A null from Create does not prove that the name is unknown, since a registered creator may
// return null itself. Only the call log tells the two cases apart here.
TEST(Factory, CreatorResultIsPassedOnIncludingNull)
{
    g_calls.clear();
    Factory factory;
    factory.Register("empty", &MakeNothing);
    EXPECT_EQ(factory.Create("empty", nullptr, nullptr), nullptr);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"nothing"}));
}

// A null creator still claims its name and number: the later MakeB for "hole" is ignored, "c" gets
// 2 and not 1, and Create returns null without calling anything.
TEST(Factory, NullCreatorKeepsItsNumber)
{
    Factory factory;
    factory.Register("a", &MakeA);
    factory.Register("hole", nullptr);
    factory.Register("hole", &MakeB);
    factory.Register("c", &MakeC);
    EXPECT_EQ(factory.GetTypeNumber("hole"), 1);
    EXPECT_EQ(factory.GetTypeNumber("c"), 2);
    EXPECT_EQ(factory.Create("hole", nullptr, nullptr), nullptr);
}
