/*
 * Turns XML text documents into a table of chapters, sections and named phrases, and looks phrases
 * up by a backslash-separated id. Importing walks the document's groups and converts each phrase
 * from UTF-8 to wide text; lookup splits the id and descends the same three levels. Both sides use
 * the name "default" for a chapter or section left unnamed. A lookup that fails gives a shared
 * empty string.
 */
#include "engine/text/cTextManager.h"

#include <vector>

#include "engine/core/StringFunctions.h"
#include "engine/core/cXmlNode.h"
#include "engine/resources/cResourceManager.h"
#include "engine/resources/cXmlResource.h"
#include "engine/text/cTextResource.h"

namespace {

const char* const kDefault = "default";

// Files one phrase's text under its name in the section.
void ImportPhrase(const cXmlNode* phrase, TextSection& section)
{
    std::string value = XmlGetAttribute(phrase, "text", "def");
    const std::string name = XmlGetAttribute(phrase, "name", "def");
    // Done on the UTF-8 text, before the conversion stores the result. A name used twice in a
    // section reaches the same entry.
    ReplaceTextLineBreaks(value);
    Utf8ToWide(value, section[name]);
}

// The phrases of a section in document order, including those of "group"
// elements nested in it to any depth. Walked with an explicit stack, so a
// deeply nested document cannot overflow the call stack.
void ImportSection(const cXmlNode* sectionNode, TextSection& section)
{
    std::vector<const cXmlNode*> pending;
    const cXmlNode* node = sectionNode->GetFirstChild();
    while (node || !pending.empty()) {
        if (!node) {
            // The siblings at this level are used up, so the walk resumes after the group that
            // contains them. For phrase A, a group holding B, then C, the order is A, B, C.
            node = pending.back()->GetNext();
            pending.pop_back();
            continue;
        }
        // A group without children is not pushed; the walk steps past it like an unknown element.
        if (node->name == "group" && node->GetFirstChild()) {
            pending.push_back(node);
            node = node->GetFirstChild();
            continue;
        }
        if (node->name == "phrase")
            ImportPhrase(node, section);
        node = node->GetNext();
    }
}

} // namespace

const std::u16string& GetEmptyText()
{
    static const std::u16string empty;
    return empty;
}

// Splits from the right, so extra backslashes stay in the chapter: "a\b\c\d" gives chapter "a\b",
// section "c", name "d". "menu\ok" gives section "menu" in the default chapter, while "\ok" gives
// an empty section, not the default one. The results are views into id, which must outlive them.
void SplitTextId(std::string_view id, std::string_view& chapter, std::string_view& section, std::string_view& name)
{
    chapter = kDefault;
    section = kDefault;
    const size_t last = id.rfind('\\');
    if (last == std::string_view::npos) {
        name = id;
        return;
    }
    name = id.substr(last + 1);
    const std::string_view before = id.substr(0, last);
    const size_t split = before.rfind('\\');
    if (split == std::string_view::npos) {
        section = before;
        return;
    }
    chapter = before.substr(0, split);
    section = before.substr(split + 1);
}

void ReplaceTextLineBreaks(std::string& text)
{
    ReplaceAll(text, "\\n", "\n");
    // The order of the two replacements does not matter, but the pair yields one break:
    // "a&#xD;&#xA;b" becomes a, newline, b. An "&#xA;" on its own simply disappears.
    ReplaceAll(text, "&#xD;", "\n");
    ReplaceAll(text, "&#xA;", "");
}

cTextManager::cTextManager()
{
    cResourceManager::GetInstance()->RegisterCreator("text_resource", &CreateTextResource);
}

cTextManager::~cTextManager() = default;

const std::u16string& cTextManager::GetText(const std::string& id) const
{
    std::string_view chapter, section, name;
    SplitTextId(id, chapter, section, name);
    return Find(chapter, section, name);
}

const std::u16string& cTextManager::Find(std::string_view chapter, std::string_view section,
                                         std::string_view name) const
{
    // Uses find at each level, so asking for an unknown text adds no entries to the table.
    const auto c = m_table.find(chapter);
    if (c == m_table.end())
        return GetEmptyText();
    const auto s = c->second.find(section);
    if (s == c->second.end())
        return GetEmptyText();
    const auto t = s->second.find(name);
    return t == s->second.end() ? GetEmptyText() : t->second;
}

void cTextManager::ImportXml(const cResourceHandle<cXmlResource>& resource)
{
    if (resource)
        ImportXmlRoot(resource->GetRoot());
}

void cTextManager::ImportXmlRoot(const cXmlNode* root)
{
    ImportTextsInto(m_table, root);
}

void ImportTextsInto(TextTable& table, const cXmlNode* root)
{
    // The document's top element is its only top-level element.
    if (!root || root->name != "group")
        return;
    for (const cXmlNode* block = root->GetFirstChild(); block; block = block->GetNext()) {
        if (XmlGetAttribute(block, "name", "") != "texts")
            continue;
        for (const cXmlNode* c = block->GetFirstChild(); c; c = c->GetNext()) {
            if (c->name != "group")
                continue;
            // Indexing creates the chapter or returns the existing one, so blocks and documents
            // naming the same chapter add to it together.
            TextChapter& chapter = table[XmlGetAttribute(c, "name", kDefault)];
            for (const cXmlNode* s = c->GetFirstChild(); s; s = s->GetNext()) {
                // Phrases placed directly under a chapter are skipped; they need a section group
                // around them.
                if (s->name == "group")
                    ImportSection(s, chapter[XmlGetAttribute(s, "name", kDefault)]);
            }
        }
    }
}
