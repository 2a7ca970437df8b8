#pragma once
// The kiddie train's carriages and their child passengers: what each one
// holds so the train can wear, detach and finally remove it.
#include <box2d/box2d.h>

#include <vector>

#include "cocos2d.h"

class PhysicsSprite;
struct PassengerRecord;

// One child on a carriage seat. Head, torso, neck and its two springs live
// in the train's neck-break queue (record); the arms only above tier 0.
struct TrainPassenger {
  PassengerRecord* record = nullptr;
  b2RevoluteJoint* seatJoint = nullptr;
  b2Body* upperArm = nullptr;
  b2Body* forearm = nullptr;
  b2RevoluteJoint* shoulder = nullptr;
  b2RevoluteJoint* elbow = nullptr;
  int variant = 0;
  // Head, torso, arm, hand (the last two only with arms).
  std::vector<PhysicsSprite*> sprites;

  // Every body that still exists: head, torso, upper arm, forearm.
  std::vector<b2Body*> bodies() const;
};

struct TrainCarriage {
  b2Body* body = nullptr;  // null once removed
  b2Body* frontWheel = nullptr;
  b2Body* rearWheel = nullptr;
  b2WheelJoint* frontJoint = nullptr;
  b2WheelJoint* rearJoint = nullptr;
  b2RevoluteJoint* coupling = nullptr;  // null once detached
  b2Body* ahead = nullptr;              // what the coupling pulls it by
  float strength = 0.0f;
  bool bent = false;  // the current hard bend has been counted
  int wearStage = 0;  // 0 intact, 1 worn, 2 nearly broken
  PhysicsSprite* sprite = nullptr;
  PhysicsSprite* frontTire = nullptr;
  PhysicsSprite* rearTire = nullptr;
  cocos2d::CCSprite* frontCoupling = nullptr;  // on this carriage's sprite
  cocos2d::CCSprite* rearCoupling = nullptr;   // on the sprite of the vehicle ahead
  std::vector<TrainPassenger*> passengers;
  // Hidden and re-layered together: front coupling, both tyres, the carriage.
  std::vector<cocos2d::CCSprite*> sprites;
  // The burn effect's emitters, and its arrays when the stage burns.
  cocos2d::CCParticleSystemQuad* fireEmitters[5] = {};
  bool burns = false;
  cocos2d::CCPoint fireOffsets[5];
  int fireCounters[5] = {};
  float fireStrengths[5] = {};
  float fireMaxAlphas[5] = {};
  // Object-type bits each part touched this step.
  int bodyContacts = 0;
  int frontContacts = 0;
  int rearContacts = 0;

  bool coupled() const { return coupling != nullptr; }
  bool touchedNothing() const { return (bodyContacts | frontContacts | rearContacts) == 0; }
};
