#include "support/sample_content.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/resources/cResourceManager.h"

namespace kit {

std::string SampleFolder()
{
    // Set by ctest for the programs declared with SAMPLE, which run after the
    // fixture that writes the sample.
    const char* folder = std::getenv("RQX_SAMPLE_FOLDER");
    if (!folder || !*folder) {
        ADD_FAILURE() << "no sample game: the program is not declared with SAMPLE (or runs outside ctest: set "
                         "RQX_SAMPLE_FOLDER to a folder contentgen wrote)";
        return {};
    }
    // The fixture marks the sample once contentgen has written all of it.
    if (!std::filesystem::exists(std::string(folder) + "/.written") &&
        !std::filesystem::exists(std::string(folder) + "/startup.txt")) {
        ADD_FAILURE() << "no sample game in " << folder << ": the test SampleGame.Write writes it";
        return {};
    }
    return folder;
}

void MountSample()
{
    const std::string folder = SampleFolder();
    ASSERT_FALSE(folder.empty());
    cResourceManager::GetInstance()->Mount(folder + "/data");
    cResourceManager::GetInstance()->Mount(folder + "/localization");
}

}
