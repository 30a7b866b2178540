// contentgen <output folder>: writes the sample game (data and localization):
// the hand-written sources of content/ first, then what the generators compute,
// then checks that every name "game_config" refers to exists, that the
// scenarios use every scenario command and action, and that every text drawn
// into a picture reads on its surface.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/contentgen/Drawing.h"
#include "tools/contentgen/Generator.h"

int main(int argc, char** argv)
{
    using namespace contentgen;
    const Arguments args = ParseArguments(std::vector<std::string>(argv + 1, argv + argc));
    if (args.action == Arguments::Action::Help) {
        std::fputs(Usage(), stdout);
        return 0;
    }
    if (args.action == Arguments::Action::Refuse) {
        std::fprintf(stderr, "contentgen: %s\n%s", args.error.c_str(), Usage());
        return 2;
    }
    const Context ctx = MakeContext(args.output);
    int failed = CopyContent(RQX_CONTENT_DIR, ctx) ? 0 : 1;
    for (auto& [name, fn] : Generators()) {
        if (!fn(ctx)) {
            std::fprintf(stderr, "contentgen: %s failed\n", name.c_str());
            ++failed;
        }
        for (const IllegibleText& text : TakeIllegibleTexts()) {
            std::fprintf(stderr, "contentgen: %s draws \"%s\" at %.2f:1 against its surface (4.5:1 at least)\n",
                         name.c_str(), text.text.c_str(), double(text.contrast));
            ++failed;
        }
    }
    if (!CheckReferencedNames(ctx))
        ++failed;
    if (!CheckScenarioCommands(ctx))
        ++failed;
    return failed ? 1 : 0;
}
