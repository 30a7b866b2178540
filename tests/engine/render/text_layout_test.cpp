// The text renderer on the CPU-only device: layout of words, lines and
// alignment as one table of cases, the vertices of one glyph, fonts by id,
// block placement, and what Printf and DrawTextBlock hand to the device.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/cGraphics.h"
#include "engine/graphics/cGraphicsText.h"
#include "render_support.h"
#include "platform/gpu/GpuDevice.h"
#include "text_support.h"

using namespace texttest;
using namespace rendertest;

namespace {

// Colour arrays here run alpha, red, green, blue. With all four at 1 the order cannot matter, so
// tests that do not check colour share this one.
const float kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};

// Where one glyph quad lies: corner 0 (bottom left) and its width.
struct Quad {
    // Units are layout units with y pointing up, so in wrapped text the first line has the largest
    // y and the last line sits at 0.
    float x, y, w;
};

// Reads back the quads that BuildTextBlock wrote, in text order. Vertices come in fours: bottom
// left, top left, top right, bottom right.
std::vector<Quad> QuadsOf(const TextBlock& block)
{
    std::vector<Quad> quads;
    // Testing i + 3 rather than vertexCount - 3 keeps the unsigned arithmetic from wrapping when
    // the block is empty, and it skips an incomplete last quad. The width is the x of vertex 2
    // (top right) less the x of vertex 0.
    for (uint32_t i = 0; i + 3 < block.vertexCount; i += 4)
        quads.push_back({block.vertices[i].x, block.vertices[i].y, block.vertices[i + 2].x - block.vertices[i].x});
    return quads;
}

// Turns quads into text for failure messages, since gtest has no printer for Quad. An empty list
// gives an empty string.
std::string Describe(const std::vector<Quad>& quads)
{
    std::string s;
    for (const Quad& q : quads)
        s += "(" + std::to_string(q.x) + ", " + std::to_string(q.y) + ", w " + std::to_string(q.w) + ") ";
    return s;
}

class TextLayout : public ::testing::Test {
protected:
    // Id 0 gets the font with the plain test glyphs at scale 1. Tests that need another font add
    // it under a higher id, so 0 stays the smallest id unless a test removes it.
    void SetUp() override
    {
        m_font = &m_resources.AddFont("test");
        MemoryResources::SetFont(0, "test");
    }

    // Builds text into storage of 4 vertices per character.
    TextBlock Build(const std::u16string& text, float boxWidth, uint32_t flags, uint32_t layoutFlags, int fontId = 0)
    {
        // Each call refills the shared storage, so a block from an earlier Build must not be read
        // after the next one. The spare element gives empty text a valid data pointer; it is left
        // out of the capacity below.
        m_storage.assign(text.size() * 4 + 1, TextVertex{});
        TextBlock block;
        block.vertices = m_storage.data();
        block.vertexCapacity = uint32_t(text.size() * 4);
        block.flags = flags;
        // The left edge is 10 on purpose: expected positions still start from 0, which shows that
        // only the width of the box enters the layout and its position does not.
        const int box[4] = {10, 0, 10 + int(boxWidth), 100};
        cGraphicsText::GetInstance()->BuildTextBlock(fontId, box, block, kWhite, text.c_str(), layoutFlags);
        return block;
    }

    // Declared first, so it is destroyed after the other members; its destructor deletes the
    // singletons, and the next test starts without this one's fonts.
    MemoryResources m_resources;
    cFontResource* m_font = nullptr;
    std::vector<TextVertex> m_storage;
};

} // namespace

