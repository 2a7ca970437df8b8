#include "vehicles/core/VehicleFactory.h"

#include "foundation/GameState.h"
#include "vehicles/cars/PlayerCarJeep.h"

namespace {

using Builder = PlayerCar* (*)(PhysicsWorld*, cocos2d::CCNode*, b2Body*, Stage*, cocos2d::CCPoint, bool);

PlayerCar* buildJeep(PhysicsWorld* world, cocos2d::CCNode* layer, b2Body* ground, Stage* stage,
                     cocos2d::CCPoint spawn, bool festiveSkin) {
  return new PlayerCarJeep(world, layer, ground, stage, spawn, festiveSkin);
}

// One entry per selection index; each vehicle adds itself when it lands.
constexpr int kVehicleSlots = 34;
Builder builderFor(int index) {
  static const Builder table[kVehicleSlots] = {
      nullptr,    // 0 garage
      buildJeep,  // 1 jeep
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
