// Buffers and textures on the CPU-only device: lock ranges, discard, nested
// locks, draw checks that keep every read inside its buffer, texture locks,
// pixel conversions and power-of-two placement of pictures, and a large
// picture's storage given back with it.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <thread>

#include "support/null_device.h"
#include "support/resident_memory.h"
#include "platform/system/SanitizerAllocator.h"
#include "platform/gpu/Image.h"
#include "platform/system/Process.h"

using namespace kit;

namespace {

struct LockCase {
    uint32_t offset, size;
    Result expected;
    uint32_t lockedBytes;  // when Ok: bytes from the pointer to the end of the range
};

TEST(GpuBuffers, LockRangesOfAHundredByteBuffer)
{
    auto d = MakeNullDevice();
    std::shared_ptr<VertexBuffer> vb;
    ASSERT_EQ(d->CreateVertexBuffer(100, UsageWriteOnly, 0, Pool::Managed, vb), Result::Ok);
    // Size 0 means up to the end of the buffer, so {10, 0} is accepted, while {100, 0} would begin
    // at the end and is refused. {90, 11} ends at 101, one byte too far. In {1, 0xFFFFFFFF} the
    // 32-bit sum wraps to 0, so a check on that sum alone would let it pass.
    const LockCase cases[] = {
        {0, 0, Result::Ok, 100},  {10, 0, Result::Ok, 90},          {90, 10, Result::Ok, 10},
        {0, 100, Result::Ok, 100}, {99, 1, Result::Ok, 1},          {90, 11, Result::InvalidCall, 0},
        {100, 0, Result::InvalidCall, 0}, {101, 0, Result::InvalidCall, 0}, {0, 101, Result::InvalidCall, 0},
        {1, 0xFFFFFFFFu, Result::InvalidCall, 0},
    };
    // Remembers where the storage starts. The address is only compared after the unlock, which
    // relies on later locks without discard returning the same storage.
    void* base = nullptr;
    ASSERT_EQ(vb->Lock(0, 0, &base, 0), Result::Ok);
    ASSERT_EQ(vb->Unlock(), Result::Ok);
    for (const LockCase& c : cases) {
        // Starts as a non-null value, so the null check below shows that a refused lock cleared
        // it.
        void* p = reinterpret_cast<void*>(1);
        EXPECT_EQ(vb->Lock(c.offset, c.size, &p, 0), c.expected) << c.offset << "+" << c.size;
        if (c.expected == Result::Ok) {
            EXPECT_EQ(static_cast<uint8_t*>(p), static_cast<uint8_t*>(base) + c.offset);
            EXPECT_EQ(vb->Unlock(), Result::Ok);
        } else {
            EXPECT_EQ(p, nullptr);
            EXPECT_FALSE(vb->IsLocked());
        }
    }
    EXPECT_EQ(vb->Lock(0, 0, nullptr, 0), Result::InvalidCall);
}

TEST(GpuBuffers, NewBuffersHoldTheirInitialBytesOrZeros)
{
    auto d = MakeNullDevice();
    std::vector<uint8_t> bytes(96);
    // The multiplier is odd, so the 96 bytes are all different and a shifted copy would be
    // noticed.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = uint8_t(i * 7 + 1);
    std::shared_ptr<VertexBuffer> given, zeroed;
    ASSERT_EQ(d->CreateVertexBuffer(96, 0, 0x142, Pool::Managed, given, bytes.data()), Result::Ok);
    ASSERT_EQ(d->CreateVertexBuffer(96, UsageDynamic, 0x142, Pool::Default, zeroed), Result::Ok);
    std::vector<uint8_t> back(96, 0xAB);
    ASSERT_EQ(given->ReadData(0, 96, back.data()), Result::Ok);
    EXPECT_EQ(back, bytes);
    // back still holds the first buffer's bytes, so the zeros can only come from this read.
    ASSERT_EQ(zeroed->ReadData(0, 96, back.data()), Result::Ok);
    EXPECT_EQ(back, std::vector<uint8_t>(96, 0));

    const uint16_t indices[] = {3, 1, 4, 1, 5, 9};
    std::shared_ptr<IndexBuffer> ib;
    ASSERT_EQ(d->CreateIndexBuffer(sizeof indices, 0, Format::Index16, Pool::Managed, ib, indices), Result::Ok);
    uint16_t min = 0, max = 0;
    // Takes the first index and the number of indices, here the whole buffer, and gives the
    // smallest and largest value found there.
    ASSERT_TRUE(ib->GetIndexRange(0, 6, min, max));
    EXPECT_EQ(min, 1);
    EXPECT_EQ(max, 9);
    // Refused arguments make nothing, whatever the data.
    EXPECT_EQ(d->CreateIndexBuffer(1, 0, Format::Index16, Pool::Managed, ib, indices), Result::InvalidCall);
    // ib held the buffer made above until the refused call, so a failed creation also clears the
    // caller's pointer.
    EXPECT_EQ(ib, nullptr);
}

TEST(GpuBuffers, LocksNestAndEachNeedsItsUnlock)
{
    auto d = MakeNullDevice();
    std::shared_ptr<VertexBuffer> vb;
    ASSERT_EQ(d->CreateVertexBuffer(64, 0, 0, Pool::Managed, vb), Result::Ok);
    // An unlock without a lock is an error, before the first lock as well as after the last.
    EXPECT_EQ(vb->Unlock(), Result::InvalidCall);
    void* a = nullptr;
    void* b = nullptr;
    ASSERT_EQ(vb->Lock(0, 16, &a, 0), Result::Ok);
    // A second range may be locked while the first is held. The locks are counted rather than
    // matched to their ranges, so the buffer stays locked until both unlocks have been made.
    ASSERT_EQ(vb->Lock(32, 16, &b, 0), Result::Ok);
    EXPECT_EQ(vb->Unlock(), Result::Ok);
    EXPECT_TRUE(vb->IsLocked());
    EXPECT_EQ(vb->Unlock(), Result::Ok);
    EXPECT_FALSE(vb->IsLocked());
    EXPECT_EQ(vb->Unlock(), Result::InvalidCall);
}

TEST(GpuBuffers, WritesThroughALockReachTheCpuCopy)
{
    auto d = MakeNullDevice();
    std::vector<uint8_t> bytes(48);
    // Fills in 1 to 48. None of these is 0xAB, so the four bytes written through the lock stand
    // out.
    std::iota(bytes.begin(), bytes.end(), uint8_t(1));
    auto vb = MakeVertexBuffer(*d, bytes.data(), 48, 0x042);
    void* p = nullptr;
    ASSERT_EQ(vb->Lock(16, 4, &p, 0), Result::Ok);
    std::memset(p, 0xAB, 4);
    ASSERT_EQ(vb->Unlock(), Result::Ok);
    std::vector<uint8_t> back(48);
    ASSERT_EQ(vb->ReadData(0, 48, back.data()), Result::Ok);
    for (size_t i = 0; i < 48; ++i)
        EXPECT_EQ(back[i], (i >= 16 && i < 20) ? 0xAB : bytes[i]) << i;
    // 40 + 9 is 49, one byte more than the buffer has.
    EXPECT_EQ(vb->ReadData(40, 9, back.data()), Result::InvalidCall);
}

TEST(GpuBuffers, DiscardOnlyAppliesToDynamicBuffers)
{
    auto d = MakeNullDevice();
    const uint8_t initial[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // A managed buffer ignores the flag: the bytes not written stay as they were.
    auto managed = MakeVertexBuffer(*d, initial, 8, 0);
    void* p = nullptr;
    // The lock covers two bytes and one is written. Byte 5 has to keep its initial 6, which new
    // storage would not promise.
    ASSERT_EQ(managed->Lock(0, 2, &p, LockDiscard), Result::Ok);
    static_cast<uint8_t*>(p)[0] = 9;
    ASSERT_EQ(managed->Unlock(), Result::Ok);
    uint8_t out[8];
    ASSERT_EQ(managed->ReadData(0, 8, out), Result::Ok);
    EXPECT_EQ(out[0], 9);
    EXPECT_EQ(out[5], 6);

    // A dynamic buffer accepts it and stays usable.
    auto dynamic = MakeVertexBuffer(*d, initial, 8, 0, UsageDynamic | UsageWriteOnly, Pool::Default);
    // After a discard the old contents cannot be relied on, so all eight bytes are written before
    // they are read.
    ASSERT_EQ(dynamic->Lock(0, 0, &p, LockDiscard), Result::Ok);
    std::memset(p, 7, 8);
    ASSERT_EQ(dynamic->Unlock(), Result::Ok);
    ASSERT_EQ(dynamic->ReadData(0, 8, out), Result::Ok);
    EXPECT_EQ(out[7], 7);
    EXPECT_EQ(dynamic->GetDesc().pool, Pool::Default);
}

TEST(GpuBuffers, CreationChecksSizesAndKinds)
{
    auto d = MakeNullDevice();
    std::shared_ptr<VertexBuffer> vb;
    EXPECT_EQ(d->CreateVertexBuffer(0, 0, 0x142, Pool::Managed, vb), Result::InvalidCall);
    EXPECT_EQ(d->CreateVertexBuffer(64, 0, 0x902, Pool::Managed, vb), Result::InvalidCall);
    EXPECT_EQ(d->CreateVertexBuffer(64, UsageRenderTarget, 0x142, Pool::Managed, vb), Result::InvalidCall);
    // The arguments are well formed and just the amount is too large, hence a different error from
    // the refusals above.
    EXPECT_EQ(d->CreateVertexBuffer(0xFFFFFFFFu, 0, 0x142, Pool::Managed, vb), Result::OutOfMemory);
    EXPECT_EQ(vb, nullptr);
    std::shared_ptr<IndexBuffer> ib;
    // One byte cannot hold a 16-bit index; below, 64 bytes hold 32 of them.
    EXPECT_EQ(d->CreateIndexBuffer(1, 0, Format::Index16, Pool::Managed, ib), Result::InvalidCall);
    EXPECT_EQ(d->CreateIndexBuffer(64, 0, Format::A8R8G8B8, Pool::Managed, ib), Result::InvalidCall);
    EXPECT_EQ(d->CreateIndexBuffer(64, 0, Format::Index16, Pool::Managed, ib), Result::Ok);
    EXPECT_EQ(ib->GetIndexCount(), 32u);
}

// A device in a scene with a bound stream of `count` coloured vertices.
struct DrawSetup {
    std::unique_ptr<Device> device = MakeNullDevice();
    std::shared_ptr<VertexBuffer> vb;

    explicit DrawSetup(uint32_t count)
    {
        // The positions are all zero, as the draw tests look at ranges and results and not at a
        // picture.
        std::vector<ColorVertex> v(count, ColorVertex{0, 0, 0, 0xFFFFFFFFu});
        vb = MakeVertexBuffer(*device, v.data(), uint32_t(v.size() * sizeof(ColorVertex)), 0x042);
        // ASSERT macros return from the function and cannot be used in a constructor, so the setup
        // is checked with EXPECT.
        EXPECT_EQ(device->SetStreamSource(0, vb, 0, sizeof(ColorVertex)), Result::Ok);
        EXPECT_EQ(device->SetFVF(0x042), Result::Ok);
        EXPECT_EQ(device->BeginScene(), Result::Ok);
    }
};

TEST(GpuDraws, NonIndexedDrawsStayInsideTheVertexBuffer)
{
    DrawSetup s(12);
    Device& d = *s.device;
    // With 12 vertices, four listed triangles fit from vertex 0 but would end at 13 from vertex 1.
    // A strip of ten triangles needs 10 + 2 vertices, so it fits from 0 alone. Five lines from
    // vertex 2 end exactly at 12. The last two rows overflow 32 bits: 0xFFFFFFFF + 3 wraps to 2,
    // which would look as if it fitted.
    struct Case {
        PrimitiveType type;
        uint32_t start, count;
        Result expected;
    } cases[] = {
        {PrimitiveType::TriangleList, 0, 4, Result::Ok},           {PrimitiveType::TriangleList, 3, 3, Result::Ok},
        {PrimitiveType::TriangleList, 1, 4, Result::InvalidCall},  {PrimitiveType::TriangleStrip, 0, 10, Result::Ok},
        {PrimitiveType::TriangleStrip, 1, 10, Result::InvalidCall}, {PrimitiveType::LineList, 2, 5, Result::Ok},
        {PrimitiveType::PointList, 11, 1, Result::Ok},             {PrimitiveType::PointList, 12, 1, Result::InvalidCall},
        {PrimitiveType::TriangleList, 0xFFFFFFFFu, 1, Result::InvalidCall},
        {PrimitiveType::TriangleList, 0, 0x7FFFFFFF, Result::InvalidCall},
    };
    uint64_t drawn = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(d.DrawPrimitive(c.type, c.start, c.count), c.expected) << int(c.type) << " " << c.start << "+" << c.count;
        // Adds one for an accepted draw, so the comparison at the end shows that refused draws are
        // not counted.
        drawn += c.expected == Result::Ok;
    }
    EXPECT_EQ(d.GetStats().drawCalls, drawn);
}

TEST(GpuDraws, AStreamOffsetShortensTheUsableBuffer)
{
    DrawSetup s(6);
    Device& d = *s.device;
    // Skipping three of the six vertices leaves three, enough for one triangle from vertex 0 and
    // too few from vertex 1. Vertex numbers count from the offset.
    ASSERT_EQ(d.SetStreamSource(0, s.vb, sizeof(ColorVertex) * 3, sizeof(ColorVertex)), Result::Ok);
    EXPECT_EQ(d.DrawPrimitive(PrimitiveType::TriangleList, 0, 1), Result::Ok);
    EXPECT_EQ(d.DrawPrimitive(PrimitiveType::TriangleList, 1, 1), Result::InvalidCall);
    // An offset at the very end leaves no vertex at all and is refused here already, not at the
    // draw.
    EXPECT_EQ(d.SetStreamSource(0, s.vb, sizeof(ColorVertex) * 6, sizeof(ColorVertex)), Result::InvalidCall);
}

TEST(GpuDraws, IndexedDrawsCheckEveryIndexAgainstTheVertices)
{
    DrawSetup s(8);
    Device& d = *s.device;
    // Two quads of six indices, then a triangle from position 12 whose last index has no vertex
    // among the eight.
    auto ib = MakeIndexBuffer(d, {0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4, 0, 1, 9});
    ASSERT_EQ(d.SetIndices(ib), Result::Ok);
    struct Case {
        // Added to each index before the check and may be negative; start counts positions in the
        // index buffer and is not affected by it.
        int32_t base;
        uint32_t start, prims;
        Result expected;
    } cases[] = {
        {0, 0, 4, Result::Ok},           // indices 0..7
        {4, 0, 2, Result::Ok},           // quad 0 moved onto vertices 4..7
        {5, 0, 2, Result::InvalidCall},  // index 3 + 5 = 8: past the last vertex
        {0, 12, 1, Result::InvalidCall}, // index 9 does not exist
        {0, 9, 3, Result::InvalidCall},  // 9 indices from 9: past the 15 the buffer has
        {-4, 6, 2, Result::Ok},          // 4..7 moved back onto 0..3
        {-5, 6, 2, Result::InvalidCall}, // would go below vertex 0
    };
    for (const Case& c : cases)
        EXPECT_EQ(d.DrawIndexedPrimitive(PrimitiveType::TriangleList, c.base, 0, 8, c.start, c.prims), c.expected)
            << c.base << " " << c.start << " " << c.prims;
    // The draws with bases 0, 4 and -4 that were accepted; the refused ones leave no trace in the
    // count.
    EXPECT_EQ(d.GetStats().drawCalls, 3u);
}

TEST(GpuDraws, ABaseVertexReachesVerticesPastTheSixteenBitRange)
{
    // The shared quad index buffer wraps at 65536; batches beyond use a base vertex.
    DrawSetup s(70000);
    Device& d = *s.device;
    std::vector<uint16_t> quads;
    // 2000 quads, quad k using vertices 4k to 4k + 3. The highest index is 7999, so the wrap does
    // not occur at this length, and it is the base vertex that leads past 65535.
    for (uint32_t k = 0; quads.size() < 6 * 2000; ++k)
        for (uint32_t i : {0u, 1u, 2u, 2u, 3u, 0u})
            quads.push_back(uint16_t((4 * k + i) % 65536));
    auto ib = MakeIndexBuffer(d, quads);
    ASSERT_EQ(d.SetIndices(ib), Result::Ok);
    // A thousand quads reach index 3999, and 65536 + 3999 is 69535, below the 70000 vertices.
    EXPECT_EQ(d.DrawIndexedPrimitive(PrimitiveType::TriangleList, 65536, 0, 4000, 0, 2 * 1000), Result::Ok);
    // 1117 quads from vertex 65536 would need vertex 70003.
    EXPECT_EQ(d.DrawIndexedPrimitive(PrimitiveType::TriangleList, 65536, 0, 4468, 0, 2 * 1117), Result::InvalidCall);
    // One quad fewer ends at index 4463, and 65536 + 4463 is 69999, the last vertex there is.
    EXPECT_EQ(d.DrawIndexedPrimitive(PrimitiveType::TriangleList, 65536, 0, 4464, 0, 2 * 1116), Result::Ok);
}

TEST(GpuDraws, RewrittenIndicesAreCheckedAgain)
{
    DrawSetup s(4);
    Device& d = *s.device;
    auto ib = MakeIndexBuffer(d, {0, 1, 2});
    ASSERT_EQ(d.SetIndices(ib), Result::Ok);
    // This draw has to succeed first: whatever the device remembers about the indices from it must
    // not outlive the write below.
    EXPECT_EQ(d.DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, 0, 4, 0, 1), Result::Ok);
    void* p = nullptr;
    // Byte offset 2 is the second index. It changes from 1 to 40, while there are four vertices.
    ASSERT_EQ(ib->Lock(2, 2, &p, 0), Result::Ok);
    const uint16_t far = 40;
    std::memcpy(p, &far, 2);
    ASSERT_EQ(ib->Unlock(), Result::Ok);
    EXPECT_EQ(d.DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, 0, 4, 0, 1), Result::InvalidCall);
}