TEST_F(TextLayout, WordsLinesAndAlignment)
{
    struct Case {
        const char* name;
        std::u16string text;
        // Width of the box. A token stays on a line only if the line then ends strictly before
        // this width: "A B" needs 10 + 3 + 6 = 19, so it wraps at 19 and fits at 20.
        float box;
        uint32_t flags;
        uint32_t layout;
        // Expected quads in text order. Blanks advance the pen but have no quad, while a code
        // without a glyph record still has one of width 0.
        std::vector<Quad> quads;
        // Bounds cover advances, not just visible quads: a lone 'A' reaches 10 though its quad
        // ends at 9, and a blank kept at the end of a line counts too. maxY is the number of lines
        // times 16. The minimum y and z are left out because they are 0 in every case.
        float minX, maxX, maxY;
    };
    // These cases pass a box of width 0 and still get everything on one line, so the width sets no
    // limit in this mode.
    const uint32_t single = kTextSingleLine;
    // Worked examples: centring "AB" (16 wide) in 40 starts the line at (40 - 16) / 2 = 12, and
    // the bearing of 'A' puts its quad at 13. In the zero-width box "A B" makes four lines, for
    // 'A', the blank, 'B' and an empty one after the last token, so 'A' lies at 3 * 16 = 48 and
    // 'B' at 16.
    const Case cases[] = {
        {"single line: a space advances by the space width", u"A B", 0, 0, single,
         {{1, 0, 8}, {13, 0, 6}}, 0, 19, 16},
        {"single line: a line feed is just another glyph", u"A\nB", 0, 0, single,
         {{1, 0, 8}, {10, 0, 0}, {10, 0, 6}}, 0, 16, 16},
        {"single line: bounds never start below 0", u"", 0, 0, single, {}, 0, 0, 16},
        {"one line in a wider box", u"A B", 100, 0, 0, {{1, 0, 8}, {13, 0, 6}}, 0, 19, 16},
        {"exact fit: the last word goes to the next line", u"A B", 19, 0, 0,
         {{1, 16, 8}, {0, 0, 6}}, 0, 13, 32},
        {"one pixel wider: everything fits", u"A B", 20, 0, 0, {{1, 0, 8}, {13, 0, 6}}, 0, 19, 16},
        {"overlong word alone on its line, the next token on a new one", u"AAAA B", 25, 0, 0,
         {{1, 16, 8}, {11, 16, 8}, {21, 16, 8}, {31, 16, 8}, {3, 0, 6}}, 0, 40, 32},
        {"overlong word at the end leaves an empty line after it", u"AAAA", 25, 0, 0,
         {{1, 16, 8}, {11, 16, 8}, {21, 16, 8}, {31, 16, 8}}, 0, 40, 32},
        {"CR LF is two breaks: three lines", u"A\r\nB", 100, 0, 0, {{1, 32, 8}, {0, 0, 6}}, 0, 10, 48},
        {"trailing LF: a second, empty line", u"A\n", 100, 0, 0, {{1, 16, 8}}, 0, 10, 32},
        {"a space that overflows a line is dropped", u"AB BA", 18, 0, 0,
         {{1, 16, 8}, {10, 16, 6}, {0, 0, 6}, {7, 0, 8}}, 0, 16, 32},
        {"a leading space after a line break is kept", u"A\n B", 100, 0, 0, {{1, 16, 8}, {3, 0, 6}}, 0, 10, 32},
        {"a tab is a blank", u"A\tB", 100, 0, 0, {{1, 0, 8}, {13, 0, 6}}, 0, 19, 16},
        {"a run of blanks is one token", u"A \t B", 100, 0, 0, {{1, 0, 8}, {19, 0, 6}}, 0, 25, 16},
        {"right alignment", u"A B", 100, kTextAlignRight, 0, {{82, 0, 8}, {94, 0, 6}}, 81, 100, 16},
        {"alignment 3 is right in line layout", u"A B", 100, 3, 0, {{82, 0, 8}, {94, 0, 6}}, 81, 100, 16},
        {"centred lines each start at (box - width) / 2", u"AB\nA", 40, kTextAlignCenter, 0,
         {{13, 16, 8}, {22, 16, 6}, {16, 0, 8}}, 12, 28, 32},
        {"vertical flags do not move lines", u"A", 100, kTextAlignMiddle, 0, {{1, 0, 8}}, 0, 10, 16},
        {"empty text: one empty line", u"", 100, 0, 0, {}, 0, 0, 16},
        {"empty text right aligned", u"", 50, kTextAlignRight, 0, {}, 50, 50, 16},
        {"empty text centred", u"", 50, kTextAlignCenter, 0, {}, 25, 25, 16},
        {"zero-width box: every token alone", u"A B", 0, 0, 0, {{1, 48, 8}, {0, 16, 6}}, 0, 10, 64},
        {"code outside the table: an empty glyph", u"A\u4E2DB", 100, 0, 0,
         {{1, 0, 8}, {10, 0, 0}, {10, 0, 6}}, 0, 16, 16},
        {"surrogate pair: two empty glyphs", u"A\U0001F600", 0, 0, single,
         {{1, 0, 8}, {10, 0, 0}, {10, 0, 0}}, 0, 10, 16},
        {"bearings count into word width", u"C C", 14, 0, 0, {{0.5f, 16, 6}, {0.5f, 0, 6}}, 0, 10, 32},
    };
    // The checks are EXPECT and not ASSERT, so one failing case does not hide the results of those
    // after it.
    for (const Case& c : cases) {
        const TextBlock block = Build(c.text, c.box, c.flags, c.layout);
        const std::vector<Quad> quads = QuadsOf(block);
        EXPECT_EQ(block.vertexCount, 4 * c.quads.size()) << c.name;
        // Sizes are compared first, so the loop below cannot index past the shorter list. Exact
        // comparison of floats works because the expected values are whole numbers or halves.
        bool same = quads.size() == c.quads.size();
        for (size_t i = 0; same && i < quads.size(); ++i)
            same = quads[i].x == c.quads[i].x && quads[i].y == c.quads[i].y && quads[i].w == c.quads[i].w;
        EXPECT_TRUE(same) << c.name << ": got " << Describe(quads) << "expected " << Describe(c.quads);
        EXPECT_EQ(block.bounds.minimum.x, c.minX) << c.name;
        EXPECT_EQ(block.bounds.minimum.y, 0.0f) << c.name;
        EXPECT_EQ(block.bounds.minimum.z, 0.0f) << c.name;
        EXPECT_EQ(block.bounds.maximum.x, c.maxX) << c.name;
        EXPECT_EQ(block.bounds.maximum.y, c.maxY) << c.name;
        EXPECT_EQ(block.bounds.maximum.z, 0.0f) << c.name;
        for (uint32_t i = 0; i < block.vertexCount; ++i)
            EXPECT_EQ(block.vertices[i].z, 0.0f) << c.name;
        // The block reports the font it was laid out with, here the one that SetUp put under id 0.
        EXPECT_EQ(block.font, m_font) << c.name;
    }
}

