/*
 * Fills one resource root from a folder tree or a pack file, and writes a root's resources back
 * out as a pack. Load looks at the path and goes either to ScanDirectory, which recurses and hands
 * files to AddFile, or to LoadPack, which turns table records into resources; both ways end in
 * AddResource, which takes ownership and registers. The scan folder and depth are members shared
 * by the recursion, so each level restores them. Write walks the resources twice, first for names
 * and kinds, then for data, because the index precedes the blocks.
 */
#include "engine/resources/cResourcePack.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <unordered_map>

#include "engine/files/cDirectory.h"
#include "engine/files/cFilePath.h"
#include "engine/archiver/cArchiver.h"
#include "engine/core/StringFunctions.h"
#include "engine/core/cFileStream.h"
#include "engine/core/cLog.h"
#include "engine/core/cStream.h"
#include "engine/resources/cResource.h"
#include "engine/resources/cResourceManager.h"

namespace {

constexpr uint32_t kRecordSize = 20;
constexpr uint64_t kMaxPackSize = std::numeric_limits<uint32_t>::max();
// Folder links are never followed by the listing; this only bounds the
// recursion on absurdly deep trees.
constexpr int kMaxScanDepth = 64;

// A pack entry's bytes: a view that also keeps the pack file open, so a
// source copied out of the root (a streaming sound) never reads a closed file.
class cPackEntryStream : public cMemoryViewStream {
public:
    cPackEntryStream(const cSharedPtr<cStream>& pack, uint32_t offset, uint32_t size)
        : cMemoryViewStream(pack.get(), offset, size)
        , m_pack(pack)
    {
    }

private:
    cSharedPtr<cStream> m_pack;
};

// Puts a relative path behind the working folder, so "data" under "/game" becomes "/game/data"; a
// path that starts with either slash comes back unchanged, and an empty one gives the working
// folder itself.
std::string AbsolutePath(const std::string& path)
{
    if (!path.empty() && (path[0] == '/' || path[0] == '\\'))
        return path;
    const std::string& current = GetCurrentDirectory();
    if (path.empty())
        return current;
    return current + "/" + path;
}

// Writes into a stream and keeps the position and any short write, so the
// pack writer can refuse to call a broken pack finished.
class cPackOutput {
public:
    explicit cPackOutput(cStream& out) : m_out(out) {}

    void Bytes(const void* data, uint32_t n)
    {
        // The first failure sticks: later writes are dropped, so Write can emit many pieces and
        // ask Failed() afterwards.
        if (m_failed || n == 0)
            return;
        // m_position is 64-bit, so the sum cannot wrap. A pack may reach 4294967295 bytes exactly;
        // one byte more marks it both failed and too large, and nothing of that piece is written.
        if (m_position + n > kMaxPackSize) {
            m_tooLarge = m_failed = true;
            return;
        }
        if (m_out.Write(data, n) != n)
            m_failed = true;
        m_position += n;
    }
    void U32(uint32_t v)
    {
        uint8_t b[4];
        StoreLe32(b, v);
        Bytes(b, 4);
    }
    void String(const std::string& text)
    {
        U32(uint32_t(text.size()));
        Bytes(text.data(), uint32_t(text.size()));
    }

    uint64_t Position() const { return m_position; }
    void SetPosition(uint64_t position) { m_position = position; }
    bool Failed() const { return m_failed; }
    bool TooLarge() const { return m_tooLarge; }

private:
    cStream& m_out;
    uint64_t m_position = 0;
    bool m_failed = false;
    bool m_tooLarge = false;
};

// Gives each distinct key its place in list, adding it on first sight. The size is taken before
// the push, so it is the new key's index: "a", "b", "a" yield 0, 1, 0. This holds only while index
// and list grow together.
uint32_t IndexIn(std::unordered_map<std::string, uint32_t>& index, std::vector<std::string>& list,
                 const std::string& key)
{
    auto [it, added] = index.emplace(key, uint32_t(list.size()));
    if (added)
        list.push_back(key);
    return it->second;
}

} // namespace

cResourcePack::cResourcePack(const std::string& path)
{
    Load(path);
}

cResourcePack::~cResourcePack()
{
    // Unregistering is finished for all before the first delete, so an Unregister never runs while
    // some of the root's resources are already freed.
    for (cResource* resource : m_resources)
        resource->Unregister();
    for (cResource* resource : m_resources)
        delete resource;
    m_resources.clear();
    m_known.clear();
    m_packStream.Reset();
}

