/*
 * Fills a font resource from its XML element. The element's own attributes are read first, with
 * defaults where they are absent or unusable, then the glyph table and line height are prepared,
 * and only then are the child elements dispatched to the two handlers registered in the
 * constructor. Those handlers write into that prepared state, and a child they cannot use is
 * logged and skipped without ending the parse.
 */
#include "engine/graphics/cFontParser.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/StringFunctions.h"
#include "engine/core/cLog.h"
#include "engine/core/cXmlNode.h"
#include "engine/graphics/cFontResource.h"

namespace {

constexpr size_t kFirstTableSize = 256;

// One integer at p as "%i" reads it (base 0: decimal, 0x hex, 0 octal; base
// 10: decimal only), blanks first; p moves past it. False without digits or
// outside the 32-bit range.
bool ReadInteger(const char*& p, int base, int32_t& value)
{
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
    // otherwise reject a good number.
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(p, &end, base);
    if (end == p)
        return false;
    // Moves on before the range test, so p is past the digits even when the value is refused.
    p = end;
    if (errno == ERANGE || v < INT32_MIN || v > INT32_MAX)
        return false;
    value = int32_t(v);
    return true;
}

// The whole attribute as one integer (blanks around it allowed).
bool ReadIntegerAttribute(const cXmlNode* attribute, int32_t& value)
{
    const char* p = attribute->value.c_str();
    if (!ReadInteger(p, 10, value))
        return false;
    // Only blanks may follow the number: "12 " is accepted, "12px" is not.
    while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n')
        ++p;
    return *p == 0;
}

} // namespace

cFontParser::cFontParser(cFontResource& font)
    : m_font(font)
{
    m_dispatcher.Register("texture", MakeDelegate(this, &cFontParser::OnTexture));
    m_dispatcher.Register("symbol", MakeDelegate(this, &cFontParser::OnSymbol));
}

void cFontParser::Parse(cXmlNode* element)
{
    if (!element)
        return;
    const std::string& fontName = m_font.GetName();

    uint32_t space = 3;
    if (const cXmlNode* a = element->FindAttribute("space")) {
        int32_t v = 0;
        if (ReadIntegerAttribute(a, v) && v >= 0)
            space = uint32_t(v);
        else
            LOG_WARNING("Font \"%s\": space width \"%s\" is not a whole number of pixels; 3 is used",
                        fontName.c_str(), a->value.c_str());
    }
    m_font.SetSpaceWidth(space);

    float scale = 1.0f;
    if (const cXmlNode* a = element->FindAttribute("scale")) {
        const float v = StringToFloat(a->value);
        if (std::isfinite(v))
            scale = v;
        else
            LOG_WARNING("Font \"%s\": scale \"%s\" is not a number; 1.0 is used", fontName.c_str(),
                        a->value.c_str());
    }
    m_font.SetScale(scale);

    const cXmlNode* upper = element->FindAttribute("upper");
    m_font.SetUpper(upper && (upper->value == "1" || upper->value == "true"));

    std::vector<GlyphRecord>& glyphs = m_font.GetGlyphs();
    // Only grows the table, so a larger one keeps its size and its entries.
    if (glyphs.size() < kFirstTableSize)
        glyphs.resize(kFirstTableSize);
    // Must come before the dispatch, since the symbols only ever raise the line height; an old
    // value would hide smaller glyphs.
    m_font.SetLineHeight(0);

    m_dispatcher.DispatchSiblings(element->GetFirstChild());
}

void cFontParser::OnTexture(cXmlNode* element)
{
    const cXmlNode* name = element->FindAttribute("name");
    if (!name) {
        LOG_WARNING("Font \"%s\": a \"texture\" element without \"name\" is skipped", m_font.GetName().c_str());
        return;
    }
    m_font.SetTextureName(name->value);
}

void cFontParser::OnSymbol(cXmlNode* element)
{
    const std::string& fontName = m_font.GetName();
    const cXmlNode* code = element->FindAttribute("char");
    const cXmlNode* rect = element->FindAttribute("rect");
    if (!code || !rect) {
        LOG_WARNING("Font \"%s\": a \"symbol\" element without \"%s\" is skipped", fontName.c_str(),
                    code ? "rect" : "char");
        return;
    }
    int32_t c = 0;
    if (!ReadIntegerAttribute(code, c) || c < 0 || c > cFontResource::kMaxCharCode) {
        LOG_WARNING("Font \"%s\": character code \"%s\" is not in 0..65535; the symbol is skipped",
                    fontName.c_str(), code->value.c_str());
        return;
    }
    GlyphRecord g;
    const char* p = rect->value.c_str();
    // The numbers are read in turn from one moving pointer, parted by blanks; a comma stops the
    // reading. Base 0 makes "0x10" 16 and "010" 8. Text after the fourth number is ignored.
    if (!ReadInteger(p, 0, g.left) || !ReadInteger(p, 0, g.top) || !ReadInteger(p, 0, g.right) ||
        !ReadInteger(p, 0, g.bottom)) {
        LOG_WARNING("Font \"%s\": symbol %s has the rectangle \"%s\", not four integers; skipped",
                    fontName.c_str(), code->value.c_str(), rect->value.c_str());
        return;
    }
    if (const cXmlNode* a = element->FindAttribute("left"))
        g.leftBearing = StringToFloat(a->value);
    if (const cXmlNode* a = element->FindAttribute("right"))
        g.rightBearing = StringToFloat(a->value);

    std::vector<GlyphRecord>& glyphs = m_font.GetGlyphs();
    // Code 300 with 256 entries grows the table to 301; codes between without a symbol keep
    // default records.
    if (glyphs.size() <= size_t(c))
        glyphs.resize(size_t(c) + 1);
    // A repeated code replaces the earlier glyph, but a line height the earlier one raised stays.
    glyphs[size_t(c)] = g;

    // Taken in 64 bits because the difference of two 32-bit values can overflow. A rectangle with
    // bottom at or above top gives zero or less and never changes the line height, so the cast
    // below only sees positive values.
    const int64_t height = int64_t(g.bottom) - int64_t(g.top);
    if (height > int64_t(m_font.GetLineHeight()))
        m_font.SetLineHeight(uint32_t(height));
}