TEST_F(TextLayout, ScaleStretchesGlyphsAndLinesButNotSpaces)
{
    cFontResource& font = m_resources.AddFont("big");
    // Scale 2 doubles glyph widths and the line height. Bearings and the space width keep their
    // values, as the sums below show.
    font.SetScale(2.0f);
    MemoryResources::SetFont(1, "big");

    TextBlock line = Build(u"A B", 0, 0, kTextSingleLine, 1);
    const std::vector<Quad> quads = QuadsOf(line);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].x, 1.0f);
    EXPECT_EQ(quads[0].w, 16.0f);
    EXPECT_EQ(quads[1].x, 21.0f) << "1 + 16 + 1, then the unscaled space of 3";
    EXPECT_EQ(quads[1].w, 12.0f);
    // 'B' starts at 21 and is 6 * 2 = 12 wide, with no bearings: 21 + 12 = 33.
    EXPECT_EQ(line.bounds.maximum.x, 33.0f);
    EXPECT_EQ(line.bounds.maximum.y, 32.0f);
    EXPECT_EQ(line.vertices[1].y - line.vertices[0].y, 32.0f);

    // This Build reuses the storage behind the block above, so that block's vertices had to be
    // checked before this point.
    TextBlock wrapped = Build(u"A\nB", 100, 0, 0, 1);
    EXPECT_EQ(wrapped.lineHeight, 32.0f);
    ASSERT_EQ(wrapped.vertexCount, 8u);
    // Two lines of 32: the first stands on the second, which starts at 0.
    EXPECT_EQ(wrapped.vertices[0].y, 32.0f);
    EXPECT_EQ(wrapped.vertices[4].y, 0.0f);
    EXPECT_EQ(wrapped.bounds.maximum.y, 64.0f);
}

