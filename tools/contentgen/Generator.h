#pragma once
// The sample game is written by independent generators, one per area (sounds,
// textures, fonts, scenes...). Each .cpp registers its own with RQX_GENERATOR;
// main runs them all in name order.

#include <functional>
#include <string>
#include <utility>
#include <vector>

class cXmlDocument;
class cXmlNode;

namespace contentgen {

struct IllegibleText;

struct Context {
    std::string root;         // output folder; holds "data" and "localization"
    std::string data;         // root + "/data"
    std::string localization; // root + "/localization"
    // The content folder the hand-written files come from (ContentCheck.h):
    // the checks read its files in place of their copies and name them in
    // their messages. Empty: only the output folder is read.
    std::string content;
};

using GeneratorFn = bool (*)(const Context&);

// The writer named for the files copied from content/.
inline constexpr const char* kContentCopy = "the copy of content/";

// Copies the hand-written sources (content/) into the output folder as they
// are, each file claimed as the copy's (see ContentFiles.h).
bool CopyContent(const std::string& source, const Context& ctx);
// True when every file below the output folder was claimed by the copy or a
// generator; otherwise prints each one that was not. For a folder that was
// empty before the run.
bool CheckEveryFileHasAWriter(const Context& ctx);
// True when every name "game_config" and the scenes (their models and
// motions) refer to is a resource of the sample and no name is declared by
// two resource lists; otherwise prints each missing or doubled name (with
// its file and line).
bool CheckReferencedNames(const Context& ctx);
// True when the scenarios below the data folder (XML files whose root is
// "scenario") use every scenario command of the game's command factory and
// every action of "command", name no command or action the game does not
// know, and every "game" names a puzzle of the game's puzzle factory;
// otherwise prints each missing name, and each unknown one with its file
// and line.
bool CheckScenarioCommands(const Context& ctx);

// The engine's texts the scenes lay out (the objects "text" and
// "editbox", drawn white: a colour only tints them darker) that keep less
// than 4.5:1 on the picture under them: each text's model is its area, and
// the picture under it is the one the nearest object above it in the scene
// shows (the window a text is written on). Measured as a text drawn into a
// picture is, on the worst tenth of the picture's opaque pixels under the
// area; a text over no picture, or over its transparent part, is not
// judged. Each is named "<scene>/<object path>".
std::vector<IllegibleText> FindIllegibleSceneTexts(const Context& ctx);

// The file's bytes; false when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& out);
// Parses an XML file; false when it cannot be read or does not parse.
bool ParseXmlFile(const std::string& path, cXmlDocument& document);

// Returns true; used only for its side effect at static initialisation.
bool RegisterGenerator(const char* name, GeneratorFn fn);

// Every registered generator, in name order.
std::vector<std::pair<std::string, GeneratorFn>> Generators();

// The folders below root; they are made when missing.
Context MakeContext(const std::string& root);

// Runs the generator of that name, its writes its own (a WriterScope);
// false when it fails or none has the name.
bool RunGenerator(const std::string& name, const Context& ctx);
// Runs the generator as the writer of that name.
bool RunGeneratorAs(const std::string& name, GeneratorFn fn, const Context& ctx);
// The names that more than one generator registered (each writer must be
// told apart by its name).
std::vector<std::string> DoubledGeneratorNames();

// What contentgen's command line (the arguments after the program's name)
// asks for: the sample written into one folder from a content folder, or
// the usage printed.
struct Arguments {
    enum class Action { Write, Help, Refuse };
    Action action = Action::Refuse;
    std::string output;                   // the folder, for Write
    std::string content = RQX_CONTENT_DIR; // the content folder, for Write
    std::string error;                    // why, for Refuse
};
// "--help" or "-h" asks for the usage; "--content DIR" names the content
// folder (the source tree's content/ without it); any other argument
// starting with "-", no folder or a second one is refused (a folder whose
// name starts with "-" is given as "./-name").
Arguments ParseArguments(const std::vector<std::string>& args);
// The usage text, ending with a newline.
const char* Usage();

}

#define RQX_GENERATOR(name, fn) \
    static const bool rqx_generator_registered_##fn = ::contentgen::RegisterGenerator(name, fn)
