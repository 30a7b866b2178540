#pragma once
// The commands that act on a list of the location's scene objects ("show",
// "hide", "enable", "disable", "showfade", "hidefade" and their "_but"
// forms): each item's "name" is appended to the list, and the command is
// done in the frame it runs. The plain forms take dotted object paths; the
// "_but" forms take names and act on every clickable object not listed.

#include <functional>
#include <string>
#include <vector>

#include "game/scenario/cCommand.h"

class cObject;

class cObjectListCommand : public cCommand {
public:
    using cCommand::cCommand;

    void ParseItem(const cXmlNode& item) override;
    int Update() override { return kDone; }

protected:
    // Each object at a listed path, in order. A path that leads nowhere is
    // logged as an error of the command's source file and line (its caller
    // passes __FILE__ and __LINE__) and skipped.
    void ForEachListed(const char* file, int line, const std::function<void(cObject*)>& action);
    // Each clickable object of the location whose name is not listed.
    void ForEachOtherClickable(const std::function<void(cObject*)>& action);

    std::vector<std::string> m_names;
};

// Scene object changes the commands share.
namespace scenario {
// Visible (just shown when it was hidden), its own alpha 1 with the colour
// it is drawn with.
void ShowOpaque(cObject* object);
void Show(cObject* object);
void Hide(cObject* object);
}
