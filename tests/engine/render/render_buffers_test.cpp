// Device objects on the CPU-only device: the graphics-object list, vertex,
// index and stencil buffers, their growth and lock rules, and what a device
// loss and reset do to them (also from other threads).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "engine/render/cGraphics.h"
#include "engine/render/cIndexBuffer.h"
#include "engine/render/cStencilBuffer.h"
#include "engine/render/cVertexBuffer.h"
#include "platform/gpu/GpuResources.h"
#include "render_support.h"

namespace {

using namespace rendertest;

// Each test of this fixture starts with a windowed 1024 x 768 device from SetUp, so buffers can be
// made at once. Vertices builds data in which a vertex carries its own number, the buffers take it
// through SetData, Append, Create or Write, and Contents reads the used part back from the device
// for the byte comparison in Same. The graphics-object list is shared by the whole process and
// works without a device, so its own tests use plain TEST, and counts are compared with one taken
// at the test's start.
class RenderBuffers : public GraphicsTest {
protected:
    void SetUp() override { CreateDevice(Windowed(1024, 768)); }

    // The number of a vertex is in its position and in the low bits of its colour, so a misplaced
    // vertex shows at once. Vertices(2, 4) gives the colours 0xFF000004 and 0xFF000005, exactly
    // the last two vertices of Vertices(6), which lets a test compare appended pieces with one
    // run.
    static std::vector<ColorVertex> Vertices(uint32_t n, uint32_t first = 0)
    {
        std::vector<ColorVertex> v(n);
        for (uint32_t i = 0; i < n; ++i)
            v[i] = ColorVertex{float(first + i), float(2 * (first + i)), 0.5f, 0xFF000000u | (first + i)};
        return v;
    }
    // Reads as many vertices as the buffer says are used, not its capacity. With a count but no
    // device buffer the result still has that many value-initialised vertices, so its size alone
    // does not prove that a buffer exists.
    static std::vector<ColorVertex> Contents(const cVertexBuffer& vb)
    {
        std::vector<ColorVertex> v(vb.GetCount());
        if (!vb.GetBuffer() || v.empty())
            return v;
        EXPECT_EQ(vb.GetBuffer()->ReadData(0, uint32_t(v.size() * sizeof(ColorVertex)), v.data()), Result::Ok);
        return v;
    }
    // The sizes are compared first, so memcmp never reads past the shorter vector. Comparing bytes
    // works because a ColorVertex is 16 bytes of plain data.
    static bool Same(const std::vector<ColorVertex>& a, const std::vector<ColorVertex>& b)
    {
        return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(ColorVertex)) == 0;
    }
};

// ---- The list

// Built before every ordinary static object (so destroyed after all of them,
// the graphics-object list included), the way a device object in a
// process-wide list can outlive the list at exit.
struct LateObject : cDirectXGraphicsObject {
    // Runs during static destruction, after the test results are in, so a failure can be reported
    // only through the exit code. _Exit ends the process on the spot without running the remaining
    // destructors.
    ~LateObject() override
    {
        // Without this, a run that filters out or skips the test below would make checks on an
        // object that was never listed.
        if (!listed)
            return;
        if (!cGraphicsObjectList::IsGone())
            std::_Exit(3); // the list should be gone by now
        // Both calls must answer from the knowledge that the list is gone: nothing removed,
        // nothing counted.
        if (cGraphicsObjectList::Remove(this) || cGraphicsObjectList::Count() != 0)
            std::_Exit(4); // a destroyed list was read
    }
    bool listed = false;
};
// Lower priorities are constructed earlier and destroyed later; 101 is the first value that GCC
// leaves to programs, as 0 to 100 are reserved.
LateObject g_lateObject __attribute__((init_priority(101)));

TEST(RenderObjectList, AnObjectDestroyedAfterTheListAtExitLeavesItAlone)
{
#ifdef RQX_SHARED_MODULES
    // A shared library's statics outlive every static object of the program.
    GTEST_SKIP() << "the list cannot die before a program's object here";
#endif
    // ASSERT leaves the test on failure, so the flag below is set only for an object that really
    // is in the list.
    ASSERT_TRUE(cGraphicsObjectList::Add(&g_lateObject));
    g_lateObject.listed = true;
    // The checks run in the object's destructor at exit; a failure there is
    // this process's exit code (and, under ASan, a use-after-free report).
}

