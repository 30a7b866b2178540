// The values the game reads of the sample's XML files, read as the game
// reads them: what it would read otherwise than the author wrote (a yes/no
// it takes as "no", a word where it wants a number, an entity it shows as
// typed, a character no font draws, a misspelt attribute it passes over, a
// second object of one name it never finds) is refused with its file and
// line, in the author's terms.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstdio>
#include <set>
#include <string>

#include "engine/core/StringFunctions.h"
#include "game/core/cLocationInterface.h"
#include "platform/system/CNumbers.h"
#include "tools/contentgen/ContentCheck.h"
#include "tools/contentgen/ContentFiles.h"

namespace contentgen {
namespace {

int LineAt(const std::string& text, size_t offset)
{
    return 1 + int(std::count(text.begin(), text.begin() + long(std::min(offset, text.size())), '\n'));
}

// The offset of the first byte that does not belong to UTF-8 (npos when
// the text is UTF-8 throughout).
size_t FirstNonUtf8(const std::string& text)
{
    const auto* b = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        const unsigned char c = b[i];
        size_t more = 0;
        uint32_t code = 0, least = 0;
        if (c < 0x80) {
            ++i;
            continue;
        }
        if ((c & 0xE0) == 0xC0) {
            more = 1, code = c & 0x1F, least = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            more = 2, code = c & 0x0F, least = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            more = 3, code = c & 0x07, least = 0x10000;
        } else {
            return i;
        }
        for (size_t k = 1; k <= more; ++k) {
            if (i + k >= n || (b[i + k] & 0xC0) != 0x80)
                return i;
            code = (code << 6) | (b[i + k] & 0x3F);
        }
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return i;
        i += more + 1;
    }
    return std::string::npos;
}

bool IsYesNo(const std::string& value)
{
    return value == "true" || value == "false" || value == "1" || value == "0";
}

// A number as the game's reader takes it (in the C locale): the whole
// value, blanks aside.
bool IsNumberText(const std::string& value)
{
    std::string text = value;
    TrimString(text);
    char* end = nullptr;
    platform::CStrtod(text.c_str(), &end);
    return !text.empty() && end && *end == '\0';
}

bool IsHexText(const std::string& value)
{
    size_t from = value.rfind("0x", 0) == 0 ? 2 : 0;
    return value.size() > from &&
           std::all_of(value.begin() + long(from), value.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

// Twelve numbers and nothing else, as a scene's "local" is read (its reader
// stops at the first text that is no number).
bool IsMatrixText(const std::string& value)
{
    const char* p = value.c_str();
    for (int k = 0; k < 12; ++k) {
        char* end = nullptr;
        platform::CStrtof(p, &end);
        if (end == p)
            return false;
        p = end;
    }
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == ',')
        ++p;
    return *p == '\0';
}

} // namespace

std::string AuthorsTermsProblem(const std::string& text, int& line)
{
    line = 0;
    if (text.find_first_not_of(" \t\r\n") == std::string::npos)
        return std::string("the file is ") + (text.empty() ? "empty" : "blank") +
               ": the game reads nothing from it (write its elements, or remove it)";
    for (size_t at = text.find('<'); at != std::string::npos; at = text.find('<', at + 1)) {
        if (text.compare(at, 4, "<!--") == 0) {
            const size_t end = text.find("-->", at);
            if (end == std::string::npos)
                break;
            at = end;
            continue;
        }
        const char next = at + 1 < text.size() ? text[at + 1] : ' ';
        if (std::isalpha(static_cast<unsigned char>(next)) || next == '/' || next == '!' || next == '?' ||
            next == '_' || static_cast<unsigned char>(next) >= 0x80) {
            // A tag: its quoted values may hold '<' and '>'.
            bool quoted = false;
            size_t j = at + 1;
            for (; j < text.size() && (quoted || text[j] != '>'); ++j) {
                if (text[j] == '"')
                    quoted = !quoted;
                else if (!quoted && text[j] == '\'' && j > 0 && text[j - 1] == '=') {
                    line = LineAt(text, j);
                    return "a value in single quotes: the game reads a value only in double quotes (\"...\")";
                }
            }
            at = j;
            continue;
        }
        line = LineAt(text, at);
        return "a stray '<' that opens no element: remove it, or put it inside an attribute's value";
    }
    return std::string();
}

namespace {

class ValueCheck {
public:
    explicit ValueCheck(const Context& ctx) : m_ctx(ctx)
    {
        for (uint32_t code : FontCharacters())
            m_font.insert(code);
        m_font.insert({' ', '\n', '\t', '\r'});
    }

