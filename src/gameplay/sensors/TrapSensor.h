#pragma once
// An invisible trap on the road: the first car part to touch it throws the
// car up once and cuts its drive, while an elevator plank shoots up under
// it. After the re-arm delay the plank drops back, the drive returns and
// the trap waits for the next car.
#include <string>
#include <vector>

#include "gameplay/sensors/SensorArea.h"

class TrapSensor : public SensorArea {
 public:
  static constexpr float kDefaultForce = 20.0f;
  static constexpr float kResetDelay = 3.0f;
  static constexpr float kElevatorRise = 5.0f;

  // The outline is given around origin. Settings: "force" (number). Null
  // when the outline cannot be a physics polygon (logged with `where`).
  static TrapSensor* create(const cocos2d::CCPoint& origin, const std::vector<cocos2d::CCPoint>& outline,
                            PhysicsWorld* physicsWorld, WorldHost* layer, const std::string& params,
                            const std::string& where = "trap sensor");
  ~TrapSensor() override;

  void onVehicleContact(b2Body* vehicleBody) override;
  void preFrameUpdate(double dt) override;

  bool isTriggered() const { return triggered; }
  float getForce() const { return force; }
  // The plank and its pole; it lives in the world layer's content node.
  cocos2d::CCNode* getElevator() const { return elevator; }
  const cocos2d::CCPoint& getElevatorStart() const { return elevatorStart; }

 private:
  TrapSensor() = default;
  void buildElevator();

  bool triggered = false;
  float timer = 0.0f;
  float resetDelay = kResetDelay;
  float force = kDefaultForce;
  cocos2d::CCNode* elevator = nullptr;  // retained
  cocos2d::CCPoint elevatorStart;
  PlayerCar* car = nullptr;
};