// The refused third call must also leave the order alone: the list still holds the first pointer,
// then the second.
TEST(RenderObjectList, PushBackUniqueAddsOnce)
{
    int a = 1, b = 2;
    std::list<int*> list;
    EXPECT_TRUE(PushBackUnique(list, &a));
    EXPECT_TRUE(PushBackUnique(list, &b));
    EXPECT_FALSE(PushBackUnique(list, &a));
    EXPECT_EQ(list, (std::list<int*>{&a, &b}));
}

TEST(RenderObjectList, ObjectsLeaveWhenDestroyed)
{
    std::vector<std::string> journal;
    // A baseline instead of zero, because the exit-time test may have left its object in the list.
    const size_t before = cGraphicsObjectList::Count();
    {
        JournalObject a("a", journal);
        // The JournalObject's construction has already listed it, so a further Add is refused and
        // the count rises by one, not two.
        EXPECT_FALSE(cGraphicsObjectList::Add(&a)) << "never listed twice";
        EXPECT_TRUE(cGraphicsObjectList::Contains(&a));
        EXPECT_EQ(cGraphicsObjectList::Count(), before + 1);
    }
    EXPECT_EQ(cGraphicsObjectList::Count(), before);
    // A plain cDirectXGraphicsObject does not list itself; Remove then reports false instead of
    // failing.
    cDirectXGraphicsObject plain;
    EXPECT_FALSE(cGraphicsObjectList::Remove(&plain)) << "an object that was never listed";
}

// The walk tells all members of the loss before any is told of the reset, in the order they were
// listed. The journal shows this as two full passes, not as a lost and reset pair for each object.
TEST(RenderObjectList, WalksWithoutADeviceReachEveryMemberInOrder)
{
    std::vector<std::string> journal;
    JournalObject a("a", journal);
    JournalObject b("b", journal);
    {
        cGraphicsObjectList::Walk walk;
        walk.LostDevice();
        walk.ResetDevice();
    }
    EXPECT_EQ(journal, (std::vector<std::string>{"a lost", "b lost", "a reset", "b reset"}));
}

// ---- Vertex buffers

TEST_F(RenderBuffers, FormatGivesStrideWithoutABuffer)
{
    cVertexBuffer vb(kTexFvf);
    // The stride comes from the format alone: 12 bytes of position, 4 of diffuse colour and 8 for
    // one pair of texture coordinates make 24.
    EXPECT_EQ(vb.GetStride(), 24u);
    EXPECT_EQ(vb.GetFVF(), kTexFvf);
    EXPECT_FALSE(vb.HasBuffer());
    EXPECT_EQ(vb.GetCapacity(), 0u);
    cVertexBuffer empty;
    EXPECT_EQ(empty.GetStride(), 0u);
    EXPECT_EQ(empty.GetFVF(), 0u);
    EXPECT_FALSE(empty.IsDynamic());
}

// One step of a sequence: the expected capacity depends on what the steps before it left behind,
// so the order of the table matters.
struct ResizeStep {
    uint32_t to;
    uint32_t capacity;
};

// A resize past the capacity makes room for n + n / 10 + 2 vertices in integer arithmetic: 100
// gives 100 + 10 + 2 = 112, 113 gives 113 + 11 + 2 = 126 and 127 gives 141. A count that fits,
// such as 112 or 0, changes the count and leaves the capacity.
TEST_F(RenderBuffers, ResizeGrowsByATenthAndTwo)
{
    cVertexBuffer vb(kColorFvf);
    const ResizeStep steps[] = {{100, 112}, {112, 112}, {113, 126}, {50, 126}, {0, 126}, {126, 126}, {127, 141}};
    for (const ResizeStep& s : steps) {
        SCOPED_TRACE(s.to);
        vb.Resize(s.to);
        EXPECT_EQ(vb.GetCount(), s.to);
        EXPECT_EQ(vb.GetCapacity(), s.capacity);
        EXPECT_TRUE(vb.HasBuffer());
        // The length is in bytes and covers the whole capacity, at 16 bytes for each vertex.
        EXPECT_EQ(vb.GetBuffer()->GetLength(), s.capacity * 16);
    }
}

