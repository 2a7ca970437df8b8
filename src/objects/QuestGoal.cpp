/*
 * Makes a pick-up 2.5 units square through initPickup, then hangs a stretched, half-transparent
 * sign on it as a child, so the two move and leave together. Without the sign's image, recordSign
 * stays null and create returns the goal all the same.
 */
#include "objects/QuestGoal.h"

#include "foundation/QZSprite.h"

using namespace cocos2d;

namespace {
constexpr float kSize = 2.5f;
constexpr float kSignScaleX = 0.5f;
constexpr float kSignScaleY = 10.0f;
constexpr GLubyte kSignOpacity = 130;
constexpr int kSignZ = -1;
const CCPoint kSignPosition(65.0f, 0.0f);
}  // namespace

QuestGoal* QuestGoal::create(WorldHost* layer, b2World* world, const CCPoint& position) {
  auto* goal = new QuestGoal();
  goal->initPickup(layer, world, "quest", position, CCSize(kSize, kSize), kFuelCategory, false);
  goal->addRecordSign();
  return goal;
}

void QuestGoal::addRecordSign() {
  QZSprite* sign = QZSprite::create("record-sign");
  if (!sign) {
    // Static, so goals without the image share one log line.
    static bool logged = false;
    if (!logged) CCLog("Quest goal: record-sign image missing, the goal stands without its post");
    logged = true;
    return;
  }
  sign->setScaleX(kSignScaleX);
  sign->setScaleY(kSignScaleY);
  sign->setAnchorPoint(CCPoint(0.5f, 0.5f));
  sign->setOpacity(kSignOpacity);
  sign->setPosition(kSignPosition);
  addChild(sign, kSignZ);
  recordSign = sign;
}
