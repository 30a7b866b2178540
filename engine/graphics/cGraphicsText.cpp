/*
 * Turns UTF-16 text into glyph quads and draws them. BuildTextBlock picks a font and runs the
 * single-line or the wrapped layout; both write through a QuadWriter into the caller's vertices.
 * DrawTextBlock and Printf copy a block into the one shared vertex buffer, let PlaceBlock shift
 * the world matrix, and go through DrawBuffered to DrawVertices. That order matters: DrawVertices
 * takes its vertex count from the buffer and relies on the texture already applied to stage 0.
 */
#include "engine/graphics/cGraphicsText.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "engine/core/StringFunctions.h"
#include "engine/core/cLog.h"
#include "engine/graphics/cFontResource.h"
#include "engine/math/Math.h"
#include "engine/render/cGraphics.h"
#include "engine/render/cTexture.h"
#include "platform/gpu/GpuDevice.h"

using namespace platform::gpu;

namespace {

constexpr char16_t kSpace = 32;
constexpr char16_t kTab = 9;
constexpr char16_t kLineFeed = 10;
constexpr char16_t kCarriageReturn = 13;

uint32_t PackColour(const float colour[4])
{
    // The order is alpha, red, green, blue. A null colour becomes opaque white, which leaves the
    // texture unchanged when multiplied with it.
    return colour ? PackArgb(colour[0], colour[1], colour[2], colour[3]) : 0xFFFFFFFFu;
}

// The glyph of a code; a code outside the table is an empty glyph.
const GlyphRecord& GlyphOf(const cFontResource& font, char16_t code)
{
    // Static, because a reference to it is returned. The other references point into the font's
    // own table and end when that table is resized.
    static const GlyphRecord kEmpty;
    const GlyphRecord* g = font.GetGlyph(code);
    return g ? *g : kEmpty;
}

enum class TokenKind { Word, Space, Break };

// A piece of the text, given as an index and a length in UTF-16 units; the characters are not
// copied. The width stays 0 for a break.
struct Token {
    TokenKind kind;
    size_t start;
    size_t length;
    float width;
};

// Points into the token vector, which therefore must not grow while lines exist.
struct Line {
    std::vector<const Token*> tokens;
    float width = 0.0f;
};

// Writes glyph quads; remembers the reciprocal picture size of the font's
// texture (0 without a texture, so the texture coordinates are 0).
class QuadWriter {
public:
    QuadWriter(const cFontResource& font, TextBlock& out, uint32_t colour, bool wrapped)
        : m_font(font), m_out(out), m_colour(colour), m_wrapped(wrapped)
    {
        m_scale = font.GetScale();
        m_lineHeight = float(font.GetLineHeight()) * m_scale;
        if (const cTexture* texture = font.GetTexture()) {
            const float w = float(texture->GetPictureWidth());
            const float h = float(texture->GetPictureHeight());
            // A picture without size gets the factor 0 instead of a division by zero.
            m_inverseW = w > 0 ? 1.0f / w : 0.0f;
            m_inverseH = h > 0 ? 1.0f / h : 0.0f;
        }
    }

    float LineHeight() const { return m_lineHeight; }
    float Scale() const { return m_scale; }

    // One glyph quad for code at pen x on a line whose bottom is y; moves x.
    void Glyph(char16_t code, float& x, float y)
    {
        const GlyphRecord& g = GlyphOf(m_font, code);
        x += g.leftBearing;
        // Only the picture width is scaled; the bearings are added as stored. With left 10, right
        // 18, scale 0.5 and bearings 1 and 2 the pen moves 1 + 4 + 2 = 7. WordWidth has to add up
        // the same sum, or aligned lines would not end where they were measured to.
        const float w = float(g.right - g.left) * m_scale;
        const float u0 = float(g.left) * m_inverseW;
        const float u1 = float(g.right) * m_inverseW;
        const float vTop = float(g.top) * m_inverseH;
        // Wrapped text takes in one more pixel row at the bottom: with bottom 20 in a picture 256
        // high, v is 21/256 instead of 20/256.
        const float vBottom = (float(g.bottom) + (m_wrapped ? 1.0f : 0.0f)) * m_inverseH;
        // The first comparison keeps the unsigned subtraction from wrapping round when the count
        // already exceeds the capacity.
        if (m_out.vertices && m_out.vertexCount <= m_out.vertexCapacity &&
            m_out.vertexCapacity - m_out.vertexCount >= 4) {
            TextVertex* v = m_out.vertices + m_out.vertexCount;
            // Corners run bottom left, top left, top right, bottom right, the order the shared
            // quad indices have to match. Since y grows upwards, the higher corners take vTop. The
            // quad is as tall as the line, whatever the height of the glyph's rectangle.
            v[0] = {x, y, 0.0f, m_colour, u0, vBottom};
            v[1] = {x, y + m_lineHeight, 0.0f, m_colour, u0, vTop};
            v[2] = {x + w, y + m_lineHeight, 0.0f, m_colour, u1, vTop};
            v[3] = {x + w, y, 0.0f, m_colour, u1, vBottom};
            m_out.vertexCount += 4;
        } else {
            m_truncated = true;
        }
        // The pen moves even when the quad was dropped, so the bounds of a truncated text still
        // cover all of it.
        x += w + g.rightBearing;
    }

