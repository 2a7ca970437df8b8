#pragma once
// What a track component's bodies say they are in contacts (a bridge, a
// building, a loop, a pit). Components hold one as a member rather than
// deriving from PhysicsObject: it only carries type and subtype, is never
// listed in the physics world and receives no steps.
#include <box2d/box2d.h>

#include "foundation/PhysicsObject.h"

class ComponentIdentity : public PhysicsObject {
 public:
  ComponentIdentity(int type, int subtype) : PhysicsObject(type, subtype) {}

  // Marks a body the component made as its own for the contact dispatch.
  void claim(b2Body* body);
  // Whether the dispatch would read this identity from the body.
  bool owns(const b2Body* body) const;
};
