// Ogg Vorbis decoder on files encoded at test time, compared with a decode
// straight through libvorbisfile of the same bytes.

#include <gtest/gtest.h>
#include <ogg/ogg.h>

#include <cstring>
#include <memory>
#include <thread>

#include "sound_support.h"
#include "support/temp_dir.h"
#include "engine/core/cStream.h"
#include "engine/sound/cOggDecoder.h"
#include "engine/sound/cWavDecoder.h"

using namespace stest;

namespace {

std::unique_ptr<cSoundDecoder> ProbeOgg(const Bytes& file)
{
    cStream* stream = StreamOf(file);
    cSoundDecoder* decoder = cOggDecoder::Probe(stream);
    if (!decoder)
        delete stream;
    return std::unique_ptr<cSoundDecoder>(decoder);
}

// 1.5 s of a stereo tone at 44100 Hz, made once.
const Bytes& StereoOgg()
{
    static const Bytes ogg = EncodeOgg(2, 44100, Tone(66150, 2));
    return ogg;
}

Bytes ReadAll(cSoundDecoder& decoder, cSoundCursor& cursor, uint32_t chunk)
{
    Bytes all;
    Bytes buffer(chunk);
    for (;;) {
        const uint32_t got = decoder.Read(cursor, buffer.data(), chunk);
        all.insert(all.end(), buffer.begin(), buffer.begin() + got);
        if (got < chunk)
            break;
    }
    return all;
}

}

TEST(OggDecoder, FormatLengthAndBytesOfEachLayout)
{
    const struct {
        const char* name;
        Bytes file;
        uint16_t channels;
        uint32_t rate;
        uint32_t pcmBytes;
        float seconds;
    } cases[] = {
        {"stereo 44100 Hz", StereoOgg(), 2, 44100, 66150u * 4, 1.5f},
        {"mono 22050 Hz", EncodeOgg(1, 22050, Tone(22050, 1)), 1, 22050, 44100u, 1.0f},
    };
    for (const auto& c : cases) {
        ASSERT_FALSE(c.file.empty()) << c.name;
        auto decoder = ProbeOgg(c.file);
        ASSERT_TRUE(decoder) << c.name;
        const WAVEFORMATEX* f = decoder->Format();
        EXPECT_EQ(f->formatTag, 1) << c.name;
        EXPECT_EQ(f->channels, c.channels) << c.name;
        EXPECT_EQ(f->samplesPerSec, c.rate) << c.name;
        EXPECT_EQ(f->bitsPerSample, 16) << c.name;
        EXPECT_EQ(f->blockAlign, 2 * c.channels) << c.name;
        EXPECT_EQ(f->avgBytesPerSec, c.rate * 2 * c.channels) << c.name;
        EXPECT_EQ(f->size, 18) << c.name;
        EXPECT_EQ(decoder->PcmBytes(), c.pcmBytes) << c.name;
        EXPECT_NEAR(decoder->LengthSeconds(), c.seconds, 1e-5f) << c.name;
    }
}

TEST(OggDecoder, DecodesTheSameBytesAsLibvorbisfileItself)
{
    const Bytes reference = DecodeOggDirect(StereoOgg());
    ASSERT_EQ(reference.size(), 66150u * 4);
    auto decoder = ProbeOgg(StereoOgg());
    ASSERT_TRUE(decoder);
    cSoundCursor cursor;
    decoder->Rewind(cursor);
    const Bytes decoded = ReadAll(*decoder, cursor, 35280);
    EXPECT_TRUE(decoded == reference);
    EXPECT_TRUE(cursor.atEnd);
    EXPECT_EQ(cursor.position, 66150);
    Bytes more(64);
    EXPECT_EQ(decoder->Read(cursor, more.data(), 64), 0u);
}

TEST(OggDecoder, TwoCursorsReadOneDecoderIndependently)
{
    const Bytes reference = DecodeOggDirect(StereoOgg());
    auto decoder = ProbeOgg(StereoOgg());
    ASSERT_TRUE(decoder);
    cSoundCursor a, b;
    decoder->Rewind(a);
    decoder->Rewind(b);
    Bytes gotA, gotB, chunk(10000);
    // Alternate reads of different sizes; each goes on from its own place.
    for (int i = 0; i < 6; ++i) {
        const uint32_t na = decoder->Read(a, chunk.data(), 10000);
        gotA.insert(gotA.end(), chunk.begin(), chunk.begin() + na);
        const uint32_t nb = decoder->Read(b, chunk.data(), 4000);
        gotB.insert(gotB.end(), chunk.begin(), chunk.begin() + nb);
    }
    ASSERT_EQ(gotA.size(), 60000u);
    ASSERT_EQ(gotB.size(), 24000u);
    EXPECT_EQ(0, std::memcmp(gotA.data(), reference.data(), gotA.size()));
    EXPECT_EQ(0, std::memcmp(gotB.data(), reference.data(), gotB.size()));
    EXPECT_EQ(a.position, 15000);
    EXPECT_EQ(b.position, 6000);
}

