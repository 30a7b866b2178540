// The player profiles' list ("profiles.data"): the bytes are the list the
// profile manager finds in its folder (a scratch folder of the fuzzer's
// own). What it takes from them is never more names than the bytes hold,
// and a current profile only from among them.
#include <algorithm>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "engine/core/cConfigManager.h"
#include "engine/forms/cProfileManager.h"

namespace {

const std::string& ListPath()
{
    static const std::string path = [] {
        fuzz::QuietLog();
        const std::string folder = fuzz::ScratchSubfolder("profiles-home");
        cConfigManager::GetInstance()->SetValue("engine_directory", folder);
        return folder + "/" + cProfileManager::kListFileName;
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::WriteFile(ListPath(), data, size);

    cProfileManager* profiles = cProfileManager::GetInstance();
    profiles->Init(nullptr, 1);
    std::vector<std::u16string> names;
    profiles->GetProfileNames(names);
    const std::u16string& current = profiles->GetCurrentProfileName();
    fuzz::Require(names.size() * 4 <= size);
    fuzz::Require(current.empty() || std::find(names.begin(), names.end(), current) != names.end());
    delete profiles;
    return 0;
}
