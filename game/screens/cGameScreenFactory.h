#pragma once
// Makes the comics and movie screens a location prepares while its scenario
// is read. RegisterGameScreens makes the one factory the game's screens'
// maker (cGameServices::Screens); a location then asks GameScreenFactory().

#include <string>

#include "game/core/cGameScreenInterface.h"

class cGameScreenFactory : public cGameScreenFactoryInterface {
public:
    cGameScreenInterface* CreateComics(const std::string& name, cObject* parent) override;
    cGameScreenInterface* CreateMovie(const std::string& name, cObject* parent) override;
};

void RegisterGameScreens();
