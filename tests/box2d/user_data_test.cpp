// Typed user data on bodies and fixtures, safe with null.
#include <gtest/gtest.h>

#include "physics_fixtures.h"

namespace {

using namespace b2test;

// The virtual destructor makes the type polymorphic, which dynamic_cast needs to get from this
// base back to the Vehicle.
struct PhysicsThing {
  virtual ~PhysicsThing() = default;
  int id = 7;
};
// Has a member and a virtual table of its own, so as first base it takes up the start of a
// Vehicle.
struct Drawable {
  virtual ~Drawable() = default;
  int layer = 1;
};
// Mixes the physics base in second, so its address differs from the object's.
struct Vehicle : Drawable, PhysicsThing {};

TEST(Box2dUserData, BodyRoundTripsThroughItsStoredBase) {
  b2compat::World world(b2Vec2(0, 0));
  b2Body* body = makeBody(world.world(), b2_dynamicBody, b2Vec2(0, 0));
  Vehicle vehicle;
  PhysicsThing* base = &vehicle;
  // Guards the test itself: with equal addresses, a mix-up between base and object pointer would
  // go unnoticed.
  ASSERT_NE(static_cast<void*>(base), static_cast<void*>(&vehicle));

  // Stored and read back as the same base type. The address that returns is the base's, and the
  // cast below finds the whole object from it.
  b2compat::setUserData(body, base);
  PhysicsThing* read = b2compat::getUserData<PhysicsThing>(body);
  EXPECT_EQ(read, base);
  EXPECT_EQ(dynamic_cast<Vehicle*>(read), &vehicle);
}

TEST(Box2dUserData, FixtureRoundTrips) {
  b2compat::World world(b2Vec2(0, 0));
  b2Body* body = makeBody(world.world(), b2_dynamicBody, b2Vec2(0, 0));
  b2Fixture* fixture = addCircle(body, 1.0f, 1.0f);
  int tag = 3;
  b2compat::setUserData(fixture, &tag);
  EXPECT_EQ(b2compat::getUserData<int>(fixture), &tag);
  // The type is spelled out because it cannot be deduced from nullptr. Storing null clears the
  // tag.
  b2compat::setUserData<int>(fixture, nullptr);
  EXPECT_EQ(b2compat::getUserData<int>(fixture), nullptr);
}

TEST(Box2dUserData, MissingDataAndNullOwnersReadNull) {
  b2compat::World world(b2Vec2(0, 0));
  b2Body* body = makeBody(world.world(), b2_dynamicBody, b2Vec2(0, 0));
  EXPECT_EQ(b2compat::getUserData<PhysicsThing>(body), nullptr);
  EXPECT_EQ(b2compat::getUserData<PhysicsThing>(addCircle(body, 1.0f, 1.0f)), nullptr);
  // The casts choose between the body and fixture overloads, which a bare nullptr could not.
  EXPECT_EQ(b2compat::getUserData<PhysicsThing>(static_cast<b2Body*>(nullptr)), nullptr);
  EXPECT_EQ(b2compat::getUserData<PhysicsThing>(static_cast<b2Fixture*>(nullptr)), nullptr);
  int value = 0;
  b2compat::setUserData(static_cast<b2Body*>(nullptr), &value);  // ignored, no crash
  b2compat::setUserData(static_cast<b2Fixture*>(nullptr), &value);
}

}  // namespace