TEST_F(TextLayout, OneGlyphsVerticesColourAndTextureCoordinates)
{
    // Texture coordinates need a real texture size, and so a device, which must exist before the
    // font loads its texture.
    platform::gpu::AdapterConfig config;
    cGraphics::GetInstance()->SetAdapter(platform::gpu::CreateAdapter("null", config));
    ASSERT_TRUE(cGraphics::GetInstance()->Create(Windowed(1024, 768)));
    // Registered before SetFont, whose reference loads the font and looks this texture up by name.
    // Its size, 64 x 32, is the divisor for u and v below.
    m_resources.AddTexture("tex64", 64, 32);
    cFontResource& font = m_resources.AddFont("textured", "tex64");
    MemoryResources::SetFont(2, "textured");
    ASSERT_NE(font.GetTexture(), nullptr) << "the renderer's reference loaded the font and its texture";

    // Packed as alpha, red, green, blue, this gives 0x80FF0040: 0.5 becomes 0x80 and 0.25 becomes
    // 0x40.
    const float colour[4] = {0.5f, 1.0f, 0.0f, 0.25f}; // alpha, red, green, blue
    struct Case {
        const char* name;
        uint32_t layout;
        float vBottom;
    };
    // The glyph 'C' covers picture rows 2 to 16. Single-line layout ends v at row 16, wrapped
    // layout one row further at 17; the positions are the same in both.
    const Case cases[] = {{"single line", kTextSingleLine, 16.0f / 32}, {"wrapped", 0, 17.0f / 32}};
    for (const Case& c : cases) {
        std::vector<TextVertex> v(4);
        TextBlock block;
        block.vertices = v.data();
        block.vertexCapacity = 4;
        const int box[4] = {0, 0, 100, 100};
        cGraphicsText::GetInstance()->BuildTextBlock(2, box, block, colour, u"C", c.layout);
        ASSERT_EQ(block.vertexCount, 4u) << c.name;
        // The left bearing of 0.5 shifts the quad, and the rectangle is 20 - 14 = 6 wide, so it
        // spans 0.5 to 6.5.
        const float x0 = 0.5f, x1 = 6.5f;
        // The quad is 16 high, the line height, although the glyph's rectangle has only 14 rows.
        // The top edge takes v from row 2, the bottom edge from vBottom.
        const TextVertex expected[4] = {
            {x0, 0, 0, 0x80FF0040u, 14.0f / 64, c.vBottom},
            {x0, 16, 0, 0x80FF0040u, 14.0f / 64, 2.0f / 32},
            {x1, 16, 0, 0x80FF0040u, 20.0f / 64, 2.0f / 32},
            {x1, 0, 0, 0x80FF0040u, 20.0f / 64, c.vBottom},
        };
        for (int i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(v[i].x, expected[i].x) << c.name << " vertex " << i;
            EXPECT_FLOAT_EQ(v[i].y, expected[i].y) << c.name << " vertex " << i;
            EXPECT_EQ(v[i].z, 0.0f) << c.name << " vertex " << i;
            EXPECT_EQ(v[i].color, expected[i].color) << c.name << " vertex " << i;
            EXPECT_FLOAT_EQ(v[i].u, expected[i].u) << c.name << " vertex " << i;
            EXPECT_FLOAT_EQ(v[i].v, expected[i].v) << c.name << " vertex " << i;
        }
    }
}

TEST_F(TextLayout, StorageShorterThanTheTextIsNeverOverrun)
{
    // Nine vertices hold a marker value, but the block is told of eight. "ABC" would need twelve,
    // so a write past the capacity would show in the ninth.
    std::vector<TextVertex> v(9, TextVertex{-7, -7, -7, 0xDEADBEEFu, -7, -7});
    TextBlock block;
    block.vertices = v.data();
    block.vertexCapacity = 8;
    const int box[4] = {0, 0, 100, 100};
    cGraphicsText::GetInstance()->BuildTextBlock(0, box, block, kWhite, u"ABC", 0);
    EXPECT_EQ(block.vertexCount, 8u) << "two whole quads";
    EXPECT_EQ(v[8].color, 0xDEADBEEFu) << "the vertex past the room is untouched";
    // 10 + 6 + 7 = 23: the 'C' that found no room still counts.
    EXPECT_EQ(block.bounds.maximum.x, 23.0f) << "bounds still cover the whole text";

    // The capacity keeps its default here, although the pointer is valid.
    TextBlock none;
    none.vertices = v.data();
    cGraphicsText::GetInstance()->BuildTextBlock(0, box, none, kWhite, u"A", 0);
    EXPECT_EQ(none.vertexCount, 0u) << "no room given, nothing written";
}

