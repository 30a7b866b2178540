// Bitmap fonts: the binary form against hand-assembled bytes, the XML
// description, damaged files and descriptions, and fonts found, loaded and
// packed through the resource manager.
#include <gtest/gtest.h>

#include <filesystem>

#include <string>
#include <vector>

#include "engine/core/Singletone.h"
#include "engine/core/cStream.h"
#include "engine/core/cXmlDocument.h"
#include "engine/graphics/GraphicsResourceKinds.h"
#include "engine/graphics/cFontResource.h"
#include "engine/graphics/cGraphicsText.h"
#include "engine/resources/cResourceHandle.h"
#include "engine/graphics/cTextureResource.h"
#include "engine/render/cGraphics.h"
#include "engine/resources/ResourceRegistry.h"
#include "engine/resources/cResourceManager.h"
#include "engine/resources/cResourcePack.h"
#include "support/byte_writer.h"
#include "support/log_catcher.h"
#include "support/temp_dir.h"
#include "platform/gpu/GpuDevice.h"
#include "platform/gpu/Screenshot.h"

using namespace kit;

namespace {

// The bearings default to zero, which is also what an imported symbol without left and right
// attributes gets, so most expected records can be given as four numbers.
GlyphRecord Glyph(int32_t l, int32_t t, int32_t r, int32_t b, float lb = 0.0f, float rb = 0.0f)
{
    return GlyphRecord{l, t, r, b, lb, rb};
}

// Texture "glyphs", line height 20, three records (two empty, one with a
// negative bearing), space 5, scale 1.5, upper stored as 2.
ByteWriter FixtureBytes(uint8_t upper = 2)
{
    // The chained calls follow the order of the fields in the file: texture name, line height,
    // record count, the records, then space, scale and the upper flag. Each record takes 24 bytes,
    // four 32-bit integers and two floats. Moving a call changes the format that the reading and
    // writing tests below agree on.
    ByteWriter w;
    w.Str("glyphs").U32(20).U32(3);
    for (int i = 0; i < 2; ++i)
        w.I32(0).I32(0).I32(0).I32(0).F32(0).F32(0);
    // Negative and fractional values in the last record show that the coordinates are signed and
    // the bearings are floats; a reader taking the top as unsigned would turn -1 into 4294967295.
    w.I32(4).I32(-1).I32(12).I32(19).F32(-0.5f).F32(1.25f);
    // The stored 2 tells a reader that accepts non-zero bytes from one that compares with 1. Tests
    // of the writer pass 1 instead, because a true flag is written as that byte.
    w.U32(5).F32(1.5f).U8(upper);
    return w;
}

bool ReadFont(cFontResource& font, const Bytes& bytes)
{
    // The stream lives only for this call and the caller's vector outlasts it. With an empty
    // vector the stream has size zero, which is the first round of the cut-short test.
    cMemoryStream stream(bytes.data(), uint32_t(bytes.size()));
    return font.ReadBinary(stream);
}

Bytes WriteFont(const cFontResource& font)
{
    cMemoryStream stream;
    // A gtest ASSERT returns without a value, so it cannot stand in a function that returns bytes.
    // With EXPECT a failed write is reported and the caller still compares whatever reached the
    // buffer.
    EXPECT_TRUE(font.WriteBinary(stream));
    return Bytes(stream.GetBuffer(), stream.GetBuffer() + stream.GetSize());
}

void ExpectSameFont(const cFontResource& a, const cFontResource& b)
{
    EXPECT_EQ(a.GetTextureName(), b.GetTextureName());
    EXPECT_EQ(a.GetLineHeight(), b.GetLineHeight());
    EXPECT_EQ(a.GetSpaceWidth(), b.GetSpaceWidth());
    EXPECT_EQ(a.GetScale(), b.GetScale());
    EXPECT_EQ(a.GetUpper(), b.GetUpper());
    // This one must be an ASSERT: with tables of different length the loop below would index past
    // the end of the shorter one.
    ASSERT_EQ(a.GetGlyphs().size(), b.GetGlyphs().size());
    for (size_t i = 0; i < a.GetGlyphs().size(); ++i)
        EXPECT_EQ(a.GetGlyphs()[i], b.GetGlyphs()[i]) << "glyph " << i;
}

// Imports a "resource" element given as XML text.
void Import(cFontResource& font, const std::string& xml)
{
    cXmlDocument document;
    // A failure here returns from this helper, not from the calling test, which then goes on with
    // a font that has imported nothing and reports further mismatches.
    ASSERT_TRUE(document.ParseText(xml)) << xml;
    font.ImportXml(&document.root);
}

} // namespace

