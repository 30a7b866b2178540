// The names the scenarios and the rooms' scenes use, resolved as the game
// resolves them while it plays (a name that leads nowhere is passed over by
// the game, often without a word in its log, and the player sees nothing):
//
// - a location is a scenario (an XML file of the data folder whose root is
//   "scenario") and the scene of the same name; its close-ups are the
//   locations its "sublocation" commands name, built as its children while
//   it is read, as are the puzzles of its "game" commands and the screens
//   of its "comics" and "movie" actions;
// - an object path is dotted: each part a child of the one before, the
//   first a top-level object of the location's scene or one of the children
//   it makes; "parent" is the location's parent (the location a close-up
//   belongs to), wherever it stands in the path;
// - a thing clicked is a clickable top-level object (neither "ignore" nor
//   "ispy"), and it needs its tooltip, "default\<location>\<object>"; a thing
//   of the search needs its word, the same text;
// - an inventory item is one that "addinventory" or "combine" gives
//   ("item#count"); it needs its slot's picture (the model of its name) and
//   its slot's name ("default\inventory\<item>");
// - a conversation is "dialogs\<location>\<name>" of "strings", an objective
//   "aims\<location>\<name>", a puzzle's line "default\minigame\<name>";
// - a sound is a file of a sound kind, an animation a clip of the location
//   (its scene's "add_motion", or a clip of a model it shows, close-ups and
//   puzzles included); a word-list page's pictures are named like the
//   room's things they stand for;
// - a room's objects are of the object types the game registers, and their
//   attributes are ones the game reads: the scene reader's own (found by
//   reading a probe), the location's (top-level objects only) and the
//   properties their type binds (found on an object of the type made for it).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/StringFunctions.h"
#include "engine/core/cStream.h"
#include "engine/core/cXmlNode.h"
#include "engine/files/cFilePath.h"
#include "engine/graphics/GraphicsResourceKinds.h"
#include "engine/graphics/cModel.h"
#include "engine/gui/WidgetTypes.h"
#include "engine/resources/cResourceManager.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/cSceneNode.h"
#include "engine/sound/cSoundResource.h"
#include "engine/text/cTextManager.h"
#include "game/core/ItemNames.h"
#include "game/core/cHelpManagerInterface.h"
#include "game/core/cLocationInterface.h"
#include "game/minigames/cMiniGameFactory.h"
#include "game/objects/GameObjectTypes.h"
#include "game/scenario/cCommandFactory.h"
#include "engine/core/cLog.h"
#include "tools/contentgen/ContentCheck.h"

namespace contentgen {
namespace {

std::string Attr(const cXmlNode* element, const char* name)
{
    // The default is empty text, so a missing attribute and one written empty look the same here.
    // Code that must tell them apart calls FindAttribute itself.
    return XmlGetAttribute(element, name, "");
}

// A child element of a scene element that is an object (not a clip or an
// animation of its parent).
bool IsSceneObject(const cXmlNode* element)
{
    return element->name != "add_motion" && element->name != "animation";
}

// The "item" children of a command, in order.
std::vector<const cXmlNode*> Items(const cXmlNode* command)
{
    std::vector<const cXmlNode*> items;
    for (const cXmlNode* c = command->GetFirstChild(); c; c = c->GetNext())
        if (c->name == "item")
            items.push_back(c);
    return items;
}

// An action's arguments: the item's attributes after "name", by position.
std::vector<std::string> Arguments(const cXmlNode* item)
{
    // The attributes' own names are dropped and only their order counts, so an item written
    // name="help" a="left" b="2" gives {"left", "2"}. CheckAction numbers these from 1.
    std::vector<std::string> arguments;
    for (const cXmlNode* a = item->GetFirstAttribute(); a; a = a->GetNext())
        if (a->name != "name")
            arguments.push_back(a->value);
    return arguments;
}

// A whole decimal number (the scenario reads its numbers as ParseDecimalInt
// and StringToFloat do: anything else reads as 0).
bool IsNumber(const std::string& text)
{
    if (text.empty())
        return false;
    // strtod stops at the first character it cannot use, so the text passes only if that place is
    // its end: "1.5" passes, "5s" does not. Empty text is turned away above, since strtod would
    // stop at its end at once.
    char* end = nullptr;
    std::strtod(text.c_str(), &end);
    return end && *end == '\0';
}

// "a, b and c".
std::string Listed(const auto& names)
{
    std::string text;
    const size_t count = std::size(names);
    for (size_t i = 0; i < count; ++i)
        text += std::string(i == 0 ? "" : i + 1 == count ? " and " : ", ") + names[i];
    return text;
}

bool Contains(const auto& list, const std::string& name)
{
    // The name is a std::string, so == compares the text even where the list holds plain C
    // strings.
    return std::find_if(std::begin(list), std::end(list), [&](const auto& k) { return name == k; }) != std::end(list);
}

// The scene's own type numbers are of no matter to what it reads.
class AnyType : public cSceneTypeTable {
public:
    // Any name gets the same number, so SceneReaderTakes can read its made-up elements without
    // asking the real factory about them.
    int32_t GetTypeNumber(const std::string&) const override { return 0; }
};

// Whether the scene reader itself reads the attribute: of an object (child
// empty), one it does not read becomes a property; of an object's child
// element "add_motion" or "animation", one it reads changes what it reads.
bool SceneReaderTakes(const std::string& child, const std::string& attribute)
{
    // Builds a scene of one object, puts the attribute on the object or on its child element, and
    // lets the real scene reader read it. The node is returned by value because root goes away
    // with the call. A null value leaves the attribute off the child element, which gives the
    // reading to compare with.
    const auto read = [&](const char* value) {
        cXmlNode object("object");
        if (child.empty()) {
            object.AddAttribute(attribute)->value = value ? value : "";
        } else {
            cXmlNode* element = object.CreateChild(child);
            if (value)
                element->AddAttribute(attribute)->value = value;
        }
        cSceneNode root;
        ReadSceneElement(&object, root, AnyType());
        return root.children.front();
    };
    // For an object, the reader hands on what it does not know as a property. An attribute that is
    // missing from the properties afterwards was therefore taken by the reader itself.
    if (child.empty()) {
        const cSceneNode node = read("1");
        return std::none_of(node.properties.begin(), node.properties.end(),
                            [&](const cSceneNode::Property& p) { return p.name == attribute; });
    }
    // A child element has no such list of leftovers, so the readings with and without the
    // attribute are compared. Two values are tried because one may equal the reader's default: if
    // leaving it out means 1, then "1" changes nothing but "2" does.
    const cSceneNode without = read(nullptr);
    return !(read("1") == without) || !(read("2") == without);
}

// Both pointers reach into the documents that m_files holds. A Scene left at its defaults stands
// for a location without a scene, so element is tested before it is used.
struct Scene {
    const SampleXml* file = nullptr;
    const cXmlNode* element = nullptr; // the "resource" element
};

// One room or close-up. Index fills it in stages: the scenario and scene first, then what Collect
// finds in the scenario, and the parents last, once the close-ups of all scenarios are known.
struct Location {
    std::string name;
    const SampleXml* scenario = nullptr; // null without one
    // Its element stays null when no scene has the location's name. CheckScenario reports that and
    // goes no further.
    Scene scene;
    // What reading its scenario makes as its children: close-ups, puzzles, screens.
    std::set<std::string> made;
    // A part of made: Collect puts a close-up's name into both sets. Child uses the difference to
    // decide whether a name leads to a location with children of its own making or just to a
    // scene.
    std::set<std::string> closeUps;
    // The locations that open it as a close-up.
    std::set<std::string> parents;
};

// What a dotted path reaches: a scene's object, or a form (a location's,
// or a scene built whole), whose children are its scene's top-level objects,
// or the set a character joins (the characters of that set under setOwner).
struct Reached {
    // The field to test for success. An element may be null although the path leads somewhere, as
    // with a set, or with a puzzle that has no scene.
    bool found = false;
    const cXmlNode* element = nullptr;
    // Set only while the path stands on a whole location. Child looks for close-ups, puzzles and
    // screens only then, since a plain object makes none.
    const Location* location = nullptr;
    std::string set;
    // The element whose direct children are searched for members of the set. While it is given,
    // Child looks nowhere else.
    const cXmlNode* setOwner = nullptr;
};

// The constructor gathers the tables from the whole sample and Run then checks the locations
// against them. The two halves cannot be mixed: an item used in one room may be given in another,
// and a close-up's "parent" is known only after the scenarios that open it were read. A mistake
// clears m_ok and the check goes on, so one run can show many.
class NameCheck {
public:
    explicit NameCheck(const Context& ctx);
    bool Run();

private:
    void Report(const SampleXml& file, const cXmlNode* element, const std::string& text);
    void Index();
    void Collect(const Location& location, const cXmlNode* parent);