void cResourcePack::Load(const std::string& path)
{
    const std::string absolute = AbsolutePath(path);
    m_location = absolute;
    m_origin = Origin::None;
    // The listing is asked for the path itself, without a wildcard, so a file shows up under files
    // and a folder under directories; if both are empty the origin stays None.
    cDirectoryListing listing(absolute);
    if (!listing.files.empty()) {
        m_origin = Origin::PackFile;
        LoadPack(absolute);
    } else if (!listing.directories.empty()) {
        m_origin = Origin::Folder;
        const std::string saved = m_scanFolder;
        m_scanFolder = absolute;
        // Trailing slashes go because the scan appends its own: "/game/data//" becomes
        // "/game/data". The size test leaves a lone "/" standing.
        while (m_scanFolder.size() > 1 && (m_scanFolder.back() == '/' || m_scanFolder.back() == '\\'))
            m_scanFolder.pop_back();
        ScanDirectory(std::string());
        m_scanFolder = saved;
    }
}

void cResourcePack::ScanDirectory(const std::string& subdirectory)
{
    const std::string saved = m_scanFolder;
    if (!subdirectory.empty()) {
        // Checked before the folder or the depth is changed, so this early return has nothing to
        // restore. The starting folder, passed as an empty string, does not count towards the
        // depth.
        if (m_scanDepth >= kMaxScanDepth) {
            LOG_WARNING("Folder %s/%s is nested too deeply; skipped", m_scanFolder.c_str(), subdirectory.c_str());
            return;
        }
        m_scanFolder += "/" + subdirectory;
        ++m_scanDepth;
    }
    cDirectoryListing listing(m_scanFolder + "/*.*");
    for (const std::string& directory : listing.directories)
        ScanDirectory(directory);
    for (const cFilePath& file : listing.files)
        AddFile(file);
    if (!subdirectory.empty())
        --m_scanDepth;
    m_scanFolder = saved;
}

void cResourcePack::AddFile(const cFilePath& file)
{
    cResourceManager* manager = cResourceManager::GetInstance();
    const std::string path = m_scanFolder + "/" + file.full;
    const std::string name = LowerAscii(file.name);
    std::vector<cResource*> made;
    if (file.extension == "resource") {
        manager->LoadResourceList(path, made);
        if (made.empty()) {
            if (cResource* resource = manager->CreateResource("data", name, cResourceSource(path)))
                made.push_back(resource);
        }
    } else if (cResource* resource = manager->CreateResourceForExtension(file.extension, name, cResourceSource(path))) {
        made.push_back(resource);
    }
    for (cResource* resource : made) {
        // The check uses the resource's own name, since a resource list can declare names unlike
        // its file's. Nothing is registered yet, so a plain delete is enough to drop a refused
        // one.
        if (!IsSafeResourceName(resource->GetName())) {
            LOG_WARNING("File %s gives the resource name \"%s\", which is not allowed; skipped", path.c_str(),
                        resource->GetName().c_str());
            delete resource;
            continue;
        }
        AddResource(resource);
    }
}

void cResourcePack::AddResource(cResource* resource)
{
    // insert reports false for a pointer already in m_known, so a resource cannot end up twice in
    // m_resources and be deleted twice by the destructor.
    if (!resource || !m_known.insert(resource).second)
        return;
    m_resources.push_back(resource);
    resource->Register();
}

