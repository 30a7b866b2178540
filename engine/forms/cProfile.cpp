/*
 * Keeps one player's record in one file and tracks which profile is current. Save and SaveLater
 * both go through BuildRecord, then differ in who writes: the calling thread, or the profile
 * writer's thread. Load decides whether the file may be written over later, and MayWrite enforces
 * that decision through m_unavailable. Code that reads, replaces or deletes a profile file first
 * waits for that path's pending write, so the two threads do not cross.
 */
#include "engine/forms/cProfile.h"

#include <cstdio>
#include <vector>

#include "engine/files/cDirectory.h"
#include "engine/core/StringFunctions.h"
#include "engine/core/cConfigManager.h"
#include "engine/core/cFileStream.h"
#include "engine/core/cLog.h"
#include "engine/core/cStream.h"
#include "engine/forms/cProfileWriter.h"
#include "platform/system/Directory.h"
#include "platform/system/SystemError.h"

namespace {

// Process-wide, main thread only.
cProfile* g_current = nullptr;

} // namespace

std::string GetProfileFileName(const std::u16string& name)
{
    std::string digits;
    for (const char byte : EncodeUtf8(name)) {
        // The longest value, "-128", takes five bytes with its terminator.
        char number[8];
        // The cast fixes the sign whatever the platform's plain char is: byte 0xD0 must give
        // "-48", not "208", or the same name would lead to another file.
        std::snprintf(number, sizeof number, "%i", int(static_cast<signed char>(byte)));
        digits += number;
    }
    return digits + ".profile";
}

std::string GetProfileFolder()
{
    return cConfigManager::GetInstance()->GetValue("engine_directory");
}

std::string GetProfileFolderPath(const std::string& fileName)
{
    const std::string folder = GetProfileFolder();
    if (folder.empty())
        return fileName;
    // Either separator at the end is accepted: "saves/" and "saves" both give "saves/65.profile".
    // The empty check above must come first, as back() needs a character.
    const char last = folder.back();
    return last == '/' || last == '\\' ? folder + fileName : folder + "/" + fileName;
}

bool DeleteProfileFile(const std::string& path)
{
    // A write still on its way would bring the file back.
    cProfileWriter::FinishPending(path);
    // A missing file counts as deleted, so a profile that was never saved can be removed without a
    // warning.
    if (platform::GetPathKind(path) == platform::PathKind::Missing)
        return true;
    int error = 0;
    if (DeleteFile(path, &error))
        return true;
    LOG_WARNING("Could not delete file: %s: %s", path.c_str(), platform::ErrorText(error).c_str());
    return false;
}

bool WriteProfileFileSafely(const std::string& path, cMemoryStream& bytes)
{
    // An older write still on its way would land over this one.
    cProfileWriter::FinishPending(path);
    return SaveFileAtomically(path, bytes.GetBuffer(), bytes.GetSize());
}

void cProfile::Reload()
{
    Load();
}

bool cProfile::MayWrite(const std::string& path)
{
    if (!m_unavailable)
        return true;
    // One message per failed Load: SetUnavailable clears the flag, so a new failure is logged
    // again at the next refused save.
    if (!m_refusalLogged) {
        m_refusalLogged = true;
        LOG_ERROR("Profile file %s could not be read, so it is not written over: this run's progress of the "
                  "profile is not saved",
                  path.c_str());
    }
    return false;
}

void cProfile::SetUnavailable(const std::string& path, const char* why)
{
    LOG_ERROR("Profile file %s exists but %s: the profile is unavailable (its saved game is not used, and the file "
              "is kept as it is)",
              path.c_str(), why);
    m_unavailable = true;
    m_refusalLogged = false;
}

// The path comes first because MayWrite names it in its message; a refused profile never gets as
// far as WriteData.
bool cProfile::BuildRecord(std::string& path, cMemoryStream& record)
{
    GetFilePath(path);
    if (!MayWrite(path))
        return false;
    WriteData(record);
    if (record.HasFailed()) {
        LOG_ERROR("Profile file %s not written: the record could not be built; the old file is kept", path.c_str());
        return false;
    }
    return true;
}

bool cProfile::Save()
{
    std::string path;
    cMemoryStream record;
    if (!BuildRecord(path, record))
        return false;
    if (!WriteProfileFileSafely(path, record)) {
        LOG_ERROR("Profile file %s not written; the old file is kept", path.c_str());
        return false;
    }
    return true;
}

