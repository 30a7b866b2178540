// The graphics resource kinds on the CPU-only device: extensions and kinds,
// plain and alpha textures, the "aimg" form and its bad lengths, shaders.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/cStream.h"
#include "engine/graphics/GraphicsResourceKinds.h"
#include "engine/graphics/cShaderResource.h"
#include "engine/graphics/cTextureResource.h"
#include "engine/render/cTexture.h"
#include "tests/engine/render/render_support.h"
#include "support/temp_dir.h"
#include "engine/render/shader/cShaderEffect.h"
#include "engine/resources/cResourceManager.h"
#include "engine/resources/cResourcePack.h"
#include "platform/gpu/ImageDecode.h"

namespace {

using namespace rendertest;
namespace fs = std::filesystem;

// Each conversion to char keeps the low eight bits of the shifted value, so the lowest byte comes
// first whatever the host's byte order.
std::string Le32(uint32_t v)
{
    return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
}

// The container is two pictures, each behind its own 32-bit length. An empty string still writes
// its length of zero, which says that a part is left out; a file that ends before the second
// length is a different, damaged case.
std::string Aimg(const std::string& colour, const std::string& alpha)
{
    return Le32(uint32_t(colour.size())) + colour + Le32(uint32_t(alpha.size())) + alpha;
}

// Grey depends on both x and y, so a swapped or shifted pixel shows up. At (5, 3) it is 5 * 4 + 3
// = 23, hence the 0xFF171717 expected in several tests, and at (0, 0) it is 0. Larger sums wrap at
// 256.
Image GreyPattern(uint32_t w, uint32_t h)
{
    Image img(w, h);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            const uint32_t g = (x * 4 + y) & 0xFF;
            img.At(x, y) = 0xFF000000u | (g << 16) | (g << 8) | g;
        }
    return img;
}

std::string PngOf(const Image& img)
{
    std::string s;
    EXPECT_TRUE(EncodePng(img, true, s));
    return s;
}

// JPEG is lossy and has no alpha channel, so tests using it compare colours within a tolerance and
// expect an opaque picture.
std::string JpegOf(const Image& img)
{
    std::string s;
    EXPECT_TRUE(EncodeJpeg(img, 95, false, s));
    return s;
}

uint32_t PixelAt(const cTexture& t, uint32_t x, uint32_t y)
{
    LockedRect lr;
    // A missing texture or a refused lock gives a marker value instead of a crash, so the
    // comparison in the calling test fails with something easy to recognise.
    if (!t.GetTexture() || t.GetTexture()->LockRect(0, lr, nullptr, LockReadOnly) != Result::Ok)
        return 0xDEADBEEF;
    uint32_t v;
    // Rows are pitch bytes apart, which may be more than four times the width, so the row offset
    // must not be worked out from the width.
    std::memcpy(&v, static_cast<const uint8_t*>(lr.bits) + size_t(y) * lr.pitch + x * 4, 4);
    t.GetTexture()->UnlockRect(0);
    return v;
}

// Sets up a device and the registered kinds for each test, and owns the resources a test makes
// directly, without mounting a folder.
class GraphicsKinds : public GraphicsTest {
protected:
    void SetUp() override
    {
        CreateDevice(Windowed(1024, 768));
        RegisterGraphicsResourceKinds(*cResourceManager::GetInstance());
    }

    // A resource of the file's kind, as a mounted root would make it.
    template <class T>
    T* Make(const std::string& path, const std::string& extension)
    {
        // The vector owns the resource and the returned pointer only borrows it, so it dangles
        // once m_made is cleared. Names count up as r0, r1 and so on, which lets log checks tell
        // resources apart. If the extension yields another kind than T, the cast gives null.
        m_made.emplace_back(cResourceManager::GetInstance()->CreateResourceForExtension(
            extension, "r" + std::to_string(m_made.size()), cResourceSource(path)));
        return dynamic_cast<T*>(m_made.back().get());
    }

