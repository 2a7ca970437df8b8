// The ambulance and the police car: tuning, bodies, pieces and their joints,
// the hit marks from contacts and impacts, the hinged pieces that open before
// they break, break-off, fade and removal, the siren with its sweeping beam,
// and the engine and tyre sounds.
#include <cmath>
#include <functional>
#include <string>

#include "audio_calls.h"
#include "foundation/DisplayFacts.h"
#include "roof_cage_support.h"
#include "vehicles/bikes/PlayerCarAmbulance.h"
#include "vehicles/bikes/PlayerCarPoliceCar.h"

using CocosDenshion::AudioCallKind;
using CocosDenshion::AudioTestSeam;
using roof_cage_test::RoofCageTest;
using vehicle_test::VehicleWorld;

namespace {

using Ambulance = PlayerCarAmbulance;
using Police = PlayerCarPoliceCar;
// Tolerance for positions and lengths that pass through a few float operations while the car is
// built.
constexpr float kNear = 1e-5f;
constexpr float kUpdate = 1.0f / 60.0f;

// A bare physics object carrying a type number and nothing else, so a test can hand onContact
// something to touch without building a body for it.
struct Hazard : PhysicsObject {
  explicit Hazard(int type) : PhysicsObject(type, 0) {}
};

// Adds to the shared roof and cage fixture what both vehicles need: a builder that takes a level,
// a run of updates and the start of a sound recording.
class EmergencyTest : public RoofCageTest {
 protected:
  // The resolution tier lives outside the fixture and some tests set it to 0, so it is put back
  // here even when such a test stops early.
  void TearDown() override {
    displayFacts().resolutionTier = 1;
    RoofCageTest::TearDown();
  }
  // Sets the upgrades to one level before building, since the tuning is read as the car is made.
  // To mix levels, a test calls setLevel and floatingCar itself.
  template <class Car>
  Car& floating(VehicleWorld& w, int level = 1) {
    setLevels(Car::kIndex, level);
    return floatingCar<Car>(w);
  }
  // Runs the car's own update without stepping the physics world. Timers move on, but bodies keep
  // the positions, angles and speeds a test gave them, and the exact checks below depend on that.
  static void steps(PlayerCar& car, int n) {
    for (int i = 0; i < n; ++i) car.update(kUpdate);
  }
  // Has to run before the car is built, so that its loops start with sound on and are recorded. A
  // test that wants to leave those starting calls out clears the record again afterwards.
  static void recordSounds() {
    soundEnabled = true;
    AudioTestSeam::startRecording();
    AudioTestSeam::clearRecordedCalls();
  }
};

// ---- tuning ----

TEST(EmergencyTuning, LevelsGiveTheTableValues) {
  struct Case {
    const char* name;
    CrewTuning (*tune)(const CrewLevels&);
    CrewLevels levels;
    float motorSpeed, maxBoost, turboRate, damping, friction, fuel, drop;
  };
  // Three rows for each vehicle: level 0, level 1 and its top levels. At level 1 the ambulance's
  // motor speed is 23.0 x 1.046 = 24.058. The drop of the centre is 0.045 for each suspension
  // level above 1, so level 0 gives -0.045, level 1 gives 0 and the ambulance's level 16 gives
  // 0.675.
  const Case cases[] = {
      {"ambulance level 0", Ambulance::tune, {0, 0, 0, 0}, 23.0f, 0.5f, 0.3f, 0.2f, 0.3f, 1.5f, -0.045f},
      {"ambulance level 1", Ambulance::tune, {1, 1, 1, 1}, 24.058f, 0.575f, 0.3f, 0.2206f, 0.3405f,
       1.5f - 0.92f / 25.0f, 0.0f},
      {"ambulance top", Ambulance::tune, {16, 16, 20, 25}, roof_cage_test::tuned(23.0f, 1.046f, 16), roof_cage_test::tuned(0.5f, 1.15f, 16),
       roof_cage_test::tuned(0.3f, 1.1f, 15), roof_cage_test::tuned(0.2f, 1.103f, 16), roof_cage_test::tuned(0.3f, 1.135f, 20), 0.58f, 0.675f},
      {"police level 0", Police::tune, {0, 0, 0, 0}, 21.0f, 0.5f, 0.3f, 0.2f, 0.25f, 1.5f, -0.045f},
      {"police level 1", Police::tune, {1, 1, 1, 1}, 22.05f, 0.575f, 0.3f, 0.222f, 0.27875f, 1.5f - 1.1f / 26.0f,
       0.0f},
      {"police top", Police::tune, {15, 15, 25, 20}, roof_cage_test::tuned(21.0f, 1.05f, 15), roof_cage_test::tuned(0.5f, 1.15f, 15),
       roof_cage_test::tuned(0.3f, 1.1f, 14), roof_cage_test::tuned(0.2f, 1.11f, 15), roof_cage_test::tuned(0.25f, 1.115f, 25), 0.65384614f, 0.63f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CrewTuning t = c.tune(c.levels);
    EXPECT_NEAR(t.motorSpeed, c.motorSpeed, 1e-4f);
    EXPECT_FLOAT_EQ(t.maxBoost, c.maxBoost);
    EXPECT_FLOAT_EQ(t.turboRate, c.turboRate);
    EXPECT_NEAR(t.springDamping, c.damping, 1e-5f);
    EXPECT_NEAR(t.wheelFriction, c.friction, 1e-5f);
    // The fuel factor falls in a straight line. The ambulance goes down by 0.92 over 25 levels, to
    // 0.58. The police car loses 1.1/26 a level and stops at level 20, so it ends at 1.5 - 22/26,
    // about 0.654.
    EXPECT_NEAR(t.fuelFactor, c.fuel, 1e-5f);
    EXPECT_NEAR(t.centreDrop, c.drop, 1e-6f);
  }
  // The charge rate grows from the second level of the first slot: levels 0 and 1 both give 0.3,
  // level 2 gives 0.3 x 1.1.
  EXPECT_NEAR(Ambulance::tune({2, 1, 1, 1}).turboRate, 0.33f, 1e-6f);
}

// ---- construction ----

struct BodyRow {
  const char* name;
  b2Vec2 at;  // relative to the build point P
  float density;
  float friction;
  // What the body may collide with. The category is not in the row because expectBodies requires
  // the same 0x0008 for each body.
  std::uint16_t mask;
  // Whether Box2D uses continuous collision for the body against other moving ones. The rows with
  // false are the front, middle and rear doors.
  bool bullet;
};

// Checks a list of freshly built bodies against their rows. A failed ASSERT leaves this helper
// alone, so the calling test still goes on to its own checks.
void expectBodies(PlayerCar& car, b2Vec2 p, const std::vector<std::pair<b2Body*, BodyRow>>& rows) {
  for (const auto& [body, row] : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_NE(body, nullptr);
    EXPECT_NEAR((body->GetPosition() - (p + row.at)).Length(), 0.0f, kNear);
    EXPECT_EQ(body->GetType(), b2_dynamicBody);
    EXPECT_EQ(body->IsBullet(), row.bullet);
    // The user data leads from a body back to its car, so that a contact on a piece can be traced
    // to the car that owns it.
    EXPECT_EQ(b2compat::getUserData<PhysicsObject>(body), &car);
    // Goes through all fixtures, so a body made of several shapes, like the stretcher with its
    // head rest, needs the same density, friction and filter on each.
    for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
      EXPECT_FLOAT_EQ(f->GetDensity(), row.density);
      EXPECT_FLOAT_EQ(f->GetFriction(), row.friction);
      EXPECT_FLOAT_EQ(f->GetRestitution(), 0.0f);
      EXPECT_EQ(f->GetFilterData().categoryBits, 0x0008);
      EXPECT_EQ(f->GetFilterData().maskBits, row.mask);
    }
  }
}

TEST_F(EmergencyTest, AmbulanceBodiesPiecesAndJoints) {
  VehicleWorld w;
  setLevels(Ambulance::kIndex, 1);
  Ambulance& car = make<Ambulance>(w, 10.0f, 2.0f);
  const b2Vec2 p(10.0f, 5.0f);
  const std::uint16_t a = 0xB3C6;
  // Box2D lets two shapes collide when each one's mask holds the other's category. By these masks
  // the back door and the stretcher can meet each other, but not the chassis, whose mask lacks
  // 0x0008.
  const std::uint16_t withCar = a | 0x0008;
  expectBodies(car, p,
               {{car.chassisBody, {"chassis", {0.0f, 0.5f}, 0.3f, 0.1f, a, true}},
                {car.rearWheel, {"rear wheel", {-1.45f, -0.55f}, 0.2f, car.wheelFriction, a, true}},
                {car.frontWheel, {"front wheel", {2.6f, -0.55f}, 0.2f, car.wheelFriction, a, true}},
                {car.piece(Ambulance::backDoor).body, {"back door", {-3.2f, 0.8f}, 0.4f, 0.2f, withCar, true}},
                {car.piece(Ambulance::stretcher).body, {"stretcher", {-2.0f, 0.5f}, 0.25f, 0.2f, withCar, true}},
                {car.piece(Ambulance::roof).body, {"roof", {-0.574f, 1.456f}, 0.15f, 0.2f, a, true}},
                {car.piece(Ambulance::cockpit).body, {"cockpit", {1.77f, 1.24f}, 0.15f, 0.2f, a, true}},
                {car.piece(Ambulance::lamp).body, {"lamp", {0.2f, 2.23f}, 0.25f, 0.2f, a, true}},
                {car.piece(Ambulance::frontDoor).body, {"front door", {1.53f, 0.26f}, 0.25f, 0.2f, a, false}},
                {car.piece(Ambulance::middleDoor).body, {"middle door", {-2.52f, 0.78f}, 0.25f, 0.2f, a, false}}});
  EXPECT_NEAR(car.rearWheel->GetFixtureList()->GetShape()->m_radius, 0.48f, kNear);
  // The stretcher carries its head rest.
  int stretcherFixtures = 0;
  for (b2Fixture* f = car.piece(Ambulance::stretcher).body->GetFixtureList(); f; f = f->GetNext()) ++stretcherFixtures;
  EXPECT_EQ(stretcherFixtures, 2);
  // The centre of mass 2.0 forward of the hull's own centre.
  b2PolygonShape hull;
  // The chassis outline is built again here to find the mass and centre it would have by itself,
  // so the shift can be measured against it. A change to the car's hull has to be made here too.
  const b2Vec2 outline[] = {{-3.105f, 1.14f}, {-2.94975f, -0.33f}, {-2.7945f, -0.575f},
                            {2.7945f, -0.575f}, {2.94975f, -0.4525f}, {2.94975f, -0.2075f}};
  hull.Set(outline, 6);
  b2MassData own;
  hull.ComputeMass(&own, 0.3f);
  EXPECT_NEAR(car.chassisBody->GetLocalCenter().x, own.center.x + 2.0f, 1e-4f);
  EXPECT_NEAR(car.chassisBody->GetLocalCenter().y, own.center.y, 1e-4f);
  // The centre was moved without touching the mass, which still follows from the outline and the
  // density of 0.3.
  EXPECT_NEAR(car.chassisBody->GetMass(), own.mass, 1e-4f);
  // The back door held shut at its hinge 0.15 below its top end.
  auto* hinge = static_cast<b2RevoluteJoint*>(car.piece(Ambulance::backDoor).joint);
  ASSERT_EQ(hinge->GetType(), e_revoluteJoint);
  EXPECT_EQ(hinge->GetBodyA(), car.chassisBody);
  EXPECT_NEAR((hinge->GetAnchorA() - (car.piece(Ambulance::backDoor).body->GetWorldCenter() + b2Vec2(0, 0.85f))).Length(),
              0.0f, kNear);
  EXPECT_TRUE(hinge->IsLimitEnabled());
  // Equal lower and upper limits leave the hinge no angle to turn through. Opening the door later
  // is a matter of widening them.
  EXPECT_FLOAT_EQ(hinge->GetLowerLimit(), 0.0f);
  EXPECT_FLOAT_EQ(hinge->GetUpperLimit(), 0.0f);
  // The stretcher on its locked slide with the motor pulling it in.
  b2PrismaticJoint* slide = car.slide();
  ASSERT_EQ(slide->GetType(), e_prismaticJoint);
  EXPECT_TRUE(slide->IsLimitEnabled());
  // The slide is locked in the same way, with both limits at 0, so the motor below has nothing to
  // move until the back door frees it.
  EXPECT_FLOAT_EQ(slide->GetLowerLimit(), 0.0f);
  EXPECT_FLOAT_EQ(slide->GetUpperLimit(), 0.0f);
  EXPECT_TRUE(slide->IsMotorEnabled());
  EXPECT_FLOAT_EQ(slide->GetMotorSpeed(), 0.5f);
  EXPECT_FLOAT_EQ(slide->GetMaxMotorForce(), 4.0f);
  EXPECT_NEAR(slide->GetLocalAxisA().x, 1.0f, kNear);
  // The lamp welded to the roof, the rest to the chassis.
  EXPECT_EQ(car.piece(Ambulance::lamp).joint->GetType(), e_weldJoint);
  // Since the lamp hangs on the roof and not on the chassis, a roof that breaks off carries the
  // lamp away with it.
  EXPECT_EQ(car.piece(Ambulance::lamp).joint->GetBodyA(), car.piece(Ambulance::roof).body);
  for (int piece : {Ambulance::roof, Ambulance::frontDoor, Ambulance::middleDoor, Ambulance::cockpit}) {
    EXPECT_EQ(car.piece(piece).joint->GetType(), e_weldJoint) << piece;
    EXPECT_EQ(car.piece(piece).joint->GetBodyA(), car.chassisBody) << piece;
  }
  for (b2WheelJoint* joint : {car.rearJoint, car.frontJoint}) {
    EXPECT_FLOAT_EQ(b2compat::springFrequency(joint), 4.5f);
    EXPECT_FLOAT_EQ(b2compat::springDampingRatio(joint), car.springDamping);
    EXPECT_FLOAT_EQ(joint->GetMaxMotorTorque(), 500.0f);
  }
  EXPECT_FLOAT_EQ(car.motorTorque, 22.0f);
  EXPECT_FLOAT_EQ(car.airTorque, 90.0f);
  EXPECT_FLOAT_EQ(car.liquidDamping, 6.0f);
  EXPECT_FLOAT_EQ(car.getLightningPushFactor(), 1.5f);
  EXPECT_EQ(car.getRefuelSound(), nullptr);
  EXPECT_TRUE(car.wantsImpactCallbacks());
  // Its own driver: 0.95 of the standard one, torso kept.
  ASSERT_NE(car.torsoBody, nullptr);
  EXPECT_NEAR((car.torsoBody->GetPosition() - (p + b2Vec2(1.4f, 0.15f + 0.285f))).Length(), 0.0f, kNear);
  // 0.33 x 0.95 = 0.3135, the head scaled by the same factor as the torso's offset.
  EXPECT_NEAR(car.headBody->GetFixtureList()->GetShape()->m_radius, 0.3135f, kNear);
  EXPECT_EQ(car.torsoBody->GetFixtureList()->GetFilterData().maskBits, 0x21C6);
}

TEST_F(EmergencyTest, PoliceBodiesPiecesJointsAndTheCompactDriver) {
  VehicleWorld w;
  setLevels(Police::kIndex, 1);
  Police& car = make<Police>(w, 10.0f, 2.0f);
  const b2Vec2 p(10.0f, 5.0f);
  const std::uint16_t a = 0xB3C6;
  expectBodies(car, p,
               {{car.chassisBody, {"chassis", {0.0f, 0.5f}, 0.5f, 0.2f, a, true}},
                {car.rearWheel, {"rear wheel", {-2.05f, -0.25f}, 0.2f, car.wheelFriction, a, true}},
                {car.frontWheel, {"front wheel", {2.2f, -0.25f}, 0.2f, car.wheelFriction, a, true}},
                {car.piece(Police::hood).body, {"hood", {2.37f, 1.15f}, 0.55f, 0.2f, a, true}},
                {car.piece(Police::roof).body, {"roof", {-0.4f, 1.46f}, 0.15f, 0.2f, a, true}},
                {car.piece(Police::lamp).body, {"lamp", {0.0f, 2.03f}, 0.25f, 0.2f, a, true}},
                {car.piece(Police::frontDoor).body, {"front door", {0.62f, 0.9f}, 0.25f, 0.2f, a, false}},
                {car.piece(Police::rearDoor).body, {"rear door", {-0.92f, 0.91f}, 0.25f, 0.2f, a, false}}});
  auto* hinge = static_cast<b2RevoluteJoint*>(car.piece(Police::hood).joint);
  // The hood turns about a point 1.0 behind its own centre, so its front end is the one that
  // lifts.
  EXPECT_NEAR((hinge->GetAnchorA() - (car.piece(Police::hood).body->GetWorldCenter() + b2Vec2(-1.0f, 0))).Length(),
              0.0f, kNear);
  // Locked like the ambulance's back door, but at 0.03 radians instead of 0, so the closed hood
  // sits slightly turned.
  EXPECT_FLOAT_EQ(hinge->GetLowerLimit(), 0.03f);
  EXPECT_FLOAT_EQ(hinge->GetUpperLimit(), 0.03f);
  EXPECT_EQ(car.piece(Police::lamp).joint->GetBodyA(), car.piece(Police::roof).body);
  EXPECT_NEAR(car.chassisBody->GetLocalCenter().x, 0.0f, 0.2f) << "no forward shift";
  for (b2WheelJoint* joint : {car.rearJoint, car.frontJoint}) EXPECT_FLOAT_EQ(b2compat::springFrequency(joint), 3.5f);
  EXPECT_FLOAT_EQ(car.motorTorque, 20.0f);
  EXPECT_FLOAT_EQ(car.airTorque, 100.0f);
  EXPECT_FLOAT_EQ(car.getLightningPushFactor(), 1.8f);
  // The compact driver: no torso of the car's, the head where it sits.
  EXPECT_EQ(car.torsoBody, nullptr);
  ASSERT_NE(car.headBody, nullptr);
  EXPECT_NEAR((car.headBody->GetPosition() - (p + b2Vec2(0.35f, 0.6f + 0.855f))).Length(), 0.0f, kNear);
}

// Builds a reference car at level 1, whose drop is 0, next to one with another suspension level,
// and compares their centres. At level 16 the centre has to sit 0.675 lower.
TEST_F(EmergencyTest, SuspensionMovesTheCentreByItsTerm) {
  for (int level : {0, 16}) {
    SCOPED_TRACE(level);
    VehicleWorld reference;
    Ambulance& flat = floating<Ambulance>(reference, 1);
    VehicleWorld w;
    setLevels(Ambulance::kIndex, 1);
    // Slot 1 is the suspension. The other slots stay at 1, so nothing else differs between the two
    // cars.
    setLevel(Ambulance::kIndex, 1, level);
    Ambulance& car = floatingCar<Ambulance>(w);
    // A stored level of 0 reads as 1 in the catalogue; the tuning's term
    // itself is pinned by the tuning table.
    const float drop = car.centreDrop;
    EXPECT_NEAR(flat.chassisBody->GetLocalCenter().y - car.chassisBody->GetLocalCenter().y, drop, 1e-5f);
    b2MassData before;
    b2MassData after;
    flat.chassisBody->GetMassData(&before);
    car.chassisBody->GetMassData(&after);
    // GetMassData gives the inertia about the body's origin. It has to match although the centre
    // has moved.
    EXPECT_NEAR(before.I, after.I, 1e-4f) << "the inertia about the origin stays";
  }
}

TEST_F(EmergencyTest, TheLowResolutionStretcherIsFlatAndItsSlideWeaker) {
  // Set before the car is built, because the tier decides how the stretcher and its slide are
  // made.
  displayFacts().resolutionTier = 0;
  VehicleWorld w;
  Ambulance& car = floating<Ambulance>(w);
  EXPECT_TRUE(car.lowResolution);
  int fixtures = 0;
  for (b2Fixture* f = car.piece(Ambulance::stretcher).body->GetFixtureList(); f; f = f->GetNext()) ++fixtures;
  // One fixture instead of two: the head rest is missing. The slide's motor force is halved with
  // it, from 4.0 to 2.0.
  EXPECT_EQ(fixtures, 1);
  EXPECT_FLOAT_EQ(car.slide()->GetMaxMotorForce(), 2.0f);
}

TEST_F(EmergencyTest, TotalMassCountsOnlyThePiecesLeft) {
  VehicleWorld w;
  Police& car = floating<Police>(w);
  float pieces = 0.0f;
  for (const CarPart& part : car.pieces.parts) pieces += part.body->GetMass();
  const float base = car.chassisBody->GetMass() + car.rearWheel->GetMass() + car.frontWheel->GetMass();
  // Chassis, wheels and pieces add up to the total, so the driver's head is not counted.
  EXPECT_NEAR(car.getTotalMass(), base + pieces, 1e-4f);
  const float door = car.piece(Police::rearDoor).body->GetMass();
  // Setting the mark by hand takes the place of an impact. The next update reads it and breaks the
  // piece off.
  car.piece(Police::rearDoor).hit = true;
  steps(car, 1);
  EXPECT_NEAR(car.getTotalMass(), base + pieces, 1e-4f) << "loose, not yet removed";
  // The removal delay is 6 s, or 360 updates, and one more covers rounding. The door's mass leaves
  // the total when its body does, not when its joint breaks.
  steps(car, 6 * 60 + 1);
  EXPECT_EQ(car.piece(Police::rearDoor).body, nullptr);
  EXPECT_NEAR(car.getTotalMass(), base + pieces - door, 1e-4f);
}

// ---- hit marks ----

TEST_F(EmergencyTest, ContactsMarkTheHingedPieceAndTheLampAndCountTheHullAsTheChassis) {
  VehicleWorld w;
  Ambulance& amb = floating<Ambulance>(w);
  Hazard ground(64);
  // Contacts are sorted by the body touched. The middle door gives neither a chassis contact nor a
  // mark, the roof counts as chassis without being marked, and the back door and the lamp are
  // marked.
  amb.onContact(&ground, amb.piece(Ambulance::middleDoor).body, nullptr);
  EXPECT_EQ(amb.chassisContacts, 0) << "the middle door counts nowhere";
  EXPECT_FALSE(amb.piece(Ambulance::middleDoor).hit);
  amb.onContact(&ground, amb.piece(Ambulance::roof).body, nullptr);
  EXPECT_EQ(amb.chassisContacts, 64) << "the roof is hull";
  EXPECT_FALSE(amb.piece(Ambulance::roof).hit) << "contacts do not strike the roof";
  amb.onContact(&ground, amb.piece(Ambulance::backDoor).body, nullptr);
  EXPECT_TRUE(amb.piece(Ambulance::backDoor).hit);
  amb.onContact(&ground, amb.piece(Ambulance::lamp).body, nullptr);
  EXPECT_TRUE(amb.piece(Ambulance::lamp).hit);

  VehicleWorld pw;
  Police& police = floating<Police>(pw);
  police.onContact(&ground, police.piece(Police::hood).body, nullptr);
  EXPECT_TRUE(police.piece(Police::hood).hit);
  EXPECT_FALSE(police.piece(Police::lamp).hit);
  // With the roof already marked, a contact on some other part, here the rear wheel, marks the
  // lamp as well, and the wheel still records its own contact.
  police.piece(Police::roof).hit = true;
  police.onContact(&ground, police.rearWheel, nullptr);
  EXPECT_TRUE(police.piece(Police::lamp).hit) << "a struck roof takes the lamp at any contact";
  EXPECT_EQ(police.rearContacts, 64);
}

// An impulse has to be above the threshold, not equal to it. The ambulance's front door needs more
// than 0.5 from a solid object and more than 2.0 from a breakable one (type 8192). The police
// car's roof needs more than 0.5 from either.
TEST_F(EmergencyTest, ImpactsMarkTheFirstAttachedPieceAboveEachThreshold) {
  struct Case {
    const char* name;
    int index;
    int otherType;
    float impulse;
    bool marks;
  };
  const Case ambulance[] = {
      {"solid 0.5", Ambulance::frontDoor, 64, 0.5f, false}, {"solid 0.51", Ambulance::frontDoor, 64, 0.51f, true},
      {"breakable 2.0", Ambulance::frontDoor, 8192, 2.0f, false},
      {"breakable 2.01", Ambulance::frontDoor, 8192, 2.01f, true},
  };
  for (const Case& c : ambulance) {
    SCOPED_TRACE(c.name);
    // A new world and car for each case, because a mark set by one case would still be there in
    // the next.
    VehicleWorld w;
    Ambulance& car = floating<Ambulance>(w);
    car.onImpact(c.otherType, car.piece(c.index).body, c.impulse);
    EXPECT_EQ(car.piece(c.index).hit, c.marks);
  }
  const Case police[] = {
      {"solid 0.51", Police::roof, 64, 0.51f, true}, {"breakable 0.51", Police::roof, 8192, 0.51f, true},
      {"breakable 0.5", Police::roof, 8192, 0.5f, false},
  };
  for (const Case& c : police) {
    SCOPED_TRACE(c.name);
    VehicleWorld w;
    Police& car = floating<Police>(w);
    car.onImpact(c.otherType, car.piece(c.index).body, c.impulse);
    EXPECT_EQ(car.piece(c.index).hit, c.marks);
    EXPECT_FALSE(car.piece(Police::lamp).hit) << "only the ambulance's roof takes its lamp";
  }
  // The ambulance's roof takes its lamp along.
  VehicleWorld w;
  Ambulance& car = floating<Ambulance>(w);
  car.onImpact(64, car.piece(Ambulance::roof).body, 3.0f);
  EXPECT_TRUE(car.piece(Ambulance::lamp).hit);
  // The stretcher can be marked; it never breaks off.
  car.onImpact(64, car.piece(Ambulance::stretcher).body, 3.0f);
  EXPECT_TRUE(car.piece(Ambulance::stretcher).hit);
  // The mark alone does not break the stretcher: two updates later its slide is still in place.
  steps(car, 2);
  EXPECT_NE(car.piece(Ambulance::stretcher).joint, nullptr);
}

// Dropped on its roof, the world's impacts reach the car through the shared
// router and knock the roof off.
TEST_F(EmergencyTest, ARoofFirstDropKnocksTheRoofOffThroughTheWorldsImpacts) {
  VehicleWorld w;
  w.addFlatGround(0.0f);
  Police& car = make<Police>(w, 0.0f, 0.0f);
  roof_cage_test::turnOverAbove(car, w.world(), 1.0f);
  // Here the whole world is stepped instead of the car being updated by hand, so the mark has to
  // come from a real collision. The loop ends as soon as the roof's joint is gone, or after 120
  // steps.
  for (int i = 0; i < 120 && car.piece(Police::roof).joint; ++i) w.step();
  EXPECT_TRUE(car.piece(Police::roof).hit);
  EXPECT_EQ(car.piece(Police::roof).joint, nullptr);
}

// ---- hinged pieces, break-off, fade, removal ----

TEST_F(EmergencyTest, TheBackDoorOpensAtItsFirstHitFreesTheSlideAndBreaksOnlyPastItsStop) {
  recordSounds();
  VehicleWorld w;
  Ambulance& car = floating<Ambulance>(w);
  // Building the car has already started its loops, so the record is emptied again before the
  // door's sounds are counted.
  AudioTestSeam::clearRecordedCalls();
  CarPart& door = car.piece(Ambulance::backDoor);
  door.hit = true;
  car.update(kUpdate);
  auto* hinge = static_cast<b2RevoluteJoint*>(door.joint);
  ASSERT_NE(hinge, nullptr) << "opened, not broken";
  // The first hit widens the limits instead of breaking the joint, so the door can swing 1.5
  // radians in the negative direction. In the same update the slide is let out by 1.0.
  EXPECT_FLOAT_EQ(hinge->GetLowerLimit(), -1.5f);
  EXPECT_FLOAT_EQ(hinge->GetUpperLimit(), 0.0f);
  EXPECT_FLOAT_EQ(car.slide()->GetLowerLimit(), -1.0f);
  EXPECT_FLOAT_EQ(car.slide()->GetUpperLimit(), 0.0f);
  EXPECT_EQ(roof_cage_test::plays("audio/crash01.ogg"), 1);
  // The mark is still set through these updates, but a door that is already open does not open or
  // sound again.
  steps(car, 5);
  EXPECT_EQ(roof_cage_test::plays("audio/crash01.ogg"), 1) << "it opens once";
  EXPECT_NE(door.joint, nullptr);
  // At 1.55 below the chassis it holds; pushed past 1.6 it breaks.
  const float chassisAngle = car.chassisBody->GetAngle();
  // Turned by hand past the hinge's stop of 1.5 but short of the breaking angle of 1.6. As the
  // world is not stepped, the joint cannot pull the door back before the check.
  door.body->SetTransform(door.body->GetPosition(), chassisAngle - 1.55f);
  car.update(kUpdate);
  EXPECT_NE(door.joint, nullptr);
  // Measured from the chassis's own angle, since the break depends on how far the door has turned
  // relative to the car.
  door.body->SetTransform(door.body->GetPosition(), car.chassisBody->GetAngle() - 1.65f);
  car.update(kUpdate);
  EXPECT_EQ(door.joint, nullptr);
  EXPECT_EQ(door.body->GetFixtureList()->GetFilterData().categoryBits, 0x0800);
  EXPECT_FLOAT_EQ(door.removeDelay, 6.0f);
  // The break is heard although the opening sounded only a few updates earlier, so the two do not
  // silence each other.
  EXPECT_EQ(roof_cage_test::plays("audio/crash01.ogg"), 2);
  EXPECT_NE(car.breakSoundId, LoopSound::kNone) << "its break sound is kept";
}

TEST_F(EmergencyTest, TheHoodOpensToOneRadianAndBreaksPastOnePointOne) {
  VehicleWorld w;
  Police& car = floating<Police>(w);
  CarPart& hood = car.piece(Police::hood);
  hood.hit = true;
  car.update(kUpdate);
  auto* hinge = static_cast<b2RevoluteJoint*>(hood.joint);
  ASSERT_NE(hinge, nullptr);
  EXPECT_FLOAT_EQ(hinge->GetLowerLimit(), 0.03f);
  // The hood opens in the positive direction, from 0.03 to 1.0. Pushed to 1.05 it is past its stop
  // and still holds; at 1.15 it is past 1.1 and breaks.
  EXPECT_FLOAT_EQ(hinge->GetUpperLimit(), 1.0f);
  hood.body->SetTransform(hood.body->GetPosition(), car.chassisBody->GetAngle() + 1.05f);
  car.update(kUpdate);
  EXPECT_NE(hood.joint, nullptr);
  hood.body->SetTransform(hood.body->GetPosition(), car.chassisBody->GetAngle() + 1.15f);
  car.update(kUpdate);
  EXPECT_EQ(hood.joint, nullptr);
}

TEST_F(EmergencyTest, ABrokenPieceIsDrawnAboveTheCarFadesAndGoesAfterSixSeconds) {
  if (!withSprites()) GTEST_SKIP() << harness->error();
  VehicleWorld w;
  Police& car = floating<Police>(w);
  CarPart& door = car.piece(Police::frontDoor);
  door.hit = true;
  car.update(kUpdate);
  EXPECT_EQ(door.joint, nullptr);
  EXPECT_EQ(door.sprite->getZOrder(), 2);
  EXPECT_EQ(door.body->GetFixtureList()->GetFilterData().categoryBits, 0x0800);
  // Breaking off changes the category to 0x0800 and leaves the mask as it was built.
  EXPECT_EQ(door.body->GetFixtureList()->GetFilterData().maskBits, 0xB3C6);
  // The delay is set to 6.0 in the update that breaks the door. These 238 updates bring it to
  // about 2.03, where 128 x 2.03 is still above 255 and the sprite stays opaque.
  steps(car, 4 * 60 - 2);
  EXPECT_EQ(door.sprite->getOpacity(), 255) << "opaque until 4 s";
  // Another second leaves about 1.03, and 1.03 x 128 gives an opacity of about 132.
  steps(car, 60);
  EXPECT_LT(door.removeDelay, 1.1f);
  EXPECT_EQ(door.sprite->getOpacity(), static_cast<int>(door.removeDelay * 128.0f)) << "fading";
  // Kept before the removal, so the sprite can still be looked at once the piece has let go of its
  // body.
  PhysicsSprite* sprite = door.sprite;
  steps(car, 62);
  EXPECT_EQ(door.body, nullptr);
  EXPECT_FALSE(sprite->isVisible());
  // A sprite still tied to a destroyed body would read freed memory at its next redraw, so it has
  // to leave the world's set first.
  EXPECT_FALSE(w.physics.sprites.contains(sprite)) << "the sprite let go of the body first";
}

TEST_F(EmergencyTest, TwoPiecesBreakingTogetherSoundOnceASecond) {
  recordSounds();
  VehicleWorld w;
  Police& car = floating<Police>(w);
  AudioTestSeam::clearRecordedCalls();
  car.piece(Police::frontDoor).hit = true;
  car.piece(Police::rearDoor).hit = true;
  // Both doors break in this one update. The first sound sets the cooldown to one second, and the
  // second door breaks without being heard.
  car.update(kUpdate);
  EXPECT_EQ(car.piece(Police::rearDoor).joint, nullptr);
  EXPECT_EQ(roof_cage_test::plays("audio/crash03.ogg"), 1) << "the front door's sound set the cooldown";
  EXPECT_NEAR(car.breakSoundCooldown, 1.0f, 1e-6f);
  // A second later another piece sounds again.
  steps(car, 61);
  car.piece(Police::roof).hit = true;
  car.update(kUpdate);
  EXPECT_EQ(roof_cage_test::plays("audio/crash03.ogg"), 2) << "the roof, once the cooldown is over";
}

// Mended: a roof removed while its lamp is still welded takes the weld
// with it; the lamp is told, and breaks off at the next update.
TEST_F(EmergencyTest, ARoofRemovedWithItsLampStillWeldedLeavesNoDanglingJoint) {
  for (int index : {Police::kIndex, Ambulance::kIndex}) {
    SCOPED_TRACE(index);
    VehicleWorld w;
    setLevels(index, 1);
    w.world()->SetGravity(b2Vec2(0.0f, 0.0f));
    // Cast to the shared base class, so one test body can drive both vehicles through the same
    // members.
    PlayerCarEmergency& car = *dynamic_cast<PlayerCarEmergency*>(&(
        index == Police::kIndex ? static_cast<PlayerCar&>(make<Police>(w, 0.0f, 50.0f))
                                : static_cast<PlayerCar&>(make<Ambulance>(w, 0.0f, 50.0f))));
    const int roof = index == Police::kIndex ? static_cast<int>(Police::roof) : static_cast<int>(Ambulance::roof);
    const int lamp = index == Police::kIndex ? static_cast<int>(Police::lamp) : static_cast<int>(Ambulance::lamp);
    car.piece(roof).hit = true;
    car.update(kUpdate);
    ASSERT_EQ(car.piece(roof).joint, nullptr);
    // The roof is loose but the lamp was not marked, so the two float off together, still joined.
    ASSERT_NE(car.piece(lamp).joint, nullptr) << "still welded to the loose roof";
    for (int i = 0; i < 6 * 60 + 2 && car.piece(roof).body; ++i) car.update(kUpdate);
    ASSERT_EQ(car.piece(roof).body, nullptr);
    // Cleared when the weld went, and broken off in that same pass (the
    // lamp comes after the roof).
    EXPECT_EQ(car.piece(lamp).joint, nullptr);
    // The flag lasts just long enough to tell the lamp that its weld is gone. It is cleared again
    // once the lamp has broken off.
    EXPECT_FALSE(car.piece(lamp).orphaned);
    EXPECT_EQ(car.piece(lamp).body->GetFixtureList()->GetFilterData().categoryBits, 0x0800);
    EXPECT_FLOAT_EQ(car.piece(lamp).removeDelay, 6.0f);
    // The lamp goes its own way, nothing destroyed twice (ASan).
    for (int i = 0; i < 6 * 60 + 2; ++i) {
      car.update(kUpdate);
      // The world is stepped as well, so that a joint or body left half destroyed would be touched
      // by the solver and not stay hidden.
      w.box2d.step(kUpdate, 8, 3);
    }
    EXPECT_EQ(car.piece(lamp).body, nullptr);
  }
}

// ---- siren and beam ----

TEST_F(EmergencyTest, TheSirenSoundsAfterAPickUpAndItsBeamSweeps) {
  struct Case {
    int index;
    const char* file;
    float seconds;
    float volume;
    cocos2d::CCPoint light;
  };
  for (const Case& c : {Case{Ambulance::kIndex, "audio/ambulance-siren.ogg", 5.0f, 0.35f, {264.0f, 263.0f}},
                        Case{Police::kIndex, "audio/police-siren.ogg", 2.85f, 0.4f, {250.0f, 170.0f}}}) {
    SCOPED_TRACE(c.file);
    if (!withSprites()) GTEST_SKIP() << harness->error();
    recordSounds();
    VehicleWorld w;
    setLevels(c.index, 1);
    w.world()->SetGravity(b2Vec2(0.0f, 0.0f));
    selectedCarIndex = c.index;
    // Built through createVehicle with the layer, so the beam gets a real sprite on the chassis
    // sprite.
    cars.emplace_back(createVehicle(c.index, &w.physics, layer, nullptr, &stage, cocos2d::CCPoint(0, 50), false));
    w.car = cars.back().get();
    auto& car = *dynamic_cast<PlayerCarEmergency*>(cars.back().get());
    cocos2d::CCSprite* beam = car.light.sprite();
    ASSERT_NE(beam, nullptr);
    EXPECT_EQ(beam->getParent(), car.chassisSprite);
    EXPECT_EQ(beam->getZOrder(), 1);
    EXPECT_EQ(beam->getOpacity(), 200);
    car.update(kUpdate);
    EXPECT_FALSE(beam->isVisible()) << "dark while the siren is off";
    AudioTestSeam::clearRecordedCalls();
    car.toggleSiren();
    int updates = 0;
    // Counts each update made after the siren was switched on, so that its running time can be
    // checked at the end.
    const auto tick = [&] {
      car.update(kUpdate);
      ++updates;
    };
    EXPECT_TRUE(car.siren.on());
    const auto started = vehicle_test::callsOf(AudioCallKind::PlayEffect);
    // The siren starts at the toggle itself, before an update has run, and plays once rather than
    // as a loop.
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].file, c.file);
    EXPECT_FALSE(started[0].loop);
    EXPECT_FLOAT_EQ(started[0].volume, c.volume);
    // The sweep: up at 11.6 a second, flipped and anchored on the right while above 0.
    tick();
    // One update adds 11.6/60, about 0.193. The beam's size follows the phase, so here its scale
    // is about 0.232.
    EXPECT_NEAR(car.light.phase(), 11.6f * kUpdate, 1e-5f);
    EXPECT_TRUE(beam->isVisible());
    EXPECT_TRUE(beam->isFlipX());
    EXPECT_FLOAT_EQ(beam->getAnchorPoint().x, 0.0f);
    EXPECT_NEAR(beam->getScale(), std::fabs(car.light.phase() * 1.2f), 1e-5f);
    EXPECT_FLOAT_EQ(beam->getPositionX(), c.light.x);
    EXPECT_FLOAT_EQ(beam->getPositionY(), c.light.y);
    // Seven updates have now passed. The sixth would carry the phase to 1.16, past the limit of 1,
    // so by now it has to be on its way down.
    for (int i = 0; i < 6; ++i) tick();
    EXPECT_FALSE(car.light.rising()) << "turned at 1";
    while (car.light.phase() > 0.0f) tick();
    // One more update with the phase at or below 0, where the beam is drawn unflipped and anchored
    // at its other side.
    tick();
    EXPECT_FALSE(beam->isFlipX());
    EXPECT_FLOAT_EQ(beam->getAnchorPoint().x, 1.0f);
    // It ends on time, its sound stopped.
    while (car.siren.on() && updates < 1000) tick();
    // Five seconds are 300 updates and 2.85 s are 171. The margin of one and a half updates allows
    // for rounding in the timer.
    EXPECT_NEAR(updates * kUpdate, c.seconds, 1.5f * kUpdate);
    EXPECT_FALSE(car.siren.sound().playing());
    // The beam is put out by the update after the siren has ended, which also sets its phase back
    // to 0 for the next sweep.
    car.update(kUpdate);
    EXPECT_FALSE(beam->isVisible());
    EXPECT_FLOAT_EQ(car.light.phase(), 0.0f);
    cars.clear();
  }
}