TEST(GpuDraws, DrawsNeedASceneAStreamAFormatAndNoLocks)
{
    // From here on each step removes one obstacle and leaves the next, so a refusal has the cause
    // named beside it. The order of the calls is therefore part of the test.
    auto d = MakeNullDevice();
    const ColorVertex v[3] = {};
    auto vb = MakeVertexBuffer(*d, v, sizeof(v), 0x042);
    EXPECT_EQ(d->DrawPrimitive(PrimitiveType::TriangleList, 0, 1), Result::InvalidCall);  // no scene
    ASSERT_EQ(d->BeginScene(), Result::Ok);
    EXPECT_EQ(d->DrawPrimitive(PrimitiveType::TriangleList, 0, 1), Result::InvalidCall);  // no stream
    ASSERT_EQ(d->SetStreamSource(0, vb, 0, sizeof(ColorVertex)), Result::Ok);
    EXPECT_EQ(d->DrawPrimitive(PrimitiveType::TriangleList, 0, 1), Result::InvalidCall);  // no format
    ASSERT_EQ(d->SetFVF(0x044), Result::Ok);
    EXPECT_EQ(d->DrawPrimitive(PrimitiveType::TriangleList, 0, 1), Result::InvalidCall);  // transformed: not built in
    ASSERT_EQ(d->SetFVF(0x142), Result::Ok);
    EXPECT_EQ(d->DrawPrimitive(PrimitiveType::TriangleList, 0, 1), Result::InvalidCall);  // stride below 24
    ASSERT_EQ(d->SetFVF(0x042), Result::Ok);
    void* p = nullptr;
    ASSERT_EQ(vb->Lock(0, 0, &p, 0), Result::Ok);
    EXPECT_EQ(d->DrawPrimitive(PrimitiveType::TriangleList, 0, 1), Result::InvalidCall);  // locked
    ASSERT_EQ(vb->Unlock(), Result::Ok);
    std::shared_ptr<Texture> tex;
    ASSERT_EQ(d->CreateTexture(2, 2, 1, 0, Format::A8R8G8B8, Pool::Managed, tex), Result::Ok);
    // A later stage is used on purpose: a locked texture blocks the draw there too, and not just
    // in stage 0.
    ASSERT_EQ(d->SetTexture(3, tex), Result::Ok);
    LockedRect lr;
    ASSERT_EQ(tex->LockRect(0, lr, nullptr, 0), Result::Ok);
    EXPECT_EQ(d->DrawPrimitive(PrimitiveType::TriangleList, 0, 1), Result::InvalidCall);  // texture locked
    ASSERT_EQ(tex->UnlockRect(0), Result::Ok);
    EXPECT_EQ(d->DrawPrimitive(PrimitiveType::TriangleList, 0, 1), Result::Ok);
    EXPECT_EQ(d->DrawPrimitive(PrimitiveType::TriangleList, 0, 0), Result::Ok);  // nothing to draw
    // Of all the attempts, a single one counts. The draw of zero primitives succeeds without being
    // counted.
    EXPECT_EQ(d->GetStats().drawCalls, 1u);
}

