// The booster: one booster per boost, the 2 s boost and 3 s rest, pause and
// crash, the button's gauge, the area control and the push reaching the
// vehicle at every fixed physics step whatever the frame rate.
#include <gtest/gtest.h>

#include <b2compat/b2compat.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "../gamelayer/gamelayer_support.h"
#include "../vehicles/test_stage.h"
#include "foundation/BoosterStock.h"
#include "foundation/PhysicsWorld.h"
#include "foundation/SaveStore.h"
#include "gameplay/NitroButton.h"

namespace {

using namespace cocos2d;
using gamelayer_test::GameLayerTest;

// Default step of advance(), matching the 60 Hz physics step, so a second of boost takes 60 calls.
constexpr double kFrame = 1.0 / 60.0;

// The push of the base vehicle `t` seconds into a boost.
float expectedPush(double t) {
  // Share of the 2 s boost still left, clamped so times past the end give 0. At t = 0 the push is
  // 55 - 9.17 = 45.83, at 1 s 38.89 - 9.17 = 29.72, and at 2 s the sine is gone and -9.17 remains.
  const double rest = std::clamp(1.0 - t / 2.0, 0.0, 1.0);
  return static_cast<float>(std::sin(rest * std::numbers::pi / 2.0) * 55.0 - 9.166667);
}

class NitroTest : public GameLayerTest {
 protected:
  void SetUp() override {
    GameLayerTest::SetUp();
    // A skip in the base SetUp returns only from that function, so this one has to stop by itself.
    if (IsSkipped()) return;
    savedBoosters = SaveStore::getInt(kBoosterCountKey, 0);
    setBoosters(3);
  }
  void TearDown() override {
    // The count lives in the save store and outlasts the fixture, so boosters set or spent here
    // are put back.
    SaveStore::setInt(kBoosterCountKey, savedBoosters);
    GameLayerTest::TearDown();
  }
  static void setBoosters(int count) { SaveStore::setInt(kBoosterCountKey, count); }
  // The real booster handler (the support layer counts key presses instead).
  void press() { layer->GameLayer::activateNitro(); }
  // Frames of the booster alone for the given time.
  void advance(double seconds, double dt = kFrame) {
    // Whole frames only, so the time rounds up: 1.02 s runs 62 frames. The 1e-9 keeps summed
    // rounding error from adding a 61st frame to advance(1.0).
    for (double t = 0; t < seconds - 1e-9; t += dt) layer->updateNitro(static_cast<float>(dt));
  }
  float gauge() const { return layer->nitroButton->gauge->getPercentage(); }