    bool IsTruncated() const { return m_truncated; }

private:
    const cFontResource& m_font;
    TextBlock& m_out;
    uint32_t m_colour;
    bool m_wrapped;
    float m_scale = 1.0f;
    float m_lineHeight = 0.0f;
    float m_inverseW = 0.0f;
    float m_inverseH = 0.0f;
    bool m_truncated = false;
};

bool IsBlank(char16_t c)
{
    return c == kSpace || c == kTab;
}

bool IsBreak(char16_t c)
{
    return c == kLineFeed || c == kCarriageReturn;
}

// Cuts the text into words, runs of blanks and single line breaks.
void SplitWords(const char16_t* text, size_t length, std::vector<Token>& tokens)
{
    // "ab  c" and a line feed give Word(0,2), Space(2,2), Word(4,1), Break(5,1). Each branch
    // consumes at least one character, so the loop ends.
    size_t i = 0;
    while (i < length) {
        const char16_t c = text[i];
        if (IsBreak(c)) {
            // CR LF gives two breaks and so leaves an empty line between the texts around it.
            tokens.push_back({TokenKind::Break, i, 1, 0.0f});
            ++i;
        } else if (IsBlank(c)) {
            size_t j = i;
            while (j < length && IsBlank(text[j]))
                ++j;
            tokens.push_back({TokenKind::Space, i, j - i, 0.0f});
            i = j;
        } else {
            size_t j = i;
            while (j < length && !IsBlank(text[j]) && !IsBreak(text[j]))
                ++j;
            tokens.push_back({TokenKind::Word, i, j - i, 0.0f});
            i = j;
        }
    }
}

float WordWidth(const cFontResource& font, const char16_t* word, size_t length)
{
    const float scale = font.GetScale();
    float width = 0.0f;
    for (size_t i = 0; i < length; ++i) {
        const GlyphRecord& g = GlyphOf(font, word[i]);
        width += float(g.right - g.left) * scale + g.leftBearing + g.rightBearing;
    }
    return width;
}

void SetBounds(TextBlock& out, float x0, float y0, float x1, float y1)
{
    out.bounds = cBoundingBox(x0, y0, 0.0f, x1, y1, 0.0f);
}

void LayOutSingleLine(const cFontResource& font, const char16_t* text, size_t length, QuadWriter& writer,
                      TextBlock& out)
{
    // Not multiplied by the font's scale, here and in wrapped layout alike.
    const float space = float(font.GetSpaceWidth());
    float x = 0.0f;
    for (size_t i = 0; i < length; ++i) {
        // Tabs and line breaks are not special in this mode: they go through Glyph like letters
        // and use four vertices each.
        if (text[i] == kSpace)
            x += space;
        else
            writer.Glyph(text[i], x, 0.0f);
    }
    // Negative bearings can pull the pen left of 0; the maximum keeps the box from turning inside
    // out.
    SetBounds(out, 0.0f, 0.0f, std::max(x, 0.0f), writer.LineHeight());
}

void LayOutWrapped(const cFontResource& font, const char16_t* text, size_t length, float boxWidth,
                   QuadWriter& writer, TextBlock& out)
{
    std::vector<Token> tokens;
    SplitWords(text, length, tokens);
    const float space = float(font.GetSpaceWidth());
    for (Token& t : tokens) {
        // A tab counts as one space: three blanks at a space width of 3 give 9.
        if (t.kind == TokenKind::Space)
            t.width = float(t.length) * space;
        else if (t.kind == TokenKind::Word)
            t.width = WordWidth(font, text + t.start, t.length);
    }

    // One line exists from the start, so lines.back() is valid and an empty text is still one line
    // high.
    std::vector<Line> lines(1);
    for (const Token& t : tokens) {
        if (t.kind == TokenKind::Break) {
            lines.emplace_back();
            continue;
        }
        // At most two passes: a word that overflows a line is taken again
        // against a new, empty line, where it always stays.
        for (;;) {
            // Fetched anew on each pass, because emplace_back may move the lines; the reference
            // must not be used after it.
            Line& line = lines.back();
            // In a box of 100, a line of 60 does not take a word of 40, since 100 > 100 is false.
            if (boxWidth > line.width + t.width) {
                line.tokens.push_back(&t);
                line.width += t.width;
                break;
            }
            // The line is still empty, so a further line would not help. The token is kept here
            // and a new line opened after it; a single word of 120 in a box of 100 thus makes a
            // block two lines high.
            if (line.width == 0.0f) {
                line.tokens.push_back(&t);
                line.width += t.width;
                lines.emplace_back();
                break;
            }
            lines.emplace_back();
            // The dropped run has still opened the new line, so the next word begins at its left
            // edge. A word goes round the loop again instead.
            if (t.kind == TokenKind::Space)
                break;
        }
    }

    const float lineH = writer.LineHeight();
    const uint32_t align = out.flags & kTextAlignHorizontalMask;
    float minX = 0.0f;
    float maxX = 0.0f;
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        // The first line is the highest: three lines of height 20 have their bottoms at 40, 20 and
        // 0.
        const float y = float(lines.size() - 1 - i) * lineH;
        float x = 0.0f;
        // A line wider than the box starts left of it: a line of 120 aligned right in a box of 100
        // begins at -20.
        if (align & kTextAlignRight)
            x = boxWidth - line.width;
        else if (align & kTextAlignCenter)
            x = (boxWidth - line.width) * 0.5f;
        // The first line sets the minimum outright; starting from 0 would hide that every line is
        // indented.
        minX = i == 0 ? x : std::min(minX, x);
        for (const Token* t : line.tokens) {
            if (t->kind == TokenKind::Space) {
                x += t->width;
                continue;
            }
            for (size_t k = 0; k < t->length; ++k)
                writer.Glyph(text[t->start + k], x, y);
        }
        maxX = std::max(maxX, x);
    }
    // The height is the line count times lineH, empty lines included: 60 for three lines of 20.
    SetBounds(out, minX, 0.0f, maxX, lineH + float(lines.size() - 1) * lineH);
    out.lineHeight = lineH;
}

