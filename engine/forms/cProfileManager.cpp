#include "engine/forms/cProfileManager.h"

#include "engine/files/cDirectory.h"
#include "engine/core/StringFunctions.h"
#include "engine/core/cFileStream.h"
#include "engine/core/cLog.h"
#include "engine/core/cStream.h"
#include "engine/forms/cProfileWriter.h"
#include "platform/system/Directory.h"
#include "platform/system/SystemError.h"

namespace {

// The temporary file beside a profile file adds this to its name.
constexpr size_t kTemporarySuffixBytes = 4; // ".tmp"

std::string Printable(const std::u16string& name)
{
    return EncodeUtf8(name);
}

} // namespace

cProfileManager::cProfileManager() = default;

cProfileManager::~cProfileManager()
{
    DeleteAll();
}

void cProfileManager::Init(ProfileCreator creator, uint32_t version)
{
    m_creator = creator;
    m_version = version;
    m_initialized = true;
    Load();
}

std::string cProfileManager::GetListPath() const
{
    return GetProfileFolderPath(kListFileName);
}

bool cProfileManager::IsFileNameAllowed(const std::u16string& name)
{
    return GetProfileFileName(name).size() + kTemporarySuffixBytes <= kMaxFileNameBytes;
}

cProfile* cProfileManager::NewProfile(const std::u16string& name)
{
    cProfile* profile = m_creator ? m_creator() : new cProfile;
    if (!profile) {
        LOG_ERROR("Profile \"%s\" could not be created", Printable(name).c_str());
        return nullptr;
    }
    profile->SetName(name);
    return profile;
}

void cProfileManager::DeleteAll()
{
    // The current profile is one of them: the pointer goes with it.
    cProfile::ClearCurrent();
    for (auto& [name, profile] : m_profiles)
        delete profile;
    m_profiles.clear();
}

void cProfileManager::DeleteAllFiles()
{
    // A file still being written would be missed by the listing and come back.
    cProfileWriter::FinishPending();
    DeleteProfileFile(GetListPath());
    std::vector<std::string> folders;
    std::vector<cFilePath> files;
    ListDirectory(folders, files, GetProfileFolderPath("*.profile"));
    for (const cFilePath& file : files) {
        // The listing matches without regard to case; only our own files go.
        if (file.full.size() < 8 || file.full.compare(file.full.size() - 8, 8, ".profile") != 0)
            continue;
        DeleteProfileFile(GetProfileFolderPath(file.full));
    }
}

void cProfileManager::Load()
{
    // Without the game's version every stored list would count as another
    // version and be deleted.
    if (!m_initialized) {
        LOG_WARNING("%s", "The profile list is not read before the profile manager is initialized");
        return;
    }
    const std::string path = GetListPath();
    const platform::PathKind kind = platform::GetPathKind(path);
    m_listUnreadable = false;
    if (kind == platform::PathKind::Missing)
        return; // First run: nothing to read.
    cMemoryStream bytes;
    {
        // Only a regular file opens (anything else is refused by the open).
        cFileStream file(path, FILE_OPEN_EXISTING, FILE_ACCESS_READ, FILE_SHARE_READ_BIT);
        if (kind != platform::PathKind::File || !file.IsOpen()) {
            LOG_ERROR("%s exists but cannot be read: no profiles are loaded, and the list is not written over "
                      "(a profile file is taken up again when its name is typed)",
                      path.c_str());
            m_listUnreadable = true;
            m_refusalLogged = false;
            return;
        }
        if (file.GetSize() > kMaxListFileBytes) {
            LOG_ERROR("%s is far too large for a profile list; it is left as it is", path.c_str());
            return;
        }
        bytes.LoadFrom(file);
    }

    uint32_t magic = 0;
    if (!ReadUInt32(bytes, magic) || magic != kMagic) {
        LOG_WARNING("%s is not a profile list; it is left as it is", path.c_str());
        return;
    }
    uint32_t version = 0;
    if (!ReadUInt32(bytes, version)) {
        LOG_ERROR("%s ends before its version; nothing is changed", path.c_str());
        return;
    }
    if (version != m_version) {
        LOG_WARNING("%s has version %u, not %u: the profiles are deleted", path.c_str(), version, m_version);
        DeleteAll();
        DeleteAllFiles();
        return;
    }
    uint32_t count = 0;
    if (!ReadUInt32(bytes, count)) {
        LOG_ERROR("%s ends before its profile count; nothing is changed", path.c_str());
        return;
    }

    // Only names read whole are used; a count larger than the data stops at
    // the data's end (nothing is allocated from it).
    std::vector<std::u16string> names;
    std::u16string name;
    for (uint32_t i = 0; i < count; ++i) {
        ReadWString(bytes, name);
        if (bytes.HasFailed())
            break;
        names.push_back(name);
    }
    std::u16string current;
    if (!bytes.HasFailed())
        ReadWString(bytes, current);
    if (bytes.HasFailed()) {
        LOG_ERROR("%s is cut short or corrupt: %u of %u names read, no current profile", path.c_str(),
                  unsigned(names.size()), count);
        current.clear();
    }

    DeleteAll();
    for (const std::u16string& n : names) {
        if (m_profiles.count(n))
            continue;
        if (cProfile* profile = NewProfile(n))
            m_profiles.emplace(n, profile);
    }
    if (!current.empty()) {
        if (cProfile* profile = GetProfile(current))
            profile->MakeCurrent();
        else
            LOG_WARNING("%s names the current profile \"%s\", which is not in the list", path.c_str(),
                        Printable(current).c_str());
    }
}