TEST_F(EmergencyTest, WithSoundOffTheSirenStillRunsItsTime) {
  soundEnabled = false;
  VehicleWorld w;
  Police& car = floating<Police>(w);
  car.toggleSiren();
  EXPECT_TRUE(car.siren.on());
  EXPECT_FALSE(car.siren.sound().playing());
  // About 169 updates, or 2.82 s, still lie within the police siren's 2.85 s. The four that follow
  // carry it past the end.
  steps(car, static_cast<int>(2.85f * 60.0f) - 2);
  EXPECT_TRUE(car.siren.on());
  steps(car, 4);
  EXPECT_FALSE(car.siren.on());
}

TEST_F(EmergencyTest, TheLowResolutionBeamHangsAtHalfThePoint) {
  if (!withSprites()) GTEST_SKIP() << harness->error();
  displayFacts().resolutionTier = 0;
  VehicleWorld w;
  Ambulance& car = floating<Ambulance>(w);
  car.toggleSiren();
  car.update(kUpdate);
  ASSERT_NE(car.light.sprite(), nullptr);
  // The ambulance's point of 264 by 263 is halved for the low resolution picture, to 132 by 131.5.
  EXPECT_FLOAT_EQ(car.light.sprite()->getPositionX(), 132.0f);
  EXPECT_FLOAT_EQ(car.light.sprite()->getPositionY(), 131.5f);
}

