// WAV decoder: hand-assembled files, refusals, the read semantics (looping
// wraps inside one read), and cut-short files.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "sound_support.h"
#include "engine/core/cStream.h"
#include "engine/sound/cWavDecoder.h"

using namespace stest;

namespace {

Bytes Counting(size_t n)
{
    Bytes b(n);
    for (size_t i = 0; i < n; ++i)
        b[i] = static_cast<uint8_t>(i * 7 + 3);
    return b;
}

std::unique_ptr<cSoundDecoder> ProbeWav(const Bytes& file)
{
    cStream* stream = StreamOf(file);
    cSoundDecoder* decoder = cWavDecoder::Probe(stream);
    if (!decoder)
        delete stream;
    return std::unique_ptr<cSoundDecoder>(decoder);
}

// One read from the start gives the 396 bytes after the data's first 4 and
// reaches the end.
void ExpectOneReadOfTheWholeSound(cSoundDecoder& decoder, const Bytes& data)
{
    cSoundCursor cursor;
    decoder.Rewind(cursor);
    Bytes out(1000, 0xEE);
    EXPECT_EQ(decoder.Read(cursor, out.data(), 1000), 396u);
    EXPECT_EQ(0, std::memcmp(out.data(), data.data() + 4, 396));
    EXPECT_TRUE(cursor.atEnd);
}

}

TEST(WavDecoder, PlainHeaderPlaysFromFourBytesAfterTheDataSizeToTheEnd)
{
    const Bytes data = Counting(4000);
    const Bytes file = MakeWav(WavFormat{}, data);
    ASSERT_EQ(file.size(), 44u + 4000u);
    auto decoder = ProbeWav(file);
    ASSERT_TRUE(decoder);

    EXPECT_EQ(decoder->PcmBytes(), file.size() - 48);
    EXPECT_EQ(decoder->GetStartPosition(), 48);
    const WAVEFORMATEX* f = decoder->Format();
    EXPECT_EQ(f->formatTag, 1);
    EXPECT_EQ(f->channels, 2);
    EXPECT_EQ(f->samplesPerSec, 44100u);
    EXPECT_EQ(f->avgBytesPerSec, 176400u);
    EXPECT_EQ(f->blockAlign, 4);
    EXPECT_EQ(f->bitsPerSample, 16);
    EXPECT_FLOAT_EQ(decoder->LengthSeconds(), 3996.0f / 176400.0f);

    cSoundCursor cursor;
    decoder->Rewind(cursor);
    uint8_t first[8];
    ASSERT_EQ(decoder->Read(cursor, first, 8), 8u);
    EXPECT_EQ(0, std::memcmp(first, file.data() + 48, 8)); // file byte 48 comes first
    EXPECT_EQ(cursor.position, 56);
}

TEST(WavDecoder, EightBitMonoFormatAndLength)
{
    WavFormat format;
    format.channels = 1;
    format.bits = 8;
    format.rate = 11025;
    auto decoder = ProbeWav(MakeWav(format, Counting(11025 + 4)));
    ASSERT_TRUE(decoder);
    EXPECT_EQ(decoder->Format()->blockAlign, 1);
    EXPECT_EQ(decoder->PcmBytes(), 11025u);
    EXPECT_FLOAT_EQ(decoder->LengthSeconds(), 1.0f);
}

TEST(WavDecoder, ChunksAfterTheDataAreNotPlayed)
{
    const Bytes data = Counting(400);
    Bytes list;
    ByteWriter w;
    w.Tag("LIST").U32(26).Tag("INFO").Tag("ISFT").U32(14);
    for (char c : std::string("not a sound!!!"))
        w.bytes.push_back(static_cast<uint8_t>(c));
    const Bytes file = MakeWav(WavFormat{}, data, w.bytes);
    auto decoder = ProbeWav(file);
    ASSERT_TRUE(decoder);
    EXPECT_EQ(decoder->PcmBytes(), 396u);

    ExpectOneReadOfTheWholeSound(*decoder, data);
}