TEST(GpuDraws, StatsCountPrimitivesAndTriangles)
{
    DrawSetup s(12);
    Device& d = *s.device;
    ASSERT_EQ(d.DrawPrimitive(PrimitiveType::TriangleList, 0, 4), Result::Ok);
    ASSERT_EQ(d.DrawPrimitive(PrimitiveType::TriangleStrip, 0, 10), Result::Ok);
    ASSERT_EQ(d.DrawPrimitive(PrimitiveType::LineList, 0, 6), Result::Ok);
    EXPECT_EQ(d.GetStats().drawCalls, 3u);
    // 4 + 10 + 6 primitives. The six lines are no triangles, which leaves 14 for the next check.
    EXPECT_EQ(d.GetStats().primitives, 20u);
    EXPECT_EQ(d.GetStats().triangles, 14u);
}

TEST(GpuDraws, RecordsKeepTheStateOfEachDraw)
{
    DrawSetup s(6);
    Device& d = *s.device;
    // Has to be switched on before the draws whose records are read below.
    d.SetDrawRecording(true);
    std::shared_ptr<Texture> tex;
    ASSERT_EQ(d.CreateTexture(2, 2, 1, 0, Format::A8R8G8B8, Pool::Managed, tex), Result::Ok);
    ASSERT_EQ(d.SetTexture(0, tex), Result::Ok);
    ASSERT_EQ(d.SetTextureStageState(0, StageState::ColorArg2, TexArg::Diffuse), Result::Ok);
    ASSERT_EQ(d.DrawPrimitive(PrimitiveType::TriangleList, 0, 1), Result::Ok);
    ASSERT_EQ(d.SetTexture(0, nullptr), Result::Ok);
    ASSERT_EQ(d.SetTextureStageState(0, StageState::ColorOp, TexOp::SelectArg2), Result::Ok);
    ASSERT_EQ(d.DrawPrimitive(PrimitiveType::TriangleList, 3, 1), Result::Ok);
    // Read after both draws, although the state changed between them, so a record must hold the
    // state as it was at its draw and not refer to the current one.
    const auto& r = d.GetDrawRecords();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].state.texture[0], tex.get());
    // The test had not set this operation before the first draw, so this is the device's starting
    // value for stage 0.
    EXPECT_EQ(r[0].state.Get(0, StageState::ColorOp), TexOp::Modulate);
    EXPECT_EQ(r[0].state.Get(0, StageState::ColorArg2), TexArg::Diffuse);
    EXPECT_EQ(r[1].state.texture[0], nullptr);
    EXPECT_EQ(r[1].state.Get(0, StageState::ColorOp), TexOp::SelectArg2);
    EXPECT_EQ(r[1].call.startVertex, 3u);
    // One triangle is three vertices, starting at vertex 3.
    EXPECT_EQ(r[1].call.elementCount, 3u);
}

