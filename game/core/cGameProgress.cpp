/*
 * Holds a player's progress in memory and turns it into file bytes and back. WriteData writes the
 * fields in a fixed order, and ReadData has ProgressReader read them in that same order into a
 * separate set of fields, which replaces the live ones only if nothing failed. The remaining
 * methods edit the inventory, the location records and the aims' keys, or apply saved object
 * states to live objects. The current progress and the pending save request are shared by the
 * whole program through two file-level variables.
 */
#include "game/core/cGameProgress.h"

#include <atomic>
#include <new>

#include "engine/core/cLog.h"
#include "engine/scene/cObject.h"

namespace {

// Not owned: Reload points it at the object reloaded last, and that object's destructor clears it.
cGameProgress* g_current = nullptr;
std::atomic<bool> g_saveRequested{false};

// The smallest number of bytes each element of a list or map takes in the
// file: a count larger than the bytes left divided by this is corrupt.
constexpr uint32_t kStringBytes = 4;
// Name length, child count, enabled, visible, motion length and animation length: 18 bytes for a
// state with empty strings and no children.
constexpr uint32_t kObjectStateBytes = 4 + 4 + 1 + 1 + 4 + 4;
// Key length, state name length and scenario byte count, then the smallest object state: 30 bytes.
// With 90 bytes left, a count above 3 cannot be true.
constexpr uint32_t kRecordBytes = 4 + 4 + 4 + kObjectStateBytes;

// Reads the file's fields, checking every count before anything is made.
class ProgressReader {
public:
    explicit ProgressReader(cStream& stream) : m_stream(stream) {}

    bool Ok() const { return m_ok && !m_stream.HasFailed(); }
    // No recorded reason means that the stream itself failed.
    const char* Error() const { return m_error ? m_error : "the file ends early"; }

    void Fail(const char* why)
    {
        // The first reason is kept; later ones are mostly consequences of it.
        if (m_ok)
            m_error = why;
        m_ok = false;
    }
    // A count of elements that each take at least elementBytes.
    uint32_t Count(uint32_t elementBytes, const char* what)
    {
        uint32_t n = 0;
        if (!Ok())
            return 0;
        // Noted before the read uses up these bytes: a count that is there but refused is reported
        // as what, while a file that stops before its four bytes keeps the general "ends early"
        // text.
        const bool countThere = m_stream.GetBytesLeft() >= 4;
        if (!ReadCount(m_stream, n, elementBytes) && countThere)
            Fail(what);
        return n;
    }
    void String(std::string& s)
    {
        // After a failure nothing more is read and the target keeps its value. The readers below
        // follow the same rule, so callers can read field after field and test Ok once at the end.
        if (Ok())
            ReadString(m_stream, s);
    }
    void WString(std::u16string& s)
    {
        if (Ok())
            ReadWString(m_stream, s);
    }
    void U32(uint32_t& v)
    {
        if (Ok())
            ReadUInt32(m_stream, v);
    }
    void I32(int32_t& v)
    {
        if (Ok())
            ReadInt32(m_stream, v);
    }
    void F32(float& v)
    {
        if (Ok())
            ReadFloat(m_stream, v);
    }
    void Bool(bool& v)
    {
        if (Ok())
            ReadBool(m_stream, v);
    }
    // A count, then its elements read one by one by read(element). The list
    // grows as its elements arrive instead of being sized to the count first:
    // a count is checked only against the bytes left, which the elements of
    // every enclosing list share, so sizing each open level of nested states
    // to its count would hold memory far beyond the file's size.
    template <class T, class ReadOne>
    void List(std::vector<T>& list, uint32_t elementBytes, const char* what, ReadOne read)
    {
        // The loop stops at the first failure and may leave a half-read last element, which is
        // harmless because ReadData then drops all the fields.
        list.clear();
        for (uint32_t n = Count(elementBytes, what), i = 0; i < n && Ok(); ++i)
            read(list.emplace_back());
    }
    void Strings(std::vector<std::string>& list, const char* what)
    {
        List(list, kStringBytes, what, [&](std::string& s) { String(s); });
    }
    void ObjectState(cObjectState& state, int depth)
    {
        // The record's own root is depth 0, so depth 256 is still read and 257 fails. This bounds
        // the recursion, which a file could otherwise drive as deep as its size allows.
        if (depth > cGameProgress::kMaxObjectDepth) {
            Fail("object states nested too deep");
            return;
        }
        String(state.name);
        // The children come before the flags and clip names of their parent, as WriteObjectState
        // puts them.
        List(state.children, kObjectStateBytes, "too many object states",
             [&](cObjectState& child) { ObjectState(child, depth + 1); });
        if (!Ok())
            return;
        Bool(state.enabled);
        Bool(state.visible);
        String(state.motion);
        String(state.animation);
    }
    void Record(cLocationRecord& record)
    {
        String(record.stateName);
        // Each element is one byte, so the count may be at most the bytes left.
        const uint32_t bytes = Count(1, "scenario bytes beyond the end");
        record.scenario.SetSize(0);
        if (bytes > 0 && Ok())
            record.scenario.CopyFrom(m_stream, bytes);
        ObjectState(record.objects, 0);
    }

