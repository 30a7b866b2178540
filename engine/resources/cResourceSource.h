#pragma once
// Where a resource reads its bytes: a stream (a read-only view of a pack file)
// with the name of the compression method its bytes are in, or the absolute
// path of a file of a directory root, or nothing (resources declared in a
// resource list file). Copies share the stream.

#include <cstdint>
#include <string>

#include "engine/core/cSharedPtr.h"
#include "engine/core/cStream.h"

class cMemoryStream;

class cResourceSource {
public:
    // Nothing: no stream, no path, no method.
    cResourceSource() = default;
    // Takes the stream over (null gives no stream); method "" means stored.
    cResourceSource(cStream* stream, const std::string& method);
    cResourceSource(const cSharedPtr<cStream>& stream, const std::string& method);
    // A file on disk.
    explicit cResourceSource(const std::string& path);

    // The whole data, uncompressed, into out (emptied first), rewound to 0.
    //  - nothing to read: false, out untouched;
    //  - a file: false when it cannot be opened (logged);
    //  - a stored stream: copied whole;
    //  - a compressed stream: decompressed; false when the method fails
    //    (out is left empty; the failure is logged);
    //  - a damaged source (see SetDamage): false, out emptied.
    bool ReadAll(cMemoryStream& out) const;

    // Marks the bytes as unusable (a pack block cut off by the end of the
    // file): every ReadAll fails and the resource's load names the reason.
    void SetDamage(const std::string& reason) { m_damage = reason; }
    const std::string& GetDamage() const { return m_damage; }

    // Bytes as stored (compressed or not): the stream's size, else the file's,
    // else 0.
    uint32_t GetSize() const;

    // The stream; for a file, a stream opened on first call and kept from then
    // on (not for use by several threads at once). Null when there is nothing.
    cStream* GetStream();

    bool HasStream() const { return !m_stream.IsEmpty(); }
    bool HasData() const { return HasStream() || !m_path.empty(); }
    const std::string& GetPath() const { return m_path; }
    const std::string& GetMethod() const { return m_method; }

private:
    cSharedPtr<cStream> m_stream;
    std::string m_path;
    std::string m_method;
    std::string m_damage;
};
