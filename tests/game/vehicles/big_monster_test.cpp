// The big monster: tuning by engine, stability, roll cage and fuel, the
// tilted wheel axes and the struts that slide along them, the ground
// downforce, the brake, and the cage's two dents and its break-off.
#include <algorithm>
#include <cmath>

#include "audio/AudioTestSeam.h"
#include "foundation/AssetVariant.h"
#include "foundation/QZSprite.h"
#include "roof_cage_support.h"
#include "vehicles/cars/PlayerCarBigMonster.h"

using CocosDenshion::AudioCall;
using CocosDenshion::AudioCallKind;
using CocosDenshion::AudioTestSeam;
using roof_cage_test::plays;
using roof_cage_test::RoofCageTest;
using roof_cage_test::tuned;
using vehicle_test::VehicleWorld;

namespace {

constexpr int kMonster = PlayerCarBigMonster::kIndex;
constexpr float kStep = 1.0f / 60.0f;

class BigMonsterTest : public RoofCageTest {
 protected:
  // Unlike the ambulance's helper this sets no upgrade levels, so a test that depends on them sets
  // them before calling it.
  PlayerCarBigMonster& floating(VehicleWorld& w) { return floatingCar<PlayerCarBigMonster>(w); }
};

TEST_F(BigMonsterTest, TuningAtTheFirstAndTheTopLevels) {
  struct Case {
    int level;  // every upgrade; -1 the top
    int engine, stability, cage, fuel;
  };
  // Level 1 and the top differ per upgrade, so the expected levels are listed one by one. For the
  // cage this gives 25 and 250 points of health.
  for (const Case& c : {Case{1, 1, 1, 1, 1}, Case{-1, 16, 18, 10, 25}}) {
    setLevels(kMonster, c.level);
    VehicleWorld w;
    PlayerCarBigMonster& car = make<PlayerCarBigMonster>(w);
    SCOPED_TRACE(c.level);
    EXPECT_FLOAT_EQ(car.motorSpeed, tuned(10.0f, 1.04f, c.engine));
    // The turbo grows from one level below the engine's, so engine level 1 gives the plain 1.5 and
    // level 16 gives 1.5 * 1.1^15, about 6.27.
    EXPECT_FLOAT_EQ(car.turboRate, tuned(1.5f, 1.1f, c.engine - 1));
    EXPECT_FLOAT_EQ(car.maxBoost, 4.5f);
    EXPECT_FLOAT_EQ(car.downforceScale, static_cast<float>(c.stability) * 1.75f / 18.0f);
    EXPECT_FLOAT_EQ(car.cageHealth, 25.0f * static_cast<float>(c.cage));
    EXPECT_FLOAT_EQ(car.cageMaxHealth, car.cageHealth);
    // The divisor is 21 although the top fuel level is 25, and the factor is not held at the value
    // for 21: it runs from about 1.607 at level 1 down to about 0.579 at level 25.
    EXPECT_NEAR(car.getFuelConsumptionFactor(), 1.65f - 0.9f * static_cast<float>(c.fuel) / 21.0f, 1e-6f);
    EXPECT_NEAR(car.rearWheel->GetFixtureList()->GetFriction(), 7.0949f, 1e-3f);
    EXPECT_FLOAT_EQ(car.getTuningA(), car.motorSpeed * 1.35f);
    w.car = nullptr;
  }
  setLevels(kMonster, 1);
  VehicleWorld w;
  PlayerCarBigMonster& first = make<PlayerCarBigMonster>(w);
  // Plain numbers this time. The loop above computes its expectations with the helper tuned(), so
  // an error in that helper would go unseen there: 10 * 1.04 = 10.4, and 10 * 1.04^16 is about
  // 18.73.
  EXPECT_NEAR(first.motorSpeed, 10.4f, 1e-5f);
  EXPECT_NEAR(first.downforceScale, 0.0972f, 1e-4f);
  w.car = nullptr;
  setLevels(kMonster, -1);
  VehicleWorld top;
  PlayerCarBigMonster& strong = make<PlayerCarBigMonster>(top);
  EXPECT_NEAR(strong.motorSpeed, 18.73f, 0.01f);
  EXPECT_NEAR(strong.turboRate, 6.266f, 0.001f);
  EXPECT_FLOAT_EQ(strong.downforceScale, 1.75f);
  top.car = nullptr;
}

TEST_F(BigMonsterTest, BodiesTiltedAxesAndTheCentreOfMass) {
  setLevels(kMonster, -1);
  VehicleWorld w;
  PlayerCarBigMonster& car = make<PlayerCarBigMonster>(w, 10.0f, 2.0f);
  // The car is asked for at (10, 2) and its build point lies 3 higher. The offsets below are
  // measured from there.
  const b2Vec2 p(10.0f, 5.0f);
  EXPECT_NEAR(car.cageBody->GetPosition().x, p.x - 0.2f, 1e-5f);
  EXPECT_NEAR(car.cageBody->GetPosition().y, p.y + 1.46f, 1e-5f);
  EXPECT_NEAR(car.rearWheel->GetPosition().x, p.x - 2.4f, 1e-5f);
  EXPECT_NEAR(car.frontWheel->GetPosition().x, p.x + 2.1f, 1e-5f);
  EXPECT_NEAR(car.frontWheel->GetPosition().y, p.y - 0.8f, 1e-5f);
  EXPECT_FLOAT_EQ(car.rearWheel->GetFixtureList()->GetShape()->m_radius, 1.35f);
  // The axis is kept as given, (0.3, 1), not scaled to length 1. Box2D projects onto it as it
  // stands, so the joint translation carries its length of about 1.044.
  EXPECT_FLOAT_EQ(car.rearJoint->GetLocalAxisA().x, 0.3f);
  EXPECT_FLOAT_EQ(car.rearJoint->GetLocalAxisA().y, 1.0f);
  EXPECT_FLOAT_EQ(car.frontJoint->GetLocalAxisA().x, -0.3f);
  EXPECT_FLOAT_EQ(b2compat::springFrequency(car.frontJoint), 3.5f);
  EXPECT_FLOAT_EQ(b2compat::springDampingRatio(car.rearJoint), 0.3f);
  EXPECT_EQ(car.cageWeld->GetStiffness(), 0.0f);
  // The weld is anchored at the shifted centre of mass, about 0.85 away from the centre of the
  // plain outline.
  EXPECT_NEAR(b2Distance(car.cageWeld->GetAnchorA(), car.chassisBody->GetWorldCenter()), 0.0f, 1e-4f);
  // The chassis centre moves by (0.3, -0.8) at stability 18; inertia about
  // the origin kept.
  b2PolygonShape outline;
  const b2Vec2 points[] = {{-2.7f, -1.25f}, {2.3f, -1.25f}, {2.3f, -0.275f}, {1.8f, 0.04999995f},
                           {-2.2f, 0.04999995f}, {-2.7f, -0.275f}};
  // The chassis outline again, weighed without the shift at the same density of 0.6. Box2D gives
  // the inertia about the body's origin both for a shape and for a body, so the two can be
  // compared directly.
  outline.Set(points, 6);
  b2MassData plain, mass;
  outline.ComputeMass(&plain, 0.6f);
  car.chassisBody->GetMassData(&mass);
  EXPECT_NEAR(mass.center.x - plain.center.x, 0.3f, 1e-4f);
  EXPECT_NEAR(mass.center.y - plain.center.y, -0.8f, 1e-4f);
  EXPECT_NEAR(mass.I, plain.I, 1e-3f);
  EXPECT_FLOAT_EQ(car.getTotalMass(), car.rearWheel->GetMass() + car.chassisBody->GetMass() +
                                          car.frontWheel->GetMass() + car.cageBody->GetMass());
  EXPECT_FLOAT_EQ(car.getNitroForceScale(), 84.7f);
  EXPECT_FALSE(car.allowsCape());
  w.car = nullptr;
}

TEST_F(BigMonsterTest, BrakeHoldsHardAboveTheThresholdAndReverses) {
  VehicleWorld w;
  PlayerCarBigMonster& car = floating(w);
  struct Case {
    float speed;
    int airFrames;
    float hold;
  };
  // The threshold lies between 2 and 3. Above it the brake holds the wheels with torque 120 on the
  // ground but only 6 after six frames in the air. At 2 the same pedal drives the car backwards
  // with torque 0.5 * 50 * 0.5 = 12.5.
  for (const Case& c : {Case{3.0f, 0, 120.0f}, Case{3.0f, 6, 6.0f}, Case{2.0f, 0, 0.0f}}) {
    // One car serves the three cases, so speed, wheel spin, air frames and boost are set afresh
    // before the pedal is pressed.
    car.chassisBody->SetLinearVelocity(b2Vec2(c.speed, 0.0f));
    car.rearWheel->SetAngularVelocity(0.0f);
    car.airFrames = c.airFrames;
    car.boost = 0.0f;
    car.onBrake();
    if (c.hold > 0.0f) {
      EXPECT_FLOAT_EQ(car.rearJoint->GetMaxMotorTorque(), c.hold);
      EXPECT_EQ(car.throttleState, 0);
    } else {
      EXPECT_NEAR(car.rearJoint->GetMaxMotorTorque(), 0.5f * 50.0f * 0.5f, 1e-4f);
      // A positive motor speed turns the wheels counterclockwise, which rolls this car, whose
      // front points to +x, backwards.
      EXPECT_FLOAT_EQ(car.frontJoint->GetMotorSpeed(), car.motorSpeed);
      EXPECT_EQ(car.throttleState, 1);
    }
  }
  w.car = nullptr;
}

TEST_F(BigMonsterTest, DownforceOnlyOnFramesThatEndOnTheGround) {
  setLevels(kMonster, -1);
  // Runs one frame in a fresh world and returns the chassis' vertical speed. The downforce is not
  // read directly: a run with it enabled must sink exactly as fast as one with it disabled and a
  // known force, byHand, applied instead.
  auto sink = [&](float vx, bool grounded, bool enabled, float byHand) {
    VehicleWorld w;
    PlayerCarBigMonster& car = floating(w);
    car.setDownforceEnabled(enabled);
    // The whole car gets the same speed. If only the chassis moved, its joints to the wheels and
    // the cage would drag on it and change the speed that sets the downforce.
    for (b2Body* b = w.world()->GetBodyList(); b; b = b->GetNext()) b->SetLinearVelocity(b2Vec2(vx, 0.0f));
    car.airFrames = 3;
    if (grounded) car.rearContacts = 64;
    // The update comes before the step because the force it adds takes effect in the next step.
    // The force by hand goes in at the same point, so both runs integrate it alike.
    car.update(kStep);
    if (byHand != 0.0f) car.chassisBody->ApplyForce(b2Vec2(0.0f, -byHand), car.chassisBody->GetWorldCenter(), true);
    w.box2d.step(kStep, 8, 3);
    const float vy = car.chassisBody->GetLinearVelocity().y;
    w.car = nullptr;
    return vy;
  };
  EXPECT_FLOAT_EQ(sink(5.0f, false, true, 0.0f), sink(5.0f, false, false, 0.0f)) << "in the air";
  EXPECT_NEAR(sink(5.0f, true, true, 0.0f), sink(5.0f, true, false, 1.75f), 1e-6f);
  // Full strength from 0.75 + 1/3 m/s along the car.
  EXPECT_NEAR(sink(1.1f, true, true, 0.0f), sink(1.1f, true, false, 1.75f), 1e-6f);
  // Between 0.75 and about 1.083 the strength rises in a line: at 0.9 it is 0.15 * 3 = 0.45 of the
  // full 1.75, or 0.7875. At 1.1 the line would give 1.05, which is held at 1.
  EXPECT_NEAR(sink(0.9f, true, true, 0.0f), sink(0.9f, true, false, (0.9f - 0.75f) * 3.0f * 1.75f), 1e-6f);
}

TEST_F(BigMonsterTest, CageDentsTwiceThenBreaksOffAsItsHealthFalls) {
  AudioTestSeam::startRecording();
  soundEnabled = true;
  struct Case {
    int cageLevel;
    std::vector<float> blows;
    int state;
    bool breaks;
    int dentSounds;
  };
  // The first dent needs less than 0.8 of full health and the second less than 0.4. At level 10
  // these are 200 and 100 of 250 points, so a blow of 60 leaves 190 and one of 160 leaves 90.
  const Case cases[] = {
      {1, {5.0f}, 0, false, 0},               // 20 left: not below 0.8 of 25
      {1, {5.5f}, 1, false, 1},               // below 20
      {1, {5.5f, 1.0f}, 1, false, 1},         // no second sound for the same dent
      {1, {5.5f, 10.0f}, 2, false, 2},        // below 10
      {1, {16.0f}, 2, false, 1},              // straight to the heavy dent, one sound
      {1, {25.0f}, 2, false, 1},              // exactly 0 stays on
      {1, {26.0f}, 0, true, 0},               // past 0: no dent, the cage comes off
      {10, {60.0f}, 1, false, 1},             // 250 points at level 10
      {10, {160.0f}, 2, false, 1},
  };
  for (const Case& c : cases) {
    // Upgrade 2 is the cage. Its level is set before the car is built, and the recorded calls are
    // cleared, so the counts below belong to this case alone.
    setLevel(kMonster, 2, c.cageLevel);
    AudioTestSeam::clearRecordedCalls();
    VehicleWorld w;
    PlayerCarBigMonster& car = floating(w);
    // The blows add up on the same cage before the one update: 5.5 and then 10 leave 9.5 of 25.
    for (float blow : c.blows) car.onImpact(64, car.cageBody, blow);
    car.update(kStep);
    SCOPED_TRACE(testing::Message() << "level " << c.cageLevel << ", first blow " << c.blows.front());
    EXPECT_EQ(car.cageDamageState, c.state);
    EXPECT_EQ(car.cageWeld == nullptr, c.breaks);
    EXPECT_EQ(plays("audio/crash01.ogg"), c.dentSounds);
    EXPECT_EQ(plays("audio/crash02.ogg"), c.breaks ? 1 : 0);
    if (c.breaks) {
      // Once loose, the cage moves to a collision category of its own.
      EXPECT_EQ(car.cageBody->GetFixtureList()->GetFilterData().categoryBits, 0x0800);
    }
    w.car = nullptr;
  }
  soundEnabled = false;
}

TEST_F(BigMonsterTest, DentsSwapTheCageImageAtTheSameSize) {
  if (!withSprites()) GTEST_SKIP() << "no GL context";
  VehicleWorld w;
  PlayerCarBigMonster& car = floating(w);
  ASSERT_NE(car.cageSprite, nullptr);
  const cocos2d::CCSize before = car.cageSprite->getContentSize();
  const float scale = car.cageSprite->getScaleX();
  auto* cache = cocos2d::CCTextureCache::sharedTextureCache();
  // The image changes within the call, without an update. On a 25-point cage this blow leaves 19,
  // below 20, and the next leaves 9, below 10.
  car.onImpact(64, car.cageBody, 6.0f);
  // The texture cache returns the same object for a file it has already loaded, so comparing
  // pointers tells which image is shown.
  EXPECT_EQ(car.cageSprite->getTexture(), cache->addImage(resolveTextureFile("car-bigtharn-cage1").c_str()));
  car.onImpact(64, car.cageBody, 10.0f);
  EXPECT_EQ(car.cageSprite->getTexture(), cache->addImage(resolveTextureFile("car-bigtharn-cage2").c_str()));
  EXPECT_EQ(car.cageSprite->getContentSize().width, before.width);
  EXPECT_FLOAT_EQ(car.cageSprite->getScaleX(), scale);
  w.car = nullptr;
}

TEST_F(BigMonsterTest, StrutsSlideAlongTheTiltedAxesWithTheSpringTravel) {
  if (!withSprites()) GTEST_SKIP() << "no GL context";
  VehicleWorld w;
  w.addFlatGround();
  PlayerCarBigMonster& car = make<PlayerCarBigMonster>(w);
  ASSERT_NE(car.rearSuspensionSprite, nullptr);
  // As a child of the chassis sprite the strut is placed in that sprite's points and turns with
  // it. The negative order draws it behind the chassis.
  EXPECT_EQ(car.rearSuspensionSprite->getParent(), car.chassisSprite);
  EXPECT_EQ(car.rearSuspensionSprite->getZOrder(), -1);
  // The drawn angles are values of their own and not derived from the wheel axes, whose slope of
  // 0.3 is about 16.7 degrees.
  EXPECT_FLOAT_EQ(car.rearSuspensionSprite->getRotation(), 15.0f);
  EXPECT_FLOAT_EQ(car.frontSuspensionSprite->getRotation(), -20.0f);
  EXPECT_EQ(car.rearSuspensionBase, cocos2d::CCPoint(63.0f, 70.0f));
  EXPECT_EQ(car.frontSuspensionBase, cocos2d::CCPoint(421.5f, 70.0f));
  w.drive(vehicle_test::Pedal::none, 1.5);  // lands and settles on its springs
  const float t = car.rearJoint->GetJointTranslation();
  // With no travel the strut would sit at its base and the checks below would pass even if it
  // never moved.
  EXPECT_GT(std::fabs(t), 0.01f) << "the springs carry the car";
  const cocos2d::CCPoint at = car.rearSuspensionSprite->getPosition();
  // One unit of travel is 75 points. A translation of 0.1 moves the rear strut by (2.25, 7.5) to
  // (65.25, 77.5), while the front one, tilted the other way, goes to x 419.25.
  EXPECT_NEAR(at.x, 63.0f + 0.3f * t * 75.0f, 1e-3f);
  EXPECT_NEAR(at.y, 70.0f + t * 75.0f, 1e-3f);
  const float tf = car.frontJoint->GetJointTranslation();
  EXPECT_NEAR(car.frontSuspensionSprite->getPosition().x, 421.5f - 0.3f * tf * 75.0f, 1e-3f);
  w.car = nullptr;
}

TEST_F(BigMonsterTest, BoostFlutterAndTheEngineAndRoarLoops) {
  // Recording and sound are switched on before the car is built, since its roar loop must already
  // have a sound id right after that.
  AudioTestSeam::startRecording();
  soundEnabled = true;
  VehicleWorld w;
  PlayerCarBigMonster& car = floating(w);
  ASSERT_NE(car.turboSoundId, PlayerCarFourWheeler::kNoSound);
  // Boost still in the turbo with the throttle just released is what sets off the flutter.
  car.boost = 3.0f;
  car.throttleTime = 0.5f;
  car.throttleState = 0;
  AudioTestSeam::clearRecordedCalls();
  car.update(kStep);
  EXPECT_EQ(plays("audio/turbo-flutter.ogg"), 1);
  for (const AudioCall& call : AudioTestSeam::recordedCalls())
    if (call.kind == AudioCallKind::PlayEffect) {
      EXPECT_FLOAT_EQ(call.rate, 2.0f) << "whatever the boost";
    }
  car.rpm = 5.0f;
  car.throttle = 1.0f;
  car.throttleState = 1;
  AudioTestSeam::clearRecordedCalls();
  car.update(kStep);
  // Stays at -1 if the loop's volume is never set, so a missing call fails too. If there are
  // several calls for this id, the last one counts.
  float roarVolume = -1.0f;
  for (const AudioCall& call : AudioTestSeam::recordedCalls())
    if (call.kind == AudioCallKind::SetEffectVolume && call.id == car.turboSoundId) roarVolume = call.volume;
  // The rpm is read back after the update, which may have changed it. At exactly 5 with full
  // throttle the volume would be 0.45 * 0.5 = 0.225.
  EXPECT_NEAR(roarVolume, (0.2f * 1.0f + 0.25f) * car.rpm * 0.1f, 1e-4f);
  EXPECT_NEAR(car.getBoostMeterValue(), car.boost * 0.66f, 1e-5f);
  soundEnabled = false;
  w.car = nullptr;
}

}  // namespace
