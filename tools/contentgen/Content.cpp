// The hand-written half of the sample game: content/ is copied as it is into
// the output folder, and after every generator has run, each name that
// "game_config" and every scene refers to must be a resource of the sample,
// and no name may be declared by two resource lists (or twice by one): the
// program would keep whichever it mounts last. The scenarios must use every
// command and action the game knows, and every "game" must name a puzzle of
// the game: the command counts a name that makes no puzzle as won at once.
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/files/cFilePath.h"
#include "engine/core/cXmlDocument.h"
#include "engine/core/cXmlNode.h"
#include "game/minigames/cMiniGameFactory.h"
#include "game/scenario/cCommandFactory.h"
#include "tools/contentgen/ContentCheck.h"
#include "tools/contentgen/ContentFiles.h"
#include "tools/contentgen/Generator.h"

namespace fs = std::filesystem;

namespace contentgen {
namespace {

std::string Lowered(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return text;
}

// The list that declared each name first.
using Declarations = std::map<std::string, std::string>;

// Every "resource" element's name, at any depth; false (and each clash
// printed) when a name was declared before, here or by another list.
bool CollectDeclared(const cXmlNode* node, const SampleXml& list, std::set<std::string>& names,
                     Declarations& declared)
{
    bool ok = true;
    for (const cXmlNode* child = node->GetFirstChild(); child; child = child->GetNext()) {
        if (child->name != "resource") {
            ok = CollectDeclared(child, list, names, declared) && ok;
            continue;
        }
        const std::string name = XmlGetAttribute(child, "name", "");
        names.insert(name);
        const auto [first, added] = declared.emplace(name, list.At(child));
        if (!added) {
            std::fprintf(stderr, "contentgen: \"%s\" is declared by %s and again by %s\n", name.c_str(),
                         first->second.c_str(), list.At(child).c_str());
            ok = false;
        }
    }
    return ok;
}

// Checks the names of the entries of one section of "game_config".
bool CheckSection(const SampleXml& file, const char* section, const char* attribute,
                  const std::set<std::string>& names)
{
    const cXmlNode* list = file.document.root.FindChild(section);
    bool ok = true;
    for (const cXmlNode* entry = list ? list->GetFirstChild() : nullptr; entry; entry = entry->GetNext()) {
        const std::string name = XmlGetAttribute(entry, attribute, "");
        if (!names.count(name)) {
            std::fprintf(stderr, "contentgen: %s: game_config \"%s\" names \"%s\", which is not in the sample\n",
                         file.At(entry).c_str(), section, name.c_str());
            ok = false;
        }
    }
    return ok;
}

// Every "model" and "motion" an element of a scene names (motions as the
// program reads them, lower-cased) must be a resource of the sample.
bool CheckSceneElements(const cXmlNode* parent, const std::string& scene, const SampleXml& file,
                        const std::set<std::string>& names)
{
    bool ok = true;
    for (const cXmlNode* e = parent->GetFirstChild(); e; e = e->GetNext()) {
        if (e->name == "add_motion" || e->name == "animation")
            continue;
        for (const char* attribute : {"model", "motion"}) {
            const cXmlNode* a = e->FindAttribute(attribute);
            const std::string name = a ? (std::string(attribute) == "motion" ? Lowered(a->value) : a->value) : "";
            if (a && !names.count(name)) {
                std::fprintf(stderr, "contentgen: %s: scene \"%s\" names the %s \"%s\", which is not in the sample\n",
                             file.At(e).c_str(), scene.c_str(), attribute, name.c_str());
                ok = false;
            }
        }
        ok = CheckSceneElements(e, scene, file, names) && ok;
    }
    return ok;
}

// The commands and the actions of "command" that a scenario's element uses,
// at any depth below it, and the puzzle each "game" item names (an empty name
// for a "game" without one); each command or action the game does not know
// is printed with its place, and makes ok false.
void CollectCommands(const cXmlNode* parent, const SampleXml& file, std::set<std::string>& commands,
                     std::set<std::string>& actions, std::vector<std::pair<std::string, const cXmlNode*>>& games,
                     bool& ok)
{
    const auto known = [](const auto& table, const std::string& name) {
        return std::find_if(std::begin(table), std::end(table), [&](const char* k) { return name == k; }) !=
               std::end(table);
    };
    for (const cXmlNode* e = parent->GetFirstChild(); e; e = e->GetNext()) {
        if (e->name == "item")
            continue;
        commands.insert(e->name);
        if (!known(cCommandFactory::kCommandNames, e->name)) {
            std::fprintf(stderr,
                         "contentgen: %s: the scenario command \"%s\", which the game does not know, is skipped "
                         "with everything inside it\n",
                         file.At(e).c_str(), e->name.c_str());
            ok = false;
        }
        if (e->name == "command")
            for (const cXmlNode* item = e->FindChild("item"); item; item = item->GetNext()) {
                const std::string action = XmlGetAttribute(item, "name", "");
                if (item->name != "item" || action == "hint")
                    continue;
                actions.insert(action);
                if (!known(cCommandFactory::kActionNames, action)) {
                    std::fprintf(stderr,
                                 "contentgen: %s: the action of \"command\" \"%s\", which the game does not know, "
                                 "does nothing\n",
                                 file.At(item).c_str(), action.c_str());
                    ok = false;
                }
            }
        if (e->name == "game") {
            const size_t before = games.size();
            for (const cXmlNode* item = e->FindChild("item"); item; item = item->GetNext())
                if (item->name == "item")
                    games.emplace_back(XmlGetAttribute(item, "name", ""), item);
            if (games.size() == before)
                games.emplace_back(std::string(), e);
        }
        CollectCommands(e, file, commands, actions, games, ok);
    }
}

// Prints each puzzle name of a scenario that the game's puzzle factory does
// not know; false when there is one.
bool CheckGameNames(const std::vector<std::pair<std::string, const cXmlNode*>>& games, const SampleXml& scenario)
{
    const auto& known = cMiniGameFactory::GameNames();
    bool ok = true;
    for (const auto& game : games) {
        const std::string& name = game.first;
        const cXmlNode* element = game.second;
        if (std::find_if(known.begin(), known.end(), [&](const char* k) { return name == k; }) == known.end()) {
            std::fprintf(stderr,
                         "contentgen: %s: \"game\" names the puzzle \"%s\", which is no puzzle of the game (the "
                         "puzzle factory's table, cMiniGameFactory, lists them)\n",
                         scenario.At(element).c_str(), name.c_str());
            ok = false;
        }
    }
    return ok;
}

// Prints each name of the table that is not in used; false when there is one.
template <size_t N>
bool CheckAllUsed(const char* const (&table)[N], const std::set<std::string>& used, const char* what)
{
    bool ok = true;
    for (const char* name : table)
        if (!used.count(name)) {
            std::fprintf(stderr, "contentgen: no scenario uses the %s \"%s\"\n", what, name);
            ok = false;
        }
    return ok;
}

} // namespace

bool ReadWholeFile(const std::string& path, std::string& out)
{
    out.clear();
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        out.append(buffer, got);
    const bool ok = !std::ferror(file);
    std::fclose(file);
    return ok;
}

bool ParseXmlFile(const std::string& path, cXmlDocument& document)
{
    std::string text;
    return ReadWholeFile(path, text) && document.ParseText(text);
}

bool CheckScenarioCommands(const Context& ctx)
{
    std::set<std::string> commands, actions;
    bool ok = true;
    for (const auto& file : ReadSampleXml(ctx)) {
        if (file->list || !file->parsed || file->file.relative.rfind("data/", 0) != 0 ||
            file->document.root.name != "scenario")
            continue;
        // The states are the root's children; everything below them but items is a command.
        std::vector<std::pair<std::string, const cXmlNode*>> games;
        for (const cXmlNode* state = file->document.root.GetFirstChild(); state; state = state->GetNext())
            CollectCommands(state, *file, commands, actions, games, ok);
        ok = CheckGameNames(games, *file) && ok;
    }
    ok = CheckAllUsed(cCommandFactory::kCommandNames, commands, "scenario command") && ok;
    ok = CheckAllUsed(cCommandFactory::kActionNames, actions, "action of \"command\"") && ok;
    return ok;
}

bool CopyContent(const std::string& source, const Context& ctx)
{
    std::error_code error;
    fs::copy(source, ctx.root, fs::copy_options::recursive | fs::copy_options::overwrite_existing, error);
    if (error) {
        std::fprintf(stderr, "contentgen: copying %s failed: %s\n", source.c_str(), error.message().c_str());
        return false;
    }
    // The copied files are the copy's: a generator that wrote one of them
    // would replace a hand-written file.
    bool ok = true;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(source, error))
        if (entry.is_regular_file())
            // The writer names the content folder's file, so that a clash
            // with a generator says which file of the author's it is.
            ok = ClaimOutputFor((fs::path(ctx.root) / fs::relative(entry.path(), source)).string(),
                                std::string(kContentCopy) + " (" + entry.path().string() + ")") &&
                 ok;
    return ok;
}

