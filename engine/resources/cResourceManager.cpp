/*
 * Mounts resource roots, creates resources by kind and counts the references on them.
 * CreateResource turns a kind into an object through the creator table, and both the extension
 * lookup and the resource list reader end there. Reference calls first try to count without a
 * lock; when that would start from or reach 0 they need m_lock, and a last release that finds it
 * taken goes into m_queuedReleases, which later reference calls empty. Where locks nest, m_lock is
 * taken before m_queueLock or m_tableLock.
 */
#include "engine/resources/cResourceManager.h"

#include <atomic>

#include "engine/files/cDirectory.h"
#include "engine/archiver/cArchiver.h"
#include "engine/core/StringFunctions.h"
#include "engine/core/cDelegate.h"
#include "engine/core/cFileStream.h"
#include "engine/core/cXmlDispatcher.h"
#include "engine/core/cXmlDocument.h"
#include "engine/resources/cDataResource.h"
#include "engine/resources/cResourcePack.h"
#include "platform/system/File.h"
#include "platform/system/SystemError.h"
#include "engine/resources/cXmlResource.h"

namespace {

// Both flags live outside the object, so handles and registries can ask about the manager without
// an instance, even after it is deleted.
std::atomic<bool> g_created{false};
std::atomic<bool> g_beingDestroyed{false};

struct ClearerList {
    std::mutex lock;
    std::vector<void (*)()> clearers;
};

// Never destroyed: registries may be emptied late in the shutdown.
ClearerList& Clearers()
{
    static ClearerList* list = new ClearerList;
    return *list;
}

} // namespace

namespace resource_registry_detail {
void AddClearer(void (*clear)())
{
    ClearerList& list = Clearers();
    std::lock_guard<std::mutex> guard(list.lock);
    list.clearers.push_back(clear);
}
}

bool IsResourceManagerBeingDestroyed()
{
    return g_beingDestroyed.load(std::memory_order_acquire);
}

void ClearAllResourceRegistries()
{
    // The clearers run from a copy with the list's lock released. Its mutex is not recursive, so a
    // clearer that led back to AddClearer under the lock would block itself.
    std::vector<void (*)()> clearers;
    {
        ClearerList& list = Clearers();
        std::lock_guard<std::mutex> guard(list.lock);
        clearers = list.clearers;
    }
    for (auto clear : clearers)
        clear();
}

bool IsSafeResourceName(const std::string& name)
{
    if (name.empty() || name[0] == '/' || name[0] == '\\')
        return false;
    size_t start = 0;
    // The loop runs one step past the end so that the last part is checked like the others. In
    // "a/../b" the separator at i = 4 closes the part that starts at 2 with length 2, which is
    // "..", so the name is refused. "a..b" is a single part and passes.
    for (size_t i = 0; i <= name.size(); ++i) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed and would be
        // refused as control characters.
        if (i < name.size() && (static_cast<unsigned char>(name[i]) < 0x20 || name[i] == 0x7F))
            return false;
        if (i == name.size() || name[i] == '/' || name[i] == '\\') {
            if (name.compare(start, i - start, "..") == 0)
                return false;
            start = i + 1;
        }
    }
    return true;
}

cResourceManager::cResourceManager()
{
    // Created first, so it is deleted after the resources that decompress through it.
    cArchiver::GetInstance();
    // A manager made after an earlier one was destroyed (tests make several
    // in one process) takes releases and erasures again.
    g_beingDestroyed.store(false, std::memory_order_release);
    g_created.store(true, std::memory_order_release);
    RegisterCreator("xml", CreateXmlResource);
    RegisterExtension("xml", "xml");
    m_listDispatcher = new cXmlDispatcher();
    m_listDispatcher->Register("resource", MakeDelegate(this, &cResourceManager::OnResourceElement));
}

cResourceManager::~cResourceManager()
{
    // Set before anything is torn down: from here on handles only forget their pointers, and
    // cResource::Release returns -1 without reaching for the manager.
    g_beingDestroyed.store(true, std::memory_order_release);
    {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        // Emptied before any resource is deleted: a release made while the
        // roots go (a resource holding another) then finds nothing to touch.
        ClearAllResourceRegistries();
        {
            std::lock_guard<std::mutex> queue(m_queueLock);
            // These pointers name resources that are about to be deleted with their roots, so they
            // are forgotten without a DecRef.
            m_queuedReleases.clear();
        }
        for (auto& [path, root] : m_roots)
            delete root;
        m_roots.clear();
        delete m_listDispatcher;
        m_listDispatcher = nullptr;
    }
    g_created.store(false, std::memory_order_release);
}

