// contentgen <output folder>: writes the sample game (data and localization):
// the hand-written sources of content/ first, then what the generators compute,
// then checks that every name "game_config" refers to exists and that the
// scenarios use every scenario command and action.
#include <cstdio>

#include "tools/contentgen/Generator.h"

int main(int argc, char** argv)
{
    using namespace contentgen;
    if (argc < 2) {
        std::fprintf(stderr, "usage: contentgen <output folder>\n");
        return 2;
    }
    const Context ctx = MakeContext(argv[1]);
    int failed = CopyContent(RQX_CONTENT_DIR, ctx) ? 0 : 1;
    for (auto& [name, fn] : Generators()) {
        if (!fn(ctx)) {
            std::fprintf(stderr, "contentgen: %s failed\n", name.c_str());
            ++failed;
        }
    }
    if (!CheckReferencedNames(ctx))
        ++failed;
    if (!CheckScenarioCommands(ctx))
        ++failed;
    return failed ? 1 : 0;
}
