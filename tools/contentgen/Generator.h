#pragma once
// The sample game is written by independent generators, one per area (sounds,
// textures, fonts, scenes...). Each .cpp registers its own with RQX_GENERATOR;
// main runs them all in name order.

#include <string>
#include <utility>
#include <vector>

namespace contentgen {

struct Context {
    std::string root;         // output folder; holds "data" and "localization"
    std::string data;         // root + "/data"
    std::string localization; // root + "/localization"
};

using GeneratorFn = bool (*)(const Context&);

// Copies the hand-written sources (content/) into the output folder as they are.
bool CopyContent(const std::string& source, const Context& ctx);
// True when every name "game_config" and the scenes (their models and
// motions) refer to is a resource of the sample and no name is declared by
// two resource lists; otherwise prints each missing or doubled name.
bool CheckReferencedNames(const Context& ctx);
// True when the scenarios below the data folder (XML files whose root is
// "scenario") use every scenario command of the game's command factory and
// every action of "command", name no command or action the game does not
// know, and every "game" names a puzzle of the game's puzzle factory;
// otherwise prints each missing or unknown name (a puzzle's with its file).
bool CheckScenarioCommands(const Context& ctx);

// Returns true; used only for its side effect at static initialisation.
bool RegisterGenerator(const char* name, GeneratorFn fn);

// Every registered generator, in name order.
std::vector<std::pair<std::string, GeneratorFn>> Generators();

// The folders below root; they are made when missing.
Context MakeContext(const std::string& root);

// Runs the generator of that name; false when it fails or none has the name.
bool RunGenerator(const std::string& name, const Context& ctx);

// What contentgen's command line (the arguments after the program's name)
// asks for: the sample written into one folder, or the usage printed.
struct Arguments {
    enum class Action { Write, Help, Refuse };
    Action action = Action::Refuse;
    std::string output; // the folder, for Write
    std::string error;  // why, for Refuse
};
// "--help" or "-h" asks for the usage; any other argument starting with "-",
// no folder or a second one is refused (a folder whose name starts with "-"
// is given as "./-name").
Arguments ParseArguments(const std::vector<std::string>& args);
// The usage text, ending with a newline.
const char* Usage();

}

#define RQX_GENERATOR(name, fn) \
    static const bool rqx_generator_registered_##fn = ::contentgen::RegisterGenerator(name, fn)
