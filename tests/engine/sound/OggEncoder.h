#pragma once
// Encodes PCM into an Ogg Vorbis file in memory with libvorbisenc, so tests
// and benchmarks make their own Ogg data at run time.

#include <cstdint>
#include <vector>

namespace stest {

// Interleaved 16-bit samples of channels channels at rate Hz, encoded at the
// given quality (-0.1 .. 1.0). Empty when the encoder refuses the settings.
std::vector<uint8_t> EncodeOgg(int channels, long rate, const std::vector<int16_t>& pcm, float quality = 0.3f);

}
