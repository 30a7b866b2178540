// "isvisible": "true" when every listed object that exists is visible, else "false".
#include "engine/scene/cObject.h"
#include "game/scenario/cCommandFactory.h"
#include "game/scenario/commands/cObjectTest.h"

namespace {

class cIsVisible : public cObjectTest {
public:
    using cObjectTest::cObjectTest;

    const char* GetName() const override { return "isvisible"; }

protected:
    bool Has(cObject* object) const override { return object->IsVisible(); }
    const char* SourceFile() const override { return __FILE__; }
};

} // namespace

RQX_SCENARIO_COMMAND("isvisible", cIsVisible);
