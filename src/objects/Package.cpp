#include "objects/Package.h"

#include <b2compat/b2compat.h>

using namespace cocos2d;

namespace {
constexpr float kSize = 0.8f;
constexpr float kDensity = 0.05f;
constexpr float kFriction = 1.3f;
}  // namespace

Package* Package::create(WorldHost* layer, b2World* world, bool inactive, const CCPoint& position) {
  auto* package = new Package();
  package->layer = layer;
  // Light and fast: a bullet, so the car cannot tunnel through it.
  package->initWithBody(world, true, false, "package", position, CCSize(kSize, kSize), kCategory, kMask, 0.0f,
                        kDensity, true, kFriction, false);
  if (b2Body* body = package->ownedBody) {
    b2compat::setUserData(body, static_cast<PhysicsObject*>(package));
    if (inactive) body->SetEnabled(false);
  }
  return package;
}

void Package::preFrameUpdate(double dt) {
  PhysicsSpriteShape::preFrameUpdate(dt);
  if (released || !touched) return;
  touchTimer = static_cast<float>(touchTimer + dt);
  if (touchTimer >= kReleaseDelay) releaseFromVehicle();
}

void Package::releaseFromVehicle() {
  released = true;
  if (!ownedBody) return;
  for (b2Fixture* fixture = ownedBody->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
    b2Filter filter = fixture->GetFilterData();
    filter.maskBits = static_cast<uint16>(filter.maskBits & ~kVehicleBit);
    fixture->SetFilterData(filter);
  }
}
