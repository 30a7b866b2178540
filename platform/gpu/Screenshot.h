#pragma once
// Frames to PNG files: the back buffer (or any colour surface) read back and
// written with libpng, for tests and the README's pictures.

#include <string>

#include "platform/gpu/Image.h"

namespace platform::gpu {

class Device;

// Writes an 8-bit RGBA PNG (through a temporary file renamed over `path`);
// false, with a reason, when it cannot be written.
bool SavePng(const Image& image, const std::string& path, std::string* error = nullptr);
// Reads the device's back buffer and writes it as a PNG.
bool SaveScreenshot(Device& device, const std::string& path, std::string* error = nullptr);

}
