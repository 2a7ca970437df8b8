#pragma once
// The ambulance: a box body whose hinged back door swings open at its first
// knock and frees the stretcher to slide out, a roof, doors, cab and roof
// lamp that come off, its own seated driver with his leg drawn on the body,
// and the siren with its sweeping beam after every fuel pick-up.
#include "vehicles/bikes/PlayerCarEmergency.h"

class PlayerCarAmbulance : public PlayerCarEmergency {
 public:
  static constexpr int kIndex = 13;
  // The pieces in processing order.
  enum Piece { backDoor, roof, lamp, frontDoor, middleDoor, stretcher, cockpit, pieceCount };

  PlayerCarAmbulance(PhysicsWorld* world, cocos2d::CCNode* spriteLayer, b2Body* groundBody, Stage* stage,
                     cocos2d::CCPoint spawn);

  float getFuelConsumptionFactor() override { return fuelFactor; }
  float getLightningPushFactor() override { return 1.5f; }
  static CrewTuning tune(const CrewLevels& levels);
  static EmergencySettings settings();

  b2PrismaticJoint* slide() { return static_cast<b2PrismaticJoint*>(piece(stretcher).joint); }

  // The patient in casts on the stretcher: five bodies hinged and sprung
  // to it. None in the low-resolution tier.
  struct Patient {
    b2Body* head = nullptr;
    b2Body* torso = nullptr;
    b2Body* arm = nullptr;
    b2Body* hand = nullptr;
    b2Body* lowerTorso = nullptr;
    b2RevoluteJoint* neckJoint = nullptr;
    b2DistanceJoint* neckSpring = nullptr;
    b2RevoluteJoint* stretcherJoint = nullptr;
    b2DistanceJoint* stretcherSpring = nullptr;
    std::vector<PhysicsSprite*> sprites;  // in creation order; the layer owns them
  };
  // Lays the patient down at Q (world metres) on the stretcher.
  void createPatient(cocos2d::CCPoint q);
  Patient patient;

 protected:
  int lampIndex() const override { return lamp; }
  int roofIndex() const override { return roof; }
  bool isHull(int index) const override;
  void markContactHit(b2Body* ownBody) override;
  float occupantsMass() override;
  float impactThreshold(int otherType) const override { return otherType == 8192 ? 2.0f : 0.5f; }
  void afterImpactMark(int index) override;
  bool stepOwnPiece(int index) override;
  bool coolsBreakSound(int index) const override {
    return index == roof || index == frontDoor || index == middleDoor;
  }

 private:
  void buildAmbulance(cocos2d::CCPoint p);
  void makePieces(b2Vec2 at);
  b2Body* makePatientBody(b2Vec2 at, float angle, const b2Shape& shape, std::uint16_t category, std::uint16_t mask);
  void dressPatient();
};
