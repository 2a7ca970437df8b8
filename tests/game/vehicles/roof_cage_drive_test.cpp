// The four vehicles with knock-off parts on the road: thirty seconds of
// CountrySide with the levelling driver, progress with the gas simply held,
// and the brake stopping and reversing them; and their sprites as built
// (sizes, offsets, depths and the order they go into the layer).
#include <cmath>
#include <functional>
#include <string>

#include "foundation/AppDelegate.h"
#include "foundation/DisplayFacts.h"
#include "roof_cage_support.h"
#include "vehicles/cars/PlayerCarBigMonster.h"
#include "vehicles/cars/PlayerCarElectricCar.h"
#include "vehicles/cars/PlayerCarHotrod.h"
#include "vehicles/cars/PlayerCarTrophyTruck.h"

using cocos2d::CCPoint;
using roof_cage_test::RoofCageTest;
using vehicle_test::Pedal;
using vehicle_test::VehicleWorld;

namespace {

// One vehicle under test. The factory hides the concrete class behind PlayerCar&, so a single test
// body can run every row.
struct Kind {
  const char* name;
  std::function<PlayerCar&(RoofCageTest&, VehicleWorld&, float, float)> make;
};

// The concrete reference from make converts to PlayerCar& here, which gives all the instances the
// one signature that Kind::make stores.
template <class Car>
PlayerCar& build(RoofCageTest& t, VehicleWorld& w, float x, float y) {
  return t.make<Car>(w, x, y);
}

// The row index is the test parameter, so a row added here also needs the upper bound of
// testing::Range below raised.
const Kind kKinds[] = {
    {"electric car", build<PlayerCarElectricCar>},
    {"hot rod", build<PlayerCarHotrod>},
    {"trophy truck", build<PlayerCarTrophyTruck>},
    {"big monster", build<PlayerCarBigMonster>},
};

class RoofCageDriveTest : public RoofCageTest, public testing::WithParamInterface<int> {
 protected:
  const Kind& kind() const { return kKinds[GetParam()]; }
};

TEST_P(RoofCageDriveTest, DrivesThirtySecondsOfCountrySideWithTheLevellingDriver) {
  VehicleWorld world;
  // The ground is built from the same stage heights that place the car and give the slope at the
  // end, so all three agree.
  world.addGround([this](float x) { return stage.getHeight(x); }, -40.0f, 2500.0f, 0.5f, stage.getGroundFriction(0));
  PlayerCar& car = kind().make(*this, world, 0.0f, stage.getHeight(0.0f));
  for (int frame = 0; frame < 30 * 60; ++frame) {
    // The pedal is chosen afresh for each frame from the car's present state, which is why the
    // drive runs in 1800 single steps rather than one call of thirty seconds.
    world.drive(vehicle_test::levellingPedal(car, stage), 1.0 / 60.0);
    ASSERT_TRUE(std::isfinite(car.chassisBody->GetAngle()) && std::isfinite(car.chassisBody->GetPosition().x));
    if (car.isCrashed()) {
      // This failure is not fatal and the loop is left with break, so the checks below still
      // report where the car ended and the world's car pointer is still cleared.
      ADD_FAILURE() << kind().name << " crashed at frame " << frame << ", x " << car.chassisBody->GetPosition().x;
      break;
    }
  }
  // Ground angle under the car from the heights one metre behind and ahead: a rise of 0.5 m over
  // the 2 m gives atan2(0.5, 2), about 0.245 rad.
  const float slope = std::atan2(stage.getHeight(car.chassisBody->GetPosition().x + 1.0f) -
                                     stage.getHeight(car.chassisBody->GetPosition().x - 1.0f),
                                 2.0f);
  // The limit is about 69 degrees from the slope. Box2D does not wrap body angles, so a car that
  // made a full somersault and landed on its wheels is still some 6.28 rad off and fails.
  EXPECT_LT(std::fabs(car.chassisBody->GetAngle() - slope), 1.2f) << "upright";
  EXPECT_GT(car.chassisBody->GetPosition().x, 100.0f);
  EXPECT_NE(car.neckJoint, nullptr) << "driver kept";
  world.car = nullptr;
}

TEST_P(RoofCageDriveTest, GasMakesProgressAndTheBrakeStopsThenReverses) {
  VehicleWorld held;
  held.addFlatGround();
  PlayerCar& reckless = kind().make(*this, held, 0.0f, 0.0f);
  held.drive(Pedal::gas, 6.0);
  EXPECT_GT(reckless.chassisBody->GetPosition().x, 8.0f) << kind().name;
  held.car = nullptr;

  VehicleWorld world;
  world.addFlatGround();
  PlayerCar& car = kind().make(*this, world, 0.0f, 0.0f);
  // Run-up for the brake test, ending at 5 m/s or after 900 frames. The assertion that follows
  // tells the two endings apart.
  for (int frame = 0; frame < 15 * 60 && car.chassisBody->GetLinearVelocity().x < 5.0f; ++frame)
    world.drive(vehicle_test::levellingPedal(car, stage), 1.0 / 60.0);
  ASSERT_GE(car.chassisBody->GetLinearVelocity().x, 5.0f) << kind().name;
  bool stopped = false, reversed = false;
  // Braking goes frame by frame so that the moment of standing still can be seen between forward
  // and backward motion.
  for (int i = 0; i < 15 * 60 && !reversed; ++i) {
    world.drive(Pedal::brake, 1.0 / 60.0);
    // Latched, because the car passes through standstill only briefly. The band from 0.5 to -0.5
    // m/s is 1 m/s wide, so a frame of 1/60 s can only jump over it if the speed changes by more
    // than 60 m/s².
    stopped = stopped || std::fabs(car.chassisBody->GetLinearVelocity().x) < 0.5f;
    // Counts only after a stop was seen: speeds of 5, then 0.3, then -1.1 m/s set stopped at the
    // second and reversed at the third, which ends the loop.
    reversed = stopped && car.chassisBody->GetLinearVelocity().x < -1.0f;
  }
  EXPECT_TRUE(reversed) << kind().name << " " << car.chassisBody->GetLinearVelocity().x;
  world.car = nullptr;
}

// Range excludes its upper end, giving parameters 0 to 3. GoogleTest does not accept spaces in
// test names, so "big monster" becomes "big_monster".
INSTANTIATE_TEST_SUITE_P(Vehicles, RoofCageDriveTest, testing::Range(0, 4), [](const auto& info) {
  std::string name = kKinds[info.param].name;
  for (char& ch : name)
    if (ch == ' ') ch = '_';
  return name;
});

// ---- sprites ----

struct SpriteRow {
  cocos2d::CCNode* node;
  const char* what;
  // A zero width skips the offset check as well as both sizes, so the CCPoint() in such a row is
  // only a filler.
  float width, height;  // in metres (0: not checked)
  CCPoint offset;
  int z;
};

class RoofCageSpritesTest : public RoofCageTest {
 protected:
  void SetUp() override {
    RoofCageTest::SetUp();
    // Skipping during set-up keeps the test body from running at all, so the tests can use the
    // sprite pointers without asking again.
    if (!withSprites()) GTEST_SKIP() << "no GL context";
  }
  // The rows must sit in the layer in the given order, with their sizes,
  // offsets and depths.
  void expectLayer(const std::vector<SpriteRow>& rows) {
    // Starting at -1 lets the first row sit at index 0.
    int lastIndex = -1;
    for (const SpriteRow& row : rows) {
      SCOPED_TRACE(row.what);
      ASSERT_NE(row.node, nullptr);
      EXPECT_EQ(row.node->getParent(), layer);
      EXPECT_EQ(row.node->getZOrder(), row.z);
      // The index reflects the order of adding, not depth: the electric car's rows go 1, 2, 1, 0
      // in depth and must still rise in index. Check before anything sorts the children by depth.
      // Other children may lie between the rows.
      const int index = static_cast<int>(layer->getChildren()->indexOfObject(row.node));
      EXPECT_GT(index, lastIndex) << "added in order";
      lastIndex = index;
      auto* sprite = dynamic_cast<PhysicsSprite*>(row.node);
      if (!sprite || row.width == 0.0f) continue;
      EXPECT_EQ(sprite->offset, row.offset);
      const cocos2d::CCSize px = sprite->getContentSize();
      // Content size times scale is the size in the layer's units, so the expected metres hold
      // whatever the texture's resolution.
      EXPECT_NEAR(px.width * sprite->getScaleX(), row.width, 1e-3f);
      EXPECT_NEAR(px.height * sprite->getScaleY(), row.height, 1e-3f);
    }
  }
};

TEST_F(RoofCageSpritesTest, ElectricCar) {
  VehicleWorld w;
  auto& car = make<PlayerCarElectricCar>(w);
  const float s = 128.0f / (220.0f - 4.8f);
  // Both tyres are expected at the size derived from the rear wheel's radius, 7.5 percent wider
  // than that wheel's diameter.
  const float tire = 2.15f * car.rearWheelRadius;
  expectLayer({{car.roofSprite, "roof", 2.844445f, 1.422222f, CCPoint(40, -10), 1},
               {car.frontEngineSprite, "front engine", s, s, CCPoint(), 2},
               {car.rearEngineSprite, "rear engine", s, s, CCPoint(), 2},
               {car.frontSmoke, "front smoke", 0, 0, CCPoint(), 2},
               {car.rearSmoke, "rear smoke", 0, 0, CCPoint(), 2},
               {car.rearTireSprite, "rear tyre", tire, tire, CCPoint(), 2},
               {car.frontTireSprite, "front tyre", tire, tire, CCPoint(), 2},
               {car.chassisSprite, "chassis", 3.413333f, 1.706667f, CCPoint(0, -40), 1},
               {car.frontDust, "front dust", 0, 0, CCPoint(), 0},
               {car.rearDust, "rear dust", 0, 0, CCPoint(), 0}});
  // Glows on the tyres: the hard one behind, the soft one in front.
  for (int i = 0; i < 2; ++i) {
    ASSERT_NE(car.wheelGlow[i], nullptr);
    // Cocos2d draws children of negative depth before their parent, which puts this glow behind
    // the tyre.
    EXPECT_EQ(car.wheelGlow[i]->getZOrder(), -1);
    EXPECT_EQ(car.wheelSoftGlow[i]->getZOrder(), 1);
    EXPECT_EQ(car.wheelGlow[i]->getPosition(), CCPoint(64, 64));
    // A destination factor of GL_ONE keeps what is already drawn and adds the glow's light to it.
    EXPECT_EQ(car.wheelSoftGlow[i]->getBlendFunc().dst, static_cast<GLenum>(GL_ONE));
  }
  EXPECT_EQ(car.wheelGlow[0]->getParent(), car.frontTireSprite);
  // Index 0 belongs to the front tyre and starts fully lit, while index 1 starts invisible.
  EXPECT_EQ(car.wheelGlow[0]->getOpacity(), 255);
  EXPECT_EQ(car.wheelGlow[1]->getOpacity(), 0);
  w.car = nullptr;
}

// A stage driven with head lamps: its cars' parts are drawn in grey.
struct NightStage : vehicle_test::TestStage {
  bool hasHeadlights() override { return true; }
};

TEST_F(RoofCageSpritesTest, HotRodOnANightStage) {
  NightStage night;
  VehicleWorld w;
  // The night stage replaces the fixture's own stage for this car; the position is spelled out
  // only to reach that last argument.
  auto& car = make<PlayerCarHotrod>(w, 0.0f, 0.0f, &night);
  const float motor = 256.0f / (240.0f - 4.8f);
  expectLayer({{car.rearTireSprite, "rear tyre", 2.15f * car.rearWheelRadius, 2.15f * car.rearWheelRadius,
                CCPoint(), 2},
               {car.frontTireSprite, "front tyre", 2.15f * car.wheelRadius, 2.15f * car.wheelRadius, CCPoint(), 2},
               {car.roofSprite, "roof", 2.844445f, 1.422222f, CCPoint(), 2},
               {car.motorSprite, "motor", motor, motor, CCPoint(), 1},
               {car.chassisSprite, "chassis", 5.688889f, 2.844445f, CCPoint(-10, -25), 1},
               {car.frontDust, "front dust", 0, 0, CCPoint(), 0},
               {car.rearDust, "rear dust", 0, 0, CCPoint(), 0},
               {car.exhaustSmoke, "smoke", 0, 0, CCPoint(), 3},
               {car.exhaustFlame, "flame", 0, 0, CCPoint(), 3}});
  EXPECT_EQ(car.roofSprite->getColor().r, 100) << "night grey";
  EXPECT_EQ(car.motorSprite->getColor().g, 100);
  w.car = nullptr;
}

TEST_F(RoofCageSpritesTest, TrophyTruckInTheDarkMode) {
  // Set before the car is made, since the colours are checked straight after building with no
  // frame run in between.
  stage.gameMode = 1;
  VehicleWorld w;
  auto& car = make<PlayerCarTrophyTruck>(w);
  expectLayer({{car.rearTireSprite, "rear tyre", 1.375f, 1.375f, CCPoint(), 2},
               {car.frontTireSprite, "front tyre", 1.375f, 1.375f, CCPoint(), 2},
               {car.chassisSprite, "chassis", 6.649351f, 2.25974f, CCPoint(), 1},
               {car.frontDust, "front dust", 0, 0, CCPoint(), 0},
               {car.rearDust, "rear dust", 0, 0, CCPoint(), 0},
               {car.swingArmSprite, "swing arm", 1.857143f, 0.7012987f, CCPoint(), -1},
               {car.roofSprite, "roof", 2.337662f, 1.727273f, CCPoint(), 1},
               {car.smokeEmitter, "smoke", 0, 0, CCPoint(), 3}});
  EXPECT_EQ(car.swingArmSprite->getColor().r, 0);
  EXPECT_EQ(car.roofSprite->getColor().b, 0);
  w.car = nullptr;
}

TEST_F(RoofCageSpritesTest, BigMonster) {
  VehicleWorld w;
  auto& car = make<PlayerCarBigMonster>(w);
  // The tyre size is a plain number here, 2.15 times a radius of 1.35, so a changed wheel radius
  // fails this test, unlike the electric car's.
  expectLayer({{car.rearTireSprite, "rear tyre", 2.9025f, 2.9025f, CCPoint(), 2},
               {car.frontTireSprite, "front tyre", 2.9025f, 2.9025f, CCPoint(), 2},
               {car.cageSprite, "cage", 2.694737f, 2.694737f, CCPoint(), 1},
               {car.chassisSprite, "chassis", 6.02353f, 3.011765f, CCPoint(0, -65), 1},
               {car.frontDust, "front dust", 0, 0, CCPoint(), 0},
               {car.rearDust, "rear dust", 0, 0, CCPoint(), 0}});
  EXPECT_FLOAT_EQ(car.rearSuspensionSprite->getScale(), 1.05f);
  w.car = nullptr;
}

// The low resolution tier loads the half-size bodies: offsets, strut points,
// strut scale and strut travel are halved with them, the size on screen stays.
TEST_F(RoofCageSpritesTest, LowResolutionTierHalvesTheBodiesPoints) {
  AppDelegate app;
  // The tier has to be chosen before the cars are made, as their offsets are read without any
  // further loading.
  displayFacts().resolutionTier = 0;
  VehicleWorld w;
  w.addFlatGround();
  auto& electric = make<PlayerCarElectricCar>(w, -20.0f, 0.0f);
  auto& hotrod = make<PlayerCarHotrod>(w, 20.0f, 0.0f);
  auto& monster = make<PlayerCarBigMonster>(w, 60.0f, 0.0f);
  EXPECT_EQ(electric.chassisSprite->offset, CCPoint(0.0f, -20.0f));
  // Only y is halved for this car: (-10, -25) at full size becomes (-10, -12.5).
  EXPECT_EQ(hotrod.chassisSprite->offset, CCPoint(-10.0f, -12.5f));
  EXPECT_EQ(monster.chassisSprite->offset, CCPoint(0.0f, -32.5f));
  // Same width as in the full-size test, so the sprite's scale must make up for the smaller
  // picture.
  EXPECT_NEAR(monster.chassisSprite->getContentSize().width * monster.chassisSprite->getScaleX(), 6.02353f, 1e-3f);
  EXPECT_EQ(monster.rearSuspensionBase, CCPoint(31.5f, 35.0f));
  EXPECT_EQ(monster.frontSuspensionBase, CCPoint(210.75f, 35.0f));
  EXPECT_FLOAT_EQ(monster.frontSuspensionSprite->getScale(), 0.525f);
  w.car = &monster;
  // Updated directly without stepping the world, so the joint translation read next is the one the
  // strut was placed with.
  monster.update(1.0f / 60.0f);
  const float t = monster.rearJoint->GetJointTranslation();
  // The strut moves from its base height of 35 by 37.5 per metre of joint travel: a translation of
  // 0.2 puts it at 42.5.
  EXPECT_NEAR(monster.rearSuspensionSprite->getPosition().y, 35.0f + t * 37.5f, 1e-4f);
  w.car = nullptr;
}

}  // namespace
