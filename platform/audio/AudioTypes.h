#pragma once
// Formats, flags and limits of the audio layer: sound buffers that behave like
// the engine expects of hardware sound buffers (a ring of PCM bytes that plays
// once or loops, with a play cursor, lockable regions and a volume in
// hundredths of a decibel), mixed in software into one 44100 Hz 16-bit stereo
// output.

#include <cstdint>

namespace platform {

// A PCM format description, field for field the layout of a wave file's
// "fmt " chunk plus the trailing size field.
struct WaveFormat {
    uint16_t formatTag = 0;      // 1 = PCM; nothing else is playable
    uint16_t channels = 0;       // 1 or 2
    uint32_t samplesPerSec = 0;  // frames per second
    uint32_t avgBytesPerSec = 0; // informational; the mixer uses blockAlign x samplesPerSec
    uint16_t blockAlign = 0;     // bytes per frame: channels x bitsPerSample / 8
    uint16_t bitsPerSample = 0;  // 8 (unsigned) or 16 (signed little-endian)
    uint16_t size = 0;           // extra-format size; ignored for PCM
};

constexpr uint16_t kWaveFormatPcm = 1;

// The one output stream every buffer is mixed into.
constexpr uint32_t kOutputRate = 44100;
constexpr uint32_t kOutputChannels = 2;
constexpr uint32_t kOutputFrameBytes = 4;

// Buffer description flags (same bit values the engine's buffer descriptions use).
constexpr uint32_t kBufferCtrlVolume = 0x00000080;          // SetVolume is allowed
constexpr uint32_t kBufferGlobalFocus = 0x00008000;         // audible while the application has no focus
constexpr uint32_t kBufferGetCurrentPosition2 = 0x00010000; // precise play cursor (ours always is)

struct BufferDesc {
    uint32_t flags = 0;
    uint32_t bytes = 0; // ring size; rounded down to whole frames
    WaveFormat format;
};

// Play flags.
constexpr uint32_t kPlayLooping = 0x1;

// Status bits.
constexpr uint32_t kStatusPlaying = 0x1;
constexpr uint32_t kStatusLooping = 0x4;

// Volume in hundredths of a decibel: 0 is the sound as recorded, -10000 is silence.
constexpr int32_t kVolumeMin = -10000;
constexpr int32_t kVolumeMax = 0;

// Accepted buffer formats and sizes.
constexpr uint32_t kMinRate = 100;
constexpr uint32_t kMaxRate = 200000;
constexpr uint32_t kMinBufferBytes = 4;
constexpr uint32_t kMaxBufferBytes = 0x0FFFFFFF;

// Amplitude factor of a volume: 10^(v / 2000) (v/100 decibels), exactly 0 at
// -10000 and below, exactly 1 at 0 and above.
float VolumeToGain(int32_t hundredthsOfDecibel);

}
