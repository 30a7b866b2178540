// The alpha-image form ("aimg": a colour picture's file and a second
// picture's file, each after its u32 length), loaded as an alpha texture on
// the CPU-only device, which decodes both pictures and merges the grey of
// the second into the first's alpha.
#include "fuzz_support.h"
#include "engine/core/cStream.h"
#include "engine/graphics/GraphicsResourceKinds.h"
#include "engine/graphics/cTextureResource.h"
#include "engine/render/cGraphics.h"
#include "engine/resources/cResourceManager.h"
#include "platform/gpu/GpuDevice.h"

namespace {

bool MakeDevice()
{
    fuzz::QuietLog();
    cGraphics* graphics = cGraphics::GetInstance();
    graphics->SetAdapter(platform::gpu::CreateAdapter("null"));
    VideoSettings settings;
    settings.width = 640;
    settings.height = 480;
    settings.window = true;
    fuzz::Require(graphics->Create(settings));
    RegisterGraphicsResourceKinds(*cResourceManager::GetInstance());
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = MakeDevice();
    (void)ready;
    if (size > UINT32_MAX)
        return 0;
    cResourceAlphaTexture texture("fuzz", cResourceSource(new cMemoryStream(data, static_cast<uint32_t>(size)), ""));
    texture.Load();
    texture.Unload();
    return 0;
}
