#pragma once
// A bare copy of a live Box2D world: the same bodies (places, speeds, mass
// settings), fixtures (shapes, filters, sensors) and joints (anchors, limits,
// motors, springs as they stand), with no listener, user data or adapter.
// The run benchmark steps it as the baseline a run frame is compared with.
#include <box2d/box2d.h>

#include <memory>

namespace run_bench {

struct WorldCopy {
  std::unique_ptr<b2World> world;
  int bodies = 0;
  int fixtures = 0;
  int joints = 0;
  int jointsLeftOut = 0;  // kinds the copy does not know (none in a Jeep run)
};

// Reads `source` only (Box2D's joint getters for bodies are not const).
WorldCopy copyWorld(b2World& source);

}  // namespace run_bench
