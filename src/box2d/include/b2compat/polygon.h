#pragma once

#include <box2d/box2d.h>

#include <span>
#include <string_view>
#include <vector>

#include "b2compat/error.h"

namespace b2compat {

// The game's polygons may have up to this many vertices; Box2D takes 8.
inline constexpr int kMaxPolygonVertices = 16;

struct PolygonResult {
  Error error = Error::none;
  std::vector<b2Fixture*> fixtures;  // one per convex piece, first piece first
  b2Vec2 centroid{0.0f, 0.0f};       // area centroid of the whole outline, body frame

  explicit operator bool() const { return error == Error::none; }
};

// Area-weighted centroid of an outline, measured from its first vertex; the
// plain average of its points when it has no area (a line, a repeated
// point), and the origin when it is empty.
b2Vec2 areaCentroid(std::span<const b2Vec2> vertices);

// Checks an outline as the game expects it: 3 to 16 vertices, counter-clockwise,
// convex, positive area, no edge shorter than half of b2_linearSlop.
Error checkPolygon(std::span<const b2Vec2> vertices);

// Adds a convex polygon given as a vertex list. The vertices are used in the
// given order (no hull, no welding). Up to 8 vertices make one fixture; more
// are cut along diagonals from vertex 0 into convex pieces of at most 8, each
// a fixture with the same settings, together weighing what the whole outline
// would. fixtureDef.shape is ignored. A refused outline creates nothing and
// logs one line naming fixtureName.
PolygonResult addPolygon(b2Body* body, const b2FixtureDef& fixtureDef,
                         std::span<const b2Vec2> vertices,
                         std::string_view fixtureName = "polygon");

}  // namespace b2compat
