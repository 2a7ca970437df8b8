#pragma once
// The police car: a long sedan whose hood swings open at its first knock
// and breaks off past its stop, with a roof, doors and a roof lamp that come
// off, the compact driver, and the siren with its sweeping beam after every
// fuel pick-up.
#include "vehicles/bikes/PlayerCarEmergency.h"

class PlayerCarPoliceCar : public PlayerCarEmergency {
 public:
  static constexpr int kIndex = 12;
  // The pieces in processing order.
  enum Piece { hood, roof, lamp, frontDoor, rearDoor, pieceCount };

  PlayerCarPoliceCar(PhysicsWorld* world, cocos2d::CCNode* spriteLayer, b2Body* groundBody, Stage* stage,
                     cocos2d::CCPoint spawn);

  float getFuelConsumptionFactor() override { return fuelFactor; }
  float getLightningPushFactor() override { return 1.8f; }
  static CrewTuning tune(const CrewLevels& levels);
  static EmergencySettings settings();

 protected:
  int lampIndex() const override { return lamp; }
  int roofIndex() const override { return roof; }
  bool isHull(int index) const override;
  void markContactHit(b2Body* ownBody) override;
  float impactThreshold(int) const override { return 0.5f; }
  bool stepOwnPiece(int index) override;
  bool coolsBreakSound(int index) const override { return index == roof || index == frontDoor || index == rearDoor; }

 private:
  void buildPoliceCar(cocos2d::CCPoint p);
};
