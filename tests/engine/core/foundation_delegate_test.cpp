/*
 * Checks that delegates, held through shared handles, compare by what they would call and not by
 * which allocation they are, and that invoking them reaches the right object. Small target types
 * and free functions append to a shared log or bump counters, which the tests read after Invoke.
 * Two class layouts with several bases cover the hard part of the comparison: member function
 * pointers that carry a this-adjustment, and one listener addressed through pointers of different
 * types. Tests that read the log clear it first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/cDelegate.h"

namespace {

std::vector<std::string> g_calls;

struct Target {
    void On(bool v) { g_calls.push_back(std::string("On ") + (v ? "1" : "0")); }
    void Off(bool v) { g_calls.push_back(std::string("Off ") + (v ? "1" : "0")); }
    int Twice(int v) { return 2 * v; }
};

void FreeA(bool) { g_calls.push_back("FreeA"); }
void FreeB(bool) { g_calls.push_back("FreeB"); }

// Two bases whose virtual functions sit in the same slot: their member
// function pointers differ only in the this-adjustment word.
struct Left {
    virtual ~Left() = default;
    virtual void Hit(bool) { g_calls.push_back("Left " + std::to_string(left)); }
    int left = 1;
};
struct Right {
    virtual ~Right() = default;
    virtual void Hit2(bool) { g_calls.push_back("Right " + std::to_string(right)); }
    int right = 2;
};
// Left comes first and Right after it, so calling Hit2 on a Both needs the object address moved
// forward to the Right part, while Hit needs no move.
struct Both : Left, Right {};

using Handle = cSharedPtr<cDelegate<bool>>;

// Builds a new delegate on each call, so two equal handles from here cannot be equal merely by
// sharing one pointer.
Handle Member(Target* t, void (Target::*m)(bool))
{
    return Handle(new cMemberDelegate<Target, bool>(t, m));
}
Handle Function(void (*f)(bool))
{
    return Handle(new cFunctionDelegate<bool>(f));
}

// Two empty handles are equal, and an empty one differs from a filled one whichever side it stands
// on. Two filled handles are equal when both target and function match, even though they own
// separate delegates.
TEST(Delegate, EqualityTable)
{
    Target a, b;
    struct Case {
        const char* name;
        Handle x, y;
        bool equal;
    } cases[] = {
        {"both empty", Handle(), Handle(), true},
        {"empty and member", Handle(), Member(&a, &Target::On), false},
        {"member and empty", Member(&a, &Target::On), Handle(), false},
        {"same object and method, built twice", Member(&a, &Target::On), Member(&a, &Target::On), true},
        {"same object, other method", Member(&a, &Target::On), Member(&a, &Target::Off), false},
        {"other object, same method", Member(&a, &Target::On), Member(&b, &Target::On), false},
        {"same function twice", Function(&FreeA), Function(&FreeA), true},
        {"other functions", Function(&FreeA), Function(&FreeB), false},
        {"member and function", Member(&a, &Target::On), Function(&FreeA), false},
        {"function and member", Function(&FreeA), Member(&a, &Target::On), false},
    };
    for (auto& c : cases) {
        EXPECT_EQ(c.x == c.y, c.equal) << c.name;
        // Comparing the other way round catches a comparison that looks only at the kind of its
        // left operand.
        EXPECT_EQ(c.y == c.x, c.equal) << c.name << " (reversed)";
    }
    Handle h = Member(&a, &Target::On);
    Handle copy = h;
    EXPECT_TRUE(h == copy);
}

TEST(Delegate, MemberFunctionsOfDifferentBasesInTheSameSlotAreNotEqual)
{
    g_calls.clear();
    Both both;
    Handle left(new cMemberDelegate<Both, bool>(&both, &Both::Hit));
    Handle right(new cMemberDelegate<Both, bool>(&both, &Both::Hit2));
    // Comparing just the function word of the member pointers would call these equal, so the
    // adjustment has to take part in the comparison.
    EXPECT_FALSE(left == right);
    Handle leftAgain(new cMemberDelegate<Both, bool>(&both, &Both::Hit));
    EXPECT_TRUE(left == leftAgain);
    // The call reaches the right base with the right object address.
    left->Invoke(true);
    // The number printed is read through this: with the adjustment lost, the call would not find
    // the 2 stored in the Right part.
    right->Invoke(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"Left 1", "Right 2"}));
}

TEST(Delegate, TargetAndFunctionIdentity)
{
    Target a;
    Handle m = Member(&a, &Target::On);
    EXPECT_EQ(m->GetTarget(), reinterpret_cast<uintptr_t>(&a));
    EXPECT_NE(m->GetFunction(), 0u);
    Handle f = Function(&FreeA);
    // A free function has no object, so its own address serves as the target and the function part
    // is 0. A member delegate has a nonzero function part, which keeps the two kinds apart.
    EXPECT_EQ(f->GetTarget(), reinterpret_cast<uintptr_t>(&FreeA));
    EXPECT_EQ(f->GetFunction(), 0u);
}

TEST(Delegate, InvokeCallsTheTargetAndReturnsItsResult)
{
    g_calls.clear();
    Target a;
    Member(&a, &Target::Off)->Invoke(true);
    Function(&FreeB)->Invoke(false);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"Off 1", "FreeB"}));
    // The result type is deduced from the method, so the int comes back through Invoke: 2 * 21 is
    // 42.
    auto twice = MakeDelegate(&a, &Target::Twice);
    EXPECT_EQ(twice->Invoke(21), 42);
    auto made = MakeDelegate(&a, &Target::On);
    EXPECT_TRUE(made == Member(&a, &Target::On));
    EXPECT_TRUE(MakeDelegate(&FreeA) == Function(&FreeA));
}

}

// A listener reached through pointers of different types: the object itself,
// a base that is not at its start, and the member function of that base.
struct Other {
    // The virtual destructor and the int give this base a size, which pushes Counting away from
    // the start of Listening.
    virtual ~Other() = default;
    int other = 3;
};
struct Counting {
    void On(bool) { ++on; }
    void Off(bool) { ++off; }
    int on = 0, off = 0;
};
struct Listening : Other, Counting {};

TEST(Delegate, EqualWhateverPointerTypeBuiltThem)
{
    Listening object;
    Counting* asBase = &object;
    // The test means something only if the two addresses differ; with equal ones, even a plain
    // comparison of the stored pointers would pass.
    ASSERT_NE(static_cast<void*>(asBase), static_cast<void*>(&object)); // Counting sits after Other
    Handle fromBase(new cMemberDelegate<Counting, bool>(asBase, &Counting::On));
    // On is inherited, so this pairs the address of the whole object with a member pointer
    // adjusted to the Counting part, while fromBase pairs the moved address with no adjustment.
    // Both describe the same call.
    Handle fromDerived(new cMemberDelegate<Listening, bool>(&object, &Listening::On));
    Handle made = MakeDelegate(&object, &Counting::On);
    EXPECT_TRUE(fromBase == fromDerived);
    EXPECT_TRUE(fromDerived == fromBase);
    EXPECT_TRUE(made == fromBase);
    EXPECT_TRUE(made == fromDerived);
    // Since the pointers passed in differ, the target cannot simply be the pointer each delegate
    // was given; the adjustment has to be accounted for before the values agree.
    EXPECT_EQ(fromBase->GetTarget(), fromDerived->GetTarget());
    EXPECT_EQ(fromBase->GetFunction(), fromDerived->GetFunction());
    // Still told apart by the function and by the object.
    Listening another;
    EXPECT_FALSE(fromDerived == Handle(new cMemberDelegate<Listening, bool>(&object, &Listening::Off)));
    EXPECT_FALSE(fromDerived == Handle(new cMemberDelegate<Listening, bool>(&another, &Listening::On)));
    EXPECT_FALSE(fromDerived == Function(&FreeA));
    fromDerived->Invoke(true);
    fromBase->Invoke(true);
    // Both delegates raised the same counter, so the two routes end at one Counting part.
    EXPECT_EQ(object.on, 2);
    EXPECT_EQ(object.off, 0);
}
