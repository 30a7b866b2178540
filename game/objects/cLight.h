#pragma once
// The game's scene-object type "light": a plain object that answers to its
// type name, so that code choosing among a scene's objects (a search's pick)
// can pass lights by.

#include <string>

#include "engine/scene/cObject.h"

class cLight : public cObject {
public:
    cLight(const std::string& name, cObject* parent) : cObject(name, parent) {}
    const char* GetTypeName() const override { return "light"; }
};

// The creator registered for "light".
cObject* CreateLight(const std::string& name, cObject* parent);
