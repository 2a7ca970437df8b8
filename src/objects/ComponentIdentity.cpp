/*
 * Ties a body to its identity through the body's user data and checks that tie.
 */
#include "objects/ComponentIdentity.h"

#include <b2compat/b2compat.h>

// Stored as the base type because owns() reads it back as that same type.
void ComponentIdentity::claim(b2Body* body) { b2compat::setUserData(body, static_cast<PhysicsObject*>(this)); }

bool ComponentIdentity::owns(const b2Body* body) const {
  return body && b2compat::getUserData<PhysicsObject>(const_cast<b2Body*>(body)) == this;
}
