// Parcels in a real physics world through the world layer's dispatch: the
// car's touch marks them, they keep blocking it for one second, then let it
// through while still resting on solid scenery.
#include <gtest/gtest.h>

#include "objects/Package.h"
#include "pickup_support.h"

using namespace cocos2d;
using namespace objects_test;

namespace {

class PackageTest : public PickupWorld {
 protected:
  Package* dropAt(float x, bool inactive = false) {
    Package* parcel = Package::create(layer, physics->world, inactive, CCPoint(x, 0.0f));
    contentNode->addChild(parcel);
    return parcel;
  }
  // Whether a car body touches the parcel with a contact that pushes.
  bool carPushes(Package* parcel) const {
    for (b2Contact* c = physics->world->GetContactList(); c; c = c->GetNext()) {
      b2Body* a = c->GetFixtureA()->GetBody();
      b2Body* b = c->GetFixtureB()->GetBody();
      const bool withParcel = a == parcel->body || b == parcel->body;
      const bool withCar = a == chassis || a == wheel || b == chassis || b == wheel;
      if (withParcel && withCar && c->IsTouching() && c->IsEnabled()) return true;
    }
    return false;
  }
  static void frames(Package* parcel, int n) {
    for (int i = 0; i < n; ++i) parcel->preFrameUpdate(1.0 / 60.0);
  }
};

TEST_F(PackageTest, IsALightDynamicBoxOfItsOwnCategory) {
  Package* parcel = dropAt(20.0f);
  b2Body* body = parcel->body;
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->GetType(), b2_dynamicBody);
  EXPECT_TRUE(body->IsBullet());
  EXPECT_TRUE(body->IsEnabled());
  EXPECT_EQ(b2compat::getUserData<PhysicsObject>(body), static_cast<PhysicsObject*>(parcel));
  EXPECT_EQ(parcel->getType(), 0x1000);
  EXPECT_EQ(parcel->getSubtype(), 0);
  const b2Fixture* fixture = body->GetFixtureList();
  ASSERT_NE(fixture, nullptr);
  ASSERT_EQ(fixture->GetType(), b2Shape::e_polygon);
  const auto* box = static_cast<const b2PolygonShape*>(fixture->GetShape());
  EXPECT_FLOAT_EQ(box->m_vertices[2].x - box->m_vertices[0].x, 0.8f);
  EXPECT_FLOAT_EQ(fixture->GetDensity(), 0.05f);
  EXPECT_FLOAT_EQ(fixture->GetFriction(), 1.3f);
  EXPECT_EQ(fixture->GetFilterData().categoryBits, 0x1000);
  EXPECT_EQ(fixture->GetFilterData().maskBits, 0x48);
}

TEST_F(PackageTest, BlocksTheCarForOneSecondAfterItsFirstTouchThenLetsItThrough) {
  Package* parcel = dropAt(1.2f);  // overlaps the wheel
  tick();
  EXPECT_TRUE(parcel->isTouched());
  EXPECT_TRUE(carPushes(parcel));
  ASSERT_FALSE(car->contacts.empty());  // the car hears of it too
  EXPECT_EQ(car->contacts.back(), static_cast<PhysicsObject*>(parcel));

  frames(parcel, 59);
  tick();
  EXPECT_FALSE(parcel->isReleased());
  EXPECT_EQ(parcel->body->GetFixtureList()->GetFilterData().maskBits, 0x48);

  frames(parcel, 2);  // the second is up (float steps of 1/60 sum just short of 1 at 60)
  EXPECT_TRUE(parcel->isReleased());
  const b2Filter filter = parcel->body->GetFixtureList()->GetFilterData();
  EXPECT_EQ(filter.maskBits, 0x40);  // still rests on solid scenery
  EXPECT_EQ(filter.categoryBits, 0x1000);
  EXPECT_EQ(filter.groupIndex, 0);
  // Move it back into the car: no contact pushes any more.
  parcel->body->SetTransform(wheel->GetPosition(), 0.0f);
  tick();
  tick();
  EXPECT_FALSE(carPushes(parcel));
}

TEST_F(PackageTest, AnUntouchedParcelIsNeverReleased) {
  Package* parcel = dropAt(30.0f);
  frames(parcel, 180);
  EXPECT_FALSE(parcel->isTouched());
  EXPECT_FALSE(parcel->isReleased());
  EXPECT_EQ(parcel->body->GetFixtureList()->GetFilterData().maskBits, 0x48);
}

TEST_F(PackageTest, AnInactiveParcelNeitherMovesNorCollides) {
  Package* parcel = dropAt(1.2f, true);
  EXPECT_FALSE(parcel->body->IsEnabled());
  tick();
  EXPECT_FALSE(parcel->isTouched());
  EXPECT_FALSE(carPushes(parcel));
  EXPECT_FLOAT_EQ(parcel->body->GetPosition().x, 1.2f);
}

}  // namespace
