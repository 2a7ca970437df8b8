// The bike and the quad drawn on a GL context: body, tyres and dust at
// their sizes, depths and adding order; the rider's parts in each costume,
// in their order, with the cape hung where each vehicle hangs it; the dirt
// groups; and the run's pause reaching the wheel dust.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine_testing/PixelHarness.h"
#include "foundation/AppDelegate.h"
#include "foundation/DisplayFacts.h"
#include "foundation/GameState.h"
#include "foundation/PhysicsSprite.h"
#include "platform/LocalSettings.h"
#include "cape_watch.h"
#include "remote_settings.h"
#include "test_stage.h"
#include "vehicle_world.h"
#include "vehicles/bikes/PlayerCarBike.h"
#include "vehicles/bikes/PlayerCarQuadBike.h"
#include "vehicles/core/VehicleFactory.h"
#include "winrt/AdBridge.h"

using cocos2d::CCNode;
using cocos2d::CCPoint;
using cocos2d::CCSize;
using vehicle_test::TestStage;
using vehicle_test::VehicleWorld;

namespace {

using vehicle_test::CapeWatch;

// Builds vehicles through the factory onto a cocos2d layer and reads back what was added: sizes,
// depths, offsets, textures and the order of the layer's children. Nothing is compared pixel by
// pixel; the GL context is there so that textures can be made, and without one the tests are
// skipped. The layer's child list is the shared record, which at and riderOrder turn into
// positions, so tests that build several vehicles empty the layer in between when they compare
// positions across it. The costume test calls the rider builder directly on a watching car. Global
// settings such as the Halloween option have to be set before a vehicle is built.
class BikeSpritesTest : public testing::Test {
 protected:
  void SetUp() override {
    harness = std::make_unique<cocos2d::PixelHarness>(256, 160);
    if (!harness->ok()) GTEST_SKIP() << harness->error();
    // Objects autoreleased during the test gather in this pool and go when TearDown pops it.
    cocos2d::CCPoolManager::sharedPoolManager()->push();
    layer = CCNode::create();
    // The node comes back autoreleased, so the test needs a reference of its own, which TearDown
    // gives up.
    layer->retain();
    soundEnabled = false;
    halloweenContent = false;
  }
  void TearDown() override {
    // GoogleTest still calls TearDown after a skip in SetUp. In that case no pool was pushed and
    // no layer made, so there is nothing to undo.
    if (!harness || !harness->ok()) return;
    // The vehicles go first, while the layer holding their sprites still exists.
    cars.clear();
    layer->release();
    cocos2d::CCPoolManager::sharedPoolManager()->pop();
    selectedCarIndex = 1;
    halloweenContent = false;
  }
  PlayerCarBikeBase& build(int index, float x = 0.0f) {
    selectedCarIndex = index;
    cars.emplace_back(createVehicle(index, &vw.physics, layer, nullptr, &stage, CCPoint(x, 0.0f), false));
    vw.car = cars.back().get();
    // The cast to a reference throws std::bad_cast if the index names a vehicle that is not a
    // bike. The returned reference survives later builds, because the vector moves only the owning
    // pointers.
    return dynamic_cast<PlayerCarBikeBase&>(*cars.back());
  }
  static CCSize metres(const cocos2d::CCSprite* sprite) {
    // A mirrored sprite has a negative scale, so the absolute value is taken to get a length.
    return CCSize(std::fabs(sprite->getContentSize().width * sprite->getScaleX()),
                  std::fabs(sprite->getContentSize().height * sprite->getScaleY()));
  }
  std::vector<CCNode*> children() const {
    std::vector<CCNode*> order;
    cocos2d::CCArray* list = layer->getChildren();
    // A node without children may return a null list, which gives an empty order here.
    for (unsigned i = 0; list && i < list->count(); ++i) order.push_back(static_cast<CCNode*>(list->objectAtIndex(i)));
    return order;
  }
  long at(CCNode* node) const {
    const auto order = children();
    // A node that is not in the layer yields the child count, which compares as later than every
    // real child. Check the pointer first where absence matters.
    return std::find(order.begin(), order.end(), node) - order.begin();
  }
  // The rider's sprites in the order they were added.
  std::vector<RiderPart> riderOrder(const BikeRider& rider) const {
    // Position comes first in the pair, so sorting the pairs sorts by place in the layer, and the
    // part is read back afterwards.
    std::vector<std::pair<long, RiderPart>> placed;
    for (int i = 0; i < kRiderPartCount; ++i)
      placed.push_back({at(rider.sprites[static_cast<std::size_t>(i)]), static_cast<RiderPart>(i)});
    std::sort(placed.begin(), placed.end());
    std::vector<RiderPart> order;
    for (const auto& p : placed) order.push_back(p.second);
    return order;
  }