    kit::TempDir m_folder{"rqx-kinds"};
    std::vector<std::unique_ptr<cResource>> m_made;
};

// Extensions are matched without regard to case, as "PNG" shows. One that has no kind of its own,
// here "jpeg", falls back to plain data instead of failing.
TEST_F(GraphicsKinds, ExtensionsNameTheirKinds)
{
    struct Case {
        const char* extension;
        const char* type;
    };
    const Case cases[] = {{"png", "texture"},  {"PNG", "texture"},     {"jpg", "texture"}, {"bmp", "texture"},
                          {"dds", "texture"},  {"tga", "texture"},     {"aimg", "alpha_texture"},
                          {"fx", "shader"},    {"jpeg", "data"},       {"model", "model"}, {"psys", "particle"}};
    for (const Case& c : cases) {
        std::unique_ptr<cResource> r(
            cResourceManager::GetInstance()->CreateResourceForExtension(c.extension, "x", cResourceSource()));
        ASSERT_TRUE(r) << c.extension;
        EXPECT_STREQ(r->GetTypeName(), c.type) << c.extension;
        EXPECT_TRUE(r->IsCompressible()) << c.extension;
    }
    // Kinds by name.
    std::unique_ptr<cResource> byKind(cResourceManager::GetInstance()->CreateResource("alpha_texture", "y", {}));
    EXPECT_NE(dynamic_cast<cResourceAlphaTexture*>(byKind.get()), nullptr);
    std::unique_ptr<cResource> font(cResourceManager::GetInstance()->CreateResource("font", "f", {}));
    ASSERT_TRUE(font);
    EXPECT_STREQ(font->GetTypeName(), "font");
    std::unique_ptr<cResource> shader(cResourceManager::GetInstance()->CreateResource("shader", "s", {}));
    EXPECT_NE(dynamic_cast<cShaderResource*>(shader.get()), nullptr);
}

TEST_F(GraphicsKinds, PlainTextureLoadsItsPictureAndUnloads)
{
    const std::string path = m_folder.Write("a.png", PngOf(GreyPattern(300, 200)));
    auto* r = Make<cResourceTexture>(path, "png");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->GetTexture(), nullptr);
    EXPECT_TRUE(r->Load());
    ASSERT_NE(r->GetTexture(), nullptr);
    // The 300 pixels are widened to the next power of two, 512. The picture itself is not
    // stretched, because pixel (5, 3) still has its original grey.
    EXPECT_EQ(r->GetTexture()->GetLevelDesc().width, 512u);
    EXPECT_EQ(r->GetTexture()->GetFormatId(), 2);
    EXPECT_EQ(r->GetTexture()->GetPool(), uint32_t(Pool::Managed));
    EXPECT_EQ(PixelAt(*r->GetTexture(), 5, 3), 0xFF171717u);
    EXPECT_TRUE(r->Unload());
    EXPECT_EQ(r->GetTexture(), nullptr);
}

// A file that can be read but not decoded counts as loaded: the result is a texture object that is
// empty, so users need no null check but can ask IsEmpty. A file that cannot be read makes Load
// answer false, as a later test shows.
TEST_F(GraphicsKinds, UndecodablePictureStillLoadsAsAnEmptyTexture)
{
    LogCatcher log;
    const std::string path = m_folder.Write("bad.png", "no picture here");
    auto* r = Make<cResourceTexture>(path, "png");
    EXPECT_TRUE(r->Load());
    ASSERT_NE(r->GetTexture(), nullptr);
    EXPECT_TRUE(r->GetTexture()->IsEmpty());
    EXPECT_EQ(log.Count("Loading image failed"), 1);
    // And one error that says which resource and why.
    EXPECT_EQ(log.Count("texture " + r->GetName() + " cannot be loaded: the picture cannot be decoded"), 1);
}