TEST(WavDecoder, LoopingReadWrapsInsideOneRead)
{
    const Bytes data = Counting(404); // 400 bytes played
    auto decoder = ProbeWav(MakeWav(WavFormat{}, data));
    ASSERT_TRUE(decoder);
    cSoundCursor cursor;
    cursor.loop = true;
    decoder->Rewind(cursor);

    Bytes skip(360);
    ASSERT_EQ(decoder->Read(cursor, skip.data(), 360), 360u);
    // 40 bytes remain: ask for 100, get the tail and then the first 60 bytes.
    Bytes out(100);
    ASSERT_EQ(decoder->Read(cursor, out.data(), 100), 100u);
    EXPECT_EQ(0, std::memcmp(out.data(), data.data() + 4 + 360, 40));
    EXPECT_EQ(0, std::memcmp(out.data() + 40, data.data() + 4, 60));
    EXPECT_EQ(cursor.position, 48 + 60);
    EXPECT_FALSE(cursor.atEnd);

    // A read longer than the whole sound wraps more than once.
    Bytes many(1000);
    ASSERT_EQ(decoder->Read(cursor, many.data(), 1000), 1000u);
    for (size_t i = 0; i < 1000; ++i) {
        ASSERT_EQ(many[i], data[4 + (60 + i) % 400]) << i;
    }
}

TEST(WavDecoder, NonLoopingReadStopsAtTheEndAndThenGivesNothing)
{
    const Bytes data = Counting(104);
    auto decoder = ProbeWav(MakeWav(WavFormat{}, data));
    ASSERT_TRUE(decoder);
    cSoundCursor cursor;
    decoder->Rewind(cursor);
    Bytes out(64);
    ASSERT_EQ(decoder->Read(cursor, out.data(), 64), 64u);
    EXPECT_FALSE(cursor.atEnd);
    ASSERT_EQ(decoder->Read(cursor, out.data(), 64), 36u);
    EXPECT_EQ(0, std::memcmp(out.data(), data.data() + 4 + 64, 36));
    EXPECT_TRUE(cursor.atEnd);
    EXPECT_EQ(decoder->Read(cursor, out.data(), 64), 0u);
    EXPECT_TRUE(cursor.atEnd);

    decoder->Rewind(cursor);
    EXPECT_FALSE(cursor.atEnd);
    EXPECT_EQ(cursor.position, 48);
}

TEST(WavDecoder, ReadsWholeFramesOnly)
{
    auto decoder = ProbeWav(MakeWav(WavFormat{}, Counting(404)));
    ASSERT_TRUE(decoder);
    cSoundCursor cursor;
    cursor.loop = true;
    decoder->Rewind(cursor);
    Bytes out(16);
    EXPECT_EQ(decoder->Read(cursor, out.data(), 7), 4u);
    EXPECT_EQ(cursor.position, 52);
}

TEST(WavDecoder, TwoCursorsReadIndependently)
{
    const Bytes data = Counting(804);
    auto decoder = ProbeWav(MakeWav(WavFormat{}, data));
    ASSERT_TRUE(decoder);
    cSoundCursor a, b;
    decoder->Rewind(a);
    decoder->Rewind(b);
    Bytes outA(200), outB(120);
    decoder->Read(a, outA.data(), 200);
    decoder->Read(b, outB.data(), 120);
    decoder->Read(a, outA.data(), 200);
    EXPECT_EQ(0, std::memcmp(outA.data(), data.data() + 4 + 200, 200));
    EXPECT_EQ(0, std::memcmp(outB.data(), data.data() + 4, 120));
}

