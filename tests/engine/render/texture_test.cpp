// Textures on the CPU-only device: image loading into power-of-two textures
// and their matrices, blank textures and render targets, stages, grey as
// alpha, and what a picture that cannot be read leaves.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/cStream.h"
#include "engine/render/cGraphics.h"
#include "engine/render/cTexture.h"
#include "render_support.h"
#include "platform/gpu/ImageDecode.h"
#include "tests/platform/gpu/image_support.h"

namespace {

using namespace rendertest;

// The length is passed along with the pointer, so bytes holding zeros, as an encoded picture does,
// go in whole instead of ending at the first zero.
cMemoryStream Stream(const std::string& bytes) { return cMemoryStream(bytes.data(), uint32_t(bytes.size())); }
cMemoryStream Stream(const kit::ByteWriter& bytes) { return cMemoryStream(bytes.bytes.data(), uint32_t(bytes.Size())); }

// Makes a picture of one colour throughout, so a test can tell picture pixels from padding by
// value alone. The default colour is opaque. A failed encoding is recorded as a test failure, but
// the function still returns whatever the encoder left in the string.
std::string Png(uint32_t w, uint32_t h, uint32_t argb = 0xFF336699)
{
    Image img(w, h, argb);
    std::string out;
    EXPECT_TRUE(EncodePng(img, true, out));
    return out;
}

// Reads pixel (x, y) of level 0 as A8R8G8B8 (the texture must be lockable).
uint32_t PixelAt(const cTexture& t, uint32_t x, uint32_t y)
{
    LockedRect lr;
    // A texture that is empty or cannot be locked yields a marker value instead of a crash. No
    // test here expects that colour, so a comparison with a wanted pixel then fails visibly.
    if (!t.GetTexture() || t.GetTexture()->LockRect(0, lr, nullptr, LockReadOnly) != Result::Ok)
        return 0xDEADBEEF;
    uint32_t v = 0;
    // Rows are stepped by the pitch the lock reports, which may be larger than width times pixel
    // size. Unpacking to 32 bits lets the tests write expected colours in one form whatever format
    // the texture stores.
    UnpackPixel(static_cast<const uint8_t*>(lr.bits) + size_t(y) * lr.pitch +
                    x * FormatPixelSize(t.GetLevelDesc().format),
                t.GetLevelDesc().format, v);
    t.GetTexture()->UnlockRect(0);
    return v;
}

// Writes the colours row by row into level 0 and sets pixels beyond the end of the list to 0, so a
// short list still gives every pixel a known value. The texture must not be empty, because its
// pointer is used without a check.
void Fill(cTexture& t, const std::vector<uint32_t>& argb)
{
    LockedRect lr;
    // In a helper a failed ASSERT leaves only the helper; the calling test runs on with the
    // texture unfilled.
    ASSERT_EQ(t.GetTexture()->LockRect(0, lr, nullptr, 0), Result::Ok);
    const Format f = t.GetLevelDesc().format;
    const uint32_t px = FormatPixelSize(f);
    for (uint32_t y = 0; y < t.GetLevelDesc().height; ++y)
        for (uint32_t x = 0; x < t.GetLevelDesc().width; ++x) {
            // Colours are indexed by the picture's width, not by the pitch. In a texture 2 wide,
            // pixel (1, 2) takes colour 2 * 2 + 1 = 5.
            const size_t i = size_t(y) * t.GetLevelDesc().width + x;
            PackPixel(i < argb.size() ? argb[i] : 0, f, static_cast<uint8_t*>(lr.bits) + size_t(y) * lr.pitch + x * px);
        }
    t.GetTexture()->UnlockRect(0);
}

// Each test starts with a windowed device of 1024 by 768. The render target test relies on that
// size, since its target takes the back buffer's dimensions.
class Textures : public GraphicsTest {
protected:
    void SetUp() override { CreateDevice(Windowed(1024, 768)); }
};

TEST(TextureFormats, IdsAndDeviceFormatsBothWays)
{
    struct Case {
        int id;
        Format format;
        bool alpha;
    };
    // The alpha flag is true for exactly those ids whose device format has an A channel: 2, 5 and
    // 6.
    const Case cases[] = {{1, Format::R8G8B8, false},   {2, Format::A8R8G8B8, true}, {3, Format::X8R8G8B8, false},
                          {4, Format::R5G6B5, false},   {5, Format::A1R5G5B5, true}, {6, Format::A4R4G4B4, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(cTexture::FormatFromId(c.id), c.format) << c.id;
        EXPECT_EQ(cTexture::IdFromFormat(c.format), c.id) << c.id;
        EXPECT_EQ(cTexture::IdHasAlpha(c.id), c.alpha) << c.id;
    }
    // Ids just outside 1 to 6 must give Unknown and not a neighbouring format. Id 0 stands for no
    // format in both directions.
    EXPECT_EQ(cTexture::FormatFromId(0), Format::Unknown);
    EXPECT_EQ(cTexture::FormatFromId(7), Format::Unknown);
    EXPECT_EQ(cTexture::FormatFromId(-1), Format::Unknown);
    // Valid device formats that have no id of their own must map to 0 rather than to a similar
    // one; X1R5G5B5, for example, must not become 5.
    for (Format other : {Format::Unknown, Format::X1R5G5B5, Format::X4R4G4B4, Format::D24S8, Format::Index16}) {
        EXPECT_EQ(cTexture::IdFromFormat(other), 0);
    }
    EXPECT_FALSE(cTexture::IdHasAlpha(0));
}

TEST_F(Textures, EmptyTexture)
{
    cTexture t;
    EXPECT_TRUE(t.IsEmpty());
    EXPECT_EQ(t.GetFormatId(), 0);
    EXPECT_EQ(t.GetPool(), 0x7FFFFFFFu);
    EXPECT_FALSE(t.HasAlpha());
    EXPECT_FALSE(t.IsRenderTarget());
    EXPECT_EQ(t.GetPictureWidth(), 0u);
    EXPECT_EQ(t.GetPictureHeight(), 0u);
    // With no picture there is nothing to scale, so the matrix stays as a default matrix.
    EXPECT_TRUE(t.GetTextureMatrix() == matrix());
}

// Each side is rounded up to a power of two by itself: 300 becomes 512 and 200 becomes 256. The
// picture keeps its size in the top left corner, and the matrix scales coordinates from 0 to 1
// down to the part it covers.
TEST_F(Textures, PictureOf300By200InA512By256Texture)
{
    cMemoryStream s = Stream(Png(300, 200, 0xFF102030));
    cTexture t(s, 0, true);
    ASSERT_FALSE(t.IsEmpty());
    EXPECT_EQ(t.GetLevelDesc().width, 512u);
    EXPECT_EQ(t.GetLevelDesc().height, 256u);
    EXPECT_EQ(t.GetPictureRect().left, 0);
    EXPECT_EQ(t.GetPictureRect().top, 0);
    EXPECT_EQ(t.GetPictureRect().right, 300);
    EXPECT_EQ(t.GetPictureRect().bottom, 200);
    // The scales are picture size over texture size: 300 / 512 = 0.5859375 and 200 / 256 =
    // 0.78125.
    EXPECT_FLOAT_EQ(t.GetTextureMatrix()(0, 0), 0.5859375f);
    EXPECT_FLOAT_EQ(t.GetTextureMatrix()(1, 1), 0.78125f);
    EXPECT_FLOAT_EQ(t.GetTextureMatrix()(2, 2), 1.0f);
    EXPECT_FLOAT_EQ(t.GetTextureMatrix()(3, 3), 1.0f);
    EXPECT_FLOAT_EQ(t.GetTextureMatrix()(2, 0), 0.0f);
    // The texture was asked for with id 0, which leaves the format to the loader; for a picture it
    // settles on id 2, which has alpha.
    EXPECT_EQ(t.GetFormatId(), 2);
    EXPECT_TRUE(t.HasAlpha());
    EXPECT_EQ(t.GetPool(), uint32_t(Pool::Managed));
    EXPECT_FALSE(t.IsRenderTarget());
    // A managed texture stays out of the object list; a render target in the default pool is
    // entered there, as BlankTexturesAndRenderTargets shows.
    EXPECT_FALSE(cGraphicsObjectList::Contains(&t));
    // These are the first and last pixels of the picture, followed by the first ones past its
    // right and lower edges, so a copy that is off by one in either direction shows up.
    EXPECT_EQ(PixelAt(t, 0, 0), 0xFF102030u);
    EXPECT_EQ(PixelAt(t, 299, 199), 0xFF102030u);
    EXPECT_EQ(PixelAt(t, 300, 0), 0u);  // transparent black padding
    EXPECT_EQ(PixelAt(t, 0, 200), 0u);
    EXPECT_EQ(PixelAt(t, 511, 255), 0u);
}

TEST_F(Textures, SquarePowerOfTwoPictureHasScaleOne)
{
    // 256 is already a power of two, so nothing is padded and the scale is 256 / 256 = 1.
    cMemoryStream s = Stream(Png(256, 256));
    cTexture t(s, 0, true);
    EXPECT_EQ(t.GetLevelDesc().width, 256u);
    EXPECT_TRUE(t.GetTextureMatrix() == matrix());
}

TEST_F(Textures, FormatIdAndPoolOfLoadedPictures)
{
    struct Case {
        int id;
        bool managed;
        int wantId;
        bool alpha;
        uint32_t pool;
    };
    // Id 0 must come out as id 2, while the other ids are kept. The managed flag alone picks
    // between the managed and the system memory pool, whatever the format.
    const Case cases[] = {{0, true, 2, true, uint32_t(Pool::Managed)},
                          {2, false, 2, true, uint32_t(Pool::SystemMem)},
                          {3, true, 3, false, uint32_t(Pool::Managed)},
                          {4, true, 4, false, uint32_t(Pool::Managed)},
                          {6, false, 6, true, uint32_t(Pool::SystemMem)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        kit::ByteWriter tga = imagetest::TgaHeader(2, 3, 1, 24, 0x20);
        // The pixel checked below is the middle one, pure green. Full and zero channels survive
        // packing into 4, 5 or 6 bits exactly, so one expected value serves all the formats; a
        // middle shade would come back rounded.
        tga.U24(0xFF0000).U24(0x00FF00).U24(0x0000FF);
        cMemoryStream s = Stream(tga);
        cTexture t(s, c.id, c.managed);
        EXPECT_EQ(t.GetFormatId(), c.wantId);
        EXPECT_EQ(t.GetLevelDesc().format, cTexture::FormatFromId(c.wantId));
        EXPECT_EQ(t.HasAlpha(), c.alpha);
        EXPECT_EQ(t.GetPool(), c.pool);
        // A width of 3 is rounded up to 4, so the scale is 3 / 4 = 0.75.
        EXPECT_FLOAT_EQ(t.GetTextureMatrix()(0, 0), 0.75f);
        // Formats without alpha bits, ids 3 and 4, must unpack as opaque, which is why FF is
        // expected in every case.
        EXPECT_EQ(PixelAt(t, 1, 0), 0xFF00FF00u);
    }
}

TEST_F(Textures, UndecodableBytesLeaveAnEmptyTextureAndOneErrorLine)
{
    LogCatcher log;
    cMemoryStream s = Stream(std::string("these bytes are no picture"));
    cTexture t(s, 0, true);
    EXPECT_TRUE(t.IsEmpty());
    EXPECT_EQ(t.GetPool(), 0x7FFFFFFFu);
    EXPECT_EQ(t.GetFormatId(), 0);
    EXPECT_EQ(log.Count("Loading image failed: not a picture that can be read"), 1);
    // The total is checked as well as the wording, so one failed load may not log a second line of
    // any other kind.
    EXPECT_EQ(log.Lines().size(), 1u);

    // Applying it binds no texture, whatever was bound before.
    cMemoryStream good = Stream(Png(4, 4));
    cTexture picture(good, 0, true);
    picture.Apply(0);
    // Without a texture on the stage first, the null check after the next Apply would pass even if
    // Apply did nothing.
    ASSERT_NE(GetDevice().GetTexture(0), nullptr);
    t.Apply(0);
    EXPECT_EQ(GetDevice().GetTexture(0), nullptr);
    // A lock finds no bits.
    cTexture dest(4, 4, 2, Pool::Managed, false);
    // The destination is valid and has alpha, so the refusal can come only from the empty source.
    EXPECT_FALSE(t.WriteGreyAsAlpha(dest));
}

TEST_F(Textures, OversizedAndTruncatedPicturesFailCleanly)
{
    LogCatcher log;
    // The header asks for 60000 * 60000 * 4 bytes, about 14.4 GB, but only 100 bytes follow. The
    // error must name the size and not the missing data, so the dimensions have to be judged
    // before the pixels are read.
    kit::ByteWriter huge = imagetest::TgaHeader(2, 60000, 60000, 32, 0x28).Fill(100, 0);
    cMemoryStream s1 = Stream(huge);
    cTexture a(s1, 0, true);
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_EQ(log.Count("Loading image failed: larger than the largest texture"), 1);
    // The first half of a PNG begins like a valid file. The load must give up altogether and not
    // keep the rows it could decode.
    std::string png = Png(40, 30);
    png.resize(png.size() / 2);
    cMemoryStream s2 = Stream(png);
    cTexture b(s2, 0, true);
    EXPECT_TRUE(b.IsEmpty());
    // The log still holds the lines of the first picture, so a count of one also shows that the
    // oversized picture did not produce this message.
    EXPECT_EQ(log.Count("Loading image failed: not a picture that can be read"), 1);
}

TEST_F(Textures, BlankTexturesAndRenderTargets)
{
    // Blank textures keep the size asked for: 100 by 50 is not rounded up to 128 by 64. The
    // picture therefore fills the texture and the matrix stays at its default.
    cTexture blank(100, 50, 5, Pool::Managed, false);
    ASSERT_FALSE(blank.IsEmpty());
    EXPECT_EQ(blank.GetLevelDesc().width, 100u);
    EXPECT_EQ(blank.GetLevelDesc().format, Format::A1R5G5B5);
    EXPECT_EQ(blank.GetPictureWidth(), 100u);
    EXPECT_EQ(blank.GetPictureHeight(), 50u);
    EXPECT_TRUE(blank.HasAlpha());
    EXPECT_TRUE(blank.GetTextureMatrix() == matrix());
    EXPECT_FALSE(cGraphicsObjectList::Contains(&blank));

    {
        // The block ends the target's life before the count is taken, so a count of 0 shows that
        // its destructor took it off the object list.
        cTexture target(64, 32, 3, Pool::Default, true);
        EXPECT_TRUE(target.IsRenderTarget());
        EXPECT_FALSE(target.HasAlpha());
        EXPECT_TRUE(target.GetTexture()->IsRenderTarget());
        EXPECT_TRUE(cGraphicsObjectList::Contains(&target));
    }
    EXPECT_EQ(cGraphicsObjectList::Count(), 0u);

    LogCatcher log;
    cTexture bad(16, 16, 0, Pool::Managed, false);  // id 0 has no device format
    EXPECT_TRUE(bad.IsEmpty());
    EXPECT_EQ(bad.GetPool(), 0x7FFFFFFFu);
    // This is counted before the next failing texture is made, so it covers the bad id alone.
    EXPECT_EQ(log.Count("Create texture failed"), 1);
    cTexture badTarget(16, 16, 2, Pool::Managed, true);  // render targets live in the default pool
    EXPECT_TRUE(badTarget.IsEmpty());
    // A failed creation must leave neither the render target flag nor an entry in the object list,
    // although a target was asked for.
    EXPECT_FALSE(badTarget.IsRenderTarget());
    EXPECT_FALSE(cGraphicsObjectList::Contains(&badTarget));
}

TEST_F(Textures, RenderTargetKeepsItsIdAndFollowsTheBackBufferThroughAReset)
{
    // CreateRenderTarget hands over a bare pointer that the caller must delete, hence the
    // unique_ptr. Without a device it returns null, as the last test checks.
    std::unique_ptr<cTexture> target(cTexture::CreateRenderTarget());
    ASSERT_TRUE(target);
    EXPECT_EQ(target->GetLevelDesc().width, 1024u);
    EXPECT_EQ(target->GetLevelDesc().height, 768u);
    EXPECT_EQ(target->GetFormatId(), 3);
    EXPECT_FALSE(target->HasAlpha());
    EXPECT_EQ(target->GetPool(), uint32_t(Pool::Default));
    EXPECT_TRUE(cGraphicsObjectList::Contains(target.get()));

    cGraphics* g = cGraphics::GetInstance();
    // The reset must replace the texture by one with the new back buffer's size and format. The id
    // and the picture size keep the values from creation, so afterwards the level description says
    // 1280 and A8R8G8B8 while the picture width is still 1024 and the id 3. Code that needs the
    // current size has to ask the level description.
    ASSERT_TRUE(g->Reset(FullScreen(1280, 800, 32)));
    ASSERT_FALSE(target->IsEmpty());
    EXPECT_EQ(target->GetLevelDesc().width, 1280u);
    EXPECT_EQ(target->GetLevelDesc().height, 800u);
    EXPECT_EQ(target->GetLevelDesc().format, Format::A8R8G8B8);
    EXPECT_EQ(target->GetFormatId(), 3);  // the stored id stays
    EXPECT_EQ(target->GetPictureWidth(), 1024u);

    // Lost without a reset: no texture until the next one.
    target->OnLostDevice();
    EXPECT_TRUE(target->IsEmpty());
    // The two notifications are called by hand here, so this pair alone must drop the texture and
    // make it again, without a real reset between them.
    target->OnResetDevice();
    EXPECT_FALSE(target->IsEmpty());
}

TEST_F(Textures, PicturesMadeOnALoaderGoUpAheadABoundedAmountAStepOldestFirst)
{
    // At 4 bytes a pixel the big picture takes 1024 * 1024 * 4 = 4 MB and the small one 1 MB. The
    // steps below are worked out from these sizes.
    const std::string big = Png(1024, 1024), small = Png(512, 512);
    cMemoryStream onMain = Stream(small);
    // Made on the device's own thread, this one must never enter the queue; the last checks find
    // it still not realized.
    cTexture mainThread(onMain, 0, true);
    std::unique_ptr<cTexture> first, second, third, systemMemory;
    // Starts at 1 so that the 0 expected later must come from the call on the loader thread.
    size_t fromLoader = 1;
    std::thread loader([&] {
        // The order of creation is the order in the queue: the big picture first, then two small
        // ones. The fourth is not managed and must not be queued.
        cMemoryStream a = Stream(big), b = Stream(small), c = Stream(small), d = Stream(small);
        first = std::make_unique<cTexture>(a, 0, true);
        second = std::make_unique<cTexture>(b, 0, true);
        third = std::make_unique<cTexture>(c, 0, true);
        systemMemory = std::make_unique<cTexture>(d, 0, false);
        // The 64 MB allowed would hold all the pictures, so a result of 0 can only be due to the
        // calling thread.
        fromLoader = cGraphics::PreLoadQueued(size_t(64) << 20);
    });
    // The join has to come before any check: it is what makes the pointers and the count written
    // by the loader visible to this thread.
    loader.join();
    EXPECT_EQ(fromLoader, 0u);  // only the device's thread uploads
    // Only the managed pictures made off the device's thread wait.
    EXPECT_EQ(cGraphics::GetQueuedPreLoadCount(), 3u);
    // The ticket counts what has been queued so far. The newest ticket is reached only when all
    // three are dealt with, while the one three earlier stands before the first of them and is
    // already reached.
    const uint64_t ticket = cGraphics::GetPreLoadTicket();
    EXPECT_FALSE(cGraphics::IsPreLoaded(ticket));
    EXPECT_TRUE(cGraphics::IsPreLoaded(ticket - 3));
    // 4 MB: the big one fills the step; the next would pass it.
    EXPECT_EQ(cGraphics::PreLoadQueued(cGraphics::kPreLoadBytesPerFrame), 1u);
    EXPECT_TRUE(first->GetTexture()->IsRealized());
    EXPECT_FALSE(second->GetTexture()->IsRealized());
    // One at least, whatever the bytes.
    EXPECT_EQ(cGraphics::PreLoadQueued(1), 1u);
    EXPECT_TRUE(second->GetTexture()->IsRealized());
    EXPECT_FALSE(cGraphics::IsPreLoaded(ticket));
    // One gone before its turn is passed over.
    third.reset();
    // Nothing is uploaded, so the result is 0, yet the dead entry must still leave the queue and
    // count towards the ticket. Otherwise whoever waits for the ticket would wait forever.
    EXPECT_EQ(cGraphics::PreLoadQueued(cGraphics::kPreLoadBytesPerFrame), 0u);
    EXPECT_TRUE(cGraphics::IsPreLoaded(ticket));
    EXPECT_EQ(cGraphics::GetQueuedPreLoadCount(), 0u);
    EXPECT_FALSE(mainThread.GetTexture()->IsRealized());
    EXPECT_FALSE(systemMemory->GetTexture()->IsRealized());
}

TEST_F(Textures, ApplyAndClearStage)
{
    Device& d = GetDevice();
    cMemoryStream s = Stream(Png(300, 200));
    cTexture t(s, 0, true);
    t.Apply(2);
    EXPECT_TRUE(cGraphics::IsStageInUse(2));
    EXPECT_EQ(d.GetTexture(2), t.GetTexture());
    // On stages above 0 the colour is passed through: SelectArg1 takes the current colour, and the
    // texture named as the second argument is ignored. Only alpha is multiplied by the texture's,
    // so the picture works as a mask on what the earlier stages produced.
    EXPECT_EQ(d.GetTextureStageState(2, StageState::ColorOp), TexOp::SelectArg1);
    EXPECT_EQ(d.GetTextureStageState(2, StageState::ColorArg1), TexArg::Current);
    EXPECT_EQ(d.GetTextureStageState(2, StageState::ColorArg2), TexArg::Texture);
    EXPECT_EQ(d.GetTextureStageState(2, StageState::AlphaOp), TexOp::Modulate);
    EXPECT_EQ(d.GetTextureStageState(2, StageState::AlphaArg1), TexArg::Current);
    EXPECT_EQ(d.GetTextureStageState(2, StageState::AlphaArg2), TexArg::Texture);
    // The picture's scale goes to the transform of the same stage, here Texture2.
    EXPECT_FLOAT_EQ(d.GetTransform(Transform::Texture2)(0, 0), 0.5859375f);
    EXPECT_FLOAT_EQ(d.GetTransform(Transform::Texture2)(1, 1), 0.78125f);

    // Stage 0: texture and matrix only; its combiner belongs to the drawing code.
    ASSERT_EQ(d.SetTextureStageState(0, StageState::ColorOp, TexOp::Add), Result::Ok);
    t.Apply(0);
    EXPECT_EQ(d.GetTexture(0), t.GetTexture());
    EXPECT_EQ(d.GetTextureStageState(0, StageState::ColorOp), TexOp::Add);
    EXPECT_FLOAT_EQ(d.GetTransform(Transform::Texture0)(0, 0), 0.5859375f);

    // Clearing stage 0 does nothing, although it has just been applied; both its texture and its
    // combiner stay.
    cTexture::ClearStage(0);
    EXPECT_EQ(d.GetTexture(0), t.GetTexture());
    EXPECT_EQ(d.GetTextureStageState(0, StageState::ColorOp), TexOp::Add);

    // A stage not in use this frame is left alone.
    ASSERT_EQ(d.SetTexture(5, t.GetTexture()), Result::Ok);
    cTexture::ClearStage(5);
    EXPECT_EQ(d.GetTexture(5), t.GetTexture());

    cTexture::ClearStage(2);
    EXPECT_EQ(d.GetTexture(2), nullptr);
    EXPECT_EQ(d.GetTextureStageState(2, StageState::ColorOp), TexOp::Disable);
    EXPECT_EQ(d.GetTextureStageState(2, StageState::AlphaOp), TexOp::Disable);
    EXPECT_TRUE(cGraphics::IsStageInUse(2));  // the mark stays until the next frame
    cTexture::ClearStage(99);                 // no such stage
}

// The grey is the plain mean of red, green and blue, with no weights, and replaces the
// destination's alpha while its colour bits stay as they were.
TEST_F(Textures, GreyLevelsBecomeTheDestinationsAlpha)
{
    cTexture source(2, 2, 2, Pool::SystemMem, false);
    cTexture dest(2, 2, 2, Pool::Managed, false);
    // The first pixel gives (10 + 20 + 30) / 3 = 20, which is 0x14. The second is white with alpha
    // 0 and must still give 255, so the source's own alpha plays no part.
    Fill(source, {0xFF0A141E, 0x00FFFFFF, 0x80010101, 0xFF000000});  // greys 20, 255, 1, 0
    // None of these starting alphas equals the result expected in its place, so a pixel that was
    // skipped would be noticed.
    Fill(dest, {0x11223344, 0x55667788, 0x99AABBCC, 0xDDEEFF00});
    ASSERT_TRUE(source.WriteGreyAsAlpha(dest));
    EXPECT_EQ(PixelAt(dest, 0, 0), 0x14223344u);
    EXPECT_EQ(PixelAt(dest, 1, 0), 0xFF667788u);
    EXPECT_EQ(PixelAt(dest, 0, 1), 0x01AABBCCu);
    EXPECT_EQ(PixelAt(dest, 1, 1), 0x00EEFF00u);
    // The integer third: (1 + 2 + 2) / 3 = 1.
    Fill(source, {0xFF010202});
    ASSERT_TRUE(source.WriteGreyAsAlpha(dest));
    EXPECT_EQ(PixelAt(dest, 0, 0), 0x01223344u);
}

TEST_F(Textures, GreyAsAlphaCoversTheRowsAndColumnsBothHave)
{
    // The sizes differ both ways: the source is wider, the destination taller. Only the 2 by 1
    // corner they share may be written, so greys 0x90 and 0xC0 are never used and rows 1 and 2
    // keep their alpha of 0.
    cTexture source(4, 1, 2, Pool::SystemMem, false);
    cTexture dest(2, 3, 2, Pool::Managed, false);
    Fill(source, {0xFF303030, 0xFF606060, 0xFF909090, 0xFFC0C0C0});
    // Each pixel has a colour of its own, so a value written to the wrong row or column can be
    // told apart.
    Fill(dest, {0x00000001, 0x00000002, 0x00000003, 0x00000004, 0x00000005, 0x00000006});
    ASSERT_TRUE(source.WriteGreyAsAlpha(dest));
    EXPECT_EQ(PixelAt(dest, 0, 0), 0x30000001u);
    EXPECT_EQ(PixelAt(dest, 1, 0), 0x60000002u);
    EXPECT_EQ(PixelAt(dest, 0, 1), 0x00000003u);  // the source has one row
    EXPECT_EQ(PixelAt(dest, 1, 2), 0x00000006u);
}

TEST_F(Textures, GreyAsAlphaNeedsPixelSizesAndAnAlphaDestination)
{
    struct Case {
        int source, dest;
        bool ok;
    };
    // Destinations 1, 3 and 4 are refused because they have no alpha to write. Source 3 is refused
    // even with an alpha destination, while sources 1, 2, 4 and 5 work. The depths need not match:
    // 1 to 2 and 2 to 5 both succeed.
    const Case cases[] = {{2, 2, true},  {1, 2, true},  {4, 6, true},  {2, 5, true}, {3, 2, false},
                          {2, 3, false}, {2, 4, false}, {2, 1, false}, {5, 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.source) + " -> " + std::to_string(c.dest));
        cTexture source(2, 1, c.source, Pool::SystemMem, false);
        cTexture dest(2, 1, c.dest, Pool::Managed, false);
        // White and black stay exact in any of these formats, even where the destination's alpha
        // is a single bit, so one pair of checks fits every case.
        Fill(source, {0xFFFFFFFF, 0xFF000000});
        // The starting alphas are the opposite of the results, so success cannot be mistaken for
        // an untouched pixel.
        Fill(dest, {0x00FF0000, 0xFF00FF00});
        // The pixels are read back and not taken from the list above, because a destination
        // without alpha bits returns a different alpha from the one written.
        const uint32_t before0 = PixelAt(dest, 0, 0), before1 = PixelAt(dest, 1, 0);
        EXPECT_EQ(source.WriteGreyAsAlpha(dest), c.ok);
        if (c.ok) {
            EXPECT_EQ(PixelAt(dest, 0, 0) >> 24, 0xFFu);  // white: opaque
            EXPECT_EQ(PixelAt(dest, 1, 0) >> 24, 0x00u);  // black: clear
            EXPECT_EQ(PixelAt(dest, 0, 0) & 0xFFFFFF, before0 & 0xFFFFFF);
        } else {
            EXPECT_EQ(PixelAt(dest, 0, 0), before0);
            EXPECT_EQ(PixelAt(dest, 1, 0), before1);
        }
    }
    // A render target has no bits to lock.
    cTexture source(2, 1, 2, Pool::SystemMem, false);
    // This destination has an alpha format that works in the table above, so the refusal is due to
    // its being a render target.
    cTexture target(2, 1, 2, Pool::Default, true);
    EXPECT_FALSE(source.WriteGreyAsAlpha(target));
}

TEST_F(Textures, AssignSharesTheTextureAndCopiesTheRest)
{
    cMemoryStream s = Stream(Png(300, 200));
    cTexture picture(s, 0, true);
    cTexture copy;
    copy.Assign(picture);
    // Both objects point to one device texture, so pixels written through either are seen through
    // the other.
    EXPECT_EQ(copy.GetTexture(), picture.GetTexture());
    EXPECT_TRUE(copy.GetTextureMatrix() == picture.GetTextureMatrix());
    EXPECT_EQ(copy.GetPictureWidth(), 300u);
    EXPECT_EQ(copy.GetFormatId(), 2);
    EXPECT_EQ(copy.GetPool(), uint32_t(Pool::Managed));
    EXPECT_TRUE(copy.HasAlpha());

    cTexture target(8, 8, 2, Pool::Default, true);
    ASSERT_TRUE(cGraphicsObjectList::Contains(&target));
    // Taking over an empty texture must also end the target's membership in the object list, or
    // the list would go on holding an object that is no longer a render target.
    target.Assign(cTexture());
    EXPECT_TRUE(target.IsEmpty());
    EXPECT_FALSE(target.IsRenderTarget());
    EXPECT_FALSE(cGraphicsObjectList::Contains(&target));
}

TEST_F(Textures, SetAsRenderTargetMakesLevelZeroTheTarget)
{
    cTexture target(64, 64, 2, Pool::Default, true);
    target.SetAsRenderTarget();
    std::shared_ptr<Surface> current;
    ASSERT_EQ(GetDevice().GetRenderTarget(0, current), Result::Ok);
    ASSERT_TRUE(current);
    // The surface's container is the texture it belongs to, which ties the device's current target
    // back to this object.
    EXPECT_EQ(current->GetContainer(), target.GetTexture());
    // An empty texture changes nothing.
    cTexture().SetAsRenderTarget();
    GetDevice().GetRenderTarget(0, current);
    EXPECT_EQ(current->GetContainer(), target.GetTexture());
}

// A plain TEST without the fixture, so no device was created. Encoding the PNG needs none, and the
// load itself must fail with a log line and not a crash.
TEST(TexturesWithoutDevice, LoadingLogsAndLeavesItEmpty)
{
    LogCatcher log;
    cMemoryStream s = Stream(Png(8, 8));
    cTexture t(s, 0, true);
    EXPECT_TRUE(t.IsEmpty());
    EXPECT_EQ(log.Count("Loading image failed"), 1);
    EXPECT_EQ(cTexture::CreateRenderTarget(), nullptr);
    // Apply and ClearStage have nothing to check here beyond returning normally without a device.
    t.Apply(1);
    cTexture::ClearStage(1);
    // There is no fixture to tidy up, so the test removes the singletons itself and the next test
    // starts without them.
    DeleteAllSingletons();
}

}