    void Fields(cGameProgressFields& f)
    {
        String(f.currentLocation);
        List(f.inventory, kStringBytes + 4, "too many inventory items", [&](cInventoryItem& item) {
            String(item.name);
            U32(item.count);
        });
        for (uint32_t n = Count(kRecordBytes, "too many location records"), i = 0; i < n && Ok(); ++i) {
            std::string key;
            cLocationRecord record;
            String(key);
            Record(record);
            // emplace does not replace: if a key occurs twice in the file, its first record stays.
            f.locationRecords.emplace(std::move(key), std::move(record));
        }
        // Sized to the count at once, unlike List: these lists do not nest, and each element takes
        // four bytes both in the file and in memory.
        f.mapLocations.assign(Count(4, "too many map locations"), 0);
        for (int32_t& number : f.mapLocations)
            I32(number);
        Bool(f.panelShown);
        U32(f.ispyFound);
        U32(f.ispyTotal);
        Bool(f.ispyMode);
        Bool(f.ispySearching);
        Strings(f.ispyRemaining, "too many hidden objects");
        String(f.ispyItems);
        String(f.music);
        for (uint32_t n = Count(kStringBytes + 4, "too many objectives"), i = 0; i < n && Ok(); ++i) {
            std::string key;
            int32_t state = 0;
            String(key);
            I32(state);
            f.aims.emplace(std::move(key), state);
        }
        for (uint32_t n = Count(kStringBytes + 4, "too many objective texts"), i = 0; i < n && Ok(); ++i) {
            std::string key;
            std::u16string text;
            String(key);
            WString(text);
            f.aimTexts.emplace(std::move(key), std::move(text));
        }
        F32(f.hintCharge);
        for (uint32_t n = Count(kStringBytes + 1, "too many help entries"), i = 0; i < n && Ok(); ++i) {
            std::string key;
            bool shown = false;
            String(key);
            Bool(shown);
            f.helpShown.emplace(std::move(key), shown);
        }
        Strings(f.cursorObjects, "too many carried objects");
        U32(f.gameNumber);
        Bool(f.restartRequested);
        Bool(f.ispyHelpShown);
        Strings(f.soundLoops, "too many sound loops");
    }

private:
    cStream& m_stream;
    bool m_ok = true;
    const char* m_error = nullptr;
};

// The counterpart of ProgressReader::ObjectState; the order of fields must change in both
// together.
void WriteObjectState(cStream& s, const cObjectState& state)
{
    WriteString(s, state.name);
    WriteUInt32(s, uint32_t(state.children.size()));
    for (const cObjectState& child : state.children)
        WriteObjectState(s, child);
    WriteBool(s, state.enabled);
    WriteBool(s, state.visible);
    WriteString(s, state.motion);
    WriteString(s, state.animation);
}

// Map entries in key order (std::map's byte-wise order).
template <class Map, class WriteValue>
void WriteMap(cStream& s, const Map& map, WriteValue value)
{
    WriteUInt32(s, uint32_t(map.size()));
    for (const auto& [key, v] : map) {
        WriteString(s, key);
        value(v);
    }
}

} // namespace

std::string AimKey(const std::string& room, const std::string& name)
{
    // Room "cellar" and name "goal" give "cellar/goal"; an empty room gives plain "goal".
    return room.empty() ? name : room + "/" + name;
}

