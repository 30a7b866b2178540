/*
 * Fills one resource's table of texts from its declaring XML element or from the binary form, and
 * writes the table out as binary. Load and WriteData both go through ReadBinary, and both take an
 * empty m_table to mean that the source has not been read. Reading descends level by level, and a
 * failure travels up as false only after the part read so far has been stored. WriteBinary walks
 * the same levels in nested loops, so a change of layout has to be made on both sides.
 */
#include "engine/text/cTextResource.h"

#include "engine/core/StringFunctions.h"
#include "engine/core/cLog.h"
#include "engine/core/cStream.h"
#include "engine/core/cXmlNode.h"
#include "engine/resources/ResourceRegistry.h"
#include "engine/resources/cResourceManager.h"

namespace {

// Every record of every level starts with two u32 (a name length and a count
// or unit count), so a count needs at least 8 bytes per record left.
constexpr uint32_t kMinRecordBytes = 8;

// One section's texts; the entries read whole before a failure stay.
bool ReadSection(cStream& in, TextSection& section)
{
    uint32_t count = 0;
    // A count that cannot fit is refused before the loop starts: with 20 bytes left, a count of 3
    // would need at least 24.
    if (!ReadCount(in, count, kMinRecordBytes))
        return false;
    std::string name;
    std::u16string text;
    for (uint32_t i = 0; i < count; ++i) {
        ReadString(in, name);
        ReadWString(in, text);
        // One test covers both reads and comes before the entry is stored, so a name whose text
        // was cut short never enters the section.
        if (in.HasFailed())
            return false;
        section.emplace(name, text);
    }
    return true;
}

bool ReadChapter(cStream& in, TextChapter& chapter)
{
    uint32_t count = 0;
    if (!ReadCount(in, count, kMinRecordBytes))
        return false;
    std::string name;
    for (uint32_t i = 0; i < count; ++i) {
        ReadString(in, name);
        if (in.HasFailed())
            return false;
        TextSection section;
        // The result is kept until the section has been stored; returning at once would lose the
        // whole texts read before the cut.
        const bool whole = ReadSection(in, section);
        // A key met twice keeps its first entry.
        chapter.emplace(name, std::move(section));
        if (!whole)
            return false;
    }
    return true;
}

} // namespace

cTextResource::cTextResource(const std::string& name, const cResourceSource& source)
    : cResource(name, source)
{
}

cTextResource::~cTextResource()
{
    m_table.clear();
}

bool cTextResource::Load()
{
    if (!m_table.empty())
        return true;
    cMemoryStream bytes;
    if (m_source.ReadAll(bytes))
        return ReadBinary(bytes);
    // A failed read is an error only when the source has data; without any, the table stays empty
    // and loading succeeds.
    if (!m_source.HasData())
        return true;
    LOG_ERROR("Text resource \"%s\": its data cannot be read", m_name.c_str());
    return false;
}

bool cTextResource::Unload()
{
    return true;
}

void cTextResource::Register()
{
    cResource::Register();
    ResourceRegistry<cTextResource>::Put(m_name, this);
}

void cTextResource::Unregister()
{
    cResource::Unregister();
    ResourceRegistry<cTextResource>::Erase(m_name);
}

bool cTextResource::WriteData(cStream& out)
{
    // A resource of a pack root that was never referenced has not read its
    // table yet: the pack writer must get its texts, not an empty table.
    if (m_table.empty() && m_source.HasData()) {
        cMemoryStream bytes;
        if (!m_source.ReadAll(bytes)) {
            LOG_ERROR("Text resource \"%s\": its data cannot be read", m_name.c_str());
            return false;
        }
        if (!ReadBinary(bytes))
            return false;
    }
    return WriteBinary(out);
}

void cTextResource::ImportXml(cXmlNode* element)
{
    if (!element)
        return;
    for (const cXmlNode* c = element->GetFirstChild(); c; c = c->GetNext()) {
        if (c->name != "chapter")
            continue;
        // Indexing returns a chapter that is already there, so repeated elements of one name
        // merge. Unnamed levels fall to "default", as in SplitTextId: phrase a under an unnamed
        // section and chapter lands at default, default, a.
        TextChapter& chapter = m_table[XmlGetAttribute(c, "name", "default")];
        for (const cXmlNode* s = c->GetFirstChild(); s; s = s->GetNext()) {
            if (s->name != "section")
                continue;
            TextSection& section = chapter[XmlGetAttribute(s, "name", "default")];
            for (const cXmlNode* p = s->GetFirstChild(); p; p = p->GetNext()) {
                if (p->name != "phrase")
                    continue;
                std::string value = XmlGetAttribute(p, "text", "def");
                // The attribute spells a line break as two characters, a backslash and an n, so
                // a\nb goes from four characters to three. The other rules of
                // ReplaceTextLineBreaks are not applied here.
                ReplaceAll(value, "\\n", "\n");
                Utf8ToWide(value, section[XmlGetAttribute(p, "name", "def")]);
            }
        }
    }
}

bool cTextResource::ReadBinary(cStream& in)
{
    // The emplace calls keep existing entries, so without this old texts would win over the ones
    // being read. A failure flag left on the stream would likewise make the checks below refuse
    // good data.
    m_table.clear();
    in.ClearFailed();
    uint32_t count = 0;
    bool whole = ReadCount(in, count, kMinRecordBytes);
    std::string name;
    for (uint32_t i = 0; whole && i < count; ++i) {
        ReadString(in, name);
        if (in.HasFailed()) {
            whole = false;
            break;
        }
        TextChapter chapter;
        whole = ReadChapter(in, chapter);
        m_table.emplace(name, std::move(chapter));
    }
    if (!whole)
        LOG_ERROR("Text resource \"%s\": the data ends early or holds a count that does not fit; "
                  "the texts read before that point are kept",
                  m_name.c_str());
    return whole;
}

bool cTextResource::WriteBinary(cStream& out) const
{
    bool ok = WriteUInt32(out, uint32_t(m_table.size()));
    for (const auto& [chapterName, chapter] : m_table) {
        // The write stands left of && so that it runs even after an earlier failure. Its result is
        // compared with the full size, length field included: a name of 4 bytes must give 8, a
        // text of 3 UTF-16 units 10.
        ok = WriteString(out, chapterName) == 4 + chapterName.size() && ok;
        ok = WriteUInt32(out, uint32_t(chapter.size())) && ok;
        for (const auto& [sectionName, section] : chapter) {
            ok = WriteString(out, sectionName) == 4 + sectionName.size() && ok;
            ok = WriteUInt32(out, uint32_t(section.size())) && ok;
            for (const auto& [name, text] : section) {
                ok = WriteString(out, name) == 4 + name.size() && ok;
                ok = WriteWString(out, text) == 4 + 2 * text.size() && ok;
            }
        }
    }
    if (!ok)
        LOG_ERROR("Text resource \"%s\": the stream did not take the whole table", m_name.c_str());
    return ok;
}

cResource* CreateTextResource(const std::string& name, const cResourceSource& source)
{
    return new cTextResource(name, source);
}
