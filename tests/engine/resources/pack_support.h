#pragma once
// The kit's independent pack reader (support/pack_reader.h) under the
// resource tests' names.

#include <string>

#include "engine/core/cStream.h"
#include "engine/resources/cResourceSource.h"
#include "resource_support.h"
#include "support/pack_reader.h"

namespace rtest {

using kit::BlockOf;
using kit::InflateBlock;
using kit::PackEntry;
using kit::ParsedPack;
using kit::ParsePack;
using kit::TakeString;
using kit::TakeVector;

// A resource's bytes kept in memory.
inline cResourceSource MemorySource(const std::string& text)
{
    return cResourceSource(new cMemoryStream(text.data(), uint32_t(text.size())), "");
}

}