// Mended: the siren's time runs out whether or not the lamp is left, so a
// pause and resume after the lamp broke starts no siren that nothing ends.
TEST_F(EmergencyTest, AfterTheLampBrokeTheSirenStillEndsAndAResumeStartsNone) {
  for (int index : {Police::kIndex, Ambulance::kIndex}) {
    SCOPED_TRACE(index);
    if (!withSprites()) GTEST_SKIP() << harness->error();
    recordSounds();
    VehicleWorld w;
    setLevels(index, 1);
    w.world()->SetGravity(b2Vec2(0.0f, 0.0f));
    selectedCarIndex = index;
    cars.emplace_back(createVehicle(index, &w.physics, layer, nullptr, &stage, cocos2d::CCPoint(0, 50), false));
    w.car = cars.back().get();
    auto& car = *dynamic_cast<PlayerCarEmergency*>(cars.back().get());
    const char* file = car.siren.settings().file;
    car.toggleSiren();
    // The lamp is marked while the siren sounds, so the beam loses its lamp in the middle of a
    // sweep.
    car.piece(index == Police::kIndex ? static_cast<int>(Police::lamp) : static_cast<int>(Ambulance::lamp)).hit = true;
    car.update(kUpdate);  // the lamp breaks off
    car.update(kUpdate);  // the sounding beam sees it gone
    EXPECT_EQ(car.light.sprite(), nullptr) << "the beam went with the lamp";
    // Six seconds are longer than either siren, so the loop ends by the siren's own clock and not
    // by the limit.
    for (int i = 0; i < 6 * 60 && car.siren.on(); ++i) car.update(kUpdate);
    EXPECT_FALSE(car.siren.on());
    EXPECT_FALSE(car.siren.sound().playing());
    // Pause and resume.
    car.stopEngineSound();
    AudioTestSeam::clearRecordedCalls();
    // Starting the engine sound also takes up a siren that is still due. Its time is over here, so
    // its file must not be played.
    car.startEngineSound();
    EXPECT_EQ(plays(file), 0) << "no siren after its time";
    EXPECT_FALSE(car.siren.sound().playing());
    cars.clear();
  }
}

