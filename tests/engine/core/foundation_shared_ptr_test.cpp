/*
 * Checks an intrusively simple contract: handles that share one object delete it once, when the
 * last handle lets go. The test objects add one to a counter owned by the test when they are
 * destroyed, so a leak shows as 0 and a double delete as 2. The tests pair that counter with
 * UseCount to follow copying, assigning, moving, resetting, base and derived handles, Make, and
 * copies on several threads.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <thread>
#include <vector>

#include "engine/core/cSharedPtr.h"

namespace {

// The counter is borrowed and must outlive the object. The tests declare it before the handles, so
// it is destroyed after them.
struct Tracked {
    explicit Tracked(int* deletions) : deletions(deletions) {}
    virtual ~Tracked() { ++*deletions; }
    int* deletions;
};

struct Derived : Tracked {
    using Tracked::Tracked;
    int extra = 5;
};

TEST(SharedPtr, ThreeHandlesDeleteTheObjectOnceWhenTheLastGoesInAnyOrder)
{
    // The array has to start sorted: next_permutation returns false when it wraps back to sorted
    // order, so the loop covers all 6 orders.
    std::array<int, 3> order{0, 1, 2};
    do {
        int deletions = 0;
        auto* handles = new cSharedPtr<Tracked>[3];
        handles[0] = cSharedPtr<Tracked>(new Tracked(&deletions));
        handles[1] = handles[0];
        // The second handle came by assignment and this one by copy construction, so both ways of
        // sharing must raise the count.
        handles[2] = cSharedPtr<Tracked>(handles[1]);
        ASSERT_EQ(handles[0].UseCount(), 3);
        for (int i = 0; i < 3; ++i) {
            handles[order[i]].Reset();
            EXPECT_TRUE(handles[order[i]].IsEmpty());
            EXPECT_EQ(deletions, i == 2 ? 1 : 0) << "after releasing handle " << order[i] << " (step " << i << ")";
        }
        // The three handles are already empty, so destroying them must not release the object
        // again.
        delete[] handles;
        EXPECT_EQ(deletions, 1);
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST(SharedPtr, SelfAssignmentKeepsTheObject)
{
    int deletions = 0;
    cSharedPtr<Tracked> p(new Tracked(&deletions));
    cSharedPtr<Tracked>& alias = p;
    // Source and target are the same handle with a count of 1. Releasing the old object before
    // taking the new one would delete it here.
    p = alias;
    EXPECT_EQ(deletions, 0);
    ASSERT_FALSE(p.IsEmpty());
    EXPECT_EQ(p.UseCount(), 1);
    EXPECT_EQ(p->deletions, &deletions);
}

TEST(SharedPtr, AssigningAHandleOfTheSameObjectKeepsIt)
{
    int deletions = 0;
    cSharedPtr<Tracked> a(new Tracked(&deletions));
    cSharedPtr<Tracked> b(a);
    // Both handles already share the object, so each assignment gives up one hold and takes one,
    // and the count stays 2.
    a = b;
    b = a;
    EXPECT_EQ(deletions, 0);
    EXPECT_EQ(a.UseCount(), 2);
}

TEST(SharedPtr, AssignmentReleasesTheOldObject)
{
    int first = 0, second = 0;
    cSharedPtr<Tracked> a(new Tracked(&first));
    cSharedPtr<Tracked> b(new Tracked(&second));
    // a was the sole holder of its first object, which goes at once; the second object then has
    // two holders.
    a = b;
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(a.get(), b.get());
    EXPECT_EQ(b.UseCount(), 2);
}

TEST(SharedPtr, ResetCases)
{
    int deletions = 0;
    cSharedPtr<Tracked> p(new Tracked(&deletions));
    Tracked* same = p.get();
    p.Reset(same); // holding it again must not make a second count
    EXPECT_EQ(deletions, 0);
    EXPECT_EQ(p.UseCount(), 1);

    int other = 0;
    p.Reset(new Tracked(&other));
    EXPECT_EQ(deletions, 1);
    EXPECT_EQ(p.UseCount(), 1);

    p.Reset(nullptr);
    EXPECT_TRUE(p.IsEmpty());
    EXPECT_EQ(p.UseCount(), 0);
    EXPECT_EQ(other, 1);

    cSharedPtr<Tracked> empty(nullptr);
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(empty.UseCount(), 0);
    empty.Reset();
    EXPECT_TRUE(empty == nullptr);
}

TEST(SharedPtr, DerivedHandleSharesTheCountWithTheBaseHandle)
{
    int deletions = 0;
    cSharedPtr<Derived> d(new Derived(&deletions));
    {
        cSharedPtr<Tracked> base(d);
        EXPECT_EQ(d.UseCount(), 2);
        EXPECT_TRUE(base == d);
    }
    EXPECT_EQ(deletions, 0);
    EXPECT_EQ(d.UseCount(), 1);
    d.Reset();
    EXPECT_EQ(deletions, 1); // through the virtual destructor
}

// An object made with its count in one block: held through base and derived
// handles in any release order, it is destroyed once, through the virtual
// destructor, when the last handle goes.
TEST(SharedPtr, MadeObjectGoesOnceWithTheLastHandleOfEitherType)
{
    for (const bool baseLast : {false, true}) {
        int deletions = 0;
        cSharedPtr<Tracked> base = cSharedPtr<Tracked>::Make<Derived>(&deletions);
        ASSERT_FALSE(base.IsEmpty());
        EXPECT_EQ(base.UseCount(), 1);
        // The cast is valid because Make built a Derived; reading 5 shows that the derived part
        // was constructed too.
        EXPECT_EQ(static_cast<Derived*>(base.get())->extra, 5);
        cSharedPtr<Derived> derived = cSharedPtr<Derived>::Make(&deletions);
        cSharedPtr<Tracked> second(derived);
        EXPECT_EQ(derived.UseCount(), 2);
        cSharedPtr<Tracked> copy = base;
        EXPECT_EQ(base.UseCount(), 2);
        (baseLast ? copy : base).Reset();
        EXPECT_EQ(deletions, 0);
        (baseLast ? base : copy).Reset();
        EXPECT_EQ(deletions, 1) << "base last: " << baseLast;
        // The second object is still held by derived and second. One of them goes here, so the
        // count of deletions stays 1 until the other goes below; resetting the emptied one again
        // changes nothing.
        if (baseLast)
            derived.Reset();
        else
            second.Reset();
        EXPECT_EQ(deletions, 1);
        second.Reset();
        derived.Reset();
        EXPECT_EQ(deletions, 2);
    }
}

struct Refuses {
    explicit Refuses(int) { throw 7; }
    virtual ~Refuses() = default;
};

TEST(SharedPtr, MakeWhoseConstructorThrowsPassesTheExceptionOn)
{
    EXPECT_THROW(cSharedPtr<Refuses>::Make(1), int);
}

TEST(SharedPtr, MoveLeavesTheSourceEmpty)
{
    int deletions = 0;
    cSharedPtr<Tracked> a(new Tracked(&deletions));
    cSharedPtr<Tracked> b(std::move(a));
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_EQ(b.UseCount(), 1);
    cSharedPtr<Tracked> c;
    c = std::move(b);
    EXPECT_TRUE(b.IsEmpty());
    EXPECT_EQ(deletions, 0);
    c.Reset();
    EXPECT_EQ(deletions, 1);
}

TEST(SharedPtr, CopiesOnSeveralThreadsCountExactly)
{
    int deletions = 0;
    cSharedPtr<Tracked> shared(new Tracked(&deletions));
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // Four threads make 20000 rounds with two extra holds each, 160000 raises and as many
        // drops on one count. A lost update would leave a count other than 1 or delete the object
        // early.
        threads.emplace_back([&shared] {
            for (int i = 0; i < 20000; ++i) {
                cSharedPtr<Tracked> copy(shared);
                cSharedPtr<Tracked> another;
                another = copy;
            }
        });
    }
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(shared.UseCount(), 1);
    EXPECT_EQ(deletions, 0);
    shared.Reset();
    EXPECT_EQ(deletions, 1);
}

}
