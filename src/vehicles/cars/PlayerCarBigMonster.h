#pragma once
// A monster truck on two huge wheels whose suspension axes lean in towards
// the middle, with drawn struts that slide along them, a roll cage that
// dents twice under impacts and then breaks off, and a downforce that grows
// with the stability upgrade.
#include "vehicles/cars/RoofCarDrive.h"
#include "vehicles/cars/WeldedPart.h"
#include "vehicles/core/PlayerCarFourWheeler.h"
#include "vehicles/core/StartPush.h"

class QZSprite;

class PlayerCarBigMonster : public PlayerCarFourWheeler {
 public:
  static constexpr int kIndex = 28;
  static constexpr float kWheelRadius = 1.35f;
  // Points of strut travel per metre of spring travel (at full resolution).
  static constexpr float kStrutTravel = 75.0f;

  PlayerCarBigMonster(PhysicsWorld* world, cocos2d::CCNode* spriteLayer, b2Body* groundBody, Stage* stage,
                      cocos2d::CCPoint spawn);

  void applyStartPush() override { applyStartForce(chassisBody); }
  void onBrake() override;
  void update(float dt) override;
  void onContact(PhysicsObject* other, b2Body* ownBody, b2Fixture* otherFixture) override;
  bool wantsImpactCallbacks() override { return true; }
  void onImpact(int otherType, b2Body* ownBody, float normalImpulse) override;
  float getNitroForceScale() override { return 84.7f; }
  float getRpmMeterValue() override { return rpm * 1.09f; }
  float getBoostMeterValue() override { return boost * 0.66f; }
  float getFuelConsumptionFactor() override { return 1.65f - 0.9f * static_cast<float>(fuelLevel) / 21.0f; }
  void setAngularDamping(float) override {}
  bool allowsCape() override { return false; }
  float getFactorA() override { return 0.5f; }
  float getTotalMass() override;
  float getWheelRadius() override { return kWheelRadius; }
  float getTuningA() override { return motorSpeed * kWheelRadius; }

  bool lowResChassis = false;
  int cageDamageState = 0;
  float cageHealth = 25.0f;
  float cageMaxHealth = 25.0f;
  b2Body* cageBody = nullptr;
  b2WeldJoint* cageWeld = nullptr;
  PhysicsSprite* cageSprite = nullptr;
  float cageRemoveTimer = 0.0f;
  float downforceScale = 0.0f;
  QZSprite* frontSuspensionSprite = nullptr;
  cocos2d::CCPoint frontSuspensionBase;
  cocos2d::CCPoint frontSuspensionAxis{-0.3f, 1.0f};
  QZSprite* rearSuspensionSprite = nullptr;
  cocos2d::CCPoint rearSuspensionBase;
  cocos2d::CCPoint rearSuspensionAxis{0.3f, 1.0f};
  float idleRpm = 0.0f;
  float throttle = 0.0f;
  int stabilityLevel = 1;
  int rollCageLevel = 1;
  int fuelLevel = 1;
  b2Filter detachedCageFilter;

 private:
  void buildBigMonster(cocos2d::CCPoint p);
  QZSprite* makeStrut(cocos2d::CCPoint base, float rotation);
  void setCageLook(int state, const char* image);
  void updateSuspensionSprites();
  void updateCage(float dt);
  void updateMonsterBoost(float dt);
};