size_t TextLength(const char16_t* text)
{
    // A null text has length 0 and is laid out like an empty one.
    size_t n = 0;
    if (text)
        while (text[n])
            ++n;
    return n;
}

} // namespace

// ---- cGraphicsTextBase

cGraphicsTextBase::cGraphicsTextBase()
    : m_vertexBuffer(kTextVertexFormat)
{
    // The contents are replaced for every block drawn.
    m_vertexBuffer.SetDynamic(true);
    m_vertexBuffer.SetCapacity(kInitialVertices);
}

cGraphicsTextBase::~cGraphicsTextBase() = default;

void cGraphicsTextBase::SetFont(int id, const cResourceHandle<cFontResource>& font)
{
    if (!font) {
        m_fonts.erase(id);
        // Without this the selection would go on naming an id that has no entry.
        if (m_currentFont == id)
            m_currentFont = -1;
        return;
    }
    m_fonts[id] = font;
}

cFontResource* cGraphicsTextBase::GetFont(int id) const
{
    auto it = m_fonts.find(id);
    // The pointer carries no reference of its own; the handle in the map holds it.
    return it == m_fonts.end() ? nullptr : it->second.Get();
}

void cGraphicsTextBase::SelectFont(int id)
{
    m_currentFont = m_fonts.count(id) ? id : -1;
}

void cGraphicsTextBase::SetLayoutRect(const int rect[4])
{
    for (int i = 0; i < 4; ++i)
        m_layoutRect[i] = rect[i];
}