    bool Run()
    {
        SampleXmlFiles files = ReadSampleXml(m_ctx);
        for (const auto& file : files)
            CheckText(*file);
        for (const auto& file : files) {
            if (!file->parsed || m_unreadable.count(file.get()))
                continue;
            const cXmlNode& root = file->document.root;
            if (root.name == "scenario")
                CheckScenario(*file);
            else if (root.name == "group" && file->file.relative.rfind("localization/", 0) == 0)
                CheckTexts(*file, &root);
        }
        ForEachScene(files, [this](const cXmlNode& scene, const std::string&, const SampleXml& file) {
            if (!m_unreadable.count(&file))
                CheckSceneObjects(file, scene);
        });
        return m_ok;
    }

private:
    void Report(const std::string& where, const std::string& text)
    {
        std::fprintf(stderr, "contentgen: %s: %s\n", where.c_str(), text.c_str());
        m_ok = false;
    }

    // The file's bytes: not UTF-8, entities the game shows as typed. (An
    // empty file, a stray '<' and single quotes CheckWellFormed reports.)
    void CheckText(const SampleXml& file)
    {
        std::string text;
        if (!ReadWholeFile(file.file.path, text) || text.find_first_not_of(" \t\r\n") == std::string::npos) {
            m_unreadable.insert(&file);
            return;
        }
        const size_t bad = FirstNonUtf8(text);
        if (bad != std::string::npos) {
            char byte[8];
            std::snprintf(byte, sizeof byte, "0x%02X", unsigned(static_cast<unsigned char>(text[bad])));
            Report(file.file.shown + ":" + std::to_string(LineAt(text, bad)),
                   std::string("the text is not UTF-8 (the byte ") + byte +
                       "): save the file as UTF-8, or the game shows the wrong letters");
            m_unreadable.insert(&file);
            return;
        }
        // Entities outside comments: the game decodes "&amp;" and "&quot;"
        // (and in values "&#xA;" and "&#xD;"), and shows any other as typed.
        for (size_t at = text.find('&'); at != std::string::npos; at = text.find('&', at + 1)) {
            const size_t comment = text.rfind("<!--", at);
            if (comment != std::string::npos && text.find("-->", comment) > at)
                continue;
            const size_t semi = text.find(';', at);
            const std::string entity =
                semi != std::string::npos && semi - at <= 10 ? text.substr(at, semi - at + 1) : std::string("&");
            if (entity == "&amp;" || entity == "&quot;" || entity == "&#xA;" || entity == "&#xD;")
                continue;
            Report(file.file.shown + ":" + std::to_string(LineAt(text, at)),
                   "\"" + entity + "\" shows as typed: the game decodes only &amp; and &quot; (write the character " +
                       "itself, as UTF-8; \"<\" and \">\" may stand in a value as they are)");
        }
    }

    // Every attribute of a scenario is one its commands read, and the
    // scenario has the state "startup" the game starts it in.
    void CheckScenario(const SampleXml& file)
    {
        const cXmlNode& root = file.document.root;
        bool startup = false;
        std::set<std::string> states;
        for (const cXmlNode* s = root.GetFirstChild(); s; s = s->GetNext()) {
            if (s->name != "state")
                continue;
            const std::string name = XmlGetAttribute(s, "name", "");
            startup |= name == "startup";
            if (!states.insert(name).second)
                Report(file.At(s), "a second state \"" + name + "\": the game keeps only one of them");
        }
        if (!startup)
            Report(file.At(&root), "the scenario has no state \"startup\", where the game starts it: nothing of "
                                   "it runs (name its first state \"startup\")");
        CheckCommandAttributes(file, &root);
    }

    void CheckCommandAttributes(const SampleXml& file, const cXmlNode* element)
    {
        for (const cXmlNode* c = element->GetFirstChild(); c; c = c->GetNext()) {
            const bool item = c->name == "item";
            // An item's count after "#" is a whole number ("gear#2"); a word
            // there reads as none, and the player is given nothing.
            for (const char* counted : {"name", "item"}) {
                const std::string value = XmlGetAttribute(c, counted, "");
                const size_t hash = value.find('#');
                if (hash == std::string::npos)
                    continue;
                const std::string count = value.substr(hash + 1);
                if (count.empty() || !std::all_of(count.begin(), count.end(),
                                                  [](char d) { return d >= '0' && d <= '9'; }) ||
                    std::atoi(count.c_str()) < 1)
                    Report(file.At(c), "\"" + value + "\" counts \"" + count +
                                           "\" of its item, which the game reads as none: write a whole number of 1 "
                                           "or more after \"#\"");
            }
            // An action's item ("command") passes all its attributes on.
            if (!(item && element->name == "command")) {
                for (const cXmlNode* a = c->GetFirstAttribute(); a; a = a->GetNext()) {
                    const bool read = item ? a->name == "name" || a->name == "arg"
                                           : a->name == "name" || a->name == "result";
                    if (!read)
                        Report(file.At(c), "\"" + a->name + "\" is no attribute the game reads of <" + c->name +
                                               "> (misspelt? " +
                                               (item ? "an item reads \"name\" and \"arg\""
                                                     : "a command reads \"name\" and \"result\"") +
                                               ")");
                }
            }
            CheckCommandAttributes(file, c);
        }
    }

