#pragma once

#include <box2d/box2d.h>

#include <span>
#include <string_view>
#include <vector>

#include "b2compat/error.h"

namespace b2compat {

// A two-sided edge: it stops bodies coming from either side.
// fixtureDef.shape is ignored. Null when body is null.
b2Fixture* addEdge(b2Body* body, const b2FixtureDef& fixtureDef, const b2Vec2& v1,
                   const b2Vec2& v2);

struct ChainResult {
  Error error = Error::none;
  std::vector<b2Fixture*> fixtures;  // one per segment, in outline order

  explicit operator bool() const { return error == Error::none; }
};

// An open chain as one two-sided edge fixture per segment, each with the
// chain's fixture settings. Segments shorter than b2_linearSlop are skipped
// (with one log line); fewer than 2 vertices is an error.
ChainResult addChain(b2Body* body, const b2FixtureDef& fixtureDef,
                     std::span<const b2Vec2> vertices, std::string_view fixtureName = "chain");

}  // namespace b2compat
