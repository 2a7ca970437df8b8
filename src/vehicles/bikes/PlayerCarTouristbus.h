#pragma once
// The tourist bus: a long two-axle open-top bus with a strong booster, a
// seated driver and three seated passengers in a row behind him. A struck
// passenger's neck breaks on its own and the bus drives on; the driver's
// neck break ends the run as on every vehicle.
#include "vehicles/bikes/PlayerCarCrewCar.h"
#include "vehicles/core/PassengerQueue.h"

class PlayerCarTouristbus : public PlayerCarCrewCar {
 public:
  static constexpr int kIndex = 9;
  static constexpr int kPassengers = 3;

  PlayerCarTouristbus(PhysicsWorld* world, cocos2d::CCNode* spriteLayer, b2Body* groundBody, Stage* stage,
                      cocos2d::CCPoint spawn);

  void update(float dt) override;
  void onContact(PhysicsObject* other, b2Body* ownBody, b2Fixture* otherFixture) override;
  float getNitroForceScale() override { return 71.5f; }
  bool allowsCape() override { return false; }
  float getFuelConsumptionFactor() override { return fuelFactor; }
  static CrewTuning tune(const CrewLevels& levels);

  // One passenger seated at `seat` (world metres) wearing head `headSprite`.
  PassengerRecord& createPassenger(cocos2d::CCPoint seat, b2World* world, const char* headSprite);

  PassengerQueue passengers;
  // 0..1: rises while driven, falls otherwise; mixes the diesel and the turbo.
  float throttleRamp = 0.0f;

 private:
  void buildBus(cocos2d::CCPoint p);
  void updateSounds(float idle) override;
};
