#pragma once
// One named clip of an object's motion as scene data gives it: a window
// (first, last) of the motion's key time axis played over length seconds,
// looping or not. target is carried by scene files and not used at run time.

#include <string>

struct MotionClipRecord {
    std::string name;
    float first = 0;
    float last = 0;
    float length = 0;
    std::string target;
    bool loop = false;
};
