#include "objects/Pickup.h"

#include <algorithm>
#include <cmath>

#include <b2compat/b2compat.h>

#include "vehicles/core/PlayerCar.h"
#include "world/Stage.h"
#include "world/WorldHost.h"

using namespace cocos2d;

namespace {
constexpr float kDensity = 0.2f;
constexpr float kFriction = 1.3f;
}  // namespace

bool Pickup::initPickup(WorldHost* owner, b2World* world, const char* name, const CCPoint& position,
                        const CCSize& size, uint16_t category, bool nameIsFrame) {
  layer = owner;
  node = this;
  const bool ok = initWithBody(world, false, true, name, position, size, category, kCarMask, 0.0f, kDensity, false,
                               kFriction, nameIsFrame);
  // The contact dispatch reads type and subtype from the body's owner.
  if (ownedBody) b2compat::setUserData(ownedBody, static_cast<PhysicsObject*>(this));
  return ok;
}

void Pickup::onCollected() {
  if (!ownedBody) return;
  b2Body* doomed = ownedBody;
  releaseBody();
  if (box2dWorld) box2dWorld->DestroyBody(doomed);
  ownedBody = nullptr;
  body = nullptr;
}

bool Pickup::updateBeforeCollection(double) {
  Stage* stage = layer ? layer->runStage() : nullptr;
  PlayerCar* car = layer ? layer->runVehicle() : nullptr;
  if (!stage || !stage->hasHeadlights() || !car) return false;
  ccColor3B tint = getColor();
  const CCPoint at = body ? CCPoint(body->GetPosition().x, body->GetPosition().y) : getPosition();
  car->getHeadLampLight(tint, at);
  setColor(tint);
  return true;
}

void Pickup::bob(float& phase, double dt) {
  phase = static_cast<float>(phase + dt);
  if (!body) return;
  const b2Vec2 at = body->GetPosition();
  body->SetTransform(b2Vec2(at.x, at.y + 0.02f * std::sin(phase)), body->GetAngle());
}

void Pickup::preFrameUpdate(double dt) {
  PhysicsSpriteShape::preFrameUpdate(dt);
  if (!isCollected()) {
    updateBeforeCollection(dt);
    return;
  }
  if (!firstCollectedFrameDone) {
    firstCollectedFrameDone = true;
    onFirstCollectedFrame();
  }
  rise(dt);
}

void Pickup::rise(double dt) {
  riseProgress = static_cast<float>(riseProgress + dt);
  const double p = riseProgress;
  CCPoint at = getPosition();
  at.y = static_cast<float>(at.y + (1.5 - 1.85 * p) * dt * 6.0);
  setPosition(at);
  setOpacity(static_cast<GLubyte>(std::clamp(static_cast<int>((1.0 - p) * 255.0), 0, 255)));
  if (riseProgress >= 1.0f && layer) layer->queueRemoval(this);
}
