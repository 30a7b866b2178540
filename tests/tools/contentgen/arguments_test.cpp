// contentgen's command line: the usage on request, the folder to write, the
// content folder to write it from, and arguments it refuses instead of
// taking them for a folder.
#include <gtest/gtest.h>

#include "tools/contentgen/Generator.h"

namespace {

using contentgen::Arguments;
using Action = Arguments::Action;

// Runs ParseArguments over a table of command lines and checks the action, the two folders and
// whether an error text is given.
TEST(ContentgenArguments, HelpIsAskedForAndUnknownOptionsAreRefused)
{
    struct Case {
        std::vector<std::string> args;
        Action action;
        const char* output;  // for Write
        // Rows that leave this out, such as the lone build/sample, expect the content folder the
        // build defines.
        const char* content = RQX_CONTENT_DIR; // for Write
    };
    const Case cases[] = {
        {{"build/sample"}, Action::Write, "build/sample"},
        {{"./-odd"}, Action::Write, "./-odd"},
        {{"--content", "/games/attic", "out"}, Action::Write, "out", "/games/attic"},
        {{"out", "--content", "attic"}, Action::Write, "out", "attic"},
        {{"out", "--content"}, Action::Refuse, ""},
        {{"--content", "", "out"}, Action::Refuse, ""},
        {{"--content", "a", "--content", "b", "out"}, Action::Refuse, ""},
        {{"--content", "attic"}, Action::Refuse, ""},
        {{"--help"}, Action::Help, ""},
        {{"-h"}, Action::Help, ""},
        {{"build/sample", "--help"}, Action::Help, ""},
        {{}, Action::Refuse, ""},
        {{""}, Action::Refuse, ""},
        {{"--verbose"}, Action::Refuse, ""},
        {{"-"}, Action::Refuse, ""},
        {{"build/sample", "-x"}, Action::Refuse, ""},
        {{"one", "two"}, Action::Refuse, ""},
    };
    for (const Case& c : cases) {
        std::string label;
        // Brackets keep an empty argument visible in a failure: --content, an empty string and out
        // read [--content][][out].
        for (const std::string& a : c.args)
            label += "[" + a + "]";
        const Arguments parsed = contentgen::ParseArguments(c.args);
        EXPECT_EQ(parsed.action, c.action) << label;
        // The folders are compared for Write alone; the empty output in the other rows is only a
        // filler.
        if (c.action == Action::Write) {
            EXPECT_EQ(parsed.output, c.output) << label;
            EXPECT_EQ(parsed.content, c.content) << label;
        }
        // The error text must be present exactly when Refuse is expected, so Help as well as Write
        // has to leave it empty.
        EXPECT_EQ(parsed.error.empty(), c.action != Action::Refuse) << label;
    }
}

} // namespace
