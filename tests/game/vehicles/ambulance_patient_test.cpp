// The ambulance's occupants: the patient in casts on the stretcher (bodies,
// joints, springs, sprites and tints, the waist that turns into range), none
// in the low-resolution tier, and the stretcher's slide that opens with the
// back door.
#include <cmath>
#include <string>

#include "foundation/DisplayFacts.h"
#include "roof_cage_support.h"
#include "vehicles/bikes/PlayerCarAmbulance.h"

using roof_cage_test::RoofCageTest;
using vehicle_test::VehicleWorld;

namespace {

using Ambulance = PlayerCarAmbulance;
constexpr float kPatientTol = 1e-5f;
constexpr float kPatientStep = 1.0f / 60.0f;

class AmbulancePatientTest : public RoofCageTest {
 protected:
  // The tier is process-wide state and one test lowers it to 0, so it goes back to 1 even when
  // that test fails. Otherwise the cars built by later tests would carry no patient.
  void TearDown() override {
    displayFacts().resolutionTier = 1;
    RoofCageTest::TearDown();
  }
  Ambulance& floating(VehicleWorld& w) {
    setLevels(Ambulance::kIndex, 1);
    return floatingCar<Ambulance>(w);
  }
  // Walks the joint list of a and returns the first joint that leads to b, or null. It suits pairs
  // held by a single joint, such as the torso and the arm. The neck has both a hinge and a spring,
  // so those two are read through the pointers the patient stores.
  static b2Joint* jointBetween(b2Body* a, b2Body* b) {
    for (b2JointEdge* e = a->GetJointList(); e; e = e->next)
      if (e->other == b) return e->joint;
    return nullptr;
  }
};

TEST_F(AmbulancePatientTest, BodiesWhereTheStretcherCarriesThem) {
  VehicleWorld w;
  Ambulance& car = floating(w);
  const Ambulance::Patient& p = car.patient;
  // Build point (0, 53): Q = P + (-1.9, 0.9).
  const b2Vec2 q(-1.9f, 53.9f);
  struct Row {
    const char* name;
    b2Body* body;
    b2Vec2 at;
    float angle;
    std::uint16_t category, mask;
  };
  const std::uint16_t withCar = 0xB3C6 | 0x0008;
  // The expected places of the lower torso and the hand are worked out from the torso and the arm,
  // so these two must exist before the table is filled.
  ASSERT_NE(p.torso, nullptr);
  ASSERT_NE(p.arm, nullptr);
  // Taken from the torso as built, so the angle counts: turned a quarter turn, the local offset
  // (-0.1, 0.7) becomes (-0.7, -0.1), which puts the lower torso at about (-2.6, 53.8).
  const b2Vec2 lowerAt = p.torso->GetWorldPoint(b2Vec2(-0.1f, 0.7f));
  const Row rows[] = {
      {"torso", p.torso, q, 1.570795f, 0x0008, withCar},
      {"head", p.head, q + b2Vec2(0.5f, 0.0f), 3.14159f, 0x0008, withCar},
      {"lower torso", p.lowerTorso, lowerAt, 0.0872665f, 0x0020, car.getRiderMask()},
      {"arm", p.arm, q, 3.1415927f, 0x0020, car.getRiderMask()},
      {"hand", p.hand, p.arm->GetWorldPoint(b2Vec2(0.75f, -0.25f)), 3.1415927f, 0x0020, car.getRiderMask()},
  };
  // Bit 0x0020, the limbs' category, is not in 0xB3CE, the mask of the head and torso. These two
  // therefore pass through the cast limbs, whatever the limbs' own mask says.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    ASSERT_NE(r.body, nullptr);
    EXPECT_NEAR((r.body->GetPosition() - r.at).Length(), 0.0f, 1e-4f);
    EXPECT_NEAR(r.body->GetAngle(), r.angle, kPatientTol);
    EXPECT_EQ(b2compat::getUserData<PhysicsObject>(r.body), &car);
    const b2Fixture* f = r.body->GetFixtureList();
    EXPECT_FLOAT_EQ(f->GetDensity(), 0.01f);
    EXPECT_FLOAT_EQ(f->GetFriction(), 0.5f);
    EXPECT_EQ(f->GetFilterData().categoryBits, r.category);
    EXPECT_EQ(f->GetFilterData().maskBits, r.mask);
  }
  EXPECT_NEAR(p.head->GetFixtureList()->GetShape()->m_radius, 0.22f, kPatientTol);
  // Hinged and sprung to the stretcher, the head to the torso.
  b2Body* bed = car.piece(Ambulance::stretcher).body;
  EXPECT_EQ(p.stretcherJoint->GetBodyA(), bed);
  EXPECT_NEAR((p.stretcherJoint->GetAnchorA() - q).Length(), 0.0f, 1e-4f);
  EXPECT_FLOAT_EQ(p.stretcherJoint->GetReferenceAngle(), b2_pi);
  // The range of 0.3 either way is stored in the joint but does not act while the limit is off.
  // The spring alone holds the torso's angle to the stretcher.
  EXPECT_FALSE(p.stretcherJoint->IsLimitEnabled());
  EXPECT_FLOAT_EQ(p.stretcherJoint->GetLowerLimit(), -0.3f);
  EXPECT_FLOAT_EQ(p.stretcherJoint->GetUpperLimit(), 0.3f);
  EXPECT_FALSE(p.neckJoint->IsLimitEnabled());
  EXPECT_FALSE(p.neckJoint->IsMotorEnabled());
  EXPECT_EQ(p.neckJoint->GetBodyB(), p.head);
  // A damping ratio of 10 is far above the critical value of 1, so these springs creep back to
  // their length without swinging.
  for (b2DistanceJoint* spring : {p.stretcherSpring, p.neckSpring}) {
    EXPECT_NEAR(b2compat::springFrequency(spring), 10.1f, 1e-4f);
    EXPECT_NEAR(b2compat::springDampingRatio(spring), 10.0f, 1e-4f);
  }
  EXPECT_NEAR(p.stretcherSpring->GetLength(),
              (p.stretcherSpring->GetAnchorA() - p.stretcherSpring->GetAnchorB()).Length(), 1e-4f)
      << "as long as its anchors lay apart";
  // Box2D raises a distance joint's length to at least b2_linearSlop, so a joint made with length
  // 0 reports the slop. Comparing with 0 exactly would fail.
  EXPECT_LE(p.neckSpring->GetLength(), b2_linearSlop) << "the neck's starts at 0";
  // The three unstored hinges with their limits on.
  struct Hinge {
    const char* name;
    b2Body* a;
    b2Body* b;
    float reference, lower, upper;
  };
  // The joint angle is B minus A minus the reference. The shoulder is built at its lower limit
  // (3.1416 - 1.5708 = 1.5708) and the wrist at its upper one (0). The waist starts far outside:
  // 0.0873 - 1.5708 + 3.1416 is about 1.658, against a limit of 0.1745.
  for (const Hinge& h : {Hinge{"waist", p.torso, p.lowerTorso, -3.1415875f, -0.1745329f, 0.1745329f},
                         Hinge{"shoulder", p.torso, p.arm, 0.0f, 1.5707964f, 3.1415927f},
                         Hinge{"wrist", p.arm, p.hand, 0.0f, -1.5707964f, 0.0f}}) {
    SCOPED_TRACE(h.name);
    auto* joint = static_cast<b2RevoluteJoint*>(jointBetween(h.a, h.b));
    ASSERT_NE(joint, nullptr);
    // The search finds a joint from either end, so the order is checked on its own: with A and B
    // swapped the angle changes sign and the limits would bound the opposite side.
    EXPECT_EQ(joint->GetBodyA(), h.a);
    EXPECT_TRUE(joint->IsLimitEnabled());
    EXPECT_FLOAT_EQ(joint->GetReferenceAngle(), h.reference);
    EXPECT_FLOAT_EQ(joint->GetLowerLimit(), h.lower);
    EXPECT_FLOAT_EQ(joint->GetUpperLimit(), h.upper);
    EXPECT_FALSE(joint->GetCollideConnected());
  }
  // Five more bodies in the total mass.
  float patientMass = 0.0f;
  for (b2Body* body : {p.head, p.torso, p.arm, p.hand, p.lowerTorso}) patientMass += body->GetMass();
  // Summed from the bodies themselves, so a body left out of the car's total, or counted twice,
  // shows up here.
  float rest = car.chassisBody->GetMass() + car.rearWheel->GetMass() + car.frontWheel->GetMass();
  for (const CarPart& part : car.pieces.parts) rest += part.body->GetMass();
  EXPECT_NEAR(car.getTotalMass(), rest + patientMass, 1e-5f);
}