cFontResource* cGraphicsTextBase::FindFontForBuild(int id) const
{
    if (cFontResource* font = GetFont(id))
        return font;
    // The map is ordered by id: the first entry is the smallest id.
    return m_fonts.empty() ? nullptr : m_fonts.begin()->second.Get();
}

void cGraphicsTextBase::BuildTextBlock(int fontId, const int layoutBox[4], TextBlock& out, const float colour[4],
                                       const char16_t* text, uint32_t layoutFlags)
{
    cFontResource* font = FindFontForBuild(fontId);
    // Set even when null: DrawTextBlock tests it and then skips the block.
    out.font = font;
    if (!font) {
        SetBounds(out, 0.0f, 0.0f, 0.0f, 0.0f);
        return;
    }
    const size_t length = TextLength(text);
    const bool singleLine = (layoutFlags & kTextSingleLine) != 0;
    QuadWriter writer(*font, out, PackColour(colour), !singleLine);
    if (singleLine) {
        LayOutSingleLine(*font, text, length, writer, out);
    } else {
        // Without a box the width is 0, so no token of positive width fits, and each word and each
        // run of blanks takes a line of its own.
        const float boxWidth = layoutBox ? float(layoutBox[2] - layoutBox[0]) : 0.0f;
        LayOutWrapped(*font, text, length, boxWidth, writer, out);
    }
    if (writer.IsTruncated())
        LOG_WARNING("Text of %s characters does not fit in %s vertices; cut short", std::to_string(length).c_str(),
                    std::to_string(out.vertexCapacity).c_str());
}

void cGraphicsTextBase::PlaceBlock(const TextBlock& block)
{
    if ((block.flags & (kTextAlignHorizontalMask | kTextAlignVerticalMask)) == 0)
        return;
    const float l = float(m_layoutRect[0]);
    const float r = float(m_layoutRect[2]);
    const float b = float(m_layoutRect[3]);
    const vector3& lo = block.bounds.minimum;
    const vector3& hi = block.bounds.maximum;
    float dx = 0.0f;
    switch (block.flags & kTextAlignHorizontalMask) {
    case kTextAlignRight:
        // For a rectangle 0, 0, 640, 480 and bounds 100 wide and 20 high starting at 0, right
        // gives dx 540 and centre 270; top gives dy 460 and middle 230.
        dx = r - hi.x;
        break;
    case kTextAlignCenter:
        // Subtracting lo.x takes out the indent that wrapped layout already gave. Lines spanning
        // 20 to 80 in a rectangle 100 wide get (100 - 60) / 2 - 20 = 0, so they are not centred
        // twice.
        dx = ((r - l) - (hi.x - lo.x)) * 0.5f - lo.x;
        break;
    default:
        break;
    }
    float dy = 0.0f;
    switch (block.flags & kTextAlignVerticalMask) {
    case kTextAlignTop:
        dy = b - (hi.y - lo.y);
        break;
    case kTextAlignMiddle:
        dy = float((m_layoutRect[3] - m_layoutRect[1]) / 2) - hi.y * 0.5f;
        break;
    default:
        break;
    }
    matrix translation;
    const float offset[3] = {dx, dy, 0.0f};
    MatrixTranslation(translation, offset);
    matrix world;
    // Builds on the current world matrix and stores the result without restoring the old one. A
    // caller drawing several aligned blocks has to set the matrix again before each, or the shifts
    // add up.
    MatrixMultiply(world, translation, cGraphics::GetWorldMatrix());
    cGraphics::SetWorldMatrix(world);
}

void cGraphicsTextBase::DrawTextBlock(const TextBlock& block, const float colour[4])
{
    cFontResource* font = block.font;
    if (!font || !font->GetTexture() || block.vertexCount == 0 || !block.vertices)
        return;
    // Whole quads only, and no more than the shared quad indices address.
    const uint32_t count = std::min(block.vertexCount & ~3u, kMaxDrawVertices);
    // Comes before PlaceBlock, so a failed copy leaves the world matrix as it was.
    if (!m_vertexBuffer.SetData(block.vertices, count))
        return;
    PlaceBlock(block);
    DrawBuffered(font, block.flags, colour);
}

