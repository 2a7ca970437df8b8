// The kiddie train's carriages and passengers: bodies, joints and variants
// (tier 0 without arms), coupling wear at the rear-most coupling only and
// the detach, the achievement for the last one, what a detached carriage no
// longer counts for, the removal of one left far behind (its sprites let go
// of their bodies first), the goodbye of joints, and one neck break per
// struck child.
#include <b2compat/b2compat.h>

#include <algorithm>
#include <cmath>

#include "audio/AudioTestSeam.h"
#include "audio_calls.h"
#include "foundation/AssetVariant.h"
#include "foundation/PhysicsSprite.h"
#include "gameplay/Achievement.h"
#include "gameplay/AchievementChecks.h"
#include "special_test_support.h"
#include "special_vehicles_support.h"
#include "sprite_layer_fixture.h"
#include "support/run_achievements.h"
#include "train_test_support.h"
#include "vehicles/core/TrainCarriages.h"

using CocosDenshion::AudioCallKind;
using CocosDenshion::AudioTestSeam;
using train_test::TrainFixture;
using vehicle_test::VehicleWorld;
using vehicle_test::callsOf;
using vehicle_test::jointOfType;

namespace {

// Radians in one degree, pi / 180: the tests give their bends in degrees, while Box2D takes
// radians.
constexpr float kDegree = 0.017453292f;

TEST_F(TrainFixture, TwoCarriagesOfTwoChildrenEachCoupledInARow) {
  PlayerCarTrain& car = build(vw, stage);
  ASSERT_EQ(car.carriages.size(), 2u);
  ASSERT_EQ(car.passengers.size(), 4u);
  // All heights below are counted up from this value, so a carriage centre is expected at 3.5 +
  // 0.85 = 4.35 and its wheels at 3.6.
  const float p = 3.5f;  // p.y for a spawn at the origin
  const int variants[2][2] = {{0, 1}, {2, 3}};
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const TrainCarriage& c = *car.carriages[i];
    // The first carriage stands at -4.2 and the second at -8.2, so the train trails off towards
    // negative x, and index 1 is the rear-most.
    const float cx = -4.2f - 4.0f * static_cast<float>(i);
    EXPECT_NEAR(c.body->GetPosition().x, cx, 1e-5f);
    EXPECT_NEAR(c.body->GetPosition().y, p + 0.85f, 1e-5f);
    // Box2D's mass is density times area, here 0.4 * 2.8 * 0.8 = 0.896. The next check puts the
    // centre of mass at the body's own origin.
    EXPECT_NEAR(c.body->GetMass(), 0.4f * 2.8f * 0.8f, 1e-5f);
    EXPECT_NEAR(c.body->GetLocalCenter().Length(), 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(c.body->GetAngularDamping(), 3.0f);
    EXPECT_TRUE(c.body->IsBullet());
    const b2Filter body = c.body->GetFixtureList()->GetFilterData();
    EXPECT_EQ(body.categoryBits, 0x808);
    // With group 0, Box2D lets two fixtures collide only if each one's mask holds a category bit
    // of the other. A coupled carriage has 0x8 in its category and 0x800 added to its mask;
    // detaching takes both additions away.
    EXPECT_EQ(body.maskBits, car.getChassisMask() | 0x800);
    EXPECT_EQ(body.groupIndex, 0);
    EXPECT_NEAR(c.rearWheel->GetPosition().x, cx - 0.8f, 1e-5f);
    EXPECT_NEAR(c.frontWheel->GetPosition().x, cx + 0.8f, 1e-5f);
    for (b2Body* wheel : {c.rearWheel, c.frontWheel}) {
      EXPECT_NEAR(wheel->GetPosition().y, p + 0.1f, 1e-5f);
      EXPECT_NEAR(wheel->GetMass(), 0.5f * b2_pi * 0.45f * 0.45f, 1e-5f);
      EXPECT_EQ(wheel->GetFixtureList()->GetFilterData().categoryBits, 0x808);
      EXPECT_EQ(wheel->GetFixtureList()->GetFilterData().maskBits, car.getWheelMask());
      EXPECT_FLOAT_EQ(wheel->GetFixtureList()->GetFriction(), car.tuning.wheelFriction);
    }
    for (b2WheelJoint* joint : {c.rearJoint, c.frontJoint}) {
      // The carriages are pulled along and not driven: the torque limit of 500 is set, but a joint
      // with its motor disabled applies none of it.
      EXPECT_FALSE(joint->IsMotorEnabled());
      EXPECT_FLOAT_EQ(joint->GetMaxMotorTorque(), 500.0f);
      EXPECT_FLOAT_EQ(b2compat::springFrequency(joint), 5.0f);
      EXPECT_NEAR(b2compat::springDampingRatio(joint), 0.5f * car.tuning.springDamping, 1e-6f);
    }
    // The first carriage hangs on the locomotive and the second on the first, so the couplings
    // form a chain and losing one cuts off whatever is behind it.
    b2Body* ahead = i == 0 ? car.chassisBody : car.carriages[0]->body;
    EXPECT_EQ(c.ahead, ahead);
    ASSERT_EQ(c.coupling, jointOfType(c.body, ahead, e_revoluteJoint));
    EXPECT_EQ(c.coupling->GetBodyA(), c.body);
    EXPECT_TRUE(c.coupling->IsLimitEnabled());
    // 1.308997 is 75 degrees either way. A bend counts as hard from 74, so a coupling can wear
    // just before the joint reaches its stop.
    EXPECT_NEAR(c.coupling->GetLowerLimit(), -1.308997f, 1e-6f);
    EXPECT_NEAR(c.coupling->GetUpperLimit(), 1.308997f, 1e-6f);
    // The pivot lies 2.1 ahead of the carriage's own centre: -4.2 + 2.1 = -2.1 for the first and
    // -8.2 + 2.1 = -6.1 for the second.
    EXPECT_NEAR(c.coupling->GetAnchorA().x, -2.1f - 4.0f * static_cast<float>(i), 1e-5f);
    EXPECT_NEAR(c.coupling->GetAnchorA().y, p + 0.4f, 1e-5f);
    EXPECT_FALSE(c.coupling->GetCollideConnected());
    EXPECT_FLOAT_EQ(c.strength, 25.0f);
    EXPECT_EQ(c.wearStage, 0);
    EXPECT_FALSE(c.burns);  // CountrySide does not burn
    ASSERT_EQ(c.passengers.size(), 2u);
    // The child in front comes first in the list: for the first carriage the seats are at -3.78
    // and -4.8.
    const float seats[2] = {cx + 0.42f, cx - 0.6f};
    for (std::size_t k = 0; k < 2; ++k) {
      SCOPED_TRACE(k);
      const TrainPassenger& kid = *c.passengers[k];
      EXPECT_EQ(kid.variant, variants[i][k]);
      const PassengerRecord& r = *kid.record;
      EXPECT_NEAR(r.torsoBody->GetPosition().x, seats[k], 1e-5f);
      EXPECT_NEAR(r.torsoBody->GetPosition().y, p + 0.7f + 0.3f, 1e-5f);
      EXPECT_NEAR(r.headBody->GetPosition().y, p + 0.7f + 0.9f, 1e-5f);
      EXPECT_NEAR(r.torsoBody->GetAngle(), 3.14159f, 1e-6f);
      EXPECT_NEAR(r.torsoBody->GetMass(), 0.01f * 0.36f, 1e-7f);
      EXPECT_NEAR(r.headBody->GetMass(), 0.01f * b2_pi * 0.33f * 0.33f, 1e-7f);
      EXPECT_FALSE(r.headBody->IsBullet());
      EXPECT_EQ(r.headBody->GetFixtureList()->GetFilterData().categoryBits, 0x20);
      EXPECT_EQ(r.headBody->GetFixtureList()->GetFilterData().maskBits, 0x9C6);
      EXPECT_EQ(kid.seatJoint->GetBodyA(), c.body);
      // The torso is built turned by half a turn. With that turn as the reference angle the seat
      // joint reads 0 at the start, so its limits of 0.3 lie evenly about the seated pose.
      EXPECT_NEAR(kid.seatJoint->GetReferenceAngle(), 3.14159f, 1e-6f);
      for (b2RevoluteJoint* hinge : {kid.seatJoint, r.neckJoint}) {
        EXPECT_NEAR(hinge->GetLowerLimit(), -0.3f, 1e-6f);
        EXPECT_NEAR(hinge->GetUpperLimit(), 0.3f, 1e-6f);
      }
      EXPECT_FLOAT_EQ(b2compat::springFrequency(r.torsoSpring), 10.1f);
      // The head's spring is softer than the torso's, 10.1 / 1.25 = 8.08.
      EXPECT_FLOAT_EQ(b2compat::springFrequency(r.headSpring), 10.1f / 1.25f);
      EXPECT_FLOAT_EQ(b2compat::springDampingRatio(r.headSpring), 8.0f);
      ASSERT_NE(kid.upperArm, nullptr);
      EXPECT_NEAR(kid.upperArm->GetAngle(), 0.1745329f, 1e-6f);
      EXPECT_NEAR(kid.forearm->GetAngle(), 1.919862f, 1e-6f);
      EXPECT_EQ(kid.upperArm->GetFixtureList()->GetFilterData().maskBits, car.getRiderMask());
      // In degrees the shoulder may turn from -150 to 5 and the elbow from 50 to 100. The arm
      // starts with the upper part at 10 and the forearm at 110, which is 100 between them.
      EXPECT_NEAR(kid.shoulder->GetLowerLimit(), -2.617994f, 1e-6f);
      EXPECT_NEAR(kid.shoulder->GetUpperLimit(), 0.08726646f, 1e-6f);
      EXPECT_NEAR(kid.elbow->GetLowerLimit(), 0.8726646f, 1e-6f);
      EXPECT_NEAR(kid.elbow->GetUpperLimit(), 1.745329f, 1e-6f);
    }
  }
  // Locomotive and both coupled carriages.
  float mass = car.chassisBody->GetMass() + car.rearWheel->GetMass() + car.frontWheel->GetMass();
  for (const auto& c : car.carriages) mass += c->body->GetMass() + c->rearWheel->GetMass() + c->frontWheel->GetMass();
  // The children are left out of the total on purpose of this sum: one torso alone weighs 0.0036,
  // well over the tolerance of 0.0001, so counting them would fail here.
  EXPECT_NEAR(car.getTotalMass(), mass, 1e-4f);
}

TEST_F(TrainFixture, AtTierZeroTheChildrenHaveNoArms) {
  const DisplayFacts saved = displayFacts();
  // The tier must be lowered before the build, which decides on the arms. It is put back before
  // the first check, so that a failing check cannot leave the low tier to later tests.
  displayFacts().resolutionTier = 0;
  PlayerCarTrain& car = build(vw, stage);
  displayFacts() = saved;
  EXPECT_TRUE(car.lowResolution);
  for (const auto& kid : car.passengers) {
    EXPECT_EQ(kid->upperArm, nullptr);
    EXPECT_EQ(kid->forearm, nullptr);
    // Only the torso and the head remain; a child with arms has four bodies.
    EXPECT_EQ(kid->bodies().size(), 2u);
  }
}

TEST_F(TrainFixture, OnABurningStageEachCarriageCarriesItsBurnArrays) {
  // The stage has to be marked as hot before the train is built, since nothing after the build in
  // this test fills the arrays.
  stage.hotGround = true;
  PlayerCarTrain& car = build(vw, stage);
  for (const auto& c : car.carriages) {
    ASSERT_TRUE(c->burns);
    EXPECT_FLOAT_EQ(c->fireOffsets[0].x, -0.8f);
    EXPECT_FLOAT_EQ(c->fireOffsets[4].x, 0.65f);
    EXPECT_FLOAT_EQ(c->fireStrengths[2], 0.8f);
    EXPECT_FLOAT_EQ(c->fireMaxAlphas[0], 0.2f);
  }
}

// Bends the carriage against the body ahead and sets both spins.
void bend(TrainCarriage& c, float degrees, float aheadSpin, float ownSpin) {
  // Only the angle changes; the position stays and no step runs, so the joint does not pull the
  // body back. The angle is taken from the body ahead at the time of the call, so when both
  // couplings are to be bent the front one must come first.
  c.body->SetTransform(c.body->GetPosition(), c.ahead->GetAngle() + degrees * kDegree);
  c.ahead->SetAngularVelocity(aheadSpin);
  c.body->SetAngularVelocity(ownSpin);
}

TEST_F(TrainFixture, OnlyTheRearMostCouplingWearsOncePerHardBendThenLetsGo) {
  PlayerCarTrain& car = build(vw, stage);
  TrainCarriage& front = *car.carriages[0];
  TrainCarriage& rear = *car.carriages[1];
  // The front coupling never wears while the rear one holds.
  bend(front, 80.0f, 0.0f, 9.0f);
  bend(rear, 80.0f, 0.0f, 3.0f);
  car.checkCouplings();
  EXPECT_FLOAT_EQ(front.strength, 25.0f);
  // A hard bend takes the difference between the two spins off the strength. The body ahead is at
  // rest, so the carriage's own spin is the whole loss: 25 - 3 = 22.
  EXPECT_FLOAT_EQ(rear.strength, 22.0f);
  EXPECT_TRUE(rear.bent);
  EXPECT_EQ(rear.wearStage, 0);
  // The same bend counts once; back under 74 degrees it may count again.
  car.checkCouplings();
  EXPECT_FLOAT_EQ(rear.strength, 22.0f);
  bend(rear, 73.9f, 0.0f, 0.0f);
  // 73.9 degrees is just under the line. The check only clears the mark here and takes nothing
  // off.
  car.checkCouplings();
  EXPECT_FALSE(rear.bent);
  // The bend counts from the bodies' continuous angles, not one turn's.
  rear.body->SetTransform(rear.body->GetPosition(), rear.ahead->GetAngle() + 2.0f * b2_pi);
  // The carriage is now a full turn away from the body ahead, which reads as 360 degrees and not
  // as 0. Both spins are 0 from the last bend, so the loss is 0 and only the mark shows that the
  // bend was counted.
  car.checkCouplings();
  EXPECT_FLOAT_EQ(rear.strength, 22.0f - 0.0f);
  EXPECT_TRUE(rear.bent);
  bend(rear, 0.0f, 0.0f, 0.0f);
  car.checkCouplings();
  struct Step {
    float spin;
    float strength;
    int stage;
  };
  for (const Step s : {Step{6.0f, 16.0f, 1}, Step{8.0f, 8.0f, 2}}) {
    // The bend goes the other way this time, as its size matters and not its sign. The strength
    // falls 22 - 6 = 16 for stage 1, then 16 - 8 = 8 for stage 2.
    bend(rear, -80.0f, 0.0f, s.spin);
    car.checkCouplings();
    EXPECT_FLOAT_EQ(rear.strength, s.strength);
    EXPECT_EQ(rear.wearStage, s.stage);
    EXPECT_TRUE(rear.coupled());
    // Straightening and checking again clears the mark; without it the next hard bend would be
    // taken for the same one and cost nothing.
    bend(rear, 0.0f, 0.0f, 0.0f);
    car.checkCouplings();
  }
  bend(rear, 80.0f, 0.0f, 8.0f);
  car.checkCouplings();
  // 8 - 8 = 0, so a coupling lets go on reaching zero and need not fall below it.
  EXPECT_FALSE(rear.coupled());
  EXPECT_EQ(car.attachedCarriages, 1);
  EXPECT_TRUE(car.carriages[0]->coupled());
  // Now the front coupling is the rear-most and wears.
  bend(front, 80.0f, 0.0f, 9.0f);
  car.checkCouplings();
  // The front carriage has stood at 80 degrees since the first bend. A single loss, 25 - 9 = 16,
  // shows that this bend was neither charged nor marked while the rear coupling held.
  EXPECT_FLOAT_EQ(front.strength, 16.0f);
}

TEST_F(TrainFixture, DetachingGivesTheCarriageAndItsChildrenTheLooseFilters) {
  PlayerCarTrain& car = build(vw, stage);
  TrainCarriage& rear = *car.carriages[1];
  b2RevoluteJoint* const coupling = rear.coupling;
  const int joints = vw.world()->GetJointCount();
  car.detachCarriage(rear);
  EXPECT_EQ(vw.world()->GetJointCount(), joints - 1);
  // This searches the joints themselves, so it proves that the coupling has left the world and not
  // merely that the carriage dropped its pointer.
  EXPECT_EQ(jointOfType(rear.body, rear.ahead, e_revoluteJoint), nullptr);
  EXPECT_EQ(rear.coupling, nullptr);
  (void)coupling;
  for (b2Body* body : {rear.body, rear.frontWheel, rear.rearWheel}) {
    const b2Filter f = body->GetFixtureList()->GetFilterData();
    // The category loses its 0x8 bit, and the mask is now the plain chassis mask. The wheels get
    // the same mask as the body, where before they had the wheel mask.
    EXPECT_EQ(f.categoryBits, 0x800);
    EXPECT_EQ(f.maskBits, car.getChassisMask());
    EXPECT_EQ(f.groupIndex, 0);
  }
  for (const TrainPassenger* kid : rear.passengers)
    for (b2Body* body : kid->bodies()) {
      // The children change too, from category 0x20 to the 0x800 of the loose carriage they sit
      // in.
      EXPECT_EQ(body->GetFixtureList()->GetFilterData().categoryBits, 0x800);
      EXPECT_EQ(body->GetFixtureList()->GetFilterData().maskBits, car.getRiderMask());
    }
  // It keeps its wheels, wheel joints and children.
  EXPECT_NE(rear.rearJoint, nullptr);
  EXPECT_NE(rear.passengers[0]->record->neckJoint, nullptr);
}

TEST_F(TrainFixture, ADetachedCarriageLeavesTheAirTestTheMassAndTheCentreForce) {
  PlayerCarTrain& car = build(vw, stage);
  TrainCarriage& rear = *car.carriages[1];
  const float coupledMass = car.getTotalMass();
  // The contact count is set by hand because no step has run to make real contacts. One carriage
  // on the ground is enough for the air test to fail.
  rear.rearContacts = 64;
  EXPECT_FALSE(car.carriagesAirborne());
  car.detachCarriage(rear);
  EXPECT_TRUE(car.carriagesAirborne());  // its ground contact no longer counts
  EXPECT_NEAR(car.getTotalMass(),
              coupledMass - rear.body->GetMass() - rear.frontWheel->GetMass() - rear.rearWheel->GetMass(), 1e-4f);
  // A trap's force goes in halves to the locomotive and the coupled carriage.
  vw.world()->SetGravity(b2Vec2(0.0f, 0.0f));
  // With no gravity and the train at rest, whatever momentum exists after the step comes from the
  // applied force alone.
  special_test::setCarVelocity(vw.world(), car, b2Vec2(0.0f, 0.0f));
  car.applyCentreForce(b2Vec2(0.0f, 600.0f));
  vw.box2d.step(train_test::kTrainStep, 8, 3);
  const b2Vec2 rearMomentum = rear.body->GetMass() * rear.body->GetLinearVelocity();
  // The detached carriage has no joint to the train left, so it can neither receive a share nor be
  // dragged along by the others.
  EXPECT_NEAR(rearMomentum.y, 0.0f, 1e-3f);
  // Joint impulses come in equal and opposite pairs and cancel in the sum over all bodies. What is
  // left is the full force times one step, however the joints pass the halves around.
  EXPECT_NEAR(vehicle_test::totalMomentum(vw.world()).y, 600.0f * train_test::kTrainStep, 1e-2f);
}

TEST_F(TrainFixture, TheAchievementUnlocksOnceWhenTheLastCarriageGoes) {
  // The achievements have to be built before one can be looked up by its index.
  buildAchievements();
  test_support::RunAchievementReports reports;
  Achievement* record = getAchievement(61);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->id, "DETACH_ALL_CARRIAGES");
  PlayerCarTrain& car = build(vw, stage);
  car.detachCarriage(*car.carriages[1]);
  EXPECT_FALSE(record->unlocked);
  car.detachCarriage(*car.carriages[0]);
  EXPECT_TRUE(record->unlocked);
  EXPECT_EQ(car.attachedCarriages, 0);
  // This carriage is already loose, so a second detach must leave the count at 0 and not take it
  // to -1.
  car.detachCarriage(*car.carriages[0]);  // never below none
  EXPECT_EQ(car.attachedCarriages, 0);
}

