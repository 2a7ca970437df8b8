#pragma once
// What the ambulance and the police car share: a chassis with pieces held
// on by joints that a struck piece breaks off (the hinged one swings open
// first), a roof lamp whose beam sweeps while the siren sounds after a fuel
// pick-up, the engine loop and the tyres' squeal when braking or pulling
// away. Each class gives its numbers and its pieces' rules.
#include <vector>

#include "cocos2d.h"
#include "vehicles/bikes/PlayerCarCrewCar.h"
#include "vehicles/core/CarPart.h"
#include "vehicles/core/LoopSound.h"
#include "vehicles/core/Siren.h"
#include "vehicles/core/SirenLight.h"

// One emergency vehicle's numbers.
struct EmergencySettings {
  const char* engineSound = nullptr;
  float engineVolume = 0.0f;          // at no throttle
  float engineThrottleVolume = 0.0f;  // added at full throttle
  SirenSound siren;
  cocos2d::CCPoint lightPosition;  // points of the chassis picture
};

class PlayerCarEmergency : public PlayerCarCrewCar {
 public:
  static constexpr float kSquealVolume = 0.45f;

  ~PlayerCarEmergency() override;

  void onBrake() override;
  void update(float dt) override;
  void onContact(PhysicsObject* other, b2Body* ownBody, b2Fixture* otherFixture) override;
  bool wantsImpactCallbacks() override { return true; }
  void onImpact(int otherType, b2Body* ownBody, float normalImpulse) override;
  // No refuelling sound: the siren sounds instead.
  const char* getRefuelSound() override { return nullptr; }
  void toggleSiren() override { siren.start(); }
  void startEngineSound() override;
  void stopEngineSound() override;
  float getTotalMass() override;

  CarPart& piece(int index) { return pieces.parts[static_cast<std::size_t>(index)]; }

  CarPartList pieces{physics};
  Siren siren;
  SirenLight light;
  LoopSound squeal;
  b2Filter detachedPartFilter;
  float throttle = 0.0f;
  float runTime = 0.0f;
  float breakSoundCooldown = 0.0f;
  unsigned breakSoundId = LoopSound::kNone;
  bool brakeSqueal = false;
  float squealRepitchTimer = 0.0f;
  bool lowResolution = false;

 protected:
  PlayerCarEmergency(int vehicleIndex, PhysicsWorld* world, cocos2d::CCNode* spriteLayer, b2Body* groundBody,
                     Stage* stage, const EmergencySettings& settings);

  // ---- what the two classes say ----
  virtual int lampIndex() const = 0;
  virtual int roofIndex() const = 0;
  // Contacts of these pieces count as the chassis's.
  virtual bool isHull(int index) const = 0;
  // Marks the pieces a contact of `ownBody` strikes.
  virtual void markContactHit(b2Body* ownBody) = 0;
  virtual float impactThreshold(int otherType) const = 0;
  // After an impact marked `index`.
  virtual void afterImpactMark(int index) { (void)index; }
  // A struck, attached piece with a rule of its own (hinge, slide): true
  // when the rule took it.
  virtual bool stepOwnPiece(int index) {
    (void)index;
    return false;
  }
  // Breaking it off sets the break-sound cooldown (roof and doors).
  virtual bool coolsBreakSound(int index) const = 0;
  virtual float occupantsMass() { return 0.0f; }

  // ---- shared building ----
  // A dynamic piece body owned by the car, its fixture (friction 0.2,
  // category 8) from `shape`.
  b2Body* makePieceBody(b2Vec2 at, bool bullet);
  void addPieceFixture(b2Body* body, const b2Shape& shape, float density, std::uint16_t mask);
  b2Joint* weld(b2Body* a, b2Body* b);
  // Fills the pieces (cleared, sounds preloaded), then the siren sound.
  void addPieces(std::initializer_list<const char*> impactSounds);
  // The piece's sprite, registered for the stage's look when it glows.
  PhysicsSprite* pieceSprite(int index, const char* file, float width, float height, bool glow);
  // Into the sprite layer in this order (null entries skipped).
  void addSprites(std::initializer_list<cocos2d::CCNode*> nodes, int z);
  // The beam, the loose filter, the squeal loaded, the engine sounds on.
  void finishBuild();

  // Breaks a piece off as debris (filter, z 2, countdown).
  void breakOffPiece(int index);
  // The break-off sound of the hinged piece: played, its id kept.
  void playKeptBreakSound(int index);

 private:
  void stepPieces(float dt);
  void breakOffWithSoundRules(int index);
  void updateSounds(float dt);
  void updateSqueal(float dt);

  EmergencySettings settings_;
};