  std::unique_ptr<cocos2d::PixelHarness> harness;
  VehicleWorld vw;
  TestStage stage;
  CCNode* layer = nullptr;
  std::vector<std::unique_ptr<PlayerCar>> cars;
};

TEST_F(BikeSpritesTest, BodyTyresAndDustAtTheirSizesDepthsAndOrder) {
  struct Case {
    int index;
    CCSize body;
    float tyre;
  };
  // The tyre art is 1.075 times the wheel's diameter: 2 x 0.5 x 1.075 = 1.075 for the bike and 2 x
  // 0.6 x 1.075 = 1.29 for the quad.
  for (const Case& c : {Case{2, {3.2f, 1.6f}, 1.075f}, Case{7, {3.4133334f, 1.7066667f}, 1.29f}}) {
    SCOPED_TRACE(c.index);
    // Emptying the layer makes the positions below count only this vehicle's nodes.
    layer->removeAllChildrenWithCleanup(true);
    PlayerCarBikeBase& car = build(c.index, static_cast<float>(c.index) * 20.0f);
    ASSERT_NE(car.chassisSprite, nullptr);
    ASSERT_TRUE(car.chassisSprite->getTexture()) << "its art was generated";
    ASSERT_TRUE(car.frontWheelSprite->getTexture());
    EXPECT_NEAR(metres(car.chassisSprite).width, c.body.width, 1e-3f);
    EXPECT_NEAR(metres(car.chassisSprite).height, c.body.height, 1e-3f);
    EXPECT_NEAR(metres(car.frontWheelSprite).width, c.tyre, 1e-3f);
    EXPECT_NEAR(metres(car.rearWheelSprite).height, c.tyre, 1e-3f);
    EXPECT_EQ(car.frontWheelSprite->body, car.frontWheelBody);
    EXPECT_EQ(car.rearWheelSprite->body, car.rearWheelBody);
    // At equal depth cocos2d draws children in the order they were added, so with all three at 1
    // the adding order below decides which covers which.
    for (CCNode* node : {static_cast<CCNode*>(car.chassisSprite), static_cast<CCNode*>(car.frontWheelSprite),
                         static_cast<CCNode*>(car.rearWheelSprite)})
      EXPECT_EQ(node->getZOrder(), 1);
    ASSERT_NE(car.rearDirtEmitter, nullptr);
    ASSERT_NE(car.frontDirtEmitter, nullptr);
    for (auto* dust : {car.rearDirtEmitter, car.frontDirtEmitter}) {
      // One depth lower than the tyres and body, so the dust is drawn behind them although it is
      // added later.
      EXPECT_EQ(dust->getZOrder(), 0);
      EXPECT_TRUE(dust->getSetupFlag());
      EXPECT_FLOAT_EQ(dust->getLife(), 0.75f);
      EXPECT_FLOAT_EQ(dust->getEmissionRate(), 0.0f) << "silent until a wheel touches";
    }
    // Added rear tyre, front tyre, body, front dust, rear dust, then the rider.
    EXPECT_LT(at(car.rearWheelSprite), at(car.frontWheelSprite));
    EXPECT_LT(at(car.frontWheelSprite), at(car.chassisSprite));
    EXPECT_LT(at(car.chassisSprite), at(car.frontDirtEmitter));
    EXPECT_LT(at(car.frontDirtEmitter), at(car.rearDirtEmitter));
    for (PhysicsSprite* part : car.rider.sprites) EXPECT_GT(at(part), at(car.rearDirtEmitter));
    // The run's pause reaches the wheel dust, and lets it go again.
    car.setEffectsPaused(true);
    EXPECT_TRUE(car.rearDirtEmitter->isPaused());
    EXPECT_TRUE(car.frontDirtEmitter->isPaused());
    car.setEffectsPaused(false);
    EXPECT_FALSE(car.rearDirtEmitter->isPaused());
    EXPECT_FALSE(car.frontDirtEmitter->isPaused());
  }
}

TEST_F(BikeSpritesTest, ThePlainRiderInHisOrderAtHisSizesAndOffsets) {
  struct Part {
    RiderPart part;
    CCSize size;
    CCPoint bikeOffset, quadOffset;
    float angleOffset;
  };
  // The rows stand in the expected adding order, and the loop builds its expected list from them,
  // so moving a row changes the test. Only the thigh's offset differs between the vehicles, -7
  // against -5. Head and torso carry an offset of pi because their bodies are built half a turn
  // round.
  const Part parts[] = {
      {RiderPart::head, {0.96f, 0.96f}, {0, 0}, {0, 0}, 3.14159265f},
      {RiderPart::torso, {0.513f, 0.96387f}, {1, -13}, {1, -13}, 3.14159265f},
      {RiderPart::thigh, {0.315f, 0.858f}, {0, -7}, {0, -5}, 0},
      {RiderPart::foot, {0.6f, 0.48f}, {0, -10}, {0, -10}, 0},
      {RiderPart::shin, {0.315f, 0.78f}, {0, 0}, {0, 0}, 0},
      {RiderPart::upperArm, {0.325f, 0.75f}, {0, -5}, {0, -5}, 0},
      {RiderPart::forearm, {0.3828125f, 0.853125f}, {0, -5}, {0, -5}, 0},
  };
  for (int index : {2, 7}) {
    SCOPED_TRACE(index);
    PlayerCarBikeBase& car = build(index, static_cast<float>(index) * 20.0f);
    std::vector<RiderPart> expected;
    for (const Part& p : parts) {
      expected.push_back(p.part);
      PhysicsSprite* sprite = car.rider.sprite(p.part);
      ASSERT_NE(sprite, nullptr);
      ASSERT_TRUE(sprite->getTexture()) << static_cast<int>(p.part);
      EXPECT_EQ(sprite->body, car.rider.body(p.part));
      EXPECT_NEAR(metres(sprite).width, p.size.width, 1e-3f) << static_cast<int>(p.part);
      EXPECT_NEAR(metres(sprite).height, p.size.height, 1e-3f) << static_cast<int>(p.part);
      const CCPoint offset = index == 2 ? p.bikeOffset : p.quadOffset;
      EXPECT_EQ(sprite->offset.x, offset.x) << static_cast<int>(p.part);
      EXPECT_EQ(sprite->offset.y, offset.y) << static_cast<int>(p.part);
      EXPECT_NEAR(sprite->angleOffset, p.angleOffset, 1e-5f);
      EXPECT_EQ(sprite->getZOrder(), 1);
    }
    // Head first and forearm last means that, at their shared depth, the forearm is drawn over the
    // other parts.
    EXPECT_EQ(riderOrder(car.rider), expected);
    EXPECT_EQ(car.headSprite, nullptr) << "the plain head is not kept without a lamp";
  }
}

TEST_F(BikeSpritesTest, OnANightStageThePlainHeadCarriesTheLamp) {
  // Set before building, because the lamp and the kept head are decided while the vehicle is
  // constructed.
  stage.driverLight = true;
  PlayerCarBikeBase& car = build(2);
  EXPECT_EQ(car.headSprite, car.rider.sprite(RiderPart::head));
  EXPECT_NE(car.lampSprite, nullptr);
}

TEST_F(BikeSpritesTest, EveryPartJoinsItsDirtGroup) {
  AppDelegate app;
  displayFacts().resolutionTier = 1;
  displayFacts().screenLongSide = 1280;
  // The dirt switch is global, so its value is kept and put back for the tests that follow.
  const bool saved = renderDirt;
  renderDirt = true;
  stage.terrainKind = 4;
  PlayerCarBikeBase& car = build(2);
  ASSERT_TRUE(car.dirtEnabled);
  EXPECT_EQ(car.dirtTargets[0].size(), 1u);  // the body
  EXPECT_EQ(car.dirtTargets[1].size(), 2u);  // the tyres
  EXPECT_EQ(car.dirtTargets[2].size(), 7u);  // the rider's parts
  // TearDown would clear the cars only after the local app delegate is gone, so they are destroyed
  // here while it still exists.
  cars.clear();
  renderDirt = saved;
}

// The builder's costume rules and cape places, on a bare car that sees the
// cape hook (a vehicle's own constructor cannot be watched).
TEST_F(BikeSpritesTest, TheVampireGetsHisCapeWhereEachVehicleHangsIt) {
  if (!vehicle_test::startAdLibraryWithFestivals()) GTEST_SKIP() << "the ad library runs with other settings";
  halloweenContent = true;
  // A precondition for the table: with any other costume the cape counts below would mean nothing.
  ASSERT_EQ(PlayerCar::chooseDriverVariant(), PlayerCar::DriverVariant::vampire);
  struct Case {
    const char* name;
    RiderSpec spec;
    unsigned riderSpritesBefore;  // rider sprites in the layer when the cape hangs
    int z;
    CCPoint torsoOffset;
  };
  // The bike's cape is added after all seven rider sprites, so adding order alone puts it on top.
  // The quad's is added after only two, but at depth 2, so siblings added later at depth 1 still
  // draw beneath it.
  const Case cases[] = {{"bike", RiderSpec::motocross(), 7, 1, {1, 0}}, {"quad", RiderSpec::quad(), 2, 2, {1, -13}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    layer->removeAllChildrenWithCleanup(true);
    CapeWatch watch(&vw.physics, layer, &stage);
    b2BodyDef def;
    def.type = b2_dynamicBody;
    // The builder joins the rider to the chassis, so a bare car needs a body here before the call.
    watch.chassisBody = vw.world()->CreateBody(&def);
    const BikeRider rider = buildBikeRider(watch, CCPoint(0, 2), vw.world(), c.spec);
    // Fatal on failure, because the next lines index the first cape.
    ASSERT_EQ(watch.capes.size(), 1u);
    EXPECT_EQ(watch.capes[0].torso, rider.sprite(RiderPart::torso));
    EXPECT_EQ(watch.capes[0].spritesBefore, c.riderSpritesBefore);
    EXPECT_EQ(watch.capes[0].z, c.z);
    EXPECT_EQ(watch.headSprite, rider.sprite(RiderPart::head)) << "a costume keeps its head";
    EXPECT_EQ(std::string(rider.sprite(RiderPart::thigh)->getTexture() ? "ok" : "missing"), "ok");
    EXPECT_EQ(rider.sprite(RiderPart::torso)->offset.x, c.torsoOffset.x);
    EXPECT_EQ(rider.sprite(RiderPart::torso)->offset.y, c.torsoOffset.y);
    // The costume's torso is 1.4 times as wide as the plain one: 0.513 x 1.4 = 0.7182.
    EXPECT_NEAR(metres(rider.sprite(RiderPart::torso)).width, 0.7182f, 1e-3f);
    EXPECT_EQ(rider.sprite(RiderPart::head)->offset.x, 5.0f);
    EXPECT_EQ(rider.sprite(RiderPart::forearm)->offset.y, -10.0f);
  }
  // Without the player's Halloween option: the plain rider, no cape.
  halloweenContent = false;
  layer->removeAllChildrenWithCleanup(true);
  CapeWatch plain(&vw.physics, layer, &stage);
  b2BodyDef def;
  def.type = b2_dynamicBody;
  plain.chassisBody = vw.world()->CreateBody(&def);
  buildBikeRider(plain, CCPoint(0, 2), vw.world(), RiderSpec::motocross());
  EXPECT_TRUE(plain.capes.empty());
  EXPECT_EQ(plain.headSprite, nullptr);
}

// With both festivals on in the ad library's settings.
TEST_F(BikeSpritesTest, ChristmasWinsOverHalloweenWithHatAndBeard) {
  if (!vehicle_test::startAdLibraryWith({{"xmas_mode", std::string("1")}, {"halloween_mode", std::string("1")}}))
    GTEST_SKIP() << "the ad library runs with other settings";
  halloweenContent = true;
  using P = RiderPart;
  for (int index : {2, 7}) {
    SCOPED_TRACE(index);
    layer->removeAllChildrenWithCleanup(true);
    PlayerCarBikeBase& car = build(index, static_cast<float>(index) * 20.0f);
    EXPECT_EQ(car.headSprite, car.rider.sprite(P::head));
    // Unlike the plain rider's, this torso comes after the leg parts, so it is drawn over them at
    // equal depth.
    EXPECT_EQ(riderOrder(car.rider), (std::vector<P>{P::head, P::thigh, P::foot, P::shin, P::torso, P::upperArm,
                                                      P::forearm}));
    // Both pointers must exist before their places are compared, since a null is not in the layer
    // and would count as last.
    ASSERT_NE(car.hatSprites[0], nullptr);
    ASSERT_NE(car.beardSprites[0], nullptr);
    // Hat links before the head, beard after it.
    EXPECT_LT(at(car.hatSprites[0]), at(car.headSprite));
    EXPECT_GT(at(car.beardSprites[0]), at(car.headSprite));
    EXPECT_NE(std::string(car.rider.sprite(P::torso)->getTexture() ? "drawn" : ""), "");
    EXPECT_NEAR(metres(car.rider.sprite(P::torso)).width, 0.7182f, 1e-3f);
  }
}

}  // namespace
