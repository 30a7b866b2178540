#pragma once
// Encodes PCM into an Ogg Vorbis file in memory with libvorbisenc: the sample
// game's music, and the Ogg data that tests and benchmarks make at run time.

#include <cstdint>
#include <string>
#include <vector>

namespace oggenc {

// Interleaved 16-bit samples of channels channels at rate Hz, encoded at the
// given quality (-0.1 .. 1.0), with an optional TITLE comment. Empty when the
// encoder refuses the settings.
std::vector<uint8_t> EncodeOgg(int channels, long rate, const std::vector<int16_t>& pcm, float quality = 0.3f,
                               const std::string& title = std::string());

}
