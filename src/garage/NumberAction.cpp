/*
 * Each step of the timed action interpolates a value, formats it with the optional total and
 * writes it to the target label.
 */
#include "garage/NumberAction.h"

#include <string>

using namespace cocos2d;

std::string countText(int value, int total) {
  std::string text = std::to_string(value);
  if (total != NumberAction::kNoTotal) text += "/" + std::to_string(total);
  return text;
}

NumberAction* NumberAction::create(int from, int to, int total, float duration) {
  auto* action = new NumberAction();
  action->fromValue = from;
  action->toValue = to;
  action->totalValue = total;
  action->initWithDuration(duration);
  action->autorelease();
  return action;
}

NumberAction::~NumberAction() = default;

void NumberAction::update(float t) {
  auto* label = dynamic_cast<CCLabelBMFont*>(getTarget());
  if (!label) return;
  // The cast drops the fraction: from 10 to 15 at t = 0.5 gives 12, and t = 1 gives 15.
  const int value = fromValue + static_cast<int>((toValue - fromValue) * t);
  label->setString(countText(value, totalValue).c_str());
}
