// A font's binary form (what packs store). A form that reads must write and
// read back to the same font.
#include "fuzz_support.h"
#include "engine/core/cStream.h"
#include "engine/graphics/cFontResource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Quiet();
    cMemoryStream in = fuzz::Input(data, size);
    cFontResource font("fuzz", cResourceSource());
    if (!font.ReadBinary(in))
        return 0;
    cMemoryStream out;
    fuzz::Require(font.WriteBinary(out));
    out.Seek(0, 0);
    cFontResource again("again", cResourceSource());
    fuzz::Require(again.ReadBinary(out));
    cMemoryStream outAgain;
    fuzz::Require(again.WriteBinary(outAgain));
    fuzz::RequireSameBytes(outAgain, out);
    return 0;
}
