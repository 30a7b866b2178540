#pragma once
// Writing the generators' files: raw bytes, pictures as PNG, models and
// motions checked by reading them back through the engine's readers, and
// 16-bit stereo WAVs.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gpu/Image.h"
#include "engine/scene/cMotionResource.h"
#include "tools/contentgen/ModelWriter.h"

namespace contentgen {

bool WriteBytes(const std::string& path, const std::string& bytes);
// The picture as a PNG with its alpha; false (and a message) when it cannot be encoded.
bool WritePicture(const std::string& path, const platform::gpu::Image& image);
// The model's bytes, written only when the engine's model reader takes them.
bool WriteModelFile(const std::string& path, const ModelDesc& desc);
// The motion's bytes, written only when the engine's motion reader takes them whole.
bool WriteMotionFile(const std::string& path, const MotionData& motion);

// RIFF WAVE, 16-bit stereo PCM at 44100 Hz (interleaved samples), the plain 44-byte header.
std::string Wav(const std::vector<int16_t>& pcm);

}
