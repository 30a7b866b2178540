#include "game/objects/cLight.h"

cObject* CreateLight(const std::string& name, cObject* parent)
{
    return new cLight(name, parent);
}
