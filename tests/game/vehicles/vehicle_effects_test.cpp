// The shared effects without drawing: who gets mud and how much, the
// weighted picks, train soot's aim, wheel fire and its fuel, the mud push,
// and removing a body that a sprite still reads.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "foundation/AppDelegate.h"
#include "foundation/DisplayFacts.h"
#include "foundation/GameRandom.h"
#include "foundation/GameState.h"
#include "foundation/PhysicsSprite.h"
#include "platform/LocalSettings.h"
#include "test_stage.h"
#include "vehicle_world.h"
#include "vehicles/cars/PlayerCarJeep.h"
#include "vehicles/core/VehicleFactory.h"
#include "winrt/AdBridge.h"
#include "remote_settings.h"

using cocos2d::CCPoint;
using vehicle_test::Pedal;
using vehicle_test::TestStage;
using vehicle_test::VehicleWorld;

namespace {

constexpr int kMudPool = 4;

TEST(DirtFlags, OnlyOnTheMudPoolWithTheOptionAboveTheLowTierOnWideScreensOutsideRagnarok) {
  struct Case {
    bool option;
    int tier;
    int width;
    int terrain;
    int gameMode;
    int vehicle;
    bool dirt, train;
  };
  const Case cases[] = {
      {true, 1, 1280, kMudPool, 0, 1, true, false},   {false, 1, 1280, kMudPool, 0, 1, false, false},
      {true, 0, 1280, kMudPool, 0, 1, false, false},  {true, 2, 1280, kMudPool, 0, 1, true, false},
      {true, 1, 640, kMudPool, 0, 1, false, false},   {true, 1, 641, kMudPool, 0, 1, true, false},
      {true, 1, 1280, 0, 0, 1, false, false},         {true, 1, 1280, kMudPool, 1, 1, false, false},
      {true, 1, 1280, 0, 0, 29, false, true},         {true, 1, 1280, kMudPool, 0, 29, true, true},
      {true, 1, 1280, kMudPool, 1, 29, false, false}, {true, 0, 1280, 0, 0, 29, false, false},
  };
  const bool savedOption = renderDirt;
  AppDelegate app;
  for (const Case& c : cases) {
    renderDirt = c.option;
    displayFacts().resolutionTier = c.tier;
    displayFacts().screenLongSide = c.width;
    TestStage stage;
    stage.terrainKind = c.terrain;
    stage.gameMode = c.gameMode;
    PlayerCar car(c.vehicle, nullptr, nullptr, nullptr, &stage);
    EXPECT_EQ(car.dirtEnabled, c.dirt) << c.option << c.tier << " " << c.width << " " << c.terrain << c.gameMode;
    EXPECT_EQ(car.trainDirtEnabled, c.train) << c.vehicle;
    EXPECT_FALSE(car.pumpkinDirtEnabled);
  }
  renderDirt = savedOption;
}

TEST(DirtAmounts, WeightedKindsFollowTheWeightsAndOnlyPickedKindsAreCounted) {
  PlayerCar car;
  const int limits[4] = {100000, 100000, 100000, 100000};
  std::copy(limits, limits + 4, car.dirtLimits);
  gameSrand(5);
  for (int i = 0; i < 20000; ++i) car.addDirt(0, 1, 5, false);
  EXPECT_EQ(car.dirtTotal, 20000);
  const double expected[4] = {0.50, 0.45, 0.04, 0.01};
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(car.dirtAmounts[k] / 20000.0, expected[k], 0.01) << k;
  // A kind named outright only splats: nothing is stored for the restore.
  car.addDirt(0, 7, 0, true);
  car.addDirt(0, 7, 3, false);
  EXPECT_EQ(car.dirtTotal, 20000);
}

TEST(DirtAmounts, TheCapIsTestedBeforeAddingSoAZeroMaximumTakesOneSplat) {
  PlayerCar car;  // the base's maxima are all 0
  gameSrand(9);
  for (int i = 0; i < 2000; ++i) car.addDirt(0, 1, 5, false);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(car.dirtAmounts[k], 1) << k;
  EXPECT_EQ(car.dirtTotal, 4);
  // With the Jeep's [1200, 180, 250, 50] a kind stops one splat above its cap.
  const int jeep[4] = {1200, 180, 250, 50};
  std::copy(jeep, jeep + 4, car.dirtLimits);
  for (int i = 0; i < 200000; ++i) car.addDirt(0, 1, 5, false);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(car.dirtAmounts[k], jeep[k] + 1) << k;
}

TEST(DirtAmounts, RestoreCapsTheStoredTotalAndKeepsTheAmounts) {
  PlayerCar car;
  car.dirtEnabled = true;  // without targets nothing is drawn
  car.dirtTotal = 25000;
  car.dirtAmounts[0] = 12;
  car.restoreDirt();
  car.restoreDirt();
  EXPECT_EQ(car.dirtTotal, 10000);
  EXPECT_EQ(car.dirtAmounts[0], 12);
  car.dirtTotal = -4;
  car.restoreDirt();
  EXPECT_EQ(car.dirtTotal, 0);
}

PlayerCar::DirtTarget sized(int width, int height) {
  PlayerCar::DirtTarget target;
  target.width = width;
  target.height = height;
  return target;
}

TEST(DirtPick, ByImageAreaUniformWithoutAreasAndNothingFromAnEmptyList) {
  PlayerCar car;
  EXPECT_EQ(car.pickDirtSprite({}), -1);
  gameSrand(2);
  // Without image areas (imageless targets) every target is fair game.
  const std::vector<PlayerCar::DirtTarget> blank = {sized(0, 0), sized(0, 5), sized(0, 0)};
  std::array<int, 3> blankHits{};
  for (int i = 0; i < 3000; ++i) {
    const int pick = car.pickDirtSprite(blank);
    ASSERT_GE(pick, 0);
    ASSERT_LT(pick, 3);
    ++blankHits[static_cast<std::size_t>(pick)];
  }
  for (int hits : blankHits) EXPECT_NEAR(hits, 1000, 150);
  // A 512 x 256 body beside two 128 x 128 tyres takes four fifths of the mud.
  const std::vector<PlayerCar::DirtTarget> jeep = {sized(512, 256), sized(128, 128), sized(128, 128)};
  std::array<int, 3> hits{};
  for (int i = 0; i < 5000; ++i) ++hits[static_cast<std::size_t>(car.pickDirtSprite(jeep))];
  EXPECT_NEAR(hits[0] / 5000.0, 0.8, 0.03);
  EXPECT_NEAR(hits[1] / 5000.0, 0.1, 0.02);
}

TEST(DirtPick, TrainSootAimsAtTheDriverHeadFirst) {
  PlayerCar car;
  for (int part = 0; part < PlayerCar::driverPartCount; ++part) car.driverPartIndex[part] = part;
  gameSrand(4);
  std::array<int, PlayerCar::driverPartCount> hits{};
  constexpr int kPicks = 20000;
  for (int i = 0; i < kPicks; ++i) ++hits[static_cast<std::size_t>(car.pickSootTarget())];
  // Without the Christmas switch: one in ten the lamp, then the head to six,
  // the rest the torso; never the hat or the beard.
  EXPECT_NEAR(hits[PlayerCar::partLamp] / double(kPicks), 0.1, 0.01);
  EXPECT_NEAR(hits[PlayerCar::partHead] / double(kPicks), 0.5, 0.01);
  EXPECT_NEAR(hits[PlayerCar::partTorso] / double(kPicks), 0.4, 0.01);
  for (int part : {PlayerCar::partHat1, PlayerCar::partHat2, PlayerCar::partBeard1, PlayerCar::partBeard2})
    EXPECT_EQ(hits[static_cast<std::size_t>(part)], 0);
  // Without a lamp its share goes to the head.
  car.driverPartIndex[PlayerCar::partLamp] = -1;
  int head = 0;
  for (int i = 0; i < kPicks; ++i) head += car.pickSootTarget() == PlayerCar::partHead;
  EXPECT_NEAR(head / double(kPicks), 0.6, 0.01);
}

class EffectsTest : public testing::Test {
 protected:
  void SetUp() override {
    soundEnabled = false;
    selectedCarIndex = 1;
  }
  PlayerCarFourWheeler& make(int index, VehicleWorld& world, Stage& on, float x = 0.0f, float y = 0.4f) {
    cars.emplace_back(createVehicle(index, &world.physics, nullptr, nullptr, &on, CCPoint(x, y), false));
    world.car = cars.back().get();
    return static_cast<PlayerCarFourWheeler&>(*cars.back());
  }
  std::vector<std::unique_ptr<PlayerCar>> cars;
};

TEST_F(EffectsTest, ASkiddingWheelThrowsMudOnlyWithTheOverlayOn) {
  TestStage mud;
  mud.terrainKind = kMudPool;
  VehicleWorld world;
  PlayerCarFourWheeler& car = make(1, world, mud);
  car.dirtLimits[0] = car.dirtLimits[1] = car.dirtLimits[2] = car.dirtLimits[3] = 1000;
  struct Case {
    bool overlay;
    int contacts;
    float spin;  // wheel angular velocity, the wheel standing still
    int splats;
  };
  const Case cases[] = {
      {true, 64, 10.0f, 1},   // |s| = 4 on the ground
      {true, 512, 10.0f, 1},  // in the mud
      {false, 64, 10.0f, 0},  // the overlay off
      {true, 64, 2.0f, 0},    // |s| = 0.8: not a skid
      {true, 0, 10.0f, 0},    // in the air
  };
  for (const Case& c : cases) {
    car.dirtEnabled = c.overlay;
    car.rearWheel->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
    car.rearWheel->SetAngularVelocity(c.spin);
    const int before = car.dirtTotal;
    car.updateWheelEffects(car.rearDust, car.rearWheel, c.contacts, 0.4f, 0.0f);
    EXPECT_EQ(car.dirtTotal - before, c.splats) << c.overlay << " " << c.contacts << " " << c.spin;
  }
}

TEST_F(EffectsTest, WheelFireClimbsFromTheWheelsToTheDriverAndDiesDown) {
  TestStage hot;
  hot.hotGround = true;
  VehicleWorld world;
  PlayerCarFourWheeler& car = make(1, world, hot);
  int* n = car.fireCounters;
  EXPECT_FLOAT_EQ(car.fireStrengths[1], 2.0f);
  EXPECT_FLOAT_EQ(car.fireMaxAlphas[0], 0.4f);
  EXPECT_EQ(car.fireOffsets[4], CCPoint(1.2f, -0.8f));
  // The front wheel on burning ground (category 256 off the Volcano).
  std::array<int, 5> firstBurning{};
  for (int step = 1; step <= 60; ++step) {
    car.emitFireParticles(car.fireEmitters, 256, 0, n, car.fireMaxAlphas, car.fireStrengths, car.fireOffsets,
                          car.chassisBody, 256);
    for (std::size_t i = 0; i < 5; ++i)
      if (!firstBurning[i] && n[i] > 0) firstBurning[i] = step;
  }
  // Front first; then the body after more than ten steps of it, the smoke
  // once the body passed ten, the driver once the smoke did, and only then
  // the rear (each counts the ones before it in the same step).
  EXPECT_EQ(firstBurning[4], 1);
  EXPECT_EQ(firstBurning[3], 12);
  EXPECT_EQ(firstBurning[1], 22);
  EXPECT_EQ(firstBurning[2], 32);
  EXPECT_EQ(firstBurning[0], 42);
  // Off the hot ground every counter falls by one a step.
  const std::array<int, 5> before = {n[0], n[1], n[2], n[3], n[4]};
  car.emitFireParticles(car.fireEmitters, 64, 64, n, car.fireMaxAlphas, car.fireStrengths, car.fireOffsets,
                        car.chassisBody, 256);
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(n[i], before[i] - 1) << i;
  for (int i = 0; i < 100; ++i)
    car.emitFireParticles(car.fireEmitters, 0, 0, n, car.fireMaxAlphas, car.fireStrengths, car.fireOffsets,
                          car.chassisBody, 256);
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(n[i], 0) << i;
  // A liquid burns only on the stages where it is hot (the Volcano's
  // category is 512 itself).
  car.emitFireParticles(car.fireEmitters, 512, 0, n, car.fireMaxAlphas, car.fireStrengths, car.fireOffsets,
                        car.chassisBody, 256);
  EXPECT_EQ(n[4], 0);
  hot.stageId = 29;
  car.emitFireParticles(car.fireEmitters, 512, 0, n, car.fireMaxAlphas, car.fireStrengths, car.fireOffsets,
                        car.chassisBody, 256);
  EXPECT_EQ(n[4], 1);
}

TEST_F(EffectsTest, EveryBurningEmitterCostsFuelTheDriversOnlyWithATorso) {
  TestStage hot;
  hot.hotGround = true;
  VehicleWorld world;
  PlayerCarFourWheeler& car = make(1, world, hot);
  car.gameLayer = &world.run;
  for (int& counter : car.fireCounters) counter = 50;
  car.emitFireParticles(car.fireEmitters, 256, 256, car.fireCounters, car.fireMaxAlphas, car.fireStrengths,
                        car.fireOffsets, car.chassisBody, 256);
  EXPECT_NEAR(world.run.fuel, 100.0f - 5 * 0.02f, 1e-4f);
  b2Body* torso = car.torsoBody;
  car.torsoBody = nullptr;
  world.run.fuel = 100.0f;
  car.emitFireParticles(car.fireEmitters, 256, 256, car.fireCounters, car.fireMaxAlphas, car.fireStrengths,
                        car.fireOffsets, car.chassisBody, 256);
  EXPECT_NEAR(world.run.fuel, 100.0f - 4 * 0.02f, 1e-4f);
  car.torsoBody = torso;
  // No fire, no cost; and updateCommon burns only on stages with fire.
  for (int& counter : car.fireCounters) counter = 0;
  world.run.fuel = 100.0f;
  car.updateCommon(0, 0);
  EXPECT_FLOAT_EQ(world.run.fuel, 100.0f);
}

TEST_F(EffectsTest, WheelFireBurnsInFlameColoursTheSmokeGreyTheBodyWhite) {
  TestStage hot;
  hot.hotGround = true;
  VehicleWorld world;
  PlayerCarFourWheeler& car = make(1, world, hot);
  cocos2d::CCPoolManager::sharedPoolManager()->push();
  cocos2d::CCNode* layer = cocos2d::CCNode::create();
  layer->retain();
  car.spriteLayer = layer;
  for (int& counter : car.fireCounters) counter = 50;
  car.emitFireParticles(car.fireEmitters, 256, 256, car.fireCounters, car.fireMaxAlphas, car.fireStrengths,
                        car.fireOffsets, car.chassisBody, 256);
  for (int i : {0, 2, 4}) {
    SCOPED_TRACE(i);
    ASSERT_NE(car.fireEmitters[i], nullptr);
    // Fire from hot ground or lava: red and yellow, never green.
    const cocos2d::ccColor4F start = car.fireEmitters[i]->getStartColor();
    const cocos2d::ccColor4F end = car.fireEmitters[i]->getEndColor();
    EXPECT_GT(start.r, 0.9f);
    EXPECT_GT(start.r, start.g);
    EXPECT_GT(start.g, start.b);
    EXPECT_GT(end.r, end.g);
    EXPECT_FLOAT_EQ(end.a, 0.0f);
    EXPECT_NEAR(start.a, 50.0f * car.fireMaxAlphas[i] / 100.0f, 0.01f);  // fades in with its counter
  }
  ASSERT_NE(car.fireEmitters[1], nullptr);
  EXPECT_FLOAT_EQ(car.fireEmitters[1]->getStartColor().r, 0.5f);
  EXPECT_FLOAT_EQ(car.fireEmitters[1]->getStartColor().g, 0.5f);
  ASSERT_NE(car.fireEmitters[3], nullptr);
  EXPECT_FLOAT_EQ(car.fireEmitters[3]->getStartColor().g, 1.0f);
  EXPECT_FLOAT_EQ(car.fireEmitters[3]->getStartColor().b, 1.0f);
  car.spriteLayer = nullptr;
  for (auto*& fire : car.fireEmitters) fire = nullptr;
  layer->removeAllChildrenWithCleanup(true);
  layer->release();
  cocos2d::CCPoolManager::sharedPoolManager()->pop();
}

// x momentum of every body of the car.
float momentumX(b2World* world, PlayerCar* car) {
  float p = 0.0f;
  for (b2Body* body = world->GetBodyList(); body; body = body->GetNext())
    if (b2compat::getUserData<PhysicsObject>(body) == car) p += body->GetMass() * body->GetLinearVelocity().x;
  return p;
}

TEST_F(EffectsTest, MudPushesOnlyOnTheMudPoolForWheelsInTheMudAtAnyFrameRate) {
  struct Case {
    int terrain;
    bool inLiquid;
    bool pushes;
  };
  const Case cases[] = {{kMudPool, true, true}, {kMudPool, false, false}, {0, true, false}};
  for (const Case& c : cases) {
    std::vector<float> pushed;
    for (double fps : {30.0, 60.0, 144.0}) {
      TestStage stage;
      stage.terrainKind = c.terrain;
      VehicleWorld world;
      world.physics.world->SetGravity(b2Vec2(0.0f, 0.0f));
      // The car floats in place; the pit reaches over both wheels or lies below them.
      if (c.inLiquid)
        world.addLiquid(-60.0f, 60.0f, 0.0f, 3.6f);
      else
        world.addLiquid(-60.0f, 60.0f, -20.0f, -10.0f);
      PlayerCarFourWheeler& car = make(3, world, stage);
      world.drive(Pedal::none, 0.1, fps);  // into the mud
      const float before = momentumX(world.world(), &car);
      world.drive(Pedal::gas, 1.0, fps);
      pushed.push_back(momentumX(world.world(), &car) - before);
      world.car = nullptr;
    }
    // Two wheels pushing 5 N for a second, less what the mud's damping
    // takes; without the push only the damping of the rocking body moves it.
    if (c.pushes) {
      EXPECT_GT(pushed[0], 3.0f) << c.terrain;
      EXPECT_NEAR(pushed[1], pushed[0], 0.02f * pushed[0]) << c.terrain;
      EXPECT_NEAR(pushed[2], pushed[0], 0.02f * pushed[0]) << c.terrain;
    } else {
      for (float p : pushed) EXPECT_LT(std::fabs(p), 0.5f) << c.terrain << " " << c.inLiquid;
    }
  }
}

TEST_F(EffectsTest, AirControlTurnsEveryCarTheSameAtAnyFrameRate) {
  TestStage stage;
  for (int index : {3, 10, 15, 16, 24, 25}) {
    std::vector<float> turns;
    for (double fps : {30.0, 60.0, 144.0}) {
      VehicleWorld world;
      world.physics.world->SetGravity(b2Vec2(0.0f, 0.0f));
      PlayerCarFourWheeler& car = make(index, world, stage);
      car.airFrames = 10;
      const float before = car.chassisBody->GetAngle();
      world.drive(Pedal::gas, 1.0, fps);
      turns.push_back(car.chassisBody->GetAngle() - before);
      world.car = nullptr;
    }
    EXPECT_GT(turns[0], 0.1f) << index << ": the nose comes up";
    // A slow frame samples the spin less often: within 3 %.
    EXPECT_NEAR(turns[1], turns[0], 0.03f * turns[0]) << index;
    EXPECT_NEAR(turns[2], turns[1], 0.01f * turns[1]) << index;
  }
}

// Draws from the chassis as well as from its own body.
class TwoBodySprite : public PhysicsSprite {
 public:
  bool readsBody(const b2Body* candidate) const override {
    return PhysicsSprite::readsBody(candidate) || (candidate && candidate == other);
  }
  const b2Body* other = nullptr;
};

TEST(SafeBodyRemoval, SpritesThatReadTheBodyLetGoBeforeItIsDestroyed) {
  cocos2d::CCPoolManager::sharedPoolManager()->push();
  VehicleWorld world;
  b2BodyDef def;
  def.type = b2_dynamicBody;
  b2Body* doomed = world.world()->CreateBody(&def);
  b2Body* kept = world.world()->CreateBody(&def);
  b2CircleShape circle;
  circle.m_radius = 0.5f;
  doomed->CreateFixture(&circle, 1.0f);
  kept->CreateFixture(&circle, 1.0f);
  doomed->SetTransform(b2Vec2(3.0f, 4.0f), 0.0f);

  PhysicsSprite* own = world.physics.createSpriteFromFile("no-such-image", doomed, 1.0f, 1.0f);
  PhysicsSprite* bystander = world.physics.createSpriteFromFile("no-such-image", kept, 1.0f, 1.0f);
  auto* reader = new TwoBodySprite();
  reader->initWithFile("no-such-image", kept, 1.0f, 1.0f);
  reader->other = doomed;
  world.physics.addSprite(reader);
  ASSERT_NE(own, nullptr);
  own->retain();
  bystander->retain();
  reader->retain();
  const int bodies = world.world()->GetBodyCount();

  world.physics.destroyBody(doomed);
  EXPECT_EQ(world.world()->GetBodyCount(), bodies - 1);
  EXPECT_EQ(own->body, nullptr);
  EXPECT_EQ(reader->body, nullptr);
  EXPECT_EQ(bystander->body, kept);
  EXPECT_FALSE(world.physics.sprites.contains(own));
  EXPECT_FALSE(world.physics.sprites.contains(reader));
  EXPECT_TRUE(world.physics.sprites.contains(bystander));
  EXPECT_EQ(own->getPosition(), CCPoint(3.0f, 4.0f)) << "left where the body was";
  // Stepping and drawing on touch nothing freed (checked under ASan).
  world.physics.step(0.1);
  own->nodeToParentTransform();
  reader->nodeToParentTransform();
  world.physics.destroyBody(nullptr);
  cocos2d::CCPoolManager::sharedPoolManager()->pop();
  own->release();
  bystander->release();
  reader->release();
}

}  // namespace

namespace {

// The ad library keeps the settings it first read; ctest gives this test a
// process of its own, so it starts the library with the Christmas switch.
TEST(DirtPick, WithTheChristmasSwitchSootAlsoFindsSantasHatAndBeard) {
  if (!vehicle_test::startAdLibraryWith({{"xmas_mode", std::string("1")}}))
    GTEST_SKIP() << "the ad library runs with other settings";
  PlayerCar car;
  for (int part = 0; part < PlayerCar::driverPartCount; ++part) car.driverPartIndex[part] = part;
  gameSrand(6);
  std::array<int, PlayerCar::driverPartCount> hits{};
  constexpr int kPicks = 32000;
  for (int i = 0; i < kPicks; ++i) ++hits[static_cast<std::size_t>(car.pickSootTarget())];
  // Sixteenths: lamp 1, head 5, hat part 2 1, hat part 1 1, each beard part 2, torso 4.
  const double sixteenths[PlayerCar::driverPartCount] = {5, 4, 1, 1, 1, 2, 2};
  for (int part = 0; part < PlayerCar::driverPartCount; ++part)
    EXPECT_NEAR(hits[static_cast<std::size_t>(part)] / double(kPicks), sixteenths[part] / 16.0, 0.01) << part;
}

}  // namespace
