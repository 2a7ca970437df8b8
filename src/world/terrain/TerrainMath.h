#pragma once
// The terrain's pure arithmetic: which programs a terrain uses, the texture
// origins that keep texture coordinates small, and the drawn index range.

struct TerrainPrograms {
  const char* ground = nullptr;
  const char* surface = nullptr;
  bool electricUniforms = false;  // ground "u_params"
  bool lightUniforms = false;     // ground and surface "u_lightPos", "u_lightAngle"
};

// side < 0 is a ground terrain, side >= 0 a ceiling. The electric look wins
// over the night one.
TerrainPrograms chooseTerrainPrograms(float side, bool electric, bool night, int gameMode);

// Whole-number texture origins near the newest points: horizontal one even,
// both truncated toward zero.
struct TextureOrigin {
  float horizontal = 0;
  float vertical = 0;
};
TextureOrigin terrainTextureOrigin(float lastX, float lastY, int count, float spacing, float side,
                                   float textureScale);

// The record range [first, last) that covers left..right plus 2 points to
// the left and 4 to the right, clamped to the ring. Empty below two records.
struct IndexRange {
  int first = 0;
  int last = 0;
  int size() const { return last > first ? last - first : 0; }
};
IndexRange terrainVisibleRange(float firstX, float lastX, int count, float left, float right);
