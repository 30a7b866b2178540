#pragma once
// The buffer description of the audio tests: PCM of the given shape with the
// flags the engine asks for.

#include <cstdint>

#include "platform/audio/Mixer.h"

namespace audiotest {

constexpr uint32_t kEngineFlags =
    platform::kBufferCtrlVolume | platform::kBufferGlobalFocus | platform::kBufferGetCurrentPosition2;

inline platform::BufferDesc PcmDesc(uint16_t channels, uint16_t bits, uint32_t rate, uint32_t bytes,
                                    uint32_t flags = kEngineFlags)
{
    platform::BufferDesc d;
    d.flags = flags;
    d.bytes = bytes;
    d.format.formatTag = platform::kWaveFormatPcm;
    d.format.channels = channels;
    d.format.bitsPerSample = bits;
    d.format.samplesPerSec = rate;
    d.format.blockAlign = static_cast<uint16_t>(channels * bits / 8);
    d.format.avgBytesPerSec = rate * d.format.blockAlign;
    return d;
}

}
