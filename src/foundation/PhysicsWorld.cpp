/*
 * Turns rendered frame times into fixed Box2D steps and keeps the pointers between the world, its
 * sprites, its objects and the joint listeners in order. Frame time enters step(), collects in
 * accumulator and is spent in portions of kStepTime; what remains becomes the blend factor for
 * sprites and camera. The adapter in box2d_ owns the b2World, so world is a borrowed pointer that
 * is null once the destructor has reset the adapter.
 */
#include "foundation/PhysicsWorld.h"

#include <b2compat/b2compat.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "cocos2d.h"
#include "foundation/PhysicsObject.h"
#include "foundation/PhysicsSprite.h"
#include "foundation/PhysicsWorldOwner.h"

namespace {
// Sums of 1/60 in binary lose a few ulps: without this slack a one-second
// frame would take 59 steps and carry a whole step over.
constexpr double kStepSlack = 1e-9;
}  // namespace

// Static, so one pair of callbacks serves all worlds and can be installed before any of them
// exists.
PhysicsWorld::VehicleSteps PhysicsWorld::vehicleSteps_;

void PhysicsWorld::setVehicleSteps(const VehicleSteps& steps) { vehicleSteps_ = steps; }

PhysicsWorld::PhysicsWorld(const b2Vec2& gravity, PhysicsWorldOwner* owner, b2Draw* debugRenderer)
    : owner(owner), box2d_(std::make_unique<b2compat::World>(gravity)) {
  world = box2d_->world();
  world->SetDebugDraw(debugRenderer);
  world->SetWarmStarting(true);
  world->SetContinuousPhysics(true);
  if (owner) world->SetContactListener(owner);
  b2compat::GoodbyeHook hook;
  // The hook captures this, which holds because the class can't be copied and the destructor
  // resets the adapter.
  hook.joint = [this](b2Joint* joint) {
    // A copy: a listener may leave while it is told.
    const std::vector<GoodbyeListener*> listeners = goodbyeListeners_;
    for (GoodbyeListener* listener : listeners) listener->jointGone(joint);
  };
  box2d_->setGoodbyeHook(std::move(hook));
}

PhysicsWorld::~PhysicsWorld() {
  // Walks a temporary copy, so worldGone() may call removeGoodbyeListener() without upsetting the
  // loop.
  for (GoodbyeListener* listener : std::vector<GoodbyeListener*>(goodbyeListeners_)) listener->worldGone();
  // Emptied before the adapter goes: a joint hook fired during the teardown then finds nobody to
  // tell.
  goodbyeListeners_.clear();
  // Reset by hand because members die in reverse order of declaration: goodbyeListeners_ would
  // otherwise be gone before the adapter whose hook reads it.
  box2d_.reset();
  world = nullptr;
  // Whatever outlives the world must not call back into it.
  sprites.forEach([](PhysicsSprite* sprite) { sprite->physicsWorld = nullptr; });
  objects.forEach([](PhysicsObject* object) { object->physicsWorld = nullptr; });
  sprites.clear();
  objects.clear();
}

void PhysicsWorld::step(double frameTime) {
  const float stepTime = static_cast<float>(kStepTime);
  accumulator += frameTime;
  while (accumulator >= kStepTime - kStepSlack) {
    // Saved before each step, so after several steps in one frame the previous transform is the
    // one just before the last step, which alpha blends from.
    sprites.forEach([](PhysicsSprite* sprite) {
      if (sprite->body) sprite->savePreviousTransform();
    });
    // The car's air control and nitro are gathered per rendered frame and
    // pushed again before every fixed step, so they act the same at any rate.
    if (vehicle && vehicleSteps_.applyFrameForces) vehicleSteps_.applyFrameForces(*vehicle);
    box2d_->step(stepTime, 8, 3);
    if (vehicle && vehicleSteps_.update) vehicleSteps_.update(*vehicle, stepTime);
    accumulator -= kStepTime;
    // The slack can admit a step slightly early: 1/60 - 5e-10 passes the test and leaves -5e-10.
    // Clamping keeps alpha from going negative.
    if (accumulator < 0.0) accumulator = 0.0;
    if (owner) owner->updateCameraTarget(stepTime);
    objects.forEach([](PhysicsObject* object) { object->physicsStep(kStepTime); });
  }
  const float alpha = static_cast<float>(accumulator / kStepTime);
  sprites.forEach([alpha](PhysicsSprite* sprite) { sprite->interpolationAlpha = alpha; });
  if (owner) owner->applyCamera(alpha, stepTime);
  cocos2d::CCDirector::sharedDirector()->reportPhysicsAccum(static_cast<float>(accumulator));
}

// Being listed is what gets a sprite its saved transforms, its alpha and its release in
// destroyBody().
void PhysicsWorld::addSprite(PhysicsSprite* sprite) {
  sprites.append(sprite);
  sprite->physicsWorld = this;
}

void PhysicsWorld::removeSprite(PhysicsSprite* sprite) { sprites.remove(sprite); }

void PhysicsWorld::destroyBody(b2Body* body) {
  if (!body || !world) return;
  // Collected first and released afterwards, so the walk over the list is finished before
  // releaseBody() changes any sprite.
  std::vector<PhysicsSprite*> readers;
  sprites.forEach([&](PhysicsSprite* sprite) {
    if (sprite->readsBody(body)) readers.push_back(sprite);
  });
  for (PhysicsSprite* sprite : readers) sprite->releaseBody();
  // Joints attached to the body are destroyed with it, which reaches jointGone() through the hook
  // while this call is still running.
  world->DestroyBody(body);
}

void PhysicsWorld::addGoodbyeListener(GoodbyeListener* listener) {
  // A listener entered twice would be told twice of the same joint.
  if (listener && std::find(goodbyeListeners_.begin(), goodbyeListeners_.end(), listener) == goodbyeListeners_.end())
    goodbyeListeners_.push_back(listener);
}

void PhysicsWorld::removeGoodbyeListener(GoodbyeListener* listener) {
  goodbyeListeners_.erase(std::remove(goodbyeListeners_.begin(), goodbyeListeners_.end(), listener),
                          goodbyeListeners_.end());
}

void PhysicsWorld::addObject(PhysicsObject* object) { objects.append(object); }

void PhysicsWorld::removeObject(PhysicsObject* object) { objects.remove(object); }

PhysicsSprite* PhysicsWorld::createSpriteFromFrame(const char* frameName, b2Body* body, float divisor) {
  auto* sprite = new PhysicsSprite();
  sprite->initWithFrame(frameName, body, divisor);
  addSprite(sprite);
  return sprite;
}

PhysicsSprite* PhysicsWorld::createSpriteFromFrameSized(const char* frameName, b2Body* body, float width,
                                                        float height) {
  auto* sprite = new PhysicsSprite();
  sprite->initWithFrameSized(frameName, body, width, height);
  addSprite(sprite);
  return sprite;
}

PhysicsSprite* PhysicsWorld::createSpriteFromFile(const char* fileBaseName, b2Body* body, float width,
                                                  float height) {
  auto* sprite = new PhysicsSprite();
  sprite->initWithFile(fileBaseName, body, width, height);
  addSprite(sprite);
  return sprite;
}

PhysicsSprite* PhysicsWorld::createSprite(const char* fileBaseName, b2Body* body, float height) {
  PhysicsSprite* sprite = PhysicsSprite::create(fileBaseName, body, height);
  addSprite(sprite);
  return sprite;
}