// With background decoding Load returns before there is a texture, and the first GetTexture
// completes the work. Whatever the direct way gives must come out here too, including the empty
// texture and the error for a bad picture.
TEST_F(GraphicsKinds, BackgroundDecodingGivesTheSameTextureWhenFirstAskedFor)
{
    struct Case {
        const char* name;
        std::string bytes;
        uint32_t width;      // of the texture; 0: an empty one
        uint32_t pixel;      // at (5, 3)
    };
    // 300 is raised to 512, while 64 is a power of two already and stays. Width 0 marks the case
    // with no usable picture.
    const Case cases[] = {
        {"png", PngOf(GreyPattern(300, 200)), 512, 0xFF171717u},
        {"power-of-two png", PngOf(GreyPattern(64, 32)), 64, 0xFF171717u},
        {"undecodable", "no picture here", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCatcher log;
        auto* r = Make<cResourceTexture>(m_folder.Write(std::string(c.name) + ".png", c.bytes), "png");
        r->SetBackgroundDecoding(true);
        EXPECT_TRUE(r->Load());
        // This has to be asked before GetTexture, which ends the pending state.
        EXPECT_TRUE(r->IsDecodePending()) << "nobody has asked for the texture yet";
        cTexture* texture = r->GetTexture();
        EXPECT_FALSE(r->IsDecodePending());
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(r->GetTexture(), texture) << "asked again: the same texture";
        if (c.width == 0) {
            EXPECT_TRUE(texture->IsEmpty());
            EXPECT_EQ(log.Count("texture " + r->GetName() + " cannot be loaded: the picture cannot be decoded"), 1);
            // An empty texture has no pixel to compare, so the checks below are left out for it.
            continue;
        }
        EXPECT_EQ(texture->GetLevelDesc().width, c.width);
        EXPECT_EQ(texture->GetPool(), uint32_t(Pool::Managed));
        EXPECT_EQ(PixelAt(*texture, 5, 3), c.pixel);
        EXPECT_EQ(log.Count("cannot be loaded"), 0);
    }
}

// Covers the ways a decode can end without its texture being asked for. Unload drops the pending
// result, so GetTexture gives null afterwards and does not bring the picture back. A second Load
// replaces the decode the first one started.
TEST_F(GraphicsKinds, TextureDecodingInTheBackgroundCanBeUnloadedLoadedAgainOrDeleted)
{
    const std::string path = m_folder.Write("a.png", PngOf(GreyPattern(300, 200)));
    auto* r = Make<cResourceTexture>(path, "png");
    r->SetBackgroundDecoding(true);
    ASSERT_TRUE(r->Load());
    EXPECT_TRUE(r->Unload());
    EXPECT_FALSE(r->IsDecodePending());
    EXPECT_EQ(r->GetTexture(), nullptr);
    // Two loads in a row keep only the second's texture.
    ASSERT_TRUE(r->Load());
    ASSERT_TRUE(r->Load());
    ASSERT_NE(r->GetTexture(), nullptr);
    EXPECT_EQ(PixelAt(*r->GetTexture(), 5, 3), 0xFF171717u);
    // Deleted with a decode under way: it waits, nothing leaks.
    ASSERT_TRUE(r->Load());
    m_made.clear();
}

// Two things are kept apart here: a thread that has not been joined, and a decoded picture that
// has not yet become a texture. FinishAllDecodes settles the first for all textures at once and
// leaves the second alone.
TEST_F(GraphicsKinds, TheExitPassJoinsEveryDecodeThreadItsTexturesNeverAskedFor)
{
    // Glyph pages no text ever needed: their threads are done, not joined.
    std::vector<cResourceTexture*> pages;
    for (const char* name : {"p1.png", "p2.png", "p3.png"}) {
        auto* r = Make<cResourceTexture>(m_folder.Write(name, PngOf(GreyPattern(64, 32))), "png");
        r->SetBackgroundDecoding(true);
        ASSERT_TRUE(r->Load());
        pages.push_back(r);
    }
    // The count belongs to the class, not to one texture, so a decode left running by other code
    // in the process would disturb the expected 3.
    EXPECT_EQ(cResourceTexture::GetUnjoinedDecodeCount(), 3u);
    cResourceTexture::FinishAllDecodes();
    EXPECT_EQ(cResourceTexture::GetUnjoinedDecodeCount(), 0u);
    // What they decoded is still theirs.
    for (cResourceTexture* r : pages) {
        // Still pending after the join: the picture is ready, but the texture is made only when
        // GetTexture asks for it.
        EXPECT_TRUE(r->IsDecodePending());
        ASSERT_NE(r->GetTexture(), nullptr);
        EXPECT_EQ(PixelAt(*r->GetTexture(), 5, 3), 0xFF171717u);
    }
    // A texture asked for, unloaded or deleted leaves no thread behind either.
    ASSERT_TRUE(pages[0]->Load());
    pages[0]->GetTexture();
    ASSERT_TRUE(pages[1]->Load());
    pages[1]->Unload();
    ASSERT_TRUE(pages[2]->Load());
    m_made.clear();
    EXPECT_EQ(cResourceTexture::GetUnjoinedDecodeCount(), 0u);
}

// A source that cannot be opened is a real failure for both kinds: Load answers false and no
// texture object is made, unlike the empty one that stands for an undecodable picture.
TEST_F(GraphicsKinds, UnreadableSourceLoadsNothing)
{
    LogCatcher log;
    auto* r = Make<cResourceTexture>(m_folder.Path() + "/missing.png", "png");
    EXPECT_FALSE(r->Load());
    EXPECT_EQ(log.Count(r->GetName() + " cannot be loaded: the file " + m_folder.Path() + "/missing.png cannot be read"),
              1);
    EXPECT_EQ(r->GetTexture(), nullptr);
    auto* a = Make<cResourceAlphaTexture>(m_folder.Path() + "/missing.aimg", "aimg");
    EXPECT_FALSE(a->Load());
    EXPECT_EQ(a->GetTexture(), nullptr);
}

// The colour part is a JPEG and so has no alpha of its own; the varying alpha can only come from
// the second picture. Alpha must match exactly because PNG is lossless, while the colour may be
// off by 4 per channel.
TEST_F(GraphicsKinds, AlphaTextureTakesTheGreyOfItsSecondPicture)
{
    Image colour(64, 64, 0xFF4080C0);
    const std::string path = m_folder.Write("a.aimg", Aimg(JpegOf(colour), PngOf(GreyPattern(64, 64))));
    auto* r = Make<cResourceAlphaTexture>(path, "aimg");
    EXPECT_TRUE(r->Load());
    cTexture* t = r->GetTexture();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetLevelDesc().width, 64u);
    EXPECT_EQ(t->GetLevelDesc().height, 64u);
    EXPECT_EQ(t->GetLevelDesc().format, Format::A8R8G8B8);
    EXPECT_EQ(t->GetFormatId(), 2);
    EXPECT_EQ(t->GetPool(), uint32_t(Pool::Managed));
    const Image grey = GreyPattern(64, 64);
    // Steps of 7 and 5 sample the picture without locking the texture for each of its 4096 pixels.
    for (uint32_t y = 0; y < 64; y += 7)
        for (uint32_t x = 0; x < 64; x += 5) {
            const uint32_t p = PixelAt(*t, x, y);
            EXPECT_EQ(p >> 24, grey.At(x, y) & 0xFF) << x << "," << y;
            EXPECT_NEAR(int((p >> 16) & 0xFF), 0x40, 4);
            EXPECT_NEAR(int((p >> 8) & 0xFF), 0x80, 4);
            EXPECT_NEAR(int(p & 0xFF), 0xC0, 4);
        }
}

