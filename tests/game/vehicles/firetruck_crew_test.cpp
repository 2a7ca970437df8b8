// The fire truck's firefighter in the cage and its water hose: bodies,
// filters, joints and limits, sprites, the low-resolution forms, and the
// truck's mass counting the firefighter only while he is whole.
#include <b2compat/b2compat.h>

#include <cmath>

#include "firetruck_test_support.h"
#include "foundation/PhysicsSprite.h"

using firetruck_test::FireTruckTest;
using firetruck_test::Truck;
using vehicle_test::VehicleWorld;

namespace firetruck_crew_test {

// World positions here lie near y = 55, where neighbouring floats are about 3.8e-6 apart, so this
// tolerance allows only two or three rounding steps.
constexpr float kClose = 1e-5f;

// The one joint between a and b (either way round).
b2Joint* jointBetween(b2Body* a, b2Body* b) {
  // Walks a's joint list and returns the first joint whose other end is b, or null if there is
  // none. Two bodies held by both a hinge and a spring need a lookup by joint type instead, as the
  // firefighter's joints do.
  for (b2JointEdge* e = a->GetJointList(); e; e = e->next)
    if (e->other == b) return e->joint;
  return nullptr;
}

TEST_F(FireTruckTest, TheFirefighterStandsInTheCageWithTheTableBodies) {
  VehicleWorld w;
  Truck& car = floating(w);
  ASSERT_NE(car.firefighter, nullptr);
  const Truck::Firefighter& f = *car.firefighter;
  // The standing point, from which the torso, head, helmet and arm are placed. The hand is placed
  // from the arm, so an error in the arm's position or angle also moves the hand's expected place.
  const b2Vec2 q(1.2f, 53.0f + 2.7f);
  struct Row {
    const char* name;
    b2Body* body;
    b2Vec2 at;
    float angle;
    float mass;
    std::uint16_t category, mask;
  };
  // Area times density: 3.14159 * 0.33 * 0.33 * 0.01 is about 0.00342, shared by head and helmet.
  const float circle = b2_pi * 0.33f * 0.33f * 0.01f;
  const Row rows[] = {
      {"torso", f.torso, q + b2Vec2(0.0f, 0.3f), 3.14159f, 0.6f * 0.6f * 0.01f, 0x0020, 0x09C6},
      {"head", f.head, q + b2Vec2(0.0f, 0.9f), 3.14159f, circle, 0x0020, 0x09C6},
      {"helmet", f.helmet, q + b2Vec2(-0.1f, 1.0f), 3.14159f, circle, 0x0020, 0x09C6},
      {"arm", f.arm, q + b2Vec2(0.0f, 0.3f), 0.1745329f, 0.2f * 0.45f * 0.01f, 0x2000, 0x2806},
      {"hand", f.hand, f.arm->GetWorldPoint(b2Vec2(0.75f, -0.25f)), 1.9198622f, 0.2f * 0.6f * 0.01f, 0x2000,
       0x2806},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_NE(row.body, nullptr);
    EXPECT_NEAR((row.body->GetPosition() - row.at).Length(), 0.0f, kClose);
    EXPECT_NEAR(row.body->GetAngle(), row.angle, 1e-5f);
    EXPECT_NEAR(row.body->GetMass(), row.mass, 1e-7f);
    EXPECT_FALSE(row.body->IsBullet());
    // The user data must lead from every part of the man back to the truck, not to the man
    // himself.
    EXPECT_EQ(b2compat::getUserData<PhysicsObject>(row.body), &car);
    const b2Fixture* fixture = row.body->GetFixtureList();
    EXPECT_FLOAT_EQ(fixture->GetFriction(), 0.5f);
    EXPECT_FLOAT_EQ(fixture->GetDensity(), 0.01f);
    EXPECT_EQ(fixture->GetFilterData().categoryBits, row.category);
    EXPECT_EQ(fixture->GetFilterData().maskBits, row.mask);
  }
  // He does not meet his own cage, nor his arm the truck's lamp; a loose
  // piece he does meet.
  auto meets = [](const b2Body* a, const b2Body* b) {
    const b2Filter& fa = a->GetFixtureList()->GetFilterData();
    const b2Filter& fb = b->GetFixtureList()->GetFilterData();
    return (fa.categoryBits & fb.maskBits) != 0 && (fb.categoryBits & fa.maskBits) != 0;
  };
  EXPECT_FALSE(meets(f.torso, car.piece(Truck::cage).body));
  EXPECT_FALSE(meets(f.head, car.piece(Truck::ladder).body));
  EXPECT_FALSE(meets(f.arm, car.piece(Truck::lamp).body));
  EXPECT_FALSE(meets(f.arm, car.chassisBody));
  // Detaching gives the ladder the loose-piece filter, so this has to come after the checks on the
  // attached ladder. The torso still passes it by, while the hand now meets it.
  car.piece(Truck::ladder).detach(w.world(), car.detachedPartFilter);
  EXPECT_FALSE(meets(f.torso, car.piece(Truck::ladder).body));
  EXPECT_TRUE(meets(f.hand, car.piece(Truck::ladder).body));
}

TEST_F(FireTruckTest, TheFirefightersJointsHoldHimWithinTheirLimits) {
  VehicleWorld w;
  Truck& car = floating(w);
  const Truck::Firefighter& f = *car.firefighter;
  b2Body* cage = car.piece(Truck::cage).body;
  struct Hinge {
    const char* name;
    b2Body* a;
    b2Body* b;
    b2Vec2 localB;
    float reference, lower, upper;
  };
  // Anchors are in body B's own frame, and torso, head and helmet start half turned, so a positive
  // y points down in the world. The torso's centre is 0.3 above the standing point and its local
  // (0, 0.3) lands exactly on that point. The helmet's (-0.1, 0.1) lands on the head's centre in
  // the same way.
  const Hinge hinges[] = {
      {"stand", cage, f.torso, {0.0f, 0.3f}, 3.1415927f, -0.3f, 0.3f},
      {"neck", f.torso, f.head, {0.0f, 0.3f}, 0.0f, -0.3f, 0.3f},
      {"helmet", f.head, f.helmet, {-0.1f, 0.1f}, 0.0f, -0.02f, 0.02f},
      {"shoulder", f.torso, f.arm, {0.0f, 0.225f}, 0.0f, -2.6179938f, 0.5235988f},
      {"wrist", f.arm, f.hand, {0.0f, 0.3f}, 0.0f, 0.5235988f, 1.7453293f},
  };
  for (const Hinge& h : hinges) {
    SCOPED_TRACE(h.name);
    b2Joint* joint = nullptr;
    // Matches on the joint type as well, since cage and torso, and torso and head, are also joined
    // by a distance joint.
    for (b2JointEdge* e = h.b->GetJointList(); e; e = e->next)
      if (e->other == h.a && e->joint->GetType() == e_revoluteJoint) joint = e->joint;
    ASSERT_NE(joint, nullptr);
    auto* hinge = static_cast<b2RevoluteJoint*>(joint);
    // Limits measure B's angle minus A's, less the reference. Swapping the bodies would mirror a
    // lopsided range such as the shoulder's -150 to 30 degrees. The hand starts at 110 degrees and
    // the arm at 10, which puts the wrist at its upper limit of 100.
    EXPECT_EQ(hinge->GetBodyA(), h.a);
    EXPECT_NEAR((hinge->GetLocalAnchorB() - h.localB).Length(), 0.0f, 1e-4f);
    EXPECT_NEAR(hinge->GetReferenceAngle(), h.reference, 1e-5f);
    EXPECT_TRUE(hinge->IsLimitEnabled());
    EXPECT_FALSE(hinge->IsMotorEnabled());
    // Arm and hand share category 0x2000 and their mask 0x2806 contains it, so their filters alone
    // would let them collide. The hinge is what keeps them apart.
    EXPECT_FALSE(hinge->GetCollideConnected());
    EXPECT_FLOAT_EQ(hinge->GetLowerLimit(), h.lower);
    EXPECT_FLOAT_EQ(hinge->GetUpperLimit(), h.upper);
  }
  // The stand is at Q, the standing point, on the cage.
  b2Joint* stand = nullptr;
  for (b2JointEdge* e = f.torso->GetJointList(); e; e = e->next)
    if (e->other == cage && e->joint->GetType() == e_revoluteJoint) stand = e->joint;
  ASSERT_NE(stand, nullptr);
  EXPECT_NEAR((stand->GetAnchorA() - b2Vec2(1.2f, 55.7f)).Length(), 0.0f, 1e-4f);
  // The two zero-length springs, at rest at the start.
  struct Spring {
    const char* name;
    b2Body* a;
    b2Body* b;
    float frequency, damping;
  };
  for (const Spring& s : {Spring{"torso", cage, f.torso, 10.1f, 10.0f}, Spring{"head", f.torso, f.head, 8.08f, 8.0f}}) {
    SCOPED_TRACE(s.name);
    b2DistanceJoint* spring = nullptr;
    for (b2JointEdge* e = s.b->GetJointList(); e; e = e->next)
      if (e->other == s.a && e->joint->GetType() == e_distanceJoint) spring = static_cast<b2DistanceJoint*>(e->joint);
    ASSERT_NE(spring, nullptr);
    EXPECT_NEAR(b2compat::springFrequency(spring), s.frequency, 1e-4f);
    EXPECT_NEAR(b2compat::springDampingRatio(spring), s.damping, 1e-4f);
    EXPECT_NEAR((spring->GetAnchorA() - spring->GetAnchorB()).Length(), 0.0f, 1e-5f) << "at rest";
    // The spring is fastened 0.15 to the side of the hinge point, so any turn about the hinge
    // stretches it and it pulls the body upright again.
    const b2Vec2 side = s.b->GetLocalPoint(spring->GetAnchorB());
    EXPECT_NEAR(side.x, -0.15f, 1e-4f);
    EXPECT_NEAR(side.y, 0.3f, 1e-4f);
  }
  // He stays standing in the cage while the truck drives its first seconds.
  for (int i = 0; i < 120; ++i) w.step();
  // Measured in the cage's frame, so the truck's own travel and tilt do not count, only the
  // torso's drift from its place.
  EXPECT_LT((f.torso->GetPosition() - cage->GetWorldPoint(b2Vec2(0.0f, 0.6f))).Length(), 0.2f);
}

TEST_F(FireTruckTest, TheHoseIsFiveLinksEachLooserThanTheOneBefore) {
  VehicleWorld w;
  Truck& car = floating(w);
  // Stops the test here on a wrong count, because the joint checks below index links 0 to 4
  // directly.
  ASSERT_EQ(car.hoseLinks.size(), 5u);
  const b2Vec2 p(0.0f, 53.0f);
  for (std::size_t i = 0; i < car.hoseLinks.size(); ++i) {
    SCOPED_TRACE(i);
    b2Body* link = car.hoseLinks[i];
    // The first two links start on the same centre and the rest follow 0.3 apart: -1.6, -1.6,
    // -1.9, -2.2, -2.5.
    const float x = i == 0 ? -1.6f : -1.6f - 0.3f * static_cast<float>(i - 1);
    EXPECT_NEAR((link->GetPosition() - (p + b2Vec2(x, 1.4f))).Length(), 0.0f, kClose);
    EXPECT_NEAR(link->GetAngle(), i == 0 ? 1.5707964f : 0.0f, 1e-6f);
    EXPECT_NEAR(link->GetMass(), 0.3f * 0.28f * 0.2f, 1e-6f);
    EXPECT_FALSE(link->IsBullet());
    const b2Fixture* f = link->GetFixtureList();
    EXPECT_FLOAT_EQ(f->GetFriction(), 0.2f);
    EXPECT_EQ(f->GetFilterData().categoryBits, 0x2000);
    EXPECT_EQ(f->GetFilterData().maskBits, 0x0002) << "coins only, never each other";
  }
  // Held at the chassis's angle where the truck holds it.
  auto* mount = static_cast<b2RevoluteJoint*>(jointBetween(car.hoseLinks[0], car.chassisBody));
  ASSERT_NE(mount, nullptr);
  EXPECT_NEAR((car.chassisBody->GetLocalPoint(mount->GetAnchorA()) - b2Vec2(-1.6f, 0.4f)).Length(), 0.0f, 1e-5f);
  EXPECT_FLOAT_EQ(mount->GetReferenceAngle(), 0.0f);
  EXPECT_TRUE(mount->IsLimitEnabled());
  EXPECT_FLOAT_EQ(mount->GetLowerLimit(), 0.0f);
  EXPECT_FLOAT_EQ(mount->GetUpperLimit(), 0.0f);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    auto* joint = static_cast<b2RevoluteJoint*>(jointBetween(car.hoseLinks[i + 1], car.hoseLinks[i]));
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(joint->GetBodyA(), car.hoseLinks[i]);
    // The anchors are half of the 0.3 link length from the centre, so links join end to end.
    EXPECT_NEAR((joint->GetLocalAnchorA() - b2Vec2(-0.15f, 0.0f)).Length(), 0.0f, 1e-6f);
    EXPECT_NEAR((joint->GetLocalAnchorB() - b2Vec2(0.15f, 0.0f)).Length(), 0.0f, 1e-6f);
    // Degrees to radians: the four joints allow 40, 50, 60 and 70 degrees either way, loosest at
    // the free end.
    const float limit = (40.0f + 10.0f * static_cast<float>(i)) * 0.017453292f;
    EXPECT_FLOAT_EQ(joint->GetLowerLimit(), -limit);
    EXPECT_FLOAT_EQ(joint->GetUpperLimit(), limit);
    // The joint does not stop neighbours from colliding, but their filter does: the mask 0x0002
    // leaves out their own category 0x2000.
    EXPECT_TRUE(joint->GetCollideConnected());
  }
  // The mount turns the first link out of its quarter turn.
  for (int i = 0; i < 60; ++i) w.step();
  // Compared with the chassis rather than with zero, as the chassis may itself have tilted during
  // the steps.
  EXPECT_NEAR(car.hoseLinks[0]->GetAngle() - car.chassisBody->GetAngle(), 0.0f, 0.05f);
}

