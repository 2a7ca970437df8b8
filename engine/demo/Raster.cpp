/*
 * Paints shapes into a float canvas by asking a distance function how far each pixel centre lies
 * from the edge. The shape builders return closures that capture their geometry by value, so they
 * can outlive the call that made them. Pixels stay premultiplied through painting and copying, and
 * become bytes only at the end.
 */
#include "Raster.h"

#include <algorithm>
#include <cmath>

namespace veltrax_demo {

Canvas::Canvas(int width, int height)
    : m_width(width), m_height(height), m_pixels(static_cast<std::size_t>(width) * height, Rgba{0, 0, 0, 0}) {}

void Canvas::paint(const DistanceFn& shape, const ColourFn& colour) {
  for (int y = 0; y < m_height; ++y) {
    for (int x = 0; x < m_width; ++x) {
      const float px = x + 0.5f, py = y + 0.5f;
      // Turns distance into edge smoothing one pixel wide: a centre on the edge gets 0.5, one 0.25
      // inside gets 0.75, and one half a pixel or more outside is skipped.
      const float coverage = std::clamp(0.5f - shape(px, py), 0.0f, 1.0f);
      if (coverage <= 0.0f) continue;
      const Rgba c = colour(px, py);
      const float a = c.a * coverage;
      Rgba& dst = m_pixels[static_cast<std::size_t>(y) * m_width + x];
      // The incoming colour is straight, so it is multiplied by a here, while the stored one
      // already is. Half-opaque white over opaque black gives 0.5 in each colour and alpha 0.5 + 1
      // * 0.5 = 1.
      dst.r = c.r * a + dst.r * (1.0f - a);
      dst.g = c.g * a + dst.g * (1.0f - a);
      dst.b = c.b * a + dst.b * (1.0f - a);
      dst.a = a + dst.a * (1.0f - a);
    }
  }
}

void Canvas::paint(const DistanceFn& shape, Rgba colour) {
  paint(shape, [colour](float, float) { return colour; });
}

std::vector<std::uint8_t> Canvas::toBytes() const {
  std::vector<std::uint8_t> bytes(m_pixels.size() * 4);
  const auto toByte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  for (std::size_t i = 0; i < m_pixels.size(); ++i) {
    bytes[i * 4 + 0] = toByte(m_pixels[i].r);
    bytes[i * 4 + 1] = toByte(m_pixels[i].g);
    bytes[i * 4 + 2] = toByte(m_pixels[i].b);
    bytes[i * 4 + 3] = toByte(m_pixels[i].a);
  }
  return bytes;
}

DistanceFn circle(float cx, float cy, float radius) {
  return [=](float x, float y) { return std::hypot(x - cx, y - cy) - radius; };
}

DistanceFn ring(float cx, float cy, float radius, float thickness) {
  return [=](float x, float y) { return std::fabs(std::hypot(x - cx, y - cy) - radius) - thickness / 2.0f; };
}

DistanceFn polygon(std::vector<std::pair<float, float>> points) {
  return [points = std::move(points)](float x, float y) {
    float best = 1e9f;
    bool inside = false;
    const std::size_t n = points.size();
    // Starting j at the last point makes the first edge the one that closes the outline.
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
      const auto [ax, ay] = points[j];
      const auto [bx, by] = points[i];
      const float ex = bx - ax, ey = by - ay;
      const float t = std::clamp(((x - ax) * ex + (y - ay) * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
      best = std::min(best, std::hypot(x - (ax + ex * t), y - (ay + ey * t)));
      // Flips for each edge crossed by a ray going right, so an odd count means inside. The strict
      // comparison on both ends counts a shared corner once and skips level edges, which keeps by
      // - ay from being zero in the division.
      if ((ay > y) != (by > y) && x < (bx - ax) * (y - ay) / (by - ay) + ax) inside = !inside;
    }
    return inside ? -best : best;
  };
}

DistanceFn roundedRect(float x, float y, float width, float height, float radius) {
  const float cx = x + width / 2.0f, cy = y + height / 2.0f;
  const float hx = width / 2.0f - radius, hy = height / 2.0f - radius;
  return [=](float px, float py) {
    const float qx = std::fabs(px - cx) - hx, qy = std::fabs(py - cy) - hy;
    const float outside = std::hypot(std::fmax(qx, 0.0f), std::fmax(qy, 0.0f));
    // Measures to a box shrunk by the radius, then grows it back. For a 10 x 10 box with radius 2,
    // the centre gives -3 - 2 = -5 and the sharp corner about 2.83 - 2 = 0.83, which is outside.
    return outside + std::fmin(std::fmax(qx, qy), 0.0f) - radius;
  };
}

DistanceFn star(float cx, float cy, float outer, float inner, int points, float rotationRadians) {
  std::vector<std::pair<float, float>> corners;
  for (int i = 0; i < points * 2; ++i) {
    const float angle = rotationRadians + static_cast<float>(i) * 3.14159265f / static_cast<float>(points);
    const float r = (i % 2 == 0) ? outer : inner;
    // With y pointing down, minus cosine puts the first outer tip straight up at rotation zero.
    corners.emplace_back(cx + r * std::sin(angle), cy - r * std::cos(angle));
  }
  return polygon(std::move(corners));
}

void blit(const Canvas& source, Canvas& target, int x, int y) {
  for (int sy = 0; sy < source.height(); ++sy) {
    for (int sx = 0; sx < source.width(); ++sx) target.set(x + sx, y + sy, source.at(sx, sy));
  }
}

// A rotated frame of w x h occupies h x w in the sheet: the sheet's column
// tx holds the picture's row counted from the bottom, its row ty the
// picture's column.
void blitRotated(const Canvas& source, Canvas& target, int x, int y) {
  // This is a clockwise quarter turn: in a 3 x 2 source, the top-left pixel lands at (1, 0), the
  // top right of a 2 x 3 area. That whole area must fit in the target, since set() indexes
  // directly.
  const int w = source.width(), h = source.height();
  for (int ty = 0; ty < w; ++ty) {
    for (int tx = 0; tx < h; ++tx) target.set(x + tx, y + ty, source.at(ty, h - 1 - tx));
  }
}

}  // namespace veltrax_demo