TEST_F(EmergencyTest, AResumeWhileTheSirenIsDueStartsItOnceOrAsALoop) {
  for (const auto& [index, loops] : {std::pair{Ambulance::kIndex, false}, std::pair{Police::kIndex, true}}) {
    SCOPED_TRACE(index);
    recordSounds();
    VehicleWorld w;
    setLevels(index, 1);
    w.world()->SetGravity(b2Vec2(0.0f, 0.0f));
    selectedCarIndex = index;
    cars.emplace_back(createVehicle(index, &w.physics, nullptr, nullptr, &stage, cocos2d::CCPoint(0, 50), false));
    auto& car = *dynamic_cast<PlayerCarEmergency*>(cars.back().get());
    car.toggleSiren();
    // Stopped right after the toggle, so the siren falls silent with nearly all its time left.
    car.stopEngineSound();
    EXPECT_FALSE(car.siren.sound().playing());
    AudioTestSeam::clearRecordedCalls();
    car.startEngineSound();
    const auto started = vehicle_test::callsOf(AudioCallKind::PlayEffect);
    bool found = false;
    for (const auto& call : started) {
      // The engine loop starts again as well, so the siren's call has to be picked out by its
      // file.
      if (call.file != car.siren.settings().file) continue;
      found = true;
      // After a resume the ambulance's siren plays through once, while the police car's runs as a
      // loop.
      EXPECT_EQ(call.loop, loops);
    }
    EXPECT_TRUE(found);
    // The loop ends with the siren's time.
    for (int i = 0; i < 6 * 60; ++i) car.update(kUpdate);
    EXPECT_FALSE(car.siren.sound().playing());
    cars.clear();
  }
}

