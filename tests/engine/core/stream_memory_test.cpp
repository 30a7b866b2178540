/*
 * Checks cMemoryStream, which owns its bytes and grows, and cMemoryViewStream, a read-only window
 * on another stream. Much of the data is counting bytes, so a wrong offset shows up as a wrong
 * value. Subclasses that overstate their size or take too few bytes drive the short-read and
 * short-write paths. Calls written as cStream::CopyFrom run the base class's copy loop whatever
 * the object overrides. Views point to their source, so sources are declared first and outlive
 * them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <numeric>
#include <vector>

#include "engine/core/cStream.h"

namespace {

// Iota(4, 6) gives 6, 7, 8, 9. Values are bytes and would wrap to 0 after 255.
std::vector<uint8_t> Iota(size_t n, uint8_t first = 0)
{
    std::vector<uint8_t> v(n);
    std::iota(v.begin(), v.end(), first);
    return v;
}

// Callers pass temporary vectors that die at the end of the statement, so this relies on the
// stream making its own copy.
cMemoryStream StreamOf(const std::vector<uint8_t>& bytes)
{
    return cMemoryStream(bytes.data(), uint32_t(bytes.size()));
}

} // namespace

// The stream is first moved to start, then Seek(offset, origin) must return expected.
struct SeekCase {
    uint32_t start;
    int32_t offset;
    int origin;
    uint32_t expected;
};

void PrintTo(const SeekCase& c, std::ostream* os)
{
    *os << "at" << c.start << "_offset" << c.offset << "_origin" << c.origin;
}

class MemorySeek : public ::testing::TestWithParam<SeekCase> {};

TEST_P(MemorySeek, ClampsToSize)
{
    const SeekCase c = GetParam();
    cMemoryStream s = StreamOf(Iota(10));
    s.Seek(int32_t(c.start), 0);
    // Targets outside 0 to 10 are clamped, not refused as in a file stream. The next line reads
    // the position back to show that the returned value was really stored.
    EXPECT_EQ(c.expected, s.Seek(c.offset, c.origin));
    EXPECT_EQ(c.expected, s.Seek(0, 1));
    EXPECT_EQ(c.expected == 10, s.IsEof());
}

// From the end, offset -11 would be -1 and becomes 0. Origin 9 is unknown and leaves the position
// at 3. The INT32 limits are there because position plus offset can leave the 32-bit range, as 10
// + INT32_MAX does, so the sum must not wrap before it is clamped.
INSTANTIATE_TEST_SUITE_P(Table, MemorySeek,
    ::testing::Values(SeekCase{3, 0, 2, 10}, SeekCase{3, -1, 2, 9}, SeekCase{3, -5, 0, 0}, SeekCase{3, 15, 0, 10},
        SeekCase{3, 4, 0, 4}, SeekCase{3, 2, 1, 5}, SeekCase{3, -4, 1, 0}, SeekCase{3, 100, 1, 10},
        SeekCase{3, 5, 2, 10}, SeekCase{3, -11, 2, 0}, SeekCase{3, 7, 9, 3},
        SeekCase{10, INT32_MAX, 1, 10}, SeekCase{0, INT32_MIN, 2, 0}, SeekCase{10, INT32_MIN, 1, 0}));

TEST(MemoryStream, ReadAndWriteAtPositionFour)
{
    cMemoryStream s = StreamOf(Iota(10));
    s.Seek(4, 0);
    uint8_t out[20] = {};
    // Six of the ten bytes follow position 4, so a request for 20 is cut to 6.
    EXPECT_EQ(6u, s.Read(out, 20));
    EXPECT_EQ(0, std::memcmp(out, Iota(6, 4).data(), 6));
    EXPECT_TRUE(s.IsEof());
    EXPECT_EQ(0u, s.Read(out, 20));

    s.Seek(4, 0);
    const auto eight = Iota(8, 100);
    // Writing eight bytes at 4 replaces six and adds two: the size goes from 10 to 12, and bytes 0
    // to 3 stay.
    EXPECT_EQ(8u, s.Write(eight.data(), 8));
    EXPECT_EQ(12u, s.GetSize());
    EXPECT_EQ(12u, s.Seek(0, 1));
    std::vector<uint8_t> expected = Iota(4);
    expected.insert(expected.end(), eight.begin(), eight.end());
    EXPECT_EQ(0, std::memcmp(s.GetBuffer(), expected.data(), 12));
}

// ReadAll gives all five bytes despite position 3 and leaves the stream empty at position 0. The
// caller owns the array. A second call still returns an array, though there is nothing in it.
TEST(MemoryStream, ReadAllHandsOverBufferThenEmpty)
{
    cMemoryStream s = StreamOf(Iota(5, 1));
    s.Seek(3, 0);
    std::unique_ptr<uint8_t[]> first(s.ReadAll());
    EXPECT_EQ(0, std::memcmp(first.get(), Iota(5, 1).data(), 5));
    EXPECT_EQ(0u, s.GetSize());
    EXPECT_EQ(0u, s.Seek(0, 1));
    std::unique_ptr<uint8_t[]> second(s.ReadAll());
    EXPECT_NE(nullptr, second.get());
    EXPECT_EQ(0u, s.GetSize());
}

TEST(MemoryStream, SetSizeKeepsPrefixZeroesGrowthAndClampsPosition)
{
    cMemoryStream s = StreamOf(Iota(8, 1));
    s.Seek(0, 2);
    s.SetSize(3);
    EXPECT_EQ(3u, s.GetSize());
    EXPECT_EQ(3u, s.Seek(0, 1));
    // Bytes 3 to 5 held 4, 5, 6 before the cut. Growing again must give zeros and not bring the
    // old values back.
    s.SetSize(6);
    const uint8_t expected[6] = {1, 2, 3, 0, 0, 0};
    EXPECT_EQ(0, std::memcmp(s.GetBuffer(), expected, 6));
}

// One-byte writes make the stream outgrow its storage again and again, and each move must carry
// the earlier bytes along. ASSERT stops at the first wrong byte instead of reporting thousands.
TEST(MemoryStream, ManySmallWritesKeepEveryByte)
{
    cMemoryStream s;
    for (uint32_t i = 0; i < 100000; ++i) {
        const uint8_t b = uint8_t(i * 7);
        ASSERT_EQ(1u, s.Write(&b, 1));
    }
    ASSERT_EQ(100000u, s.GetSize());
    for (uint32_t i = 0; i < 100000; ++i)
        ASSERT_EQ(uint8_t(i * 7), s.GetBuffer()[i]);
}

TEST(MemoryStream, WriteFromOwnBufferWhileGrowing)
{
    cMemoryStream s = StreamOf(Iota(4, 1));
    s.Seek(0, 2);
    // The source pointer is the stream's own buffer, and this write has to grow it. If growth
    // released the old block before copying, the source would be gone.
    EXPECT_EQ(4u, s.Write(s.GetBuffer(), 4));
    const uint8_t expected[8] = {1, 2, 3, 4, 1, 2, 3, 4};
    ASSERT_EQ(8u, s.GetSize());
    EXPECT_EQ(0, std::memcmp(s.GetBuffer(), expected, 8));
}

TEST(MemoryStream, CopyConstructionKeepsBytesAndPosition)
{
    cMemoryStream a = StreamOf(Iota(6));
    a.Seek(2, 0);
    // The copy constructor takes over position 2 but not the buffer itself: the 99 written to b
    // must not appear in a.
    cMemoryStream b(a);
    EXPECT_EQ(6u, b.GetSize());
    EXPECT_EQ(2u, b.Seek(0, 1));
    b.Seek(0, 0);
    const uint8_t x = 99;
    b.Write(&x, 1);
    EXPECT_EQ(0, a.GetBuffer()[0]);

    // The cast selects the constructor for any cStream, which reads the whole source and starts at
    // 0 although a stands at 2.
    cMemoryStream c(static_cast<cStream&>(a));
    EXPECT_EQ(0u, c.Seek(0, 1));
    EXPECT_EQ(0, std::memcmp(c.GetBuffer(), Iota(6).data(), 6));
}

TEST(MemoryStream, CopyFromWholeSourceAndFromPosition)
{
    cMemoryStream src = StreamOf(Iota(10));
    src.Seek(7, 0);
    cMemoryStream dst = StreamOf({200, 201});
    dst.Seek(0, 2);
    // With 0xFFFFFFFF the source is read from its start, even though it stands at 7. The ten bytes
    // go in at the destination's position 2, which makes 12.
    dst.CopyFrom(src, 0xFFFFFFFF);
    ASSERT_EQ(12u, dst.GetSize());
    EXPECT_EQ(12u, dst.Seek(0, 1));
    EXPECT_EQ(0, std::memcmp(dst.GetBuffer() + 2, Iota(10).data(), 10));

    src.Seek(6, 0);
    cMemoryStream part;
    part.CopyFrom(src, 100); // only the 4 bytes left after the position
    ASSERT_EQ(4u, part.GetSize());
    EXPECT_EQ(0, std::memcmp(part.GetBuffer(), Iota(4, 6).data(), 4));

    // A count of 0 means nothing, not everything.
    part.CopyFrom(src, 0);
    EXPECT_EQ(4u, part.GetSize());
}

TEST(MemoryStream, CopyFromBeforeEndOverwritesWithoutGarbageTail)
{
    cMemoryStream src = StreamOf({9, 9});
    cMemoryStream dst = StreamOf(Iota(6, 1));
    // The two copied bytes land on offsets 1 and 2 and the position ends at 3. The size must stay
    // 6, since the copy does not reach the end.
    dst.Seek(1, 0);
    dst.CopyFrom(src, 0xFFFFFFFF);
    // Bytes past the copy stay the stream's own; nothing unwritten is added.
    const uint8_t expected[6] = {1, 9, 9, 4, 5, 6};
    ASSERT_EQ(6u, dst.GetSize());
    EXPECT_EQ(3u, dst.Seek(0, 1));
    EXPECT_EQ(0, std::memcmp(dst.GetBuffer(), expected, 6));
}

// A source that announces more than it delivers.
class ShortSource : public cMemoryStream {
public:
    using cMemoryStream::cMemoryStream;
    // Only the announced size is false; reads still stop at the real end.
    uint32_t GetSize() override { return cMemoryStream::GetSize() + 50; }
};

TEST(MemoryStream, CopyFromShortSourceAddsOnlyRealBytes)
{
    const auto bytes = Iota(5, 1);
    ShortSource src(bytes.data(), 5);
    cMemoryStream dst;
    dst.CopyFrom(src, 0xFFFFFFFF);
    // The source announces 55 bytes but delivers 5. Size and position must follow the bytes read,
    // or 50 bytes of filler would be added.
    EXPECT_EQ(5u, dst.GetSize());
    EXPECT_EQ(5u, dst.Seek(0, 1));
    EXPECT_EQ(0, std::memcmp(dst.GetBuffer(), bytes.data(), 5));
}

TEST(MemoryStream, LoadFromKeepsOnlyTheBytesTheSourceDelivered)
{
    // A whole source read into a stream that held more before.
    cMemoryStream dst = StreamOf(Iota(200, 9));
    const auto bytes = Iota(40, 1);
    cMemoryStream whole(bytes.data(), 40);
    // LoadFrom ignores this position and takes the source from its start. It replaces the 200 old
    // bytes rather than adding to them.
    whole.Seek(7, 0);
    dst.LoadFrom(whole);
    ASSERT_EQ(40u, dst.GetSize());
    EXPECT_EQ(0u, dst.GetPosition());
    EXPECT_FALSE(dst.HasFailed());
    EXPECT_EQ(0, std::memcmp(dst.GetBuffer(), bytes.data(), 40));

    // One that announces 50 bytes more than it has: only real bytes, failed.
    ShortSource src(bytes.data(), 5);
    cMemoryStream cut;
    cut.LoadFrom(src);
    EXPECT_EQ(5u, cut.GetSize());
    EXPECT_EQ(0u, cut.GetPosition());
    // The bytes that did arrive are kept, so the failure flag is what tells a cut source from a
    // complete one.
    EXPECT_TRUE(cut.HasFailed());
    EXPECT_EQ(0, std::memcmp(cut.GetBuffer(), bytes.data(), 5));
}

TEST(MemoryStream, CopyFromItself)
{
    cMemoryStream s = StreamOf(Iota(3, 1));
    s.Seek(0, 2);
    // Source and destination grow together here. The copy must settle on the original three bytes,
    // or it would chase its own end.
    s.CopyFrom(s, 0xFFFFFFFF);
    const uint8_t expected[6] = {1, 2, 3, 1, 2, 3};
    ASSERT_EQ(6u, s.GetSize());
    EXPECT_EQ(0, std::memcmp(s.GetBuffer(), expected, 6));
}

TEST(StreamBase, CopyFromGoesInChunksIntoAnyStream)
{
    // A view is read through the default ReadAll/CopyFrom of the base.
    const auto bytes = Iota(250);
    // Behind the view's offset of 5 there remain three full chunks of 1048576 bytes and a last one
    // of 12.
    std::vector<uint8_t> big(3 * 1048576 + 17);
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = uint8_t(i * 31 + 7);
    cMemoryStream backing(big.data(), uint32_t(big.size()));
    cMemoryViewStream view(&backing, 5, uint32_t(big.size() - 5));

    // Notes the largest single write, which reveals the chunk size of the copy loop.
    class Recorder : public cMemoryStream {
    public:
        uint32_t Write(const void* b, uint32_t n) override
        {
            largest = std::max(largest, n);
            return cMemoryStream::Write(b, n);
        }
        uint32_t largest = 0;
    } out;
    out.cStream::CopyFrom(view, 0xFFFFFFFF);
    ASSERT_EQ(big.size() - 5, out.GetSize());
    EXPECT_EQ(0, std::memcmp(out.GetBuffer(), big.data() + 5, big.size() - 5));
    EXPECT_EQ(1048576u, out.largest);
}

TEST(MemoryViewStream, SeekTable)
{
    cMemoryStream backing = StreamOf(Iota(40));
    cMemoryViewStream v(&backing, 10, 20);
    EXPECT_EQ(20u, v.Seek(0, 2));
    EXPECT_TRUE(v.IsEof());
    EXPECT_EQ(19u, v.Seek(-1, 2));
    uint8_t b = 0;
    EXPECT_EQ(1u, v.Read(&b, 1));
    // Position 19 in a window that starts at 10 is source offset 29, and there each byte equals
    // its offset.
    EXPECT_EQ(29, b);
    EXPECT_EQ(0u, v.Seek(-5, 0));
    EXPECT_EQ(20u, v.Seek(25, 0));
    EXPECT_EQ(5u, v.Seek(5, 0));
    EXPECT_EQ(8u, v.Seek(3, 1));
    EXPECT_EQ(0u, v.Seek(-100, 1));
    EXPECT_EQ(0u, v.Seek(INT32_MIN, 2));
    EXPECT_EQ(20u, v.Seek(INT32_MAX, 1));
}

TEST(MemoryViewStream, WindowOverLargerStream)
{
    cMemoryStream backing = StreamOf(Iota(120));
    // The window reaches 30 bytes past the source. GetSize still reports 100, but a read delivers
    // only the 70 bytes from 50 to 119.
    cMemoryViewStream v(&backing, 50, 100);
    EXPECT_EQ(100u, v.GetSize());
    uint8_t out[100] = {};
    EXPECT_EQ(70u, v.Read(out, 100));
    EXPECT_EQ(0, std::memcmp(out, Iota(70, 50).data(), 70));

    cMemoryViewStream inner(&backing, 10, 5);
    uint8_t all[20] = {};
    // The source has more bytes after offset 14, but the read ends with the window.
    EXPECT_EQ(5u, inner.Read(all, 20));
    EXPECT_EQ(0, std::memcmp(all, Iota(5, 10).data(), 5));
    EXPECT_EQ(0u, inner.Read(all, 20));
    // The source's own position is untouched by view reads.
    EXPECT_EQ(0u, backing.Seek(0, 1));
}

TEST(MemoryViewStream, IsReadOnlyAndReadAllSeesOnlyWindow)
{
    cMemoryStream backing = StreamOf(Iota(30));
    cMemoryViewStream v(&backing, 3, 4);
    const uint8_t x[2] = {7, 7};
    EXPECT_EQ(0u, v.Write(x, 2));
    // Resizing is ignored just like writing. ReadAll can be repeated on a view, because it copies
    // the window instead of giving a buffer away.
    v.SetSize(1);
    EXPECT_EQ(4u, v.GetSize());
    std::unique_ptr<uint8_t[]> all(v.ReadAll());
    EXPECT_EQ(0, std::memcmp(all.get(), Iota(4, 3).data(), 4));
    std::unique_ptr<uint8_t[]> again(v.ReadAll());
    EXPECT_EQ(0, std::memcmp(again.get(), Iota(4, 3).data(), 4));
    EXPECT_EQ(30u, backing.GetSize());
}

TEST(MemoryViewStream, ViewOfViewAndWindowPastSourceEnd)
{
    cMemoryStream backing = StreamOf(Iota(50));
    cMemoryViewStream outer(&backing, 10, 30);
    // Offset 25 in the outer window is offset 35 in the backing stream. The outer window ends at
    // 40, which leaves the bytes 35 to 39.
    cMemoryViewStream inner(&outer, 25, 20); // only 5 bytes inside the outer window
    uint8_t out[20] = {};
    EXPECT_EQ(5u, inner.Read(out, 20));
    EXPECT_EQ(0, std::memcmp(out, Iota(5, 35).data(), 5));
    // The array has the window's full size of 20, although only five bytes can be read.
    std::unique_ptr<uint8_t[]> all(inner.ReadAll());
    const uint8_t zeros[15] = {};
    EXPECT_EQ(0, std::memcmp(all.get() + 5, zeros, 15)); // unread bytes are zero
}

// A destination that takes at most a fixed number of bytes in all.
class LimitedSink : public cMemoryStream {
public:
    explicit LimitedSink(uint32_t limit) : m_left(limit) {}
    uint32_t Write(const void* b, uint32_t n) override
    {
        // Counts attempts, including those that store nothing, so a copy loop that goes on after a
        // short write is noticed.
        ++writes;
        const uint32_t k = std::min(n, m_left);
        m_left -= k;
        // A partial write returns fewer bytes than asked for, which is how the copy loop learns to
        // stop.
        return k > 0 ? cMemoryStream::Write(b, k) : 0;
    }
    int writes = 0;

private:
    uint32_t m_left;
};

TEST(StreamBase, CopyFromStopsAtShortWrite)
{
    std::vector<uint8_t> big(3 * 1048576);
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = uint8_t(i ^ (i >> 9));
    cMemoryStream src(big.data(), uint32_t(big.size()));
    // The first chunk fits completely and the second is cut to 10 bytes, so the loop must end
    // after two writes.
    LimitedSink sink(1048576 + 10);
    sink.cStream::CopyFrom(src, 0xFFFFFFFF);
    EXPECT_EQ(1048576u + 10, sink.GetSize());
    EXPECT_EQ(2, sink.writes); // no third chunk after the short write
    EXPECT_EQ(0, std::memcmp(sink.GetBuffer(), big.data(), 1048576 + 10));

    // A view takes nothing at all.
    cMemoryStream backing(big.data(), 100);
    cMemoryViewStream view(&backing, 0, 100);
    // A copy with a count starts at the source's position, so the source is rewound to have 50
    // bytes to offer.
    src.Seek(0, 0);
    view.CopyFrom(src, 50);
    EXPECT_EQ(0, std::memcmp(backing.GetBuffer(), big.data(), 100));
    // The view refuses the bytes, so its position does not move either.
    EXPECT_EQ(0u, view.Seek(0, 1));
}
