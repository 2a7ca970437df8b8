#pragma once
// The start line of a measured jump: the first car part to cross it starts
// the car's jump measurement. When the stage holds a jump record for the
// vehicle, a thin glowing post marks the record's distance on the ground,
// placed a second after the line appears so the ground there exists.
#include <string>
#include <vector>

#include "gameplay/sensors/SensorArea.h"

class JumpDistanceSensor : public SensorArea {
 public:
  static constexpr float kSignDelay = 1.0f;

  // The settings are not used. Null when the outline cannot be a physics
  // polygon (logged with `where`).
  static JumpDistanceSensor* create(const cocos2d::CCPoint& origin, const std::vector<cocos2d::CCPoint>& outline,
                                    PhysicsWorld* physicsWorld, WorldHost* layer, const std::string& params,
                                    const std::string& where = "jump sensor");
  ~JumpDistanceSensor() override;

  void onVehicleContact(b2Body* vehicleBody) override;
  void preFrameUpdate(double dt) override;

  bool isTriggered() const { return triggered; }
  float getRecordDistance() const { return recordDistance; }
  bool isSignPending() const { return signPending; }
  // The record post; null without a record. It lives in the world layer's content node.
  cocos2d::CCSprite* getSign() const { return sign; }

 private:
  JumpDistanceSensor() = default;
  void createRecordSign();
  void placeRecordSign();

  bool triggered = false;
  cocos2d::CCSprite* sign = nullptr;  // retained
  float recordDistance = 0.0f;
  float timer = 0.0f;
  bool signPending = true;
};
