#pragma once
// The service through which all content is found: resource kinds and their
// creators, file extensions, and the mounted resource roots ("data" then
// "localization"; each a directory tree or a pack file). Mounting creates and
// registers one resource per entry without loading anything; a lookup loads a
// resource on its first reference.
//
// One re-entrant lock guards every lookup together with the load it triggers
// (a load may look up further resources), every unload, and the roots; the
// kind and extension tables have a small lock of their own. A reference that
// is not a resource's first or last is counted without that lock, and a last
// release that meets a load running on another thread is queued and done by
// the next call that takes the lock: the main thread never waits for the
// loader thread's loads.

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Singletone.h"
#include "engine/core/cLog.h"
#include "engine/resources/ResourceRegistry.h"
#include "engine/resources/cResource.h"

class cResourcePack;
class cStream;
class cXmlDispatcher;
class cXmlNode;

using ResourceCreator = cResource* (*)(const std::string& name, const cResourceSource& source);

// True for a name that can neither escape a root nor break the index: not
// empty, not absolute ("/x" or a backslash first), no ".." part, no control
// characters. One rule for every way a name comes in or goes out: the folder
// scan and the resource list reader skip such names, the pack reader skips
// such entries, and the pack writer refuses to write them.
bool IsSafeResourceName(const std::string& name);

class cResourceManager : public Singletone<cResourceManager> {
public:
    // Kind "xml" with the extension "xml"; the resource list handler.
    cResourceManager();
    // Marks the destruction for good, empties every registry, then deletes
    // every root (which deletes its resources and closes its pack file).
    ~cResourceManager() override;

    // Stores or replaces a kind's creator. Always true.
    bool RegisterCreator(const std::string& kind, ResourceCreator creator);
    // Stores or replaces the kind of a file extension (without the dot;
    // matched without regard to ASCII case). Always true.
    bool RegisterExtension(const std::string& extension, const std::string& kind);

    // Reads the root at path (relative to the working folder) and registers
    // its resources. A path mounted before is left as it is; a path that names
    // nothing mounts an empty root.
    void Mount(const std::string& path);

    // The kind of a file extension (without the dot, any ASCII case); empty
    // for an extension no kind has.
    std::string GetExtensionKind(const std::string& extension);

    // A new resource of the kind, or a "data" resource when the kind has no
    // creator. Null when the creator gives nothing.
    cResource* CreateResource(const std::string& kind, const std::string& name, const cResourceSource& source);
    // The same with the kind mapped to the extension (unmapped: "data").
    cResource* CreateResourceForExtension(const std::string& extension, const std::string& name,
                                          const cResourceSource& source);

    // Reads a resource list file and appends the resources its "resource"
    // elements declare to found (each already filled by its ImportXml).
    void LoadResourceList(const std::string& path, std::vector<cResource*>& found);
    // Handler of one "resource" element (attributes "name" and "type"). An
    // element without either, or with an unsafe name, is skipped with a warning.
    void OnResourceElement(cXmlNode* element);

    // The resource of class T named name with one new reference (the caller
    // releases it), loaded when this is its first; null (and the information
    // line "<word>[<name>] not found") when there is none; null without a line
    // for an empty name. Names are exact (case-sensitive).
    template <class T>
    T* GetResource(const std::string& name)
    {
        if (name.empty())
            return nullptr;
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        DoQueuedReleases();
        T* found = ResourceRegistry<T>::Find(name);
        if (!found) {
            LogResourceMessage(T::kLookupWord, name, "not found");
            return nullptr;
        }
        found->AddRef();
        return found;
    }

    // Writes the root mounted under rootName as one pack into out (mode 0:
    // default method, 1: smallest, other: stored). False (logged) when the
    // root is not mounted, a resource's data cannot be read, out takes fewer
    // bytes than written, or the pack would pass 4 GiB.
    bool WritePack(const std::string& rootName, cStream* out, int mode);
    // The same into a file: written to a new temporary file beside it,
    // flushed, and renamed over path (platform::ReplaceFile), so a failure
    // never leaves a half-written pack under that name. False (logged) on any failure; the old file then stays as it was.
    bool WritePackFile(const std::string& rootName, const std::string& path, int mode);

    // -1 for null, and -1 when the registry of all resources is empty (nothing
    // was ever registered, or the process is shutting down); else DecRef.
    // A release that leaves a reference is counted without the lock; a last
    // one while another thread holds the lock is queued (returns 0).
    int ReleaseResource(cResource* resource);
    // One more reference (handle copies), without the lock when the resource
    // is loaded; -1 as above.
    int AddRefResource(cResource* resource);

    // The information line "%s[%s] %s" (kind, name, text).
    void LogResourceMessage(const std::string& kind, const std::string& name, const std::string& text);

    // The root mounted under path, or null.
    cResourcePack* GetRoot(const std::string& path);
    size_t GetRootCount();

    std::recursive_mutex& GetLock() { return m_lock; }

    // The manager exists / its destruction has begun (never cleared).
    static bool IsCreated();
    static bool IsBeingDestroyed();

private:
    // The queued last releases, done in order; called with m_lock held.
    void DoQueuedReleases();

    std::recursive_mutex m_lock;
    std::mutex m_queueLock;
    std::vector<cResource*> m_queuedReleases;
    // Guards only the kind and extension tables and is never held while
    // calling out: services register their kinds from their constructors,
    // which run under the singleton creation lock, while loads (under m_lock)
    // may create singletons; one lock for both would let the two wait on
    // each other.
    std::mutex m_tableLock;
    std::map<std::string, cResourcePack*> m_roots;
    std::map<std::string, ResourceCreator> m_creators;
    std::map<std::string, std::string> m_extensions;
    cXmlDispatcher* m_listDispatcher = nullptr;
    std::vector<cResource*>* m_listOutput = nullptr;
};
