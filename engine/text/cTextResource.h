#pragma once
// Kind "text_resource": a table of texts of the text manager's shape, declared
// inline in a resource list file ("chapter", "section", "phrase" elements) and
// stored in packs in a binary form. The text manager's lookups never read it.
//
// Binary form, little-endian, no header; every level in ascending key order:
//   u32 chapter count, then per chapter:
//     string chapter name (u32 byte count, UTF-8 bytes)
//     u32 section count, then per section:
//       string section name
//       u32 text count, then per text:
//         string name
//         wide string text (u32 unit count, UTF-16 units)

#include <string>

#include "engine/resources/cResource.h"
#include "engine/text/cTextManager.h"

class cStream;
class cXmlNode;

class cTextResource : public cResource {
public:
    static constexpr const char* kLookupWord = "text_resource";

    cTextResource(const std::string& name, const cResourceSource& source);
    ~cTextResource() override;

    // A filled table stays as it is; otherwise the binary form is read from
    // the source. False (logged) when the source cannot be read or its data
    // is cut short or corrupt; the whole entries read before stay.
    bool Load() override;
    // Keeps the table: texts stay until the resource is destroyed.
    bool Unload() override;
    void Register() override;
    void Unregister() override;
    // The binary form. A table not read yet is read from the source first;
    // false when that data cannot be read whole or the stream took fewer
    // bytes, so a pack is never written with the texts missing.
    bool WriteData(cStream& out) override;
    // Fills the table from the declaring "resource" element.
    void ImportXml(cXmlNode* element) override;
    bool IsCompressible() override { return true; }
    const char* GetTypeName() override { return "text_resource"; }

    // Empties the table, then reads the binary form. Data that ends early or
    // holds a count larger than the bytes left keeps what was read whole up
    // to there, is logged, and gives false; nothing is read past the end.
    bool ReadBinary(cStream& in);
    bool WriteBinary(cStream& out) const;

    const TextTable& GetTable() const { return m_table; }
    TextTable& GetTable() { return m_table; }

private:
    TextTable m_table;
};

// The creator registered for "text_resource": an empty table.
cResource* CreateTextResource(const std::string& name, const cResourceSource& source);
