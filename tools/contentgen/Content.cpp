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
bool CollectDeclared(const cXmlNode* node, const std::string& list, std::set<std::string>& names,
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
        const auto [first, added] = declared.emplace(name, list);
        if (!added) {
            std::fprintf(stderr, "contentgen: \"%s\" is declared by %s and again by %s\n", name.c_str(),
                         first->second.c_str(), list.c_str());
            ok = false;
        }
    }
    return ok;
}

// The resource names the program will find below a root folder: each file's
// name without extension (ASCII letters lowered), and for resource lists the
// names they declare. False when a declared name clashes.
bool CollectNames(const fs::path& root, std::set<std::string>& names, Declarations& declared)
{
    std::error_code error;
    if (!fs::is_directory(root, error))
        return true;
    bool ok = true;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root, error)) {
        if (!entry.is_regular_file())
            continue;
        const cFilePath file(entry.path().filename().string());
        if (file.extension == "resource") {
            cXmlDocument list;
            if (ParseXmlFile(entry.path().string(), list)) {
                ok = CollectDeclared(&list.root, entry.path().string(), names, declared) && ok;
                continue;
            }
        }
        names.insert(Lowered(file.name));
    }
    return ok;
}

// Checks the names of the entries of one section of "game_config".
bool CheckSection(const cXmlNode* config, const char* section, const char* attribute,
                  const std::set<std::string>& names)
{
    const cXmlNode* list = config->FindChild(section);
    bool ok = true;
    for (const cXmlNode* entry = list ? list->GetFirstChild() : nullptr; entry; entry = entry->GetNext()) {
        const std::string name = XmlGetAttribute(entry, attribute, "");
        if (!names.count(name)) {
            std::fprintf(stderr, "contentgen: game_config \"%s\" names \"%s\", which is not in the sample\n", section,
                         name.c_str());
            ok = false;
        }
    }
    return ok;
}

// Every "model" and "motion" an element of a scene names (motions as the
// program reads them, lower-cased) must be a resource of the sample.
bool CheckSceneElements(const cXmlNode* parent, const std::string& scene, const std::set<std::string>& names)
{
    bool ok = true;
    for (const cXmlNode* e = parent->GetFirstChild(); e; e = e->GetNext()) {
        if (e->name == "add_motion" || e->name == "animation")
            continue;
        for (const char* attribute : {"model", "motion"}) {
            const cXmlNode* a = e->FindAttribute(attribute);
            const std::string name = a ? (std::string(attribute) == "motion" ? Lowered(a->value) : a->value) : "";
            if (a && !names.count(name)) {
                std::fprintf(stderr, "contentgen: scene \"%s\" names the %s \"%s\", which is not in the sample\n",
                             scene.c_str(), attribute, name.c_str());
                ok = false;
            }
        }
        ok = CheckSceneElements(e, scene, names) && ok;
    }
    return ok;
}

// The scenes declared in the resource lists below root.
bool CheckScenes(const fs::path& root, const std::set<std::string>& names)
{
    bool ok = true;
    ForEachScene(root.string(), [&](const cXmlNode& scene, const std::string& name) {
        ok = CheckSceneElements(&scene, name, names) && ok;
    });
    return ok;
}

// The commands and the actions of "command" that a scenario's element uses,
// at any depth below it, and the puzzle each "game" item names (an empty name
// for a "game" without one).
void CollectCommands(const cXmlNode* parent, std::set<std::string>& commands, std::set<std::string>& actions,
                     std::vector<std::string>& games)
{
    for (const cXmlNode* e = parent->GetFirstChild(); e; e = e->GetNext()) {
        if (e->name == "item")
            continue;
        commands.insert(e->name);
        if (e->name == "command")
            for (const cXmlNode* item = e->FindChild("item"); item; item = item->GetNext())
                if (item->name == "item" && XmlGetAttribute(item, "name", "") != "hint")
                    actions.insert(XmlGetAttribute(item, "name", ""));
        if (e->name == "game") {
            const size_t before = games.size();
            for (const cXmlNode* item = e->FindChild("item"); item; item = item->GetNext())
                if (item->name == "item")
                    games.push_back(XmlGetAttribute(item, "name", ""));
            if (games.size() == before)
                games.emplace_back();
        }
        CollectCommands(e, commands, actions, games);
    }
}

