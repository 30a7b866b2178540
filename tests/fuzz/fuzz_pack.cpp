// Pack files: the bytes are mounted as a root (through a scratch file, as
// the game opens packs), and every entry's bytes are read back, which
// decompresses them with the entry's method.
#include <memory>

#include "fuzz_support.h"
#include "engine/core/cStream.h"
#include "engine/resources/cResource.h"
#include "engine/resources/cResourceManager.h"
#include "engine/resources/cResourcePack.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = (fuzz::QuietLog(), cResourceManager::GetInstance(), true);
    (void)quiet;
    const std::string path = fuzz::WriteScratch("pack", data, size);
    {
        cResourcePack root(path);
        for (cResource* resource : root.GetResources()) {
            cMemoryStream bytes;
            resource->GetSource().ReadAll(bytes);
        }
    }
    std::remove(path.c_str());
    return 0;
}