TEST(FontBinary, HandAssembledBytesReadIntoEveryField)
{
    cFontResource font("f", cResourceSource());
    ASSERT_TRUE(ReadFont(font, FixtureBytes().bytes));
    EXPECT_EQ(font.GetTextureName(), "glyphs");
    EXPECT_EQ(font.GetLineHeight(), 20u);
    ASSERT_EQ(font.GetGlyphs().size(), 3u);
    EXPECT_EQ(font.GetGlyphs()[0], GlyphRecord{});
    EXPECT_EQ(font.GetGlyphs()[1], GlyphRecord{});
    EXPECT_EQ(font.GetGlyphs()[2], Glyph(4, -1, 12, 19, -0.5f, 1.25f));
    EXPECT_EQ(font.GetSpaceWidth(), 5u);
    EXPECT_EQ(font.GetScale(), 1.5f);
    EXPECT_TRUE(font.GetUpper()) << "any non-zero byte reads as true";
}

// The font is filled through its setters rather than by reading, so a mistake made alike in reader
// and writer cannot cancel out. The expected bytes carry 1 for the flag, the form in which true is
// written.
TEST(FontBinary, WriterProducesTheHandAssembledBytes)
{
    cFontResource font("f", cResourceSource());
    font.SetTextureName("glyphs");
    font.SetLineHeight(20);
    font.GetGlyphs() = {GlyphRecord{}, GlyphRecord{}, Glyph(4, -1, 12, 19, -0.5f, 1.25f)};
    font.SetSpaceWidth(5);
    font.SetScale(1.5f);
    font.SetUpper(true);
    EXPECT_EQ(WriteFont(font), FixtureBytes(1).bytes);

    // WriteData is the entry point of the resource interface and must give the same bytes as
    // WriteBinary, since a pack is expected to hold the binary form.
    cMemoryStream viaResource;
    EXPECT_TRUE(font.WriteData(viaResource));
    EXPECT_EQ(Bytes(viaResource.GetBuffer(), viaResource.GetBuffer() + viaResource.GetSize()), FixtureBytes(1).bytes);
}

// The table is indexed by character code, so code 1040 makes it 1041 records long, almost all of
// them zero. The round trip has to keep those gaps, or the codes behind them would shift.
TEST(FontBinary, ImportedFontWrittenAndReadBackIsTheSame)
{
    cFontResource imported("f", cResourceSource());
    Import(imported, "<resource name=\"f\" type=\"font\" space=\"4\" scale=\"0.75\" upper=\"true\">"
                     "<texture name=\"font_tex\"/>"
                     "<symbol char=\"65\" rect=\"0 0 10 18\" left=\"1\" right=\"-0.5\"/>"
                     "<symbol char=\"1040\" rect=\"10 2 20 24\"/>"
                     "</resource>");
    ASSERT_EQ(imported.GetGlyphs().size(), 1041u);
    cFontResource loaded("g", cResourceSource());
    ASSERT_TRUE(ReadFont(loaded, WriteFont(imported)));
    ExpectSameFont(imported, loaded);
    EXPECT_EQ(loaded.GetGlyphs()[66], GlyphRecord{}) << "zero records survive";
}

// Each length from zero to one byte short of the whole file is tried on a new font. A reader that
// stored fields as it went would already have replaced the name or line height when it met the
// end, so the values set beforehand show that the font is changed only after a complete read.
TEST(FontBinary, EveryCutShortFileIsRefusedAndChangesNothing)
{
    const Bytes full = FixtureBytes().bytes;
    for (size_t size = 0; size < full.size(); ++size) {
        cFontResource font("f", cResourceSource());
        font.SetTextureName("before");
        font.SetLineHeight(7);
        // A new catcher for each length keeps the count at the lines of that one read; a shared
        // one would add them up.
        LogCatcher log;
        EXPECT_FALSE(ReadFont(font, Bytes(full.begin(), full.begin() + long(size)))) << size << " bytes";
        EXPECT_EQ(font.GetTextureName(), "before") << size;
        EXPECT_EQ(font.GetLineHeight(), 7u) << size;
        EXPECT_TRUE(font.GetGlyphs().empty()) << size;
        EXPECT_EQ(log.Count("Font \"f\""), 1) << size << " bytes: one error line";
    }
}