void cResourcePack::LoadPack(const std::string& path)
{
    auto* file = new cFileStream(path, FILE_OPEN_EXISTING, FILE_ACCESS_READ, FILE_SHARE_READ_BIT);
    m_packStream.Reset(file);
    if (!file->IsOpen())
        return; // the open failure is logged by the stream
    const uint64_t fileSize = file->GetSize();

    uint32_t magic = 0;
    if (!ReadUInt32(*file, magic) || magic != kMagic) {
        LOG_ERROR("%s is not a pack file (wrong magic); nothing mounted", path.c_str());
        return;
    }
    std::string indexMethod;
    ReadString(*file, indexMethod);
    uint32_t indexSize = 0;
    if (file->HasFailed() || !ReadCount(*file, indexSize, 1)) {
        LOG_ERROR("Pack %s ends inside its index; nothing mounted", path.c_str());
        return;
    }
    cMemoryStream storedIndex;
    storedIndex.CopyFrom(*file, indexSize);
    cMemoryStream index;
    if (storedIndex.GetSize() != indexSize || !cArchiver::GetInstance()->Uncompress(storedIndex, index, indexMethod)) {
        LOG_ERROR("The index of pack %s cannot be read; nothing mounted", path.c_str());
        return;
    }
    index.Seek(0, 0);
    std::vector<std::string> methods, kinds, names;
    ReadStringVector(index, methods);
    ReadStringVector(index, kinds);
    ReadStringVector(index, names);
    if (index.HasFailed()) {
        LOG_ERROR("The index of pack %s is corrupt; nothing mounted", path.c_str());
        return;
    }

    uint32_t count = 0;
    if (!ReadUInt32(*file, count)) {
        LOG_ERROR("Pack %s ends before its entry table; nothing mounted", path.c_str());
        return;
    }
    uint32_t complete = count;
    const uint32_t left = file->GetBytesLeft();
    if (!CountFits(count, kRecordSize, left)) {
        // Only whole records count: with 50 bytes left and 5 entries promised, 50 / 20 gives 2,
        // and those are still mounted.
        complete = left / kRecordSize;
        LOG_ERROR("Pack %s ends inside its entry table: %u of %u entries are complete", path.c_str(), complete, count);
    }
    std::unique_ptr<uint8_t[]> table(new uint8_t[size_t(complete) * kRecordSize + 1]);
    uint32_t got = 0;
    const uint32_t want = complete * kRecordSize;
    // Read may return fewer bytes than asked for, so the loop goes on until the table is full or a
    // read gives 0; a record that stays partial is then dropped by the division.
    while (got < want) {
        const uint32_t n = file->Read(table.get() + got, want - got);
        if (n == 0)
            break;
        got += n;
    }
    complete = got / kRecordSize;

    cResourceManager* manager = cResourceManager::GetInstance();
    // Every resource keeps its own copy of its name, and entries may share
    // one name of the index: the copies together may take only what a real
    // pack of this size could need, so a long name that thousands of entries
    // refer to never turns a small file into gigabytes.
    const uint64_t nameBudget = fileSize * 8 + (uint64_t(1) << 20);
    // For a pack of 1 MiB the budget comes to 8 MiB + 1 MiB = 9 MiB.
    uint64_t nameBytes = 0;
    uint32_t overBudget = 0;
    // -1 means not checked yet, 0 refused, 1 allowed.
    std::vector<int8_t> nameSafety(names.size(), -1);
    uint32_t skipped = 0;
    uint32_t unsafe = 0;
    uint32_t damaged = 0;
    for (uint32_t i = 0; i < complete; ++i) {
        const uint8_t* record = table.get() + size_t(i) * kRecordSize;
        const uint32_t offset = LoadLe32(record);
        const uint32_t size = LoadLe32(record + 4);
        const uint32_t kind = LoadLe32(record + 8);
        const uint32_t name = LoadLe32(record + 12);
        const uint32_t method = LoadLe32(record + 16);
        // The indexes come straight from the file and must be checked before they are used on the
        // vectors; a bad one costs only its own entry.
        if (kind >= kinds.size() || name >= names.size() || method >= methods.size()) {
            ++skipped;
            continue;
        }
        // Checked once per name, however many entries share it.
        if (nameSafety[name] < 0)
            nameSafety[name] = IsSafeResourceName(names[name]) ? 1 : 0;
        if (!nameSafety[name]) {
            ++unsafe;
            continue;
        }
        if (nameBytes + names[name].size() > nameBudget) {
            ++overBudget;
            continue;
        }
        nameBytes += names[name].size();
        // A block that the end of the file cuts off (a pack cut inside its
        // table or its data) is mounted with the bytes that are there and
        // marked, so its load fails with the reason instead of the name
        // vanishing; the view never reaches past the file.
        const bool cut = uint64_t(offset) + size > fileSize;
        const uint32_t present = offset >= fileSize ? 0 : uint32_t(std::min<uint64_t>(size, fileSize - offset));
        cResourceSource source(new cPackEntryStream(m_packStream, offset, present), methods[method]);
        if (cut) {
            source.SetDamage("its block (" + std::to_string(size) + " bytes at " + std::to_string(offset) +
                             ") runs past the end of the pack");
            ++damaged;
        }
        if (cResource* resource = manager->CreateResource(kinds[kind], names[name], source))
            AddResource(resource);
    }
    if (skipped > 0)
        LOG_ERROR("Pack %s: %u of %u entries skipped (kind, name or method index out of range)", path.c_str(),
                  skipped, count);
    if (damaged > 0)
        LOG_ERROR("Pack %s: the blocks of %u entries run past the end of the file; they cannot be loaded",
                  path.c_str(), damaged);
    if (unsafe > 0)
        LOG_WARNING("Pack %s: %u entries with names that are not allowed skipped", path.c_str(), unsafe);
    if (overBudget > 0)
        LOG_ERROR("Pack %s: %u entries skipped: their names together would take far more memory than the pack's size",
                  path.c_str(), overBudget);
}