TEST(OggDecoder, ReadersOnTwoThreadsEachGetTheirOwnSound)
{
    const Bytes reference = DecodeOggDirect(StereoOgg());
    auto decoder = ProbeOgg(StereoOgg());
    ASSERT_TRUE(decoder);
    Bytes results[2];
    auto reader = [&](int which) {
        cSoundCursor cursor;
        decoder->Rewind(cursor);
        results[which] = ReadAll(*decoder, cursor, which ? 8820 : 3000);
    };
    std::thread first(reader, 0), second(reader, 1);
    first.join();
    second.join();
    EXPECT_TRUE(results[0] == reference);
    EXPECT_TRUE(results[1] == reference);
}

TEST(OggDecoder, LoopingReadWrapsWithoutAGap)
{
    const Bytes reference = DecodeOggDirect(StereoOgg());
    auto decoder = ProbeOgg(StereoOgg());
    ASSERT_TRUE(decoder);
    cSoundCursor cursor;
    cursor.loop = true;
    decoder->Rewind(cursor);
    // Two and a half times the sound in reads of 0.2 s.
    const size_t total = reference.size() * 5 / 2;
    Bytes out;
    Bytes chunk(35280);
    while (out.size() < total) {
        ASSERT_EQ(decoder->Read(cursor, chunk.data(), 35280), 35280u);
        out.insert(out.end(), chunk.begin(), chunk.end());
        ASSERT_FALSE(cursor.atEnd);
    }
    for (size_t i = 0; i < out.size(); i += 4) {
        ASSERT_EQ(0, std::memcmp(out.data() + i, reference.data() + i % reference.size(), 4)) << "byte " << i;
    }
    EXPECT_EQ(cursor.position, static_cast<int64_t>((out.size() % reference.size()) / 4));
}

TEST(OggDecoder, OtherDataIsLeftToTheNextProbeQuietly)
{
    const Bytes wav = MakeWav(WavFormat{}, Bytes(1000, 1));
    LogCatcher log;
    cStream* stream = StreamOf(wav);
    EXPECT_EQ(cOggDecoder::Probe(stream), nullptr);
    EXPECT_EQ(stream->Seek(0, 1), 0u);
    // The WAV probe still gets the whole file.
    std::unique_ptr<cSoundDecoder> decoder(cWavDecoder::Probe(stream));
    EXPECT_TRUE(decoder);
    if (!decoder)
        delete stream;
    EXPECT_EQ(log.Text(), "");
}

TEST(OggDecoder, DamagedOggIsRefusedWithAWarning)
{
    const Bytes& ogg = StereoOgg();
    struct Case {
        const char* name;
        Bytes file;
    };
    Bytes garbage = {'O', 'g', 'g', 'S'};
    garbage.resize(5000, 0x5A);
    Bytes noHeaders = ogg;
    for (size_t i = 28; i < 200 && i < noHeaders.size(); ++i)
        noHeaders[i] ^= 0xA5; // the identification header's packet
    const Case cases[] = {
        {"capture pattern then garbage", garbage},
        {"cut inside the first page", Bytes(ogg.begin(), ogg.begin() + 40)},
        {"cut after the first page", Bytes(ogg.begin(), ogg.begin() + 100)},
        {"damaged identification header", noHeaders},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCatcher log;
        cStream* stream = StreamOf(c.file);
        EXPECT_EQ(cOggDecoder::Probe(stream), nullptr);
        EXPECT_EQ(stream->Seek(0, 1), 0u);
        EXPECT_TRUE(log.Contains("Ogg Vorbis sound refused")) << log.Text();
        delete stream;
    }
}

TEST(OggDecoder, CutShortAndDamagedStreamsNeverHangOrOverrun)
{
    // Whatever the cut or the damage: the probe refuses, or the decoder's
    // reads end (a looping one included) within the requested size.
    const Bytes& ogg = StereoOgg();
    uint32_t seed = 777;
    for (int round = 0; round < 60; ++round) {
        Bytes file;
        if (round < 30) {
            file.assign(ogg.begin(), ogg.begin() + static_cast<std::ptrdiff_t>(ogg.size() * (round + 1) / 31));
        } else {
            file = ogg;
            for (int k = 0; k < 8; ++k) {
                seed = seed * 1103515245u + 12345u;
                file[(seed >> 4) % file.size()] ^= static_cast<uint8_t>(seed >> 20) | 1;
            }
        }
        LogCatcher quiet;
        auto decoder = ProbeOgg(file);
        if (!decoder)
            continue;
        EXPECT_LE(decoder->PcmBytes(), 66150u * 4 + 4096u * 4);
        for (bool loop : {false, true}) {
            cSoundCursor cursor;
            cursor.loop = loop;
            decoder->Rewind(cursor);
            Bytes out(35280);
            uint64_t total = 0;
            for (int i = 0; i < 40; ++i) {
                const uint32_t got = decoder->Read(cursor, out.data(), 35280);
                ASSERT_LE(got, 35280u);
                total += got;
                if (got < 35280)
                    break;
            }
            if (!loop) {
                EXPECT_LE(total, uint64_t(decoder->PcmBytes()) + 35280u);
            }
        }
    }
}

