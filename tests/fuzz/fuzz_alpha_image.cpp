// The alpha-image form ("aimg": a colour picture's file and a second
// picture's file, each after its u32 length), loaded as an alpha texture on
// the CPU-only device, which decodes both pictures and merges the grey of
// the second into the first's alpha.
#include "fuzz_graphics_support.h"
#include "engine/graphics/GraphicsResourceKinds.h"
#include "engine/graphics/cTextureResource.h"
#include "engine/resources/cResourceManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::CpuOnlyDevice();
    static const bool kinds = (RegisterGraphicsResourceKinds(*cResourceManager::GetInstance()), true);
    (void)kinds;
    cResourceAlphaTexture texture("fuzz", cResourceSource(new cMemoryStream(fuzz::Input(data, size)), ""));
    texture.Load();
    texture.Unload();
    return 0;
}