// Three vertices get a capacity of 3 + 0 + 2 = 5. Four still fit, six do not and lead to 6 + 0 + 2
// = 8 in a new buffer, so a caller that grows a buffer has to fill it again.
TEST_F(RenderBuffers, GrowthStartsWithAnEmptyBuffer)
{
    cVertexBuffer vb(kColorFvf);
    const auto first = Vertices(3);
    ASSERT_TRUE(vb.SetData(first.data(), 3));
    ASSERT_EQ(vb.GetCapacity(), 5u);
    // Holding this reference keeps the old buffer alive, so the new one cannot get the same
    // address and the comparison below means something.
    auto old = vb.GetBuffer();
    vb.Resize(4);
    EXPECT_EQ(vb.GetBuffer(), old) << "room left: same buffer";
    vb.Resize(6);
    EXPECT_NE(vb.GetBuffer(), old) << "grown: a new buffer";
    EXPECT_EQ(vb.GetCapacity(), 8u);
    ColorVertex zero{};
    // The vector returned by Contents lives until the end of the full expression, long enough for
    // memcmp to read its first element.
    EXPECT_EQ(std::memcmp(&Contents(vb)[0], &zero, sizeof zero), 0) << "contents are not carried over";
}

// The sizes are chosen so that Append just fits: four vertices get a capacity of 4 + 0 + 2 = 6,
// and two more fill it. One vertex more would grow the buffer and lose the first four.
TEST_F(RenderBuffers, AppendAddsAfterTheUsedRangeAndSetDataStartsOver)
{
    cVertexBuffer vb(kColorFvf);
    const auto a = Vertices(4);
    const auto b = Vertices(2, 4);
    ASSERT_TRUE(vb.SetData(a.data(), 4));
    ASSERT_EQ(vb.GetCapacity(), 6u);
    ASSERT_TRUE(vb.Append(b.data(), 2)); // fits: no growth, the first four stay
    EXPECT_EQ(vb.GetCount(), 6u);
    EXPECT_EQ(vb.GetCapacity(), 6u);
    EXPECT_TRUE(Same(Contents(vb), Vertices(6)));

    ASSERT_TRUE(vb.SetData(b.data(), 2));
    EXPECT_EQ(vb.GetCount(), 2u);
    EXPECT_EQ(vb.GetCapacity(), 6u) << "capacities never shrink by themselves";
    EXPECT_TRUE(Same(Contents(vb), b));
}

// Create leaves no spare room, unlike SetData, and replaces the buffer even when the old one would
// be large enough. The Append after it needs 3 + 2 = 5 vertices where 3 fit, so the usual growth
// applies and gives 5 + 0 + 2 = 7.
TEST_F(RenderBuffers, CreateMakesABufferOfExactlyTheVerticesGiven)
{
    cVertexBuffer vb(kColorFvf);
    const auto a = Vertices(5);
    ASSERT_TRUE(vb.Create(a.data(), 5));
    EXPECT_EQ(vb.GetCount(), 5u);
    EXPECT_EQ(vb.GetCapacity(), 5u);
    EXPECT_EQ(vb.GetBuffer()->GetLength(), 5u * sizeof(ColorVertex));
    EXPECT_TRUE(Same(Contents(vb), a));
    const auto first = vb.GetBuffer();
    const auto b = Vertices(3, 7);
    ASSERT_TRUE(vb.Create(b.data(), 3));  // always a new buffer
    EXPECT_NE(vb.GetBuffer(), first);
    EXPECT_EQ(vb.GetCapacity(), 3u);
    EXPECT_TRUE(Same(Contents(vb), b));
    ASSERT_TRUE(vb.Append(a.data(), 2));  // grows as usual, keeping nothing
    EXPECT_EQ(vb.GetCapacity(), cVertexBuffer::GrownCapacity(5));
    // Creating from nothing counts as success, and it releases the buffer instead of keeping an
    // empty one.
    EXPECT_TRUE(vb.Create(nullptr, 0));
    EXPECT_FALSE(vb.HasBuffer());
    EXPECT_EQ(vb.GetCount(), 0u);
}

