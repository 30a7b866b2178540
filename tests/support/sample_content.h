#pragma once
// The sample game of this build tree, as the test fixture SampleGame.Write
// wrote it (ctest runs it before any test of a program declared with SAMPLE):
// the hand-written content and everything the generators compute. Tests read
// it and never write it; one that needs other content writes only its own
// files into a folder of its own.

#include <string>

namespace kit {

// The sample's folder (holding "data", "localization" and "startup.txt"),
// which ctest names in RQX_SAMPLE_FOLDER; an added failure and "" when the
// program is not declared with SAMPLE or the fixture has not written it.
std::string SampleFolder();

// Mounts the sample's "data" and "localization" folders as resource roots,
// as the program does. Call under ASSERT_NO_FATAL_FAILURE.
void MountSample();

}
