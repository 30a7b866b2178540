#pragma once
// The player profiles by name, the current one, and the cheat-mode flag.
//
// "profiles.data" (little-endian), in the profile folder (see cProfile.h):
//   4 bytes  magic "PRFL"
//   u32      version (the one given to Init)
//   u32      count, then count names in list order
//   name     current profile (length 0: none)
// where a name is a u32 count of UTF-16 units, then the units. Names are
// ordered unit by unit as unsigned 16-bit values, case-sensitively; that is
// the order of every list of names.
//
// Every list change rewrites the file at once, through a temporary file.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Singletone.h"
#include "engine/forms/cProfile.h"

class cStream;

// Makes a new profile object with an empty name.
using ProfileCreator = cProfile* (*)();

class cProfileManager : public Singletone<cProfileManager> {
public:
    static constexpr uint32_t kMagic = 0x4C465250; // "PRFL"
    static constexpr const char* kListFileName = "profiles.data";
    // A list is a few kilobytes; a larger file is corrupt and never read
    // (thousands of names at most, never millions of tiny ones).
    static constexpr uint32_t kMaxListFileBytes = 1u << 20;
    // Longest file name a profile file (and its temporary file) may have.
    static constexpr size_t kMaxFileNameBytes = 255;

    cProfileManager();
    // Deletes every profile without saving; no profile is current afterwards.
    ~cProfileManager() override;

    // Stores the creator and the version, then Load.
    void Init(ProfileCreator creator, uint32_t version);

    // Reads "profiles.data". A missing file or a wrong magic changes nothing.
    // A file that exists but cannot be read (no permission, not a regular
    // file) loads no profiles and is never written over by this run (Save
    // refuses, logged), so no name it holds is lost.
    // Another version deletes "profiles.data" and every ".profile" file of
    // the folder. The right version replaces the list with the stored names
    // and makes the stored current profile current (reading its file). A
    // file cut short or corrupt never acts on a value it did not read: it
    // deletes nothing, keeps the names read whole, and is logged. Before Init
    // nothing is read.
    void Load();
    // Writes "profiles.data"; false (logged) when it could not be written.
    bool Save();

    // False when the name exists, or when its file name would be too long
    // (logged); otherwise a new profile (not selected). A file of that name
    // that the list did not name is never deleted: the profile takes it up as
    // its saved game (logged), so a player whose name a damaged list lost
    // gets the game back by typing the name.
    bool CreateProfile(const std::u16string& name);
    // False when unknown; otherwise makes it current (saving the previous one).
    bool SelectProfile(const std::u16string& name);
    // False when the old name is unknown, the new one exists, the new file
    // name would be too long, a file of the new name exists (one the list
    // does not name: it is kept), or the profile file cannot be moved
    // (logged; nothing changes then). A current profile stays current.
    bool RenameProfile(const std::u16string& oldName, const std::u16string& newName);
    // False when unknown; otherwise removes the profile and its file.
    bool DeleteProfile(const std::u16string& name);

    // Empties out and appends every name in list order; true when any.
    bool GetProfileNames(std::vector<std::u16string>& out) const;
    // The current profile's name, or the empty text.
    const std::u16string& GetCurrentProfileName() const;

    // The profile of that name, or null.
    cProfile* GetProfile(const std::u16string& name) const;
    uint32_t GetVersion() const { return m_version; }
    // The path of "profiles.data".
    std::string GetListPath() const;

    // Whether a name's profile file (and its temporary file) stays within
    // the file-system's name limit.
    static bool IsFileNameAllowed(const std::u16string& name);

    // Cheat mode: never stored; the main menu sets it and the cheat keys read it.
    bool cheatMode = false;

private:
    cProfile* NewProfile(const std::u16string& name);
    void DeleteAll();
    void DeleteAllFiles();

    ProfileCreator m_creator = nullptr;
    std::map<std::u16string, cProfile*> m_profiles;
    uint32_t m_version = 0;
    bool m_initialized = false;
    // "profiles.data" exists but could not be read at the last Load: Save
    // writes nothing (logged once).
    bool m_listUnreadable = false;
    bool m_refusalLogged = false;
};