// The count comes from the file, so it has to be checked against the bytes left before the table
// is sized. Otherwise a file of some sixty bytes could ask for billions of records.
TEST(FontBinary, GlyphCountBeyondTheBytesIsRefusedBeforeAllocating)
{
    struct Case {
        const char* name;
        uint32_t count;
        int recordsPresent;
    };
    // The second count is chosen for the record size of 24: 0x0AAAAAAB is 178956971, and times 24
    // that is 4294967304, which wraps to 8 in 32 bits. A check done in 32 bits would find 8 bytes
    // wanted and 48 present and let it pass. The last case has a right count, but the file ends
    // where space, scale and flag should follow.
    const Case cases[] = {
        {"count far beyond the file", 0xFFFFFFFFu, 2},
        {"count that overflows 32 bits when multiplied", 0x0AAAAAABu, 2},
        {"one record missing", 3, 2},
        {"records present but no tail", 2, 2},
    };
    for (const Case& c : cases) {
        ByteWriter w;
        w.Str("glyphs").U32(20).U32(c.count);
        for (int i = 0; i < c.recordsPresent; ++i)
            w.I32(1).I32(2).I32(3).I32(4).F32(0).F32(0);
        cFontResource font("f", cResourceSource());
        LogCatcher log;
        EXPECT_FALSE(ReadFont(font, w.bytes)) << c.name;
        EXPECT_TRUE(font.GetGlyphs().empty()) << c.name;
        // At least one line is asked for, not exactly one, so this test leaves open how many
        // messages a bad count gives.
        EXPECT_GE(log.Count("Font \"f\""), 1) << c.name;
    }
}

TEST(FontBinary, TextureNameLongerThanTheFileIsRefused)
{
    // The name length claims 2147483647 characters while a single one follows, so the length must
    // be held against the rest of the stream before a string of that size is made.
    ByteWriter w;
    w.U32(0x7FFFFFFFu).U8('x');
    cFontResource font("f", cResourceSource());
    LogCatcher log;
    EXPECT_FALSE(ReadFont(font, w.bytes));
    EXPECT_TRUE(font.GetTextureName().empty());
}

// Without attributes a font gets space 3, scale 1 and upper false. A number that cannot be used,
// such as a negative space or a scale of nan, leaves the default and logs one warning. The upper
// flag is laxer: the forms "1" and "true" set it, while "TRUE" and "yes" give false with no
// warning.
TEST(FontXml, ElementAttributesAndTheirDefaults)
{
    struct Case {
        const char* attributes;
        uint32_t space;
        float scale;
        bool upper;
        int warnings;
    };
    const Case cases[] = {
        {"", 3, 1.0f, false, 0},
        {"space=\"7\" scale=\"0.5\" upper=\"1\"", 7, 0.5f, true, 0},
        {"upper=\"true\"", 3, 1.0f, true, 0},
        {"upper=\"TRUE\"", 3, 1.0f, false, 0},
        {"upper=\"yes\"", 3, 1.0f, false, 0},
        {"upper=\"0\"", 3, 1.0f, false, 0},
        {"space=\"0\"", 0, 1.0f, false, 0},
        {"space=\"-2\"", 3, 1.0f, false, 1},
        {"space=\"wide\"", 3, 1.0f, false, 1},
        {"space=\"99999999999\"", 3, 1.0f, false, 1},
        {"scale=\"2.25\"", 3, 2.25f, false, 0},
        {"scale=\"nan\"", 3, 1.0f, false, 1},
        {"scale=\"inf\"", 3, 1.0f, false, 1},
    };
    for (const Case& c : cases) {
        cFontResource font("f", cResourceSource());
        LogCatcher log;
        // The attributes are pasted into an element that has no children, so line height stays
        // zero and the table keeps its starting size.
        Import(font, std::string("<resource name=\"f\" type=\"font\" ") + c.attributes + "/>");
        EXPECT_EQ(font.GetSpaceWidth(), c.space) << c.attributes;
        EXPECT_EQ(font.GetScale(), c.scale) << c.attributes;
        EXPECT_EQ(font.GetUpper(), c.upper) << c.attributes;
        EXPECT_EQ(font.GetGlyphs().size(), 256u) << c.attributes << ": the table starts at 256 records";
        EXPECT_EQ(font.GetLineHeight(), 0u) << c.attributes;
        EXPECT_EQ(log.Count("Font \"f\""), c.warnings) << c.attributes;
    }
}