// A second length of zero means that nothing replaces the alpha: 0x80 survives from the PNG, and a
// JPEG comes out opaque at 0xFF.
TEST_F(GraphicsKinds, AlphaTextureWithoutAlphaPartKeepsThePicturesOwnAlpha)
{
    Image colour(4, 4, 0x80FF0000);
    const std::string path = m_folder.Write("a.aimg", Aimg(PngOf(colour), ""));
    auto* r = Make<cResourceAlphaTexture>(path, "aimg");
    EXPECT_TRUE(r->Load());
    ASSERT_NE(r->GetTexture(), nullptr);
    EXPECT_EQ(PixelAt(*r->GetTexture(), 2, 2), 0x80FF0000u);
    const std::string opaque = m_folder.Write("b.aimg", Aimg(JpegOf(Image(4, 4, 0xFF000000)), ""));
    auto* b = Make<cResourceAlphaTexture>(opaque, "aimg");
    EXPECT_TRUE(b->Load());
    EXPECT_EQ(PixelAt(*b->GetTexture(), 1, 1) >> 24, 0xFFu);
}

// The alpha picture is valid here, but there is nothing to apply it to. Load still answers true,
// so success does not promise a texture for this kind.
TEST_F(GraphicsKinds, AlphaTextureWithoutColourPartHasNoTexture)
{
    const std::string path = m_folder.Write("a.aimg", Aimg("", PngOf(GreyPattern(4, 4))));
    auto* r = Make<cResourceAlphaTexture>(path, "aimg");
    EXPECT_TRUE(r->Load());
    EXPECT_EQ(r->GetTexture(), nullptr);
}