    // The pointer reaches into m_locations and is null for an unknown name. Close-ups that have a
    // scene but no scenario are found too.
    const Location* FindLocation(const std::string& name) const;
    bool HasScene(const std::string& name) const { return m_scenes.count(name) != 0; }
    bool HasKind(const std::string& name, const char* kind) const;
    bool HasText(const std::string& chapter, const std::string& section, const std::string& name) const;
    bool HasConversation(const std::string& group, const std::string& name) const;

    Reached Child(const Reached& at, const std::string& name);
    // A character that joins a set: it is moved into the set's object, named
    // like the set, under its own parent (a set never takes clicks).
    bool JoinsSet(const cXmlNode* element);
    // Whether the path leads to an object in every way the location can
    // stand (one per location it is a close-up of); why not, when not.
    bool Resolve(const Location& location, const std::string& path, std::string& why);
    // owner: the location "parent" led to, for the message.
    bool ResolveFrom(const Location& location, Reached at, const std::vector<std::string>& parts, size_t from,
                     const std::string& owner, std::string& why);
    // Null when the location has no scene or no such object; a character that joins a set is not
    // found here, as it is moved away from the top level.
    const cXmlNode* TopLevel(const Location& location, const std::string& name);
    bool IsClickable(const cXmlNode* object) const;
    const std::set<std::string>& Animations(const Location& location);
    void AddAnimations(const cXmlNode* element, std::set<std::string>& out);

    void CheckScenario(Location& location);
    void CheckCommand(Location& location, const cXmlNode* command);
    void CheckAction(Location& location, const cXmlNode* item);
    void CheckObject(const Location& location, const cXmlNode* element, const std::string& path, const char* what);
    void CheckClickable(const Location& location, const cXmlNode* element, const std::string& name,
                        const char* what);
    void CheckItemName(const Location& location, const cXmlNode* element, const std::string& item,
                       const char* what);
    void CheckGivenItem(const Location& location, const cXmlNode* element, const std::string& item,
                        const std::string& what);
    void CheckSound(const Location& location, const cXmlNode* element, const std::string& name,
                    const std::string& what);
    void CheckConversation(const Location& location, const cXmlNode* element, const std::string& name,
                           const std::string& what);
    void CheckRoomScene(const Location& location);
    void CheckRoomObject(const Location& location, const cXmlNode* object, bool topLevel);
    const std::set<std::string>& BoundProperties(const std::string& type);