TEST_F(TextLayout, FontsByIdAndTheSmallestIdFallback)
{
    cGraphicsText* text = cGraphicsText::GetInstance();
    cFontResource& wide = m_resources.AddFont("wide");
    // A space of 20 instead of 3 lets the tests tell from the layout alone which font was used.
    wide.SetSpaceWidth(20);
    MemoryResources::SetFont(5, "wide");

    // Yields the space width of the font that an id leads to. 'A' advances by 10 and 'B' has no
    // bearing, so the x of the second quad less 10 is the space. A result of -1 means that there
    // were not exactly two quads.
    const auto spaceAdvance = [&](int id) {
        const TextBlock block = Build(u"A B", 0, 0, kTextSingleLine, id);
        return block.vertexCount == 8 ? block.vertices[4].x - 10.0f : -1.0f;
    };
    EXPECT_EQ(spaceAdvance(5), 20.0f);
    EXPECT_EQ(spaceAdvance(0), 3.0f);
    EXPECT_EQ(spaceAdvance(3), 3.0f) << "an id without a font uses the smallest id's";
    EXPECT_EQ(spaceAdvance(-4), 3.0f);

    text->SelectFont(5);
    EXPECT_EQ(text->GetSelectedFont(), 5);
    // Selecting differs from building: an id without a font leaves nothing selected (-1) and does
    // not fall back to the smallest id.
    text->SelectFont(4);
    EXPECT_EQ(text->GetSelectedFont(), -1);

    // Replacing an id releases the font it had; removing the smallest id
    // moves the fallback on.
    EXPECT_EQ(wide.GetRefCount(), 1);
    // Id 5 now leads to the font with space 3, which the last check of this test relies on.
    MemoryResources::SetFont(5, "test");
    EXPECT_EQ(wide.GetRefCount(), 0);
    text->SelectFont(0);
    // An empty handle removes the id's font.
    text->SetFont(0, cResourceHandle<cFontResource>());
    EXPECT_EQ(text->GetFont(0), nullptr);
    EXPECT_EQ(text->GetSelectedFont(), -1) << "the selected id lost its font";
    // With "wide" under 7, the fallback can be seen: a result of 3 means id 5 was chosen, 20 would
    // mean id 7.
    MemoryResources::SetFont(7, "wide");
    EXPECT_EQ(spaceAdvance(0), 3.0f) << "id 5 is now the smallest";
}

TEST_F(TextLayout, NoFontAtAllLaysNothingOut)
{
    // Id 0 holds the only font, so once it is gone the smallest-id fallback has nothing to choose
    // either.
    cGraphicsText::GetInstance()->SetFont(0, cResourceHandle<cFontResource>());
    const TextBlock block = Build(u"AB", 100, 0, 0);
    EXPECT_EQ(block.font, nullptr);
    EXPECT_EQ(block.vertexCount, 0u);
}

