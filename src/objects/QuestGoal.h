#pragma once
// The goal marker of a quest, placed from the pick-up queue, with a tall
// translucent post under it. The contact dispatch lets the car through
// without collecting it; it stays until the world layer removes it.
#include "objects/Pickup.h"

class QuestGoal : public Pickup {
 public:
  static constexpr int kType = 4;
  static constexpr int kSubtype = 17;

  static QuestGoal* create(WorldHost* layer, b2World* world, const cocos2d::CCPoint& position);

  // The post; null when its image is missing.
  cocos2d::CCNode* getRecordSign() const { return recordSign; }

 protected:
  QuestGoal() : Pickup(kType, kSubtype, 0) {}
  void addRecordSign();

  cocos2d::CCNode* recordSign = nullptr;  // a child
};
