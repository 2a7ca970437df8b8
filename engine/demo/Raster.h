#pragma once
// A tiny software painter for the demo's generated art: anti-aliased shapes
// given as signed distance functions, composited premultiplied.
#include <cstdint>
#include <functional>
#include <vector>

namespace veltrax_demo {

struct Rgba {
  float r, g, b, a;
};

// Signed distance in pixels from the shape's edge (negative inside).
using DistanceFn = std::function<float(float x, float y)>;
// Colour at a point (straight alpha).
using ColourFn = std::function<Rgba(float x, float y)>;

class Canvas {
 public:
  Canvas(int width, int height);
  int width() const { return m_width; }
  int height() const { return m_height; }

  // Paints the shape "over" what is there. Row 0 is the top.
  void paint(const DistanceFn& shape, const ColourFn& colour);
  void paint(const DistanceFn& shape, Rgba colour);

  // Premultiplied RGBA8, row 0 at the top.
  std::vector<std::uint8_t> toBytes() const;
  const Rgba& at(int x, int y) const { return m_pixels[static_cast<std::size_t>(y) * m_width + x]; }
  void set(int x, int y, const Rgba& premultiplied) { m_pixels[static_cast<std::size_t>(y) * m_width + x] = premultiplied; }

 private:
  int m_width;
  int m_height;
  std::vector<Rgba> m_pixels;  // premultiplied
};

// Shapes (coordinates in pixels, y down).
DistanceFn circle(float cx, float cy, float radius);
DistanceFn ring(float cx, float cy, float radius, float thickness);
// Any simple polygon, points in order.
DistanceFn polygon(std::vector<std::pair<float, float>> points);
// Axis-aligned box with rounded corners; (x, y) is its top-left corner.
DistanceFn roundedRect(float x, float y, float width, float height, float radius);
DistanceFn star(float cx, float cy, float outer, float inner, int points, float rotationRadians);

// Copies `source` into `target` at (x, y); rotated copies turn it a quarter
// turn so that a sheet frame marked "rotated" shows it upright.
void blit(const Canvas& source, Canvas& target, int x, int y);
void blitRotated(const Canvas& source, Canvas& target, int x, int y);

}  // namespace veltrax_demo