// Appending zero vertices succeeds even with a null pointer and leaves count, capacity and buffer
// as they were. The failing Unlock at the end shows that no lock was left open.
TEST_F(RenderBuffers, AppendOfNothingLocksNothing)
{
    cVertexBuffer vb(kColorFvf);
    const auto a = Vertices(4);
    ASSERT_TRUE(vb.SetData(a.data(), 4));
    auto buffer = vb.GetBuffer();
    const uint32_t capacity = vb.GetCapacity();
    EXPECT_TRUE(vb.Append(nullptr, 0));
    EXPECT_EQ(vb.GetCount(), 4u);
    EXPECT_EQ(vb.GetCapacity(), capacity);
    EXPECT_EQ(vb.GetBuffer(), buffer);
    EXPECT_FALSE(buffer->IsLocked());
    EXPECT_FALSE(vb.Unlock()) << "nothing was locked";
}

// Write starts at vertex 0 and never changes the count. Five vertices are offered and the capacity
// is 3 + 0 + 2 = 5, yet three are written, because the limit is the used count and not the room.
TEST_F(RenderBuffers, WriteOverwritesOnlyTheUsedVertices)
{
    cVertexBuffer vb(kColorFvf);
    ASSERT_TRUE(vb.SetData(Vertices(3).data(), 3));
    const auto fresh = Vertices(5, 100);
    ASSERT_TRUE(vb.Write(fresh.data(), 5));
    EXPECT_EQ(vb.GetCount(), 3u);
    EXPECT_EQ(vb.GetCapacity(), 5u);
    EXPECT_TRUE(Same(Contents(vb), std::vector<ColorVertex>(fresh.begin(), fresh.begin() + 3)));
    ASSERT_TRUE(vb.Write(Vertices(1, 7).data(), 1));
    // The one-vertex write replaces vertex 0 alone; vertex 1 keeps number 101 from the write
    // before.
    EXPECT_EQ(Contents(vb)[0].color, 0xFF000007u);
    EXPECT_EQ(Contents(vb)[1].color, fresh[1].color);
}

TEST_F(RenderBuffers, SameFormatKeepsTheBufferAnotherDropsIt)
{
    cVertexBuffer vb(kColorFvf);
    ASSERT_TRUE(vb.SetData(Vertices(3).data(), 3));
    auto buffer = vb.GetBuffer();
    vb.SetFVF(kColorFvf);
    EXPECT_EQ(vb.GetBuffer(), buffer);
    EXPECT_EQ(vb.GetCount(), 3u);
    // The used vertices were laid out in steps of 16 bytes and the new format has steps of 24, so
    // count, capacity and buffer all go.
    vb.SetFVF(kTexFvf);
    EXPECT_EQ(vb.GetCount(), 0u);
    EXPECT_EQ(vb.GetCapacity(), 0u);
    EXPECT_FALSE(vb.HasBuffer());
    EXPECT_EQ(vb.GetStride(), 24u);
}

// The first two fields are the arguments of Lock, where n = 0 asks for everything from first to
// the end of the used vertices. The last is how many vertices may be written after cutting.
struct LockCase {
    uint32_t first, n;
    int offsetVertices; // -1: null
    uint32_t lockedVertices;
};

