#pragma once
// What a Box2D body belongs to. Every body the game makes points at one of
// these through its user data; contact handling reads the type bit and the
// subtype. Objects built with a world also get one call per physics step.
class PhysicsWorld;

class PhysicsObject {
 public:
  // Registered: appended to the world's object list, called every step.
  PhysicsObject(PhysicsWorld* world, int type, int subtype);
  // Unregistered: in no list; its bodies still point at it.
  PhysicsObject(int type, int subtype);
  // Leaves the world's list when registered. The bodies that point at this
  // object are the owner's to destroy.
  virtual ~PhysicsObject();

  PhysicsObject(const PhysicsObject&) = delete;
  PhysicsObject& operator=(const PhysicsObject&) = delete;

  // One fixed physics step has passed (registered objects only).
  virtual void physicsStep(double stepTime);
  virtual void setType(int type) { this->type = type; }
  virtual void setSubtype(int subtype) { this->subtype = subtype; }

  int getType() const { return type; }
  int getSubtype() const { return subtype; }

  PhysicsWorld* physicsWorld = nullptr;
  int type = 0;
  int subtype = 0;
  // Owned by the owner; the conveyor belt points it at its surface speed.
  void* userValue = nullptr;
};
