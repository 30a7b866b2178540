// Resources: reference counting, registries, the XML and data kinds, handles,
// and releases during and after the shutdown.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <future>
#include <thread>

#include "resource_support.h"
#include "engine/core/Singletone.h"
#include "engine/core/cStream.h"
#include "engine/resources/ResourceRegistry.h"
#include "engine/resources/cDataResource.h"
#include "engine/resources/cResourceHandle.h"
#include "engine/resources/cResourcePack.h"
#include "engine/resources/cXmlResource.h"
#include "support/fresh_services.h"

using namespace rtest;

namespace {

// Mounted roots and registered resources of one test are gone before the next.
const bool kFreshServices = kit::DeleteServicesAfterEachTest();

// A mounted folder of "fake" files (and whatever else a test writes).
class MountedResources : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterFakeKinds();
        CountingResource::loads = CountingResource::unloads = CountingResource::misuse = 0;
    }
    void Mount() { cResourceManager::GetInstance()->Mount(folder / "data"); }
    template <class T>
    T* Get(const std::string& name)
    {
        return cResourceManager::GetInstance()->GetResource<T>(name);
    }
    int Release(cResource* r) { return cResourceManager::GetInstance()->ReleaseResource(r); }

    TempDir folder{"rqx-res"};
};

} // namespace

TEST(Resource, CountsLoadOnceAndUnloadOnce)
{
    CountingResource::loads = CountingResource::unloads = 0;
    CountingResource r("a", cResourceSource());
    EXPECT_EQ(r.AddRef(), 1);
    EXPECT_EQ(r.AddRef(), 2);
    EXPECT_EQ(CountingResource::loads, 1);
    EXPECT_EQ(r.DecRef(), 1);
    EXPECT_EQ(CountingResource::unloads, 0);
    EXPECT_EQ(r.DecRef(), 0);
    EXPECT_EQ(CountingResource::unloads, 1);
    // Below 1: nothing happens, no negative count, no second unload.
    EXPECT_EQ(r.DecRef(), 0);
    EXPECT_EQ(r.GetRefCount(), 0);
    EXPECT_EQ(CountingResource::unloads, 1);
    // A later reference loads again.
    EXPECT_EQ(r.AddRef(), 1);
    EXPECT_EQ(CountingResource::loads, 2);
    r.DecRef();
}

TEST(Resource, EmptySourceFailsToLoadButStaysReferenced)
{
    cDataResource r("d", cResourceSource());
    cMemoryStream out;
    out.Write("keep", 4);
    EXPECT_FALSE(cResourceSource().ReadAll(out));
    EXPECT_EQ(out.GetSize(), 4u); // untouched
    EXPECT_FALSE(r.Load());
    EXPECT_EQ(r.AddRef(), 1);
    EXPECT_EQ(r.GetData().GetSize(), 0u);
}

TEST(Resource, SourceSizeAndStreamOfEachForm)
{
    TempDir folder{"rqx-res"};
    folder.Write("f.bin", std::string(1234, 'x'));
    cResourceSource file(folder / "f.bin");
    EXPECT_EQ(file.GetSize(), 1234u);
    ASSERT_NE(file.GetStream(), nullptr);
    EXPECT_EQ(file.GetStream()->GetSize(), 1234u);

    cResourceSource stream(new cMemoryStream("abc", 3), "");
    EXPECT_EQ(stream.GetSize(), 3u);
    cMemoryStream out;
    EXPECT_TRUE(stream.ReadAll(out));
    EXPECT_EQ(StreamBytes(out), ToBytes("abc"));
    EXPECT_EQ(out.GetPosition(), 0u);

    cResourceSource none;
    EXPECT_EQ(none.GetSize(), 0u);
    EXPECT_EQ(none.GetStream(), nullptr);
}

TEST(Resource, CopiedSourcesShareTheStream)
{
    auto* memory = new cMemoryStream("shared", 6);
    cResourceSource a(memory, "");
    cResourceSource b = a;
    EXPECT_EQ(a.GetStream(), b.GetStream());
    cMemoryStream out;
    EXPECT_TRUE(b.ReadAll(out));
    EXPECT_EQ(StreamBytes(out), ToBytes("shared"));
}

TEST(Resource, ReadAllLeavesASharedStreamsPositionAlone)
{
    // A streaming reader's position must survive a whole read by someone else.
    cResourceSource source(new cMemoryStream("0123456789", 10), "");
    source.GetStream()->Seek(4, 0);
    cMemoryStream out;
    EXPECT_TRUE(source.ReadAll(out));
    EXPECT_EQ(StreamBytes(out), ToBytes("0123456789"));
    EXPECT_EQ(source.GetStream()->Seek(0, 1), 4u);
}

