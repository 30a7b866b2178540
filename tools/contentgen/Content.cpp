// The hand-written half of the sample game: content/ is copied as it is into
// the output folder, and after every generator has run, each name that
// "game_config" and every scene refers to must be a resource of the sample,
// and no name may be declared by two resource lists (or twice by one): the
// program would keep whichever it mounts last.
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "engine/files/cFilePath.h"
#include "engine/core/cXmlDocument.h"
#include "engine/core/cXmlNode.h"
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

bool ParseFile(const fs::path& path, cXmlDocument& document)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    std::string text;
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, got);
    std::fclose(file);
    return document.ParseText(text);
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
            if (ParseFile(entry.path(), list)) {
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
    std::error_code error;
    if (!fs::is_directory(root, error))
        return true;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root, error)) {
        cXmlDocument list;
        if (!entry.is_regular_file() || cFilePath(entry.path().filename().string()).extension != "resource" ||
            !ParseFile(entry.path(), list))
            continue;
        for (const cXmlNode* r = list.root.GetFirstChild(); r; r = r->GetNext())
            if (r->name == "resource" && XmlGetAttribute(r, "type", "") == "scene_resource")
                ok = CheckSceneElements(r, XmlGetAttribute(r, "name", ""), names) && ok;
    }
    return ok;
}

} // namespace

bool CopyContent(const std::string& source, const Context& ctx)
{
    std::error_code error;
    fs::copy(source, ctx.root, fs::copy_options::recursive | fs::copy_options::overwrite_existing, error);
    if (error) {
        std::fprintf(stderr, "contentgen: copying %s failed: %s\n", source.c_str(), error.message().c_str());
        return false;
    }
    return true;
}

bool CheckReferencedNames(const Context& ctx)
{
    std::set<std::string> names;
    Declarations declared;
    bool ok = CollectNames(ctx.data, names, declared);
    ok = CollectNames(ctx.localization, names, declared) && ok;
    cXmlDocument config;
    if (!ParseFile(ctx.data + "/game_config.xml", config)) {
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