// ---- Textures

TEST(GpuTextures, LockGivesPitchAndRectangleOrigin)
{
    auto d = MakeNullDevice();
    struct Case {
        Format format;
        // Ten pixels times the bytes of one pixel. R8G8B8 gives 30, so rows are not padded to a
        // multiple of four.
        uint32_t pitch;
    } cases[] = {{Format::A8R8G8B8, 40}, {Format::X8R8G8B8, 40}, {Format::R8G8B8, 30}, {Format::R5G6B5, 20},
                 {Format::A1R5G5B5, 20}, {Format::A4R4G4B4, 20}};
    for (const Case& c : cases) {
        std::shared_ptr<Texture> t;
        ASSERT_EQ(d->CreateTexture(10, 6, 1, 0, c.format, Pool::Managed, t), Result::Ok);
        LockedRect whole, part;
        ASSERT_EQ(t->LockRect(0, whole, nullptr, 0), Result::Ok);
        EXPECT_EQ(whole.pitch, int32_t(c.pitch)) << FormatName(c.format);
        // Unlike buffers, a texture level cannot be locked again while it is locked.
        EXPECT_EQ(t->LockRect(0, part, nullptr, 0), Result::InvalidCall) << "locked twice";
        ASSERT_EQ(t->UnlockRect(0), Result::Ok);
        // Left 3, top 2. For A8R8G8B8 the pointer has to lie 2 * 40 + 3 * 4 = 92 bytes after the
        // start. whole.bits is used here as an address to compare with, after its own unlock.
        const Rect r{3, 2, 5, 6};
        ASSERT_EQ(t->LockRect(0, part, &r, 0), Result::Ok);
        EXPECT_EQ(static_cast<uint8_t*>(part.bits),
                  static_cast<uint8_t*>(whole.bits) + 2 * c.pitch + 3 * FormatPixelSize(c.format));
        ASSERT_EQ(t->UnlockRect(0), Result::Ok);
        EXPECT_EQ(t->UnlockRect(0), Result::InvalidCall);
    }
}

