#pragma once
// Every text the player reads, found by identifier: one table
// chapter -> section -> name -> UTF-16 text, filled at start-up from the XML
// resources "game_config" names, read by every thread afterwards. A lookup
// that finds nothing gives the empty text, never an error.
//
// Identifier: "chapter\section\name"; missing leading parts are "default".

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/Singletone.h"
#include "engine/resources/cResourceHandle.h"

class cXmlNode;
class cXmlResource;

// Keys are exact and ordered byte by byte as unsigned values (std::string's
// own order); lookups take string views, so they allocate nothing.
using TextSection = std::map<std::string, std::u16string, std::less<>>;
using TextChapter = std::map<std::string, TextSection, std::less<>>;
using TextTable = std::map<std::string, TextChapter, std::less<>>;

// The one empty text every failed lookup returns.
const std::u16string& GetEmptyText();

// Splits an identifier at its last "\" and, when there was one, the part
// before it once more at its last "\": a\b\c -> (a, b, c), b\c -> (default,
// b, c), c -> (default, default, c), x\a\b\c -> (x\a, b, c).
// The parts are views into id.
void SplitTextId(std::string_view id, std::string_view& chapter, std::string_view& section, std::string_view& name);

// Applies the line-break rules of imported phrases: "\" followed by "n"
// becomes a line feed, then "&#xD;" a line feed, then "&#xA;" is removed.
void ReplaceTextLineBreaks(std::string& text);

// Merges the texts of a document's top element into a table as the manager
// imports them (see ImportXmlRoot): for tools that check texts without the
// manager.
void ImportTextsInto(TextTable& table, const cXmlNode* root);

class cTextManager : public Singletone<cTextManager> {
public:
    // Registers the resource kind "text_resource" (no file extension maps to it).
    cTextManager();
    ~cTextManager() override;

    // The text of an identifier, or the empty text. The reference stays valid
    // until an import replaces that entry; callers that keep a text copy it.
    const std::u16string& GetText(const std::string& id) const;
    // Three exact lookups; the empty text as soon as one level is missing.
    const std::u16string& Find(std::string_view chapter, std::string_view section, std::string_view name) const;

    // Merges the texts of one XML document; a later text of the same
    // identifier replaces the earlier one. An empty handle does nothing.
    void ImportXml(const cResourceHandle<cXmlResource>& resource);
    // The same from a document's top element: used when it is a "group",
    // its children named (attribute "name") "texts" hold the chapters.
    void ImportXmlRoot(const cXmlNode* root);

    const TextTable& GetTable() const { return m_table; }

private:
    TextTable m_table;
};

// A copy of an identifier's text from the manager (made on first use); the
// empty text when there is none.
inline std::u16string LocalText(const std::string& id)
{
    return cTextManager::GetInstance()->GetText(id);
}
