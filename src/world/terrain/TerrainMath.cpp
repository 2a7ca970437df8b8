/*
 * Stateless arithmetic on the terrain's newest point, point count and spacing: picks program names
 * by fixed precedence, finds texture origins and turns a view span into record indices.
 */
#include "world/terrain/TerrainMath.h"

#include <algorithm>
#include <cmath>

TerrainPrograms chooseTerrainPrograms(float side, bool electric, bool night, int gameMode) {
  if (side >= 0) return {"terrain_shader_top", "terrain_top_surface_shader", false, false};
  if (electric) return {"terrain_electric_shader", "terrain_surface_shader", true, false};
  if (night) return {"terrain_night_shader", "terrain_night_surface_shader", false, true};
  if (gameMode == 1) return {"terrain_shader", "terrain_surface_black_shader", false, false};
  return {"terrain_shader", "terrain_surface_shader", false, false};
}

TextureOrigin terrainTextureOrigin(float lastX, float lastY, int count, float spacing, float side,
                                   float textureScale) {
  TextureOrigin origin;
  const float middle = lastX - static_cast<float>(count) * spacing * 0.5f;
  // Halving before the truncation and doubling after keeps it even: middle 57 with scale 10 gives
  // 2.85, then 2, then 4.
  origin.horizontal = 2.0f * std::trunc((middle / textureScale) * 0.5f);
  origin.vertical = std::trunc((side * 0.5f + lastY) / textureScale);
  return origin;
}

IndexRange terrainVisibleRange(float firstX, float lastX, int count, float left, float right) {
  if (count < 2) return {};
  const float step = (lastX - firstX) / static_cast<float>(count);
  // Written negated so that a NaN step is refused as well as zero or negative.
  if (!(step > 0)) return {};
  IndexRange range;
  // With firstX 0, lastX 100, count 10, left 35 and right 42, the range is 1 to 8.
  range.first = static_cast<int>(std::trunc(std::max((left - firstX) / step - 2.0f, 0.0f)));
  range.last = static_cast<int>(
      std::trunc(std::min(static_cast<float>(count) - (lastX - right) / step + 4.0f, static_cast<float>(count))));
  range.first = std::min(range.first, count);
  range.last = std::max(range.last, 0);
  return range;
}
