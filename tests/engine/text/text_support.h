#pragma once
// The text tests use the kit's temporary folder, byte writer and log catcher.

#include "support/byte_writer.h"
#include "support/log_catcher.h"
#include "support/temp_dir.h"

namespace texttest {

using kit::Bytes;
using kit::ByteWriter;
using kit::CaptureLog;
using TempFolder = kit::TempDir;

} // namespace texttest