TEST_F(TrainFixture, ACarriageFarBehindIsRemovedAndNoLongerAnswered) {
  PlayerCarTrain& car = build(vw, stage);
  TrainCarriage& rear = *car.carriages[1];
  // The bodies are listed from front to back, with the rear carriage last.
  EXPECT_EQ(trainCarriageBodies(&car), (std::vector<b2Body*>{car.carriages[0]->body, rear.body}));
  car.detachCarriage(rear);
  const int bodies = vw.world()->GetBodyCount();
  // 45 behind the locomotive's centre stays; further goes.
  const float x = car.chassisBody->GetWorldCenter().x - 45.0f - rear.body->GetLocalCenter().x;
  // At angle 0 the centre of mass is the position plus the local centre, so x puts it exactly 45
  // behind. Adding 0.01 gives 44.99 and the carriage stays; taking 0.1 off below gives 45.1 and it
  // goes.
  rear.body->SetTransform(b2Vec2(x + 0.01f, rear.body->GetPosition().y), 0.0f);
  car.update(train_test::kTrainStep);
  ASSERT_NE(rear.body, nullptr);
  rear.body->SetTransform(b2Vec2(x - 0.1f, rear.body->GetPosition().y), 0.0f);
  car.update(train_test::kTrainStep);
  EXPECT_EQ(rear.body, nullptr);
  EXPECT_EQ(rear.frontWheel, nullptr);
  EXPECT_EQ(rear.rearJoint, nullptr);
  // Carriage, two wheels and two children of four bodies each.
  EXPECT_EQ(vw.world()->GetBodyCount(), bodies - 3 - 2 * 4);
  for (const TrainPassenger* kid : rear.passengers) {
    EXPECT_TRUE(kid->bodies().empty());
    // The child's record outlives its bodies, so its pointers have to be cleared or later updates
    // would follow them into freed memory.
    EXPECT_EQ(kid->record->neckJoint, nullptr);
    EXPECT_EQ(kid->seatJoint, nullptr);
  }
  EXPECT_EQ(trainCarriageBodies(&car), (std::vector<b2Body*>{car.carriages[0]->body}));
  EXPECT_EQ(car.carriages.size(), 2u);  // the record stays
  // Stepping on with the rest is clean; contacts on the gone bodies change nothing.
  for (int i = 0; i < 30; ++i) vw.drive(vehicle_test::Pedal::gas, 1.0 / 60.0);
  EXPECT_TRUE(std::isfinite(car.chassisBody->GetPosition().x));
}

