
/*
 * Turns a selection index into a newly built vehicle through a table of builder functions that
 * share one signature. createVehicle() looks up the builder and calls it; if there is no builder,
 * or it returns null, the Jeep is built in its place and the global selection is changed to match.
 * Index 0 goes through a maker installed at run time, so setGarageVehicleMaker() has to run before
 * a garage car can be built.
 */
#include "foundation/GameState.h"
#include "vehicles/bikes/PlayerCarAmbulance.h"
#include "vehicles/bikes/PlayerCarBike.h"
#include "vehicles/bikes/PlayerCarChopperBike.h"
#include "vehicles/bikes/PlayerCarFireTruck.h"
#include "vehicles/bikes/PlayerCarHippieVan.h"
#include "vehicles/bikes/PlayerCarMiniBike.h"
#include "vehicles/bikes/PlayerCarOneWheeler.h"
#include "vehicles/bikes/PlayerCarPoliceCar.h"
#include "vehicles/bikes/PlayerCarQuadBike.h"
#include "vehicles/bikes/PlayerCarSnowMobile.h"
#include "vehicles/bikes/PlayerCarTouristbus.h"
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
#include "vehicles/core/VehicleFactory.h"
#include "vehicles/special/PlayerCarBubbleCar.h"
#include "vehicles/special/PlayerCarHoverCraft.h"
#include "vehicles/special/PlayerCarLowrider.h"
#include "vehicles/special/PlayerCarMoonLander.h"
#include "vehicles/special/PlayerCarScrewTharn.h"
#include "vehicles/special/PlayerCarSleigh.h"
#include "vehicles/special/PlayerCarSuperOffroad.h"
#include "vehicles/special/PlayerCarTank.h"
#include "vehicles/special/PlayerCarTrain.h"

namespace {

using Builder = PlayerCar* (*)(PhysicsWorld*, cocos2d::CCNode*, b2Body*, Stage*, cocos2d::CCPoint, bool);

// Has its own builder because the Jeep's constructor takes the festive flag. createVehicle also
// calls it directly as the fallback, without going through the table.
PlayerCar* buildJeep(PhysicsWorld* world, cocos2d::CCNode* layer, b2Body* ground, Stage* stage,
                     cocos2d::CCPoint spawn, bool festiveSkin) {
  return new PlayerCarJeep(world, layer, ground, stage, spawn, festiveSkin);
}

// The vehicles without a festive body ignore the flag.
template <class Car>
PlayerCar* build(PhysicsWorld* world, cocos2d::CCNode* layer, b2Body* ground, Stage* stage, cocos2d::CCPoint spawn,
                 bool) {
  // The new object is handed straight to the caller; the factory keeps no pointer to it.
  return new Car(world, layer, ground, stage, spawn);
}

// Stays null until a maker is installed, and installing another replaces it.
GarageVehicleMaker garageMaker = nullptr;

// Keeps the table entry for index 0 valid at all times; a missing maker shows up as a null car,
// not as a null builder.
PlayerCar* buildGarageCar(PhysicsWorld* world, cocos2d::CCNode* layer, b2Body* ground, Stage* stage,
                          cocos2d::CCPoint spawn, bool) {
  return garageMaker ? garageMaker(world, layer, ground, stage, spawn) : nullptr;
}

// This class is made through its own create function instead of a plain new, so the build template
// does not fit it.
PlayerCar* buildScrewTharn(PhysicsWorld* world, cocos2d::CCNode* layer, b2Body* ground, Stage* stage,
                           cocos2d::CCPoint spawn, bool) {
  return PlayerCarScrewTharn::create(world, layer, ground, stage, spawn);
}

// One entry per selection index; each vehicle adds itself when it lands.
constexpr int kVehicleSlots = 34;
Builder builderFor(int index) {
  // The position in the list is the selection index, so inserting or reordering entries changes
  // which vehicle an index builds. If kVehicleSlots grows without a new entry, the extra slot is
  // null and createVehicle falls back to the Jeep.
  static const Builder table[kVehicleSlots] = {
      buildGarageCar,                      // 0 garage
      buildJeep,                           // 1 jeep
      build<PlayerCarBike>,                // 2 motocross bike
      build<PlayerCarMonsterTruck>,        // 3 monster truck
      build<PlayerCarTractor>,             // 4 tractor
      build<PlayerCarHippieVan>,           // 5 hippie van
      build<PlayerCarOneWheeler>,          // 6 one-wheeler
      build<PlayerCarQuadBike>,            // 7 quad bike
      build<PlayerCarTrophyTruck>,         // 8 trophy truck
      build<PlayerCarTouristbus>,          // 9 tourist bus
      build<PlayerCarRaceCar>,             // 10 race car
      buildScrewTharn,                     // 11 screw vehicle
      build<PlayerCarPoliceCar>,           // 12 police car
      build<PlayerCarAmbulance>,           // 13 ambulance
      build<PlayerCarElectricCar>,         // 14 electric car
      build<PlayerCarDieselTruck>,         // 15 diesel truck
      build<PlayerCarRallyCar>,            // 16 rally car
      build<PlayerCarDragster>,            // 17 dragster
      build<PlayerCarFireTruck>,           // 18 fire truck
      build<PlayerCarChopperBike>,         // 19 chopper
      build<PlayerCarLowrider>,            // 20 lowrider
      build<PlayerCarTank>,                // 21 tank
      build<PlayerCarSnowMobile>,          // 22 snowmobile
      build<PlayerCarSuperOffroad>,        // 23 super offroad
      build<PlayerCarTruck>,               // 24 truck
      build<PlayerCarDuneBuggy>,           // 25 dune buggy
      build<PlayerCarHoverCraft>,          // 26 hovercraft
      build<PlayerCarMiniBike>,            // 27 mini bike
      build<PlayerCarBigMonster>,          // 28 big monster
      build<PlayerCarTrain>,               // 29 train
      build<PlayerCarMoonLander>,          // 30 moon lander
      build<PlayerCarHotrod>,              // 31 hot rod
      build<PlayerCarBubbleCar>,           // 32 rocket car
      build<PlayerCarSleigh>,              // 33 sleigh
  };
  // Checked before the table is read: -1 and 34 both give null, while 33 is the last valid index.
  if (index < 0 || index >= kVehicleSlots) return nullptr;
  return table[index];
}

}  // namespace

void setGarageVehicleMaker(GarageVehicleMaker maker) { garageMaker = maker; }

bool isVehicleAvailable(int index) {
  // The table holds a builder for index 0 even without a maker, so the maker itself is asked. A
  // true answer does not promise a car, since the maker may still return null.
  if (index == 0) return garageMaker != nullptr;
  return builderFor(index) != nullptr;
}

PlayerCar* createVehicle(int index, PhysicsWorld* world, cocos2d::CCNode* spriteLayer, b2Body* groundBody,
                         Stage* stage, cocos2d::CCPoint spawn, bool festiveSkin) {
  Builder build = builderFor(index);
  PlayerCar* car = build ? build(world, spriteLayer, groundBody, stage, spawn, festiveSkin) : nullptr;
  // Covers both failures: an index without a builder, and a builder that returned null.
  if (!car) {
    cocos2d::CCLog("Vehicle %d cannot be built yet; driving the Jeep", index);
    // Changed before the Jeep is constructed, so code run by its constructor already sees the new
    // selection.
    selectedCarIndex = PlayerCarJeep::kIndex;
    car = buildJeep(world, spriteLayer, groundBody, stage, spawn, festiveSkin);
  }
  return car;
}
