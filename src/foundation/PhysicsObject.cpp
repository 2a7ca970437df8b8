/*
 * Puts an object on its world's list at construction and takes it off at destruction; without a
 * world, both steps are skipped.
 */
#include "foundation/PhysicsObject.h"

#include "foundation/PhysicsWorld.h"

PhysicsObject::PhysicsObject(PhysicsWorld* world, int type, int subtype)
    : physicsWorld(world), type(type), subtype(subtype) {
  if (physicsWorld) physicsWorld->addObject(this);
}

PhysicsObject::PhysicsObject(int type, int subtype) : type(type), subtype(subtype) {}

PhysicsObject::~PhysicsObject() {
  if (physicsWorld) physicsWorld->removeObject(this);
}

void PhysicsObject::physicsStep(double) {}