TEST(ResourceRegistries, LaterRegistrationWinsAndUnregisteringEitherErasesTheName)
{
    // Names are erased while a manager is up, as in the program (an earlier
    // test's manager, once destroyed, leaves erasure off until the next one).
    cResourceManager::GetInstance();
    FakeTexture first("button", cResourceSource());
    FakeTexture second("button", cResourceSource());
    first.Register();
    second.Register();
    EXPECT_EQ(ResourceRegistry<FakeTexture>::Find("button"), &second);
    EXPECT_EQ(ResourceRegistry<cResource>::Find("button"), &second);
    first.Unregister();
    EXPECT_EQ(ResourceRegistry<FakeTexture>::Find("button"), nullptr);
    EXPECT_EQ(ResourceRegistry<cResource>::Find("button"), nullptr);
}

TEST(ResourceRegistries, ClassRegistriesAreSeparate)
{
    FakeTexture texture("same", cResourceSource());
    FakeSound sound("same", cResourceSource());
    texture.Register();
    sound.Register();
    EXPECT_EQ(ResourceRegistry<FakeTexture>::Find("same"), &texture);
    EXPECT_EQ(ResourceRegistry<FakeSound>::Find("same"), &sound);
    EXPECT_EQ(ResourceRegistry<cResource>::Find("same"), &sound);
    sound.Unregister();
    texture.Unregister();
}

TEST_F(MountedResources, LookupLoadsOnFirstReferenceAndReleaseUnloadsOnLast)
{
    folder.Write("data/item.fake", "bytes");
    Mount();
    EXPECT_EQ(CountingResource::loads, 0); // mounting loads nothing
    CountingResource* a = Get<CountingResource>("item");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(CountingResource::loads, 1);
    EXPECT_EQ(a->GetBytes(), ToBytes("bytes"));
    CountingResource* b = Get<CountingResource>("item");
    EXPECT_EQ(a, b);
    EXPECT_EQ(CountingResource::loads, 1);
    EXPECT_EQ(Release(a), 1);
    EXPECT_EQ(CountingResource::unloads, 0);
    EXPECT_EQ(Release(b), 0);
    EXPECT_EQ(CountingResource::unloads, 1);
    // A release at zero does nothing.
    EXPECT_EQ(Release(b), 0);
    EXPECT_EQ(a->Release(), 0);
    EXPECT_EQ(CountingResource::unloads, 1);
    EXPECT_EQ(CountingResource::misuse, 0);
    EXPECT_EQ(Release(nullptr), -1);
}

// While another thread holds the manager's lock (a load on the loader thread),
// releases and handle copies never wait for it: a shared reference is counted
// at once, a last release is queued and its unload done by the next call that
// takes the lock. A release that waited would never return here (the holder
// lets go only after it).
TEST_F(MountedResources, ReleasesDoNotWaitForALoadOnAnotherThread)
{
    folder.Write("data/item.fake", "bytes");
    folder.Write("data/other.fake", "more");
    Mount();
    cResourceManager* manager = cResourceManager::GetInstance();
    CountingResource* a = Get<CountingResource>("item");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(manager->AddRefResource(a), 2);

    std::promise<void> held, done;
    std::thread loader([&] {
        std::lock_guard<std::recursive_mutex> guard(manager->GetLock());
        held.set_value();
        done.get_future().wait();
    });
    held.get_future().wait();
    EXPECT_EQ(manager->AddRefResource(a), 3);
    EXPECT_EQ(Release(a), 2);
    EXPECT_EQ(Release(a), 1);
    EXPECT_EQ(Release(a), 0); // the last one: queued
    EXPECT_EQ(CountingResource::unloads, 0);
    done.set_value();
    loader.join();

    // The next holder of the lock does the queued unload first.
    CountingResource* b = Get<CountingResource>("other");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(CountingResource::unloads, 1);
    EXPECT_EQ(a->GetRefCount(), 0);
    // With the lock free again, a last release unloads at once.
    EXPECT_EQ(Release(b), 0);
    EXPECT_EQ(CountingResource::unloads, 2);
    EXPECT_EQ(CountingResource::misuse, 0);
}

TEST(ResourceManagerRelease, BeforeAnythingIsRegisteredDoesNothing)
{
    CountingResource r("loose", cResourceSource());
    r.AddRef();
    EXPECT_EQ(cResourceManager::GetInstance()->ReleaseResource(&r), -1);
    EXPECT_EQ(r.GetRefCount(), 1);
}

TEST_F(MountedResources, DataResourceWhoseFileWentAwayRetriesOnlyAfterFullRelease)
{
    folder.Write("data/notes.bin", "first");
    Mount();
    std::filesystem::remove(folder / "data/notes.bin");
    cDataResource* r = nullptr;
    CaptureLog([&] { r = Get<cDataResource>("notes"); });
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->GetRefCount(), 1);
    EXPECT_EQ(r->GetData().GetSize(), 0u);
    folder.Write("data/notes.bin", "second");
    Get<cDataResource>("notes"); // no retry while referenced
    EXPECT_EQ(r->GetRefCount(), 2);
    EXPECT_EQ(r->GetData().GetSize(), 0u);
    Release(r);
    Release(r);
    Get<cDataResource>("notes");
    EXPECT_EQ(StreamBytes(r->GetData()), ToBytes("second"));
    Release(r);
    EXPECT_EQ(r->GetData().GetSize(), 0u); // unloaded: the bytes are freed
}