TEST(WavDecoder, WindowStartsAtTheStreamPosition)
{
    // Ten bytes of something else, then the file: offsets count from the file's start.
    const Bytes data = Counting(44);
    Bytes stored(10, 0x55);
    const Bytes file = MakeWav(WavFormat{}, data);
    stored.insert(stored.end(), file.begin(), file.end());
    cStream* stream = StreamOf(stored);
    stream->Seek(10, 0);
    std::unique_ptr<cSoundDecoder> decoder(cWavDecoder::Probe(stream));
    ASSERT_TRUE(decoder);
    EXPECT_EQ(decoder->PcmBytes(), 40u);
    cSoundCursor cursor;
    decoder->Rewind(cursor);
    Bytes out(40);
    ASSERT_EQ(decoder->Read(cursor, out.data(), 40), 40u);
    EXPECT_EQ(0, std::memcmp(out.data(), data.data() + 4, 40));
}

namespace {

struct RefusalCase {
    const char* name;
    Bytes file;
    const char* warning; // part of the logged reason; null: not a WAV, nothing logged
};

Bytes Replace(Bytes file, size_t at, const Bytes& with)
{
    std::copy(with.begin(), with.end(), file.begin() + static_cast<std::ptrdiff_t>(at));
    return file;
}

Bytes WithFmtSize(uint32_t size)
{
    // A "fmt " chunk of size bytes (16 of fields, then padding), then "data".
    ByteWriter w;
    w.Tag("RIFF").U32(0).Tag("WAVE").Tag("fmt ").U32(size).U16(1).U16(2).U32(44100).U32(176400).U16(4).U16(16);
    for (uint32_t i = 16; i < size; ++i)
        w.bytes.push_back(0);
    w.Tag("data").U32(104).Raw(Counting(104));
    return w.bytes;
}

}

TEST(WavDecoder, RefusesWhatItCannotPlay)
{
    const Bytes good = MakeWav(WavFormat{}, Counting(104));
    WavFormat f;
    std::vector<RefusalCase> cases;
    cases.push_back({"not RIFF", Replace(good, 0, {'R', 'I', 'F', 'X'}), nullptr});
    cases.push_back({"not WAVE", Replace(good, 8, {'A', 'V', 'I', ' '}), nullptr});
    cases.push_back({"empty", {}, nullptr});
    cases.push_back({"header only", Bytes(good.begin(), good.begin() + 11), nullptr});
    cases.push_back({"fmt of 18 bytes", WithFmtSize(18), "18 bytes"});
    cases.push_back({"fmt of 40 bytes", WithFmtSize(40), "40 bytes"});
    cases.push_back({"no fmt chunk", Replace(good, 12, {'f', 'm', 'x', ' '}), "fmt"});
    cases.push_back({"no data chunk", Replace(good, 36, {'d', 'a', 't', 'x'}), "data"});
    f = WavFormat{};
    f.tag = 3; // IEEE float
    cases.push_back({"float samples", MakeWav(f, Counting(104)), "not PCM"});
    f.tag = 0xFFFE; // extensible
    cases.push_back({"extensible", MakeWav(f, Counting(104)), "not PCM"});
    f = WavFormat{};
    f.channels = 0;
    cases.push_back({"no channels", MakeWav(f, Counting(104)), "unplayable"});
    f.channels = 6;
    cases.push_back({"six channels", MakeWav(f, Counting(104)), "unplayable"});
    f = WavFormat{};
    f.bits = 24;
    cases.push_back({"24 bits", MakeWav(f, Counting(104)), "unplayable"});
    f = WavFormat{};
    f.blockAlign = 3;
    cases.push_back({"block align", MakeWav(f, Counting(104)), "unplayable"});
    f = WavFormat{};
    f.rate = 0;
    cases.push_back({"rate 0", MakeWav(f, Counting(104)), "unplayable"});
    cases.push_back({"zero-length data", MakeWav(WavFormat{}, {}), "no sound data"});
    cases.push_back({"data of only the skipped word", MakeWav(WavFormat{}, Counting(4)), "no sound data"});
    {
        // An odd-sized chunk before "data" leaves it off the word grid: the
        // word-by-word search never finds it.
        ByteWriter w;
        w.Tag("RIFF").U32(0).Tag("WAVE").Tag("fmt ").U32(16).U16(1).U16(2).U32(44100).U32(176400).U16(4).U16(16);
        w.Tag("junk").U32(3).bytes.insert(w.bytes.end(), {1, 2, 3});
        w.Tag("data").U32(104).Raw(Counting(104));
        cases.push_back({"data off the word grid", w.bytes, "data"});
    }

    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        LogCatcher log;
        cStream* stream = StreamOf(c.file);
        if (!c.file.empty())
            stream->Seek(0, 0);
        EXPECT_EQ(cWavDecoder::Probe(stream), nullptr);
        EXPECT_EQ(stream->Seek(0, 1), 0u); // the stream is back where it was
        if (c.warning)
            EXPECT_TRUE(log.Contains(c.warning)) << log.Text();
        else
            EXPECT_EQ(log.Text(), "");
        delete stream;
    }
}