// The rectangles are 20, 30, 5 and 2 high in the order they are read, so the result of 30 is
// neither the first nor the last. The element named "other" would give 100 if it were taken for a
// symbol.
TEST(FontXml, SymbolsFillTheTableAndTheTallestSetsTheLineHeight)
{
    cFontResource font("f", cResourceSource());
    Import(font, "<resource><texture name=\"tex\"/>"
                 "<symbol char=\"65\" rect=\"1 2 11 22\" left=\"0.5\" right=\"2\"/>"
                 "<symbol char=\"1040\" rect=\"0 0 8 30\"/>"
                 "<symbol char=\"66\" rect=\"0 5 8 10\"/>"
                 "<symbol char=\"65\" rect=\"3 4 5 6\"/>"
                 "<other char=\"67\" rect=\"0 0 100 100\"/>"
                 "</resource>");
    EXPECT_EQ(font.GetTextureName(), "tex");
    ASSERT_EQ(font.GetGlyphs().size(), 1041u);
    EXPECT_EQ(font.GetGlyphs()[65], Glyph(3, 4, 5, 6)) << "a later symbol replaces the record";
    EXPECT_EQ(font.GetGlyphs()[1040], Glyph(0, 0, 8, 30));
    EXPECT_EQ(font.GetGlyphs()[66], Glyph(0, 5, 8, 10));
    EXPECT_EQ(font.GetGlyphs()[67], GlyphRecord{}) << "unknown elements are ignored";
    EXPECT_EQ(font.GetGlyphs()[1039], GlyphRecord{});
    EXPECT_EQ(font.GetLineHeight(), 30u) << "the tallest rectangle, whichever came first";
}

// The table only grows: code 10 needs 11 records, yet the 300 present stay, along with the one at
// 299. The line height starts again from zero, since keeping the larger of 50 and 9 would hold on
// to the old 50.
TEST(FontXml, ImportKeepsAnExistingLargerTableAndResetsTheLineHeight)
{
    cFontResource font("f", cResourceSource());
    font.GetGlyphs().resize(300);
    font.GetGlyphs()[299] = Glyph(1, 1, 2, 2);
    font.SetLineHeight(50);
    Import(font, "<resource><symbol char=\"10\" rect=\"0 0 4 9\"/></resource>");
    ASSERT_EQ(font.GetGlyphs().size(), 300u);
    EXPECT_EQ(font.GetGlyphs()[299], Glyph(1, 1, 2, 2));
    EXPECT_EQ(font.GetLineHeight(), 9u);
}

// Each bad element stands between a good texture and a good symbol. That shows three things at
// once: the name read earlier is not cleared, reading goes on afterwards, and the bad element
// leaves no record. Codes run from 0 to 65535, so 65536 is the first one refused.
TEST(FontXml, UnusableElementsAreSkippedWithAWarning)
{
    struct Case {
        const char* element;
        const char* why;
    };
    // Several cases use code 70, so that record is inspected below for a half-read rectangle. For
    // code 2147483647 the table size would be code plus one, which no longer fits a signed 32-bit
    // integer.
    const Case cases[] = {
        {"<texture/>", "texture without name"},
        {"<symbol rect=\"0 0 5 5\"/>", "symbol without char"},
        {"<symbol char=\"70\"/>", "symbol without rect"},
        {"<symbol char=\"-1\" rect=\"0 0 5 5\"/>", "negative code"},
        {"<symbol char=\"65536\" rect=\"0 0 5 5\"/>", "code past 16 bits"},
        {"<symbol char=\"2147483647\" rect=\"0 0 5 5\"/>", "huge code"},
        {"<symbol char=\"99999999999999999999\" rect=\"0 0 5 5\"/>", "code past 64 bits"},
        {"<symbol char=\"A\" rect=\"0 0 5 5\"/>", "code not a number"},
        {"<symbol char=\"\" rect=\"0 0 5 5\"/>", "empty code"},
        {"<symbol char=\"70\" rect=\"0 0 5\"/>", "three integers"},
        {"<symbol char=\"70\" rect=\"a b c d\"/>", "no integers"},
        {"<symbol char=\"70\" rect=\"0 0 5 9999999999\"/>", "integer past 32 bits"},
    };
    for (const Case& c : cases) {
        cFontResource font("f", cResourceSource());
        LogCatcher log;
        Import(font, std::string("<resource><texture name=\"kept\"/>") + c.element +
                         "<symbol char=\"66\" rect=\"0 0 6 7\"/></resource>");
        EXPECT_EQ(log.Count("Font \"f\""), 1) << c.why;
        EXPECT_EQ(font.GetTextureName(), "kept") << c.why;
        // The starting size shows that a code is judged before the table is resized; growing first
        // would leave 65537 records for code 65536.
        EXPECT_EQ(font.GetGlyphs().size(), 256u) << c.why << ": nothing grows the table";
        EXPECT_EQ(font.GetGlyphs()[66], Glyph(0, 0, 6, 7)) << c.why << ": later symbols still read";
        EXPECT_EQ(font.GetGlyphs()[70], GlyphRecord{}) << c.why;
        EXPECT_EQ(font.GetLineHeight(), 7u) << c.why;
    }
}

