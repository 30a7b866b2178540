#pragma once
// "isenabled" and "isvisible": the result is "true" unless one of the listed
// objects (dotted paths, in order) lacks the flag, which makes it "false" and
// ends the walk; a path that leads nowhere is logged (when the command runs,
// not when hints are collected) and does not count. Done at once; the hint
// walk follows only the branch of the answer.

#include "game/scenario/commands/cObjectListCommand.h"

class cObjectTest : public cObjectListCommand {
public:
    using cObjectListCommand::cObjectListCommand;

    void Start() override;
    void CollectHints(std::vector<cHintRecord>& out, bool oneObject) override;

protected:
    // Whether the object has the flag tested.
    virtual bool Has(cObject* object) const = 0;
    // The command's source file, for the log.
    virtual const char* SourceFile() const = 0;

private:
    bool Test(bool report);
};
