#pragma once
// Base of every resource: a named piece of content of one kind, created when
// its root is mounted, loaded on its first reference and unloaded on its last
// release.
//
// A resource class C provides:
//  - a creator function (name, source) -> cResource*, registered for its kind
//    with cResourceManager::RegisterCreator;
//  - Register/Unregister that call the base and then put themselves into (or
//    erase themselves from) ResourceRegistry<C>;
//  - `static constexpr const char* kLookupWord`: the word the "not found" line
//    prints for cResourceManager::GetResource<C>.

#include <atomic>
#include <cstdint>
#include <string>

#include "engine/resources/cResourceSource.h"

class cMemoryStream;
class cStream;
class cXmlNode;

class cResource {
public:
    static constexpr const char* kLookupWord = "resource";

    // Reference count 0; copies of name and source (the stream is shared).
    cResource(const std::string& name, const cResourceSource& source);

    cResource(const cResource&) = delete;
    cResource& operator=(const cResource&) = delete;

    // Reads the data from the source and builds the in-memory form. Every
    // kind answers alike: true when it succeeded, false (logged) when the
    // source cannot be read or its data is refused. The reference counting
    // goes on either way.
    virtual bool Load() = 0;
    // Frees what Load built.
    virtual bool Unload() = 0;
    // Puts the resource into the registry of all resources under its name.
    virtual void Register();
    // Erases its name from the registry of all resources.
    virtual void Unregister();
    // The bytes a pack stores for this resource, appended at out's position:
    // here the source's whole data, uncompressed (nothing when the source has
    // none). False when the source has data that cannot be read or written,
    // so that a pack is never finished with a resource silently missing.
    virtual bool WriteData(cStream& out);
    // Builds the resource from its "resource" element of a resource list file.
    virtual void ImportXml(cXmlNode* element);
    // Whether the pack writer may compress this resource's bytes.
    virtual bool IsCompressible();
    // The kind name ("xml", "data", "sound", "texture" ...).
    virtual const char* GetTypeName() = 0;
    // Does not unregister: the owning root does that first.
    virtual ~cResource();

    // Loads when the count is 0 (the result is not looked at), then counts up.
    // Called under the resource manager's lock.
    int AddRef();
    // A count below 1 is returned unchanged; otherwise counts down and unloads
    // when it reaches 0. Called under the resource manager's lock.
    int DecRef();
    // Counts up without the lock when the resource is loaded and stays so
    // (count 1 or more); false, and nothing done, when the count is 0.
    bool AddRefLoaded(int& count);
    // Counts down without the lock when the count stays 1 or more; false,
    // and nothing done, when this would be the last reference (the unload
    // needs the lock).
    bool DecRefShared(int& count);
    // Releases through the resource manager (under its lock); -1 when nothing
    // was done (the manager is gone or being destroyed).
    int Release();

    const std::string& GetName() const { return m_name; }
    const cResourceSource& GetSource() const { return m_source; }
    cResourceSource& GetSource() { return m_source; }
    int GetRefCount() const { return m_refCount.load(std::memory_order_acquire); }

protected:
    // The source's whole data into out; when it cannot be read, logs the one
    // error that names this resource and why, and returns false.
    bool ReadSource(cMemoryStream& out);
    // Logs the one error for a load that failed: kind, name and the reason.
    void LogLoadError(const std::string& reason);

    std::string m_name;
    cResourceSource m_source;

private:
    // Changed under the manager's lock, except that a count of 1 or more may
    // move up or down by one without it (never to or from 0: load and unload
    // happen under the lock).
    std::atomic<int32_t> m_refCount{0};
};
