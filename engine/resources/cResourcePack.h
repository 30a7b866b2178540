#pragma once
// One mounted resource root: a directory tree or a pack file. It owns its
// resources (and the open pack file, which every entry reads through a view).
//
// Pack file layout (little-endian; a string is a u32 byte count and the
// bytes, a string vector a u32 count and the strings):
//   u32     magic 0x5A464452 ("RDFZ")
//   string  compression method of the index ("" = stored)
//   u32     N, the stored index's size, then N bytes of stored index
//   u32     E, the entry count, then E records of five u32:
//           offset (from the file's start), size (as stored),
//           kind index, name index, method index
//   then the entries' blocks, back to back.
// The index, once uncompressed, is three string vectors: the method names
// (the empty name first, so method index 0 is always "stored"), the kind
// names and the resource names, each in the order first met.

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/cSharedPtr.h"

class cFilePath;
class cResource;
class cStream;

class cResourcePack {
public:
    static constexpr uint32_t kMagic = 0x5A464452;

    // An empty root, then Load.
    explicit cResourcePack(const std::string& path);
    // Unregisters and deletes every resource, then lets go of the pack file.
    virtual ~cResourcePack();

    cResourcePack(const cResourcePack&) = delete;
    cResourcePack& operator=(const cResourcePack&) = delete;

    // path (relative to the working folder, or absolute) names a file: read
    // as a pack; a folder: scanned; nothing: the root stays empty.
    void Load(const std::string& path);

    // Scans a folder below the one being scanned (empty: that folder itself):
    // its subfolders first, recursively, then its own files, each in name
    // order, so a folder's own files win a name clash over its subfolders'.
    // The working folder is never changed, since other threads may be reading
    // files meanwhile.
    void ScanDirectory(const std::string& subdirectory);
    // One file of the folder being scanned: a resource list ("resource"
    // extension) gives the resources it declares (or, declaring none, one
    // "data" resource); any other file one resource named after the file
    // (without extension, ASCII letters lowered) of its extension's kind.
    void AddFile(const cFilePath& file);
    // Appends the resource unless it is already in the root, then registers it.
    void AddResource(cResource* resource);

    // Writes every resource into out as one pack (mode as cArchiver::Compress,
    // stored for resources that are not compressible). out is emptied first
    // and left just after the entry table. False (logged) when a resource's
    // data cannot be read, out takes fewer bytes than written, or an offset
    // would pass 4 GiB.
    bool Write(cStream* out, int mode);

    const std::vector<cResource*>& GetResources() const { return m_resources; }
    bool IsPackFile() const { return !m_packStream.IsEmpty(); }

    // What the last Load found at its path, and that path made absolute.
    enum class Origin { None, Folder, PackFile };
    Origin GetOrigin() const { return m_origin; }
    const std::string& GetLocation() const { return m_location; }

private:
    void LoadPack(const std::string& path);

    std::vector<cResource*> m_resources;
    std::unordered_set<cResource*> m_known;
    cSharedPtr<cStream> m_packStream;
    std::string m_scanFolder;
    int m_scanDepth = 0;
    Origin m_origin = Origin::None;
    std::string m_location;
};
