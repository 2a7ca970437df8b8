#pragma once
// A run's Box2D world, stepped in fixed 1/60 s steps taken from the real
// frame time; sprites and camera are drawn between the last two steps.
#include <box2d/box2d.h>

#include <memory>
#include <vector>

#include "foundation/WalkableList.h"

namespace b2compat {
class World;
}
class PhysicsObject;
class PhysicsSprite;
class PhysicsWorldOwner;
class PlayerCar;

class PhysicsWorld {
 public:
  static constexpr double kStepTime = 1.0 / 60.0;

  // Told of every joint Box2D destroys because one of its bodies went, so
  // whoever keeps that joint can forget it. Called inside DestroyBody.
  class GoodbyeListener {
   public:
    virtual ~GoodbyeListener() = default;
    virtual void jointGone(b2Joint* joint) = 0;
    // The world itself is going: a listener that outlives it lets go of it.
    virtual void worldGone() {}
  };

  // The owner (may be null) becomes the contact listener; the debug
  // renderer (may be null) is installed for debug drawing.
  PhysicsWorld(const b2Vec2& gravity, PhysicsWorldOwner* owner, b2Draw* debugRenderer);
  // Destroys the Box2D world and every body in it. Objects and sprites still
  // listed are not touched, only told that the world is gone.
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // Runs as many fixed steps as the accumulated time holds (no cap), then
  // hands the left-over fraction to sprites, camera and director.
  void step(double frameTime);

  // Sprites and objects may be added or removed during a step: additions
  // are reached by the walk in progress, removals take effect at once.
  void addSprite(PhysicsSprite* sprite);
  void removeSprite(PhysicsSprite* sprite);
  void addObject(PhysicsObject* object);
  void removeObject(PhysicsObject* object);

  // Releases every listed sprite that reads the body, then destroys the
  // body, so no sprite is left drawing from freed memory. Not inside a
  // Box2D step or callback.
  void destroyBody(b2Body* body);

  // Vehicles and level objects listen here; the world owns the adapter's
  // one hook. A listener removes itself before it goes.
  void addGoodbyeListener(GoodbyeListener* listener);
  void removeGoodbyeListener(GoodbyeListener* listener);

  // Physics sprites made and listed in one call (autoreleased).
  PhysicsSprite* createSpriteFromFrame(const char* frameName, b2Body* body, float divisor);
  PhysicsSprite* createSpriteFromFrameSized(const char* frameName, b2Body* body, float width, float height);
  PhysicsSprite* createSpriteFromFile(const char* fileBaseName, b2Body* body, float width, float height);
  PhysicsSprite* createSprite(const char* fileBaseName, b2Body* body, float height);

  b2compat::World& box2d() { return *box2d_; }

  // What the fixed steps do to the vehicle: its frame forces are pushed
  // before every step and it updates after it. The car class installs these
  // (the world knows it by name only); until then the vehicle stands still.
  struct VehicleSteps {
    void (*applyFrameForces)(PlayerCar& car) = nullptr;
    void (*update)(PlayerCar& car, float stepTime) = nullptr;
  };
  static void setVehicleSteps(const VehicleSteps& steps);

  PhysicsWorldOwner* owner = nullptr;
  b2World* world = nullptr;  // owned through box2d_
  PlayerCar* vehicle = nullptr;
  WalkableList<PhysicsSprite> sprites;
  WalkableList<PhysicsObject> objects;
  double accumulator = 0.0;

 private:
  std::unique_ptr<b2compat::World> box2d_;
  std::vector<GoodbyeListener*> goodbyeListeners_;
  static VehicleSteps vehicleSteps_;
};
