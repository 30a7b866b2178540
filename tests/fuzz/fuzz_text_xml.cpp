// A text resource written in XML ("chapter", "section" and "phrase"
// elements under the declaring "resource"): every top-level element is
// imported into a table of its own, whose binary form must read back to the
// same table.
#include "fuzz_text_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Quiet();
    cXmlDocument doc("fuzz");
    if (!fuzz::ParseXml(doc, data, size))
        return 0;
    int resources = 0;
    for (cXmlNode* n = doc.root.GetFirstChild(); n && resources < 64; n = n->GetNext(), ++resources) {
        cTextResource texts("fuzz", cResourceSource());
        texts.ImportXml(n);
        fuzz::RequireTextRoundTrip(texts);
    }
    return 0;
}
