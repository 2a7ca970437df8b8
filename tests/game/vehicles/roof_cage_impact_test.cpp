// Real impacts on the four vehicles with knock-off parts: each dropped
// roof-first onto flat ground from increasing heights dents and breaks its
// roof or cage as its thresholds say; a broken part falls free, fades and
// is removed after its timer without leaving a sprite on its freed body,
// and the vehicle, set back on its wheels, drives on.
#include <functional>
#include <string>

#include "roof_cage_support.h"
#include "vehicles/cars/PlayerCarBigMonster.h"
#include "vehicles/cars/PlayerCarElectricCar.h"
#include "vehicles/cars/PlayerCarHotrod.h"
#include "vehicles/cars/PlayerCarTrophyTruck.h"

using roof_cage_test::ImpactWorld;
using roof_cage_test::RoofCageTest;
using roof_cage_test::spritesReading;
using roof_cage_test::turnOverAbove;
using vehicle_test::Pedal;

namespace {

// What a drop leaves of the part.
enum class Outcome { intact, dented, heavilyDented, broken };

struct Part {
  b2Body* body = nullptr;
  bool welded = false;
  float health = 0.0f;
  int dents = 0;
  PhysicsSprite* sprite = nullptr;
};

struct Drop {
  float height;
  Outcome outcome;
};

struct Kind {
  const char* name;
  std::function<PlayerCar&(RoofCageTest&, ImpactWorld&)> make;
  std::function<Part(PlayerCar&)> part;
  std::vector<Drop> drops;
};

template <class Car>
PlayerCar& build(RoofCageTest& t, ImpactWorld& w) {
  return t.make<Car>(w, 0.0f, 5.0f);
}

const std::vector<Kind>& kinds() {
  static const std::vector<Kind> all = {
      {"electric car", build<PlayerCarElectricCar>,
       [](PlayerCar& c) {
         auto& car = static_cast<PlayerCarElectricCar&>(c);
         return Part{car.roofBody, car.roofWeld != nullptr, car.roofHealth, 0, car.roofSprite};
       },
       {{0.02f, Outcome::intact}, {5.0f, Outcome::broken}}},
      {"hot rod", build<PlayerCarHotrod>,
       [](PlayerCar& c) {
         auto& car = static_cast<PlayerCarHotrod&>(c);
         return Part{car.roofBody, car.roofWeld != nullptr, car.roofHealth, car.roofDented ? 1 : 0, car.roofSprite};
       },
       {{0.3f, Outcome::intact}, {3.0f, Outcome::dented}, {8.0f, Outcome::broken}}},
      {"trophy truck", build<PlayerCarTrophyTruck>,
       [](PlayerCar& c) {
         auto& car = static_cast<PlayerCarTrophyTruck&>(c);
         return Part{car.roofBody, car.roofWeld != nullptr, car.roofHealth, 0, car.roofSprite};
       },
       {{0.3f, Outcome::intact}, {16.0f, Outcome::broken}}},
      {"big monster", build<PlayerCarBigMonster>,
       [](PlayerCar& c) {
         auto& car = static_cast<PlayerCarBigMonster&>(c);
         return Part{car.cageBody, car.cageWeld != nullptr, car.cageHealth, car.cageDamageState, car.cageSprite};
       },
       {{0.02f, Outcome::dented}, {0.3f, Outcome::heavilyDented}, {2.0f, Outcome::broken}}},
  };
  return all;
}

class RoofCageImpactTest : public RoofCageTest, public testing::WithParamInterface<int> {
 protected:
  const Kind& kind() const { return kinds()[static_cast<std::size_t>(GetParam())]; }
  // Drops the car roof-first and steps until a few frames after the first
  // impact (the car would go on losing health lying on its roof).
  PlayerCar& dropFrom(ImpactWorld& w, float height) {
    w.addFlatGround();
    PlayerCar& car = kind().make(*this, w);
    turnOverAbove(car, w.world(), height);
    for (int i = 0; i < 1200 && w.impacts.impacts == 0; ++i) w.drive(Pedal::none, 1.0 / 60.0);
    w.drive(Pedal::none, 3.0 / 60.0);
    return car;
  }
};

TEST_P(RoofCageImpactTest, DropsFromIncreasingHeightsDentAndBreakThePart) {
  float lastHealth = 1e9f;
  for (const Drop& drop : kind().drops) {
    ImpactWorld w;
    PlayerCar& car = dropFrom(w, drop.height);
    const Part part = kind().part(car);
    SCOPED_TRACE(testing::Message() << kind().name << " from " << drop.height << " m, health " << part.health);
    EXPECT_LT(part.health, lastHealth) << "a higher drop hurts more";
    lastHealth = part.health;
    switch (drop.outcome) {
      case Outcome::intact:
        EXPECT_TRUE(part.welded);
        EXPECT_EQ(part.dents, 0);
        EXPECT_GT(part.health, 0.0f);
        break;
      case Outcome::dented:
        EXPECT_TRUE(part.welded);
        EXPECT_EQ(part.dents, 1);
        break;
      case Outcome::heavilyDented:
        EXPECT_TRUE(part.welded);
        EXPECT_EQ(part.dents, 2);
        break;
      case Outcome::broken:
        EXPECT_FALSE(part.welded) << "the weld is gone";
        ASSERT_NE(part.body, nullptr) << "it lies loose until its timer runs out";
        break;
    }
    w.car = nullptr;
  }
}

// The part's body is destroyed through the physics world, so no sprite is
// left reading freed memory while the run goes on.
TEST_P(RoofCageImpactTest, ABrokenPartFadesIsRemovedAndTheCarDrivesOn) {
  if (!withSprites()) GTEST_SKIP() << "no GL context for the sprites";
  ImpactWorld w;
  PlayerCar& car = dropFrom(w, kind().drops.back().height);
  Part part = kind().part(car);
  ASSERT_FALSE(part.welded);
  ASSERT_NE(part.body, nullptr);
  const b2Body* loose = part.body;
  ASSERT_EQ(spritesReading(w.physics, loose), 1);
  const float massWithPart = car.getTotalMass();
  const int bodies = w.bodyCount();
  // Back on its wheels, beside the loose part (which the car passes through).
  // The landing broke the driver's neck, so the pedals are worked directly.
  turnOverAbove(car, w.world(), 0.3f, loose);
  auto gas = [&](bool on) {
    car.beginFrameForces();
    if (on) {
      car.onGas();
    } else {
      car.onPedalsReleased();
    }
    w.step();
  };
  bool faded = false;
  for (int frame = 0; frame < 8 * 60 && kind().part(car).body; ++frame) {
    gas(true);
    part = kind().part(car);
    if (part.body && part.sprite->getOpacity() < 255) faded = true;
  }
  part = kind().part(car);
  EXPECT_TRUE(faded) << "it fades over its last two seconds";
  ASSERT_EQ(part.body, nullptr) << "removed after its timer";
  EXPECT_EQ(w.bodyCount(), bodies - 1);
  EXPECT_EQ(spritesReading(w.physics, loose), 0);
  EXPECT_FALSE(part.sprite->isVisible());
  EXPECT_LT(car.getTotalMass(), massWithPart);
  // A minute more of the run: nothing reads the freed body (the sanitizer
  // build would stop here), and the car keeps going.
  const float x0 = car.chassisBody->GetPosition().x;
  for (int frame = 0; frame < 60 * 60; ++frame) {
    gas(frame % 600 < 500);
    ASSERT_TRUE(std::isfinite(car.chassisBody->GetPosition().x));
  }
  EXPECT_GT(car.chassisBody->GetPosition().x, x0 + 20.0f) << "drives on without its " << kind().name << " part";
  w.car = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Vehicles, RoofCageImpactTest, testing::Range(0, 4), [](const auto& info) {
  std::string name = kinds()[static_cast<std::size_t>(info.param)].name;
  for (char& ch : name)
    if (ch == ' ') ch = '_';
  return name;
});

}  // namespace
