#pragma once
// An area with a road sign that switches the run's nitro on or off the
// first time the car enters it.
#include <string>
#include <vector>

#include "gameplay/sensors/SensorArea.h"

class NitroControlSensor : public SensorArea {
 public:
  static constexpr const char* kEnabledSign = "nitro-enabled-warning";
  static constexpr const char* kDisabledSign = "nonitro-disabled-warning";

  // Settings: "enableNitro" (bool, false). Null when the outline cannot be a
  // physics polygon (logged with `where`).
  static NitroControlSensor* create(const cocos2d::CCPoint& origin, const std::vector<cocos2d::CCPoint>& outline,
                                    PhysicsWorld* physicsWorld, WorldHost* layer, const std::string& params,
                                    const std::string& where = "nitro sensor");

  void onVehicleContact(b2Body* vehicleBody) override;

  bool isTriggered() const { return triggered; }
  bool enablesNitro() const { return enableNitro; }
  // The sign standing on the area's bottom edge; null when its image is missing.
  cocos2d::CCSprite* getSign() const { return sign; }
  // The sign's picture: the nitro-on or the nitro-off sign.
  const char* getSignImage() const { return enableNitro ? kEnabledSign : kDisabledSign; }

 private:
  NitroControlSensor() = default;
  void addSign(float height);

  bool triggered = false;
  bool enableNitro = false;
  cocos2d::CCSprite* sign = nullptr;  // a child of this node
};
