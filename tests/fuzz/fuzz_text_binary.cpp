// A text resource's binary form (what packs store). The table read, whole
// or as far as the bytes went, writes and reads back to the same table.
#include "fuzz_text_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Quiet();
    cMemoryStream in = fuzz::Input(data, size);
    cTextResource texts("fuzz", cResourceSource());
    texts.ReadBinary(in);
    fuzz::RequireTextRoundTrip(texts);
    return 0;
}