TEST_F(FireTruckTest, CrewSpritesSitOnTheirBodiesInTheirOrder) {
  if (!withSprites()) GTEST_SKIP() << harness->error();
  VehicleWorld w;
  Truck& car = floating(w);
  const Truck::Firefighter& f = *car.firefighter;
  ASSERT_EQ(f.sprites.size(), 5u);
  struct Row {
    b2Body* body;
    float width, height, angleOffset;
    cocos2d::CCPoint offset;
  };
  // The rows follow the order of the sprite list, since the loop pairs them by index. Head, helmet
  // and torso bodies stand half turned, so their sprites carry a half turn to match; arm and hand
  // need none.
  const Row rows[] = {{f.head, 0.96f, 0.96f, b2_pi, {}},
                      {f.helmet, 1.08f, 1.08f, b2_pi, {}},
                      {f.torso, 0.6f, 1.14f, b2_pi, {}},
                      {f.arm, 0.38f, 1.08f, 0.0f, {0.0f, -4.0f}},
                      {f.hand, 0.31f, 1.08f, 0.0f, {}}};
  for (std::size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    PhysicsSprite* sprite = f.sprites[i];
    ASSERT_TRUE(sprite->getTexture()) << "its art was generated";
    EXPECT_EQ(sprite->body, rows[i].body);
    EXPECT_FLOAT_EQ(sprite->angleOffset, rows[i].angleOffset);
    EXPECT_FLOAT_EQ(sprite->offset.x, rows[i].offset.x);
    EXPECT_FLOAT_EQ(sprite->offset.y, rows[i].offset.y);
    // With equal z, cocos2d draws siblings in the order they were added, so z does not decide
    // which of his parts is in front.
    EXPECT_EQ(sprite->getZOrder(), 0);
    EXPECT_EQ(sprite->getParent(), layer);
  }
  // The hose: part 1, three of part 2, part 3, over the truck (z 2), listed.
  int hoseSprites = 0;
  // Hose sprites are found by the body they read. ASSERT_TRUE needs a function returning void, and
  // on failure it leaves only this call of the lambda, so the walk goes on.
  w.physics.sprites.forEach([&](PhysicsSprite* sprite) {
    for (b2Body* link : car.hoseLinks) {
      if (!sprite->readsBody(link)) continue;
      ++hoseSprites;
      EXPECT_EQ(sprite->getZOrder(), 2);
      ASSERT_TRUE(sprite->getTexture());
    }
  });
  EXPECT_EQ(hoseSprites, 5);
}

