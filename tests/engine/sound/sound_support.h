#pragma once
// Shared pieces of the sound tests: hand-assembled WAV files, test tones, a
// reference Ogg decode straight through libvorbisfile, and a rig that runs
// the sound manager on a mixer and a clock driven by the test.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/oggenc/OggEncoder.h"
#include "platform/audio/Mixer.h"
#include "support/byte_writer.h"
#include "support/log_catcher.h"
#include "support/manual_clock.h"
#include "support/temp_dir.h"

class cSoundManager;
class cStream;

namespace stest {

using oggenc::EncodeOgg;

using kit::ByteWriter;
using kit::Bytes;
using kit::LogCatcher;
using kit::TempDir;

// The "fmt " fields of a WAV file; 0 for blockAlign and avgBytesPerSec means
// "computed from the others".
struct WavFormat {
    uint16_t tag = 1;
    uint16_t channels = 2;
    uint32_t rate = 44100;
    uint16_t bits = 16;
    uint16_t blockAlign = 0;
    uint32_t avgBytesPerSec = 0;
};

// RIFF, "WAVE", a 16-byte "fmt " chunk and a "data" chunk holding data: the
// plain 44-byte header layout. trailing goes after the data chunk (other
// chunks); dataSize, when not ~0, replaces the data chunk's size field.
Bytes MakeWav(const WavFormat& format, const Bytes& data, const Bytes& trailing = {}, uint32_t dataSize = ~0u);

// Interleaved 16-bit samples: a tone with no zero sample, different per
// channel and per seed, so every frame of it is recognisable.
std::vector<int16_t> Tone(size_t frames, int channels, int seed = 0);
Bytes ToBytes(const std::vector<int16_t>& samples);
std::vector<int16_t> ToSamples(const Bytes& bytes);

// A new memory stream over a copy of the bytes (the caller or a decoder owns it).
cStream* StreamOf(const Bytes& bytes);

// Every PCM byte of an Ogg file, decoded straight through libvorbisfile.
Bytes DecodeOggDirect(const Bytes& ogg);

using kit::ManualClock;

// The sound manager on a mixer the test runs, with streaming steps the test
// takes: Step mixes a period of sound, moves the clock on and runs one step
// of the streaming thread, as the real device does every 200 ms.
class SoundRig {
public:
    static constexpr uint32_t kStepFrames = 8820; // 0.2 s at 44100 Hz

    SoundRig();
    ~SoundRig();

    cSoundManager* Manager() const { return m_manager; }
    platform::Mixer& Mixer() const { return *m_mixer; }
    ManualClock& Clock() { return m_clock; }

    // Mixes frames (appended to Output), then advances the clock and runs one
    // streaming step.
    void Step(uint32_t frames = kStepFrames);
    void Steps(int count);
    // Only the mixer (appended to Output).
    void Mix(uint32_t frames);
    // One streaming step without mixing, after the clock moved by seconds.
    void StreamOnly(double seconds = 0.2);

    std::vector<int16_t>& Output() { return m_output; }

private:
    ManualClock m_clock;
    cSoundManager* m_manager = nullptr;
    platform::Mixer* m_mixer = nullptr;
    std::vector<int16_t> m_output;
};

}
