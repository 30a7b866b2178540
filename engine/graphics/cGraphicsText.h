#pragma once
// The text renderer: lays UTF-16 text out in a bitmap font (cFontResource)
// as one textured quad per visible character, and draws laid-out blocks.
//
// Coordinates are camera units with y growing upwards: a block's lines run
// from its top line (highest y) down to its last line, whose bottom is y 0.
//
// Layout has two modes. Single line (kTextSingleLine): every character but
// the space makes a glyph quad, the space advances the pen by the font's
// space width. Wrapped: the text is cut into words, runs of blanks and line
// breaks (each CR and each LF is one break) and filled into lines narrower
// than the layout box (a token fits only when the box is strictly wider
// than the line with it); a word wider than the box stays alone on its own
// line; a run of blanks that overflows a line is dropped. Lines are then
// aligned left, right or centred within the box width.
//
// Fonts are registered under numeric ids. A build with an id that has no
// font uses the font of the smallest id that has one; with no font at all
// nothing is laid out. A character outside the font's glyph table lays out
// as an empty glyph. A font without a texture still lays out (its texture
// coordinates are then 0) but draws nothing.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Singletone.h"
#include "engine/math/cBoundingBox.h"
#include "engine/render/cDirectXGraphicsObject.h"
#include "engine/render/cVertexBuffer.h"
#include "engine/resources/cResourceHandle.h"

class cFontResource;

// One corner of a glyph quad: position (z is 0), ARGB colour, texture u, v.
struct TextVertex {
    float x, y, z;
    uint32_t color;
    float u, v;
};
static_assert(sizeof(TextVertex) == 24, "text vertices are 24 bytes");

// XYZ | DIFFUSE | TEX1.
constexpr uint32_t kTextVertexFormat = 0x142;

// Block flags.
enum : uint32_t {
    kTextAlignLeft = 0,
    kTextAlignRight = 1,
    kTextAlignCenter = 2,
    kTextAlignHorizontalMask = 3,
    kTextAlignTop = 4,
    kTextAlignMiddle = 12,
    kTextAlignVerticalMask = 12,
    // Alpha from the vertex colour instead of the drawing colour.
    kTextAlphaFromVertex = 0x10,
};

// Layout flag of BuildTextBlock (not stored in the block).
constexpr uint32_t kTextSingleLine = 0x40;

// A laid-out text. The caller owns the vertices: it sets vertices, the room
// they have (vertexCapacity; layout never writes past it, 4 per character
// is always enough), vertexCount to 0 and the wanted flags before building.
struct TextBlock {
    cFontResource* font = nullptr;
    TextVertex* vertices = nullptr;
    // Minimum x, y, z, maximum x, y, z of the text in block coordinates.
    cBoundingBox bounds;
    uint32_t vertexCount = 0;
    // The font's line height x scale (set by wrapped layout).
    float lineHeight = 0.0f;
    uint32_t flags = 0;
    uint32_t vertexCapacity = 0;
};

class cGraphicsTextBase {
public:
    // Vertices the text buffer holds at first.
    static constexpr uint32_t kInitialVertices = 30000;
    // UTF-16 units of one Printf line, terminator included.
    static constexpr uint32_t kPrintfUnits = 1000;
    // Vertices a single draw may take: one quad per six entries of the
    // shared quad index buffer.
    static constexpr uint32_t kMaxDrawVertices = 120000;

    cGraphicsTextBase();
    virtual ~cGraphicsTextBase();
    cGraphicsTextBase(const cGraphicsTextBase&) = delete;
    cGraphicsTextBase& operator=(const cGraphicsTextBase&) = delete;

    // Draws the vertices in the text buffer with the colour (alpha, red,
    // green, blue) and the texture applied on stage 0.
    virtual void DrawVertices(const float colour[4]) = 0;

    // The entry of id takes the font (one reference of its own; the font the
    // id had before is released). An empty handle removes the id.
    void SetFont(int id, const cResourceHandle<cFontResource>& font);
    // The font of the id, or null.
    cFontResource* GetFont(int id) const;
    // The current font becomes id when it has a font, else -1.
    void SelectFont(int id);
    int GetSelectedFont() const { return m_currentFont; }

    // left, top, right, bottom.
    void SetLayoutRect(const int rect[4]);
    const int* GetLayoutRect() const { return m_layoutRect; }

    // Lays text out into out (see the top of this file). Only the width of
    // the layout box (right - left) matters. Every vertex takes the colour
    // (alpha, red, green, blue). Vertices are appended after out.vertexCount.
    void BuildTextBlock(int fontId, const int layoutBox[4], TextBlock& out, const float colour[4],
                        const char16_t* text, uint32_t layoutFlags);
    // Copies the block's vertices into the text buffer, places the block and
    // draws it with its font's texture. Nothing without a font or texture.
    void DrawTextBlock(const TextBlock& block, const float colour[4]);
    // Sets the world matrix that moves the block inside the layout rectangle
    // according to its alignment flags (bits 0-3; nothing when all are 0).
    void PlaceBlock(const TextBlock& block);
    // Formats one line (at most kPrintfUnits - 1 units; longer lines are cut)
    // and draws it at once in the selected font, single-line, placed by
    // flags, in the colour. Nothing when no font is selected. The format and
    // string arguments are UTF-8.
    void Printf(uint32_t flags, const float colour[4], const char* format, ...) __attribute__((format(printf, 4, 5)));

    // The text of the last Printf (also when it drew nothing for want of a texture).
    const std::u16string& GetLastPrintedText() const { return m_lastPrinted; }

    cVertexBuffer& GetVertexBuffer() { return m_vertexBuffer; }
    bool GetAlphaFromVertexColour() const { return m_alphaFromVertex; }

protected:
    // The font a build with the id uses (see the top of this file).
    cFontResource* FindFontForBuild(int id) const;
    // Texture on stage 0, vertex buffer filled: hands over to DrawVertices.
    void DrawBuffered(cFontResource* font, uint32_t flags, const float colour[4]);

    std::map<int, cResourceHandle<cFontResource>> m_fonts;
    int m_currentFont = -1;
    int m_layoutRect[4] = {0, 0, 0, 0};
    bool m_alphaFromVertex = false;
    cVertexBuffer m_vertexBuffer;
    std::vector<TextVertex> m_printVertices;
    std::u16string m_lastPrinted;
};

class cGraphicsText : public Singletone<cGraphicsText>, public cDirectXGraphicsObject, public cGraphicsTextBase {
public:
    cGraphicsText();
    ~cGraphicsText() override;

    // Binds the text buffer and the shared quad index buffer, sets the
    // texture factor to the colour, clears stages 1 to 7 and draws the
    // quads: colour = texture x colour, alpha = texture x (vertex alpha or
    // the colour's alpha). Text does not add to the frame's triangle count.
    void DrawVertices(const float colour[4]) override;

    void OnLostDevice() override {}
    void OnResetDevice() override {}
};
