#pragma once
// For test programs whose tests reach the process-wide services directly:
// every service is deleted when each test ends, so no test sees what an
// earlier one registered, bound or set, whatever order the tests run in.
// Use once per program, at namespace scope:
//     const bool kFreshServices = kit::DeleteServicesAfterEachTest();

#include <gtest/gtest.h>

#include "engine/core/Singletone.h"

namespace kit {

class DeleteServicesListener : public ::testing::EmptyTestEventListener {
public:
    void OnTestEnd(const ::testing::TestInfo&) override { DeleteAllSingletons(); }
};

// Registers the listener (GoogleTest owns it); true, for a namespace-scope
// initializer that runs before the tests.
inline bool DeleteServicesAfterEachTest()
{
    ::testing::UnitTest::GetInstance()->listeners().Append(new DeleteServicesListener);
    return true;
}

} // namespace kit