// Prints each puzzle name of a scenario that the game's puzzle factory does
// not know; false when there is one.
bool CheckGameNames(const std::vector<std::string>& games, const std::string& scenario)
{
    const auto& known = cMiniGameFactory::GameNames();
    bool ok = true;
    for (const std::string& name : games)
        if (std::find_if(known.begin(), known.end(), [&](const char* k) { return name == k; }) == known.end()) {
            std::fprintf(stderr, "contentgen: %s: \"game\" names the puzzle \"%s\", which is no puzzle of the game\n",
                         scenario.c_str(), name.c_str());
            ok = false;
        }
    return ok;
}

// Prints each name of the table that is not in used, and each used name
// that is not in the table; false when there is one of either.
template <size_t N>
bool CompareNames(const char* const (&table)[N], const std::set<std::string>& used, const char* what)
{
    bool ok = true;
    for (const char* name : table)
        if (!used.count(name)) {
            std::fprintf(stderr, "contentgen: no scenario uses the %s \"%s\"\n", what, name);
            ok = false;
        }
    for (const std::string& name : used)
        if (std::find_if(std::begin(table), std::end(table), [&](const char* t) { return name == t; }) ==
            std::end(table)) {
            std::fprintf(stderr, "contentgen: a scenario uses the %s \"%s\", which the game does not know\n", what,
                         name.c_str());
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

void ForEachScene(const std::string& root, const std::function<void(const cXmlNode&, const std::string&)>& visit)
{
    std::error_code error;
    if (!fs::is_directory(root, error))
        return;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root, error)) {
        cXmlDocument list;
        if (!entry.is_regular_file() || cFilePath(entry.path().filename().string()).extension != "resource" ||
            !ParseXmlFile(entry.path().string(), list))
            continue;
        for (const cXmlNode* r = list.root.GetFirstChild(); r; r = r->GetNext())
            if (r->name == "resource" && XmlGetAttribute(r, "type", "") == "scene_resource")
                visit(*r, XmlGetAttribute(r, "name", ""));
    }
}

bool CheckScenarioCommands(const Context& ctx)
{
    std::set<std::string> commands, actions;
    bool ok = true;
    std::error_code error;
    if (fs::is_directory(ctx.data, error))
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(ctx.data, error)) {
            cXmlDocument scenario;
            if (!entry.is_regular_file() || cFilePath(entry.path().filename().string()).extension != "xml" ||
                !ParseXmlFile(entry.path().string(), scenario) || scenario.root.name != "scenario")
                continue;
            // The states are the root's children; everything below them but items is a command.
            std::vector<std::string> games;
            for (const cXmlNode* state = scenario.root.GetFirstChild(); state; state = state->GetNext())
                CollectCommands(state, commands, actions, games);
            ok = CheckGameNames(games, entry.path().string()) && ok;
        }
    ok = CompareNames(cCommandFactory::kCommandNames, commands, "scenario command") && ok;
    ok = CompareNames(cCommandFactory::kActionNames, actions, "action of \"command\"") && ok;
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
            ok = ClaimOutputFor((fs::path(ctx.root) / fs::relative(entry.path(), source)).string(), kContentCopy) && ok;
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
    std::set<std::string> names;
    Declarations declared;
    bool ok = CollectNames(ctx.data, names, declared);
    ok = CollectNames(ctx.localization, names, declared) && ok;
    cXmlDocument config;
    if (!ParseXmlFile(ctx.data + "/game_config.xml", config)) {
        std::fprintf(stderr, "contentgen: data/game_config.xml is missing or does not parse\n");
        return false;
    }
    ok = CheckSection(&config.root, "texts", "name", names) && ok;
    ok = CheckSection(&config.root, "fonts", "name", names) && ok;
    ok = CheckSection(&config.root, "cursors", "model", names) && ok;
    ok = CheckScenes(ctx.data, names) && ok;
    ok = CheckScenes(ctx.localization, names) && ok;
    return ok;
}

} // namespace contentgen