bool cResourceManager::IsCreated()
{
    return g_created.load(std::memory_order_acquire);
}

bool cResourceManager::IsBeingDestroyed()
{
    return g_beingDestroyed.load(std::memory_order_acquire);
}

bool cResourceManager::RegisterCreator(const std::string& kind, ResourceCreator creator)
{
    std::lock_guard<std::mutex> guard(m_tableLock);
    m_creators[kind] = creator;
    return true;
}

bool cResourceManager::RegisterExtension(const std::string& extension, const std::string& kind)
{
    std::lock_guard<std::mutex> guard(m_tableLock);
    // GetExtensionKind lowers its argument in the same way, so "XML" and "xml" meet in one entry.
    m_extensions[LowerAscii(extension)] = kind;
    return true;
}

void cResourceManager::Mount(const std::string& path)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (m_roots.count(path))
        return;
    cResourcePack* root = new cResourcePack(path);
    // The map owns the root until the destructor deletes it. A root that was not found is stored
    // too, so mounting the same path again returns early instead of searching again.
    m_roots[path] = root;
    // Which roots were found, and where: without them the game shows nothing.
    switch (root->GetOrigin()) {
    case cResourcePack::Origin::Folder:
        LOG_INFO("Resource root \"%s\": folder %s, %zu resources", path.c_str(), root->GetLocation().c_str(),
                 root->GetResources().size());
        break;
    case cResourcePack::Origin::PackFile:
        LOG_INFO("Resource root \"%s\": pack file %s, %zu resources", path.c_str(), root->GetLocation().c_str(),
                 root->GetResources().size());
        break;
    case cResourcePack::Origin::None:
        LOG_WARNING("Resource root \"%s\" not found: %s is neither a folder nor a pack file", path.c_str(),
                    root->GetLocation().c_str());
        break;
    }
}

cResource* cResourceManager::CreateResource(const std::string& kind, const std::string& name,
                                            const cResourceSource& source)
{
    // Only the function pointer is fetched under m_tableLock; the creator runs after the lock is
    // released, so it may use the tables itself.
    ResourceCreator creator = nullptr;
    {
        std::lock_guard<std::mutex> guard(m_tableLock);
        auto it = m_creators.find(kind);
        if (it != m_creators.end())
            creator = it->second;
    }
    // A kind registered with a null creator falls back to a data resource just like an unknown
    // kind.
    return creator ? creator(name, source) : CreateDataResource(name, source);
}

std::string cResourceManager::GetExtensionKind(const std::string& extension)
{
    std::lock_guard<std::mutex> guard(m_tableLock);
    auto it = m_extensions.find(LowerAscii(extension));
    return it != m_extensions.end() ? it->second : std::string();
}

cResource* cResourceManager::CreateResourceForExtension(const std::string& extension, const std::string& name,
                                                        const cResourceSource& source)
{
    return CreateResource(GetExtensionKind(extension), name, source);
}

void cResourceManager::LoadResourceList(const std::string& path, std::vector<cResource*>& found)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // The dispatcher's handler has no argument for the output list, so it travels in a member,
    // which m_lock keeps to one thread. Saving the old value lets a list read inside another one
    // fill its own vector and then hand the outer one back.
    std::vector<cResource*>* saved = m_listOutput;
    m_listOutput = &found;
    cFileStream file(path, FILE_OPEN_EXISTING, FILE_ACCESS_READ, FILE_SHARE_READ_BIT);
    // A file that does not open adds nothing to found, and no line is logged here.
    if (file.IsOpen()) {
        cXmlDocument document(file);
        if (!document.GetParseError().empty())
            LOG_ERROR("Resource list %s cannot be read (not well-formed XML: %s, line %d); it becomes a \"data\" "
                      "resource",
                      path.c_str(), document.GetParseError().c_str(), document.GetParseErrorLine());
        else if (m_listDispatcher)
            m_listDispatcher->DispatchDocument(document);
    }
    m_listOutput = saved;
}

void cResourceManager::OnResourceElement(cXmlNode* element)
{
    if (!m_listOutput || !element)
        return;
    const cXmlNode* name = element->FindAttribute("name");
    const cXmlNode* type = element->FindAttribute("type");
    if (!name || !type) {
        // When both attributes are missing, the line names only "name".
        LOG_WARNING("Resource list: a \"resource\" element without \"%s\" is skipped", name ? "type" : "name");
        return;
    }
    if (!IsSafeResourceName(name->value)) {
        LOG_WARNING("Resource list: the resource name \"%s\" is not allowed; skipped", name->value.c_str());
        return;
    }
    // A listed resource starts with an empty source; ImportXml then builds it from the element.
    cResource* resource = CreateResource(type->value, name->value, cResourceSource());
    if (!resource)
        return;
    resource->ImportXml(element);
    m_listOutput->push_back(resource);
}

