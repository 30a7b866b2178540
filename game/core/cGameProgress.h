#pragma once
// The saved progress of one player: every player profile is one
// cGameProgress, and the current profile's is the game's progress. The file
// is exactly what WriteData writes (no header):
//   the 21 fields below in their order; a string is a u32 byte count and the
//   bytes, a wide string a u32 count of 16-bit units and the units, a vector
//   a u32 count and the elements, a map a u32 count and its entries in key
//   order (key, then value), a bool one byte (any non-zero byte reads true),
//   u32/i32/f32 four bytes little-endian.
// A location record is its state name, the scenario bytes (u32 count and the
// bytes) and its object states; an object state is its name, its children
// (u32 count, each in this same form), enabled, visible, motion, animation.
//
// A file that is cut short or damaged is never trusted: every count is
// checked against the bytes left, and a file that does not read whole
// changes nothing (logged).

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/cStream.h"
#include "engine/forms/cProfile.h"

class cObject;

// The saved state of one scene object and its subtree.
struct cObjectState {
    std::string name;
    std::vector<cObjectState> children;
    bool enabled = false;
    bool visible = false;
    std::string motion;
    std::string animation;

    bool operator==(const cObjectState&) const = default;
};

// The saved state of one location or sublocation.
struct cLocationRecord {
    // Only the children carry data.
    cObjectState objects;
    // The scenario state it was saved in; empty: never saved.
    std::string stateName;
    // What the location's scenario tree wrote.
    cMemoryStream scenario;
};

struct cInventoryItem {
    std::string name;
    uint32_t count = 0;
    bool operator==(const cInventoryItem&) const = default;
};

// The fields of the progress, in the order of the file.
struct cGameProgressFields {
    std::string currentLocation;
    std::vector<cInventoryItem> inventory;
    std::map<std::string, cLocationRecord> locationRecords;
    std::vector<int32_t> mapLocations;
    bool panelShown = false;
    uint32_t ispyFound = 0;
    uint32_t ispyTotal = 0;
    bool ispyMode = false;
    bool ispySearching = false;
    std::vector<std::string> ispyRemaining;
    std::string ispyItems;
    std::string music;
    // Objectives by key (AimKey: the room that gave it and its name).
    std::map<std::string, int32_t> aims;
    std::map<std::string, std::u16string> aimTexts;
    float hintCharge = 0.0f;
    std::map<std::string, bool> helpShown;
    std::vector<std::string> cursorObjects;
    uint32_t gameNumber = 0;
    bool restartRequested = false;
    bool ispyHelpShown = false;
    std::vector<std::string> soundLoops;
};

class cGameProgress : public cProfile, public cGameProgressFields {
public:
    cGameProgress() = default;
    // The game's current progress is never left pointing at a deleted one.
    ~cGameProgress() override;

    // Reads the file (when there is one), then becomes the game's progress.
    void Reload() override;
    bool Save() override;
    void WriteData(cStream& stream) override;
    void ReadData(cStream& stream) override;

    // A new game for the same player: every field as new, the name kept and
    // the game number counted up. Nothing is written here.
    void Reset();
    // Changes the held count of an item (see the .cpp for counts below 0),
    // and asks for a save.
    void AddInventoryCount(const std::string& name, int32_t delta);

    // The state name of a location's record; empty without one (none is made).
    const std::string& GetLocationStateName(const std::string& location) const;
    void SetLocationStateName(const std::string& location, const std::string& state);

    // The scenario tree writes itself into the location's record, which is
    // made when absent and emptied first. Command: anything with
    // SaveState(cStream&) (the scenario's root command).
    template <class Command>
    void SaveScenario(const std::string& location, Command& root)
    {
        root.SaveState(BeginScenarioSave(location));
    }
    // False without a record; otherwise the tree reads the record's bytes
    // from their start and its answer is returned.
    template <class Command>
    bool RestoreScenario(const std::string& location, Command& root)
    {
        cMemoryStream* bytes = RewindScenario(location);
        return bytes && root.RestoreState(*bytes);
    }

    // False without a record; otherwise each object in order is restored
    // from the record's states, stopping at the first that has none (whose
    // name goes to missing, when given).
    bool RestoreObjects(const std::string& location, const std::vector<cObject*>& objects,
                        std::string* missing = nullptr);
    // Applies the state named like the object among the parent's children to
    // the object and its subtree; false when one of them has no state.
    static bool RestoreObjectState(const cObjectState& parent, cObject* object, std::string* missing = nullptr);

    // The record's emptied scenario stream (the record made when absent).
    cMemoryStream& BeginScenarioSave(const std::string& location);
    // The record's scenario stream at its start, or null without a record.
    cMemoryStream* RewindScenario(const std::string& location);

    // The game's progress: the current profile's, or null.
    static cGameProgress* GetCurrent();

    // Something the player would not want to do again has happened (an item
    // taken, given up or combined, a scenario gone on to another state, a
    // puzzle won): the game writes the progress when the frame is over, once
    // however many requests the frame made. Any thread.
    static void RequestSave();
    // Whether a save is waiting; TakeSaveRequest also clears it.
    static bool IsSaveRequested();
    static bool TakeSaveRequest();

    // Nesting of saved object states a file may hold; deeper files are corrupt.
    static constexpr int kMaxObjectDepth = 256;
};

// An objective's key in the progress: the main location (room) whose
// scenario or close-up gave it, "/", and its name. Each room keeps its own
// objectives, shown while the player is there (rooms reuse names such as
// "goal"). A key without a room (a save of an older build, or one given
// with no room) belongs to every room.
std::string AimKey(const std::string& room, const std::string& name);
bool IsAimOfRoom(const std::string& key, const std::string& room);

// The creator the profile manager is given: a new progress.
cProfile* CreateGameProgress();