// The limit is the count of 10, not the capacity of 10 + 1 + 2 = 13. Asking for 5 from vertex 8
// leaves 10 - 8 = 2, and asking from vertex 10 gives null although the buffer has room there.
TEST_F(RenderBuffers, LockRangesAreCutToTheUsedVertices)
{
    cVertexBuffer vb(kColorFvf);
    ASSERT_TRUE(vb.SetData(Vertices(10).data(), 10));
    const LockCase cases[] = {
        {0, 0, 0, 10}, {0, 4, 0, 4}, {8, 5, 8, 2}, {9, 0, 9, 1}, {10, 1, -1, 0}, {11, 0, -1, 0}, {3, 7, 3, 7},
    };
    for (const LockCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + "," + std::to_string(c.n));
        auto* p = static_cast<ColorVertex*>(vb.Lock(c.first, c.n, true));
        // A refused lock leaves nothing to unlock, so the case ends here.
        if (c.offsetVertices < 0) {
            EXPECT_EQ(p, nullptr);
            continue;
        }
        ASSERT_NE(p, nullptr);
        // The colour at the returned pointer holds the vertex number and so shows where the locked
        // range begins.
        EXPECT_EQ(p->color, 0xFF000000u | uint32_t(c.offsetVertices));
        // Writing the whole locked range stays inside the buffer (ASan).
        std::memset(p, 0x5A, c.lockedVertices * sizeof(ColorVertex));
        EXPECT_TRUE(vb.Unlock());
        // The memset above wiped the vertex numbers that the next case checks.
        ASSERT_TRUE(vb.SetData(Vertices(10).data(), 10));
    }
}

// OnLostDevice drops the buffer while a lock is open, but the caller may still be writing through
// its pointer. The locked memory therefore has to last until Unlock, which still succeeds. The
// count survives too, and OnResetDevice makes the buffer again.
TEST_F(RenderBuffers, LockPointerOutlivesALossUntilUnlock)
{
    cVertexBuffer vb(kColorFvf);
    vb.SetDynamic(true);
    ASSERT_TRUE(vb.SetData(Vertices(4).data(), 4));
    auto* p = static_cast<ColorVertex*>(vb.Lock(0, 0, false));
    ASSERT_NE(p, nullptr);
    vb.OnLostDevice();
    EXPECT_FALSE(vb.HasBuffer());
    p[3].color = 1; // still the locked memory (ASan)
    EXPECT_TRUE(vb.Unlock());
    vb.OnResetDevice();
    EXPECT_TRUE(vb.HasBuffer());
    EXPECT_EQ(vb.GetCount(), 4u);
}

struct ElementCase {
    uint32_t fvf;
    uint32_t element;
    uint32_t offset;
};

// Offsets add up the parts in front of an element: position 12, normal 12, diffuse 4, each texture
// pair 8. The full format thus gives 0, 12, 24, 28 and 36. An element that the format lacks still
// gets a number: a normal in kTexFvf gives 16, the same as its texture coordinates.
TEST_F(RenderBuffers, ElementOffsetsFollowTheFormat)
{
    // FvfTex2 stands for two sets of coordinates, so this format answers for FvfTex1 at 28 as well
    // as for FvfTex2 at 36.
    const uint32_t full = FvfXyz | FvfNormal | FvfDiffuse | FvfTex2;
    const ElementCase cases[] = {
        {full, FvfXyz, 0},          {full, FvfNormal, 12},        {full, FvfDiffuse, 24},
        {full, FvfTex1, 28},        {full, FvfTex2, 36},          {kTexFvf, FvfDiffuse, 12},
        {kTexFvf, FvfTex1, 16},     {kTexFvf, FvfNormal, 16},     {FvfXyz | FvfTex1, FvfTex1, 12},
        {FvfXyz | FvfNormal, FvfDiffuse, 24}, {FvfXyz | FvfNormal | FvfTex1, FvfTex1, 24},
        {FvfNormal | FvfDiffuse, FvfDiffuse, 12},
    };
    for (const ElementCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.fvf) + "/" + std::to_string(c.element));
        cVertexBuffer vb(c.fvf);
        EXPECT_EQ(vb.GetElementOffset(c.element), c.offset);
    }
}