// A length beyond the end is cut down to the bytes that are there, with a warning, and decoding is
// tried on those. Load answers true throughout, so the differences lie in the texture, its alpha
// and the number of warnings.
TEST_F(GraphicsKinds, AlphaTextureWithBadLengths)
{
    const std::string colour = PngOf(Image(4, 4, 0xFF00FF00));
    const std::string alpha = PngOf(GreyPattern(4, 4));
    struct Case {
        const char* name;
        std::string file;
        bool texture;      // a texture object comes out
        bool empty;        // ... and it is empty
        // Tells which alpha was used. The grey pattern is 0 at (0, 0), so 0x00 means the second
        // picture was applied, and 0xFF means the green picture kept its own.
        uint32_t alpha00;  // alpha of pixel (0, 0) when it is not empty
        int warnings;
    };
    const std::string halfColour = colour.substr(0, colour.size() / 2);
    const std::string halfAlpha = alpha.substr(0, alpha.size() / 2);
    // A colour length that runs too far swallows the rest of the file, so the alpha length is
    // missing as well and two warnings follow. One byte too many still leaves the whole picture,
    // which decodes; half a picture gives an empty texture. Half an alpha picture is dropped and
    // the colour remains opaque. A file too short for the first length yields no texture object.
    const Case cases[] = {
        {"colour length past the end", Le32(0xFFFFFFF0u) + halfColour, true, true, 0, 2},
        {"colour length one byte long", Le32(uint32_t(colour.size() + 1)) + colour, true, false, 0xFF, 2},
        {"alpha length past the end", Le32(uint32_t(colour.size())) + colour + Le32(0x7FFFFFFFu) + alpha, true,
         false, 0x00, 1},
        {"alpha length past the end of a cut picture",
         Le32(uint32_t(colour.size())) + colour + Le32(0x7FFFFFFFu) + halfAlpha, true, false, 0xFF, 1},
        {"alpha length missing", Le32(uint32_t(colour.size())) + colour, true, false, 0xFF, 1},
        {"two bytes", std::string("\x05\x00", 2), false, false, 0, 1},
        {"empty file", std::string(), false, false, 0, 1},
        {"extra bytes after the alpha part", Aimg(colour, alpha) + "trailing", true, false, 0x00, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCatcher log;
        const std::string path = m_folder.Write("bad.aimg", c.file);
        auto* r = Make<cResourceAlphaTexture>(path, "aimg");
        EXPECT_TRUE(r->Load());
        // Must stop the test on a mismatch, since the lines below dereference the texture whenever
        // one is expected.
        ASSERT_EQ(r->GetTexture() != nullptr, c.texture);
        if (c.texture) {
            EXPECT_EQ(r->GetTexture()->IsEmpty(), c.empty);
            if (!c.empty) {
                EXPECT_EQ(PixelAt(*r->GetTexture(), 0, 0) >> 24, c.alpha00);
            }
        }
        EXPECT_EQ(log.Count("is cut short"), c.warnings);
    }
}

// Every prefix of a valid file is loaded, so the end falls inside each length and each picture in
// turn. No texture and an empty texture are both fine; one with content must report the full 5 x 3
// size, not that of a partly read picture.
TEST_F(GraphicsKinds, EveryShortenedAlphaTextureLoadsSafely)
{
    const std::string file = Aimg(PngOf(Image(5, 3, 0xFF112233)), PngOf(GreyPattern(5, 3)));
    for (size_t n = 0; n < file.size(); ++n) {
        const std::string path = m_folder.Write("cut.aimg", file.substr(0, n));
        auto* r = Make<cResourceAlphaTexture>(path, "aimg");
        ASSERT_TRUE(r->Load());
        if (cTexture* t = r->GetTexture()) {
            if (!t->IsEmpty()) {
                ASSERT_EQ(t->GetPictureWidth(), 5u);
                ASSERT_EQ(t->GetPictureHeight(), 3u);
            }
        }
        // Frees the texture of this round, otherwise one resource for every byte of the file would
        // stay alive until the test ends.
        m_made.clear();
    }
}

// The resource name is the file name without its extension, so both files become "pic". The root
// keeps both, but a lookup through the shared base type finds a single one. Red in the PNG and
// green in the other file let the pixel tell which it was.
TEST_F(GraphicsKinds, PictureAndAlphaTextureOfOneNameShareTheItextureEntry)
{
    m_folder.Write("pic.png", PngOf(Image(2, 2, 0xFFFF0000)));
    m_folder.Write("pic.aimg", Aimg(PngOf(Image(2, 2, 0xFF00FF00)), ""));
    cResourceManager* manager = cResourceManager::GetInstance();
    manager->Mount(m_folder.Path());
    cResourcePack* root = manager->GetRoot(m_folder.Path());
    ASSERT_NE(root, nullptr);
    std::vector<std::string> kinds;
    for (cResource* r : root->GetResources())
        if (r->GetName() == "pic")
            kinds.push_back(r->GetTypeName());
    std::sort(kinds.begin(), kinds.end());
    EXPECT_EQ(kinds, (std::vector<std::string>{"alpha_texture", "texture"}));
    // Files are read in name order: "pic.png" after "pic.aimg", so it holds the name.
    cTextureResource* found = manager->GetResource<cTextureResource>("pic");
    ASSERT_NE(found, nullptr);
    EXPECT_STREQ(found->GetTypeName(), "texture");
    ASSERT_NE(found->GetTexture(), nullptr);
    EXPECT_EQ(PixelAt(*found->GetTexture(), 0, 0), 0xFFFF0000u);
    // GetResource handed out a reference, which is given back here.
    found->Release();

    LogCatcher log;
    EXPECT_EQ(manager->GetResource<cTextureResource>("nothing"), nullptr);
    // The message uses the name under which the base type is registered, not the kind of either
    // file.
    EXPECT_EQ(log.Count("itexture[nothing] not found"), 1);
}

// The uniforms are declared though neither main uses them, and the test below still expects a
// valid colour parameter. Both stages are named in the pass, which ties them together into one
// technique.
const char* const kGoodEffect = R"(
vertex v <<<
uniform mat4 g_WorldViewProj;
void main() {}
>>>
fragment f <<<
uniform vec4 g_Color;
void main() {}
>>>
technique { pass { VertexShader = v; FragmentShader = f; } }
)";

