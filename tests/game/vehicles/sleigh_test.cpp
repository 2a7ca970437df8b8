// The reindeer sleigh and its team: tuning, one to four reindeer with their
// hitches, the gait (never NaN), the harness alignment, power, nose glow and
// blink, the bells, the effort gauge, the presents, the camera, the booster
// and a trap's force, the pedals, the loops, and the same mid-air turn at
// any frame rate; the nose glows and the stars on a GL context.
#include <cmath>
#include <memory>

#include "audio/AudioTestSeam.h"
#include "audio_calls.h"
#include "bike_test_support.h"
#include "special_vehicles_support.h"
#include "engine_testing/PixelHarness.h"
#include "foundation/GameRandom.h"
#include "foundation/PhysicsSprite.h"
#include "objects/Present.h"
#include "vehicles/special/PlayerCarSleigh.h"

using CocosDenshion::AudioCallKind;
using CocosDenshion::AudioTestSeam;
using cocos2d::CCPoint;
using vehicle_test::BikeFixture;
using vehicle_test::Pedal;
using vehicle_test::VehicleWorld;
using vehicle_test::callsOf;
using vehicle_test::jointOfType;

namespace {

// One frame at 60 a second; rates per second are multiplied by it to get the change expected from
// one update.
constexpr float kSleighStep = 1.0f / 60.0f;
constexpr int kSleigh = PlayerCarSleigh::kIndex;

// A stage whose liquid kind and climate the test sets.
struct LiquidStage : vehicle_test::TestStage {
  int liquid = 1;
  int climate = 1;
  int getLiquidKind() override { return liquid; }
  int getClimate() override { return climate; }
};

class SleighTest : public BikeFixture {
 protected:
  // The blink's state belongs to the class, not to one sleigh, so without the reset a test would
  // start wherever the last one left the blink.
  void SetUp() override {
    BikeFixture::SetUp();
    stage.gravity = -10.0f;
    PlayerCarSleigh::resetGlowBlinkForTests();
  }
  // The sleighs hold pointers into the fixture's world and stage, so they are destroyed before the
  // base class tears down.
  void TearDown() override {
    AudioTestSeam::stopRecording();
    sleighs.clear();
    BikeFixture::TearDown();
  }
  // Call before build(): the sleigh takes its team and tuning from the stored levels when it is
  // constructed. The team's size is the first of the four levels.
  void setReindeer(int count, int suspension = 1, int shoes = 1, int food = 1) {
    setLevels(kSleigh, count, suspension, shoes, food);
  }
  // The fixture owns the sleigh, and the reference stays valid when the vector grows because the
  // vector holds pointers. A test that passes a world of its own must clear that world's car
  // pointer and the sleighs before the world goes out of scope.
  PlayerCarSleigh& build(VehicleWorld& in, Stage& on, float x = 0.0f, float y = 0.0f) {
    sleighs.push_back(std::make_unique<PlayerCarSleigh>(&in.physics, nullptr, nullptr, &on, CCPoint(x, y)));
    PlayerCarSleigh& car = *sleighs.back();
    in.car = &car;
    car.contentLayer = &in.queries;
    car.gameLayer = &in.run;
    return car;
  }
  std::vector<std::unique_ptr<PlayerCarSleigh>> sleighs;
};

TEST(SleighTuningTest, LevelsStageAndClimateGiveTheTableValues) {
  struct Case {
    const char* name;
    std::array<int, 4> levels;
    int stageId, climate;
    // With n reindeer the expected values follow simple rules. Leg speed is 25 x 1.15^n, so 28.75,
    // 33.0625 and 43.725 for 1, 2 and 4. Power and its rise grow by 1.25 per extra reindeer,
    // 0.5375 to 0.6719 to 1.0498 for power. Effort is 0.05 + 0.03n, and climate 0 multiplies it by
    // 1.25, climate 2 by 0.5.
    float damping, legSpeed, shoes, power, rise, effort, fuel, shiftY, torsoShift;
  };
  // Food level f gives a fuel factor of 1.5 - 1.1f / 26, so 1.4577 at 1 and 0.4423 at 25.
  // Suspension lowers the centres by 14 steps at level 15: 14 x 0.055 = 0.77 for the chassis and
  // 14 x 0.045 = 0.63 for a torso. Shoes at 25 grip with 9.12 on stage 1 but 19 on stage 20.
  const Case cases[] = {
      {"level 1", {1, 1, 1, 1}, 1, 1, 0.333f, 28.75f, 0.669f, 0.5375f, 0.3f, 0.08f, 1.4577f, 0.0f, 0.0f},
      {"all at the top", {4, 15, 25, 25}, 1, 1, 1.4346f, 43.725f, 9.12f, 1.0498f, 0.586f, 0.17f, 0.4423f, -0.77f,
       -0.63f},
      {"coaster shoes", {1, 1, 25, 1}, 20, 1, 0.333f, 28.75f, 19.0f, 0.5375f, 0.3f, 0.08f, 1.4577f, 0.0f, 0.0f},
      {"hot climate", {2, 1, 1, 1}, 1, 0, 0.333f, 33.0625f, 0.669f, 0.6719f, 0.375f, 0.11f * 1.25f, 1.4577f, 0.0f,
       0.0f},
      {"cold climate", {2, 1, 1, 1}, 1, 2, 0.333f, 33.0625f, 0.669f, 0.6719f, 0.375f, 0.11f * 0.5f, 1.4577f, 0.0f,
       0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SleighTuning t = SleighTuning::forLevels(c.levels, c.stageId, c.climate);
    EXPECT_EQ(t.reindeer, c.levels[0]);
    EXPECT_FLOAT_EQ(t.springFrequency, 3.0f);
    EXPECT_NEAR(t.springDamping, c.damping, 1e-3f);
    EXPECT_NEAR(t.legSpeed, c.legSpeed, 1e-3f);
    EXPECT_NEAR(t.shoeFriction, c.shoes, 0.01f);
    EXPECT_NEAR(t.maxPower, c.power, 1e-3f);
    EXPECT_NEAR(t.powerRise, c.rise, 1e-3f);
    EXPECT_NEAR(t.effortRise, c.effort, 1e-5f);
    EXPECT_NEAR(t.fuelFactor, c.fuel, 1e-3f);
    EXPECT_FLOAT_EQ(t.chassisShift.x, 0.2f);
    EXPECT_NEAR(t.chassisShift.y, c.shiftY, 1e-5f);
    EXPECT_NEAR(t.torsoShift, c.torsoShift, 1e-5f);
  }
}

TEST_F(SleighTest, OneToFourReindeerHitchedInARow) {
  for (int stored : {1, 2, 3, 4, 7}) {
    SCOPED_TRACE(stored);
    // Suspension 15 is used because level 1 shifts nothing downwards, and the lowered centres
    // could then not be told from unshifted ones.
    setReindeer(stored, 15);
    VehicleWorld own;
    PlayerCarSleigh& car = build(own, stage);
    const int n = std::min(stored, 4);  // a stored level above the top still builds four
    ASSERT_EQ(static_cast<int>(car.reindeer.size()), n);
    EXPECT_FLOAT_EQ(car.cameraOffsetX, 30.0f * static_cast<float>(n));
    // P = spawn + (0, 3.5); the chassis at P + (-0.1, 1.0), its centre shifted.
    EXPECT_NEAR(car.chassisBody->GetPosition().x, -0.1f, 1e-5f);
    EXPECT_NEAR(car.chassisBody->GetPosition().y, 4.5f, 1e-5f);
    // The three fixtures' centroid (tub 1.7825 at x -0.4025, back 0.7 at -1.9,
    // front block 0.16 at 0.55), moved by the shift.
    EXPECT_NEAR(car.chassisBody->GetLocalCenter().x,
                (1.7825f * -0.4025f + 0.7f * -1.9f + 0.16f * 0.55f) / 2.6425f + 0.2f, 1e-4f);
    EXPECT_NEAR(car.chassisBody->GetLocalCenter().y,
                (1.7825f * -0.25f + 0.7f * 0.2f + 0.16f * 0.2f) / 2.6425f - 14.0f * 0.055f, 1e-4f);
    EXPECT_FLOAT_EQ(b2compat::springFrequency(car.rearRunnerJoint), 3.0f);
    EXPECT_NEAR(b2compat::springDampingRatio(car.rearRunnerJoint), car.tuning.springDamping, 1e-6f);
    for (int i = 0; i < n; ++i) {
      SCOPED_TRACE(i);
      const Reindeer& deer = car.reindeer[static_cast<std::size_t>(i)];
      // The reindeer stand 4.2 m apart at 4.0, 8.2, 12.4 and 16.6. The harness anchors checked
      // below lie 1.9 m behind those points, at 2.1, 6.3 and so on.
      const float ax = 4.0f + 4.2f * static_cast<float>(i);
      EXPECT_NEAR(deer.torso->GetPosition().x, ax + 0.3f, 1e-4f);
      EXPECT_NEAR(deer.torso->GetPosition().y, 3.5f + 0.85f, 1e-4f);
      EXPECT_NEAR(deer.torso->GetLocalCenter().y, -14.0f * 0.045f, 1e-5f);  // suspension 15
      EXPECT_NEAR(deer.torso->GetMass(), 0.8f * 2.6f * 0.8f, 1e-4f);
      EXPECT_EQ(deer.torso->GetFixtureList()->GetFilterData().categoryBits, 0x808);
      // Category and mask both hold 0x800, so under Box2D's filter rule two torsos of a team may
      // touch unless a joint or a group index forbids it.
      EXPECT_EQ(deer.torso->GetFixtureList()->GetFilterData().maskBits, car.getChassisMask() | 0x800);
      EXPECT_FLOAT_EQ(deer.rearLeg->GetAngularDamping(), 0.6f);
      EXPECT_FLOAT_EQ(deer.rearLeg->GetFixtureList()->GetFriction(), car.tuning.shoeFriction);
      EXPECT_EQ(deer.head->GetFixtureList()->GetFilterData().maskBits, 0x21C6);
      EXPECT_FALSE(deer.head->IsBullet());
      for (b2WheelJoint* leg : {deer.rearJoint, deer.frontJoint}) {
        EXPECT_FLOAT_EQ(b2compat::springFrequency(leg), 3.0f);
        EXPECT_NEAR(b2compat::springDampingRatio(leg), car.tuning.springDamping, 1e-6f);
        EXPECT_EQ(leg->GetBodyA(), deer.torso);
      }
      // The team is a chain: the first reindeer is hitched to the chassis, and the others to the
      // torso of the one before.
      b2Body* behind = i == 0 ? car.chassisBody : car.reindeer[static_cast<std::size_t>(i - 1)].torso;
      EXPECT_EQ(deer.hitchedTo, behind);
      ASSERT_EQ(deer.harness, jointOfType(deer.torso, behind, e_revoluteJoint));
      // In degrees the first hitch swings from -110 to 110, while those between reindeer stop at
      // -75 on the lower side. The hitch on the sleigh also sits 0.2 higher, at 4.4 instead of
      // 4.2.
      EXPECT_NEAR(deer.harness->GetLowerLimit(), i == 0 ? -1.919862f : -1.308997f, 1e-6f);
      EXPECT_NEAR(deer.harness->GetUpperLimit(), 1.919862f, 1e-6f);
      EXPECT_NEAR(deer.harness->GetAnchorA().x, 2.1f + 4.2f * static_cast<float>(i), 1e-4f);
      EXPECT_NEAR(deer.harness->GetAnchorA().y, 3.5f + 0.7f + (i == 0 ? 0.2f : 0.0f), 1e-4f);
      EXPECT_NEAR(deer.headJoint->GetLowerLimit(), -0.1f, 1e-6f);
      EXPECT_NEAR(deer.headJoint->GetUpperLimit(), 0.2f, 1e-6f);
    }
    // The expected total covers the runners, the chassis, four bodies per reindeer and the
    // presents. The driver's bodies are not part of it.
    float mass = car.rearRunner->GetMass() + car.frontRunner->GetMass() + car.chassisBody->GetMass();
    for (const Reindeer& d : car.reindeer)
      mass += d.torso->GetMass() + d.frontLeg->GetMass() + d.rearLeg->GetMass() + d.head->GetMass();
    for (const DroppedPresent* p : car.presents) mass += p->getBody()->GetMass();
    EXPECT_NEAR(car.getTotalMass(), mass, 1e-4f);
    // The world is local to this pass, while the sleighs belong to the fixture. They must be gone
    // before the world is, or they would be left pointing into a destroyed one.
    own.car = nullptr;
    sleighs.clear();
  }
}

TEST(ReindeerKneeTest, AKneeForEveryFootAndNeverNaN) {
  struct Case {
    CCPoint foot;
    // Thigh and shin share this one length, so the knee lies on the perpendicular through the
    // middle of the line from hip to foot.
    float segment;
    CCPoint knee;
  };
  const CCPoint hip(0, 0);
  const Case cases[] = {
      {{0, -100}, 100.0f, {86.6025f, -50.0f}},  // bent forward: 60° off the line to the foot
      {{0, -200}, 100.0f, {0.0f, -100.0f}},     // just in reach: straight
      {{0, -500}, 100.0f, {0.0f, -100.0f}},     // out of reach: straight towards the foot
      {{30, -40}, 0.0f, {0.0f, 0.0f}},          // no leg image: the knee stays at the hip
      {{0, 0}, 50.0f, {0.0f, 50.0f}},           // foot at the hip: folded
  };
  for (const Case& c : cases) {
    // The angle at the hip has the cosine half distance / segment. For a foot 100 away that is 50
    // / 100, or 60 degrees, which puts the knee at (86.6, -50). For a foot 500 away it would be
    // 2.5, which no angle has, and a segment of 0 would divide by zero; these are the inputs that
    // could turn into NaN.
    const CCPoint knee = reindeerKnee(hip, c.foot, c.segment);
    EXPECT_TRUE(std::isfinite(knee.x) && std::isfinite(knee.y)) << c.foot.y << " " << c.segment;
    EXPECT_NEAR(knee.x, c.knee.x, 1e-3f) << c.foot.y << " " << c.segment;
    EXPECT_NEAR(knee.y, c.knee.y, 1e-3f) << c.foot.y << " " << c.segment;
  }
}

TEST(ReindeerGaitTest, LegsStepHalfATurnApartAndTravelLiftsTheFeet) {
  struct Case {
    float spin, rearTravel, frontTravel, length;
  };
  const Case cases[] = {{10.0f, 0.0f, 0.0f, 100.0f}, {-10.0f, 0.0f, 0.0f, 100.0f}, {80.0f, 0.2f, 0.0f, 100.0f},
                        {-80.0f, 0.0f, 0.3f, 100.0f}, {5.0f, -0.2f, 0.1f, 20.0f}, {5.0f, 0.0f, 0.0f, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spin * 1000 + c.length);
    Reindeer deer;
    // Legs 0 and 1 are the rear pair, 2 and 3 the front pair. The front pair starts in the
    // opposite order, so rear leg 0 moves together with front leg 3.
    const float phases[4] = {0.0f, 180.0f, 180.0f, 0.0f};
    for (int k = 0; k < 4; ++k) {
      deer.legs[static_cast<std::size_t>(k)].hip = k < 2 ? CCPoint(70, 60) : CCPoint(200, 60);
      deer.legs[static_cast<std::size_t>(k)].phase = phases[k];
    }
    deer.rearLength = deer.frontLength = c.length;
    deer.rearCentre = CCPoint(25, -60);
    deer.frontCentre = CCPoint(205, -45);
    deer.stepGait(c.spin, c.rearTravel, c.frontTravel);
    // One call turns the legs by the spin in degrees, held to 25 either way, so spins of 80 and
    // -80 count as 25 and -25.
    const float d = std::clamp(c.spin, -25.0f, 25.0f);
    for (int k = 0; k < 4; ++k) {
      const ReindeerLeg& leg = deer.legs[static_cast<std::size_t>(k)];
      // Adding 360 before the remainder keeps a backward step positive: 0 - 10 becomes 350, while
      // 180 + 10 stays 190.
      float expected = std::fmod(phases[k] + d + 360.0f, 360.0f);
      if (phases[k] + d == 360.0f) expected = 360.0f;
      EXPECT_NEAR(leg.phase, expected, 1e-3f) << k;
      const bool rear = k < 2;
      const CCPoint centre = rear ? deer.rearCentre : deer.frontCentre;
      const float travel = rear ? c.rearTravel : c.frontTravel;
      // Upward travel alone lifts the foot: 0.2 raises it by 20, and -0.2 leaves it where it was.
      const float lift = travel > 0.0f ? 100.0f * travel : 0.0f;
      const float phi = leg.phase * 0.017453292f;
      // The foot runs round an ellipse 45 wide to each side and 25 high for the rear legs, 30 for
      // the front. Leg 0 after a spin of 10 is at about (69.3, -55.7) from the centre (25, -60).
      EXPECT_NEAR(leg.foot.x, centre.x + std::cos(phi) * 45.0f, 1e-3f) << k;
      EXPECT_NEAR(leg.foot.y, centre.y + lift + std::sin(phi) * (rear ? 25.0f : 30.0f), 1e-3f) << k;
      EXPECT_TRUE(std::isfinite(leg.knee.x) && std::isfinite(leg.knee.y)) << k;
      // The thigh must keep its length even when the foot is out of reach, or the drawn leg would
      // come apart at the knee. A length of 0 leaves the knee on the hip.
      const float hipToKnee = std::hypot(leg.knee.x - leg.hip.x, leg.knee.y - leg.hip.y);
      EXPECT_NEAR(hipToKnee, c.length, 1e-2f) << k;
    }
    // A pair's two legs are half a turn apart.
    EXPECT_NEAR(std::fabs(deer.legs[0].phase - deer.legs[1].phase), 180.0f, 1e-3f);
    EXPECT_NEAR(std::fabs(deer.legs[2].phase - deer.legs[3].phase), 180.0f, 1e-3f);
  }
}

TEST_F(SleighTest, TheHarnessTurnsEachTorsoBackInLine) {
  setReindeer(2);
  PlayerCarSleigh& car = build(vw, stage);
  Reindeer& second = car.reindeer[1];
  // Turning only the second reindeer gives it an error of 0.3 against the one ahead of the sleigh,
  // while that one stays level with the chassis and should get no correction.
  second.torso->SetTransform(second.torso->GetPosition(), 0.3f);
  const float before = second.torso->GetAngularVelocity();
  car.alignReindeer();
  // The correction is an angular impulse of -0.4 times the angle to the body behind, here -0.12,
  // divided by the inertia to give the change in spin.
  EXPECT_NEAR(second.torso->GetAngularVelocity() - before,
              -0.4f * (0.3f - car.reindeer[0].torso->GetAngle()) / second.torso->GetInertia(), 1e-4f);
  EXPECT_NEAR(car.reindeer[0].torso->GetAngularVelocity(), 0.0f, 1e-6f);  // in line with the chassis
}

TEST_F(SleighTest, PowerGlowAndTheNoseBlink) {
  PlayerCarSleigh& car = build(vw, stage);
  car.onGas();
  car.update(kSleighStep);
  // At level 1 this is 0.35 x 0.3 / 60 = 0.00175. The glow is truncated to a whole number, so
  // 0.00175 / 0.5375 x 255 = 0.83 still shows as 0.
  EXPECT_NEAR(car.power, 0.35f * car.tuning.powerRise / 60.0f, 1e-6f);
  EXPECT_EQ(car.glow, static_cast<int>(car.power / car.tuning.maxPower * 255.0f));
  // At full power the blink sweeps 0 → 1 → 0, 0.1 s a sweep.
  car.power = car.tuning.maxPower;
  std::vector<int> glows;
  for (int i = 0; i < 13; ++i) {
    car.onGas();
    car.update(kSleighStep);
    glows.push_back(car.glow);
  }
  EXPECT_EQ(glows[0], 153);                      // the blink starts at 0 and rises
  // At full power the glow is 153, which is 0.6 of 255, plus up to 102 from the blink. A sweep of
  // 0.1 s takes six steps, so the top of 255 falls at index 6 and the bottom again at index 12.
  EXPECT_EQ(glows[6], static_cast<int>(1.0f * 0.4f * 255.0f + 153.0f));  // six steps of 1/6 up: full
  EXPECT_EQ(glows[12], 153);                     // and down again
  for (int g : glows) {
    EXPECT_GE(g, 153);
    EXPECT_LE(g, 255);
  }
  // Let go: the power decays, the glow goes out.
  car.onPedalsReleased();
  const float p = car.power;
  car.update(kSleighStep);
  // The loss has a part in proportion to the power and a constant part, which lets the power reach
  // zero instead of creeping towards it. From 0.5375 one step takes off about 0.0138.
  EXPECT_NEAR(car.power, p - (p * 1.45f * kSleighStep + 0.05f * kSleighStep), 1e-6f);
  // The glow drops to nothing in the first step after release, though the power has hardly fallen.
  EXPECT_EQ(car.glow, 0);
}

TEST_F(SleighTest, InGameModeOneTheGlowIsHalved) {
  vehicle_test::TestStage dark;
  dark.gravity = -10.0f;
  dark.gameMode = 1;
  PlayerCarSleigh& car = build(vw, dark);
  car.power = car.tuning.maxPower;
  for (int i = 0; i < 12; ++i) {
    car.onGas();
    car.update(kSleighStep);
    // Half of the usual range of 153 to 255, cut to whole numbers, is 76 to 127.
    EXPECT_LE(car.glow, 127);
    EXPECT_GE(car.glow, 76);
  }
}

TEST_F(SleighTest, EffortRisesWithTheTeamAndInLavaFallsInOtherLiquids) {
  struct Case {
    int liquidKind;
    bool driven, inLiquid;
    // The value is a rate per second, since the check multiplies it by the step: 0.08 moves the
    // effort by about 0.0013 in one update. Driving adds 0.08 and resting takes 0.8; being in
    // liquid kind 2 adds 0.8 more, and in kind 1 takes 1.0 more.
    float change;  // per step, from 0.5
  };
  LiquidStage lava;
  lava.gravity = -10.0f;
  for (const Case& c : {Case{1, true, false, 0.08f}, Case{1, false, false, -0.8f}, Case{2, false, true, -0.8f + 0.8f},
                        Case{1, false, true, -0.8f - 1.0f}, Case{2, true, true, 0.08f + 0.8f}}) {
    SCOPED_TRACE(c.liquidKind * 100 + c.driven * 10 + c.inLiquid);
    lava.liquid = c.liquidKind;
    VehicleWorld own;
    PlayerCarSleigh& car = build(own, lava);
    car.effort = 0.5f;
    if (c.driven)
      car.onGas();
    else
      car.onPedalsReleased();
    // The contact bit is set by hand on the front runner, which is enough for the sleigh to count
    // as in liquid without any liquid in the world.
    if (c.inLiquid) car.frontRunnerContacts = PlayerCar::kLiquidBit;
    car.update(kSleighStep);
    EXPECT_NEAR(car.effort, 0.5f + c.change * kSleighStep, 1e-5f);
    EXPECT_FLOAT_EQ(car.getBoostMeterValue(), car.effort * 3.0f);
    own.car = nullptr;
    sleighs.clear();
  }
}

TEST_F(SleighTest, PresentsStartInPairsDropEveryTenSecondsAndGoWhenFinished) {
  // A fixed seed makes the random choices the same on each run.
  gameSrand(3);
  PlayerCarSleigh& car = build(vw, stage);
  ASSERT_EQ(car.presents.size(), 2u);
  EXPECT_EQ(car.presents[0]->getBody()->GetPosition(), car.presents[1]->getBody()->GetPosition());
  EXPECT_NEAR(car.presents[0]->getBody()->GetPosition().x, -0.55f, 1e-4f);
  EXPECT_NEAR(car.presents[0]->getBody()->GetPosition().y, 4.5f, 1e-4f);
  EXPECT_FLOAT_EQ(car.presents[0]->getLifetime(), 10.0f);
  int steps = 0;
  // The limit of 700 ends the loop even if no third present is dropped, and the checks below then
  // fail instead of the test hanging.
  while (car.presents.size() == 2u && steps < 700) {
    car.update(kSleighStep);
    ++steps;
  }
  // Just past ten seconds (600 steps of 1/60 add up to a hair over 10).
  EXPECT_GE(steps, 600);
  EXPECT_LE(steps, 601);
  ASSERT_EQ(car.presents.size(), 3u);
  const b2Vec2 at = car.chassisBody->GetPosition();
  EXPECT_NEAR(car.presents[2]->getBody()->GetPosition().x, at.x - 0.55f, 1e-3f);
  // Finished presents leave one per update and stop counting in the mass.
  const float massWithAll = car.getTotalMass();
  const float boxMass = car.presents[0]->getBody()->GetMass();
  dynamic_cast<Present*>(car.presents[0])->markDelivered();
  dynamic_cast<Present*>(car.presents[1])->markDelivered();
  // The mass falls as soon as the presents are marked, while both are still in the list; they
  // leave it in the updates that follow.
  EXPECT_NEAR(car.getTotalMass(), massWithAll - 2.0f * boxMass, 1e-4f);
  car.update(kSleighStep);
  EXPECT_EQ(car.presents.size(), 2u);
  car.update(kSleighStep);
  EXPECT_EQ(car.presents.size(), 1u);
  car.update(kSleighStep);
  EXPECT_EQ(car.presents.size(), 1u);
}

TEST_F(SleighTest, TheCameraZoomsOutAndLooksAheadAtTheTeam) {
  for (int n : {1, 4}) {
    SCOPED_TRACE(n);
    setReindeer(n);
    VehicleWorld own;
    PlayerCarSleigh& car = build(own, stage);
    const float start = 30.0f * static_cast<float>(n);
    // The offset eases a tenth of the way towards 30 on a call. Four reindeer start at 120 and
    // give 111, while a single one starts at 30 and stays there.
    EXPECT_NEAR(car.getCameraOffsetX(), start + (30.0f - start) * 0.1f, 1e-4f);
    ASSERT_FALSE(own.queries.zoomFactors.empty());
    EXPECT_FLOAT_EQ(own.queries.zoomFactors.back(), 0.81f);
    const float y0 = car.getCameraOffsetY(1.0f);
    if (n == 1) {
      EXPECT_FLOAT_EQ(y0, 0.0f);
    } else {
      // The third reindeer's height first, then eased towards it.
      const float torsoY = car.reindeer[2].torso->GetPosition().y;
      EXPECT_NEAR(y0, torsoY - 1.0f, 1e-4f);
      // The call itself moves the stored offset, so the order of calls matters. With the third
      // torso at 4.35 the first call gives 3.35, and the second, aiming at 2.35, gives 3.25.
      EXPECT_NEAR(car.getCameraOffsetY(2.0f), y0 + (torsoY - 2.0f - y0) * 0.1f, 1e-4f);
      // Absurdly far: no offset, the stored one kept.
      const float kept = car.cameraOffsetY;
      EXPECT_FLOAT_EQ(car.getCameraOffsetY(-20000.0f), 0.0f);
      EXPECT_FLOAT_EQ(car.cameraOffsetY, kept);
    }
    own.car = nullptr;
    sleighs.clear();
  }
}

TEST_F(SleighTest, TheBoosterPushesEveryReindeerAndTheSleighAlongItsAxis) {
  setReindeer(3);
  // Without gravity the booster is the one outside force, and joint and contact impulses inside
  // the team cancel out in the total momentum.
  vw.world()->SetGravity(b2Vec2(0.0f, 0.0f));
  PlayerCarSleigh& car = build(vw, stage);
  // Only the sleigh is tilted, so its push splits into cos and sin parts while the three level
  // reindeer push straight ahead: 50 x 3.980 / 60 is about 3.317 along x, and 50 x 0.199 / 60
  // about 0.166 along y.
  car.chassisBody->SetTransform(car.chassisBody->GetPosition(), 0.2f);
  vw.run.nitro = 50.0f;
  car.beginFrameForces();
  car.preStep();
  // Taken after preStep(), so that a change made there is not counted as the booster's impulse.
  const b2Vec2 p0 = vehicle_test::totalMomentum(vw.world());
  car.applyFrameForces();
  vw.box2d.step(kSleighStep, 8, 3);
  const b2Vec2 impulse = vehicle_test::totalMomentum(vw.world()) - p0;
  EXPECT_NEAR(impulse.x, 50.0f * (3.0f + std::cos(0.2f)) * kSleighStep, 1e-3f);
  EXPECT_NEAR(impulse.y, 50.0f * std::sin(0.2f) * kSleighStep, 1e-3f);
}

TEST_F(SleighTest, ATrapsForceIsSharedOverTheSleighAndItsTeam) {
  setReindeer(2);
  vw.world()->SetGravity(b2Vec2(0.0f, 0.0f));
  PlayerCarSleigh& car = build(vw, stage);
  // Unjointed and clear of the presents, each body shows its own share.
  while (b2Joint* j = vw.world()->GetJointList()) vw.world()->DestroyJoint(j);
  for (DroppedPresent* p : car.presents) p->getBody()->SetTransform(b2Vec2(-100.0f, -100.0f), 0.0f);
  // The 300 is split evenly over the chassis and two torsos, 100 for each whatever its mass, so
  // lighter bodies gain more speed. The runners get no share.
  car.applyCentreForce(b2Vec2(0.0f, 300.0f));
  vw.box2d.step(kSleighStep, 8, 3);
  for (b2Body* b : {car.chassisBody, car.reindeer[0].torso, car.reindeer[1].torso})
    EXPECT_NEAR(b->GetLinearVelocity().y, 100.0f / b->GetMass() * kSleighStep, 1e-3f);
  EXPECT_NEAR(car.rearRunner->GetLinearVelocity().y, 0.0f, 1e-6f);
}

TEST_F(SleighTest, PedalsDriveTheTeamAndWalkingBackLeavesTheRunnersAsTheyWere) {
  setReindeer(2);
  PlayerCarSleigh& car = build(vw, stage);
  car.power = 0.2f;
  car.onGas();
  const float speed = car.tuning.legSpeed;
  // With power 0.2 the last factor is 0.9, so the rear joints get 15 x 0.7 x 0.9 = 9.45 and the
  // front ones 15 x 0.3 x 0.9 = 4.05.
  const float rearTorque = 15.0f * 0.7f * 1.0f * (2.0f * 0.2f + 0.5f);
  const float frontTorque = 15.0f * 0.3f * 1.0f * (2.0f * 0.2f + 0.5f);
  for (const Reindeer& d : car.reindeer) {
    EXPECT_TRUE(d.rearJoint->IsMotorEnabled());
    EXPECT_NEAR(d.rearJoint->GetMaxMotorTorque(), rearTorque, 1e-4f);
    EXPECT_NEAR(d.frontJoint->GetMaxMotorTorque(), frontTorque, 1e-4f);
    EXPECT_FLOAT_EQ(d.rearJoint->GetMotorSpeed(), -speed);
  }
  EXPECT_NEAR(car.rearRunnerJoint->GetMaxMotorTorque(), rearTorque, 1e-4f);
  EXPECT_FLOAT_EQ(car.frontRunnerJoint->GetMotorSpeed(), -speed);
  // Walking backwards (slow): the legs reverse, the runners keep the gas's setting.
  car.chassisBody->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
  car.onBrake();
  EXPECT_EQ(car.throttleState, 1);
  EXPECT_FLOAT_EQ(car.reindeer[0].rearJoint->GetMotorSpeed(), speed);
  EXPECT_NEAR(car.reindeer[0].rearJoint->GetMaxMotorTorque(), 15.0f * 0.7f * (1.5f * 0.2f + 0.5f), 1e-4f);
  EXPECT_FLOAT_EQ(car.frontRunnerJoint->GetMotorSpeed(), -speed);
  EXPECT_NEAR(car.rearRunnerJoint->GetMaxMotorTorque(), rearTorque, 1e-4f);
  // Fast: the whole team brakes with 20, the runners too.
  car.chassisBody->SetLinearVelocity(b2Vec2(3.0f, 0.0f));
  car.onBrake();
  EXPECT_EQ(car.throttleState, 0);
  for (b2WheelJoint* j : {car.reindeer[1].frontJoint, car.rearRunnerJoint}) {
    // A motor held at speed 0 with torque 20 works as a brake, resisting turning in both
    // directions.
    EXPECT_FLOAT_EQ(j->GetMotorSpeed(), 0.0f);
    EXPECT_FLOAT_EQ(j->GetMaxMotorTorque(), 20.0f);
  }
  // Released: the leg motors are off.
  car.onPedalsReleased();
  EXPECT_FALSE(car.reindeer[0].rearJoint->IsMotorEnabled());
  // The runner's motor is checked by its torque, which is 0 after release, and the leg's by its
  // enabled flag.
  EXPECT_FLOAT_EQ(car.frontRunnerJoint->GetMaxMotorTorque(), 0.0f);
}

TEST_F(SleighTest, TheRunsOtherQuestions) {
  setReindeer(1, 1, 1, 25);
  PlayerCarSleigh& car = build(vw, stage);
  EXPECT_STREQ(car.getRefuelSound(), "audio/reindeer-laugh.ogg");
  EXPECT_NEAR(car.getFuelConsumptionFactor(), 1.5f - 25.0f * 1.1f / 26.0f, 1e-6f);
  // With one reindeer the leg speed is 28.75, so this comes to 0.6 x 0.7 x 28.75 = 12.075.
  EXPECT_NEAR(car.getTuningA(), 0.6f * 0.7f * car.tuning.legSpeed, 1e-5f);
  EXPECT_FLOAT_EQ(car.getWheelRadius(), 0.6f);
  car.setAngularDamping(0.5f);
  EXPECT_FLOAT_EQ(car.chassisBody->GetAngularDamping(), 5.0f);
  car.rpm = 2.0f;
  EXPECT_FLOAT_EQ(car.getRpmMeterValue(), 3.3f);
  EXPECT_FLOAT_EQ(car.airTorque, 140.0f);
  EXPECT_FLOAT_EQ(car.liquidDamping, 6.0f);
  EXPECT_FLOAT_EQ(car.buoyancyForce, 0.0f);
}

TEST_F(SleighTest, RunningAndJingleLoopsFollowTheSoundSettingAndTheGlow) {
  AudioTestSeam::startRecording();
  for (bool sound : {true, false}) {
    SCOPED_TRACE(sound);
    AudioTestSeam::clearRecordedCalls();
    soundEnabled = sound;
    VehicleWorld own;
    PlayerCarSleigh& car = build(own, stage);
    const auto plays = callsOf(AudioCallKind::PlayEffect);
    // Both loops start while the sleigh is being built, the bells at rate 0. With sound off
    // nothing at all may reach the audio layer, neither here nor later in the pass.
    ASSERT_EQ(plays.size(), sound ? 2u : 0u);
    if (sound) {
      EXPECT_EQ(plays[0].file, "audio/reindeer-running.ogg");
      EXPECT_FLOAT_EQ(plays[0].rate, 1.0f);
      EXPECT_EQ(plays[1].file, "audio/jinglebells.ogg");
      EXPECT_FLOAT_EQ(plays[1].rate, 0.0f);
      // Bells only above glow 140.
      car.power = car.tuning.maxPower * 0.5f;  // glow about 127 after a step
      car.onGas();
      AudioTestSeam::clearRecordedCalls();
      car.update(kSleighStep);
      auto volumes = callsOf(AudioCallKind::SetEffectVolume);
      ASSERT_EQ(volumes.size(), 2u);
      EXPECT_EQ(volumes[1].id, plays[1].id);
      EXPECT_FLOAT_EQ(volumes[1].volume, 0.0f);
      // 0.7 of full power gives a glow of about 178, above the threshold of 140, and the bells
      // come in at 0.45.
      car.power = car.tuning.maxPower * 0.7f;
      AudioTestSeam::clearRecordedCalls();
      car.update(kSleighStep);
      volumes = callsOf(AudioCallKind::SetEffectVolume);
      ASSERT_EQ(volumes.size(), 2u);
      EXPECT_FLOAT_EQ(volumes[1].volume, 0.45f);
      // Engine off and the power gone: the bells stop for good.
      car.engineRunning = false;
      car.power = 0.1f;
      car.onPedalsReleased();
      car.update(kSleighStep);
      EXPECT_FALSE(car.jingleSound.playing());
      EXPECT_TRUE(car.runningSound.playing());
    } else {
      EXPECT_TRUE(AudioTestSeam::recordedCalls().empty());
    }
    own.car = nullptr;
    sleighs.clear();
  }
}

TEST_F(SleighTest, TheSameMidAirTurnAtAnyFrameRate) {
  // The first callback builds a sleigh 100 up, for a turn in the air, and the second destroys it
  // so that the next frame rate starts afresh.
  const std::vector<float> turns = vehicle_test::midAirTurns(
      [this](VehicleWorld& in) -> PlayerCar& { return build(in, stage, 0.0f, 100.0f); }, [this] { sleighs.clear(); });
  // The strong air control (140) is worked out once per rendered frame from
  // the spin at the frame's start: at 30 frames a second it acts on a spin
  // one step older, which the 60 and 144 frame rates share exactly.
  EXPECT_GT(std::fabs(turns[1]), 0.01f);
  EXPECT_NEAR(turns[2], turns[1], 0.02f * std::fabs(turns[1]));
  EXPECT_NEAR(turns[0], turns[1], 0.1f * std::fabs(turns[1]));
}

TEST_F(SleighTest, FourReindeerPullAcrossCountrySide) {
  setReindeer(4);
  StageCountrySide countryside;
  countryside.gravity = -10.0f;
  // The ground is built from the stage's own height function, from -40 to 1500 in steps of 0.5,
  // and the sleigh starts at its height at 0, so spawn point and ground agree.
  vw.addGround([&countryside](float at) { return countryside.getHeight(at); }, -40.0f, 1500.0f, 0.5f,
               countryside.getGroundFriction(0));
  PlayerCarSleigh& car = build(vw, countryside, 0.0f, countryside.getHeight(0.0f));
  // This runs 1800 frames, or 30 seconds, so getting past 100 m needs an average of a little over
  // 3.3 m/s.
  for (int frame = 0; frame < 60 * 30; ++frame) vw.drive(vehicle_test::levellingPedal(car, countryside), 1.0 / 60.0);
  EXPECT_FALSE(car.isCrashed());
  EXPECT_GT(car.chassisBody->GetPosition().x, 100.0f);
  for (const Reindeer& d : car.reindeer)
    for (const ReindeerLeg& leg : d.legs) EXPECT_TRUE(std::isfinite(leg.knee.x) && std::isfinite(leg.foot.y));
}

// On a GL context: the front reindeer's nose glows and the stars.
class SleighDrawnTest : public SleighTest {
 protected:
  // The context is tried before anything else is set up, so a skipped test has neither a pushed
  // pool nor a layer, and TearDown can return at once.
  void SetUp() override {
    harness = std::make_unique<cocos2d::PixelHarness>(256, 160);
    if (!harness->ok()) GTEST_SKIP() << harness->error();
    SleighTest::SetUp();
    cocos2d::CCPoolManager::sharedPoolManager()->push();
    layer = cocos2d::CCNode::create();
    layer->retain();
  }
  void TearDown() override {
    if (!harness || !harness->ok()) return;
    // The base class destroys the sleighs first, while the layer their sprites hang on is still
    // alive; the layer and the pool follow.
    SleighTest::TearDown();
    layer->release();
    cocos2d::CCPoolManager::sharedPoolManager()->pop();
  }
  // Like build(), but with a layer, so that sprites are made, and without the query and run
  // objects that build() connects.
  PlayerCarSleigh& drawn(Stage& on) {
    sleighs.push_back(std::make_unique<PlayerCarSleigh>(&vw.physics, layer, nullptr, &on, CCPoint()));
    vw.car = sleighs.back().get();
    return *sleighs.back();
  }
  std::unique_ptr<cocos2d::PixelHarness> harness;
  cocos2d::CCNode* layer = nullptr;
};

TEST_F(SleighDrawnTest, OnlyTheFrontReindeerGlowsAndAirborneReindeerSparkleNearFullPower) {
  setReindeer(3);
  PlayerCarSleigh& car = drawn(stage);
  ASSERT_NE(car.batch, nullptr);
  EXPECT_EQ(car.batch->getParent(), layer);
  for (std::size_t i = 0; i < car.reindeer.size(); ++i) {
    const Reindeer& d = car.reindeer[i];
    // The team is stored from the sleigh outwards, so the reindeer leading it is the last in the
    // list.
    const bool front = i + 1 == car.reindeer.size();
    EXPECT_EQ(d.noseGlow != nullptr, front) << i;
    EXPECT_EQ(d.worldNoseGlow != nullptr, front) << i;
    ASSERT_NE(d.torsoSprite, nullptr);
    EXPECT_EQ(d.torsoSprite->getParent(), car.batch);
    ASSERT_NE(d.legs[0].upper, nullptr);
    EXPECT_GT(d.rearLength, 0.0f);
    // Twice the leg reaches every point of the gait.
    EXPECT_GE(2.0f * d.rearLength, std::hypot(-90.0f, -120.0f - 25.0f)) << i;
    ASSERT_NE(d.stars, nullptr);
  }
  const Reindeer& front = car.reindeer.back();
  EXPECT_EQ(front.noseGlow->getParent(), front.headSprite);
  EXPECT_EQ(front.worldNoseGlow->getBlendFunc().dst, static_cast<GLenum>(GL_ONE));
  EXPECT_EQ(front.noseGlow->getOpacity(), 0);

  car.power = car.tuning.maxPower;
  for (int i = 0; i < 7; ++i) {  // the blink rises to its top
    car.onGas();
    // The other reindeer get no contact and count as airborne, which is the difference the two
    // star checks below rely on.
    car.reindeer[0].rearContacts = 64;  // this one touches the ground
    car.update(kSleighStep);
  }
  EXPECT_GT(car.glow, 240);
  EXPECT_EQ(front.noseGlow->getOpacity(), car.glow);
  EXPECT_EQ(front.worldNoseGlow->getOpacity(), car.glow);
  EXPECT_FLOAT_EQ(car.reindeer[0].stars->getEmissionRate(), 0.0f);
  EXPECT_FLOAT_EQ(car.reindeer[1].stars->getEmissionRate(), 30.0f);
  car.onPedalsReleased();
  car.update(kSleighStep);
  EXPECT_EQ(front.noseGlow->getOpacity(), 0);
  EXPECT_FLOAT_EQ(car.reindeer[1].stars->getEmissionRate(), 0.0f);
}

TEST_F(SleighDrawnTest, InGameModeOneNoStarsAndThePlainBlend) {
  vehicle_test::TestStage dark;
  dark.gravity = -10.0f;
  dark.gameMode = 1;
  PlayerCarSleigh& car = drawn(dark);
  const Reindeer& front = car.reindeer.back();
  ASSERT_NE(front.worldNoseGlow, nullptr);
  EXPECT_NE(front.worldNoseGlow->getBlendFunc().dst, static_cast<GLenum>(GL_ONE));
  // Full power and no ground contact, the state that makes stars at the top of the blink on an
  // ordinary stage, so here it is the halved glow that holds them back.
  car.power = car.tuning.maxPower;
  car.onGas();
  car.update(kSleighStep);
  EXPECT_FLOAT_EQ(front.stars->getEmissionRate(), 0.0f);  // glow at most 127
}

}  // namespace