TEST_F(FireTruckTest, TheLowTierHasNoHoseAndAFirefighterWithoutArmAndHand) {
  // Set before the truck is built, because the tier decides which bodies it is built with.
  displayFacts().resolutionTier = 0;
  VehicleWorld w;
  Truck& car = floating(w);
  EXPECT_TRUE(car.hoseLinks.empty());
  const Truck::Firefighter& f = *car.firefighter;
  EXPECT_NE(f.torso, nullptr);
  EXPECT_NE(f.head, nullptr);
  EXPECT_NE(f.helmet, nullptr);
  EXPECT_EQ(f.arm, nullptr);
  EXPECT_EQ(f.hand, nullptr);
  // With arm and hand null he does not count as whole, which keeps his other three bodies out of
  // the mass below.
  EXPECT_FALSE(f.complete());
  // Never counted in the mass.
  float pieces = car.chassisBody->GetMass() + car.rearWheelBody->GetMass() + car.frontWheelBody->GetMass();
  for (const CarPart& part : car.pieces.parts) pieces += part.body->GetMass();
  EXPECT_FLOAT_EQ(car.getTotalMass(), pieces);
}

TEST_F(FireTruckTest, TheLowTierFirefighterWearsThreeSprites) {
  if (!withSprites()) GTEST_SKIP() << harness->error();
  displayFacts().resolutionTier = 0;
  VehicleWorld w;
  Truck& car = floating(w);
  EXPECT_EQ(car.firefighter->sprites.size(), 3u);
}