// ---- engine and tyres ----

TEST_F(EmergencyTest, EngineLoopStartsSilentAtRateSevenTenthsAndMixesWithTheThrottle) {
  struct Case {
    int index;
    const char* file;
    float base, throttle;
  };
  for (const Case& c : {Case{Ambulance::kIndex, "audio/engine-ambulance5.ogg", 0.25f, 0.5f},
                        Case{Police::kIndex, "audio/engine-police.ogg", 0.45f, 0.55f}}) {
    SCOPED_TRACE(c.file);
    recordSounds();
    // Has to be set before the car is built, since the ground kind decides then whether a squeal
    // loop is started.
    stage.terrainKind = 3;  // no squeal loop on this ground
    VehicleWorld w;
    setLevels(c.index, 1);
    w.world()->SetGravity(b2Vec2(0.0f, 0.0f));
    selectedCarIndex = c.index;
    cars.emplace_back(createVehicle(c.index, &w.physics, nullptr, nullptr, &stage, cocos2d::CCPoint(0, 50), false));
    auto& car = *dynamic_cast<PlayerCarEmergency*>(cars.back().get());
    const auto started = vehicle_test::callsOf(AudioCallKind::PlayEffect);
    // One call in all, so the engine loop can be taken as the first entry and the volume checked
    // below can come from no other loop.
    ASSERT_EQ(started.size(), 1u) << "no squeal loop on ground kind 3";
    EXPECT_EQ(started[0].file, c.file);
    EXPECT_TRUE(started[0].loop);
    EXPECT_FLOAT_EQ(started[0].volume, 0.0f);
    const auto rates = vehicle_test::callsOf(AudioCallKind::SetEffectRate);
    ASSERT_FALSE(rates.empty());
    EXPECT_FLOAT_EQ(rates.back().rate, 0.7f);
    car.throttleState = 1;
    // The throttle gets a few updates to move before the one that is measured, and the record is
    // then emptied to hold that update alone.
    steps(car, 3);
    AudioTestSeam::clearRecordedCalls();
    car.update(kUpdate);
    const auto volumes = vehicle_test::callsOf(AudioCallKind::SetEffectVolume);
    ASSERT_EQ(volumes.size(), 1u);
    // Checked against the car's present throttle, whatever it has reached. At a full 1.0 the
    // ambulance comes to 0.75 and the police car to 1.0.
    EXPECT_FLOAT_EQ(volumes[0].volume, c.base + c.throttle * car.throttle);
    const auto rate = vehicle_test::callsOf(AudioCallKind::SetEffectRate);
    // At 3.0 rpm the rate is 0.4 + 0.125 x 2 = 0.65. It is held at 0.5 below 1.8 rpm and at 2.0
    // above 13.8.
    EXPECT_FLOAT_EQ(rate[0].rate, std::clamp(0.4f + 0.125f * (car.rpm - 1.0f), 0.5f, 2.0f));
    cars.clear();
    stage.terrainKind = -1;
  }
}

