// "isenabled": "true" when every listed object that exists is enabled, else "false".
#include "engine/scene/cObject.h"
#include "game/scenario/cCommandFactory.h"
#include "game/scenario/commands/cObjectTest.h"

namespace {

class cIsEnabled : public cObjectTest {
public:
    using cObjectTest::cObjectTest;

    const char* GetName() const override { return "isenabled"; }

protected:
    bool Has(cObject* object) const override { return object->IsEnabled(); }
    const char* SourceFile() const override { return __FILE__; }
};

} // namespace

RQX_SCENARIO_COMMAND("isenabled", cIsEnabled);