bool cResourcePack::Write(cStream* out, int mode)
{
    if (!out)
        return false;
    out->SetSize(0);
    out->Seek(0, 0);
    cArchiver* archiver = cArchiver::GetInstance();

    std::vector<std::string> methods;
    archiver->GetMethodNames(methods);
    std::unordered_map<std::string, uint32_t> methodIndex;
    for (uint32_t i = 0; i < methods.size(); ++i)
        methodIndex.emplace(methods[i], i);

    std::vector<std::string> kinds, names;
    std::unordered_map<std::string, uint32_t> kindIndex, nameIndex;
    std::vector<uint8_t> table;
    // Keeps the table size within 32 bits: (4294967295 - 4) / 20 allows 214748364 entries, whose
    // records take 4294967280 bytes.
    if (m_resources.size() > (kMaxPackSize - 4) / kRecordSize) {
        LOG_ERROR("%s", "Too many resources for one pack file");
        return false;
    }
    table.resize(m_resources.size() * kRecordSize);
    for (size_t i = 0; i < m_resources.size(); ++i) {
        cResource* resource = m_resources[i];
        // Names are checked in this first pass, before any byte of the pack goes out; out has
        // already been emptied by then.
        if (!IsSafeResourceName(resource->GetName())) {
            LOG_ERROR("The resource name \"%s\" is not allowed in a pack; the pack is not written",
                      resource->GetName().c_str());
            return false;
        }
        // This pass fills the name and kind indexes at bytes 12 and 8; the offset, size and method
        // at 0, 4 and 16 wait until the block is compressed.
        uint8_t* record = table.data() + i * kRecordSize;
        StoreLe32(record + 12, IndexIn(nameIndex, names, resource->GetName()));
        StoreLe32(record + 8, IndexIn(kindIndex, kinds, resource->GetTypeName()));
    }

    cPackOutput output(*out);
    output.U32(kMagic);
    cMemoryStream index;
    WriteStringVector(index, methods);
    WriteStringVector(index, kinds);
    WriteStringVector(index, names);
    cMemoryStream storedIndex;
    std::string indexMethod;
    archiver->Compress(index, storedIndex, 0, indexMethod);
    output.String(indexMethod);
    output.U32(storedIndex.GetSize());
    output.Bytes(storedIndex.GetBuffer(), storedIndex.GetSize());

    const uint64_t tablePosition = output.Position();
    output.U32(uint32_t(m_resources.size()));
    {
        // The zeros hold the table's place so that the blocks can follow at their final offsets.
        // With tablePosition 100 and 3 entries, the first block starts at 100 + 4 + 60 = 164.
        const std::vector<uint8_t> zeros(table.size());
        output.Bytes(zeros.data(), uint32_t(zeros.size()));
    }

    for (size_t i = 0; i < m_resources.size() && !output.Failed(); ++i) {
        cResource* resource = m_resources[i];
        cMemoryStream data;
        if (!resource->WriteData(data)) {
            LOG_ERROR("The data of resource %s cannot be read; the pack is not written", resource->GetName().c_str());
            return false;
        }
        cMemoryStream block;
        std::string used;
        archiver->Compress(data, block, resource->IsCompressible() ? mode : 2, used);
        uint8_t* record = table.data() + i * kRecordSize;
        StoreLe32(record, uint32_t(output.Position()));
        StoreLe32(record + 4, block.GetSize());
        auto method = methodIndex.find(used);
        StoreLe32(record + 16, method == methodIndex.end() ? 0 : method->second);
        output.Bytes(block.GetBuffer(), block.GetSize());
    }
    if (output.TooLarge()) {
        LOG_ERROR("%s", "The pack would pass 4 GiB; it is not written");
        return false;
    }
    // Seek takes a signed 32-bit offset, so the table has to start at or below 2147483647 even
    // though blocks may lie beyond that.
    if (output.Failed() || tablePosition > uint64_t(std::numeric_limits<int32_t>::max())) {
        LOG_ERROR("%s", "Writing the pack failed");
        return false;
    }

    if (out->Seek(int32_t(tablePosition), 0) != uint32_t(tablePosition)) {
        LOG_ERROR("%s", "Writing the pack failed");
        return false;
    }
    // Without this the counter would still stand at the pack's end, and rewriting the table would
    // be counted as growth and could trip the 4 GiB limit on a pack that fits.
    output.SetPosition(tablePosition);
    output.U32(uint32_t(m_resources.size()));
    output.Bytes(table.data(), uint32_t(table.size()));
    if (output.Failed()) {
        LOG_ERROR("%s", "Writing the pack failed");
        return false;
    }
    return true;
}
