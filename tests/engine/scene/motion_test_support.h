#pragma once
// Motions made in memory for the motion and control tests: a resource of
// kind "motion_resource" registered under a name, read from the bytes the
// motion writer gives, removed again when the test ends.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Singletone.h"
#include "engine/core/cStream.h"
#include "engine/resources/cResourceManager.h"
#include "engine/scene/cMotionResource.h"
#include "tools/contentgen/MotionWriter.h"

namespace motiontest {

inline MotionKey Key(float a, float b, float c, float d = 0)
{
    return contentgen::MotionKeyOf(a, b, c, d);
}

// Key times 0, 1, 2, ... n - 1 with positions (10 i, 0, 0).
inline MotionData Slide(int n)
{
    MotionData d;
    for (int i = 0; i < n; ++i) {
        d.keyTimes.push_back(float(i));
        d.positions.push_back(Key(10.0f * i, 0, 0));
    }
    return d;
}

// Every test starts without singletons and ends without them; resources
// made by Add are unregistered and deleted first.
class MotionTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        for (auto& r : m_resources)
            r->Unregister();
        m_resources.clear();
        DeleteAllSingletons();
    }

    // A motion resource of that name whose source holds the bytes.
    cMotionResource* AddBytes(const std::string& name, const std::string& bytes)
    {
        cResourceManager::GetInstance();
        auto* stream = new cMemoryStream(bytes.data(), uint32_t(bytes.size()));
        m_resources.emplace_back(new cMotionResource(name, cResourceSource(stream, "")));
        m_resources.back()->Register();
        return m_resources.back().get();
    }
    cMotionResource* Add(const std::string& name, const MotionData& data)
    {
        return AddBytes(name, contentgen::WriteMotion(data));
    }

    std::vector<std::unique_ptr<cMotionResource>> m_resources;
};

}
