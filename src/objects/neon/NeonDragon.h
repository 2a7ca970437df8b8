#pragma once
// The serpent that flies over the neon stage in passes at three depths. The
// stage limits how many kinds of pass it cycles through; the road sections
// read its state to pulse with it.
#include "cocos2d.h"

class PhysicsWorld;

class NeonDragon : public cocos2d::CCNode {
 public:
  // The stage adds the node to the parent itself; null until it is built.
  static NeonDragon* create(cocos2d::CCNode* parent, PhysicsWorld* world);

  int stateCount = 3;            // passes cycle through states 0 .. stateCount - 1
  int state = 0;                 // 0 far, 1 middle, 2 foreground pass
  int foregroundPassesLeft = 3;  // at 0 the dragon stays far away
  bool allLit = false;           // every segment has been lit by the vehicle
};
