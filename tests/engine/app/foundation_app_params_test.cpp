/*
 * Checks with tables of cases how the command line is rebuilt from argv and how a switch is looked
 * up in it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/cAppParams.h"

namespace {

// An empty argument still gets its separating blank, so "rqx", "", "z" gives " z".
TEST(CommandLine, ArgumentsAfterTheProgramNameJoinedByBlanks)
{
    struct Case {
        std::vector<const char*> argv;
        std::string line;
    } cases[] = {
        {{}, ""},
        {{"rqx"}, ""},
        {{"rqx", "-pack"}, "-pack"},
        {{"rqx", "a b", "-x"}, "a b -x"},
        {{"rqx", "", "z"}, " z"},
        {{"rqx", "one", "two", "three"}, "one two three"},
    };
    for (auto& c : cases)
        EXPECT_EQ(JoinCommandLine(static_cast<int>(c.argv.size()), c.argv.data()), c.line) << c.line;
}

// The search is a case-sensitive substring test: "x-packy" matches, "-PACK" does not, and a null
// line contains nothing.
TEST(CommandLine, PackSwitchIsFoundAnywhere)
{
    struct Case {
        const char* line;
        bool found;
    } cases[] = {
        {"-pack", true},
        {"-window -pack", true},
        {"x-packy", true},
        {"-pac", false},
        {"-PACK", false},
        {"", false},
        {nullptr, false},
    };
    for (auto& c : cases)
        EXPECT_EQ(CommandLineContains(c.line, "-pack"), c.found) << (c.line ? c.line : "(null)");
    // An empty switch is never found, unlike with std::string::find.
    EXPECT_FALSE(CommandLineContains("anything", ""));
}

}
