#pragma once
// What the generators of the code locks share: a number wheel (a disc with
// its numbers round the rim, turned by a motion so the number asked for
// stands at the top), the motion that turns it a step at a time, the short
// ratchet "roll" of a wheel (the sounds generator writes it) and the tick
// "click" of a key, and a key's two looks (up, and pressed: darker and
// lower) with its label.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "platform/gpu/Image.h"
#include "tools/contentgen/Drawing.h"
#include "tools/contentgen/MotionWriter.h"

namespace contentgen {

// A disc of the given diameter with the labels 1..count clockwise round
// its rim, label p at p / count of a turn from the top (the last at the top).
Image NumberWheel(TextPainter& text, uint32_t size, int count, uint32_t face, uint32_t ink);
// The turns of a wheel standing at place: key 0 shows the last number at
// the top, key p the number p; the clip "hit<p>" runs from key p - 1 to key p.
MotionData WheelTurns(const vector3& place, int count);
// A key cap w x h, up or pressed (a little darker and lower), with its label in
// the same ink in both looks.
Image KeyCap(TextPainter& text, uint32_t w, uint32_t h, const std::string& label, uint32_t body, uint32_t ink,
             bool pressed);
// A ratchet: two quick clicks, 0.15 s.
std::vector<int16_t> RollSound();
// A short dry tick, 0.06 s.
std::vector<int16_t> ClickSound();

}
