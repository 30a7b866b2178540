// A motion file: five counted arrays of keys and key times. What reads took
// exactly the bytes its arrays hold.
#include "fuzz_support.h"
#include "engine/scene/cMotionResource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Quiet();
    cMemoryStream in = fuzz::Input(data, size);
    MotionData motion;
    if (!ReadMotionData(in, motion)) {
        fuzz::Require(in.HasFailed());
        return 0;
    }
    const size_t keys = motion.positions.size() + motion.rotations.size() + motion.scales.size() +
                        motion.colours.size();
    fuzz::Require(5 * 4 + keys * sizeof(MotionKey) + motion.keyTimes.size() * 4 == in.GetPosition());
    return 0;
}
