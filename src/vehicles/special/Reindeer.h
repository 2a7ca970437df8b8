#pragma once
// One reindeer of the sleigh's team: a torso on two sprung leg wheels whose
// motors pull, a loose head, and four drawn legs whose hip, knee and foot
// follow an elliptic gait from the rear leg wheel's spin and the springs'
// travel. The sleigh builds, owns and drives them.
#include <box2d/box2d.h>

#include <array>

#include "cocos2d.h"

class PhysicsSprite;

// One drawn leg; points in the torso image's own pixels.
struct ReindeerLeg {
  cocos2d::CCPoint hip;
  cocos2d::CCPoint knee;
  cocos2d::CCPoint foot;
  cocos2d::CCSprite* upper = nullptr;  // child of the torso sprite
  cocos2d::CCSprite* lower = nullptr;
  float phase = 0.0f;  // degrees
};

struct Reindeer {
  // Legs in this order: rear near, rear far, front near, front far.
  enum { kRearNear, kRearFar, kFrontNear, kFrontFar, kLegCount };
  static constexpr float kMaxStepDegrees = 25.0f;

  b2Body* torso = nullptr;
  b2Body* frontLeg = nullptr;
  b2Body* rearLeg = nullptr;
  b2Body* head = nullptr;
  b2Body* hitchedTo = nullptr;  // the chassis or the reindeer behind
  b2WheelJoint* frontJoint = nullptr;
  b2WheelJoint* rearJoint = nullptr;
  b2RevoluteJoint* harness = nullptr;
  b2RevoluteJoint* headJoint = nullptr;
  cocos2d::CCParticleSystemQuad* stars = nullptr;
  PhysicsSprite* torsoSprite = nullptr;
  PhysicsSprite* headSprite = nullptr;
  cocos2d::CCSprite* noseGlow = nullptr;       // front reindeer only
  cocos2d::CCSprite* worldNoseGlow = nullptr;  // front reindeer only
  int torsoContacts = 0;
  int frontContacts = 0;
  int rearContacts = 0;
  std::array<ReindeerLeg, kLegCount> legs{};
  float rearLength = 0.0f;   // L of the rear pair
  float frontLength = 0.0f;  // L of the front pair
  cocos2d::CCPoint rearCentre;
  cocos2d::CCPoint frontCentre;
  float imageDivisor = 1.0f;  // s: 2 on the low-resolution images

  bool touchedNothing() const { return torsoContacts == 0 && frontContacts == 0 && rearContacts == 0; }
  // One step of the gait at this spin (rad/s, taken as degrees per step)
  // with the leg springs' travel; moves and turns the leg sprites.
  void stepGait(float spin, float rearTravel, float frontTravel);
};

// Where the knee of a leg of two segments of length `segment` bends when
// the hip and the foot are where they are. A foot out of reach stretches the
// leg straight towards it; a leg of no length stays at the hip.
cocos2d::CCPoint reindeerKnee(const cocos2d::CCPoint& hip, const cocos2d::CCPoint& foot, float segment);
