#include "tools/contentgen/Generator.h"

#include <algorithm>
#include <filesystem>

namespace contentgen {

namespace {

std::vector<std::pair<std::string, GeneratorFn>>& Registry()
{
    static std::vector<std::pair<std::string, GeneratorFn>> list;
    return list;
}

}

bool RegisterGenerator(const char* name, GeneratorFn fn)
{
    Registry().emplace_back(name, fn);
    return true;
}

std::vector<std::pair<std::string, GeneratorFn>> Generators()
{
    auto gens = Registry();
    std::sort(gens.begin(), gens.end(), [](auto& a, auto& b) { return a.first < b.first; });
    return gens;
}

Context MakeContext(const std::string& root)
{
    Context ctx;
    ctx.root = root;
    ctx.data = ctx.root + "/data";
    ctx.localization = ctx.root + "/localization";
    std::error_code ignored;
    std::filesystem::create_directories(ctx.data, ignored);
    std::filesystem::create_directories(ctx.localization, ignored);
    return ctx;
}

bool RunGenerator(const std::string& name, const Context& ctx)
{
    for (auto& [n, fn] : Registry())
        if (n == name)
            return fn(ctx);
    return false;
}

Arguments ParseArguments(const std::vector<std::string>& args)
{
    Arguments parsed;
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") {
            parsed.action = Arguments::Action::Help;
            return parsed;
        }
    }
    for (const std::string& arg : args) {
        if (arg.empty())
            parsed.error = "an empty output folder";
        else if (arg[0] == '-')
            parsed.error = "unknown option " + arg;
        else if (!parsed.output.empty())
            parsed.error = "one output folder only, not " + arg;
        if (!parsed.error.empty())
            return parsed;
        parsed.output = arg;
    }
    if (parsed.output.empty()) {
        parsed.error = "no output folder";
        return parsed;
    }
    parsed.action = Arguments::Action::Write;
    return parsed;
}

const char* Usage()
{
    return "usage: contentgen <output folder>\n"
           "Writes the sample game (data and localization) into the folder.\n"
           "  -h, --help  this text\n";
}

}