// Default-pool resources must be released before a Direct3D device can be reset, while managed
// ones survive it. That is why a buffer is in the list exactly while it is dynamic, and why
// switching either way releases the buffer and clears the count.
TEST_F(RenderBuffers, DynamicBuffersLiveInTheDefaultPoolAndTheList)
{
    cVertexBuffer vb(kColorFvf);
    ASSERT_TRUE(vb.SetData(Vertices(4).data(), 4));
    EXPECT_EQ(vb.GetBuffer()->GetPool(), Pool::Managed);
    EXPECT_EQ(vb.GetBuffer()->GetUsage() & UsageWriteOnly, uint32_t(UsageWriteOnly));
    EXPECT_FALSE(cGraphicsObjectList::Contains(&vb));

    vb.SetDynamic(true);
    EXPECT_TRUE(cGraphicsObjectList::Contains(&vb));
    EXPECT_FALSE(vb.HasBuffer()) << "switching releases the buffer";
    EXPECT_EQ(vb.GetCount(), 0u);
    ASSERT_TRUE(vb.SetData(Vertices(4).data(), 4));
    EXPECT_EQ(vb.GetBuffer()->GetPool(), Pool::Default);
    EXPECT_EQ(vb.GetBuffer()->GetUsage() & UsageDynamic, uint32_t(UsageDynamic));

    vb.SetDynamic(true);
    EXPECT_EQ(vb.GetCount(), 4u) << "no change, nothing released";
    vb.SetDynamic(false);
    EXPECT_FALSE(cGraphicsObjectList::Contains(&vb));
    EXPECT_EQ(vb.GetCount(), 0u);
}

TEST_F(RenderBuffers, ABufferThatCannotBeMadeIsNeverTouched)
{
    LogCatcher log;
    cVertexBuffer vb(kTexFvf);
    // 200 million vertices of 24 bytes are 4.8 billion bytes, more than the 4,294,967,295 that a
    // 32-bit length can hold. The count is stored all the same, so Lock and Write have to check
    // for the buffer and not for the count.
    vb.Resize(200u * 1000 * 1000);
    EXPECT_FALSE(vb.HasBuffer());
    EXPECT_EQ(vb.GetCount(), 200u * 1000 * 1000);
    EXPECT_EQ(vb.Lock(0, 0, false), nullptr);
    EXPECT_FALSE(vb.Write(Vertices(1).data(), 1));
    EXPECT_FALSE(vb.Unlock());
    EXPECT_GE(log.Count("not created"), 1);

    cVertexBuffer small(kTexFvf);
    const std::vector<uint8_t> one(24, 0);
    ASSERT_TRUE(small.Append(one.data(), 1));
    // 1 + UINT32_MAX would wrap to 0 in 32 bits and look like a size that fits. The refusal must
    // come before the data is read, since only 24 bytes of it exist.
    EXPECT_FALSE(small.Append(one.data(), UINT32_MAX)) << "a count past 32 bits is refused";
    EXPECT_EQ(small.GetCount(), 1u);
}

// One Bind sets the stream, its stride and the vertex format together, so a draw cannot combine
// this buffer with the format of another.
TEST_F(RenderBuffers, BindSetsStreamAndFormat)
{
    cVertexBuffer vb(kTexFvf);
    const std::vector<TexVertex> v(3);
    ASSERT_TRUE(vb.SetData(v.data(), 3));
    vb.Bind();
    EXPECT_EQ(GetDevice().GetState().stream, vb.GetBuffer().get());
    EXPECT_EQ(GetDevice().GetState().streamStride, 24u);
    EXPECT_EQ(GetDevice().GetFVF(), kTexFvf);
}

// ---- Loss and reset of buffers