// The highest code makes a table of 65536 records, and the smaller code read after it must not
// shrink the table again. Extra blanks around the rectangle's numbers are accepted. With %i the
// prefix picks the base, so 0x10 is 16 and 010 is octal 8; a leading zero in a description
// therefore changes the value.
TEST(FontXml, HighestCodeAndRectangleNumberForms)
{
    cFontResource font("f", cResourceSource());
    Import(font, "<resource>"
                 "<symbol char=\"65535\" rect=\" 1  2 3 4 \"/>"
                 "<symbol char=\"0\" rect=\"0x10 010 -3 4\" left=\"-1.5\"/>"
                 "</resource>");
    ASSERT_EQ(font.GetGlyphs().size(), 65536u);
    EXPECT_EQ(font.GetGlyphs()[65535], Glyph(1, 2, 3, 4));
    EXPECT_EQ(font.GetGlyphs()[0], Glyph(16, 8, -3, 4, -1.5f, 0.0f)) << "rect numbers read as %i reads them";
}

// ---- Through the resource manager

namespace {

class FontResources : public ::testing::Test {
protected:
    void SetUp() override
    {
        cGraphics* graphics = cGraphics::GetInstance();
        platform::gpu::AdapterConfig config;
        // The adapter has to be in place before Create, which builds the device on it. The "null"
        // adapter lets these tests run without a graphics card.
        graphics->SetAdapter(platform::gpu::CreateAdapter("null", config));
        VideoSettings settings;
        settings.window = true;
        // When this fails gtest skips the test body but still calls TearDown, so the singletons
        // made so far are deleted.
        ASSERT_TRUE(graphics->Create(settings));
        cResourceManager* manager = cResourceManager::GetInstance();
        // The kinds must be known before a test mounts its folder, because mounting is what turns
        // the listed elements into resources of their kind.
        RegisterGraphicsResourceKinds(*manager);
        manager->RegisterCreator("font", &CreateFontResource);
    }
    // Graphics, text and resource manager are singletons, so without this a mounted folder or a
    // loaded font would carry over into the next test. The temporary folder is a member and is
    // destroyed later, after its resources are gone.
    void TearDown() override { DeleteAllSingletons(); }

    cResourceManager* M() { return cResourceManager::GetInstance(); }

    // A 40 x 20 picture as "<name>.png".
    void WriteTexture(const std::string& relative)
    {
        platform::gpu::Image image(40, 20, 0xFFFFFFFFu);
        // A test may write the picture before anything else is in the folder, so the parent is
        // created first; an existing folder is no error.
        std::filesystem::create_directories(std::filesystem::path(m_folder / relative).parent_path());
        ASSERT_TRUE(platform::gpu::SavePng(image, m_folder / relative));
    }

    TempDir m_folder{"rqx-font"};
};

// The first font has codes up to 1071, giving a table of 1072 records, and a line height of 18
// from its taller symbol. The second names no texture at all, while the third names one that no
// test supplies; loading tells these two apart.
const char* const kFontList = "<list>"
                              "<resource name=\"plain\" type=\"font\" space=\"6\">"
                              "<texture name=\"plain_glyphs\"/>"
                              "<symbol char=\"65\" rect=\"0 0 10 16\" left=\"1\" right=\"1\"/>"
                              "<symbol char=\"1071\" rect=\"10 0 20 18\"/>"
                              "</resource>"
                              "<resource name=\"untextured\" type=\"font\"><symbol char=\"65\" rect=\"0 0 1 1\"/></resource>"
                              "<resource name=\"lost\" type=\"font\"><texture name=\"nowhere\"/></resource>"
                              "</list>";

} // namespace