TEST_F(EmergencyTest, TheSquealFollowsTheBrakeAndTheSpinningPullAway) {
  for (int kind : {1, 2}) {
    SCOPED_TRACE(kind);
    recordSounds();
    stage.terrainKind = kind;
    VehicleWorld w;
    Police& car = floating<Police>(w);
    ASSERT_TRUE(car.squeal.playing());
    // Takes the last volume set so far, so it relies on the squeal being set after the engine
    // within an update. -1 means that no volume was set.
    auto lastVolume = [] {
      const auto volumes = vehicle_test::callsOf(AudioCallKind::SetEffectVolume);
      return volumes.empty() ? -1.0f : volumes.back().volume;
    };
    // Early in the run: silent even when spinning.
    car.rpm = 3.0f;
    car.throttleState = 1;
    // The car hangs in the air, where air frames build up, so the count is put back to 0 to have
    // it treated as on the ground.
    car.airFrames = 0;
    car.update(kUpdate);
    EXPECT_FLOAT_EQ(lastVolume(), 0.0f);
    // Moves the run past its silent start, so the same spinning can now be heard.
    car.runTime = 1.0f;
    // Held brake on the ground: 0.45.
    car.airFrames = 0;
    // The brake leaves a mark that the next update turns into volume. The air count is reset
    // before both calls, since each of them depends on it.
    car.onBrake();
    car.airFrames = 0;
    car.update(kUpdate);
    EXPECT_FLOAT_EQ(lastVolume(), 0.45f);
    // Pulling away, the rear wheel at v: (12 - v) x 0.2 up to 0.45.
    car.rearWheel->SetLinearVelocity(b2Vec2(10.0f, 0.0f));
    car.rpm = 3.0f;
    car.throttleState = 1;
    car.airFrames = 0;
    car.update(kUpdate);
    // Near 10 this gives (12 - 10) x 0.2 = 0.4. That is below the brake's 0.45, so the brake's
    // mark has not outlasted the update that used it.
    const float v = car.rearWheel->GetLinearVelocity().Length();
    EXPECT_NEAR(lastVolume(), std::clamp((12.0f - v) * 0.2f, 0.0f, 0.45f), 1e-4f);
    // Fast, or in the air: silent.
    car.rearWheel->SetLinearVelocity(b2Vec2(13.0f, 0.0f));
    car.rpm = 3.0f;
    car.airFrames = 0;
    car.update(kUpdate);
    // At 13 the term (12 - v) x 0.2 is negative and is held at 0.
    EXPECT_FLOAT_EQ(lastVolume(), 0.0f);
    // The brake in the air asks for nothing.
    car.airFrames = 6;
    car.onBrake();
    // Six air frames count as being off the ground, so this brake leaves no mark.
    EXPECT_FALSE(car.brakeSqueal);
    cars.clear();
  }
  // Other ground: no squeal loop at all.
  stage.terrainKind = 6;
  VehicleWorld w;
  Police& car = floating<Police>(w);
  EXPECT_FALSE(car.squeal.playing());
  stage.terrainKind = -1;
}