bool cProfile::SaveLater()
{
    std::string path;
    cMemoryStream record;
    if (!BuildRecord(path, record))
        return false;
    // The bytes are copied because the record dies with this call while the writer's thread may
    // still need them. True means handed over, not yet on disk.
    const uint8_t* bytes = record.GetBuffer();
    cProfileWriter::GetInstance()->Write(path, std::vector<uint8_t>(bytes, bytes + record.GetSize()));
    return true;
}

void cProfile::WriteData(cStream&) {}

bool cProfile::Load()
{
    std::string path;
    GetFilePath(path);
    // Without the wait, a record just handed over by SaveLater could be read in its older state,
    // or its file taken for missing.
    cProfileWriter::FinishPending(path);
    const platform::PathKind kind = platform::GetPathKind(path);
    if (kind == platform::PathKind::Missing) {
        // Nothing to keep: the next save makes the file.
        m_unavailable = false;
        return false;
    }
    if (kind != platform::PathKind::File) {
        SetUnavailable(path, "is not a regular file");
        return false;
    }
    cMemoryStream record;
    bool tooLarge = false;
    {
        // The inner block destroys the stream before MoveDamagedFileAside renames the same path.
        cFileStream file(path, FILE_OPEN_EXISTING, FILE_ACCESS_READ, FILE_SHARE_READ_BIT);
        if (!file.IsOpen()) {
            SetUnavailable(path, "cannot be opened for reading");
            return false;
        }
        // Readable: whatever it holds, it is this profile's file to write.
        m_unavailable = false;
        const uint32_t size = file.GetSize();
        // Checked before loading, so an oversized file never fills memory; a file of exactly 64
        // MiB (67108864 bytes) is still read.
        if (size > kMaxProfileFileBytes) {
            LOG_ERROR("Profile file %s is far too large for a profile; it is not used", path.c_str());
            tooLarge = true;
        } else {
            // The whole file in memory: the record's reader sees exactly its bytes.
            record.LoadFrom(file);
            // A short read, say 400 of 1000 bytes, says nothing about the file's contents, so the
            // file stays in place and is locked against saves instead of being moved aside as
            // damaged.
            if (record.GetSize() != size) {
                SetUnavailable(path, "could not be read whole");
                return false;
            }
        }
    }
    // MarkRecordDamaged only ever sets the flag, so a clean start is needed before ReadData.
    m_recordDamaged = false;
    if (!tooLarge)
        ReadData(record);
    if (tooLarge || m_recordDamaged) {
        m_recordDamaged = false;
        MoveDamagedFileAside(path);
    }
    return !tooLarge;
}

// Tries names until one is free: "65.profile.damaged", then "65.profile.damaged-2",
// "65.profile.damaged-3" and so on.
std::string cProfile::DamagedFilePath(const std::string& path)
{
    std::string aside = path + ".damaged";
    for (int n = 2; platform::GetPathKind(aside) != platform::PathKind::Missing; ++n)
        aside = path + ".damaged-" + std::to_string(n);
    return aside;
}

void cProfile::MoveDamagedFileAside(const std::string& path)
{
    const std::string aside = DamagedFilePath(path);
    int error = 0;
    if (RenameFile(path, aside, &error) != 0) {
        LOG_ERROR("Profile file %s could not be moved aside to %s: %s", path.c_str(), aside.c_str(),
                  platform::ErrorText(error).c_str());
        // The file still sits at the profile's own path, so saving must stop or the next save
        // would replace it.
        SetUnavailable(path, "is damaged and could not be moved aside");
        return;
    }
    LOG_WARNING("Profile file %s is damaged: it is kept as %s, and the player's game starts afresh", path.c_str(),
                aside.c_str());
}

void cProfile::ReadData(cStream&) {}

cProfile::~cProfile()
{
    if (g_current == this)
        g_current = nullptr;
}

void cProfile::GetFilePath(std::string& out) const
{
    out = GetProfileFolderPath(GetProfileFileName(m_name));
}

void cProfile::MakeCurrent()
{
    if (g_current == this)
        return;
    // The outgoing profile is saved while it is still current; at the first selection there is
    // none.
    if (g_current)
        g_current->Save();
    // Set before Reload, so code run by an overriding Reload already sees this profile through
    // GetCurrent.
    g_current = this;
    Reload();
}

cProfile* cProfile::GetCurrent()
{
    return g_current;
}

void cProfile::ClearCurrent()
{
    // Drops the pointer only: unlike MakeCurrent, it saves nothing.
    g_current = nullptr;
}