TEST_F(AmbulancePatientTest, TheWaistTurnsIntoRangeAndEverythingStaysFinite) {
  VehicleWorld w;
  w.addFlatGround(0.0f);
  setLevels(Ambulance::kIndex, 1);
  Ambulance& car = make<Ambulance>(w, 0.0f, 0.0f);
  const Ambulance::Patient& p = car.patient;
  auto* waist = static_cast<b2RevoluteJoint*>(jointBetween(p.torso, p.lowerTorso));
  ASSERT_NE(waist, nullptr);
  // The waist is meant to start about 1.66 off, well past the 0.67 asked for here. Without this
  // check the test would still pass if the joint were built in range and had nothing to correct.
  EXPECT_GT(std::fabs(waist->GetJointAngle()), 0.1745329f + 0.5f) << "built outside its limits";
  for (int i = 0; i < 30; ++i) w.step();
  EXPECT_LT(std::fabs(waist->GetJointAngle()), 0.1745329f + 0.05f) << "in range within half a second";
  // The limit pulls the waist round hard at the start. The longer run shows that this jolt dies
  // out and does not throw the light bodies off the stretcher or drive their positions to
  // infinity.
  for (int i = 0; i < 300; ++i) w.step();
  for (b2Body* body : {p.head, p.torso, p.arm, p.hand, p.lowerTorso}) {
    EXPECT_TRUE(std::isfinite(body->GetPosition().x) && std::isfinite(body->GetAngle()));
    EXPECT_LT((body->GetPosition() - car.piece(Ambulance::stretcher).body->GetPosition()).Length(), 2.0f)
        << "still on the stretcher";
  }
}