TEST_F(EmergencyTest, TheSquealIsRepitchedEveryThirdOfASecond) {
  recordSounds();
  stage.terrainKind = 2;
  VehicleWorld w;
  Police& car = floating<Police>(w);
  car.runTime = 1.0f;
  AudioTestSeam::clearRecordedCalls();
  for (int i = 0; i < 60; ++i) {
    car.airFrames = 0;
    // Set again before each update, because the mark does not last, and the squeal has to sound
    // for the whole second.
    car.brakeSqueal = true;
    car.update(kUpdate);
  }
  int repitches = 0;
  for (const auto& call : vehicle_test::callsOf(AudioCallKind::SetEffectRate)) {
    // The engine loop changes its rate too, so only calls with the squeal's id are counted.
    if (call.id != car.squeal.id()) continue;
    ++repitches;
    EXPECT_GE(call.rate, 0.9f);
    // The pitch is 0.9 plus up to 99 steps of 0.0015, so it lies between 0.9 and 1.0485.
    EXPECT_LE(call.rate, 0.9f + 99 * 0.0015f + 1e-5f);
  }
  // Within one second the 0.3 s interval runs out three times, near 0.3, 0.6 and 0.9.
  EXPECT_EQ(repitches, 3) << "a re-pitch after each 0.3 s";
  stage.terrainKind = -1;
}