bool IsAimOfRoom(const std::string& key, const std::string& room)
{
    // The first slash ends the room, so a room's name must not contain one, while an aim's name
    // after a room may.
    const size_t slash = key.find('/');
    // The whole part before the slash must equal room: "cellar/goal" belongs to "cellar" but not
    // to "cell" or "cellar2".
    return slash == std::string::npos || key.compare(0, slash, room) == 0;
}

cProfile* CreateGameProgress()
{
    // Gives null instead of throwing when there is no memory for the object.
    return new (std::nothrow) cGameProgress();
}

cGameProgress::~cGameProgress()
{
    // Deleting a profile that is not the current one leaves the current one in place.
    if (g_current == this)
        g_current = nullptr;
}

cGameProgress* cGameProgress::GetCurrent()
{
    return g_current;
}

void cGameProgress::RequestSave()
{
    g_saveRequested.store(true, std::memory_order_release);
}

bool cGameProgress::IsSaveRequested()
{
    return g_saveRequested.load(std::memory_order_acquire);
}

bool cGameProgress::TakeSaveRequest()
{
    // Reads and clears in one atomic step, so a request from another thread is either returned
    // here or still waiting for the next call, not lost between the two.
    return g_saveRequested.exchange(false, std::memory_order_acq_rel);
}

void cGameProgress::Reload()
{
    cProfile::Reload();
    // Done whatever came of the read: ReadData reports no result, and a rejected file does not
    // keep this object from becoming current.
    g_current = this;
}

bool cGameProgress::Save()
{
    // Written to a temporary file that is flushed and renamed over the old
    // one: a crash never leaves the player without a save.
    return cProfile::Save();
}

// Must match ProgressReader::Fields field for field. The file carries no version or field names,
// so a field added, removed or moved shifts the meaning of everything after it, also in files
// already saved.
void cGameProgress::WriteData(cStream& s)
{
    WriteString(s, currentLocation);
    WriteUInt32(s, uint32_t(inventory.size()));
    for (const cInventoryItem& item : inventory) {
        WriteString(s, item.name);
        WriteUInt32(s, item.count);
    }
    WriteMap(s, locationRecords, [&](const cLocationRecord& record) {
        WriteString(s, record.stateName);
        // The bytes are only read here. They are taken from the buffer's start, so the stream's
        // current position does not matter.
        cMemoryStream& bytes = const_cast<cMemoryStream&>(record.scenario);
        WriteUInt32(s, bytes.GetSize());
        if (bytes.GetSize() > 0)
            s.Write(bytes.GetBuffer(), bytes.GetSize());
        WriteObjectState(s, record.objects);
    });
    WriteUInt32(s, uint32_t(mapLocations.size()));
    for (int32_t number : mapLocations)
        WriteInt32(s, number);
    WriteBool(s, panelShown);
    WriteUInt32(s, ispyFound);
    WriteUInt32(s, ispyTotal);
    WriteBool(s, ispyMode);
    WriteBool(s, ispySearching);
    WriteStringVector(s, ispyRemaining);
    WriteString(s, ispyItems);
    WriteString(s, music);
    WriteMap(s, aims, [&](int32_t state) { WriteInt32(s, state); });
    WriteMap(s, aimTexts, [&](const std::u16string& text) { WriteWString(s, text); });
    WriteFloat(s, hintCharge);
    WriteMap(s, helpShown, [&](bool shown) { WriteBool(s, shown); });
    WriteStringVector(s, cursorObjects);
    WriteUInt32(s, gameNumber);
    WriteBool(s, restartRequested);
    WriteBool(s, ispyHelpShown);
    WriteStringVector(s, soundLoops);
}

void cGameProgress::ReadData(cStream& s)
{
    if (s.GetSize() == 0) {
        // Every save writes the whole record: an empty file was cut or made
        // elsewhere, and the game starts afresh.
        std::string path;
        GetFilePath(path);
        LOG_WARNING("Saved progress %s is empty; it is not used and the game starts afresh", path.c_str());
        return;
    }
    // Read aside and taken over only when the whole file read well.
    cGameProgressFields fields;
    ProgressReader reader(s);
    reader.Fields(fields);
    if (!reader.Ok()) {
        std::string path;
        GetFilePath(path);
        LOG_ERROR("Saved progress %s is damaged (%s); it is not used", path.c_str(), reader.Error());
        MarkRecordDamaged();
        return;
    }
    // The cast limits the assignment to the saved fields; the cProfile part of the object stays as
    // it is.
    static_cast<cGameProgressFields&>(*this) = std::move(fields);
}