TEST(GpuTextures, BadRectanglesAndLevelsAreRefused)
{
    auto d = MakeNullDevice();
    std::shared_ptr<Texture> t;
    ASSERT_EQ(d->CreateTexture(8, 8, 1, 0, Format::A8R8G8B8, Pool::Managed, t), Result::Ok);
    LockedRect lr;
    // In order: past the right edge, starting left of the texture, without width, and with left
    // and right exchanged.
    const Rect bad[] = {{0, 0, 9, 8}, {-1, 0, 4, 4}, {4, 4, 4, 6}, {5, 2, 3, 6}};
    for (const Rect& r : bad)
        EXPECT_EQ(t->LockRect(0, lr, &r, 0), Result::InvalidCall) << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    // The texture was made with one level, so level 1 does not exist, for locking or for its
    // description.
    EXPECT_EQ(t->LockRect(1, lr, nullptr, 0), Result::InvalidCall);
    // None of the refused locks may leave the texture locked.
    EXPECT_FALSE(t->IsLocked());
    SurfaceDesc desc;
    EXPECT_EQ(t->GetLevelDesc(1, desc), Result::InvalidCall);
}

TEST(GpuTextures, CreationRules)
{
    auto d = MakeNullDevice();
    std::shared_ptr<Texture> t;
    EXPECT_EQ(d->CreateTexture(0, 8, 1, 0, Format::A8R8G8B8, Pool::Managed, t), Result::InvalidCall);
    EXPECT_EQ(d->CreateTexture(8, 8, 2, 0, Format::A8R8G8B8, Pool::Managed, t), Result::InvalidCall);
    EXPECT_EQ(d->CreateTexture(8, 8, 1, 0, Format::D24S8, Pool::Managed, t), Result::InvalidCall);
    EXPECT_EQ(d->CreateTexture(8, 8, 1, UsageRenderTarget, Format::A8R8G8B8, Pool::Managed, t), Result::InvalidCall);
    // Too large a side is reported as lack of memory, as with the oversized vertex buffer, and not
    // as a wrong argument.
    EXPECT_EQ(d->CreateTexture(16384, 8, 1, 0, Format::A8R8G8B8, Pool::Managed, t), Result::OutOfMemory);
    // Render targets were refused for the managed pool above and are accepted in the default pool.
    // A level count of 0 is allowed here too.
    EXPECT_EQ(d->CreateTexture(8, 8, 0, UsageRenderTarget, Format::X8R8G8B8, Pool::Default, t), Result::Ok);
    EXPECT_TRUE(t->IsRenderTarget());
    LockedRect lr;
    EXPECT_EQ(t->LockRect(0, lr, nullptr, 0), Result::InvalidCall);  // targets live on the GPU only
    std::shared_ptr<Surface> s1, s2;
    ASSERT_EQ(t->GetSurfaceLevel(0, s1), Result::Ok);
    ASSERT_EQ(t->GetSurfaceLevel(0, s2), Result::Ok);
    // Both requests give the same surface object, so surfaces can be compared by pointer.
    EXPECT_EQ(s1, s2);
    EXPECT_EQ(s1->GetContainer(), t);
    EXPECT_EQ(s1->GetDesc().format, Format::X8R8G8B8);
}