TEST_F(MountedResources, XmlResourceIsParsedAgainAfterFullReleaseAndKeptBetween)
{
    folder.Write("data/menu.xml", "<menu title=\"one\"/>");
    Mount();
    cXmlResource* x = Get<cXmlResource>("menu");
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->GetRoot()->name, "menu");
    EXPECT_EQ(XmlGetAttribute(x->GetRoot(), "title", ""), "one");
    folder.Write("data/menu.xml", "<menu title=\"two\"/>");
    Release(x);
    EXPECT_EQ(XmlGetAttribute(x->GetRoot(), "title", ""), "one"); // still readable
    Get<cXmlResource>("menu");
    EXPECT_EQ(XmlGetAttribute(x->GetRoot(), "title", ""), "two");
    EXPECT_TRUE(x->Load());
    Release(x);
}

TEST_F(MountedResources, XmlThatDoesNotParseLoadsWithAnEmptyRootAndAnswersFalse)
{
    folder.Write("data/broken.xml", "<a><b/>text after a child</a>");
    Mount();
    cXmlResource* x = Get<cXmlResource>("broken");
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->GetRoot()->GetFirstChild(), nullptr);
    EXPECT_EQ(x->GetRoot()->GetFirstAttribute(), nullptr);
    EXPECT_FALSE(x->Load());
    Release(x);
}

TEST_F(MountedResources, HandlesCountReferences)
{
    folder.Write("data/a.fake", "A");
    folder.Write("data/b.fake", "B");
    Mount();
    cResourceHandle<CountingResource> h("a");
    ASSERT_TRUE(h);
    CountingResource* a = h.Get();
    EXPECT_EQ(a->GetRefCount(), 1);

    // Assigning the name already held keeps it loaded with the same count.
    h.Assign("a");
    EXPECT_EQ(h.Get(), a);
    EXPECT_EQ(a->GetRefCount(), 1);
    EXPECT_EQ(CountingResource::loads, 1);
    EXPECT_EQ(CountingResource::unloads, 0);

    {
        cResourceHandle<CountingResource> copy(h);
        EXPECT_EQ(copy.Get(), a);
        EXPECT_EQ(a->GetRefCount(), 2);
        cResourceHandle<CountingResource> moved(std::move(copy));
        EXPECT_EQ(a->GetRefCount(), 2);
        EXPECT_FALSE(copy);
        cResourceHandle<CountingResource> assigned;
        assigned = moved;
        EXPECT_EQ(a->GetRefCount(), 3);
    }
    EXPECT_EQ(a->GetRefCount(), 1);

    h.Assign("b");
    EXPECT_EQ(a->GetRefCount(), 0);
    EXPECT_FALSE(a->IsLoaded());
    ASSERT_TRUE(h);
    EXPECT_EQ(h->GetName(), "b");

    // An unknown name releases what was held and holds nothing.
    CountingResource* b = h.Get();
    CaptureLog([&] { h.Assign("missing"); });
    EXPECT_FALSE(h);
    EXPECT_EQ(b->GetRefCount(), 0);
    EXPECT_EQ(CountingResource::misuse, 0);
}

TEST_F(MountedResources, HandleReleasedAfterTheManagerIsGoneTouchesNothing)
{
    folder.Write("data/a.fake", "A");
    Mount();
    auto* held = new cResourceHandle<CountingResource>("a");
    cResourceHandle<CountingResource> copy(*held);
    ASSERT_TRUE(copy);
    DeleteAllSingletons(); // deletes the resources
    EXPECT_TRUE(cResourceManager::IsBeingDestroyed());
    EXPECT_FALSE(cResourceManager::IsCreated());
    EXPECT_TRUE(ResourceRegistry<cResource>::Get().empty());
    delete held; // ASan reports any touch of the deleted resource
    copy.Reset();
    EXPECT_FALSE(copy);
}

namespace {

// Destroyed after the registries at process exit (it is built before them):
// its release must find the registries gone and touch nothing.
struct LateRelease {
    cResource* resource = nullptr;
    ~LateRelease()
    {
        if (!resource)
            return;
        if (!ResourceRegistry<cResource>::IsGone() || resource->Release() != -1) {
            std::fputs("late release touched a destroyed registry\n", stderr);
            std::_Exit(3);
        }
    }
};

// Made during static initialization, before any registry (each is made on
// first use), so it is destroyed after them, whichever tests ran first.
LateRelease late __attribute__((init_priority(101)));

} // namespace

TEST(ResourceRegistries, ReleaseAfterTheRegistriesAreDestroyedAtExitDoesNothing)
{
    // Never deleted, like a resource still held by something torn down late.
    auto* r = new CountingResource("late", cResourceSource());
    ASSERT_FALSE(ResourceRegistry<cResource>::IsGone());
    r->Register();
    r->AddRef();
    late.resource = r;
    EXPECT_EQ(ResourceRegistry<cResource>::Find("late"), r);
}
