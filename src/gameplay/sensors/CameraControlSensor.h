#pragma once
// A tall area that switches the camera's wide zoom on or off the first time
// the car enters it. Its outline is stretched upward about its centre (ten
// times by default) so a car in the air still passes through it.
#include <string>
#include <vector>

#include "gameplay/sensors/SensorArea.h"

class CameraControlSensor : public SensorArea {
 public:
  static constexpr float kDefaultYScale = 10.0f;

  // Settings: "wideZoomArea" (bool, false) and "yScale" (number, 10). Null
  // when the stretched outline cannot be a physics polygon (logged with `where`).
  static CameraControlSensor* create(const cocos2d::CCPoint& origin, const std::vector<cocos2d::CCPoint>& outline,
                                     PhysicsWorld* physicsWorld, WorldHost* layer, const std::string& params,
                                     const std::string& where = "camera sensor");

  void onVehicleContact(b2Body* vehicleBody) override;

  bool isTriggered() const { return triggered; }
  bool isWideZoomArea() const { return wideZoomArea; }
  float getYScale() const { return yScale; }

 private:
  CameraControlSensor() = default;

  bool triggered = false;
  bool wideZoomArea = false;
  float yScale = kDefaultYScale;
};