// ---- driving ----

TEST_F(EmergencyTest, GasAndBrakeTorquesFollowTheCrewDrive) {
  VehicleWorld w;
  Police& car = floating<Police>(w);
  const float s = car.motorSpeed;
  car.airFrames = 0;
  car.boost = 0.0f;
  car.onGas();
  // With no charge the rear gets 0.5 x 20 x 0.25 = 2.5 and the front twice that, 5.0.
  EXPECT_FLOAT_EQ(car.rearJoint->GetMaxMotorTorque(), 0.5f * 20.0f * 0.25f);
  EXPECT_FLOAT_EQ(car.frontJoint->GetMaxMotorTorque(), 0.5f * 20.0f * 0.5f);
  car.airFrames = 1;
  car.onGas();
  // One frame off the ground leaves a quarter of the front's torque, 1.25.
  EXPECT_FLOAT_EQ(car.frontJoint->GetMaxMotorTorque(), 0.25f * 0.5f * 20.0f * 0.5f);
  car.airFrames = 0;
  car.chassisBody->SetLinearVelocity(b2Vec2(3.0f, 0.0f));
  car.onBrake();
  // At a speed of 3 the brake holds with the full motor torque of 20, and on the ground it also
  // asks for the squeal.
  EXPECT_FLOAT_EQ(car.rearJoint->GetMaxMotorTorque(), 20.0f);
  EXPECT_TRUE(car.brakeSqueal);
  car.chassisBody->SetLinearVelocity(b2Vec2(1.0f, 0.0f));
  // Half a unit below the top reverse speed, so both wheels are in the range where their torque
  // tapers off.
  car.rearWheel->SetAngularVelocity(s - 0.5f);
  car.frontWheel->SetAngularVelocity(s - 0.5f);
  car.onBrake();
  // The rear tapers in a straight line, 0.5 x 20 x 0.5 x 0.3 = 1.5. The front tapers by the power
  // 4.05, which leaves about 0.30.
  EXPECT_FLOAT_EQ(car.rearJoint->GetMaxMotorTorque(), 0.5f * 20.0f * 0.5f * 0.3f);
  EXPECT_NEAR(car.frontJoint->GetMaxMotorTorque(), 0.5f * 20.0f * std::pow(0.5, 4.05) * 0.5f, 1e-6f);
  EXPECT_EQ(car.throttleState, 1);
}

TEST_F(EmergencyTest, EachDrivesThirtySecondsAtEveryFrameRateSeated) {
  for (int index : {Ambulance::kIndex, Police::kIndex}) {
    for (double fps : {30.0, 60.0, 144.0}) {
      SCOPED_TRACE(testing::Message() << index << " at " << fps);
      VehicleWorld w;
      // The ground follows the stage's own heights from -40 to 2500, so the car drives over real
      // slopes with the friction the stage gives at 0.
      w.addGround([this](float x) { return stage.getHeight(x); }, -40.0f, 2500.0f, 0.5f, stage.getGroundFriction(0));
      setLevels(index, 1);
      PlayerCar& car = index == Ambulance::kIndex ? static_cast<PlayerCar&>(make<Ambulance>(w, 0.0f, stage.getHeight(0)))
                                                  : static_cast<PlayerCar&>(make<Police>(w, 0.0f, stage.getHeight(0)));
      // Thirty seconds whatever the rate: 900, 1800 or 4320 frames. The checks inside stop at the
      // first bad frame, which is then the one reported.
      for (int frame = 0; frame < static_cast<int>(30 * fps); ++frame) {
        // The pedal is chosen afresh for each frame to keep the car level, so the test covers
        // steady driving and not stunts.
        w.drive(vehicle_test::levellingPedal(car, stage), 1.0 / fps, fps);
        ASSERT_TRUE(std::isfinite(car.chassisBody->GetPosition().x));
        ASSERT_FALSE(car.isCrashed()) << "frame " << frame;
      }
      EXPECT_GT(car.chassisBody->GetPosition().x, 100.0f);
      // The head has to stay within 3.0 of the chassis, which would fail if the driver had been
      // thrown out along the way.
      EXPECT_LT((car.headBody->GetPosition() - car.chassisBody->GetPosition()).Length(), 3.0f) << "seated";
      cars.clear();
    }
  }
}

}  // namespace