TEST_F(TrainFixture, AJointTakenWithADestroyedBodyIsForgotten) {
  PlayerCarTrain& car = build(vw, stage);
  TrainCarriage& front = *car.carriages[0];
  TrainCarriage& rear = *car.carriages[1];
  // The front carriage's body goes by other means: the rear coupling goes with it.
  vw.physics.destroyBody(front.body);
  // Box2D announces the lost joints but not the body itself, so the test clears this pointer by
  // hand.
  front.body = nullptr;
  EXPECT_EQ(rear.coupling, nullptr);
  EXPECT_EQ(front.rearJoint, nullptr);
  EXPECT_EQ(front.coupling, nullptr);
  EXPECT_EQ(front.passengers[0]->seatJoint, nullptr);
  // An update right afterwards would read freed joints if a pointer to one had been kept.
  car.update(train_test::kTrainStep);
  EXPECT_TRUE(std::isfinite(car.chassisBody->GetPosition().x));
}

TEST_F(TrainFixture, AStruckChildsNeckBreaksOnceWithOneCrackAndTheRunGoesOn) {
  soundEnabled = true;
  AudioTestSeam::startRecording();
  PlayerCarTrain& car = build(vw, stage);
  // Drops the sounds made while building, so that only those of the contacts are counted.
  AudioTestSeam::clearRecordedCalls();
  TrainPassenger& kid = *car.passengers[2];
  PassengerRecord& r = *kid.record;
  vehicle_test::Ground ground;
  // Head and torso touch in the same step.
  car.onContact(&ground, r.headBody, nullptr);
  car.onContact(&ground, r.torsoBody, nullptr);
  // Both contacts are in before this one update, and together they must give one break and one
  // crack.
  car.update(train_test::kTrainStep);
  int cracks = 0;
  for (const auto& call : callsOf(AudioCallKind::PlayEffect)) cracks += call.file == "audio/crack.ogg" ? 1 : 0;
  EXPECT_EQ(cracks, 1);
  EXPECT_EQ(r.headSpring, nullptr);
  EXPECT_EQ(r.torsoSpring, nullptr);
  ASSERT_NE(r.neckJoint, nullptr);
  // The joint stays but its limits widen from about 17 degrees either way to -70 and 60, so with
  // both springs gone the head lolls and does not come off.
  EXPECT_NEAR(r.neckJoint->GetLowerLimit(), -1.22173f, 1e-5f);
  EXPECT_NEAR(r.neckJoint->GetUpperLimit(), 1.047198f, 1e-5f);
  EXPECT_NE(kid.seatJoint, nullptr);  // still seated
  // A child's broken neck must not end the run or count as a blow to the driver's head.
  EXPECT_FALSE(car.crashed);
  EXPECT_FALSE(car.headHit);
  // The other children are untouched; later contacts change nothing.
  EXPECT_NE(car.passengers[3]->record->headSpring, nullptr);
  AudioTestSeam::clearRecordedCalls();
  car.onContact(&ground, r.headBody, nullptr);
  car.update(train_test::kTrainStep);
  EXPECT_TRUE(callsOf(AudioCallKind::PlayEffect).empty());
  AudioTestSeam::stopRecording();
}