TEST_F(GraphicsKinds, ShaderCompilesItsEffectAndAnswersTrue)
{
    const std::string path = m_folder.Write("glow.fx", kGoodEffect);
    auto* r = Make<cShaderResource>(path, "fx");
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->Load());
    ASSERT_NE(r->GetEffect(), nullptr);
    EXPECT_TRUE(r->GetEffect()->HasEffect());
    EXPECT_TRUE(r->GetEffect()->GetColourParameter().IsValid());
    // A second load replaces the wrapper.
    EXPECT_TRUE(r->Load());
    EXPECT_TRUE(r->GetEffect()->HasEffect());
    EXPECT_TRUE(r->Unload());
    EXPECT_EQ(r->GetEffect(), nullptr);
}

// There are two ways to fail. Text that does not compile leaves an effect object that answers
// false to HasEffect and NextPass, so drawing code can call it. A file that cannot be read leaves
// no object at all.
TEST_F(GraphicsKinds, ShaderThatDoesNotCompileLogsOnceAndHasNoEffect)
{
    LogCatcher log;
    // The text holds printf conversions on purpose. The compiler's message quotes the offending
    // '%', and it must reach the log as a plain character rather than be taken as part of a
    // format.
    const std::string path = m_folder.Write("bad.fx", "technique { pass { ZEnable = %s%n; } }");
    auto* r = Make<cShaderResource>(path, "fx");
    EXPECT_FALSE(r->Load());
    ASSERT_NE(r->GetEffect(), nullptr);
    EXPECT_FALSE(r->GetEffect()->HasEffect());
    EXPECT_FALSE(r->GetEffect()->NextPass());
    // The compiler's errors once, then one error that names the resource.
    EXPECT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Count("cDirectXShaderEffect(21)"), 1);
    EXPECT_EQ(log.Count("effect(1): unexpected character '%'"), 1);  // the text as it stands
    EXPECT_EQ(log.Count("cannot be loaded: not a readable effect file"), 1);

    auto* missing = Make<cShaderResource>(m_folder.Path() + "/none.fx", "fx");
    EXPECT_FALSE(missing->Load());
    EXPECT_EQ(missing->GetEffect(), nullptr);
}

}

