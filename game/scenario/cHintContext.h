#pragma once
// The values a hint walk carries down the command tree (see
// cCommand::CollectHints): the object whose hints are wanted in one-object
// mode, and the object, needed item and hint place (HintPlace) of the
// innermost click branch being walked. One set for the whole program: walks
// run on the main thread, one at a time, each starting with
// ResetHintContext; a walk nested in another (a sublocation's records) saves
// and restores it.

#include <string>
#include <vector>

#include "game/scenario/cCommand.h"

class cObject;

struct cHintContext {
    std::string filterObject;
    std::string object;
    std::string item;
    float position[3] = {0.0f, 0.0f, 0.0f};
};

cHintContext& HintContext();
// Empties the strings and puts the position at the origin.
void ResetHintContext();
// Where a hint points at the object: the middle of its picture in world
// space (its visual's box through its world matrix), or its origin when it
// shows no picture.
void HintPlace(cObject* object, float out[3]);
// Appends { type, object, item, the context's position }.
void AddHintRecord(std::vector<cHintRecord>& out, int type, const std::string& object, const std::string& item);
