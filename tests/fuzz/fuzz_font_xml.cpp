// A font's XML description (a resource list's "resource" element with its
// "texture" and "symbol" children): the text is read as XML and every
// top-level element is imported into a font of its own.
#include <string>

#include "fuzz_support.h"
#include "engine/core/cXmlDocument.h"
#include "engine/graphics/cFontResource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Quiet();
    cXmlDocument doc("fuzz");
    if (!fuzz::ParseXml(doc, data, size))
        return 0;
    {
        cFontResource font("fuzz", cResourceSource());
        font.ImportXml(&doc.root);
        fuzz::Require(font.GetGlyphs().size() >= 256 && font.GetGlyphs().size() <= 0x10000);
    }
    int elements = 0;
    for (cXmlNode* n = doc.root.GetFirstChild(); n && elements < 64; n = n->GetNext(), ++elements) {
        cFontResource font("fuzz", cResourceSource());
        font.ImportXml(n);
    }
    return 0;
}
