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
    // Identity of the target: the object of a member delegate, the function of a function delegate.
    virtual uintptr_t GetTarget() const = 0;
    // Identity of the function: the first word of the member function pointer
    // of a member delegate, 0 for a function delegate. A member function
    // pointer is two words here, so equality uses IsSameAs, not this value alone.
    virtual uintptr_t GetFunction() const = 0;
    virtual ~cDelegate() = default;
    virtual R Invoke(A argument) = 0;

    // Same kind of delegate, same target, same function (the whole member
    // function pointer, including its this-adjustment).
    virtual bool IsSameAs(const cDelegate& other) const = 0;
};

template <class C, class A, class R = void>
class cMemberDelegate : public cDelegate<A, R> {
public:
    using Method = R (C::*)(A);

    cMemberDelegate(C* object, Method method) : m_object(object), m_method(method) {}

    uintptr_t GetTarget() const override { return reinterpret_cast<uintptr_t>(m_object); }
    uintptr_t GetFunction() const override
    {
        uintptr_t word = 0;
        std::memcpy(&word, &m_method, sizeof word < sizeof m_method ? sizeof word : sizeof m_method);
        return word;
    }
    // The vptr check of GCC's UBSan misreads a call through a base-class member
    // function converted to C (it checks the adjusted object against C); the
    // call itself is well defined.
    __attribute__((no_sanitize("vptr"))) R Invoke(A argument) override { return (m_object->*m_method)(argument); }
    bool IsSameAs(const cDelegate<A, R>& other) const override
    {
        if (typeid(other) != typeid(*this))
            return false;
        auto& o = static_cast<const cMemberDelegate&>(other);
        return o.m_object == m_object && o.m_method == m_method;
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