TEST_F(FireTruckTest, TotalMassCountsTheFirefighterOnlyWhileHeIsWhole) {
  VehicleWorld w;
  Truck& car = floating(w);
  const Truck::Firefighter& f = *car.firefighter;
  float truck = car.chassisBody->GetMass() + car.rearWheelBody->GetMass() + car.frontWheelBody->GetMass();
  for (const CarPart& part : car.pieces.parts) truck += part.body->GetMass();
  // Reads all five bodies, so this holds only for the full form; in the low tier arm and hand are
  // null.
  const float man = f.head->GetMass() + f.torso->GetMass() + f.arm->GetMass() + f.hand->GetMass() +
                    f.helmet->GetMass();
  EXPECT_FLOAT_EQ(car.getTotalMass(), truck + man);
  // The hose is not the truck's.
  EXPECT_GT(car.hoseLinks.size(), 0u);
  // Without the cage (and so without him) only the rest counts.
  const float cage = car.piece(Truck::cage).body->GetMass();
  car.piece(Truck::cage).health = -1.0f;
  car.update(firetruck_test::kUpdate);
  // Allows up to 362 further updates and stops as soon as the cage's body is gone; the assertion
  // after it catches a cage that never goes.
  for (int i = 0; i < 6 * 60 + 2 && car.piece(Truck::cage).body; ++i) car.update(firetruck_test::kUpdate);
  ASSERT_EQ(car.piece(Truck::cage).body, nullptr);
  // His mass is about 0.0125, far above the 1e-4 tolerance, so still counting him after the cage
  // is gone would fail here.
  EXPECT_NEAR(car.getTotalMass(), truck - cage, 1e-4f);
}

}  // namespace firetruck_crew_test
