#include "vehicles/core/VehicleFactory.h"

#include "foundation/GameState.h"
#include "vehicles/bikes/PlayerCarBike.h"
#include "vehicles/bikes/PlayerCarChopperBike.h"
#include "vehicles/bikes/PlayerCarQuadBike.h"
#include "vehicles/bikes/PlayerCarSnowMobile.h"
#include "vehicles/cars/PlayerCarBigMonster.h"
#include "vehicles/cars/PlayerCarDieselTruck.h"
#include "vehicles/cars/PlayerCarDragster.h"
#include "vehicles/cars/PlayerCarDuneBuggy.h"
#include "vehicles/cars/PlayerCarElectricCar.h"
#include "vehicles/cars/PlayerCarHotrod.h"
#include "vehicles/cars/PlayerCarJeep.h"
#include "vehicles/cars/PlayerCarMonsterTruck.h"
#include "vehicles/cars/PlayerCarRaceCar.h"
#include "vehicles/cars/PlayerCarRallyCar.h"
#include "vehicles/cars/PlayerCarTractor.h"
#include "vehicles/cars/PlayerCarTrophyTruck.h"
#include "vehicles/cars/PlayerCarTruck.h"
#include "vehicles/special/PlayerCarHoverCraft.h"
#include "vehicles/special/PlayerCarScrewTharn.h"
#include "vehicles/special/PlayerCarSleigh.h"

namespace {

using Builder = PlayerCar* (*)(PhysicsWorld*, cocos2d::CCNode*, b2Body*, Stage*, cocos2d::CCPoint, bool);

PlayerCar* buildJeep(PhysicsWorld* world, cocos2d::CCNode* layer, b2Body* ground, Stage* stage,
                     cocos2d::CCPoint spawn, bool festiveSkin) {
  return new PlayerCarJeep(world, layer, ground, stage, spawn, festiveSkin);
}

// The vehicles without a festive body ignore the flag.
template <class Car>
PlayerCar* build(PhysicsWorld* world, cocos2d::CCNode* layer, b2Body* ground, Stage* stage, cocos2d::CCPoint spawn,
                 bool) {
  return new Car(world, layer, ground, stage, spawn);
}

PlayerCar* buildScrewTharn(PhysicsWorld* world, cocos2d::CCNode* layer, b2Body* ground, Stage* stage,
                           cocos2d::CCPoint spawn, bool) {
  return PlayerCarScrewTharn::create(world, layer, ground, stage, spawn);
}

// One entry per selection index; each vehicle adds itself when it lands.
constexpr int kVehicleSlots = 34;
Builder builderFor(int index) {
  static const Builder table[kVehicleSlots] = {
      nullptr,                             // 0 garage
      buildJeep,                           // 1 jeep
      build<PlayerCarBike>,                // 2 motocross bike
      build<PlayerCarMonsterTruck>,        // 3 monster truck
      build<PlayerCarTractor>,             // 4 tractor
      nullptr, nullptr,                    // 5, 6
      build<PlayerCarQuadBike>,            // 7 quad bike
      build<PlayerCarTrophyTruck>,         // 8 trophy truck
      nullptr,                             // 9
      build<PlayerCarRaceCar>,             // 10 race car
      buildScrewTharn,                     // 11 screw vehicle
      nullptr, nullptr,                    // 12, 13
      build<PlayerCarElectricCar>,         // 14 electric car
      build<PlayerCarDieselTruck>,         // 15 diesel truck
      build<PlayerCarRallyCar>,            // 16 rally car
      build<PlayerCarDragster>,            // 17 dragster
      nullptr,                             // 18
      build<PlayerCarChopperBike>,         // 19 chopper
      nullptr,                             // 20
      nullptr,                             // 21
      build<PlayerCarSnowMobile>,          // 22 snowmobile
      nullptr,                             // 23
      build<PlayerCarTruck>,               // 24 truck
      build<PlayerCarDuneBuggy>,           // 25 dune buggy
      build<PlayerCarHoverCraft>,          // 26 hovercraft
      nullptr,                             // 27
      build<PlayerCarBigMonster>,          // 28 big monster
      nullptr, nullptr,                    // 29, 30
      build<PlayerCarHotrod>,              // 31 hot rod
      nullptr,                             // 32
      build<PlayerCarSleigh>,              // 33 sleigh
  };
  if (index < 0 || index >= kVehicleSlots) return nullptr;
  return table[index];
}

}  // namespace

bool isVehicleAvailable(int index) { return builderFor(index) != nullptr; }

PlayerCar* createVehicle(int index, PhysicsWorld* world, cocos2d::CCNode* spriteLayer, b2Body* groundBody,
                         Stage* stage, cocos2d::CCPoint spawn, bool festiveSkin) {
  Builder build = builderFor(index);
  if (!build) {
    cocos2d::CCLog("Vehicle %d cannot be built yet; driving the Jeep", index);
    selectedCarIndex = PlayerCarJeep::kIndex;
    build = buildJeep;
  }
  return build(world, spriteLayer, groundBody, stage, spawn, festiveSkin);
}