// ---- drawn ----

class TrainSpritesTest : public vehicle_test::SpriteLayerFixture {};

TEST_F(TrainSpritesTest, EveryCarriageHasItsSpritesAndItsChildrenTheirVariant) {
  PlayerCarTrain& car = build<PlayerCarTrain>(PlayerCarTrain::kIndex);
  ASSERT_NE(car.chassisSprite, nullptr);
  ASSERT_NE(car.steeringWheel, nullptr);
  EXPECT_EQ(car.steeringWheel->getParent(), car.chassisSprite);
  // A child with a negative z order is drawn before its parent, so the steering wheel appears
  // behind the chassis picture.
  EXPECT_EQ(car.steeringWheel->getZOrder(), -1);
  EXPECT_FLOAT_EQ(car.steeringWheel->getPositionX(), 156.0f);
  ASSERT_NE(car.smoke, nullptr);
  for (std::size_t i = 0; i < car.carriages.size(); ++i) {
    SCOPED_TRACE(i);
    const TrainCarriage& c = *car.carriages[i];
    ASSERT_NE(c.sprite, nullptr);
    ASSERT_EQ(c.sprites.size(), 4u);
    EXPECT_EQ(c.sprites[0], c.frontCoupling);
    EXPECT_EQ(c.sprites[3], c.sprite);
    EXPECT_EQ(c.frontCoupling->getParent(), c.sprite);
    // A coupling is drawn in two pieces: one on the carriage's own sprite, the other on the sprite
    // of whatever it hangs on, so each piece turns with its own vehicle.
    EXPECT_EQ(c.rearCoupling->getParent(), i == 0 ? static_cast<cocos2d::CCNode*>(car.chassisSprite)
                                                  : static_cast<cocos2d::CCNode*>(car.carriages[0]->sprite));
    EXPECT_FLOAT_EQ(c.rearCoupling->getPositionX(), i == 0 ? 40.0f : 20.0f);
    EXPECT_FLOAT_EQ(c.frontCoupling->getPositionX(), 240.0f);
    EXPECT_FLOAT_EQ(c.frontCoupling->getScale(), 0.9f);
    for (const TrainPassenger* kid : c.passengers) EXPECT_EQ(kid->sprites.size(), 4u);
  }
}