TEST(GpuTextures, ASurfaceKeepsItsTextureAlive)
{
    auto d = MakeNullDevice();
    std::shared_ptr<Surface> s;
    {
        // The inner scope drops the test's own reference to the texture, so the surface has to
        // keep it alive.
        std::shared_ptr<Texture> t;
        ASSERT_EQ(d->CreateTexture(8, 8, 1, UsageRenderTarget, Format::A8R8G8B8, Pool::Default, t), Result::Ok);
        ASSERT_EQ(t->GetSurfaceLevel(0, s), Result::Ok);
    }
    ASSERT_NE(s->GetContainer(), nullptr);
    EXPECT_EQ(d->SetRenderTarget(0, s), Result::Ok);
}

// In a child process set up as the program is: the storage of 16 pictures of
// 1024 x 1024 made and written on another thread (as a room's are, on the
// loader's) leaves the process when they go on the main thread, rather than
// staying resident in that thread's heap for good.
TEST(GpuTextures, ALargePicturesStorageLeavesTheProcessWithIt)
{
    if (RQX_SANITIZER_ALLOCATOR)
        GTEST_SKIP() << "a sanitizer's allocator keeps its own heap";
    // The child judges itself and reports through its exit code, since its memory cannot be
    // measured from here afterwards. The pictures take 16 * 1024 * 1024 * 4 = 67,108,864 bytes,
    // and the child exits with 0 when more than nine tenths of that, about 60.4 million bytes,
    // have left.
    EXPECT_EXIT(
        {
            platform::PrepareHeap();
            auto d = MakeNullDevice();
            constexpr uint32_t kSide = 1024;
            std::vector<std::shared_ptr<Texture>> pictures(16);
            bool made = true;
            std::thread([&] {
                for (std::shared_ptr<Texture>& t : pictures) {
                    LockedRect locked;
                    // The lock is tried only on a texture that was created. Any failure leaves
                    // made false, which ends the loop and turns the exit code into 1.
                    made &= d->CreateTexture(kSide, kSide, 1, 0, Format::A8R8G8B8, Pool::Managed, t) == Result::Ok &&
                            t->LockRect(0, locked, nullptr, 0) == Result::Ok;
                    if (!made)
                        return;
                    // Memory that was never touched may not count as resident, so all rows are
                    // written. They are found through the pitch, which need not equal the row's
                    // own bytes.
                    for (uint32_t y = 0; y < kSide; ++y)
                        std::memset(static_cast<uint8_t*>(locked.bits) + size_t(y) * uint32_t(locked.pitch), 0x5A,
                                    kSide * 4);
                    t->UnlockRect(0);
                }
            }).join();
            const double held = ResidentBytes();
            pictures.clear();
            const double left = ResidentBytes();
            std::fprintf(stderr, "pictures made: %.1f MB resident, gone: %.1f MB\n", held / 1e6, left / 1e6);
            std::_Exit(made && held - left > 0.9 * 16 * kSide * kSide * 4 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

struct PixelCase {
    Format format;
    uint32_t argb;
    // In memory order, lowest address first; as many as the format has per pixel.
    std::vector<uint8_t> bytes;
    // Can differ from argb: narrow formats lose bits, and a format without alpha reads back as
    // opaque.
    uint32_t readBack;
};

TEST(GpuPixels, PackAndUnpackEachFormat)
{
    // For A4R4G4B4, 0x80FF8040 becomes the four digits 8, F, 8 and 4. The pixel 0x8F84 is stored
    // low byte first as 84, 8F, and reading repeats each digit, giving 0x88FF8844.
    const PixelCase cases[] = {
        {Format::A8R8G8B8, 0x80112233u, {0x33, 0x22, 0x11, 0x80}, 0x80112233u},
        {Format::X8R8G8B8, 0x00112233u, {0x33, 0x22, 0x11, 0xFF}, 0xFF112233u},
        {Format::R8G8B8, 0x00112233u, {0x33, 0x22, 0x11}, 0xFF112233u},
        {Format::R5G6B5, 0xFFFF0000u, {0x00, 0xF8}, 0xFFFF0000u},
        {Format::R5G6B5, 0xFF00FF00u, {0xE0, 0x07}, 0xFF00FF00u},
        {Format::A1R5G5B5, 0x7F0000FFu, {0x1F, 0x00}, 0x000000FFu},  // alpha below half: off
        {Format::A1R5G5B5, 0x80FF0000u, {0x00, 0xFC}, 0xFFFF0000u},
        {Format::X1R5G5B5, 0x000000FFu, {0x1F, 0x80}, 0xFF0000FFu},
        {Format::A4R4G4B4, 0x80FF8040u, {0x84, 0x8F}, 0x88FF8844u},
        {Format::X4R4G4B4, 0x00FFFFFFu, {0xFF, 0xFF}, 0xFFFFFFFFu},
    };
    for (const PixelCase& c : cases) {
        uint8_t buf[4] = {};
        ASSERT_TRUE(PackPixel(c.argb, c.format, buf)) << FormatName(c.format);
        for (size_t i = 0; i < c.bytes.size(); ++i)
            EXPECT_EQ(buf[i], c.bytes[i]) << FormatName(c.format) << " byte " << i;
        uint32_t back = 0;
        ASSERT_TRUE(UnpackPixel(buf, c.format, back));
        EXPECT_EQ(back, c.readBack) << FormatName(c.format) << std::hex << " " << back;
    }
    uint8_t buf[4];
    uint32_t v;
    // A depth format and an unknown one have no colour to convert, so both directions return
    // false.
    EXPECT_FALSE(PackPixel(0, Format::D24S8, buf));
    EXPECT_FALSE(UnpackPixel(buf, Format::Unknown, v));
}

TEST(GpuPixels, NextPowerOfTwo)
{
    // A power of two stays as it is and 0 gives 1. Above 0x80000000 the next power no longer fits
    // in 32 bits and the result is 0, which a caller has to expect.
    const uint32_t cases[][2] = {{0, 1},     {1, 1},     {2, 2},           {3, 4},         {255, 256},
                                 {256, 256}, {300, 512}, {200, 256},       {0x80000000u, 0x80000000u},
                                 {0x80000001u, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(NextPowerOfTwo(c[0]), c[1]) << c[0];
}

TEST(GpuPixels, APictureSitsTopLeftInAPowerOfTwoTexture)
{
    auto d = MakeNullDevice();
    Image img(300, 200);
    // y stays below 200 and so fits in the low byte, and x begins above it; the two cannot mix.
    for (uint32_t y = 0; y < 200; ++y)
        for (uint32_t x = 0; x < 300; ++x)
            img.At(x, y) = 0xFF000000u | (x << 8) | y;  // a different colour at every pixel
    std::shared_ptr<Texture> t;
    ASSERT_EQ(CreateTextureFromImage(*d, img, Format::A8R8G8B8, Pool::Managed, t), Result::Ok);
    // The sides are rounded up separately, 300 to 512 and 200 to 256, so the texture need not be
    // square.
    EXPECT_EQ(t->GetDesc().width, 512u);
    EXPECT_EQ(t->GetDesc().height, 256u);
    std::shared_ptr<Surface> s;
    ASSERT_EQ(t->GetSurfaceLevel(0, s), Result::Ok);
    Image back;
    ASSERT_EQ(d->ReadSurface(*s, back), Result::Ok);
    ASSERT_EQ(back.width, 512u);
    EXPECT_EQ(back.At(0, 0), img.At(0, 0));
    // Column 299 and row 199 are the last of the picture; the zeros checked below begin right
    // after them.
    EXPECT_EQ(back.At(299, 0), img.At(299, 0));
    EXPECT_EQ(back.At(17, 199), img.At(17, 199));
    EXPECT_EQ(back.At(300, 0), 0u);  // transparent black beside
    EXPECT_EQ(back.At(0, 200), 0u);  // and below the picture
    EXPECT_EQ(back.At(511, 255), 0u);

    Image empty;
    EXPECT_EQ(CreateTextureFromImage(*d, empty, Format::A8R8G8B8, Pool::Managed, t), Result::InvalidCall);
    Image lying(4, 4);
    lying.pixels.resize(3);  // fewer pixels than its size says
    EXPECT_EQ(CreateTextureFromImage(*d, lying, Format::A8R8G8B8, Pool::Managed, t), Result::InvalidCall);
    // Pixels and size agree here, so it is the size that is refused. 9000 rounds up to 16384, a
    // side that CreationRules also sees refused.
    Image huge;
    huge.width = 9000;
    huge.height = 1;
    huge.pixels.resize(9000);
    EXPECT_EQ(CreateTextureFromImage(*d, huge, Format::A8R8G8B8, Pool::Managed, t), Result::OutOfMemory);
}

// The converting formats: every picture pixel packed, and the edges filled
// with packed transparent black, which formats without alpha make opaque.
TEST(GpuPixels, ConvertedPicturesArePaddedWithPackedBlack)
{
    auto d = MakeNullDevice();
    // Three columns become four while two rows stay two, so there is padding on the right and none
    // below.
    Image img(3, 2);
    // The alpha values lie on both sides of one half, so the format with a single alpha bit gets
    // both states.
    const uint32_t colours[6] = {0x80FF0000u, 0xFF00FF00u, 0x000000FFu, 0xFFFFFFFFu, 0x40102030u, 0xC0808080u};
    for (uint32_t i = 0; i < 6; ++i)
        img.pixels[i] = colours[i];
    for (Format f : {Format::X8R8G8B8, Format::R8G8B8, Format::R5G6B5, Format::A1R5G5B5, Format::X1R5G5B5,
                     Format::A4R4G4B4}) {
        std::shared_ptr<Texture> t;
        ASSERT_EQ(CreateTextureFromImage(*d, img, f, Pool::Managed, t), Result::Ok) << FormatName(f);
        ASSERT_EQ(t->GetDesc().width, 4u);
        ASSERT_EQ(t->GetDesc().height, 2u);
        LockedRect lr;
        ASSERT_EQ(t->LockRect(0, lr, nullptr, LockReadOnly), Result::Ok);
        const uint32_t px = FormatPixelSize(f);
        for (uint32_t y = 0; y < 2; ++y)
            for (uint32_t x = 0; x < 4; ++x) {
                uint8_t want[4] = {};
                // The expected bytes come from PackPixel itself, which PackAndUnpackEachFormat
                // checks against literal bytes. What is tested here is the place of each pixel and
                // the padding.
                PackPixel(x < 3 ? img.At(x, y) : 0u, f, want);
                const uint8_t* got = static_cast<const uint8_t*>(lr.bits) + size_t(y) * lr.pitch + size_t(x) * px;
                // Compares just the bytes the format has; the rest of want is unused for the
                // narrow formats.
                EXPECT_EQ(std::memcmp(got, want, px), 0) << FormatName(f) << " at " << x << "," << y;
            }
        t->UnlockRect(0);
    }
    uint8_t opaque[4] = {};
    // The loop would also agree with a wrong padding value if PackPixel produced it, so the value
    // is checked directly.
    PackPixel(0u, Format::X8R8G8B8, opaque);
    EXPECT_EQ(opaque[3], 0xFF);  // the padding of a format without alpha is opaque black
}

}  // namespace