TEST_F(TextLayout, PlaceBlockMovesTheBlockInTheLayoutRectangle)
{
    cGraphicsText* text = cGraphicsText::GetInstance();
    const int screen[4] = {0, 0, 1024, 768};
    text->SetLayoutRect(screen);
    struct Case {
        uint32_t flags;
        float dx, dy;
    };
    // Offsets come from the bounds below, x 5 to 105 and y 0 to 40. Right is 1024 - 105 = 919,
    // centre is 512 less the bounds' middle of 55 = 457, top is 768 - 40 = 728 and middle is 384 -
    // 20 = 364. Unlike in line layout, a horizontal value of 3 moves nothing here.
    const Case cases[] = {
        {kTextAlignRight, 919, 0}, {kTextAlignCenter, 457, 0}, {3, 0, 0},  {kTextAlignTop, 0, 728},
        {kTextAlignMiddle, 0, 364}, {8, 0, 0}, {kTextAlignRight | kTextAlignTop, 919, 728},
        {kTextAlignCenter | kTextAlignMiddle | kTextAlphaFromVertex, 457, 364},
    };
    TextBlock block;
    block.bounds = cBoundingBox(5, 0, 0, 105, 40, 0);
    // A starting translation other than 0 shows that PlaceBlock adds to the world matrix and does
    // not replace it.
    const float before[3] = {100, 50, 0};
    for (const Case& c : cases) {
        matrix world;
        MatrixTranslation(world, before);
        // Set anew for each case, because PlaceBlock changes the global matrix and the offsets
        // would otherwise add up.
        cGraphics::SetWorldMatrix(world);
        block.flags = c.flags;
        text->PlaceBlock(block);
        const matrix& placed = cGraphics::GetWorldMatrix();
        EXPECT_FLOAT_EQ(placed(3, 0), 100 + c.dx) << "flags " << c.flags;
        EXPECT_FLOAT_EQ(placed(3, 1), 50 + c.dy) << "flags " << c.flags;
        EXPECT_FLOAT_EQ(placed(0, 0), 1.0f) << "flags " << c.flags;
    }

    // Nothing at all for flags without alignment bits.
    matrix world;
    // A scale of 2 makes the matrix differ from identity, so a reset to identity would be noticed
    // as well as a move.
    world(0, 0) = 2.0f;
    cGraphics::SetWorldMatrix(world);
    block.flags = kTextAlphaFromVertex;
    text->PlaceBlock(block);
    EXPECT_EQ(cGraphics::GetWorldMatrix(), world);

    // Middle uses an integer halving of the rectangle's height.
    const int odd[4] = {0, 0, 100, 101};
    text->SetLayoutRect(odd);
    cGraphics::SetWorldMatrix(matrix());
    block.flags = kTextAlignMiddle;
    text->PlaceBlock(block);
    EXPECT_FLOAT_EQ(cGraphics::GetWorldMatrix()(3, 1), 30.0f);
}

// ---- Drawing on the CPU-only device

namespace {

class TextDrawing : public ::testing::Test {
protected:
    // The order matters: adapter, device, texture, then fonts, since registering a font with the
    // renderer loads it. Id 0 has a texture and id 1 has none. No font is selected, so each test
    // that prints selects its own.
    void SetUp() override
    {
        platform::gpu::AdapterConfig config;
        cGraphics::GetInstance()->SetAdapter(platform::gpu::CreateAdapter("null", config));
        ASSERT_TRUE(cGraphics::GetInstance()->Create(Windowed(1024, 768)));
        m_resources.AddTexture("tex", 64, 32);
        m_resources.AddFont("textured", "tex");
        m_resources.AddFont("bare");
        MemoryResources::SetFont(0, "textured");
        MemoryResources::SetFont(1, "bare");
        const int screen[4] = {0, 0, 1024, 768};
        cGraphicsText::GetInstance()->SetLayoutRect(screen);
        // Turned on before the frame begins, so that the tests can read their draws from the
        // device.
        Device().SetDrawRecording(true);
        cGraphics::GetInstance()->BeginFrame();
    }

    // Needs the device that SetUp creates; if Create fails, the ASSERT there keeps the test body
    // from running.
    static platform::gpu::Device& Device() { return *cGraphics::GetDevice(); }
    static const std::vector<platform::gpu::DrawRecord>& Draws() { return Device().GetDrawRecords(); }

    MemoryResources m_resources;
};

} // namespace