    // A texts file: groups of groups of phrases, each phrase's name unique
    // in its group, its text drawn by the game's fonts.
    void CheckTexts(const SampleXml& file, const cXmlNode* group)
    {
        std::set<std::string> phrases;
        for (const cXmlNode* c = group->GetFirstChild(); c; c = c->GetNext()) {
            const bool phrase = c->name == "phrase";
            if (phrase || c->name == "group") {
                for (const cXmlNode* a = c->GetFirstAttribute(); a; a = a->GetNext())
                    if (!(a->name == "name" || (phrase && a->name == "text")))
                        Report(file.At(c), "\"" + a->name + "\" is no attribute the game reads of <" + c->name +
                                               "> (misspelt? " +
                                               (phrase ? "a phrase reads \"name\" and \"text\""
                                                       : "a group reads \"name\"") +
                                               ")");
            }
            if (phrase) {
                const std::string name = XmlGetAttribute(c, "name", "");
                if (!phrases.insert(name).second)
                    Report(file.At(c), "a second phrase \"" + name + "\" in this group: the game keeps only the last");
            }
            CheckCharacters(file, c);
            if (c->name == "group")
                CheckTexts(file, c);
        }
    }

    void CheckCharacters(const SampleXml& file, const cXmlNode* element)
    {
        for (const cXmlNode* a = element->GetFirstAttribute(); a; a = a->GetNext()) {
            if (a->name != "text")
                continue;
            // As the game decodes it (a character beyond 16 bits becomes
            // U+FFFD, which no font has either).
            for (char16_t code : ToWideString(a->value)) {
                if (m_font.count(code))
                    continue;
                char shown[32];
                std::snprintf(shown, sizeof shown, "U+%04X", unsigned(code));
                Report(file.At(element), std::string("the character ") + shown +
                                             " is in no font of the game: it does not show (Latin, Latin-1 and " +
                                             "Cyrillic letters only; write \"-\" for a dash)");
                break;
            }
        }
    }

    // The names and values of a scene's objects, side by side and below.
    void CheckSceneObjects(const SampleXml& file, const cXmlNode& parent)
    {
        std::set<std::string> names;
        for (const cXmlNode* c = parent.GetFirstChild(); c; c = c->GetNext()) {
            if (c->name == "add_motion" || c->name == "animation")
                continue;
            const std::string name = XmlGetAttribute(c, "name", "");
            if (!name.empty() && !names.insert(name).second)
                Report(file.At(c), "a second object \"" + name + "\" beside another of that name: the game finds " +
                                       "only the first by its name");
            for (const cXmlNode* a = c->GetFirstAttribute(); a; a = a->GetNext())
                CheckSceneValue(file, c, *a);
            CheckSceneObjects(file, *c);
        }
    }

    void CheckSceneValue(const SampleXml& file, const cXmlNode* object, const cXmlNode& attribute)
    {
        const std::string& name = attribute.name;
        const std::string& value = attribute.value;
        std::string wanted;
        if (name == "local") {
            if (!IsMatrixText(value))
                wanted = "twelve numbers (the x, y and z axes and the place, row by row)";
        } else if (name == "visible" || name == "enable" ||
                   std::find(std::begin(cLocationInterface::kObjectProperties),
                             std::end(cLocationInterface::kObjectProperties), name) !=
                       std::end(cLocationInterface::kObjectProperties)) {
            if (!IsYesNo(value))
                wanted = "\"true\" or \"false\"";
        } else {
            switch (PropertyKind(object->name, name)) {
            case Kind::YesNo:
                if (!IsYesNo(value))
                    wanted = "\"true\" or \"false\"";
                break;
            case Kind::Number:
                // Colours are numbers written in hexadecimal.
                if (!IsNumberText(value) && !IsHexText(value))
                    wanted = "a number";
                break;
            case Kind::Other: break;
            }
        }
        if (!wanted.empty())
            Report(file.At(object), "\"" + name + "\" is \"" + value + "\", which the game does not read as " +
                                        wanted + ": write " + wanted);
    }

    enum class Kind { YesNo, Number, Other };

    // What a property an object type binds holds, from its value on an
    // object of the type made for it: "true"/"false", a number, or text.
    Kind PropertyKind(const std::string& type, const std::string& property)
    {
        auto known = m_kinds.find(type);
        if (known == m_kinds.end()) {
            known = m_kinds.emplace(type, std::map<std::string, Kind>()).first;
            for (const auto& [name, text] : TypeProperties(type))
                known->second[name] = text == "true" || text == "false" ? Kind::YesNo
                                      : IsNumberText(text)             ? Kind::Number
                                                                       : Kind::Other;
        }
        const auto kind = known->second.find(property);
        return kind == known->second.end() ? Kind::Other : kind->second;
    }

    const Context& m_ctx;
    bool m_ok = true;
    std::set<uint32_t> m_font;
    // Files whose bytes the game cannot read as written: their other checks
    // would only repeat the first fault.
    std::set<const SampleXml*> m_unreadable;
    std::map<std::string, std::map<std::string, Kind>> m_kinds;
};

} // namespace

bool CheckContentValues(const Context& ctx)
{
    return ValueCheck(ctx).Run();
}

}