// Loading the font looks its texture up by name and holds one reference to it. Releasing the
// font's last reference unloads it, which drops the texture's count from 1 to 0.
TEST_F(FontResources, ListedFontLoadsAndBindsItsTexture)
{
    m_folder.Write("data/fonts.resource", kFontList);
    WriteTexture("data/plain_glyphs.png");
    M()->Mount(m_folder / "data");

    cFontResource* font = M()->GetResource<cFontResource>("plain");
    ASSERT_NE(font, nullptr);
    EXPECT_STREQ(font->GetTypeName(), "font");
    EXPECT_EQ(font->GetSpaceWidth(), 6u);
    EXPECT_EQ(font->GetLineHeight(), 18u);
    ASSERT_NE(font->GetTextureResource(), nullptr);
    EXPECT_EQ(font->GetTextureResource()->GetName(), "plain_glyphs");
    EXPECT_EQ(font->GetTextureResource()->GetRefCount(), 1);
    ASSERT_NE(font->GetTexture(), nullptr);
    EXPECT_EQ(font->GetTexture()->GetPictureWidth(), 40u);
    EXPECT_EQ(font->GetTexture()->GetPictureHeight(), 20u);

    // The pointer is fetched before the release, because afterwards the font no longer hands it
    // out. Both objects are still used below: a last release unloads a resource but does not
    // delete it.
    cTextureResource* texture = font->GetTextureResource();
    EXPECT_EQ(M()->ReleaseResource(font), 0);
    EXPECT_EQ(font->GetTextureResource(), nullptr) << "the last release unloads the font";
    EXPECT_EQ(texture->GetRefCount(), 0) << "and releases its texture";
    EXPECT_EQ(font->GetGlyphs().size(), 1072u) << "the table stays";
}

// Only the state of the page may be asked before the layout. Calling GetTexture on the font would
// itself finish the decode, and the test could no longer show that the layout does the waiting.
TEST_F(FontResources, PageDecodedInTheBackgroundIsWaitedForByTheFirstLayout)
{
    m_folder.Write("data/fonts.resource", kFontList);
    WriteTexture("data/plain_glyphs.png");
    M()->Mount(m_folder / "data");
    cResourceHandle<cFontResource> font("plain");
    ASSERT_TRUE(font);
    auto* page = dynamic_cast<cResourceTexture*>(font->GetTextureResource());
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->IsDecodePending()) << "loading the font does not wait for its page";

    // The first layout needs the page's size: it waits, and the texture
    // coordinates are those of the 40 x 20 picture.
    cGraphicsText::GetInstance()->SetFont(0, font);
    // The block merely points at this vector, so the vector must outlive it and hold at least the
    // stated capacity. A glyph takes four vertices; eight leave room for two, and "A" fills four.
    std::vector<TextVertex> vertices(8);
    TextBlock block;
    block.vertices = vertices.data();
    block.vertexCapacity = 8;
    const int box[4] = {0, 0, 200, 100};
    const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    cGraphicsText::GetInstance()->BuildTextBlock(0, box, block, white, u"A", 0);
    EXPECT_FALSE(page->IsDecodePending());
    ASSERT_EQ(block.vertexCount, 4u);
    // The glyph's rectangle is 0 0 10 16 on a 40 x 20 page. Its right edge is 10 / 40 = 0.25, and
    // its lower edge, one row further down, is 17 / 20 = 0.85. Vertex 0 lies at the bottom left,
    // vertex 1 at the top and vertex 2 on the right.
    EXPECT_FLOAT_EQ(vertices[0].u, 0.0f);
    EXPECT_FLOAT_EQ(vertices[2].u, 10.0f / 40.0f);
    EXPECT_FLOAT_EQ(vertices[1].v, 0.0f);
    EXPECT_FLOAT_EQ(vertices[0].v, (16.0f + 1.0f) / 20.0f); // a wrapped block reaches one row lower
    ASSERT_NE(font->GetTexture(), nullptr);
    EXPECT_EQ(font->GetTexture()->GetPictureWidth(), 40u);
}

