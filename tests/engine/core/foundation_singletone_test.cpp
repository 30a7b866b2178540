/*
 * Checks that singletons are made once, deleted in an order their destructors can live with, and
 * made again if reached after deletion. The test services write to a shared event list and to
 * per-class counters as they are built and destroyed, and some call other services from their
 * destructors. The tests create them in a chosen order, run DeleteAllSingletons and compare the
 * events and counts with the expected ones. Because that state is global, a listener clears it
 * before each test of this suite.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Singletone.h"

namespace {

// The list has no lock, so just the services used from the test's own thread write to it;
// Contended, which is reached from several threads, leaves it alone.
std::vector<std::string>& Events()
{
    static std::vector<std::string> e;
    return e;
}

// ---- one constructor creates another ----
class Inner : public Singletone<Inner> {
public:
    Inner() { Events().push_back("new Inner"); }
    ~Inner() override { Events().push_back("delete Inner"); }
};

// The constructor records its event before it asks for Inner, so "new Outer" comes before "new
// Inner" although Inner is finished first.
class Outer : public Singletone<Outer> {
public:
    Outer()
    {
        Events().push_back("new Outer");
        inner = Inner::GetInstance();
    }
    ~Outer() override
    {
        // Outer was built on Inner, so Inner must still be alive here.
        Events().push_back(Inner::HasInstance() ? "delete Outer, Inner alive" : "delete Outer, Inner gone");
    }
    Inner* inner;
};

TEST(Singletone, SecondCallReturnsTheSameObject)
{
    Inner* a = Inner::GetInstance();
    Inner* b = Inner::GetInstance();
    EXPECT_EQ(a, b);
    EXPECT_EQ(SingletonCount(), 1);
    EXPECT_EQ(Events(), (std::vector<std::string>{"new Inner"}));
}

TEST(Singletone, ConstructorThatCreatesAnotherStandsBeforeItAndIsDeletedFirst)
{
    // Outer's constructor starts first but ends last. Deleting in reverse order of the starts
    // would remove Inner first, and Outer's destructor would then report it gone.
    Outer* o = Outer::GetInstance();
    EXPECT_EQ(o->inner, Inner::GetInstance());
    EXPECT_EQ(SingletonCount(), 2);
    DeleteAllSingletons();
    EXPECT_EQ(SingletonCount(), 0);
    EXPECT_EQ(Events(), (std::vector<std::string>{"new Outer", "new Inner", "delete Outer, Inner alive", "delete Inner"}));
    EXPECT_FALSE(Outer::HasInstance());
    EXPECT_FALSE(Inner::HasInstance());
}

// ---- a start-up like the program's, with the teardown constraints ----
// Each service counts its constructions: a second construction means some
// destructor reached it after it had been deleted.
template <class T>
struct Counted {
    // The template gives every T its own pair of counters. They are static, so they can still be
    // read after the service is deleted.
    static inline int constructions = 0;
    static inline int destructions = 0;
};

class Config : public Singletone<Config>, Counted<Config> {
public:
    Config() { ++constructions; }
    ~Config() override { ++destructions; Events().push_back("Config"); }
    std::string Get() const { return value; }
    std::string value = "/profiles";
};

class Log : public Singletone<Log>, Counted<Log> {
public:
    Log() { ++constructions; }
    ~Log() override { ++destructions; Events().push_back("Log"); }
    void Write(const std::string& s) { lines.push_back(s); }
    std::vector<std::string> lines;
};

class Window : public Singletone<Window>, Counted<Window> {
public:
    Window() { ++constructions; }
    ~Window() override
    {
        // If the log were already deleted, this call would build a second one, and the test would
        // see Log's constructions at 2.
        Log::GetInstance()->Write("window closed");
        ++destructions;
        Events().push_back("Window");
    }
};

class Graphics : public Singletone<Graphics>, Counted<Graphics> {
public:
    Graphics() { ++constructions; Window::GetInstance(); }
    ~Graphics() override
    {
        Log::GetInstance()->Write("device released");
        ++destructions;
        Events().push_back("Graphics");
    }
};

class Profiles : public Singletone<Profiles>, Counted<Profiles> {
public:
    Profiles() { ++constructions; }
    ~Profiles() override { ++destructions; Events().push_back("Profiles"); }
    void Save(const std::string& folder) { saved.push_back(folder); }
    std::vector<std::string> saved;
};

class Sound : public Singletone<Sound>, Counted<Sound> {
public:
    Sound() { ++constructions; }
    ~Sound() override { ++destructions; Events().push_back("Sound"); }
    void Play(const std::string& s) { played.push_back(s); }
    std::vector<std::string> played;
};

class Scene : public Singletone<Scene>, Counted<Scene> {
public:
    Scene()
    {
        ++constructions;
        // Sound and UsesLateHelper are made after the scene in the exit test, so deleting the
        // newest first would take them before it. This flag moves the scene to the front.
        SetDeleteFirst(true);
    }
    ~Scene() override
    {
        // The open location stores the progress on the way out.
        Profiles::GetInstance()->Save(Config::GetInstance()->Get());
        Sound::GetInstance()->Play("close");
        Log::GetInstance()->Write("scene gone");
        ++destructions;
        Events().push_back("Scene");
    }
};

class LateHelper : public Singletone<LateHelper>, Counted<LateHelper> {
public:
    LateHelper() { ++constructions; }
    ~LateHelper() override { ++destructions; Events().push_back("LateHelper"); }
};

class UsesLateHelper : public Singletone<UsesLateHelper>, Counted<UsesLateHelper> {
public:
    UsesLateHelper() { ++constructions; }
    ~UsesLateHelper() override
    {
        LateHelper::GetInstance(); // first made during the exit pass
        ++destructions;
        Events().push_back("UsesLateHelper");
    }
};

TEST(Singletone, ExitPassNeverUsesADeletedService)
{
    Config::GetInstance();
    Log::GetInstance();
    Window::GetInstance();
    Graphics::GetInstance();
    Profiles::GetInstance();
    Scene::GetInstance();
    Sound::GetInstance(); // after the scene, yet the scene's destructor uses it
    UsesLateHelper::GetInstance();
    // LateHelper does not exist yet, so 8 are counted here while 9 are deleted below.
    ASSERT_EQ(SingletonCount(), 8);

    DeleteAllSingletons();

    EXPECT_EQ(SingletonCount(), 0);
    // Scene leads because of its flag and the rest go newest first. LateHelper, made while
    // UsesLateHelper is being destroyed, is the newest at that moment and so goes next, before
    // Sound.
    EXPECT_EQ(Events(), (std::vector<std::string>{"Scene", "UsesLateHelper", "LateHelper", "Sound", "Profiles",
                                                  "Graphics", "Window", "Log", "Config"}));
    // Each service was built exactly once: nothing was re-created after its deletion.
    EXPECT_EQ(Counted<Config>::constructions, 1);
    EXPECT_EQ(Counted<Log>::constructions, 1);
    EXPECT_EQ(Counted<Window>::constructions, 1);
    EXPECT_EQ(Counted<Profiles>::constructions, 1);
    EXPECT_EQ(Counted<Sound>::constructions, 1);
    EXPECT_EQ(Counted<LateHelper>::constructions, 1);
    EXPECT_EQ(Counted<LateHelper>::destructions, 1);
    EXPECT_EQ(Counted<Config>::destructions, 1);
}

TEST(Singletone, ServiceReachedAfterItsDeletionIsMadeAgainAndDeletedInTurn)
{
    // Deleting one by hand and then reaching it again must never hand out the
    // freed object.
    Log* first = Log::GetInstance();
    Window::GetInstance();
    // Deleting by hand must also take the object off the books, or HasInstance would stay true and
    // the exit pass would delete it twice.
    delete first;
    EXPECT_FALSE(Log::HasInstance());
    DeleteAllSingletons(); // the window's destructor writes to the log
    // The window's destructor builds the second log during the pass, and the same pass has to
    // delete it: two made, two destroyed, none left.
    EXPECT_EQ(Counted<Log>::constructions, 2);
    EXPECT_EQ(Counted<Log>::destructions, 2);
    EXPECT_EQ(SingletonCount(), 0);
}

class Contended : public Singletone<Contended> {
public:
    Contended() { made.fetch_add(1); }
    // Atomic because a faulty first use could run the constructor on several threads at once, and
    // that must still be counted exactly.
    static inline std::atomic<int> made{0};
};

// Each of these tests starts with no live singleton, no events and every
// count at zero, whatever ran before it. (A listener, not a fixture: the
// suite's name is the template's.)
template <class... T>
void ResetCounts()
{
    ((Counted<T>::constructions = 0, Counted<T>::destructions = 0), ...);
}

class FreshSingletons : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo& test) override
    {
        if (std::string(test.test_suite_name()) != "Singletone")
            return;
        // Deletion comes first: the destructors of leftover singletons add events and raise
        // counters, which the next lines then clear.
        DeleteAllSingletons();
        Events().clear();
        ResetCounts<Config, Log, Window, Graphics, Profiles, Sound, Scene, LateHelper, UsesLateHelper>();
        Contended::made = 0;
    }
};

// Initializing this constant registers the listener before the tests run. The listener list takes
// ownership of the pointer, and the comma expression just supplies the value true.
const bool kFreshSingletons =
    (::testing::UnitTest::GetInstance()->listeners().Append(new FreshSingletons), true);

TEST(Singletone, FirstUseFromManyThreadsMakesOneInstance)
{
    std::atomic<bool> go{false};
    // Sized up front so that each thread writes its own element and the vector does not move while
    // they do.
    std::vector<Contended*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i) {
        // i is captured by value because the loop goes on changing it. The threads spin until go
        // is set, so their first calls overlap as far as possible.
        threads.emplace_back([&, i] {
            while (!go.load())
                std::this_thread::yield();
            seen[i] = Contended::GetInstance();
        });
    }
    go = true;
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(Contended::made.load(), 1);
    for (auto* p : seen)
        EXPECT_EQ(p, seen[0]);
    DeleteAllSingletons();
}

}
