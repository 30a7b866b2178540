#pragma once
// Reads a font's "resource" element of a resource list file into the font:
// the element's attributes "space", "scale" and "upper", then its children
// "texture" (attribute "name") and "symbol" (attributes "char", "rect",
// "left", "right"), dispatched by name. Other children are ignored.
//
// Lives only for one import. Before the children are read the glyph table
// holds at least 256 records and the line height is 0; each symbol raises
// the line height to its rectangle's height when that is larger.
//
// Elements that cannot be used are skipped with a warning: a "texture"
// without "name", a "symbol" without "char" or "rect", a character code
// outside 0..65535 (the table is indexed by it), a "rect" of fewer than four
// integers.

#include "engine/core/cXmlDispatcher.h"

class cFontResource;
class cXmlNode;

class cFontParser {
public:
    explicit cFontParser(cFontResource& font);

    void Parse(cXmlNode* element);

private:
    void OnTexture(cXmlNode* element);
    void OnSymbol(cXmlNode* element);

    cFontResource& m_font;
    cXmlDispatcher m_dispatcher;
};