void cGameProgress::Reset()
{
    // Taken before the assignment below sets gameNumber back to 0: game 3 becomes game 4.
    const uint32_t number = gameNumber + 1;
    static_cast<cGameProgressFields&>(*this) = cGameProgressFields();
    gameNumber = number;
}

void cGameProgress::AddInventoryCount(const std::string& name, int32_t delta)
{
    // Taking, using up and combining all come here: each is worth keeping.
    if (delta != 0)
        RequestSave();
    for (auto it = inventory.begin(); it != inventory.end(); ++it) {
        if (it->name != name)
            continue;
        // Counts never go below 0 (they are unsigned): taking more than is
        // held empties the entry.
        if (delta < 0 && uint32_t(-int64_t(delta)) > it->count) {
            LOG_WARNING("Inventory: %d of %s taken, only %u held", delta, name.c_str(), it->count);
            it->count = 0;
        } else {
            it->count = uint32_t(int64_t(it->count) + delta);
        }
        if (it->count == 0)
            inventory.erase(it);
        return;
    }
    // An entry always holds at least one: nothing is appended for a delta
    // of 0 or less.
    if (delta < 0)
        LOG_WARNING("Inventory: %d of %s taken, none held", delta, name.c_str());
    if (delta <= 0)
        return;
    inventory.push_back({name, uint32_t(delta)});
}

const std::string& cGameProgress::GetLocationStateName(const std::string& location) const
{
    // Static, so that the reference returned for an unknown location stays valid after the call.
    static const std::string kNone;
    auto it = locationRecords.find(location);
    return it == locationRecords.end() ? kNone : it->second.stateName;
}

void cGameProgress::SetLocationStateName(const std::string& location, const std::string& state)
{
    // Makes the record when there is none, with no scenario bytes and no object states.
    locationRecords[location].stateName = state;
}

cMemoryStream& cGameProgress::BeginScenarioSave(const std::string& location)
{
    // The reference stays valid while other locations are added, as std::map does not move its
    // entries.
    cMemoryStream& bytes = locationRecords[location].scenario;
    bytes.SetSize(0);
    return bytes;
}

cMemoryStream* cGameProgress::RewindScenario(const std::string& location)
{
    auto it = locationRecords.find(location);
    if (it == locationRecords.end())
        return nullptr;
    // Back to the start, since writing or an earlier restore leaves the position elsewhere.
    it->second.scenario.Seek(0, 0);
    return &it->second.scenario;
}

bool cGameProgress::RestoreObjects(const std::string& location, const std::vector<cObject*>& objects,
                                   std::string* missing)
{
    auto it = locationRecords.find(location);
    if (it == locationRecords.end())
        return false;
    // Nothing is rolled back on failure: objects before the failing one keep their restored state.
    // A null object also ends the restore, without setting missing.
    for (cObject* object : objects)
        if (!object || !RestoreObjectState(it->second.objects, object, missing))
            return false;
    return true;
}

bool cGameProgress::RestoreObjectState(const cObjectState& parent, cObject* object, std::string* missing)
{
    const cObjectState* state = nullptr;
    // Siblings that share a name all get the first state of that name.
    for (const cObjectState& child : parent.children)
        if (child.name == object->GetName()) {
            state = &child;
            break;
        }
    if (!state) {
        if (missing)
            *missing = object->GetName();
        return false;
    }
    object->GetProperties().SetEnabled(state->enabled);
    // Just shown exactly when it turns from hidden to visible.
    object->SetVisible(state->visible);
    // An empty name starts nothing and does not stop a motion already playing; the same holds for
    // the animation.
    if (!state->motion.empty())
        object->GetMotionControl().Play(state->motion);
    if (!state->animation.empty())
        object->GetAnimationControl().Play(state->animation);
    // The walk follows the live children, not the saved ones: a saved state without a live object
    // is passed over, while a live child without a saved state ends the whole restore, with its
    // parent already changed.
    const cHierarchy& children = object->GetHierarchy();
    for (size_t i = 0; i < children.GetChildCount(); ++i)
        if (!RestoreObjectState(*state, children.GetChild(i), missing))
            return false;
    return true;
}