    Context m_ctx;
    // The scenes and locations keep bare pointers into these documents, so the list must stay
    // unchanged from Index until the end of Run.
    SampleXmlFiles m_files;
    // Starts true and is only ever cleared; Run returns it.
    bool m_ok = true;
    // Resource name -> the kinds it is found as.
    std::map<std::string, std::set<std::string>> m_kinds;
    // Lower-case model name to the path of its file, for reading the clips. The first file of a
    // name is kept.
    std::map<std::string, std::string> m_modelFiles;
    // The first scene of a name is kept; a later one of the same name is not looked at.
    std::map<std::string, Scene> m_scenes;
    TextTable m_texts;
    // Location name to the names of its conversations, from the "dialogs" block of "strings".
    std::map<std::string, std::set<std::string>> m_conversations;
    // A std::map, so references and pointers to its locations stay good while others are added.
    std::map<std::string, Location> m_locations;
    std::set<std::string> m_items;      // given by "addinventory" or made by "combine"
    std::set<std::string> m_objectives; // given by "addaim"
    // Location name to the animations of its whole tree, filled by Animations when first asked.
    std::map<std::string, std::set<std::string>> m_animations;
    // Model name, as the scene writes it, to its clips. A model that could not be read keeps an
    // empty set and is not tried again.
    std::map<std::string, std::set<std::string>> m_modelClips;
    // Object type to its property names, kept so that a probe object is made once for a type and
    // not for each attribute.
    std::map<std::string, std::set<std::string>> m_bound;
};

NameCheck::NameCheck(const Context& ctx) : m_ctx(ctx)
{
    // The kinds the program gives each file extension, and the object types
    // of its scenes.
    cResourceManager* resources = cResourceManager::GetInstance();
    // Registration comes before the rest. Index asks the resource manager for the kind of each
    // file's extension and files those without one as "data", so an unregistered sound or model
    // would later count as missing. The object types are needed by JoinsSet and CheckRoomObject.
    RegisterSoundKind(resources);
    RegisterGraphicsResourceKinds(*resources);
    cSceneManager::GetInstance();
    RegisterWidgetTypes();
    RegisterGameObjectTypes();
    m_files = ReadSampleXml(ctx);
    Index();
}

// The element must come from the given file, as the two together make the place in the message.
// Nothing is thrown or stopped: callers go on with the next name.
void NameCheck::Report(const SampleXml& file, const cXmlNode* element, const std::string& text)
{
    std::fprintf(stderr, "contentgen: %s: %s\n", file.At(element).c_str(), text.c_str());
    m_ok = false;
}

// Builds the tables in the order they depend on each other: resource kinds, scenes, texts and
// conversations, then the locations, which take their scenes from the table made before. Collect
// then runs over the scenarios, and parents are linked last.
void NameCheck::Index()
{
    // A resource list stands for the entries in it, so its own file is not filed as a resource. A
    // list that did not parse is left out of this set and is filed by its extension like other
    // files.
    std::set<std::string> lists;
    for (const auto& file : m_files)
        if (file->list && file->parsed)
            lists.insert(file->file.relative);
    for (const SampleFile& file : SampleFiles(m_ctx)) {
        if (lists.count(file.relative))
            continue;
        const cFilePath path(file.relative);
        // Filed in lower case, which is why CheckSound and AddAnimations lower a name before they
        // look it up. Files that share a name but differ in extension share one entry that holds
        // both kinds.
        const std::string name = LowerAscii(path.name);
        std::string kind = cResourceManager::GetInstance()->GetExtensionKind(path.extension);
        m_kinds[name].insert(kind.empty() ? "data" : kind);
        if (kind == "model")
            m_modelFiles.emplace(name, file.path);
    }
    for (const auto& file : m_files) {
        if (!file->list || !file->parsed)
            continue;
        for (const cXmlNode* r = file->document.root.GetFirstChild(); r; r = r->GetNext())
            if (r->name == "resource")
                m_kinds[Attr(r, "name")].insert(Attr(r, "type"));
    }
    // emplace does nothing for a name already there, so of two scenes with one name the first
    // visited counts.
    ForEachScene(m_files, [&](const cXmlNode& scene, const std::string& name, const SampleXml& file) {
        m_scenes.emplace(name, Scene{&file, &scene});
    });

    // The texts "game_config" has the text manager import, in its order.
    std::map<std::string, const SampleXml*> xmlByName;
    for (const auto& file : m_files)
        if (!file->list && file->parsed)
            xmlByName.emplace(file->name, file.get());
    // Only files listed under "texts" are imported. A text in an XML file that "game_config" does
    // not list is therefore missing for HasText, even though the file is in the sample. An entry
    // that names no parsed file is passed over.
    if (const auto config = xmlByName.find("game_config"); config != xmlByName.end())
        if (const cXmlNode* texts = config->second->document.root.FindChild("texts"))
            for (const cXmlNode* entry = texts->GetFirstChild(); entry; entry = entry->GetNext())
                if (const auto file = xmlByName.find(Attr(entry, "name")); file != xmlByName.end())
                    ImportTextsInto(m_texts, &file->second->document.root);

    // The conversations, as the conversation form reads "strings".
    if (const auto strings = xmlByName.find("strings"); strings != xmlByName.end()) {
        const cXmlNode& root = strings->second->document.root;
        // If the root is not a "group", the walk starts at null and no conversation is known, so
        // CheckConversation reports whatever name it is given.
        for (const cXmlNode* block = root.name == "group" ? root.GetFirstChild() : nullptr; block;
             block = block->GetNext()) {
            if (block->name != "group" || Attr(block, "name") != "dialogs")
                continue;
            for (const cXmlNode* group = block->GetFirstChild(); group; group = group->GetNext())
                for (const cXmlNode* dialog = group->GetFirstChild(); dialog; dialog = dialog->GetNext())
                    m_conversations[Attr(group, "name")].insert(Attr(dialog, "name"));
            // Only the first "dialogs" group is read; conversations in a second one would not be
            // found.
            break;
        }
    }

    // The locations: each scenario with the scene of its name.
    for (const auto& file : m_files) {
        // rfind from position 0 is a test of how the path starts: only scenarios below "data/"
        // make locations, and other XML files with that root are passed over.
        if (file->list || !file->parsed || file->document.root.name != "scenario" ||
            file->file.relative.rfind("data/", 0) != 0)
            continue;
        // The location is made even without a scene of its name, so that CheckScenario can report
        // the lack at the scenario itself.
        Location& location = m_locations[file->name];
        location.name = file->name;
        location.scenario = file.get();
        if (const auto scene = m_scenes.find(file->name); scene != m_scenes.end())
            location.scene = scene->second;
    }
    // Collect looks at the children of the node it gets, so it is handed the states one by one:
    // their children are the commands.
    for (auto& [name, location] : m_locations)
        for (const cXmlNode* state = location.scenario->document.root.GetFirstChild(); state;
             state = state->GetNext())
            Collect(location, state);
    // A close-up without a scenario is a room all the same.
    std::set<std::string> closeUps;
    // The names are gathered first, so that m_locations is not added to while it is being walked.
    for (const auto& [name, location] : m_locations)
        closeUps.insert(location.closeUps.begin(), location.closeUps.end());
    for (const std::string& closeUp : closeUps)
        if (const auto scene = m_scenes.find(closeUp); scene != m_scenes.end() && !m_locations.count(closeUp)) {
            // The scenario stays null here. CheckScenario passes over such a location, while
            // CheckRoomScene still checks its objects. A close-up with no scene either gets no
            // location; CheckCommand reports it at the command that names it.
            m_locations[closeUp].name = closeUp;
            m_locations[closeUp].scene = scene->second;
        }
    // Runs last because it needs the close-ups added just above. Two rooms that open the same
    // close-up both become its parents, and ResolveFrom then demands that a "parent" path work in
    // both.
    for (auto& [name, location] : m_locations)
        for (const std::string& closeUp : location.closeUps)
            if (auto found = m_locations.find(closeUp); found != m_locations.end())
                found->second.parents.insert(name);
}

// What a scenario makes while it is read, and what it gives to the whole game.
void NameCheck::Collect(const Location& constLocation, const cXmlNode* parent)
{
    // Fetches the caller's own entry again as one that can be written to. The entry exists by now,
    // so the map does not grow under the loop in Index.
    Location& location = m_locations[constLocation.name];
    for (const cXmlNode* e = parent->GetFirstChild(); e; e = e->GetNext()) {
        // Items are a command's arguments and are read through Items below; other children are
        // commands nested in this one.
        if (e->name == "item")
            continue;
        const std::vector<const cXmlNode*> items = Items(e);
        if (e->name == "sublocation" || e->name == "game") {
            for (const cXmlNode* item : items) {
                const std::string name = Attr(item, "name");
                if (name.empty())
                    continue;
                // The name is noted whether or not it has a scene, because the scenario makes the
                // child either way. The missing scene is reported where the command is checked.
                location.made.insert(name);
                if (e->name == "sublocation")
                    location.closeUps.insert(name);
            }
        } else if (e->name == "addinventory") {
            // The count is cut off, so "coin#3" is filed as "coin", the form CheckGivenItem later
            // asks for.
            for (const cXmlNode* item : items)
                m_items.insert(ParseItemCount(Attr(item, "name"), cItemSplit::FirstHash, 1).name);
        } else if (e->name == "addaim") {
            for (const cXmlNode* item : items)
                m_objectives.insert(Attr(item, "name"));
        } else if (e->name == "command") {
            for (const cXmlNode* item : items) {
                const std::string action = Attr(item, "name");
                const std::vector<std::string> arguments = Arguments(item);
                if ((action == "comics" || action == "movie") && !arguments.empty() && !arguments[0].empty())
                    location.made.insert(arguments[0]);
                // The first argument of "combine" is the item made; the ones after it are those
                // used up, which CheckAction looks for in this same set.
                if (action == "combine" && !arguments.empty())
                    m_items.insert(ParseItemCount(arguments[0], cItemSplit::FirstHash, 1).name);
            }
        }
        // Goes into nested commands, so something given only after a certain result counts as
        // given. Whether the game can get there is not examined.
        Collect(location, e);
    }
}

const Location* NameCheck::FindLocation(const std::string& name) const
{
    const auto found = m_locations.find(name);
    return found == m_locations.end() ? nullptr : &found->second;
}

bool NameCheck::HasKind(const std::string& name, const char* kind) const
{
    // find rather than [], so that asking for an unknown name does not add an empty entry.
    const auto found = m_kinds.find(name);
    return found != m_kinds.end() && found->second.count(kind);
}

// Follows the three levels of a text's path, so "default\inventory\key" is asked for as
// ("default", "inventory", "key"). An entry that exists but is empty counts as missing, since the
// player would see nothing.
bool NameCheck::HasText(const std::string& chapter, const std::string& section, const std::string& name) const
{
    const auto c = m_texts.find(chapter);
    if (c == m_texts.end())
        return false;
    const auto s = c->second.find(section);
    if (s == c->second.end())
        return false;
    const auto t = s->second.find(name);
    return t != s->second.end() && !t->second.empty();
}

bool NameCheck::HasConversation(const std::string& group, const std::string& name) const
{
    const auto found = m_conversations.find(group);
    return found != m_conversations.end() && found->second.count(name);
}

bool NameCheck::JoinsSet(const cXmlNode* element)
{
    // The attribute alone is not enough: the object's type must also bind a property "set". On
    // other types the object stays where the scene has it and keeps its place in paths. Asking
    // about a type for the first time makes a probe object, which is why this is not const.
    return !Attr(element, "set").empty() && BoundProperties(element->name).count("set");
}

// Takes one step of a path. Members of a set are looked for under the set's owner; otherwise the
// scene's objects are tried first and then what the location makes. An object of the scene
// therefore hides a close-up or puzzle of the same name.
Reached NameCheck::Child(const Reached& at, const std::string& name)
{
    if (at.setOwner) {
        for (const cXmlNode* c = at.setOwner->GetFirstChild(); c; c = c->GetNext())
            if (IsSceneObject(c) && JoinsSet(c) && Attr(c, "set") == at.set && Attr(c, "name") == name)
                return {true, c, nullptr, {}, nullptr};
        return {};
    }
    if (at.element)
        for (const cXmlNode* c = at.element->GetFirstChild(); c; c = c->GetNext()) {
            if (!IsSceneObject(c))
                continue;
            // A character is reached through its set alone: with name "guard" and set "people" the
            // path is "people.guard", while plain "guard" is passed over here. The set itself has
            // no element in the scene, so the result remembers its name and the element that holds
            // its members.
            if (JoinsSet(c)) {
                if (Attr(c, "set") == name)
                    return {true, nullptr, nullptr, name, at.element};
                continue;
            }
            if (Attr(c, "name") == name)
                return {true, c, nullptr, {}, nullptr};
        }
    if (at.location && at.location->made.count(name)) {
        // A close-up is a location; a puzzle or a screen is its scene built whole.
        if (at.location->closeUps.count(name))
            if (const Location* closeUp = FindLocation(name))
                return {true, closeUp->scene.element, closeUp, {}, nullptr};
        const auto scene = m_scenes.find(name);
        // Found even without a scene, since the scenario does make the child. A further part of
        // the path then fails, as there is no element to look in.
        return {true, scene == m_scenes.end() ? nullptr : scene->second.element, nullptr, {}, nullptr};
    }
    return {};
}

// Walks the parts from index from on. The position is taken by value because "parent" splits the
// walk into one branch for each parent, and these must not disturb each other. On failure why
// holds the reason of the first branch that failed.
bool NameCheck::ResolveFrom(const Location& location, Reached at, const std::vector<std::string>& parts, size_t from,
                            const std::string& owner, std::string& why)
{
    for (size_t i = from; i < parts.size(); ++i) {
        // As the last part, "parent" is looked up like an ordinary object name; it means the
        // location's parent only when something follows it.
        if (parts[i] == "parent" && i + 1 < parts.size()) {
            // The location's own parent, wherever "parent" stands.
            if (location.parents.empty()) {
                why = "\"parent\" leads out of \"" + location.name + "\", which no scenario opens as a close-up";
                return false;
            }
            // The parent replaces whatever was reached so far. If "hall" and "attic" both open the
            // close-up "box", then "parent.door" needs a "door" in both, as the close-up can be
            // opened from either.
            for (const std::string& parent : location.parents) {
                const Location* owner = FindLocation(parent);
                if (!ResolveFrom(location, {true, owner->scene.element, owner, {}, nullptr}, parts, i + 1, parent, why))
                    return false;
            }
            // The recursive calls have walked the rest of the path, so nothing is left for this
            // loop.
            return true;
        }
        at = Child(at, parts[i]);
        if (!at.found) {
            // Rebuilds the part of the path that worked, naming the parent it went through. For
            // "parent.desk.key" opened from "hall" with no "key", this is "parent (hall).desk."
            // and the last dot is cut off below.
            std::string reached;
            for (size_t j = 0; j < i; ++j)
                reached += parts[j] + (parts[j] == "parent" && !owner.empty() ? " (" + owner + ")." : ".");
            why = reached.empty() ? "the scene of \"" + location.name + "\" has no object \"" + parts[i] + "\""
                                  : "\"" + reached.substr(0, reached.size() - 1) + "\" has no child \"" + parts[i] +
                                        "\"";
            return false;
        }
    }
    return true;
}

bool NameCheck::Resolve(const Location& location, const std::string& path, std::string& why)
{
    if (path.empty()) {
        why = "the name is empty";
        return false;
    }
    // Splits at the dots, so "desk.drawer.key" gives three parts. Two dots in a row, or one at the
    // end, give an empty part that is looked up like any other name.
    std::vector<std::string> parts;
    for (size_t from = 0;;) {
        const size_t dot = path.find('.', from);
        parts.push_back(path.substr(from, dot == std::string::npos ? std::string::npos : dot - from));
        if (dot == std::string::npos)
            break;
        from = dot + 1;
    }
    return ResolveFrom(location, {true, location.scene.element, &location, {}, nullptr}, parts, 0, std::string(), why);
}

const cXmlNode* NameCheck::TopLevel(const Location& location, const std::string& name)
{
    if (!location.scene.element)
        return nullptr;
    // Names are compared whole, so a dotted path finds nothing here. Of two objects with the same
    // name the first in the scene is returned.
    for (const cXmlNode* c = location.scene.element->GetFirstChild(); c; c = c->GetNext())
        if (IsSceneObject(c) && !JoinsSet(c) && Attr(c, "name") == name)
            return c;
    return nullptr;
}

bool NameCheck::IsClickable(const cXmlNode* object) const
{
    // Only the exact text "true" takes an object out of the clickable ones; a missing attribute or
    // other text leaves it clickable.
    return Attr(object, cLocationInterface::kIspyProperty) != "true" &&
           Attr(object, cLocationInterface::kIgnoreProperty) != "true";
}

// Adds the animations of everything below the element, at any depth: names from "add_motion" and
// the clips of the models shown. The "animation" elements add no name.
void NameCheck::AddAnimations(const cXmlNode* element, std::set<std::string>& out)
{
    for (const cXmlNode* c = element->GetFirstChild(); c; c = c->GetNext()) {
        if (c->name == "add_motion") {
            out.insert(Attr(c, "name"));
            continue;
        }
        if (!IsSceneObject(c))
            continue;
        const std::string model = Attr(c, "model");
        if (!model.empty() && !m_modelClips.count(model)) {
            // The entry is made before the file is opened, so a model that is missing or fails to
            // load is remembered with no clips and is not read again for the next object that
            // shows it.
            std::set<std::string>& clips = m_modelClips[model];
            std::string bytes;
            const auto file = m_modelFiles.find(LowerAscii(model));
            if (file != m_modelFiles.end() && ReadWholeFile(file->second, bytes)) {
                cMemoryStream stream(bytes.data(), uint32_t(bytes.size()));
                cModel read;
                if (read.Load(stream, model)) {
                    // A model can hold clips of its skeleton, of its morphs and of its texture
                    // frames; a scenario may name any of them, so the three go into one set.
                    for (const auto& [name, clip] : read.GetSkeletalClips())
                        clips.insert(name);
                    for (const auto& [name, clip] : read.GetMorphClips())
                        clips.insert(name);
                    for (const auto& [name, clip] : read.GetTextureFrames().clips)
                        clips.insert(name);
                }
            }
        }
        if (!model.empty())
            out.insert(m_modelClips[model].begin(), m_modelClips[model].end());
        AddAnimations(c, out);
    }
}

const std::set<std::string>& NameCheck::Animations(const Location& location)
{
    if (const auto known = m_animations.find(location.name); known != m_animations.end())
        return known->second;
    // visited keeps the walk finite when locations open each other: a name already handled is
    // dropped when it comes up again.
    std::set<std::string> names, visited;
    // The whole tree of the location's form: its scene and what it makes.
    std::vector<std::string> pending{location.name};
    while (!pending.empty()) {
        const std::string name = pending.back();
        pending.pop_back();
        if (!visited.insert(name).second)
            continue;
        // A puzzle or a screen has a scene but usually no location, so the two lookups are
        // separate: the scene gives the clips, and the location, if there is one, gives more names
        // to visit.
        if (const auto scene = m_scenes.find(name); scene != m_scenes.end())
            AddAnimations(scene->second.element, names);
        if (const Location* made = FindLocation(name))
            pending.insert(pending.end(), made->made.begin(), made->made.end());
    }
    return m_animations[location.name] = names;
}

// Like the checks after it down to CheckConversation, this needs a location with a scenario, whose
// file the message names. They are reached through CheckScenario alone, which turns back without
// one.
void NameCheck::CheckObject(const Location& location, const cXmlNode* element, const std::string& path,
                            const char* what)
{
    std::string why;
    if (!Resolve(location, path, why))
        Report(*location.scenario, element,
               std::string("\"") + what + "\" names the object \"" + path + "\", which leads nowhere: " + why);
}

void NameCheck::CheckClickable(const Location& location, const cXmlNode* element, const std::string& name,
                               const char* what)
{
    // Stricter than CheckObject: the name must be a top-level object of this location's own scene,
    // and one that takes clicks. If it is marked both "ispy" and "ignore", the message speaks of
    // "ispy".
    const cXmlNode* object = TopLevel(location, name);
    if (!object)
        Report(*location.scenario, element,
               std::string("\"") + what + "\" names \"" + name + "\", which is no object of the scene of \"" +
                   location.name + "\" (a thing clicked is one of its top-level objects, named without dots)");
    else if (!IsClickable(object))
        Report(*location.scenario, element,
               std::string("\"") + what + "\" names \"" + name + "\", which is never clicked: the scene marks it \"" +
                   (Attr(object, cLocationInterface::kIspyProperty) == "true" ? "ispy" : "ignore") + "\"");
}

// Takes the item's name with any count already cut off. The picture and the text are checked
// separately, so one item can give two messages.
void NameCheck::CheckItemName(const Location& location, const cXmlNode* element, const std::string& item,
                              const char* what)
{
    if (item.empty()) {
        Report(*location.scenario, element, std::string("\"") + what + "\" names no inventory item");
        return;
    }
    if (!HasKind(item, "model"))
        Report(*location.scenario, element,
               std::string("\"") + what + "\" gives the inventory item \"" + item +
                   "\", which has no picture for its slot (no model \"" + item + "\")");
    if (!HasText("default", "inventory", item))
        Report(*location.scenario, element,
               std::string("\"") + what + "\" gives the inventory item \"" + item +
                   "\", which has no name for its slot (no text \"default\\inventory\\" + item + "\")");
}

void NameCheck::CheckGivenItem(const Location& location, const cXmlNode* element, const std::string& item,
                               const std::string& what)
{
    // The set covers the whole game, because the player carries items from room to room. Whether
    // the item is given before it is needed is not checked.
    if (!m_items.count(item))
        Report(*location.scenario, element,
               "\"" + what + "\" names the inventory item \"" + item +
                   "\", which no \"addinventory\" or \"combine\" of any scenario gives");
}

void NameCheck::CheckSound(const Location& location, const cXmlNode* element, const std::string& name,
                           const std::string& what)
{
    if (!HasKind(LowerAscii(name), "sound"))
        Report(*location.scenario, element, "\"" + what + "\" names the sound \"" + name +
                                                "\", which is not in the sample (a .wav or .ogg file of its name)");
}

void NameCheck::CheckConversation(const Location& location, const cXmlNode* element, const std::string& name,
                                  const std::string& what)
{
    // The group is the location's own name, so a conversation that exists only for another room
    // does not count.
    if (!HasConversation(location.name, name))
        Report(*location.scenario, element,
               "\"" + what + "\" names the conversation \"" + name + "\", which \"strings\" does not have in " +
                   "its group \"dialogs\\" + location.name + "\"");
}

void NameCheck::CheckScenario(Location& location)
{
    if (!location.scenario)
        return;
    const cXmlNode& root = location.scenario->document.root;
    // Without a scene nearly every object the scenario names would be reported, so one message
    // stands for them all.
    if (!location.scene.element) {
        Report(*location.scenario, &root,
               "the scenario of \"" + location.name + "\" has no scene of its name: the room shows nothing");
        return;
    }
    // In document order, so that the messages follow the file.
    const std::function<void(const cXmlNode*)> walk = [&](const cXmlNode* parent) {
        for (const cXmlNode* e = parent->GetFirstChild(); e; e = e->GetNext()) {
            if (e->name == "item")
                continue;
            // The command is checked before those nested in it, which keeps the messages in file
            // order. The states themselves are not commands and are only walked through.
            CheckCommand(location, e);
            walk(e);
        }
    };
    for (const cXmlNode* state = root.GetFirstChild(); state; state = state->GetNext())
        walk(state);
}

// Checks the results that nested commands wait for, then the command's own names by its kind. A
// command that no branch lists gets no message here.
void NameCheck::CheckCommand(Location& location, const cXmlNode* command)
{
    const std::string& name = command->name;
    const SampleXml& file = *location.scenario;
    const std::vector<const cXmlNode*> items = Items(command);
    // These take dotted paths and may reach into close-ups, puzzles and the parent.
    static const char* const kPaths[] = {"show", "hide", "showfade", "hidefade", "enable", "disable", "isenabled",
                                         "isvisible"};
    // These take plain names of clickable top-level objects, as CheckClickable demands.
    static const char* const kClickables[] = {"show_but",   "hide_but",   "showfade_but", "hidefade_but",
                                              "enable_but", "disable_but", "click_but"};
    // The children a command's result chooses ("click" chooses by the thing clicked).
    static const char* const kTests[] = {"isenabled", "isvisible", "isininventory"};
    for (const cXmlNode* c = command->GetFirstChild(); c && name != "click"; c = c->GetNext()) {
        const cXmlNode* result = c->FindAttribute("result");
        if (c->name == "item" || !result)
            continue;
        const bool test = Contains(kTests, name);
        // A nested command that waits for an answer its command does not give would stay silent.
        // Under "isenabled" only "true" and "false" pass, and an empty result is reported; under
        // "game" "win" or empty passes; under "show" only empty does.
        const bool chosen = test ? result->value == "true" || result->value == "false"
                            : name == "game" ? result->value == "win" || result->value.empty()
                                             : result->value.empty();
        if (!chosen)
            Report(file, c,
                   "\"" + c->name + "\" waits for the result \"" + result->value + "\" of \"" + name +
                       "\", which answers " +
                       (test ? "\"true\" or \"false\"" : name == "game" ? "\"win\" or nothing" : "nothing") +
                       ": it never runs");
    }
    if (Contains(kPaths, name)) {
        for (const cXmlNode* item : items)
            CheckObject(location, item, Attr(item, "name"), name.c_str());
    } else if (Contains(kClickables, name)) {
        for (const cXmlNode* item : items)
            CheckClickable(location, item, Attr(item, "name"), name.c_str());
    } else if (name == "click") {
        // The name of "click" is the item carried on the pointer, and an empty one asks for none.
        // The things clicked are in the results of its nested commands, checked below.
        const std::string carried = Attr(command, "name");
        if (!carried.empty() && !m_items.count(carried))
            Report(file, command,
                   "\"click\" waits for the inventory item \"" + carried +
                       "\" on the pointer, which no \"addinventory\" or \"combine\" of any scenario gives");
        for (const cXmlNode* c = command->GetFirstChild(); c; c = c->GetNext())
            if (c->name != "item" && c->FindAttribute("result"))
                CheckClickable(location, c, Attr(c, "result"), "click");
    } else if (name == "state") {
        const std::string state = Attr(command, "name");
        bool found = false;
        // Only this scenario's own states count, as "state" moves within one scenario.
        for (const cXmlNode* s = file.document.root.GetFirstChild(); s && !found; s = s->GetNext())
            found = Attr(s, "name") == state;
        if (!found)
            Report(file, command, "\"state\" names the state \"" + state + "\", which the scenario does not have: the "
                                  "scenario stops there");
    } else if (name == "location") {
        // A scene is enough here; the location need not have a scenario of its own.
        for (const cXmlNode* item : items)
            if (!HasScene(Attr(item, "name")))
                Report(file, item,
                       "\"location\" names the location \"" + Attr(item, "name") + "\", which has no scene");
    } else if (name == "sublocation") {
        for (const cXmlNode* item : items) {
            const std::string closeUp = Attr(item, "name");
            // An empty name is passed over, just as Collect makes nothing of it. A close-up that
            // is the location itself is reported even though it has a scene.
            if (!closeUp.empty() && (closeUp == location.name || !HasScene(closeUp)))
                Report(file, item,
                       "\"sublocation\" names the close-up \"" + closeUp + "\", which " +
                           (closeUp == location.name ? "is the location itself" : "has no scene"));
        }
    } else if (name == "game") {
        for (const cXmlNode* item : items) {
            const std::string puzzle = Attr(item, "name");
            if (!Contains(cMiniGameFactory::GameNames(), puzzle))
                continue; // CheckScenarioCommands names it
            if (!HasText("default", "minigame", puzzle))
                Report(file, item,
                       "the puzzle \"" + puzzle + "\" has no description (no text \"minigame\\" + puzzle + "\")");
            if (!HasScene(puzzle))
                Report(file, item, "the puzzle \"" + puzzle + "\" has no scene of its name");
            // Any non-empty "arg" asks for the conversation "need_code" in this location's group;
            // the argument's own text is not looked at.
            if (!Attr(item, "arg").empty())
                CheckConversation(location, item, "need_code", "game");
        }
    } else if (name == "hint") {
        for (const cXmlNode* item : items)
            CheckConversation(location, item, Attr(item, "name"), name);
    } else if (name == "changedialog") {
        for (const cXmlNode* item : items)
            CheckConversation(location, item, Attr(item, "name"), name);
    } else if (name == "addaim") {
        // An objective's text belongs to the room that gives it: "aims", then the location, then
        // the name.
        for (const cXmlNode* item : items)
            if (!HasText("aims", location.name, Attr(item, "name")))
                Report(file, item,
                       "\"addaim\" names the objective \"" + Attr(item, "name") + "\", which has no text \"aims\\" +
                           location.name + "\\" + Attr(item, "name") + "\"");
    } else if (name == "removeaim") {
        // Looks in the objectives of all scenarios, since one given in this room may be fulfilled
        // in another.
        for (const cXmlNode* item : items)
            if (!m_objectives.count(Attr(item, "name")))
                Report(file, item,
                       "\"removeaim\" names the objective \"" + Attr(item, "name") +
                           "\", which no \"addaim\" of any scenario gives");
    } else if (name == "addinventory") {
        for (const cXmlNode* item : items)
            CheckItemName(location, item, ParseItemCount(Attr(item, "name"), cItemSplit::FirstHash, 1).name,
                          "addinventory");
    } else if (name == "dropinventory") {
        for (const cXmlNode* item : items)
            CheckGivenItem(location, item, ParseItemCount(Attr(item, "name"), cItemSplit::FirstHash, 1).name, name);
    } else if (name == "isininventory") {
        // The name is cut off by the last-hash rule here, unlike in "addinventory" and
        // "dropinventory". The count is dropped either way, as only the name is looked up.
        for (const cXmlNode* item : items)
            CheckGivenItem(location, item, ParseItemCount(Attr(item, "name"), cItemSplit::LastHash, 0).name, name);
    } else if (name == "additem") {
        // A first item "random" changes the meaning of the list: the second item is then how many
        // things to pick, so "random", "5" passes and "random" alone is reported. Items after
        // these two are not looked at.
        if (!items.empty() && Attr(items.front(), "name") == "random") {
            if (items.size() < 2 || !IsNumber(Attr(items[1], "name")))
                Report(file, items.front(), "\"additem\" \"random\" needs the number of things as its second item");
        } else {
            for (const cXmlNode* item : items) {
                const std::string thing = Attr(item, "name");
                // A search thing need not be clickable, so only its presence at the top level is
                // asked. The missing word is reported only for a thing that exists.
                if (!TopLevel(location, thing))
                    Report(file, item,
                           "\"additem\" names \"" + thing + "\", which is no object of the scene of \"" +
                               location.name + "\"");
                else if (!HasText("default", location.name, thing))
                    Report(file, item,
                           "\"additem\" names \"" + thing + "\", which has no word (no text \"" + location.name +
                               "\\" + thing + "\")");
            }
        }
    } else if (name == "animation" || name == "animation_loop" || name == "animation_stop") {
        for (const cXmlNode* item : items) {
            const std::string animation = Attr(item, "name");
            // "animation_stop" may come without a name; the other two must name one. The name may
            // belong to the room or to anything it makes, so a clip inside a close-up passes.
            if ((name != "animation_stop" || !animation.empty()) && !Animations(location).count(animation))
                Report(file, item,
                       "\"" + name + "\" names the animation \"" + animation + "\", which nothing in \"" +
                           location.name + "\" has (an \"add_motion\" of its scene, or a clip of a model it shows)");
        }
    } else if (name == "sound" || name == "soundloop" || name == "soundstop") {
        for (const cXmlNode* item : items)
            CheckSound(location, item, Attr(item, "name"), name);
    } else if (name == "music") {
        for (const cXmlNode* item : items)
            if (!Attr(item, "name").empty())
                CheckSound(location, item, Attr(item, "name"), name);
    } else if (name == "sound_effects") {
        for (size_t i = 0; i < items.size(); ++i)
            if (i == 0 ? items[i]->FindAttribute("name") && !IsNumber(Attr(items[i], "name")) : false)
                Report(file, items[i], "\"sound_effects\" takes the period in seconds as its first item");
            else if (i > 0)
                CheckSound(location, items[i], Attr(items[i], "name"), name);
    } else if (name == "delay") {
        for (const cXmlNode* item : items) {
            const std::string wait = Attr(item, "name");
            if (wait != "click" && !IsNumber(wait))
                Report(file, item, "\"delay\" waits for \"click\" or a number of seconds, not \"" + wait + "\"");
        }
    } else if (name == "command") {
        for (const cXmlNode* item : items)
            CheckAction(location, item);
    }
}

// Checks one item of "command" by the action in its "name". The arguments are read by position,
// and what each means depends on the action.
void NameCheck::CheckAction(Location& location, const cXmlNode* item)
{
    const SampleXml& file = *location.scenario;
    const std::string action = Attr(item, "name");
    const std::vector<std::string> arguments = Arguments(item);
    // Places count from 1. One past the end gives empty text, so a missing argument is treated by
    // the checks below like an empty one.
    const auto argument = [&](size_t place) { return place <= arguments.size() ? arguments[place - 1] : ""; };
    // A path of "help": in the location ("loc:" or no scope) or in the panel ("gpanel:").
    const auto helpPath = [&](const std::string& path) {
        // "loc:desk.key" and plain "desk.key" both go to CheckObject as "desk.key";
        // "gpanel:menu/ok" is walked below in the panel's scene. Other scopes are reported.
        const size_t colon = path.find(':');
        const std::string scope = colon == std::string::npos ? std::string() : path.substr(0, colon);
        const std::string rest = colon == std::string::npos ? path : path.substr(colon + 1);
        if (scope.empty() || scope == "loc") {
            CheckObject(location, item, rest, "help");
        } else if (scope == "gpanel") {
            std::string why;
            const auto panel = m_scenes.find("gamepanel");
            // If there is no panel scene, this starts as not found, so the loop is skipped and the
            // message after it is given.
            Reached at{panel != m_scenes.end(), panel != m_scenes.end() ? panel->second.element : nullptr, nullptr, {},
                       nullptr};
            for (size_t from = 0; at.found;) {
                // Paths in the panel are parted by slashes of either kind, not dots. The loop ends
                // at the last part or at the first one that leads nowhere.
                const size_t slash = rest.find_first_of("/\\", from);
                at = Child(at, rest.substr(from, slash == std::string::npos ? std::string::npos : slash - from));
                if (slash == std::string::npos)
                    break;
                from = slash + 1;
            }
            if (!at.found)
                Report(file, item, "\"help\" names \"" + path + "\", which is no object of the panel (\"gamepanel\")");
        } else {
            Report(file, item, "\"help\" names \"" + path + "\", whose scope is neither \"loc:\" nor \"gpanel:\"");
        }
    };
    if (action == "fly_start") {
        // The object must stand at the top level, but it may be marked "ispy" or "ignore", which
        // CheckClickable would turn down.
        if (!TopLevel(location, argument(1)))
            Report(file, item,
                   "\"fly_start\" names \"" + argument(1) + "\", which is no top-level object of the scene of \"" +
                       location.name + "\"");
    } else if (action == "add_to_cursor" || (action == "remove_cursor" && !argument(1).empty())) {
        CheckObject(location, item, argument(1), action.c_str());
    } else if (action == "combine") {
        CheckItemName(location, item, ParseItemCount(argument(1), cItemSplit::FirstHash, 1).name, "combine");
        // The items used are taken as whole names, with no count cut off, unlike the item made in
        // the first argument.
        for (size_t i = 2; i <= arguments.size(); ++i)
            if (!m_items.count(arguments[i - 1]))
                Report(file, item,
                       "\"combine\" uses the inventory item \"" + arguments[i - 1] +
                           "\", which no \"addinventory\" or \"combine\" of any scenario gives");
    } else if (action == "comics" || action == "movie") {
        if (!HasScene(argument(1)))
            Report(file, item, "\"" + action + "\" names the screen \"" + argument(1) + "\", which has no scene");
    } else if (action == "help") {
        if (!Contains(cHelpManagerInterface::kAnchors, argument(1)))
            Report(file, item, "\"help\" names the arrow \"" + argument(1) + "\", which the help window has not (" +
                                   Listed(cHelpManagerInterface::kAnchors) + ")");
        // The third argument is required: if it is missing, the empty path is reported as leading
        // nowhere. The fourth is optional and is checked when present. The second is not checked
        // here.
        helpPath(argument(3));
        if (arguments.size() >= 4)
            helpPath(argument(4));
    } else if (action == "map") {
        const auto diary = m_scenes.find("diary");
        // A map button is a top-level object of "diary" named by its number, so "3" needs a child
        // called "3". The position carries no location, so only the scene's own objects are
        // searched.
        const bool known = diary != m_scenes.end() && IsNumber(argument(1)) &&
                           Child({true, diary->second.element, nullptr, {}, nullptr}, argument(1)).found;
        if (!known)
            Report(file, item, "\"map\" names the location \"" + argument(1) + "\", which the map (the scene \"diary\") "
                               "has no button for");
    } else if (action == "ispy") {
        const std::string phase = argument(1);
        if (phase == "start") {
            const auto page = m_scenes.find(argument(2));
            // An empty page name is allowed, but a named page must have a scene.
            if (!argument(2).empty() && page == m_scenes.end())
                Report(file, item, "\"ispy\" names the word-list page \"" + argument(2) + "\", which has no scene");
            // The page's pictures name the things of the room in front (the
            // room the close-up belongs to) that the search lists.
            std::vector<const Location*> rooms;
            for (const std::string& parent : location.parents)
                rooms.push_back(FindLocation(parent));
            // A location that no scenario opens as a close-up is itself the room that is searched.
            if (rooms.empty())
                rooms.push_back(&location);
            for (const cXmlNode* picture = page == m_scenes.end() ? nullptr : page->second.element->GetFirstChild();
                 picture; picture = picture->GetNext()) {
                // Texts of the word list and pictures marked as background stand for no thing, so
                // their names need not match.
                const std::string name = Attr(picture, "name");
                if (!IsSceneObject(picture) || name.find("text_items_") != std::string::npos ||
                    Attr(picture, cLocationInterface::kBackgroundProperty) == "true")
                    continue;
                // With several parent rooms the thing must be in each, and a lack gives one
                // message per room. The place shown is the picture in the page's file, not the
                // scenario, because the name is written there.
                for (const Location* room : rooms)
                    if (!TopLevel(*room, name))
                        Report(*page->second.file, picture,
                               "the word-list page \"" + argument(2) + "\" shows \"" + name +
                                   "\", which is no object of the scene of \"" + room->name +
                                   "\" (a picture of the page is named like the thing it stands for)");
            }
        } else if (phase == "random") {
            if (!IsNumber(argument(2)) || !IsNumber(argument(3)))
                Report(file, item, "\"ispy\" \"random\" takes the total and the count as numbers");
        } else if (phase != "collect" && phase != "stop") {
            Report(file, item,
                   "\"ispy\" has no phase \"" + phase + "\" (\"start\", \"random\", \"collect\" or \"stop\")");
        }
    }
}

const std::set<std::string>& NameCheck::BoundProperties(const std::string& type)
{
    if (const auto known = m_bound.find(type); known != m_bound.end())
        return known->second;
    // The empty entry is made first and then filled; a type that cannot be created keeps it and so
    // has no properties of its own. The reference stays good as later types are added to the map.
    std::set<std::string>& names = m_bound[type];
    for (const auto& [name, text] : TypeProperties(type))
        names.insert(name);
    return names;
}

// Checks an object and everything inside it. topLevel says whether the object stays at the top of
// the room: only there may it have the location's attributes, and only there does it need a word
// or a tooltip.
void NameCheck::CheckRoomObject(const Location& location, const cXmlNode* object, bool topLevel)
{
    const SampleXml& file = *location.scene.file;
    const cSceneManager::ObjectFactory& factory = cSceneManager::GetInstance()->GetObjectFactory();
    // A negative number means the type is not registered. The check goes on with the attributes,
    // as the game still builds a plain object.
    if (factory.GetTypeNumber(object->name) < 0)
        Report(file, object, "<" + object->name + "> is no object type of the game: it is built as a plain object");
    for (const cXmlNode* a = object->GetFirstAttribute(); a; a = a->GetNext()) {
        // What the scene reader or the object's type takes is fine at any depth; the location's
        // own attributes are tested afterwards because they depend on where the object stands.
        if (SceneReaderTakes("", a->name) || BoundProperties(object->name).count(a->name))
            continue;
        if (Contains(cLocationInterface::kObjectProperties, a->name)) {
            if (!topLevel)
                Report(file, object,
                       "\"" + a->name + "\" is read only on a room's top-level objects, not on \"" + Attr(object, "name") +
                           "\", which stands inside another");
            continue;
        }
        Report(file, object,
               "\"" + a->name + "\" is no attribute the game reads of <" + object->name + "> in a room (misspelt? " +
                   "the room reads " + Listed(cLocationInterface::kObjectProperties) + ")");
    }
    for (const cXmlNode* c = object->GetFirstChild(); c; c = c->GetNext()) {
        // Clips and animations are not objects: their attributes are checked against what the
        // scene reader takes for that element. Any other child is an object inside this one and is
        // checked as such.
        const char* what = c->name == "add_motion" ? "add_motion" : c->name == "animation" ? "animation" : nullptr;
        if (!what) {
            CheckRoomObject(location, c, false);
            continue;
        }
        for (const cXmlNode* a = c->GetFirstAttribute(); a; a = a->GetNext())
            if (!SceneReaderTakes(c->name, a->name))
                Report(file, c, "\"" + a->name + "\" is no attribute the game reads of <" + c->name + ">");
    }
    if (!topLevel)
        return;
    const std::string name = Attr(object, "name");
    // Tested before IsClickable, so a search thing that is also marked "ignore" still needs its
    // word.
    if (Attr(object, cLocationInterface::kIspyProperty) == "true") {
        if (!HasText("default", location.name, name))
            Report(file, object,
                   "the search thing \"" + name + "\" has no word (no text \"" + location.name + "\\" + name + "\")");
    } else if (IsClickable(object) && !HasText("default", location.name, name)) {
        Report(file, object,
               "the clickable \"" + name + "\" has no tooltip (no text \"" + location.name + "\\" + name +
                   "\"; mark it ignore=\"true\" if it is never clicked)");
    }
}

void NameCheck::CheckRoomScene(const Location& location)
{
    if (!location.scene.element)
        return;
    for (const cXmlNode* c = location.scene.element->GetFirstChild(); c; c = c->GetNext())
        if (IsSceneObject(c))
            CheckRoomObject(location, c, !JoinsSet(c));
}

bool NameCheck::Run()
{
    // The close-ups and locations scenarios name need a scene; those
    // without a scenario are rooms all the same.
    for (auto& [name, location] : m_locations) {
        // Both checks run for every location. The first passes over a close-up without a scenario
        // and the second over a location without a scene.
        CheckScenario(location);
        CheckRoomScene(location);
    }
    std::string startup;
    // The content folder is used when one is given, the root otherwise. A missing startup.txt is
    // no mistake here; its name is checked only when the file can be read.
    const std::string startupFile = (m_ctx.content.empty() ? m_ctx.root : m_ctx.content) + "/startup.txt";
    if (ReadWholeFile(startupFile, startup)) {
        // Space around the name, such as a line end after it, must go before the lookup, which
        // compares exactly.
        TrimString(startup);
        if (!FindLocation(startup) || !HasScene(startup)) {
            std::fprintf(stderr, "contentgen: %s: the first location \"%s\" has no scenario and scene of its name\n",
                         startupFile.c_str(), startup.c_str());
            m_ok = false;
        }
    }
    return m_ok;
}

} // namespace

// Makes a throwaway object of the type and reads back the properties it binds, with their texts in
// a fresh object. The types must be registered first, as the NameCheck constructor does; a type
// without a creator gives an empty map.
std::map<std::string, std::string> TypeProperties(const std::string& type)
{
    std::map<std::string, std::string> properties;
    const cSceneManager::ObjectFactory& factory = cSceneManager::GetInstance()->GetObjectFactory();
    const auto create = factory.GetCreator(factory.GetTypeNumber(type));
    if (!create)
        return properties;
    // A probe's own complaints (a click sound it lacks) are not the author's.
    cLog::GetInstance()->SetDebugOutput([](const std::string&) {});
    // Made without a parent, so it belongs to no scene and is deleted below, after its property
    // texts have been copied out.
    cObject* probe = create("probe", nullptr);
    cLog::GetInstance()->SetDebugOutput(nullptr);
    if (probe)
        for (const auto& [name, property] : probe->GetProperties().GetValues())
            properties[name] = const_cast<cProperty&>(property).GetText();
    delete probe;
    return properties;
}

bool CheckContentNames(const Context& ctx)
{
    return NameCheck(ctx).Run();
}

}
