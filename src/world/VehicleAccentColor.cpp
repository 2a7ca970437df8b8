/*
 * Picks the selected vehicle's tint from a fixed table and can brighten it. Brightening decodes
 * the channels from sRGB to linear light, scales them until the largest is 1, and encodes them
 * again.
 */
#include "world/VehicleAccentColor.h"

#include <algorithm>
#include <cmath>

#include "foundation/GameState.h"

namespace {
struct Rgb {
  unsigned char r, g, b;
};

// Indexed by selectedCarIndex, so the order of the rows matters.
constexpr Rgb kAccent[34] = {
    {163, 196, 4},   {219, 43, 43},   {0, 170, 233},   {241, 89, 36},   {82, 106, 67},
    {233, 186, 23},  {132, 132, 132}, {218, 18, 39},   {254, 197, 89},  {138, 64, 48},
    {230, 41, 55},   {190, 59, 62},   {209, 216, 218}, {214, 226, 225}, {175, 255, 139},
    {11, 30, 57},    {43, 88, 190},   {247, 146, 30},  {207, 44, 41},   {252, 218, 115},
    {51, 161, 225},  {99, 124, 76},   {0, 112, 187},   {106, 120, 80},  {109, 80, 52},
    {146, 63, 27},   {239, 202, 53},  {197, 77, 78},   {219, 43, 43},   {93, 151, 91},
    {185, 201, 202}, {125, 53, 96},   {214, 210, 193}, {211, 63, 39}};

float powInDouble(float base, double exponent) {
  return static_cast<float>(std::pow(static_cast<double>(base), exponent));
}

float toLinear(unsigned char channel) {
  const float x = static_cast<float>(channel) / 255.0f;
  // Channels 0 to 10 take the straight part of the curve; 11 (0.0431) is the first on the power
  // part.
  return x <= 0.04045f ? x / 12.92f : powInDouble((x + 0.055f) / 1.055f, 2.4);
}

unsigned char toDisplay(float y) {
  const float v = y <= 0.0031308f ? y * 12.92f : 1.055f * powInDouble(y, 1.0 / 2.4) - 0.055f;
  // The cast cuts the fraction off, and 1.055f - 0.055f lands just below 1, so a full channel
  // gives 254.
  return static_cast<unsigned char>(static_cast<int>(v * 255.0f));
}
}  // namespace

cocos2d::ccColor4B vehicleAccentColor(bool brighten) {
  const int index = selectedCarIndex;
  const Rgb colour = index >= 0 && index < 34 ? kAccent[index] : Rgb{255, 255, 255};
  if (!brighten) return cocos2d::ccColor4B{colour.r, colour.g, colour.b, 255};
  float r = toLinear(colour.r);
  float g = toLinear(colour.g);
  float b = toLinear(colour.b);
  // Dividing by the largest channel keeps the ratios: {0, 170, 233} becomes {0, 186, 254}.
  const float m = std::max(r, std::max(g, b));
  if (m > 0.0f) {  // black has no hue to keep
    r /= m;
    g /= m;
    b /= m;
  }
  return cocos2d::ccColor4B{toDisplay(r), toDisplay(g), toDisplay(b), 255};
}