TEST_F(AmbulancePatientTest, CastLimbsNeverTouchTheCarHeadAndTorsoDo) {
  VehicleWorld w;
  Ambulance& car = floating(w);
  // The back door meets the car's own bodies (category 8); the chassis does not.
  const b2Filter door = car.piece(Ambulance::backDoor).body->GetFixtureList()->GetFilterData();
  const b2Filter chassis = car.chassisBody->GetFixtureList()->GetFilterData();
  // Box2D's default rule for fixtures that share no collision group: each mask must accept the
  // other's category. One refusal is enough, so the limbs can be kept off the car by either side's
  // filter.
  auto meets = [](const b2Filter& a, const b2Filter& b) {
    return (a.maskBits & b.categoryBits) != 0 && (b.maskBits & a.categoryBits) != 0;
  };
  for (b2Body* limb : {car.patient.arm, car.patient.hand, car.patient.lowerTorso}) {
    EXPECT_FALSE(meets(limb->GetFixtureList()->GetFilterData(), door));
    EXPECT_FALSE(meets(limb->GetFixtureList()->GetFilterData(), chassis));
  }
  for (b2Body* body : {car.patient.head, car.patient.torso}) {
    EXPECT_TRUE(meets(body->GetFixtureList()->GetFilterData(), door));
    EXPECT_FALSE(meets(body->GetFixtureList()->GetFilterData(), chassis));
  }
}

TEST_F(AmbulancePatientTest, SpritesFlippedBelowTheCarAndTintedByTheStage) {
  if (!withSprites()) GTEST_SKIP() << harness->error();
  struct Case {
    const char* name;
    bool night;
    int gameMode;
    cocos2d::ccColor3B colour;
  };
  // In the last case the stage has no headlights, yet black is expected, so the tint there comes
  // from the game mode and not from the night.
  for (const Case& c : {Case{"day", false, 0, cocos2d::ccc3(255, 255, 255)},
                        Case{"night", true, 0, cocos2d::ccc3(100, 100, 100)},
                        Case{"hazard mode", false, 1, cocos2d::ccc3(0, 0, 0)}}) {
    SCOPED_TRACE(c.name);
    struct NightStage : vehicle_test::TestStage {
      bool night = false;
      bool hasHeadlights() override { return night; }
    } on;
    on.night = c.night;
    on.gameMode = c.gameMode;
    VehicleWorld w;
    setLevels(Ambulance::kIndex, 1);
    Ambulance& car = make<Ambulance>(w, 0.0f, 0.0f, &on);
    // The loop below indexes five sprites, so a shorter list must end the test here.
    ASSERT_EQ(car.patient.sprites.size(), 5u);
    // These names only label a failure. The order head, torso, lower torso, arm, hand ties the
    // three arrays to the order in which the car stores its sprites, so they have to change
    // together.
    const char* frames[] = {"passanger4-head", "passenger4-torso", "passenger-lower-torso-cast", "passenger4-arm",
                            "passenger-hand-cast"};
    const float widths[] = {0.64f, 0.48f, 1.0f, 0.36f, 0.6f};
    const float offsets[] = {b2_pi, b2_pi, 0.0f, 0.0f, 0.0f};
    for (std::size_t i = 0; i < 5; ++i) {
      PhysicsSprite* sprite = car.patient.sprites[i];
      SCOPED_TRACE(frames[i]);
      EXPECT_TRUE(sprite->isFlipX());
      EXPECT_EQ(sprite->getZOrder(), 0);
      EXPECT_EQ(sprite->getParent(), layer);
      EXPECT_FLOAT_EQ(sprite->angleOffset, offsets[i]);
      EXPECT_NEAR(sprite->getContentSize().width * sprite->getScaleX() * sprite->resolutionFactor, widths[i], 1e-3f);
      EXPECT_EQ(sprite->getColor().r, c.colour.r);
      EXPECT_EQ(sprite->getColor().g, c.colour.g);
    }
    EXPECT_EQ(car.piece(Ambulance::stretcher).sprite->getColor().r, c.colour.r) << "tinted like the stretcher";
    // The list belongs to the fixture and outlives this pass, while the world and the stage are
    // locals that end with it. The car is let go while both still exist.
    cars.clear();
  }
}