bool cProfileManager::Save()
{
    const std::string path = GetListPath();
    if (m_listUnreadable) {
        if (!m_refusalLogged) {
            m_refusalLogged = true;
            LOG_ERROR("%s could not be read, so it is not written over: the profile list's changes are not saved",
                      path.c_str());
        }
        return false;
    }
    cMemoryStream bytes;
    WriteUInt32(bytes, kMagic);
    WriteUInt32(bytes, m_version);
    WriteUInt32(bytes, uint32_t(m_profiles.size()));
    for (const auto& [name, profile] : m_profiles)
        WriteWString(bytes, name);
    WriteWString(bytes, GetCurrentProfileName());
    if (!WriteProfileFileSafely(path, bytes)) {
        LOG_ERROR("%s not written; the old list is kept", path.c_str());
        return false;
    }
    return true;
}

bool cProfileManager::CreateProfile(const std::u16string& name)
{
    if (m_profiles.count(name))
        return false;
    if (!IsFileNameAllowed(name)) {
        LOG_WARNING("Profile \"%s\" not created: its file name would be too long", Printable(name).c_str());
        return false;
    }
    cProfile* profile = NewProfile(name);
    if (!profile)
        return false;
    m_profiles.emplace(name, profile);
    // A file of that name that the list does not name (a list that was
    // damaged or could not be read forgot it) is that player's saved game:
    // the new profile takes it up rather than deleting it.
    std::string path;
    profile->GetFilePath(path);
    cProfileWriter::FinishPending(path);
    if (platform::GetPathKind(path) != platform::PathKind::Missing)
        LOG_WARNING("Profile \"%s\" is new to the list, but its file %s exists: it is kept and taken up as the "
                    "profile's saved game",
                    Printable(name).c_str(), path.c_str());
    Save();
    return true;
}

bool cProfileManager::SelectProfile(const std::u16string& name)
{
    cProfile* profile = GetProfile(name);
    if (!profile)
        return false;
    profile->MakeCurrent();
    Save();
    return true;
}

bool cProfileManager::RenameProfile(const std::u16string& oldName, const std::u16string& newName)
{
    cProfile* profile = GetProfile(oldName);
    if (!profile || m_profiles.count(newName))
        return false;
    if (!IsFileNameAllowed(newName)) {
        LOG_WARNING("Profile \"%s\" not renamed: the new name's file name would be too long",
                    Printable(oldName).c_str());
        return false;
    }
    std::string oldPath, newPath;
    profile->GetFilePath(oldPath);
    profile->SetName(newName);
    profile->GetFilePath(newPath);
    // The file moves whole: no write of either name may still land.
    cProfileWriter::FinishPending(oldPath);
    cProfileWriter::FinishPending(newPath);
    // A file under the new name belongs to no listed profile (the name is not
    // in the list): another player's saved game the list forgot. Moving onto
    // it would destroy it, and the renamed profile must not take it up.
    if (platform::GetPathKind(newPath) != platform::PathKind::Missing) {
        LOG_WARNING("Profile \"%s\" not renamed: the file %s of the new name exists, though the list does not "
                    "name it; it is kept",
                    Printable(oldName).c_str(), newPath.c_str());
        profile->SetName(oldName);
        return false;
    }
    int error = 0;
    if (platform::GetPathKind(oldPath) != platform::PathKind::Missing && RenameFile(oldPath, newPath, &error) != 0) {
        LOG_ERROR("Profile \"%s\" not renamed: its file %s could not be moved: %s", Printable(oldName).c_str(),
                  oldPath.c_str(), platform::ErrorText(error).c_str());
        profile->SetName(oldName);
        return false;
    }
    m_profiles.erase(oldName);
    m_profiles.emplace(newName, profile);
    Save();
    return true;
}

bool cProfileManager::DeleteProfile(const std::u16string& name)
{
    auto it = m_profiles.find(name);
    if (it == m_profiles.end())
        return false;
    cProfile* profile = it->second;
    m_profiles.erase(it);
    if (cProfile::GetCurrent() == profile)
        cProfile::ClearCurrent();
    std::string path;
    profile->GetFilePath(path);
    delete profile;
    DeleteProfileFile(path);
    Save();
    return true;
}

bool cProfileManager::GetProfileNames(std::vector<std::u16string>& out) const
{
    out.clear();
    for (const auto& [name, profile] : m_profiles)
        out.push_back(name);
    return !out.empty();
}

const std::u16string& cProfileManager::GetCurrentProfileName() const
{
    static const std::u16string empty;
    const cProfile* current = cProfile::GetCurrent();
    return current ? current->GetName() : empty;
}

cProfile* cProfileManager::GetProfile(const std::u16string& name) const
{
    const auto it = m_profiles.find(name);
    return it == m_profiles.end() ? nullptr : it->second;
}
