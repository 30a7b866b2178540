// contentgen <output folder>: writes the sample game (data and localization):
// the hand-written sources of content/ first, then what the generators compute.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <utility>
#include <vector>

#include "tools/contentgen/Generator.h"

namespace contentgen {
static std::vector<std::pair<std::string, GeneratorFn>>& Generators()
{
    static std::vector<std::pair<std::string, GeneratorFn>> list;
    return list;
}
bool RegisterGenerator(const char* name, GeneratorFn fn)
{
    Generators().emplace_back(name, fn);
    return true;
}
}

int main(int argc, char** argv)
{
    using namespace contentgen;
    if (argc < 2) {
        std::fprintf(stderr, "usage: contentgen <output folder>\n");
        return 2;
    }
    Context ctx;
    ctx.root = argv[1];
    ctx.data = ctx.root + "/data";
    ctx.localization = ctx.root + "/localization";
    std::filesystem::create_directories(ctx.data);
    std::filesystem::create_directories(ctx.localization);

    int failed = CopyContent(RQX_CONTENT_DIR, ctx) ? 0 : 1;
    auto gens = Generators();
    std::sort(gens.begin(), gens.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (auto& [name, fn] : gens) {
        if (!fn(ctx)) {
            std::fprintf(stderr, "contentgen: %s failed\n", name.c_str());
            ++failed;
        }
    }
    if (!CheckReferencedNames(ctx))
        ++failed;
    return failed ? 1 : 0;
}
