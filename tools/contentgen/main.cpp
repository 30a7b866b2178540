// contentgen [--content <folder>] <output folder>: writes the sample game
// (data and localization): the hand-written sources of the content folder
// (content/ by default) first, with a model for each picture file among them,
// then what the generators compute (each writes its own files, so they run
// side by side, one per processor), then checks that every XML file is
// well-formed, that every name "game_config", the scenes and the scenarios
// refer to exists, that the scenarios use every scenario command and action
// and play only puzzles the game has, and that every text drawn into a
// picture, and every text a scene lays out over one, reads on its surface.
// A file that two writers claim fails the run whichever came first, and in a
// folder that was empty every file must have been claimed (ContentFiles.h).
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tools/contentgen/ContentCheck.h"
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
    std::error_code ignored;
    if (!std::filesystem::is_directory(args.content, ignored)) {
        std::fprintf(stderr, "contentgen: the content folder %s is not a folder\n", args.content.c_str());
        return 2;
    }
    const bool fresh = !std::filesystem::exists(args.output, ignored) || std::filesystem::is_empty(args.output, ignored);
    Context ctx = MakeContext(args.output);
    ctx.content = args.content;
    int failed = CopyContent(args.content, ctx) ? 0 : 1;
    if (!WriteContentPictureModels(ctx))
        ++failed;
    for (const std::string& name : DoubledGeneratorNames()) {
        std::fprintf(stderr, "contentgen: two generators are named \"%s\"\n", name.c_str());
        ++failed;
    }

    // Each generator's failures are kept and printed in the generators' order,
    // whichever thread ran it.
    const auto generators = Generators();
    std::vector<std::string> reports(generators.size());
    std::atomic<size_t> next{0};
    std::atomic<int> generatorFailures{0};
    auto work = [&] {
        for (size_t i = next++; i < generators.size(); i = next++) {
            const auto& [name, fn] = generators[i];
            std::string& report = reports[i];
            if (!RunGeneratorAs(name, fn, ctx)) {
                report += "contentgen: " + name + " failed\n";
                ++generatorFailures;
            }
            for (const IllegibleText& text : TakeIllegibleTexts()) {
                char line[64];
                std::snprintf(line, sizeof line, "%.2f", double(text.contrast));
                report += "contentgen: " + name + " draws \"" + text.text + "\" at " + line +
                          ":1 against its surface (4.5:1 at least)\n";
                ++generatorFailures;
            }
        }
    };
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::vector<std::thread> workers;
    for (unsigned t = 1; t < threads; ++t)
        workers.emplace_back(work);
    work();
    for (std::thread& worker : workers)
        worker.join();
    for (const std::string& report : reports)
        std::fputs(report.c_str(), stderr);
    failed += generatorFailures;

    // The engine's texts in the scenes, on the pictures the generators drew.
    for (const IllegibleText& text : FindIllegibleSceneTexts(ctx)) {
        std::fprintf(stderr,
                     "contentgen: %s: the scene's text \"%s\" reads at %.2f:1 on the picture under it (4.5:1 at "
                     "least)\n",
                     text.where.c_str(), text.text.c_str(), double(text.contrast));
        ++failed;
    }
    const bool wellFormed = CheckWellFormed(ctx);
    if (!wellFormed)
        ++failed;
    // What a file that cannot be read declares is missing from the whole:
    // the checks of names, commands and values would only repeat its fault,
    // and wait until every file reads.
    if (!wellFormed) {
        std::fputs("contentgen: the names, commands and values of the scenarios and rooms are checked once every "
                   "file reads\n",
                   stderr);
    } else {
        if (!CheckReferencedNames(ctx))
            ++failed;
        if (!CheckScenarioCommands(ctx))
            ++failed;
        if (!CheckContentNames(ctx))
            ++failed;
        if (!CheckContentValues(ctx))
            ++failed;
    }
    if (fresh && !CheckEveryFileHasAWriter(ctx))
        ++failed;
    return failed ? 1 : 0;
}
