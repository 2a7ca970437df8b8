/*
 * Throws a car upward when it touches the area, then re-arms after a delay. A contact switches the
 * car's downforce off, applies one force and starts the plank's rise; the frame update counts the
 * delay, puts the plank back and switches the downforce on again. In between, further contacts are
 * ignored.
 */
#include "gameplay/sensors/TrapSensor.h"

#include "foundation/PhysicsWorld.h"
#include "foundation/QZSprite.h"
#include "vehicles/core/PlayerCar.h"
#include "world/GameContentNode.h"
#include "world/WorldHost.h"
#include "world/scene/WorldSceneJson.h"

using namespace cocos2d;

namespace {
constexpr float kElevatorScale = 0.02f;
constexpr float kPoleScale = 2.0f;
constexpr float kElevatorRiseTime = 0.1f;
constexpr int kElevatorZ = -2;
// The push is this many times the force setting per unit of car mass.
constexpr float kForcePerMass = 100.0f;
}  // namespace

TrapSensor* TrapSensor::create(const CCPoint& origin, const std::vector<CCPoint>& outline, PhysicsWorld* physicsWorld,
                               WorldHost* layer, const std::string& params, const std::string& where) {
  if (!physicsWorld || !physicsWorld->world) return nullptr;
  auto* trap = new TrapSensor();
  trap->init();
  trap->autorelease();
  trap->force = scene_json::number(readSensorSettings(params)["force"], kDefaultForce);
  trap->world = physicsWorld->world;
  trap->contentLayer = layer;
  if (!trap->buildArea(origin, outline, 1.0f, where)) return nullptr;
  // Must follow buildArea, since the plank's start is read from the position that call gives this
  // node.
  trap->buildElevator();
  return trap;
}

TrapSensor::~TrapSensor() {
  if (elevator) elevator->release();
}

void TrapSensor::buildElevator() {
  elevator = CCNode::create();
  elevator->retain();
  elevator->setPosition(CCPoint(0.0f, 0.0f));
  if (QZSprite* plank = QZSprite::create("elevator_plank")) {
    plank->setPosition(CCPoint(0.0f, 0.0f));
    elevator->addChild(plank);
    if (QZSprite* pole = QZSprite::create("elevator_pole")) {
      // The pole's top edge hangs from the plank's lower edge: for a plank 40 high that is y -20,
      // before the elevator's own scale.
      pole->setPosition(CCPoint(0.0f, -0.5f * plank->getContentSize().height));
      pole->setAnchorPoint(CCPoint(0.0f, 1.0f));
      pole->setScale(kPoleScale);
      elevator->addChild(pole);
    }
  } else {
    CCLog("Trap sensor: elevator_plank image missing, the trap has no plank");
  }
  elevator->setScale(kElevatorScale);
  elevatorStart = getPosition();
  elevator->setPosition(elevatorStart);
  if (contentLayer && contentLayer->worldContentNode()) contentLayer->worldContentNode()->addChild(elevator, kElevatorZ);
}

void TrapSensor::onVehicleContact(b2Body* vehicleBody) {
  if (triggered) return;
  PlayerCar* touched = carOf(vehicleBody);
  if (!touched) return;
  triggered = true;
  timer = 0.0f;
  car = touched;
  car->setDownforceEnabled(false);
  const float mass = car->getTotalMass();
  // With a force setting of 20 and a mass of 10 this is 20 x 100 x 10 = 20000. Scaling by mass
  // gives light and heavy cars the same acceleration.
  car->applyCentreForce(b2Vec2(0.0f, force * kForcePerMass * mass));
  if (elevator) elevator->runAction(CCMoveBy::create(kElevatorRiseTime, CCPoint(0.0f, kElevatorRise)));
}

void TrapSensor::preFrameUpdate(double dt) {
  CCNode::preFrameUpdate(dt);
  if (!triggered) return;
  timer += static_cast<float>(dt);
  if (timer <= resetDelay) return;
  timer = 0.0f;
  triggered = false;
  if (elevator) {
    // Stopped before the reset, so a rise still running cannot carry the plank away from its start
    // again.
    elevator->stopAllActions();
    elevator->setPosition(elevatorStart);
  }
  if (car) car->setDownforceEnabled(true);
}