namespace {

// A plain TEST, since the fixture above registers the kinds in SetUp and the state before that
// could not be seen. Registration must change "png" from data to texture on the same manager.
TEST(GraphicsKindsRegistration, RegisteringGivesEachExtensionItsKind)
{
    // Before the kinds are registered (the device alone registers none): a picture is only data.
    cGraphics::GetInstance();
    std::unique_ptr<cResource> before(
        cResourceManager::GetInstance()->CreateResourceForExtension("png", "p", cResourceSource()));
    EXPECT_STREQ(before->GetTypeName(), "data");
    RegisterGraphicsResourceKinds(*cResourceManager::GetInstance());
    for (const auto& [extension, type] : std::vector<std::pair<const char*, const char*>>{
             {"png", "texture"}, {"aimg", "alpha_texture"}, {"fx", "shader"}}) {
        std::unique_ptr<cResource> r(
            cResourceManager::GetInstance()->CreateResourceForExtension(extension, "p", cResourceSource()));
        EXPECT_STREQ(r->GetTypeName(), type) << extension;
    }
    std::unique_ptr<cResource> font(cResourceManager::GetInstance()->CreateResource("font", "f", {}));
    EXPECT_STREQ(font->GetTypeName(), "font");
    // There is no fixture to clean up, so the test deletes the singletons itself; otherwise the
    // registered kinds would still be there for the next test in the process.
    DeleteAllSingletons();
}

}
