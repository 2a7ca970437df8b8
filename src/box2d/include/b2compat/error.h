#pragma once

namespace b2compat {

// Why an adapter call refused to do its work. Every refusal also logs a line.
enum class Error {
  none,
  worldWithoutAdapter,  // the b2World was not made by b2compat::World
  nullBody,
  worldLocked,  // called from inside a step or a callback
  tooFewVertices,
  tooManyVertices,
  shortEdge,    // an edge shorter than half the linear slop
  notConvex,
  clockwise,
  zeroArea,
  notFinite,    // a coordinate is NaN or infinite
  notASpring,   // the joint was not made by the adapter's spring functions
};

// A short lower-case description for log lines and test messages.
const char* describe(Error error);

}  // namespace b2compat