void cGraphicsTextBase::Printf(uint32_t flags, const float colour[4], const char* format, ...)
{
    if (m_currentFont < 0 || !format)
        return;
    cFontResource* font = GetFont(m_currentFont);
    if (!font)
        return;

    // Room for kPrintfUnits - 1 units of up to three bytes each, and more:
    // a cut inside a character always lies beyond the units kept.
    char narrow[4 * kPrintfUnits];
    va_list args;
    va_start(args, format);
    const int written = std::vsnprintf(narrow, sizeof narrow, format, args);
    va_end(args);
    // Negative means a formatting error. A result beyond the buffer size only means the text was
    // cut; it is still terminated and gets drawn.
    if (written < 0)
        return;
    DecodeUtf8(narrow, m_lastPrinted);
    if (m_lastPrinted.size() > kPrintfUnits - 1)
        m_lastPrinted.resize(kPrintfUnits - 1);

    // Layout uses at most 4 vertices per character, so a printed line is never truncated for want
    // of room.
    const uint32_t capacity = 6 * uint32_t(m_lastPrinted.size());
    m_printVertices.resize(capacity);
    TextBlock block;
    // Taken after the resize, which may move the storage.
    block.vertices = m_printVertices.data();
    block.vertexCapacity = capacity;
    block.flags = flags;
    static const float kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // The vertices are white because the drawing colour arrives through the texture factor. With
    // kTextAlphaFromVertex the alpha is therefore the texture's alone. The box is not read in
    // single-line mode.
    BuildTextBlock(m_currentFont, m_layoutRect, block, kWhite, m_lastPrinted.c_str(), kTextSingleLine);
    if (block.vertexCount == 0 || !font->GetTexture())
        return;
    if (!m_vertexBuffer.SetData(block.vertices, block.vertexCount))
        return;
    PlaceBlock(block);
    DrawBuffered(font, flags, colour);
}

void cGraphicsTextBase::DrawBuffered(cFontResource* font, uint32_t flags, const float colour[4])
{
    cTexture* texture = font ? font->GetTexture() : nullptr;
    if (!texture)
        return;
    texture->Apply(0);
    // DrawVertices has no flags parameter; it reads this member, so it must be set first.
    m_alphaFromVertex = (flags & kTextAlphaFromVertex) != 0;
    DrawVertices(colour);
}

// ---- cGraphicsText

cGraphicsText::cGraphicsText() = default;

cGraphicsText::~cGraphicsText() = default;

void cGraphicsText::DrawVertices(const float colour[4])
{
    Device* device = cGraphics::GetDevice();
    if (!device || !cGraphics::HasInstance())
        return;
    // Applied to whatever the buffer holds, since Printf passes its count on uncut. The mask drops
    // a partial quad: 10 vertices become 8.
    const uint32_t count = std::min(m_vertexBuffer.GetCount() & ~3u, kMaxDrawVertices);
    if (count == 0 || !m_vertexBuffer.HasBuffer())
        return;
    m_vertexBuffer.Bind();
    device->SetIndices(cGraphics::GetInstance()->GetQuadIndexBuffer().GetBuffer());
    device->SetRenderState(RenderState::TextureFactor, PackColour(colour));
    // Starts at 1 to keep the font texture on stage 0.
    for (uint32_t stage = 1; stage < kMaxTextureStages; ++stage)
        cTexture::ClearStage(stage);
    device->SetTextureStageState(0, StageState::ColorOp, TexOp::Modulate);
    device->SetTextureStageState(0, StageState::ColorArg1, TexArg::Texture);
    device->SetTextureStageState(0, StageState::ColorArg2, TexArg::TFactor);
    device->SetTextureStageState(0, StageState::AlphaOp, TexOp::Modulate);
    device->SetTextureStageState(0, StageState::AlphaArg1, TexArg::Texture);
    device->SetTextureStageState(0, StageState::AlphaArg2, m_alphaFromVertex ? TexArg::Diffuse : TexArg::TFactor);

    // The quad indices repeat every kQuadsPerBatch quads: each batch starts
    // at index 0 with the base vertex of its first quad.
    constexpr uint32_t kBatchVertices = 4 * cGraphics::kQuadsPerBatch;
    for (uint32_t base = 0; base < count; base += kBatchVertices) {
        const uint32_t vertices = std::min(count - base, kBatchVertices);
        // Four vertices make two triangles, hence vertices / 2; the last batch may be shorter than
        // the others.
        device->DrawIndexedPrimitive(PrimitiveType::TriangleList, int32_t(base), 0, vertices, 0, vertices / 2);
    }
}