bool cResourceManager::WritePack(const std::string& rootName, cStream* out, int mode)
{
    // Held for the whole write, so the set of roots cannot change meanwhile. Last releases from
    // other threads are queued until it ends.
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    cResourcePack* root = GetRoot(rootName);
    if (!root) {
        LOG_ERROR("No resource root \"%s\" is mounted; no pack written", rootName.c_str());
        return false;
    }
    return root->Write(out, mode);
}

bool cResourceManager::WritePackFile(const std::string& rootName, const std::string& path, int mode)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // Looked up before ReplaceFile is called, so an unmounted name touches no file.
    cResourcePack* root = GetRoot(rootName);
    if (!root) {
        LOG_ERROR("No resource root \"%s\" is mounted; %s not written", rootName.c_str(), path.c_str());
        return false;
    }
    int error = 0;
    const bool ok = platform::ReplaceFile(
        path,
        [&](platform::File& temp) {
            cFileStream file(temp);
            return root->Write(&file, mode);
        },
        error);
    // A failure of the system (a full disk) has its reason; one of the pack
    // itself was logged as it happened.
    if (!ok && error != 0)
        LOG_ERROR("Could not write the pack file %s: %s", path.c_str(), platform::ErrorText(error).c_str());
    else if (!ok)
        LOG_ERROR("Could not write the pack file %s", path.c_str());
    return ok;
}

// A count of 3 becomes 2 without the lock. A count of 1 with the lock free is unloaded and gives
// 0. A count of 1 while another thread holds the lock also gives 0, but the resource stays loaded
// with its count at 1 until the queue is worked off.
int cResourceManager::ReleaseResource(cResource* resource)
{
    if (!resource)
        return -1;
    int count = 0;
    if (!IsBeingDestroyed() && !ResourceRegistry<cResource>::IsGone() && resource->DecRefShared(count))
        return count;
    // The mutex is recursive, so a release made inside a load on this same thread still gets the
    // lock and is done at once.
    std::unique_lock<std::recursive_mutex> guard(m_lock, std::try_to_lock);
    if (!guard.owns_lock()) {
        // The last reference while a load runs elsewhere: its unload waits
        // for the lock's next holder rather than this thread for the load.
        std::lock_guard<std::mutex> queue(m_queueLock);
        m_queuedReleases.push_back(resource);
        return 0;
    }
    if (ResourceRegistry<cResource>::IsGone() || ResourceRegistry<cResource>::Get().empty())
        return -1;
    DoQueuedReleases();
    return resource->DecRef();
}

int cResourceManager::AddRefResource(cResource* resource)
{
    if (!resource)
        return -1;
    int count = 0;
    // A resource whose last release is still queued has a count of 1, so a new reference takes it
    // to 2 without a reload. The queued DecRef then leaves 1 and does not unload it.
    if (!IsBeingDestroyed() && !ResourceRegistry<cResource>::IsGone() && resource->AddRefLoaded(count))
        return count;
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (ResourceRegistry<cResource>::IsGone() || ResourceRegistry<cResource>::Get().empty())
        return -1;
    DoQueuedReleases();
    return resource->AddRef();
}

void cResourceManager::DoQueuedReleases()
{
    std::vector<cResource*> queued;
    {
        std::lock_guard<std::mutex> queue(m_queueLock);
        if (m_queuedReleases.empty())
            return;
        // Swapping the queue out frees m_queueLock before any Unload runs. An Unload that releases
        // other resources can come back into this function, and it then finds none of the entries
        // being worked on here.
        queued.swap(m_queuedReleases);
    }
    if (ResourceRegistry<cResource>::IsGone() || ResourceRegistry<cResource>::Get().empty())
        return;
    for (cResource* resource : queued)
        resource->DecRef();
}

void cResourceManager::LogResourceMessage(const std::string& kind, const std::string& name, const std::string& text)
{
    cLog::GetInstance()->Print(cLog::Information, "cResourceManager", 117, "%s[%s] %s", kind.c_str(), name.c_str(),
                               text.c_str());
}

cResourcePack* cResourceManager::GetRoot(const std::string& path)
{
    // WritePack and WritePackFile call this with m_lock already held, which works only because the
    // mutex is recursive.
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    auto it = m_roots.find(path);
    return it == m_roots.end() ? nullptr : it->second;
}

size_t cResourceManager::GetRootCount()
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // Includes mounted paths for which neither a folder nor a pack file was found.
    return m_roots.size();
}
