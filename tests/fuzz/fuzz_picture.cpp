// The picture decoders (PNG, JPEG, BMP, TGA, DDS), chosen by the first bytes
// as a texture's load does, with the largest texture's side as the limit.

#include "fuzz_support.h"
#include "platform/gpu/GpuTypes.h"
#include "platform/gpu/ImageDecode.h"

using namespace platform::gpu;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Image image;
    ImageFileFormat format;
    std::string why;
    const ImageError e = DecodeImage(data, size, image, &format, kMaxSurfaceSize, &why);
    if (e == ImageError::None) {
        fuzz::Require(image.width > 0 && image.height > 0 && image.width <= kMaxSurfaceSize &&
                      image.height <= kMaxSurfaceSize);
        fuzz::Require(image.pixels.size() == size_t(image.width) * image.height);
    } else {
        fuzz::Require(image.pixels.empty());
    }
    return 0;
}
