#pragma once
// The physics part of a pick-up (coin, gem, fuel canister, carrot, idol, quest
// goal). Contacts only mark it; the world's tick collects it once.
#include "cocos2d.h"
#include "foundation/PhysicsObject.h"

class Collectable : public PhysicsObject {
 public:
  Collectable(int type, int subtype, int value) : PhysicsObject(type, subtype), value(value) {}

  // Collects once; later calls do nothing. Subclasses detach their sprite,
  // destroy the body and ask the world to remove their node.
  void collect() {
    if (collected) return;
    collected = true;
    onCollected();
  }
  bool isCollected() const { return collected; }

  int value = 0;  // coins, or gems for a gem
  // The pick-up's node in the scene (in the coin batch or the content node).
  cocos2d::CCNode* node = nullptr;

 protected:
  virtual void onCollected() {}

 private:
  bool collected = false;
};