TEST_F(RenderBuffers, ResetGivesDynamicBuffersTheirCapacityCountAndVerticesBack)
{
    cGraphics* g = cGraphics::GetInstance();
    cVertexBuffer dynamic(kColorFvf);
    dynamic.SetDynamic(true);
    const auto v = Vertices(7);
    ASSERT_TRUE(dynamic.SetData(v.data(), 7));
    // Seven vertices have a capacity of 7 + 0 + 2 = 9. The spare room has to come back as well, or
    // a later Append would grow the buffer and lose its contents.
    const uint32_t capacity = dynamic.GetCapacity();
    cVertexBuffer managed(kColorFvf);
    ASSERT_TRUE(managed.SetData(v.data(), 7));
    auto managedBuffer = managed.GetBuffer();

    // The failed reset tells listed objects of the loss and not of a reset; the second attempt
    // tells them of the loss again. The vertices must survive both notices.
    GetDevice().FailNextResets(1);
    ASSERT_FALSE(g->Reset(Windowed(1024, 768)));
    EXPECT_FALSE(dynamic.HasBuffer()) << "lost until a reset succeeds";
    EXPECT_EQ(managed.GetBuffer(), managedBuffer) << "managed buffers are not told";

    ASSERT_TRUE(g->Reset(Windowed(800, 600)));
    ASSERT_TRUE(dynamic.HasBuffer());
    EXPECT_EQ(dynamic.GetCapacity(), capacity);
    EXPECT_EQ(dynamic.GetCount(), 7u);
    EXPECT_TRUE(Same(Contents(dynamic), v));
    EXPECT_EQ(dynamic.GetBuffer()->GetPool(), Pool::Default);
    EXPECT_EQ(managed.GetBuffer(), managedBuffer);
}

// ---- Index buffers

TEST_F(RenderBuffers, IndexBufferSetDataTakesExactlyTheCapacity)
{
    // SetData on an index buffer allocates exactly what it is given, 7 and then 3, where a vertex
    // buffer would add spare room.
    cIndexBuffer ib;
    const uint16_t indices[] = {0, 1, 2, 2, 3, 0, 4};
    ASSERT_TRUE(ib.SetData(indices, 7));
    EXPECT_EQ(ib.GetCount(), 7u);
    EXPECT_EQ(ib.GetCapacity(), 7u);
    EXPECT_EQ(ib.GetBuffer()->GetPool(), Pool::Managed);
    uint16_t back[7];
    ASSERT_EQ(ib.GetBuffer()->ReadData(0, sizeof back, back), Result::Ok);
    EXPECT_EQ(std::memcmp(back, indices, sizeof back), 0);
    ASSERT_TRUE(ib.SetData(indices, 3));
    EXPECT_EQ(ib.GetCapacity(), 3u);

    // Append and Resize follow the growth rule of the vertex buffers: 3 + 4 = 7 indices get 7 + 0
    // + 2 = 9 places, and 100 get 112.
    ASSERT_TRUE(ib.Append(indices + 3, 4));
    EXPECT_EQ(ib.GetCount(), 7u);
    EXPECT_EQ(ib.GetCapacity(), 9u);
    ib.Resize(100);
    EXPECT_EQ(ib.GetCapacity(), 112u);
    EXPECT_FALSE(cGraphicsObjectList::Contains(&ib));
}

TEST_F(RenderBuffers, IndexLockRanges)
{
    cIndexBuffer ib;
    const uint16_t indices[] = {10, 11, 12, 13};
    ASSERT_TRUE(ib.SetData(indices, 4));
    // Nine indices are asked for, but two remain from position 2 of 4, so the range is cut as it
    // is for vertices. A start at the count, as in Lock(4, 0), gives null.
    uint16_t* p = ib.Lock(2, 9);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p[0], 12);
    EXPECT_EQ(p[1], 13);
    EXPECT_TRUE(ib.Unlock());
    EXPECT_EQ(ib.Lock(4, 0), nullptr);
    EXPECT_FALSE(ib.Unlock());
    ib.Bind();
    EXPECT_EQ(GetDevice().GetState().indices, ib.GetBuffer().get());
}

// ---- Stencil buffers

TEST_F(RenderBuffers, StencilBufferCopiesTheDefaultDepthSurface)
{
    // The constructor lists the object and makes its surface with the size and format of the
    // device's default depth surface, so the device has to exist first.
    cStencilBuffer stencil;
    EXPECT_TRUE(cGraphicsObjectList::Contains(&stencil));
    ASSERT_TRUE(stencil.HasSurface());
    EXPECT_EQ(stencil.GetWidth(), 1024u);
    EXPECT_EQ(stencil.GetHeight(), 768u);
    EXPECT_EQ(stencil.GetFormat(), Format::D24S8);

    stencil.Set();
    EXPECT_EQ(GetDevice().GetState().depthStencil, stencil.GetSurface().get());
    // Restore needs no object: it binds the default depth surface that cGraphics keeps.
    cStencilBuffer::Restore();
    EXPECT_EQ(GetDevice().GetState().depthStencil, cGraphics::GetDefaultDepthStencil().get());
}