TEST_F(TextDrawing, PrintfDrawsOneQuadPerGlyphWithTheColourAsTextureFactor)
{
    using namespace platform::gpu;
    cGraphicsText* text = cGraphicsText::GetInstance();
    text->SelectFont(0);
    const float colour[4] = {1.0f, 0.0f, 1.0f, 0.0f};
    // Taken before printing so that the check at the end compares a difference and not an absolute
    // count.
    const uint32_t trianglesBefore = cGraphics::GetTriangleCount();
    text->Printf(kTextAlignTop, colour, "%s %i", "AB", 7);

    EXPECT_EQ(text->GetLastPrintedText(), u"AB 7");
    ASSERT_EQ(Draws().size(), 1u);
    const DrawRecord& d = Draws()[0];
    EXPECT_TRUE(d.call.indexed);
    // The space has no quad, but '7' lies inside the glyph table with a blank record and gets one
    // of zero width: 3 quads, so 6 triangles and 12 vertices.
    EXPECT_EQ(d.call.primitiveCount, 6u) << "three glyphs ('7' has an empty record)";
    EXPECT_EQ(d.call.numVertices, 12u);
    // The colour's order is alpha, red, green, blue, so {1, 0, 1, 0} packs to 0xFF00FF00.
    EXPECT_EQ(d.state.Get(RenderState::TextureFactor), 0xFF00FF00u);
    EXPECT_EQ(d.state.Get(0, StageState::ColorOp), uint32_t(TexOp::Modulate));
    EXPECT_EQ(d.state.Get(0, StageState::ColorArg1), uint32_t(TexArg::Texture));
    EXPECT_EQ(d.state.Get(0, StageState::ColorArg2), uint32_t(TexArg::TFactor));
    EXPECT_EQ(d.state.Get(0, StageState::AlphaOp), uint32_t(TexOp::Modulate));
    EXPECT_EQ(d.state.Get(0, StageState::AlphaArg1), uint32_t(TexArg::Texture));
    EXPECT_EQ(d.state.Get(0, StageState::AlphaArg2), uint32_t(TexArg::TFactor));
    EXPECT_NE(d.state.texture[0], nullptr);
    EXPECT_EQ(d.state.fvf, kTextVertexFormat);
    // Text has no indices of its own; it draws with the quad index buffer of cGraphics.
    EXPECT_EQ(d.state.indices, cGraphics::GetInstance()->GetQuadIndexBuffer().GetBuffer().get());
    // One line is 16 high, so aligning to the top lifts it by 768 - 16 = 752.
    EXPECT_FLOAT_EQ(d.state.Get(Transform::World)(3, 1), 768.0f - 16.0f) << "top of the layout rectangle";
    EXPECT_EQ(cGraphics::GetTriangleCount(), trianglesBefore) << "text does not count triangles";
    EXPECT_EQ(cGraphicsText::GetInstance()->GetVertexBuffer().GetCount(), 12u);
}

TEST_F(TextDrawing, PrintfWithoutASelectedFontDrawsNothing)
{
    cGraphicsText* text = cGraphicsText::GetInstance();
    // Id 9 has no font, so nothing is selected. Printf then stops before it stores the text, as
    // the empty last text shows.
    text->SelectFont(9);
    text->Printf(0, kWhite, "%s", "AB");
    EXPECT_TRUE(Draws().empty());
    EXPECT_TRUE(text->GetLastPrintedText().empty());
}

TEST_F(TextDrawing, FontWithoutTextureLaysOutButDrawsNothing)
{
    cGraphicsText* text = cGraphicsText::GetInstance();
    text->SelectFont(1);
    // Top alignment would move the world matrix if the text were drawn; the comparison below shows
    // that no such move is left behind.
    const matrix before = cGraphics::GetWorldMatrix();
    text->Printf(kTextAlignTop, kWhite, "%s", "AB");
    EXPECT_EQ(text->GetLastPrintedText(), u"AB");
    EXPECT_TRUE(Draws().empty());
    EXPECT_EQ(cGraphics::GetWorldMatrix(), before);

    std::vector<TextVertex> v(8);
    TextBlock block;
    block.vertices = v.data();
    block.vertexCapacity = 8;
    const int box[4] = {0, 0, 100, 100};
    text->BuildTextBlock(1, box, block, kWhite, u"AB", 0);
    EXPECT_EQ(block.vertexCount, 8u);
    // Vertex 2 is checked because its u would not be 0 with a texture; 'A' starts at column 0, so
    // vertex 0 would prove nothing.
    EXPECT_EQ(v[2].u, 0.0f) << "no texture: texture coordinates 0";
    text->DrawTextBlock(block, kWhite);
    EXPECT_TRUE(Draws().empty());
}

