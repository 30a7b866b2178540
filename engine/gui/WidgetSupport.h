#pragma once
// What the widgets share: delegates made from lambdas for their property
// accessors and event handlers, the packed-colour property binding, the text properties that go
// to a text visual, the hover test and the way widgets play their sounds.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "engine/core/PropertyValue.h"
#include "engine/core/cDelegate.h"
#include "engine/core/cProperty.h"
#include "engine/resources/cResourceHandle.h"
#include "engine/scene/cObjectWatch.h"
#include "engine/sound/cSoundResource.h"

class cObject;
class cTextVisual;

// A delegate calling a function object; its identity is the delegate itself.
template <class A>
class cFunctionObjectDelegate : public cDelegate<A> {
public:
    explicit cFunctionObjectDelegate(std::function<void(A)> f) : m_f(std::move(f)) {}
    uintptr_t GetTarget() const override { return reinterpret_cast<uintptr_t>(this); }
    uintptr_t GetFunction() const override { return 0; }
    void Invoke(A argument) override { m_f(argument); }
    bool IsSameAs(const cDelegate<A>& other) const override { return &other == this; }

private:
    std::function<void(A)> m_f;
};

// A handler of an object's event calling a function object.
inline cSharedPtr<cDelegate<cObject*>> ObjectHandler(std::function<void(cObject*)> f)
{
    return cSharedPtr<cDelegate<cObject*>>(new cFunctionObjectDelegate<cObject*>(std::move(f)));
}

template <class T>
cSharedPtr<cDelegate<T*>> Accessor(std::function<void(T*)> f)
{
    return cSharedPtr<cDelegate<T*>>(new cFunctionObjectDelegate<T*>(std::move(f)));
}

// A packed ARGB colour: text written is read as hexadecimal, text read is the
// value in unsigned decimal. Text without hexadecimal digits leaves the value.
class PropertyValueColor : public PropertyValue {
public:
    explicit PropertyValueColor(uint32_t* variable) : m_variable(variable) {}
    void Set(const std::string& text) override;
    void Get(std::string& text) override;

private:
    uint32_t* m_variable;
};
void BindColorVariable(PropertyMap& map, const std::string& name, uint32_t* variable);

// Binds "text" (wide, write-only unless a getter is given), "text_id",
// "font_id" and "alignment" of owner to the visual.
void BindTextProperties(cObject* owner, cTextVisual* visual,
                        const cSharedPtr<cDelegate<std::u16string*>>& textGetter = {},
                        const cSharedPtr<cDelegate<std::u16string*>>& textSetter = {});

// The object's local pick ray crosses the bounding box of its visual (never
// without a visual or with an empty box).
bool IsHovered(cObject* object);

// The watched child while it is still a direct child of parent; one that was
// deleted or has moved elsewhere is forgotten (the watch is reset).
cObject* ChildStill(cObjectWatch<cObject>& child, const cObject* parent);

// Widgets and forms play their sounds once, without looping, through here.
// The default goes to the sound player; tests may record the calls instead.
using cSoundHandle = cResourceHandle<cSoundResource>;
using WidgetSoundPlayer = void (*)(const cSoundHandle& sound);
void SetWidgetSoundPlayer(WidgetSoundPlayer player);
// Nothing for an empty handle.
void PlayWidgetSound(const cSoundHandle& sound);
// The handle of the sound of that name (none for an empty name; a missing one
// is reported by the resource manager).
void AssignSound(cSoundHandle& handle, const std::string& name);
