#pragma once
// The system's own words for an error number, for the lines the program logs.

#include <string>

namespace platform {

// The system's text of an errno value ("Permission denied", "No space left
// on device"); safe from any thread. A value the system does not know reads
// "error <number>".
std::string ErrorText(int error);

}
