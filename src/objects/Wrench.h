#pragma once
// The gem: one from the pick-up queue, or of any value from a scene section
// (worth more than one: the special image with a glow).
#include "objects/Pickup.h"

class Wrench : public Pickup {
 public:
  static constexpr int kType = 2;
  static constexpr int kSubtype = 16;
  static Wrench* create(WorldHost* layer, b2World* world, const cocos2d::CCPoint& position);
  static Wrench* createFromJson(WorldHost* layer, b2World* world, int value, const cocos2d::CCPoint& position);

  cocos2d::CCNode* getGlow() const { return glow; }

 protected:
  explicit Wrench(int value) : Pickup(kType, kSubtype, value) {}
  bool updateBeforeCollection(double dt) override;
  void addGlow();

  float bobPhase = 0.0f;
  cocos2d::CCNode* glow = nullptr;  // a child; the gem owns it
};