TEST_F(RenderBuffers, StencilBufferFollowsAModeChange)
{
    cStencilBuffer before;
    // Left bound on purpose, so that the reset has to replace a surface which is about to be
    // released.
    before.Set();
    ASSERT_TRUE(cGraphics::GetInstance()->Reset(Windowed(1280, 800)));
    cStencilBuffer after;
    EXPECT_EQ(after.GetWidth(), 1280u);
    EXPECT_EQ(after.GetHeight(), 800u);
    ASSERT_TRUE(before.HasSurface());
    EXPECT_EQ(before.GetWidth(), 1280u) << "recreated at the new back-buffer size";
    EXPECT_EQ(before.GetSurface()->GetDesc().height, 800u);
    EXPECT_EQ(GetDevice().GetState().depthStencil, cGraphics::GetDefaultDepthStencil().get())
        << "the device has its own surface back";
}

// Without a device the object is still listed but has no surface. Set has to cope with that, and
// destruction must take the object off the list again.
TEST(RenderStencilWithoutDevice, HasNoSurfaceAndLeavesTheListWhenDestroyed)
{
    const size_t before = cGraphicsObjectList::Count();
    {
        cStencilBuffer stencil;
        EXPECT_FALSE(stencil.HasSurface());
        stencil.Set();
        EXPECT_EQ(cGraphicsObjectList::Count(), before + 1);
    }
    EXPECT_EQ(cGraphicsObjectList::Count(), before);
}

// ---- Threads

// Loader threads build, fill and drop dynamic buffers while the main thread
// resets the device again and again.
TEST_F(RenderBuffers, BuffersMadeAndDroppedOnOtherThreadsDuringResets)
{
    cGraphics* g = cGraphics::GetInstance();
    // The exit-time test leaves its object listed for the whole process.
    const size_t before = cGraphicsObjectList::Count();
    constexpr int kThreads = 4;
    constexpr int kRounds = 60;
    std::atomic<int> finished{0};
    std::atomic<int> badCounts{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The thread number is captured by value because the loop variable changes; everything
        // else is captured by reference and outlives the threads, which are joined below.
        threads.emplace_back([&, t] {
            for (int round = 0; round < kRounds; ++round) {
                auto vb = std::make_unique<cVertexBuffer>(kColorFvf);
                vb->SetDynamic(true);
                // Between 4 and 12 vertices, varied by round and thread so that buffers of
                // different sizes overlap in time.
                const auto v = Vertices(uint32_t(4 + (round + t) % 9));
                vb->SetData(v.data(), uint32_t(v.size()));
                // A reset on the main thread may have taken the buffer since SetData, so a null
                // pointer is no failure here. A pointer that was returned stays writable until
                // Unlock, even if a reset comes between.
                if (void* p = vb->Lock(0, 0, false)) {
                    std::memcpy(p, v.data(), v.size() * sizeof(ColorVertex));
                    vb->Unlock();
                }
                // The count must hold whatever the resets do; mismatches are added up in an atomic
                // and checked after the join.
                if (vb->GetCount() != v.size())
                    ++badCounts;
                // Stencil buffers join the list too, so their making and dropping also competes
                // with the walks of the resets.
                cStencilBuffer stencil;
                stencil.GetWidth();
            }
            ++finished;
        });
    }
    int resets = 0;
    // Resets go on as long as a thread is working, and at least five are made even if the threads
    // finish early.
    while (finished.load() < kThreads || resets < 5) {
        // EXPECT and not ASSERT: leaving the function with unjoined threads would end the process
        // through std::terminate. The two sizes alternate, so each reset after the first also
        // changes the mode.
        EXPECT_TRUE(g->Reset(Windowed(resets % 2 ? 800 : 1024, resets % 2 ? 600 : 768)));
        ++resets;
    }
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(badCounts.load(), 0);
    EXPECT_EQ(cGraphicsObjectList::Count(), before) << "every buffer left the list";
}

} // namespace
