#pragma once
// Writing the generators' files: raw bytes, pictures as PNG, models and
// motions checked by reading them back through the engine's readers, and
// 16-bit stereo WAVs.
//
// Every file of the sample has one writer. The generators run side by side,
// so two that wrote the same file would race for it (one rename would fail,
// or the last one would win at random): each write claims its path for the
// generator that runs on the calling thread (a WriterScope), and a path
// another generator has claimed is not written again; that write fails and
// names both. Writes made outside any generator's scope claim nothing.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gpu/Image.h"
#include "engine/scene/cMotionResource.h"
#include "tools/contentgen/ModelWriter.h"

namespace contentgen {

bool WriteBytes(const std::string& path, const std::string& bytes);
bool WriteBytes(const std::string& path, const void* data, uint32_t size);
// The picture as a PNG with its alpha; false (and a message) when it cannot be encoded.
bool WritePicture(const std::string& path, const platform::gpu::Image& image);
// The model's bytes, written only when the engine's model reader takes them.
bool WriteModelFile(const std::string& path, const ModelDesc& desc);
// The motion's bytes, written only when the engine's motion reader takes them whole.
bool WriteMotionFile(const std::string& path, const MotionData& motion);

// While it lives, the writes of the calling thread are the named generator's.
class WriterScope {
public:
    explicit WriterScope(std::string generator);
    ~WriterScope();
    WriterScope(const WriterScope&) = delete;
    WriterScope& operator=(const WriterScope&) = delete;

private:
    std::string m_previous;
};

// Claims the path for the generator running on this thread (nothing
// outside a WriterScope), for a file written past WriteBytes: false, and a
// message naming both, when another writer has claimed it.
bool ClaimOutput(const std::string& path);
// The same for the writer of that name (the copy of content/).
bool ClaimOutputFor(const std::string& path, const std::string& writer);
// The writer that claimed the path, or empty.
std::string OutputWriter(const std::string& path);

// RIFF WAVE, 16-bit stereo PCM at 44100 Hz (interleaved samples), the plain 44-byte header.
std::string Wav(const std::vector<int16_t>& pcm);

}
