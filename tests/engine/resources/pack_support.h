#pragma once
// The kit's independent pack reader (support/pack_reader.h) under the
// resource tests' names.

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

}
