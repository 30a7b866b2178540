#pragma once
// A piece of the sample game made for a test: what some of the content
// generators write (and the hand-written content beside it, when asked) in
// a folder of the test's, its data mounted as resources. Header only: the
// programs that include it link contentgen_lib.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/resources/cResourceManager.h"
#include "tools/contentgen/Generator.h"

namespace kit {

enum class HandWritten { Left, Copied };

// Call under ASSERT_NO_FATAL_FAILURE (or in SetUp).
inline void MountSample(const std::string& folder, const std::vector<const char*>& generators,
                        HandWritten content = HandWritten::Left)
{
    const contentgen::Context ctx = contentgen::MakeContext(folder);
    if (content == HandWritten::Copied) {
        ASSERT_TRUE(contentgen::CopyContent(RQX_CONTENT_DIR, ctx));
    }
    for (const char* name : generators)
        ASSERT_TRUE(contentgen::RunGenerator(name, ctx)) << name;
    cResourceManager::GetInstance()->Mount(ctx.data);
}

}