// The font is taken from the registry so that the test can call Load itself and see its result.
TEST_F(FontResources, FontWithoutTextureNameFailsToLoad)
{
    m_folder.Write("data/fonts.resource", kFontList);
    M()->Mount(m_folder / "data");
    cFontResource* font = ResourceRegistry<cFontResource>::Find("untextured");
    ASSERT_NE(font, nullptr);
    EXPECT_FALSE(font->Load());
    EXPECT_EQ(font->GetTextureResource(), nullptr);
    EXPECT_EQ(font->GetTexture(), nullptr);
}

// A named texture that cannot be found does not fail the font: Load answers true and the reference
// stays null, so users of a loaded font still have to check it. Both counts refer to the same
// event and would rise if the lookup were repeated.
TEST_F(FontResources, MissingTextureLeavesANullReferenceAfterOneNotFoundLine)
{
    m_folder.Write("data/fonts.resource", kFontList);
    M()->Mount(m_folder / "data");
    cFontResource* font = ResourceRegistry<cFontResource>::Find("lost");
    ASSERT_NE(font, nullptr);
    LogCatcher log;
    EXPECT_TRUE(font->Load());
    EXPECT_EQ(font->GetTextureResource(), nullptr);
    EXPECT_EQ(log.Count("not found"), 1);
    EXPECT_EQ(log.Count("nowhere"), 1);
}

// The second Load must not add a reference. A count of 2 would outlast the single Unload and keep
// the texture loaded for good.
TEST_F(FontResources, LoadingTwiceKeepsOneTextureReference)
{
    m_folder.Write("data/fonts.resource", kFontList);
    WriteTexture("data/plain_glyphs.png");
    M()->Mount(m_folder / "data");
    cFontResource* font = ResourceRegistry<cFontResource>::Find("plain");
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(font->Load());
    EXPECT_TRUE(font->Load());
    ASSERT_NE(font->GetTextureResource(), nullptr);
    EXPECT_EQ(font->GetTextureResource()->GetRefCount(), 1);
    EXPECT_TRUE(font->Unload());
}

TEST_F(FontResources, PackStoresTheBinaryFormAndLoadsFromIt)
{
    m_folder.Write("data/fonts.resource", kFontList);
    WriteTexture("data/plain_glyphs.png");
    M()->Mount(m_folder / "data");
    cFontResource* listed = ResourceRegistry<cFontResource>::Find("plain");
    ASSERT_NE(listed, nullptr);
    // The listed font is written without having been loaded here, while the packed one is compared
    // after loading. Equal bytes mean that the bound texture is no part of the format, only its
    // name is.
    const Bytes expected = WriteFont(*listed);

    const std::string packPath = m_folder / "fonts.pack";
    ASSERT_TRUE(M()->WritePackFile(m_folder / "data", packPath, 0));
    // Mounted later, the pack's entries take the names over.
    M()->Mount(packPath);

    cFontResource* packed = M()->GetResource<cFontResource>("plain");
    ASSERT_NE(packed, nullptr);
    // Two font objects now share the name, so a different address proves that the lookup reached
    // the pack's entry and not the listed font again.
    EXPECT_NE(packed, listed);
    EXPECT_EQ(WriteFont(*packed), expected) << "every field read back from the pack";
    EXPECT_EQ(packed->GetSpaceWidth(), 6u);
    ASSERT_NE(packed->GetTexture(), nullptr) << "the texture is bound by name";
    EXPECT_EQ(packed->GetTexture()->GetPictureWidth(), 40u);
}

TEST_F(FontResources, CorruptFontInAPackLoadsWithoutTexture)
{
    // A pack whose font entry is cut short: hand the bytes to a font whose
    // source is a memory stream, as a pack entry does.
    Bytes cut = FixtureBytes().bytes;
    // The last three bytes are the flag and half of the scale. All the records are complete, and
    // still none may be kept when the tail is missing.
    cut.resize(cut.size() - 3);
    // The vector is declared before the font, so it is destroyed after it and the stream held by
    // the source never points at freed bytes.
    cFontResource font("broken", cResourceSource(new cMemoryStream(cut.data(), uint32_t(cut.size())), ""));
    LogCatcher log;
    EXPECT_FALSE(font.Load());
    EXPECT_EQ(font.GetTextureResource(), nullptr);
    EXPECT_TRUE(font.GetGlyphs().empty());
    EXPECT_EQ(log.Count("Font \"broken\""), 1);
}
