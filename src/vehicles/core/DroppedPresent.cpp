/*
 * Forwards each request for a present to the one installed function, so callers need not know the
 * class behind it; a later install replaces the earlier.
 */
#include "vehicles/core/DroppedPresent.h"

namespace {
DroppedPresent::Maker presentMaker = nullptr;
}  // namespace

void DroppedPresent::installMaker(Maker maker) { presentMaker = maker; }

DroppedPresent* DroppedPresent::make(PhysicsWorld* physicsWorld, b2World* world, const std::string& picture,
                                     float width, float height, float lifetime, float x, float y) {
  return presentMaker ? presentMaker(physicsWorld, world, picture, width, height, lifetime, x, y) : nullptr;
}
