// A player's saved progress. Whatever the bytes hold, the progress after
// reading them (the file's, or as it was when the file is damaged) writes
// and reads back to the same bytes.
#include "fuzz_support.h"
#include "game/core/cGameProgress.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Quiet();
    cMemoryStream in = fuzz::Input(data, size);
    cGameProgress progress;
    progress.ReadData(in);
    cMemoryStream out;
    progress.WriteData(out);
    out.Seek(0, 0);
    cGameProgress again;
    again.ReadData(out);
    cMemoryStream outAgain;
    again.WriteData(outAgain);
    fuzz::RequireSameBytes(outAgain, out);
    return 0;
}
