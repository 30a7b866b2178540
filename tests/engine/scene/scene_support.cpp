// Every singleton a test created (the scene manager, the resource manager,
// the log) is deleted when the tests end, so leak checks see a clean exit.

#include <gtest/gtest.h>

#include "engine/core/Singletone.h"

namespace {
class SingletonsEnvironment : public ::testing::Environment {
public:
    void TearDown() override { DeleteAllSingletons(); }
};
const ::testing::Environment* const kEnvironment = ::testing::AddGlobalTestEnvironment(new SingletonsEnvironment);
} // namespace
