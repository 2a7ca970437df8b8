#pragma once
// The car the player builds in the garage (selection index 0): it reads the
// selected car file and makes itself from the part library, a chassis with
// up to two tyres and an engine, the driver, exhaust smoke and wheel dirt,
// and drives with the numbers its parts give. A car file that does not load,
// or a chassis that cannot be made, leaves it unbuilt: the run then drives
// the Jeep instead (the vehicle factory asks isBuilt).
#include <memory>

#include "garage/CustomCarAssembly.h"
#include "garage/CustomCarBodies.h"
#include "garage/GarageCarDef.h"
#include "vehicles/core/LoopSound.h"
#include "vehicles/core/PlayerCar.h"

class PlayerCarCustom : public PlayerCar {
 public:
  static constexpr int kIndex = 0;
  static constexpr float kNitroForceScale = 33.0f;
  static constexpr float kFactorA = 0.85f;
  // What a car without wheels answers for its wheel size (the Jeep's).
  static constexpr float kFallbackWheelRadius = 0.4f;

  // One mounted part: its body, what holds it to the chassis (a wheel joint
  // for a tyre, a weld for the engine) and its sprite. The world owns the
  // body and joint, the car node the sprite.
  struct CustomPartRecord {
    b2Body* body = nullptr;
    b2Joint* joint = nullptr;
    PhysicsSprite* sprite = nullptr;
    float radius = 0.0f;       // tyres
    float sizeFactor = 1.0f;   // tyres: the gas torque's factor
    b2WheelJoint* wheelJoint() const { return static_cast<b2WheelJoint*>(joint); }
  };

  PlayerCarCustom(PhysicsWorld* world, cocos2d::CCNode* spriteLayer, b2Body* groundBody, Stage* stage,
                  cocos2d::CCPoint spawn);
  ~PlayerCarCustom() override;

  // The car file loaded and the chassis was made.
  bool isBuilt() const { return loaded_ && chassisBody; }

  void onGas() override;
  void onBrake() override;
  void onPedalsReleased() override;
  void update(float stepTime) override;
  void onContact(PhysicsObject* other, b2Body* ownBody, b2Fixture* otherFixture) override;
  float getNitroForceScale() override { return kNitroForceScale; }
  float getFactorA() override { return kFactorA; }
  float getFuelConsumptionFactor() override { return stats.fuelFactor; }
  float getTotalMass() override;
  float getTuningA() override;
  float getWheelRadius() override;
  void startEngineSound() override;
  void stopEngineSound() override;
  void setEffectsPaused(bool paused) override;
  bool hasElectricEngine() override { return stats.electric; }
  int getEngineSoundKind() override { return stats.soundKind; }

  // ---- what the assembly made ----
  GarageCarDef definition;
  CustomCarPlan plan;
  CustomCarStats stats;
  std::unique_ptr<CustomPartRecord> rearWheel;
  std::unique_ptr<CustomPartRecord> frontWheel;
  std::unique_ptr<CustomPartRecord> engineRecord;
  bool stabilityApplied = false;
  bool engineInFront = false;
  float spriteSizeFactor = 1.0f;
  bool engineRunning = true;
  cocos2d::CCPoint spawnPoint;    // after the raise
  cocos2d::CCPoint exhaustPoint;  // in the chassis sprite's node frame
  cocos2d::CCParticleSystemQuad* smokeEmitter = nullptr;  // owned by the car node
  cocos2d::CCParticleSystemQuad* flameEmitter = nullptr;
  cocos2d::CCParticleSystemQuad* rearDirtEmitter = nullptr;
  cocos2d::CCParticleSystemQuad* frontDirtEmitter = nullptr;
  LoopSound engineLoop;
  LoopSound turboLoop;

  // ---- what driving keeps ----
  int rearWheelContacts = 0;   // object types each wheel touched this step
  int frontWheelContacts = 0;
  float throttle = 0.0f;     // 0..1, eases the engine loops
  float gasHeldTime = 0.0f;  // seconds of the current pull (the flutter)
  bool airBrakeFlag = false;  // braked in the air since the last landing

  // Boost over the turbo maximum; 0 for an engine without one.
  float boostRatio() const;
  // The loops' volume and rate from revs, throttle and boost, by engine kind.
  void updateEngineSounds();
  void updateExhaustSmoke();

 private:
  void buildFromPlan();
  void makeSprites();
  void placeDriver();
  void createExhaustSmoke();
  void createDirtEmitters();
  float gasTorque(const CustomPartRecord& wheel) const;
  float reverseTorque(const CustomPartRecord& wheel, float share) const;
  void applyDownforce();
  void updateTurbo(float dt);
  bool loaded_ = false;
};

// The factory's maker for selection index 0: null (and the car gone again)
// when the selected car cannot be built.
PlayerCar* makeGarageVehicle(PhysicsWorld* world, cocos2d::CCNode* spriteLayer, b2Body* groundBody, Stage* stage,
                             cocos2d::CCPoint spawn);