TEST_F(AmbulancePatientTest, TheLowResolutionTierCarriesNoPatient) {
  // Set before the car is built, since the choice to leave the patient out shows in the bodies it
  // is built with.
  displayFacts().resolutionTier = 0;
  VehicleWorld w;
  Ambulance& car = floating(w);
  for (b2Body* body : {car.patient.head, car.patient.torso, car.patient.arm, car.patient.hand, car.patient.lowerTorso})
    EXPECT_EQ(body, nullptr);
  float rest = car.chassisBody->GetMass() + car.rearWheel->GetMass() + car.frontWheel->GetMass();
  for (const CarPart& part : car.pieces.parts) rest += part.body->GetMass();
  EXPECT_NEAR(car.getTotalMass(), rest, 1e-5f);
}

// A hard push backwards on the stretcher, well above its slide motor's 4:
// nothing while the back door is shut; once it is open the stretcher slides
// out by at most 1.0, and the motor takes it back in when the push ends.
TEST_F(AmbulancePatientTest, TheStretcherSlidesOutOnlyOnceTheBackDoorIsOpenAndComesBack) {
  VehicleWorld w;
  Ambulance& car = floating(w);
  b2Body* bed = car.piece(Ambulance::stretcher).body;
  // Box2D clears forces after a step, so the push is renewed before each one. The result is the
  // lowest slide translation seen: it starts at 0 and only falls, so 0 means the stretcher never
  // moved backwards.
  auto pushFor = [&](int updates) {
    float furthest = 0.0f;
    for (int i = 0; i < updates; ++i) {
      bed->ApplyForceToCenter(b2Vec2(-30.0f, 0.0f), true);
      w.box2d.step(kPatientStep, 8, 3);
      car.update(kPatientStep);
      furthest = std::min(furthest, car.slide()->GetJointTranslation());
    }
    return furthest;
  };
  EXPECT_GT(pushFor(60), -0.02f) << "locked while the door is shut";
  // Marks the door as struck without staging a collision. The update that follows acts on the
  // mark, so it has to run before the next push.
  car.piece(Ambulance::backDoor).hit = true;
  car.update(kPatientStep);
  // A door knocked off altogether would have lost its joint. Requiring the joint keeps this a test
  // of the opened door.
  ASSERT_NE(car.piece(Ambulance::backDoor).joint, nullptr) << "open, not broken";
  const float furthest = pushFor(90);
  EXPECT_LT(furthest, -0.5f) << "slides out";
  EXPECT_GE(furthest, -1.0f - 0.02f) << "by at most 1.0";
  // Five seconds without a push, leaving the motor as the only drive along the slide.
  for (int i = 0; i < 300; ++i) {
    w.box2d.step(kPatientStep, 8, 3);
    car.update(kPatientStep);
  }
  EXPECT_GT(car.slide()->GetJointTranslation(), -0.05f) << "the motor took it back in";
  EXPECT_NE(car.piece(Ambulance::stretcher).joint, nullptr) << "it never breaks off";
}

}  // namespace