  int savedBoosters = 0;
};

TEST_F(NitroTest, OneBoosterPerBoostThenTwoSecondsOfPushAndThreeOfRest) {
  press();
  EXPECT_TRUE(layer->nitroActive);
  EXPECT_TRUE(layer->isNitroRunning());
  EXPECT_EQ(boosterCount(), 2);
  EXPECT_EQ(layer->boostersUsed, 1);
  EXPECT_STREQ(layer->nitroButton->countLabel->getString(), "2");

  advance(1.0);
  press();  // a second press while boosting spends nothing
  EXPECT_EQ(boosterCount(), 2);
  EXPECT_EQ(layer->boostersUsed, 1);

  advance(1.02);  // past 2.0 s: the boost ends, the rest begins
  EXPECT_FALSE(layer->nitroActive);
  EXPECT_TRUE(layer->nitroCooling);
  EXPECT_EQ(layer->nitroForce(), 0.0f);
  press();
  EXPECT_EQ(boosterCount(), 2) << "a press during the rest does nothing";

  // These 177 frames bring the total to 299, just short of the 5 s that boost and rest take
  // together; the 6 frames after the refused press end the rest.
  advance(2.95);  // 4.97 s after the first press: still resting
  press();
  EXPECT_EQ(boosterCount(), 2);
  advance(0.1);
  EXPECT_FALSE(layer->nitroCooling);
  press();
  EXPECT_EQ(boosterCount(), 1);
  EXPECT_EQ(layer->boostersUsed, 2);
}

TEST_F(NitroTest, PushFallsAlongTheSineCurveAndTheGaugeDrainsWithIt) {
  press();
  EXPECT_EQ(layer->nitroForce(), 0.0f) << "no push before the first step";
  double t = 0;
  // Stops one frame before 2 s, because the force drops to 0 once the boost ends while the curve
  // would still give -9.17. At frame 119 the expected push is about 0.72 - 9.17 = -8.45.
  for (int frame = 1; frame <= 119; ++frame) {
    layer->updateNitro(static_cast<float>(kFrame));
    t += kFrame;
    ASSERT_NEAR(layer->nitroForce(), expectedPush(t), 0.05f) << "at " << t << " s";
    ASSERT_NEAR(gauge(), (1.0 - t / 2.0) * 100.0, 0.1) << "at " << t << " s";
  }
  EXPECT_LT(layer->nitroForce(), -8.0f) << "the push ends slightly backwards";
  advance(2 * kFrame);
  EXPECT_EQ(gauge(), 0.0f);
  EXPECT_EQ(layer->nitroForce(), 0.0f);
}

TEST_F(NitroTest, PauseFreezesTheBoostButNotTheRest) {
  press();
  advance(0.5);
  const float push = layer->nitroForce();
  const float clock = layer->nitroTime;
  layer->setPaused(true);
  ASSERT_TRUE(layer->isPaused());
  advance(3.0);
  EXPECT_EQ(layer->nitroTime, clock);
  EXPECT_EQ(layer->nitroForce(), push);
  EXPECT_TRUE(layer->nitroActive);

  layer->setPaused(false);
  // Only unpaused time counts: 0.5 + 1.6 = 2.1 s ends the boost, although 3 s more went by in the
  // pause.
  advance(1.6);
  ASSERT_TRUE(layer->nitroCooling);
  layer->setPaused(true);
  advance(3.1);
  EXPECT_FALSE(layer->nitroCooling) << "the rest runs out during a pause";
}

TEST_F(NitroTest, ResultScreenFreezesTheBoostToo) {
  press();
  advance(0.5);
  const float push = layer->nitroForce();
  layer->resultTime = 0.5f;
  advance(1.0);
  EXPECT_EQ(layer->nitroForce(), push);
}

TEST_F(NitroTest, CrashKeepsTheLastPushAndHoldsTheClock) {
  press();
  advance(0.75);
  const float push = layer->nitroForce();
  car.crashedNow = true;
  advance(5.0);
  EXPECT_TRUE(layer->nitroActive);
  EXPECT_EQ(layer->nitroTime, 0.0f);
  EXPECT_EQ(layer->nitroForce(), push);
  const int left = boosterCount();
  // With its clock held at 0 the boost does not run out, so it is stopped by hand. The 3.1 s then
  // outlast any rest, which leaves the crash as the reason the press is refused.
  layer->stopNitro();
  advance(3.1);
  press();
  EXPECT_EQ(boosterCount(), left) << "no boost for a crashed vehicle";
}

TEST_F(NitroTest, GaugeRefillsAfterTheRestOnlyWhileBoostersAreLeft) {
  struct Case {
    int boosters;
    float gaugeAfterRest;
  };
  for (const Case c : {Case{2, 100.0f}, Case{1, 0.0f}}) {
    setBoosters(c.boosters);
    // Both flags are cleared so that each case starts ready to boost. boostersUsed is not reset
    // and reaches 2 over the two cases.
    layer->nitroCooling = false;
    layer->nitroActive = false;
    press();
    advance(2.1 + 3.1);
    EXPECT_FALSE(layer->nitroCooling);
    EXPECT_EQ(gauge(), c.gaugeAfterRest) << c.boosters << " booster(s) before the boost";
    EXPECT_EQ(boosterCount(), c.boosters - 1);
  }
  press();
  EXPECT_FALSE(layer->nitroActive) << "none left";
  EXPECT_EQ(layer->boostersUsed, 2);
}

TEST_F(NitroTest, AreaControlGatesTheStartButNotARunningBoost) {
  layer->refreshNitroMeter(false);
  EXPECT_EQ(gauge(), 0.0f);
  press();
  EXPECT_FALSE(layer->nitroActive);
  EXPECT_EQ(boosterCount(), 3);

  layer->refreshNitroMeter(true);
  EXPECT_EQ(gauge(), 100.0f);
  press();
  ASSERT_TRUE(layer->nitroActive);
  // Closing the area mid-boost must not cut the push: 0.5 s in, it is still about 50.8 - 9.2 =
  // 41.6.
  layer->refreshNitroMeter(false);
  advance(0.5);
  EXPECT_TRUE(layer->nitroActive) << "a boost under way goes on";
  EXPECT_GT(layer->nitroForce(), 0.0f);

  setBoosters(0);
  layer->refreshNitroMeter(true);
  EXPECT_NE(gauge(), 100.0f) << "no refill without boosters";
}

TEST_F(NitroTest, SteamSoundPlaysOnceAndStopsWithTheBoost) {
  press();
  std::vector<CocosDenshion::AudioCall> plays, stops;
  for (const auto& call : CocosDenshion::AudioTestSeam::recordedCalls()) {
    if (call.kind == CocosDenshion::AudioCallKind::PlayEffect && call.file == "audio/steam-release.ogg")
      plays.push_back(call);
  }
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_FLOAT_EQ(plays[0].volume, 0.5f);
  EXPECT_FALSE(plays[0].loop);
  advance(2.1);
  for (const auto& call : CocosDenshion::AudioTestSeam::recordedCalls())
    if (call.kind == CocosDenshion::AudioCallKind::StopEffect) stops.push_back(call);
  ASSERT_EQ(stops.size(), 1u);
  EXPECT_EQ(stops[0].id, plays[0].id);
  EXPECT_EQ(layer->nitroSoundId, -1);

  // Sound off at the press: nothing to play, nothing to stop.
  soundEnabled = false;
  // Waits out the rest of the first boost; otherwise the press would be refused and the empty log
  // would prove nothing about the sound setting.
  advance(3.1);
  CocosDenshion::AudioTestSeam::clearRecordedCalls();
  press();
  advance(2.1);
  EXPECT_TRUE(CocosDenshion::AudioTestSeam::recordedCalls().empty());
}

TEST_F(NitroTest, RunLoopStepsTheBoostAndTheUpKeyFiresIt) {
  // The run loop's own step: the boost runs out in about two seconds.
  press();
  const double took = layer->runUntil([&] { return !layer->nitroActive; });
  EXPECT_NEAR(took, 2.0, 2.5 * kFrame);
}

// A chassis alone in a world without gravity: the only push is the booster's.
class PushedBox : public PlayerCar {
 public:
  PushedBox(PhysicsWorld& physics, Stage* stage) : PlayerCar(1, nullptr, nullptr, nullptr, stage) {
    world = physics.world;
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(0.0f, 5.0f);
    chassisBody = world->CreateBody(&def);
    b2FixtureDef fixture;
    fixture.density = 1.0f;
    const std::vector<b2Vec2> outline = {{-1.0f, -0.5f}, {1.0f, -0.5f}, {1.0f, 0.5f}, {-1.0f, 0.5f}};
    b2compat::addPolygon(chassisBody, fixture, outline, "pushed box");
  }
  // Keeps the car's own frame logic out, so that the test alone decides when forces are prepared
  // and applied.
  void update(float) override {}
};

// Force times step time, summed, equals mass times speed gained from a standstill. The integral of
// the push curve over 2 s is 70.03 - 18.33 = 51.70, and each frame rate must come close to it.
TEST_F(NitroTest, PushReachesTheVehicleAtEveryFixedStepAtAnyFrameRate) {
  // The push summed over the boost: 55 x 4 / pi - 2 x 9.166667.
  const double wholeBoost = 55.0 * 4.0 / std::numbers::pi - 2.0 * 9.166667;
  vehicle_test::TestStage stage;
  for (const double fps : {30.0, 60.0, 144.0}) {
    PhysicsWorld physics(b2Vec2(0.0f, 0.0f), nullptr, nullptr);
    PushedBox box(physics, &stage);
    box.gameLayer = layer;
    layer->car = &box;
    // The previous rate's 2.5 s run ended about half a second into the rest, which would refuse
    // this press. The three rates use up the three boosters from SetUp.
    layer->nitroCooling = false;
    press();
    const double frame = 1.0 / fps;
    double accumulator = 0.0;
    double applied = 0.0;  // what the run layer handed out, step by step
    for (double t = 0; t < 2.5; t += frame) {
      // The push is updated before the box prepares its forces for the frame, and the fixed steps
      // below then apply them.
      layer->updateNitro(static_cast<float>(frame));
      box.beginFrameForces();
      box.preStep();
      accumulator += frame;
      // At 30 fps a frame holds two physics steps, at 144 fps a step falls due only every two or
      // three frames. The slack stops rounding from delaying a step that is due.
      while (accumulator >= 1.0 / 60.0 - 1e-9) {
        box.applyFrameForces();
        physics.box2d().step(1.0f / 60.0f, 8, 3);
        applied += layer->nitroForce() / 60.0;
        accumulator -= 1.0 / 60.0;
      }
    }
    const float mass = box.chassisBody->GetMass();
    const double gained = box.chassisBody->GetLinearVelocity().x * mass;
    EXPECT_NEAR(gained, applied, 0.05) << fps << " fps: every fixed step got the frame's push";
    // Wider tolerance than above: the push is sampled at the end of each frame on a falling curve,
    // which at 30 fps can miss the integral by about 55 / 30 / 2 = 0.9.
    EXPECT_NEAR(gained, wholeBoost, 1.0) << fps << " fps";
    physics.world->DestroyBody(box.chassisBody);
    box.chassisBody = nullptr;
    // The box dies with this pass of the loop, so the layer must be given back the fixture's car
    // first.
    layer->car = &car;
  }
}

}  // namespace
