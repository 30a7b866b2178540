// The configuration file: the bytes are the file Load finds in the user's
// folder (a scratch folder of the fuzzer's own); the store is made afresh for
// every input, and what Save would write must read back.

#include <string>

#include "fuzz_support.h"
#include "engine/core/cConfigManager.h"
#include "engine/core/cXmlDocument.h"

namespace {

const std::string& Folder()
{
    static const std::string folder = fuzz::ScratchSubfolder("config-home");
    return folder;
}

cConfigManager* FreshStore()
{
    cConfigManager* config = cConfigManager::GetInstance();
    config->SetValue("user_directory", Folder());
    config->SetValue("short_name", "fuzz");
    return config;
}

// Where Load looks, found by a first Load without a file.
const std::string& FilePath()
{
    static const std::string path = [] {
        fuzz::QuietLog();
        cConfigManager* config = FreshStore();
        config->Load();
        std::string p = config->GetConfigFilePath();
        delete config;
        return p;
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::WriteFile(FilePath(), data, size);
    cConfigManager* config = FreshStore();
    config->Load();
    for (const char* key : {"video.x", "video.width", "music_volume", "short_name"})
        config->GetValue(key);
    config->FlagSaved("video.x");
    const std::string saved = config->SaveToText();
    cXmlDocument again("again");
    fuzz::Require(again.ParseText(saved));
    delete config;
    return 0;
}