TEST_F(TrainSpritesTest, TheCouplingPictureFollowsTheWear) {
  PlayerCarTrain& car = build<PlayerCarTrain>(PlayerCarTrain::kIndex);
  TrainCarriage& rear = *car.carriages[1];
  const auto texture = [](const char* name) {
    // The texture cache hands out the same object for the same path, so comparing pointers is
    // enough to tell which picture is shown.
    return cocos2d::CCTextureCache::sharedTextureCache()->addImage(resolveTextureFile(name).c_str());
  };
  EXPECT_EQ(rear.frontCoupling->getTexture(), texture("car-train-joint1"));
  for (auto [spin, picture] : {std::pair{10.0f, "car-train-joint2"}, std::pair{8.0f, "car-train-joint3"}}) {
    // The strength falls 25 - 10 = 15 for the second picture and 15 - 8 = 7 for the third.
    bend(rear, 80.0f, 0.0f, spin);
    car.checkCouplings();
    EXPECT_EQ(rear.frontCoupling->getTexture(), texture(picture)) << picture;
    EXPECT_EQ(rear.rearCoupling->getTexture(), texture(picture)) << picture;
    bend(rear, 0.0f, 0.0f, 0.0f);
    car.checkCouplings();
  }
  // 7 - 8 is below zero, so the coupling lets go and both of its pieces are hidden.
  bend(rear, 80.0f, 0.0f, 8.0f);
  car.checkCouplings();
  EXPECT_FALSE(rear.coupled());
  EXPECT_FALSE(rear.frontCoupling->isVisible());
  EXPECT_FALSE(rear.rearCoupling->isVisible());
  EXPECT_EQ(rear.sprite->getZOrder(), -2);
  EXPECT_EQ(rear.passengers[0]->sprites[0]->getZOrder(), -2);
}

TEST_F(TrainSpritesTest, RemovingACarriageLetsItsSpritesGoOfTheBodiesBeforeTheyAreDestroyed) {
  PlayerCarTrain& car = build<PlayerCarTrain>(PlayerCarTrain::kIndex);
  TrainCarriage& rear = *car.carriages[1];
  // The sprites are gathered before the removal, so the checks below do not depend on what the
  // carriage still holds afterwards.
  std::vector<PhysicsSprite*> drawn{rear.sprite, rear.frontTire, rear.rearTire};
  for (const TrainPassenger* kid : rear.passengers) drawn.insert(drawn.end(), kid->sprites.begin(), kid->sprites.end());
  car.detachCarriage(rear);
  car.removeCarriage(rear);
  for (PhysicsSprite* sprite : drawn) {
    EXPECT_EQ(sprite->body, nullptr);  // no sprite reads a freed body
    EXPECT_FALSE(sprite->isVisible());
  }
  for (int i = 0; i < 10; ++i) vw.step();
  // Drawing the layer reads no freed body either.
  harness->scene()->addChild(layer);
  // The layer joins the scene only now, so this frame is the first to visit the sprites after
  // their bodies are gone.
  harness->drawFrame();
  layer->removeFromParent();
}

}  // namespace
