#pragma once
// Counts a bitmap label from one number to another, as "value/total", or
// the bare value when there is no total.
#include "cocos2d.h"

class NumberAction : public cocos2d::CCActionInterval {
 public:
  static constexpr int kNoTotal = -1;

  static NumberAction* create(int from, int to, int total, float duration);
  ~NumberAction() override;
  void update(float t) override;

  int fromValue = 0;
  int toValue = 0;
  int totalValue = kNoTotal;
};

// "value/total", or "value" when total is NumberAction::kNoTotal.
std::string countText(int value, int total);
