#pragma once
// Base of every engine object that holds device resources, and the global
// list of the objects whose resources die with a device reset.
//
// Only objects whose resources live in the default pool (dynamic vertex
// buffers, render-target textures, extra depth-stencil surfaces) enter the
// list. cGraphics::Reset tells each of them, front to back, of the loss
// before it resets the device and of the reset after a successful one.
//
// The list has a lock of its own: loader threads create and destroy dynamic
// buffers while the main thread walks the list in a reset. The lock is held
// for the whole reset, so OnLostDevice and OnResetDevice must not create or
// destroy graphics objects that enter the list.
//
// An object that enters the list must leave it at the start of its own
// destructor (before it releases anything), so that a reset running on
// another thread never reaches a half-destroyed object; the base destructor
// only repeats the removal for safety.

#include <algorithm>
#include <cstddef>
#include <list>
#include <mutex>
#include <type_traits>

class cDirectXGraphicsObject {
public:
    cDirectXGraphicsObject() = default;
    cDirectXGraphicsObject(const cDirectXGraphicsObject&) = default;
    cDirectXGraphicsObject& operator=(const cDirectXGraphicsObject&) = default;
    // Leaves the graphics-object list.
    virtual ~cDirectXGraphicsObject();

    // Before the device is reset: release default-pool resources.
    virtual void OnLostDevice() {}
    // After a successful reset: recreate them.
    virtual void OnResetDevice() {}
};

// Appends value unless the list already holds it; false when it was there.
template <class T>
bool PushBackUnique(std::list<T*>& list, std::type_identity_t<T*> value)
{
    if (std::find(list.begin(), list.end(), value) != list.end())
        return false;
    list.push_back(value);
    return true;
}

// The global graphics-object list. Every operation takes the list's lock.
// After the list has been destroyed at exit, nothing reads it: additions and
// removals do nothing and the walk sees an empty list.
class cGraphicsObjectList {
public:
    // PushBackUnique under the lock; false when already listed (or gone).
    static bool Add(cDirectXGraphicsObject* object);
    // Removes the first equal entry; skipped while the list is empty.
    static bool Remove(cDirectXGraphicsObject* object);
    static bool Contains(const cDirectXGraphicsObject* object);
    static size_t Count();
    // True once the list has been destroyed at exit.
    static bool IsGone();

    // Holds the lock while it lives; cGraphics::Reset walks the list through it.
    class Walk {
    public:
        Walk();
        ~Walk();
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;
        // Calls OnLostDevice / OnResetDevice of every member, front to back.
        void LostDevice();
        void ResetDevice();

    private:
        std::unique_lock<std::mutex> m_guard;
    };
};
