// A font's binary form (what packs store). A form that reads must write and
// read back to the same font.
#include <cstring>

#include "fuzz_support.h"
#include "engine/core/cStream.h"
#include "engine/graphics/cFontResource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = (fuzz::QuietLog(), true);
    (void)quiet;
    if (size > UINT32_MAX)
        return 0;
    cMemoryStream in(data, static_cast<uint32_t>(size));
    cFontResource font("fuzz", cResourceSource());
    if (!font.ReadBinary(in))
        return 0;
    cMemoryStream out;
    fuzz::Require(font.WriteBinary(out));
    out.Seek(0, 0);
    cFontResource again("again", cResourceSource());
    fuzz::Require(again.ReadBinary(out));
    // Compared as written bytes: a glyph's numbers may be NaN.
    cMemoryStream outAgain;
    fuzz::Require(again.WriteBinary(outAgain));
    fuzz::Require(outAgain.GetSize() == out.GetSize() &&
                  std::memcmp(outAgain.GetBuffer(), out.GetBuffer(), out.GetSize()) == 0);
    return 0;
}