TEST_F(TextDrawing, PrintfCutsLinesAtTheBufferAndDecodesUtf8)
{
    cGraphicsText* text = cGraphicsText::GetInstance();
    text->SelectFont(0);
    // Longer than Printf's limit: at most kPrintfUnits - 1 units of the text are kept and drawn,
    // at two triangles each.
    const std::string longText(1500, 'A');
    text->Printf(0, kWhite, "%s", longText.c_str());
    EXPECT_EQ(text->GetLastPrintedText().size(), cGraphicsTextBase::kPrintfUnits - 1);
    ASSERT_EQ(Draws().size(), 1u);
    EXPECT_EQ(Draws()[0].call.primitiveCount, 2u * (cGraphicsTextBase::kPrintfUnits - 1));

    // The two bytes after the 2000 letters form one character, which lies past the cut, so the
    // kept text is letters only.
    const std::string threeByteText = std::string(2000, 'B') + "\xD0\x96";
    text->Printf(0, kWhite, "%s", threeByteText.c_str());
    EXPECT_EQ(text->GetLastPrintedText(), std::u16string(cGraphicsTextBase::kPrintfUnits - 1, u'B'));

    // Each pair of bytes decodes to one UTF-16 unit: D0 96 becomes 0416 and D0 B0 becomes 0430.
    text->Printf(0, kWhite, "%s=%d", "\xD0\x96\xD0\xB0", 5);
    EXPECT_EQ(text->GetLastPrintedText(), u"\u0416\u0430=5");
}

TEST_F(TextDrawing, DrawTextBlockTakesAlphaFromTheVertexColourWhenFlagged)
{
    using namespace platform::gpu;
    cGraphicsText* text = cGraphicsText::GetInstance();
    std::vector<TextVertex> v(8);
    for (uint32_t flags : {0u, uint32_t(kTextAlphaFromVertex)}) {
        // Without this the second pass would read the first pass's record at index 0.
        Device().ClearDrawRecords();
        TextBlock block;
        block.vertices = v.data();
        block.vertexCapacity = 8;
        block.flags = flags;
        const int box[4] = {0, 0, 100, 100};
        text->BuildTextBlock(0, box, block, kWhite, u"AB", 0);
        text->DrawTextBlock(block, kWhite);
        ASSERT_EQ(Draws().size(), 1u) << flags;
        EXPECT_EQ(Draws()[0].state.Get(0, StageState::AlphaArg2),
                  uint32_t(flags ? TexArg::Diffuse : TexArg::TFactor))
            << flags;
        // The renderer's switch follows the block drawn last: on for the flagged one, off for the
        // other.
        EXPECT_EQ(text->GetAlphaFromVertexColour(), flags != 0);
    }
}

TEST_F(TextDrawing, BlocksLongerThanTheQuadIndicesAreCut)
{
    // 30001 quads: one more than the shared quad index buffer addresses.
    const uint32_t quads = 30001;
    // The vertices stay zeroed and skip the layout, since only the number and size of the draws
    // matter here.
    std::vector<TextVertex> v(quads * 4);
    TextBlock block;
    // Set by hand because BuildTextBlock is not called; DrawTextBlock draws nothing for a font
    // without a texture, so the textured font of id 0 is used.
    block.font = cGraphicsText::GetInstance()->GetFont(0);
    block.vertices = v.data();
    block.vertexCapacity = uint32_t(v.size());
    block.vertexCount = uint32_t(v.size());
    cGraphicsText::GetInstance()->DrawTextBlock(block, kWhite);
    uint32_t triangles = 0;
    for (const auto& d : Draws()) {
        triangles += d.call.primitiveCount;
        // 65536 is as many vertices as a 16-bit index can address, and 16384 quads of 4 vertices
        // reach it exactly.
        EXPECT_LE(d.call.numVertices, 65536u);
        // The sum is done in 64 bits so that a large base vertex could not wrap round and pass the
        // check.
        EXPECT_LE(uint64_t(d.call.baseVertex) + d.call.numVertices, uint64_t(cGraphicsTextBase::kMaxDrawVertices));
    }
    // The last quad is dropped: batches of 16384 and 13616 quads make 30000, at two triangles
    // each.
    EXPECT_EQ(triangles, 2u * 30000u);
    EXPECT_EQ(Draws().size(), 2u) << "batches of 16384 quads";
}
