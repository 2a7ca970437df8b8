#pragma once

#include <box2d/box2d.h>

#include <cstdint>

namespace b2compat {

// Box2D keeps one integer per body and fixture. These store a typed pointer in
// it and read it back. Read with the same static type you stored: for classes
// that mix in several bases, cast to the base first, since its address may
// differ from the object's. A null body or fixture stores nothing and reads null.

template <class T>
void setUserData(b2Body* body, T* data) {
  if (body) body->GetUserData().pointer = reinterpret_cast<std::uintptr_t>(data);
}

template <class T>
T* getUserData(b2Body* body) {
  return body ? reinterpret_cast<T*>(body->GetUserData().pointer) : nullptr;
}

template <class T>
void setUserData(b2Fixture* fixture, T* data) {
  if (fixture) fixture->GetUserData().pointer = reinterpret_cast<std::uintptr_t>(data);
}

template <class T>
T* getUserData(b2Fixture* fixture) {
  return fixture ? reinterpret_cast<T*>(fixture->GetUserData().pointer) : nullptr;
}

// For fixture definitions, so every piece of a split polygon carries it.
template <class T>
void setUserData(b2FixtureDef& def, T* data) {
  def.userData.pointer = reinterpret_cast<std::uintptr_t>(data);
}

}  // namespace b2compat
