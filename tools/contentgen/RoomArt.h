#pragma once
// Pieces the rooms' generators share: a picture written with the flat model
// that shows it (and takes clicks only where it draws), a wooden frame
// around a close-up, the round close button and a panelled door.

#include <cstdint>
#include <string>

#include "platform/gpu/Image.h"

namespace contentgen {

using platform::gpu::Image;

// Writes <dir>/<name>.png and the model <dir>/<name>.model, a quad of w x h
// world units from its lower left corner showing "<folder>/<name>.png", cut
// out to what the picture draws (CutOutQuad), or to what `shape` (of the
// picture's size) draws: it takes clicks only there.
bool WriteObject(const std::string& dir, const std::string& folder, const std::string& name, const Image& image,
                 float w, float h, const Image* shape = nullptr);
// A wooden frame of w x h around a plain inside.
Image Frame(uint32_t w, uint32_t h, uint32_t wood, uint32_t inside);
// A red round button with a white cross.
Image CloseButton();
// A door of two panels with a brass knob.
Image DoorPicture(uint32_t wood, uint32_t panel);

} // namespace contentgen
