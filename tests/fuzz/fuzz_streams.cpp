// The stream encodings: counted strings (narrow and UTF-16), string vectors,
// string-to-text maps and the fixed-size numbers, read one after another
// from the same bytes as a pack index or a saved file would be. What reads
// back must write and read again to the same values.

#include <map>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "engine/core/cStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Quiet();
    if (size < 1 || size > UINT32_MAX)
        return 0;
    cMemoryStream in(data + 1, static_cast<uint32_t>(size - 1));
    // The first byte chooses the order of the reads.
    uint8_t plan = data[0];
    std::vector<std::string> list;
    std::map<std::string, std::u16string> map;
    std::string text;
    std::u16string wide;
    for (int step = 0; step < 8 && !in.HasFailed(); ++step, plan = uint8_t(plan >> 1 | plan << 7)) {
        switch (plan & 7) {
        case 0: ReadString(in, text); break;
        case 1: ReadWString(in, wide); break;
        case 2: ReadStringVector(in, list); break;
        case 3: ReadStringWStringMap(in, map); break;
        case 4: { uint32_t v; ReadUInt32(in, v); break; }
        case 5: { float v; ReadFloat(in, v); break; }
        case 6: { bool v; ReadBool(in, v); break; }
        default: { uint16_t v; ReadUInt16(in, v); break; }
        }
    }
    // Round trip of what the last vector and map reads gave.
    cMemoryStream out;
    WriteStringVector(out, list);
    WriteStringWStringMap(out, map);
    out.Seek(0, 0);
    std::vector<std::string> listAgain;
    std::map<std::string, std::u16string> mapAgain;
    ReadStringVector(out, listAgain);
    ReadStringWStringMap(out, mapAgain);
    fuzz::Require(listAgain == list && mapAgain == map && !out.HasFailed());
    return 0;
}