bool CheckEveryFileHasAWriter(const Context& ctx)
{
    bool ok = true;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(ctx.root, error)) {
        if (!entry.is_regular_file() || !OutputWriter(entry.path().string()).empty())
            continue;
        std::fprintf(stderr, "contentgen: %s was written past WriteBytes, so no check keeps it to one writer\n",
                     entry.path().c_str());
        ok = false;
    }
    return ok;
}

bool CheckReferencedNames(const Context& ctx)
{
    // The resource names the program will find: each file's name without
    // extension (ASCII letters lowered), and the names the lists declare.
    // A list the program cannot read is a plain resource of its file's name.
    std::set<std::string> names;
    const SampleXmlFiles files = ReadSampleXml(ctx);
    std::set<std::string> lists;
    for (const auto& file : files)
        if (file->list && file->parsed)
            lists.insert(file->file.relative);
    for (const SampleFile& file : SampleFiles(ctx))
        if (!lists.count(file.relative))
            names.insert(Lowered(cFilePath(file.relative).name));
    Declarations declared;
    bool ok = true;
    const SampleXml* config = nullptr;
    for (const auto& file : files) {
        if (file->list && file->parsed)
            ok = CollectDeclared(&file->document.root, *file, names, declared) && ok;
        if (file->file.relative == "data/game_config.xml" && file->parsed)
            config = file.get();
    }
    if (!config) {
        std::fprintf(stderr, "contentgen: data/game_config.xml is missing or does not parse\n");
        return false;
    }
    ok = CheckSection(*config, "texts", "name", names) && ok;
    ok = CheckSection(*config, "fonts", "name", names) && ok;
    ok = CheckSection(*config, "cursors", "model", names) && ok;
    ForEachScene(files, [&](const cXmlNode& scene, const std::string& name, const SampleXml& file) {
        ok = CheckSceneElements(&scene, name, file, names) && ok;
    });
    return ok;
}

} // namespace contentgen
