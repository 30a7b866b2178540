#pragma once
// Shared by the text resource fuzz targets.

#include "fuzz_support.h"
#include "engine/text/cTextResource.h"

namespace fuzz {

// The table's binary form reads back to the same table.
inline void RequireTextRoundTrip(const cTextResource& texts)
{
    cMemoryStream out;
    Require(texts.WriteBinary(out));
    out.Seek(0, 0);
    cTextResource again("again", cResourceSource());
    Require(again.ReadBinary(out));
    Require(again.GetTable() == texts.GetTable());
}

} // namespace fuzz
