// The graphics show: the box and the segment drawn turning, the clipped part dotted inside or
// the outer parts solid, steered with keys.
#pragma once

#include <cstdint>
#include <string>

#include "clip3d/objects.h"
#include "clip3d/vec3.h"

namespace clip3d {

// Screen offsets added to current X and Y before drawing; the view looks along Z, with the
// typed Y across the screen and the typed X down it.
constexpr int32_t OffsetX = 200;
constexpr int32_t OffsetY = 320;

constexpr uint8_t DrawColour = 4;   // red
constexpr uint8_t EraseColour = 0;  // black
constexpr char Escape = 27;

// Drawing wrappers over the graphics device.
bool StartGraphics();
void StopGraphics();
void SetPen(uint8_t colour);
void Caption(int16_t x, int16_t y, const std::string& cp866, uint8_t colour);
void DrawQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, uint16_t style);
void DrawPiece(Vec3 a, Vec3 b, uint16_t style);

// The objects' display operations.
void ToScreen(Body& body);
void ToScreen(SpaceSegment& segment);
void Draw(const Body& body, uint8_t colour);
void Draw(const SpaceSegment& segment, uint8_t colour);
void Erase(const Body& body);
void Erase(const SpaceSegment& segment);

// The show; every key read goes to choice, and Escape there ends it. False only when the
// graphics device cannot be started (then nothing is drawn and nothing touched).
bool Show(Body& body, SpaceSegment& segment, bool bodyReady, bool segmentReady, char& choice);

}  // namespace clip3d