namespace {

// The same Ogg file with every page moved to another logical stream serial
// (checksums redone), so two files put back to back make a chained file.
Bytes WithSerial(Bytes ogg, uint32_t serial)
{
    size_t at = 0;
    while (at + 27 <= ogg.size() && std::memcmp(&ogg[at], "OggS", 4) == 0) {
        const size_t segments = ogg[at + 26];
        size_t body = 0;
        for (size_t i = 0; i < segments; ++i)
            body += ogg[at + 27 + i];
        for (int i = 0; i < 4; ++i)
            ogg[at + 14 + i] = static_cast<uint8_t>(serial >> (8 * i));
        ogg_page page;
        page.header = &ogg[at];
        page.header_len = static_cast<long>(27 + segments);
        page.body = &ogg[at + 27 + segments];
        page.body_len = static_cast<long>(body);
        ogg_page_checksum_set(&page);
        at += 27 + segments + body;
    }
    return ogg;
}

Bytes Concat(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Bytes RegressionFile(const char* name)
{
    return kit::ReadBytes(std::string(RQX_SOURCE_DIR) + "/tests/fuzz/seeds/ogg/" + name);
}

}

TEST(OggDecoder, FilesLibvorbisCannotDecodeAreRefusedBeforeItSeesThem)
{
    // Small damaged files: a residue codebook of dimension 0; a codebook
    // whose codeword lengths do not make a complete code (libvorbis 1.3.7
    // divides by zero decoding it); and two with damaged pages and bytes
    // between pages, which make libvorbisfile 1.3.7 crash (one outside its
    // memory, one with a negative copy inside libogg) as it resynchronises;
    // and one whose second page begins the stream again, so that its setup
    // header (damaged: libvorbis divides by zero) would escape a check that
    // took it for a new stream.
    const struct {
        const char* file;
        const char* reason;
    } cases[] = {
        {"codebook-dim0.ogg", "has dimension 0"},
        {"codebook-incomplete.ogg", "is not a complete code"},
        {"damaged-pages-segv.ogg", "a damaged page"},
        {"damaged-pages-memmove.ogg", "a damaged page"},
        {"stream-begins-twice.ogg", "begins again before it ended"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const Bytes file = RegressionFile(c.file);
        ASSERT_GT(file.size(), 1000u);
        LogCatcher log;
        cStream* stream = StreamOf(file);
        EXPECT_EQ(cOggDecoder::Probe(stream), nullptr);
        EXPECT_EQ(stream->Seek(0, 1), 0u);
        EXPECT_TRUE(log.Contains("Ogg Vorbis sound refused")) << log.Text();
        EXPECT_TRUE(log.Contains(c.reason)) << log.Text();
        delete stream;
    }
}

TEST(OggDecoder, ChainedFileIsPlayedOnlyWhenEveryLinkHasTheFirstFormat)
{
    const Bytes mono = EncodeOgg(1, 22050, Tone(11025, 1, 1));
    const Bytes monoAgain = EncodeOgg(1, 22050, Tone(11025, 1, 2));
    const Bytes stereo = EncodeOgg(2, 22050, Tone(11025, 2, 3));
    const Bytes otherRate = EncodeOgg(1, 44100, Tone(11025, 1, 4));

    const Bytes same = Concat(WithSerial(mono, 1), WithSerial(monoAgain, 2));
    auto decoder = ProbeOgg(same);
    ASSERT_TRUE(decoder);
    EXPECT_EQ(decoder->PcmBytes(), 2u * 11025 * 2);
    cSoundCursor cursor;
    // Each link decodes on its own, one after the other.
    EXPECT_EQ(ReadAll(*decoder, cursor, 4096), Concat(DecodeOggDirect(mono), DecodeOggDirect(monoAgain)));

    for (const Bytes* second : {&stereo, &otherRate}) {
        LogCatcher log;
        EXPECT_FALSE(ProbeOgg(Concat(WithSerial(mono, 1), WithSerial(*second, 2))));
        EXPECT_TRUE(log.Contains("link 2 of the chained file differs")) << log.Text();
    }
}

TEST(OggDecoder, ASeekThatDoesNotEndRefusesTheSoundInsteadOfHanging)
{
    auto decoder = ProbeOgg(StereoOgg());
    ASSERT_TRUE(decoder);
    cSoundCursor cursor;
    cursor.loop = true;
    Bytes out(8192);
    ASSERT_EQ(decoder->Read(cursor, out.data(), 8192), 8192u);

    // From here on a call into libvorbisfile may read only a few bytes: the
    // seek to another position runs out, as a page search that never ends
    // would, and the sound is refused for good.
    cOggDecoder::SetWorkBudget(64);
    LogCatcher log;
    cursor.position = 40000;
    EXPECT_EQ(decoder->Read(cursor, out.data(), 8192), 0u);
    EXPECT_TRUE(cursor.atEnd);
    cOggDecoder::SetWorkBudget(0);
    EXPECT_TRUE(log.Contains("a seek or read in it does not end")) << log.Text();

    cSoundCursor other;
    EXPECT_EQ(decoder->Read(other, out.data(), 8192), 0u);
    EXPECT_TRUE(other.atEnd);
}