TEST(WavDecoder, EveryCutShortFileIsRefusedOrPlaysItsWholeFrames)
{
    // Cut inside the header (or before one whole frame): refused. Cut inside
    // the data: the whole frames that are there play, as a recorder's file
    // that was never finished.
    const Bytes file = MakeWav(WavFormat{}, Counting(204));
    for (size_t n = 0; n < file.size(); ++n) {
        LogCatcher quiet;
        auto decoder = ProbeWav(Bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(n)));
        if (n < 48 + 4) {
            EXPECT_FALSE(decoder) << n;
            continue;
        }
        ASSERT_TRUE(decoder) << n;
        EXPECT_EQ(decoder->PcmBytes(), (n - 48) / 4 * 4) << n;
    }
    EXPECT_TRUE(ProbeWav(file));
}

TEST(WavDecoder, UnknownOrOverlongDataSizePlaysToTheEndOfTheFileInWholeFrames)
{
    // 0 and 0xFFFFFFFF are what streaming recorders leave; a size past the
    // file is a file cut short. Each plays from four bytes after the size
    // field to the last whole frame of the file (402 bytes of data: 398
    // played, 396 of them whole frames).
    const Bytes data = Counting(402);
    for (uint32_t declared : {0u, 0xFFFFFFFFu, 100000u}) {
        SCOPED_TRACE(declared);
        ByteWriter w;
        w.Tag("RIFF").U32(declared).Tag("WAVE").Tag("fmt ").U32(16).U16(1).U16(2).U32(44100).U32(176400).U16(4).U16(16);
        w.Tag("data").U32(declared).Raw(data);
        LogCatcher log;
        auto decoder = ProbeWav(w.bytes);
        ASSERT_TRUE(decoder) << log.Text();
        EXPECT_EQ(decoder->PcmBytes(), 396u);
        ExpectOneReadOfTheWholeSound(*decoder, data);
    }
}

TEST(WavDecoder, RandomDamageNeverReadsOutOfBounds)
{
    // Damaged headers either fail the probe or give a decoder whose reads stay
    // within the data (checked by the sanitizers).
    const Bytes good = MakeWav(WavFormat{}, Counting(304));
    uint32_t seed = 12345;
    for (int round = 0; round < 2000; ++round) {
        Bytes file = good;
        for (int k = 0; k < 3; ++k) {
            seed = seed * 1103515245u + 12345u;
            const size_t at = (seed >> 8) % 48;
            seed = seed * 1103515245u + 12345u;
            file[at] = static_cast<uint8_t>(seed >> 16);
        }
        LogCatcher quiet;
        auto decoder = ProbeWav(file);
        if (!decoder)
            continue;
        EXPECT_LE(decoder->PcmBytes(), file.size());
        cSoundCursor cursor;
        cursor.loop = (round & 1) != 0;
        decoder->Rewind(cursor);
        Bytes out(1000);
        EXPECT_LE(decoder->Read(cursor, out.data(), 1000), 1000u);
    }
}
