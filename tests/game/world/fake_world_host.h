#pragma once
// A run as the world sees it, with answers the test sets: whether there is
// a car, where it is and whether it is wrecked. Everything else answers as a
// run without a world would.
#include "world/WorldHost.h"

namespace world_test {

class FakeWorldHost : public WorldHost {
 public:
  cocos2d::CCNode* hostNode() override { return nullptr; }
  GameContentNode* worldContentNode() const override { return nullptr; }
  void setWideZoom(bool wide) override { wideZoom = wide; }
  VehicleLight vehicleLight() const override { return {}; }
  cocos2d::CCPoint vehicleSpritePosition() const override { return position; }
  cocos2d::CCPoint cameraTargetNow() const override { return {}; }
  cocos2d::CCPoint cameraTargetBefore() const override { return {}; }

  bool hasVehicle() const override { return vehicle; }
  cocos2d::CCPoint vehiclePosition() const override { return position; }
  b2Body* vehicleChassis() const override { return nullptr; }
  b2Body* vehicleTorso() const override { return nullptr; }
  cocos2d::CCPoint vehicleBoundingBox(cocos2d::CCPoint& centreOffset) const override {
    centreOffset = cocos2d::CCPoint(0, 0);
    return {};
  }
  float vehicleWheelRadius() const override { return 0.0f; }
  float vehicleNeonSpeed() const override { return 0.0f; }
  bool isVehicleCrashed() const override { return vehicle && crashed; }
  void crashVehicle() override { crashed = vehicle; }
  Stage* runStage() const override { return nullptr; }

  PlayerCar* runVehicle() const override { return nullptr; }
  RunEvents* runEvents() const override { return nullptr; }
  cocos2d::CCNode* runSky() const override { return nullptr; }
  float getTerrainHeight(float, bool, bool) override { return 0.0f; }
  void queueRemoval(cocos2d::CCNode*) override {}
  void decreaseToxicLevel(float) override {}

  bool vehicle = true;
  bool crashed = false;
  bool wideZoom = false;
  cocos2d::CCPoint position;
};

}  // namespace world_test
