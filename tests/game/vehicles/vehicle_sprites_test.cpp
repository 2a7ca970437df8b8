// The vehicles drawn on a GL context: the six four-wheelers' sprites, depths
// and adding order, the diesel stacks' smoke, and mud splats drawn into the
// sprites and redrawn the same after a lost context.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine_testing/ImageCompare.h"
#include "engine_testing/PixelHarness.h"
#include "foundation/AppDelegate.h"
#include "foundation/DisplayFacts.h"
#include "foundation/GameRandom.h"
#include "foundation/GameState.h"
#include "foundation/PhysicsSprite.h"
#include "host/HeadlessHost.h"
#include "test_stage.h"
#include "vehicle_world.h"
#include "vehicles/cars/PlayerCarDieselTruck.h"
#include "vehicles/cars/PlayerCarJeep.h"
#include "vehicles/cars/PlayerCarTruck.h"
#include "vehicles/core/DirtOverlay.h"
#include "vehicles/core/VehicleFactory.h"

using cocos2d::CCNode;
using cocos2d::CCPoint;
using vehicle_test::TestStage;
using vehicle_test::VehicleWorld;

namespace {

// Base fixture for the tests below. SetUp opens the pixel harness and an autorelease pool and
// makes the layer; build() then puts cars into the one physics world and that layer, where they
// stay until TearDown. The globals changed on the way (selectedCarIndex, renderDirt) are set again
// at the end, so the next test does not inherit them.
class VehicleSpritesTest : public testing::Test {
 protected:
  void SetUp() override {
    harness = std::make_unique<cocos2d::PixelHarness>(256, 160);
    // The skip returns from SetUp at once, before the pool is pushed and the layer made. TearDown
    // tests the same condition, so it never pops a pool or releases a layer that was not set up.
    if (!harness->ok()) GTEST_SKIP() << harness->error();
    cocos2d::CCPoolManager::sharedPoolManager()->push();
    layer = CCNode::create();
    // create() hands back an autoreleased node; this reference keeps it until TearDown releases
    // it.
    layer->retain();
    soundEnabled = false;
    halloweenContent = false;
    savedOption = renderDirt;
  }
  void TearDown() override {
    if (!harness || !harness->ok()) return;
    // The cars go while the world, the stage and the layer holding their sprites still exist.
    // Popping the pool after that lets go of the autoreleased objects while the harness is still
    // alive.
    cars.clear();
    layer->release();
    cocos2d::CCPoolManager::sharedPoolManager()->pop();
    selectedCarIndex = 1;
    renderDirt = savedOption;
  }
  // Makes the newest car the one vw.car points to. Earlier cars stay in the same world, so a test
  // that builds several passes different x values to keep them apart. The returned reference stays
  // valid when the vector grows, because the vector holds pointers and not the cars themselves.
  PlayerCar& build(int index, float x = 0.0f) {
    selectedCarIndex = index;
    cars.emplace_back(createVehicle(index, &vw.physics, layer, nullptr, &stage, CCPoint(x, 0.0f), false));
    vw.car = cars.back().get();
    return *cars.back();
  }
  // The sprite's drawn size in metres.
  static cocos2d::CCSize metres(const cocos2d::CCSprite* sprite) {
    // A mirrored sprite has a negative scale; the absolute value still gives its size.
    return cocos2d::CCSize(std::fabs(sprite->getContentSize().width * sprite->getScaleX()),
                           std::fabs(sprite->getContentSize().height * sprite->getScaleY()));
  }
  std::unique_ptr<cocos2d::PixelHarness> harness;
  VehicleWorld vw;
  TestStage stage;
  CCNode* layer = nullptr;
  std::vector<std::unique_ptr<PlayerCar>> cars;
  bool savedOption = false;
};

TEST_F(VehicleSpritesTest, BodiesAndTyresAtTheirSizesDepthsAndOrder) {
  struct Case {
    int index;
    const char* tyreImage;
    cocos2d::CCSize body;
    float frontTyre, rearTyre;
    int tyreZ;
  };
  // Vehicles 10 and 25 have rear tyres a quarter larger than the front ones (1.075 * 1.25 =
  // 1.34375). The body's depth is 1, so tyres at 2 are drawn over it; vehicle 16 has its tyres at
  // 1 as well, and there the adding order alone puts the body in front.
  const Case cases[] = {
      {3, "car-monster-tire", {4.266667f, 2.1333334f}, 1.505f, 1.505f, 2},
      {10, "car-monster-tire", {5.688889f, 2.844445f}, 1.075f, 1.34375f, 2},
      {16, "car-monster-tire", {4.376069f, 2.188034f}, 1.075f, 1.075f, 1},
      {15, "car-monster-tire", {5.505376f, 2.752688f}, 1.3975f, 1.3975f, 2},
      {25, "car-dune-buggy-tire", {5.12f, 2.56f}, 1.075f, 1.34375f, 2},
      {24, "car-monster-tire", {7.013699f, 7.013699f}, 1.1825f, 1.1825f, 2},
  };
  float x = 0.0f;
  for (const Case& c : cases) {
    // Emptied for each vehicle, so that the children read below belong to this one alone. The
    // earlier cars' bodies remain in the world, which is why x moves on by 40 each time: 40, 80
    // and so on up to 240.
    layer->removeAllChildrenWithCleanup(true);
    auto& car = static_cast<PlayerCarFourWheeler&>(build(c.index, x += 40.0f));
    ASSERT_NE(car.chassisSprite, nullptr) << c.index;
    ASSERT_TRUE(car.chassisSprite->getTexture()) << c.index << ": its art was generated";
    EXPECT_NEAR(metres(car.chassisSprite).width, c.body.width, 1e-3f) << c.index;
    EXPECT_NEAR(metres(car.chassisSprite).height, c.body.height, 1e-3f) << c.index;
    EXPECT_NEAR(metres(car.frontTireSprite).width, c.frontTyre, 1e-3f) << c.index;
    EXPECT_NEAR(metres(car.rearTireSprite).width, c.rearTyre, 1e-3f) << c.index;
    EXPECT_EQ(car.frontTireSprite->getTexture(), car.rearTireSprite->getTexture());
    EXPECT_EQ(car.chassisSprite->getZOrder(), 1);
    EXPECT_EQ(car.frontTireSprite->getZOrder(), c.tyreZ) << c.index;
    // Added rear tyre, front tyre, body, front dust, rear dust.
    cocos2d::CCArray* children = layer->getChildren();
    ASSERT_NE(children, nullptr);
    std::vector<CCNode*> order;
    // No frame has been drawn, so the children are not yet sorted by depth and the array still
    // shows the order of adding. That is how a tyre at depth 2 can be expected before a body at
    // depth 1.
    for (unsigned i = 0; i < children->count(); ++i) order.push_back(static_cast<CCNode*>(children->objectAtIndex(i)));
    auto at = [&order](CCNode* node) { return std::find(order.begin(), order.end(), node) - order.begin(); };
    EXPECT_LT(at(car.rearTireSprite), at(car.frontTireSprite)) << c.index;
    EXPECT_LT(at(car.frontTireSprite), at(car.chassisSprite)) << c.index;
    ASSERT_NE(car.frontDust, nullptr);
    ASSERT_NE(car.rearDust, nullptr);
    EXPECT_LT(at(car.chassisSprite), at(car.frontDust)) << c.index;
    EXPECT_LT(at(car.frontDust), at(car.rearDust)) << c.index;
    EXPECT_EQ(car.frontDust->getZOrder(), 0);
  }
}

TEST_F(VehicleSpritesTest, TheTruckLeansItsBodyAndTheBuggyFliesAFlag) {
  auto& truck = static_cast<PlayerCarTruck&>(build(24));
  EXPECT_FLOAT_EQ(truck.chassisSprite->angleOffset, 0.025f);
  ASSERT_NE(truck.rear2TireSprite, nullptr);
  EXPECT_EQ(truck.rear2TireSprite->getZOrder(), 2);
  EXPECT_TRUE(truck.chainLinks.empty()) << "no antenna";
  PlayerCar& buggy = build(25, 50.0f);
  ASSERT_EQ(buggy.chainLinks.size(), 4u) << "the flag's pole";
  bool flagFound = false;
  // The layer also holds the truck's sprites and nodes that are no PhysicsSprite, hence the cast
  // and the comparison of bodies: the flag is the textured sprite riding on the last link of the
  // buggy's pole.
  for (unsigned i = 0; i < layer->getChildren()->count(); ++i) {
    auto* sprite = dynamic_cast<PhysicsSprite*>(static_cast<CCNode*>(layer->getChildren()->objectAtIndex(i)));
    if (sprite && sprite->body == buggy.chainLinks.back() && sprite->getTexture()) flagFound = true;
  }
  EXPECT_TRUE(flagFound);
}

TEST_F(VehicleSpritesTest, DieselSmokeLeavesTheStackAndStopsWithTheEngine) {
  struct Case {
    int index;
    CCPoint stack;  // image pixels from the bottom-left
  };
  for (const Case& c : {Case{15, {87.0f, 110.0f}}, Case{24, {135.0f, 217.5f}}}) {
    PlayerCar& car = build(c.index, static_cast<float>(c.index) * 10.0f);
    // Each of the two classes has its own exhaustSmoke, so the cast must follow the index.
    auto* smoke = c.index == 15 ? static_cast<PlayerCarDieselTruck&>(car).exhaustSmoke
                                : static_cast<PlayerCarTruck&>(car).exhaustSmoke;
    ASSERT_NE(smoke, nullptr) << c.index;
    vw.step();
    // The transform is read after the step, from the pose the smoke was placed by. It carries the
    // stack's image pixel through the sprite's scale, turn and position into the layer's metres.
    const CCPoint expected =
        cocos2d::CCPointApplyAffineTransform(c.stack, car.chassisSprite->nodeToParentTransform());
    EXPECT_NEAR(smoke->getSourcePosition().x, expected.x, 1e-3f) << c.index;
    EXPECT_NEAR(smoke->getSourcePosition().y, expected.y, 1e-3f) << c.index;
    EXPECT_NEAR(smoke->getEmissionRate(), 30.0f, 1e-3f) << c.index << ": idling, no boost";
    // The rate is read again after one more step, which must bring it from 30 to 0 with the engine
    // silent.
    car.stopEngineSound();
    vw.step();
    EXPECT_FLOAT_EQ(smoke->getEmissionRate(), 0.0f) << c.index;
    car.setEffectsPaused(true);
    EXPECT_TRUE(smoke->isPaused());
  }
}

TEST_F(VehicleSpritesTest, FireEmittersAreMadeOnFirstNeedAndFadeInWithTheirCounters) {
  stage.hotGround = true;
  auto& car = static_cast<PlayerCarFourWheeler&>(build(1));
  for (auto* emitter : car.fireEmitters) EXPECT_EQ(emitter, nullptr) << "none before the fire";
  // Tilted so that an emitter placed without the chassis's rotation would miss. At 0.5 radians the
  // local point (1.2, -0.8) lies about (1.437, -0.127) from the chassis position.
  car.chassisBody->SetTransform(car.chassisBody->GetPosition(), 0.5f);
  car.emitFireParticles(car.fireEmitters, 256, 0, car.fireCounters, car.fireMaxAlphas, car.fireStrengths,
                        car.fireOffsets, car.chassisBody, 256);
  cocos2d::CCParticleSystemQuad* front = car.fireEmitters[4];
  ASSERT_NE(front, nullptr);
  EXPECT_EQ(car.fireEmitters[0], nullptr);
  EXPECT_EQ(front->getParent(), layer);
  EXPECT_EQ(front->getZOrder(), 3);
  // The alpha grows with the counter: 1 * 0.4 / 100 = 0.004 after the first call, and 41 * 0.4 /
  // 100 = 0.164 after the forty calls further down.
  EXPECT_FLOAT_EQ(front->getStartColor().a, 1 * 0.4f / 100.0f);
  EXPECT_FLOAT_EQ(front->getEmissionRate(), static_cast<float>(car.effectLevel));
  const b2Vec2 at = car.chassisBody->GetWorldPoint(b2Vec2(1.2f, -0.8f));
  EXPECT_NEAR(front->getPosition().x, at.x, 1e-4f);
  EXPECT_NEAR(front->getPosition().y, at.y, 1e-4f);
  for (int i = 0; i < 40; ++i)
    car.emitFireParticles(car.fireEmitters, 256, 0, car.fireCounters, car.fireMaxAlphas, car.fireStrengths,
                          car.fireOffsets, car.chassisBody, 256);
  ASSERT_NE(car.fireEmitters[1], nullptr);
  EXPECT_EQ(car.fireEmitters[1]->getZOrder(), 0) << "the smoke behind the car";
  ASSERT_NE(car.fireEmitters[2], nullptr);
  // This emitter follows the driver's torso, not the chassis point the front one is held to.
  EXPECT_NEAR(car.fireEmitters[2]->getPosition().x, car.torsoBody->GetPosition().x, 1e-4f);
  EXPECT_NEAR(front->getStartColor().a, 41 * 0.4f / 100.0f, 1e-6f);
  // Out of the fire the emitters stay, with nothing to emit once cold.
  for (int i = 0; i < 200; ++i)
    car.emitFireParticles(car.fireEmitters, 0, 0, car.fireCounters, car.fireMaxAlphas, car.fireStrengths,
                          car.fireOffsets, car.chassisBody, 256);
  // The same pointer as before the cooling: the emitter is kept and silenced, not destroyed and
  // made again.
  EXPECT_EQ(car.fireEmitters[4], front);
  EXPECT_FLOAT_EQ(front->getEmissionRate(), 0.0f);
  car.setEffectsPaused(true);
  EXPECT_TRUE(front->isPaused());
}

// Adds what mud needs to the base fixture: an application object, fixed display facts, the dirt
// option switched on and a terrain kind. These are set before jeep() builds the car.
class MudTest : public VehicleSpritesTest {
 protected:
  void SetUp() override {
    VehicleSpritesTest::SetUp();
    // A skip in the base SetUp returns from that function alone, so it has to be asked for again
    // here.
    if (IsSkipped()) return;
    app = std::make_unique<AppDelegate>();
    displayFacts().resolutionTier = 1;
    displayFacts().screenLongSide = 1280;
    // Must follow the base SetUp, which has saved the old value for TearDown to put back.
    renderDirt = true;
    stage.terrainKind = 4;
  }
  void TearDown() override {
    // Cleared here already, so that the cars are gone before the application object; the base
    // TearDown then finds the list empty. After a skip both steps do nothing.
    cars.clear();
    app.reset();
    VehicleSpritesTest::TearDown();
  }
  // The Jeep filling the picture.
  PlayerCarJeep& jeep() {
    auto& car = static_cast<PlayerCarJeep&>(build(1));
    // At 45 pixels to the metre the 256 by 160 picture shows about 5.7 by 3.6 metres, with the
    // layer's x = 0 in the middle and its lower edge at 100 / 45, about 2.2 metres up.
    layer->setScale(45.0f);
    layer->setPosition(CCPoint(128.0f, -100.0f));
    // Frames are drawn from the harness's scene; without this the car would not appear in them.
    harness->scene()->addChild(layer);
    return car;
  }
  // A target gets its overlay with its first splat, so this counts the parts that have been hit.
  static int overlays(const std::vector<PlayerCar::DirtTarget>& targets) {
    return static_cast<int>(std::count_if(targets.begin(), targets.end(), [](const auto& t) { return t.overlay; }));
  }
  std::unique_ptr<AppDelegate> app;
};

TEST_F(MudTest, EverySpriteOfTheCarCanTakeMudByItsKind) {
  PlayerCarJeep& car = jeep();
  ASSERT_TRUE(car.dirtEnabled);
  EXPECT_EQ(car.dirtTargets[0].size(), 1u);  // the body
  EXPECT_EQ(car.dirtTargets[1].size(), 2u);  // the tyres
  EXPECT_EQ(car.dirtTargets[2].size(), 2u);  // head and torso
  EXPECT_EQ(car.dirtTargets[3].size(), 4u);  // the antenna's links
  EXPECT_EQ(car.driverPartIndex[PlayerCar::partHead], 0);
  EXPECT_EQ(car.driverPartIndex[PlayerCar::partTorso], 1);
  EXPECT_EQ(car.tintList().size(), 2u);
  // One splat goes to one tyre; spread over more splats than tyres, both.
  gameSrand(1);
  // The arguments are the kind of dirt (0 mud, 1 soot), the number of splats, the target list they
  // go to, and whether they are spread over that list's sprites.
  car.addDirt(0, 1, 1, false);
  EXPECT_EQ(overlays(car.dirtTargets[1]), 1);
  car.addDirt(0, 6, 1, true);
  EXPECT_EQ(overlays(car.dirtTargets[1]), 2);
  // Soot on the driver, spread: head and torso both.
  car.addDirt(1, 4, 2, true);
  EXPECT_EQ(overlays(car.dirtTargets[2]), 2);
  // As a child of its sprite, the overlay moves and turns with it.
  for (const auto& target : car.dirtTargets[1]) EXPECT_EQ(target.overlay->getParent(), target.sprite);
}

TEST_F(MudTest, MudShowsOnlyOnTheCarAndComesBackTheSameAfterALostContext) {
  PlayerCarJeep& car = jeep();
  harness->drawFrame(0.0);
  const cocos2d::testing_support::RgbaImage clean = harness->frame();
  // Raised well above 80 so that no splat is refused; the total checked below relies on it.
  car.dirtLimits[0] = car.dirtLimits[1] = car.dirtLimits[2] = car.dirtLimits[3] = 1000;
  gameSrand(3);
  for (int i = 0; i < 80; ++i) car.addDirt(0, 1, 5, false);
  ASSERT_EQ(car.dirtTotal, 80);
  harness->drawFrame(0.0);
  const cocos2d::testing_support::RgbaImage dirty = harness->frame();
  // Mud changed the car and nothing around it: a pixel that was clear
  // background stays the same (but for a few at the outline, where the
  // overlay's filtering rounds differently).
  int changedOnCar = 0, changedOffCar = 0;
  for (int y = 0; y < clean.height; ++y) {
    for (int x = 0; x < clean.width; ++x) {
      const auto* a = clean.at(x, y);
      const auto* b = dirty.at(x, y);
      const bool changed = a[0] != b[0] || a[1] != b[1] || a[2] != b[2];
      const bool background = a[0] == 0 && a[1] == 0 && a[2] == 0;
      (background ? changedOffCar : changedOnCar) += changed;
    }
  }
  EXPECT_GT(changedOnCar, 200);
  // The bound scales with the mud that did land: 5000 changed pixels on the car allow at most 49
  // off it. The check above keeps the quotient from falling to zero.
  EXPECT_LT(changedOffCar, changedOnCar / 100);

  // Redrawn from the stored amounts: without and then after a lost context,
  // the same picture.
  gameSrand(11);
  // Restoring draws random numbers, so the same seed is set before both restores; otherwise the
  // two pictures would differ even with nothing lost.
  car.restoreDirt();
  harness->drawFrame(0.0);
  const cocos2d::testing_support::RgbaImage restored = harness->frame();
  std::string error;
  ASSERT_TRUE(cocos2d::HeadlessGLContext::forceContextLoss(&error)) << error;
  gameSrand(11);
  car.restoreDirt();
  harness->drawFrame(0.0);
  const auto diff = cocos2d::testing_support::compareImages(harness->frame(), restored);
  EXPECT_TRUE(diff.sameSize);
  EXPECT_EQ(diff.differingPixels, 0);
  EXPECT_EQ(car.dirtTotal, 80) << "a restore stores nothing new";
  EXPECT_TRUE(harness->matchesGolden("vehicle-mud-restored"));
}

// Every canvas's pixels, in target order.
std::vector<std::vector<unsigned char>> canvasPixels(const PlayerCar& car) {
  std::vector<std::vector<unsigned char>> pixels;
  for (const auto& targets : car.dirtTargets) {
    for (const auto& target : targets) {
      cocos2d::CCImage* image = target.canvas->newCCImage();
      // A failed read leaves an empty entry instead of none, so index i means the same target in
      // both runs. An image that was read is owned here and released once its bytes are copied.
      if (!image) {
        pixels.emplace_back();
        continue;
      }
      pixels.emplace_back(image->getData(), image->getData() + image->getDataLen());
      image->release();
    }
  }
  return pixels;
}

TEST_F(MudTest, AFramesSplatsDrawnInOnePassPerPartGiveTheSamePixelsAsSplatBySplat) {
  PlayerCarJeep& car = jeep();
  // Room for both runs, 240 splats together.
  car.dirtLimits[0] = car.dirtLimits[1] = car.dirtLimits[2] = car.dirtLimits[3] = 1000;
  auto everyOverlay = [&car](auto&& f) {
    for (auto& targets : car.dirtTargets)
      for (auto& target : targets)
        if (target.overlay) f(*target.overlay);
  };
  // Splat by splat: each one drawn into its canvas at once.
  gameSrand(5);
  for (int i = 0; i < 120; ++i) {
    car.addDirt(0, 1, 5, false);
    // Drawing after each splat leaves no more than one waiting, which makes this run the reference
    // for the batched one.
    everyOverlay([](DirtOverlay& overlay) { overlay.drawSplats(); });
  }
  const auto oneByOne = canvasPixels(car);

  // The same splats again on cleared canvases, left for the frame to draw.
  for (auto& targets : car.dirtTargets) {
    // The first run's pixels must go, or the second would be drawn over them. Releasing the
    // textures starts the overlays afresh, which the pass count of 0 below confirms.
    for (auto& target : targets) target.canvas->clear(0, 0, 0, 0);
    car.releaseDirtTextures(targets);
  }
  // The seed of the first run again, so the splats fall on the same parts in the same places.
  gameSrand(5);
  for (int i = 0; i < 120; ++i) car.addDirt(0, 1, 5, false);
  std::size_t waiting = 0;
  everyOverlay([&waiting](DirtOverlay& overlay) {
    EXPECT_EQ(overlay.passes(), 0u) << "nothing drawn before the frame";
    waiting += overlay.waitingSplats();
  });
  // The sum over the parts: no splat was lost, and none was drawn early.
  EXPECT_EQ(waiting, 120u);
  harness->drawFrame(0.0);
  everyOverlay([](DirtOverlay& overlay) {
    EXPECT_EQ(overlay.passes(), 1u) << "one pass per part";
    EXPECT_EQ(overlay.waitingSplats(), 0u);
  });
  const auto batched = canvasPixels(car);

  ASSERT_EQ(batched.size(), oneByOne.size());
  for (std::size_t i = 0; i < batched.size(); ++i) {
    // Two failed reads would compare as equal, so an empty canvas is ruled out first.
    EXPECT_FALSE(batched[i].empty());
    EXPECT_TRUE(batched[i] == oneByOne[i]) << "canvas " << i << " differs";
  }
  int overlays = 0;
  everyOverlay([&overlays](DirtOverlay&) { ++overlays; });
  EXPECT_GE(overlays, 4) << "the splats reached several parts";
}

TEST_F(MudTest, UndrawnFramesOnlyCollectSplatsAndDrawThemPastTheBound) {
  PlayerCarJeep& car = jeep();
  car.dirtLimits[0] = car.dirtLimits[1] = car.dirtLimits[2] = car.dirtLimits[3] = 100000;
  gameSrand(9);
  for (int i = 0; i < 40; ++i) car.addDirt(0, 1, 0, false);  // the body only
  // Advances the frame without drawing it, so the splats keep waiting.
  harness->updateFrame(0.0);
  // Fetched after the first splats, since there is no overlay before them.
  DirtOverlay* body = car.dirtTargets[0][0].overlay;
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->passes(), 0u);
  EXPECT_EQ(body->waitingSplats(), 40u);
  // Brings the total to exactly kMaxWaitingSplats. The last splat reaches the bound, and the whole
  // queue is drawn in one pass without any frame.
  for (std::size_t i = 40; i < DirtOverlay::kMaxWaitingSplats; ++i) car.addDirt(0, 1, 0, false);
  EXPECT_EQ(body->passes(), 1u) << "a bounded wait";
  EXPECT_EQ(body->waitingSplats(), 0u);
}

TEST_F(MudTest, ASpriteWithoutAnImageIsNoMudTargetButKeepsItsTint) {
  stage.toxic = true;  // a hazard stage: driver parts are tinted
  PlayerCarJeep& car = jeep();
  std::vector<std::string> log;
  cocos2d::CCLogSetSink([&log](const std::string& line) { log.push_back(line); });
  // Two blanks, to show that the message about dirt is logged once and not for each sprite.
  for (int i = 0; i < 2; ++i) {
    PhysicsSprite* blank = vw.physics.createSpriteFromFile("no-such-image", car.chassisBody, 1.0f, 1.0f);
    car.registerDirtSprite(blank);
    car.registerBodySprite(blank);
  }
  // The sink refers to the local log, so it is taken out before the test ends.
  cocos2d::CCLogSetSink(nullptr);
  EXPECT_EQ(car.dirtTargets[0].size(), 1u);
  EXPECT_EQ(car.dirtTargets[2].size(), 2u);
  // The driver's two parts and the two blanks.
  EXPECT_EQ(car.tintList().size(), 4u) << "still tinted";
  EXPECT_EQ(std::count_if(log.begin(), log.end(),
                          [](const std::string& line) { return line.find("dirt") != std::string::npos; }),
            1);
}

}  // namespace
