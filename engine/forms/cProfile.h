#pragma once
// One player's named saved game. The game derives its saved progress from
// this class; each profile's record lives in a file of its own in the folder
// of the configuration value "engine_directory":
//   <digits>.profile  - the name's UTF-8 bytes, each as a signed 8-bit value
//                       in decimal ("A" -> "65", "Я" -> "-48-81"), so no name
//                       can leave the folder; the file holds exactly what
//                       WriteData writes.
// One profile at a time is current (none at start).

#include <cstdint>
#include <string>

class cStream;
class cMemoryStream;

class cProfile {
public:
    cProfile() = default;
    cProfile(const cProfile&) = delete;
    cProfile& operator=(const cProfile&) = delete;

    // Reads the profile file; the game's class also makes its record the
    // game's current progress.
    virtual void Reload();
    // Writes the profile file: the record is built in memory, written to a
    // temporary file, flushed and renamed over the old file. False (logged)
    // when the record could not be built or the file not written; the old
    // file then stays whole.
    virtual bool Save();
    // Builds the record now and hands its bytes to the profile writer's
    // thread (cProfileWriter.h), which writes them as Save does; a failed
    // file write is logged there. False (logged) when the record could not
    // be built; nothing is handed over then.
    virtual bool SaveLater();
    // Writes the record; the base writes nothing. A writer that cannot
    // finish marks the stream failed, and nothing reaches the file.
    virtual void WriteData(cStream& stream);
    // Reads the profile file when it exists (after its pending write); true
    // when it was read. A missing file leaves the record as it is. A file
    // that exists but cannot be read (no permission, not a regular file, a
    // read error) leaves the record as it is too and makes the profile
    // unavailable until a later Load reads it or finds it gone: the file is
    // never written over meanwhile, so the player's saved game survives
    // whatever this run does (logged).
    virtual bool Load();
    // Reads the record; the base reads nothing. The stream holds the whole
    // file; a reader must not trust counts beyond the bytes left.
    virtual void ReadData(cStream& stream);
    // The current profile is never left pointing at a destroyed one.
    virtual ~cProfile();

    // The profile file path for the current name.
    void GetFilePath(std::string& out) const;
    // Makes this the current profile: the previous current one is saved,
    // then this one's file is read. Nothing happens when it is current already.
    void MakeCurrent();

    // The profile's file exists but could not be read at the last Load:
    // Save and SaveLater write nothing (logged once).
    bool IsUnavailable() const { return m_unavailable; }

    const std::u16string& GetName() const { return m_name; }
    void SetName(const std::u16string& name) { m_name = name; }

    // The current profile, or null.
    static cProfile* GetCurrent();
    // No current profile any more (the manager, when it deletes profiles).
    static void ClearCurrent();

    // Where Load keeps a damaged file: beside it, "<file>.damaged" (then
    // "<file>.damaged-2" and on, never over an earlier one).
    static std::string DamagedFilePath(const std::string& path);

protected:
    // Called by ReadData for a record it cannot use: once ReadData returns,
    // Load moves the file aside (DamagedFilePath, logged) so that no save
    // writes over it, and the profile starts afresh. A file that cannot be
    // moved makes the profile unavailable instead.
    void MarkRecordDamaged() { m_recordDamaged = true; }

private:
    // The file path and the record in memory; false (logged) when the record
    // could not be built.
    bool BuildRecord(std::string& path, cMemoryStream& record);
    // False (logged the first time) while the profile is unavailable.
    bool MayWrite(const std::string& path);
    void SetUnavailable(const std::string& path, const char* why);
    void MoveDamagedFileAside(const std::string& path);

    std::u16string m_name;
    bool m_unavailable = false;
    bool m_refusalLogged = false;
    bool m_recordDamaged = false;
};

// The bytes of the profile file name of a name ("65.profile" for "A").
std::string GetProfileFileName(const std::u16string& name);
// The folder every profile file and "profiles.data" lie in: the configuration
// value "engine_directory", read each time.
std::string GetProfileFolder();
// folder + "/" + file name; just the name when the folder is empty.
std::string GetProfileFolderPath(const std::string& fileName);
// Profile files and the list are small; a larger file is corrupt and never
// read into memory.
constexpr uint32_t kMaxProfileFileBytes = 64u << 20;
// Removes a file when there is one, after its pending write; a failure is
// logged (false).
bool DeleteProfileFile(const std::string& path);
// Writes bytes to path through a temporary file that is flushed and renamed
// over it, after the file's pending write; false (logged) when anything
// fails, the old file then stays whole.
bool WriteProfileFileSafely(const std::string& path, cMemoryStream& bytes);
