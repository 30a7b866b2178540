#pragma once
// Callbacks with one argument: a delegate remembers a target and a function
// and calls it. Delegates are held by cSharedPtr; two handles are equal when
// both are empty or both call the same function on the same target, so a
// separately built delegate finds and removes a registered one.

#include <cstdint>
#include <cstring>
#include <typeinfo>

#include "engine/core/cSharedPtr.h"

template <class A, class R = void>
class cDelegate {
public:
    // Identity of the target: the object of a member delegate (as the member
    // function's own class sees it), the function of a function delegate.
    virtual uintptr_t GetTarget() const = 0;
    // Identity of the function: the member function of a member delegate,
    // 0 for a function delegate.
    virtual uintptr_t GetFunction() const = 0;
    virtual ~cDelegate() = default;
    virtual R Invoke(A argument) = 0;

    // Same kind of delegate, same target, same function.
    virtual bool IsSameAs(const cDelegate& other) const = 0;
};

// What member delegates of every class share: the call they make, reduced to
// the object address the member function receives and the function word. A
// member function pointer is two words in the Itanium C++ ABI (GCC, Clang):
// the function (or 1 + its vtable offset) and the this-adjustment that a
// conversion between base and derived classes adds; applying the adjustment
// once here makes delegates built from different pointer types to the same
// object, for the same member function, compare equal.
template <class A, class R = void>
class cMemberDelegateBase : public cDelegate<A, R> {
public:
    uintptr_t GetTarget() const override { return m_target; }
    uintptr_t GetFunction() const override { return m_function; }
    bool IsSameAs(const cDelegate<A, R>& other) const override
    {
        auto* o = dynamic_cast<const cMemberDelegateBase*>(&other);
        return o && o->m_target == m_target && o->m_function == m_function;
    }

protected:
    template <class C, class Method>
    void SetIdentity(C* object, const Method& method)
    {
        static_assert(sizeof(Method) == 2 * sizeof(uintptr_t), "member function pointers of two words expected");
        uintptr_t words[2];
        std::memcpy(words, &method, sizeof words);
#if defined(__arm__) || defined(__aarch64__)
        // ARM's variant keeps the virtual flag in the adjustment's low bit.
        const intptr_t adjustment = static_cast<intptr_t>(words[1]) >> 1;
#else
        const intptr_t adjustment = static_cast<intptr_t>(words[1]);
#endif
        m_function = words[0];
        m_target = object ? reinterpret_cast<uintptr_t>(object) + static_cast<uintptr_t>(adjustment) : 0;
    }

private:
    uintptr_t m_target = 0;
    uintptr_t m_function = 0;
};

template <class C, class A, class R = void>
class cMemberDelegate : public cMemberDelegateBase<A, R> {
public:
    using Method = R (C::*)(A);

    cMemberDelegate(C* object, Method method) : m_object(object), m_method(method)
    {
        this->SetIdentity(object, method);
    }

    // The vptr and alignment checks of GCC's UBSan misread a call through a
    // base-class member function converted to C (they check the adjusted
    // object, the base, against C); the call itself is well defined.
    __attribute__((no_sanitize("vptr", "alignment"))) R Invoke(A argument) override
    {
        return (m_object->*m_method)(argument);
    }

private:
    C* m_object;
    Method m_method;
};

template <class A, class R = void>
class cFunctionDelegate : public cDelegate<A, R> {
public:
    using Function = R (*)(A);

    explicit cFunctionDelegate(Function function) : m_function(function) {}

    uintptr_t GetTarget() const override { return reinterpret_cast<uintptr_t>(m_function); }
    uintptr_t GetFunction() const override { return 0; }
    R Invoke(A argument) override { return m_function(argument); }
    bool IsSameAs(const cDelegate<A, R>& other) const override
    {
        if (typeid(other) != typeid(*this))
            return false;
        return static_cast<const cFunctionDelegate&>(other).m_function == m_function;
    }

private:
    Function m_function;
};

// Delegate handles: equal when both are empty or both delegates are the same.
template <class A, class R>
bool operator==(const cSharedPtr<cDelegate<A, R>>& a, const cSharedPtr<cDelegate<A, R>>& b)
{
    if (a.IsEmpty() || b.IsEmpty())
        return a.IsEmpty() && b.IsEmpty();
    return a.get() == b.get() || a->IsSameAs(*b);
}

// Handles ready for the engine's callback lists.
template <class C, class B, class A, class R>
cSharedPtr<cDelegate<A, R>> MakeDelegate(C* object, R (B::*method)(A))
{
    return cSharedPtr<cDelegate<A, R>>(new cMemberDelegate<C, A, R>(object, static_cast<R (C::*)(A)>(method)));
}
template <class A, class R>
cSharedPtr<cDelegate<A, R>> MakeDelegate(R (*function)(A))
{
    return cSharedPtr<cDelegate<A, R>>(new cFunctionDelegate<A, R>(function));
}
