/*
 * Keeps the generators that register themselves before main, hands them out in name order or runs
 * one by name, and turns the command line into an Arguments. The registry is the one piece of
 * shared state: it is filled during static initialisation and only read here afterwards. A run's
 * writes happen inside a WriterScope carrying the generator's name.
 */
#include "tools/contentgen/Generator.h"

#include <algorithm>
#include <filesystem>

#include "tools/contentgen/ContentFiles.h"

namespace contentgen {

namespace {

std::vector<std::pair<std::string, GeneratorFn>>& Registry()
{
    // Built on the first call, so a registration works in whatever order the source files' static
    // objects are initialised.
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
    // Sorts a copy; registration order differs with the order of initialisation. Entries of equal
    // name come in no fixed order.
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

bool RunGeneratorAs(const std::string& name, GeneratorFn fn, const Context& ctx)
{
    WriterScope scope("the generator \"" + name + "\"");
    return fn(ctx);
}

bool RunGenerator(const std::string& name, const Context& ctx)
{
    // The first one registered under a name wins; a second of that name is reached only through
    // Generators() and RunGeneratorAs.
    for (auto& [n, fn] : Registry())
        if (n == name)
            return RunGeneratorAs(n, fn, ctx);
    return false;
}

std::vector<std::string> DoubledGeneratorNames()
{
    std::vector<std::string> doubled;
    const auto gens = Generators();
    // Sorting has put equal names side by side. For a, a, a the second a is added and the third is
    // skipped, as it is already last in the list.
    for (size_t i = 1; i < gens.size(); ++i)
        if (gens[i].first == gens[i - 1].first && (doubled.empty() || doubled.back() != gens[i].first))
            doubled.push_back(gens[i].first);
    return doubled;
}

Arguments ParseArguments(const std::vector<std::string>& args)
{
    Arguments parsed;
    // Help is looked for first, so it wins even after a wrong argument or as the value of
    // "--content".
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") {
            parsed.action = Arguments::Action::Help;
            return parsed;
        }
    }
    bool contentGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--content") {
            if (i + 1 == args.size() || args[i + 1].empty())
                parsed.error = "--content needs a folder";
            else if (contentGiven)
                parsed.error = "one content folder only, not " + args[i + 1];
            if (!parsed.error.empty())
                return parsed;
            // The next argument is taken as it is, even one starting with "-".
            contentGiven = true;
            parsed.content = args[++i];
            continue;
        }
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
    // The action is still Refuse here, so each early return with an error is a refusal.
    if (parsed.output.empty()) {
        parsed.error = "no output folder";
        return parsed;
    }
    parsed.action = Arguments::Action::Write;
    return parsed;
}

const char* Usage()
{
    return "usage: contentgen [--content <content folder>] <output folder>\n"
           "Writes the game (data and localization) into the output folder: the content\n"
           "folder's files as they are, then what the generators draw, and checks the whole.\n"
           "  --content DIR  the content folder (default: the source tree's content/)\n"
           "  -h, --help     this text\n";
}

}
