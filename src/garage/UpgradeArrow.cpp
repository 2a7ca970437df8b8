/*
 * Makes an arrow sprite and runs three endless loops on it: tint, stretch and bob. Each cycle
 * lasts 0.8 seconds (0.4 + 0.4, 0.3 + 0.2 + 0.3, 0.4 + 0.4), so the three keep step.
 */
#include "garage/UpgradeArrow.h"

using namespace cocos2d;

namespace {
// "Forever" for the engine's repeat counts.
constexpr unsigned kArrowRepeats = 1000000;
}

UpgradeArrow* UpgradeArrow::create(const char* baseName, const CCPoint& home) {
  auto* arrow = new UpgradeArrow();
  arrow->resolutionFactor = 1.0f;
  if (!arrow->initWithFile(baseName)) {
    delete arrow;
    return nullptr;
  }
  arrow->autorelease();
  arrow->setPosition(home);
  arrow->homePosition = home;
  return arrow;
}

void UpgradeArrow::startAnimation() {
  // The old loops must stop and scale and position be restored before the new ones are built,
  // because those read their resting values from the node. A restart in mid-stretch would
  // otherwise keep the stretched size as normal.
  stopAllActions();
  setScale(1.0f / resolutionFactor);
  setPosition(homePosition);
  runAction(CCRepeatForever::create(CCSequence::create(CCTintTo::create(0.4f, 255, 255, 255),
                                                       CCTintTo::create(0.4f, kGreen.r, kGreen.g, kGreen.b), nullptr)));
  const float sx = getScaleX(), sy = getScaleY();
  runAction(CCRepeat::create(CCSequence::create(CCScaleTo::create(0.3f, sx, 1.15f * sy), CCDelayTime::create(0.2f),
                                                CCScaleTo::create(0.3f, sx, sy), nullptr),
                             kArrowRepeats));
  const CCPoint at = getPosition();
  runAction(CCRepeat::create(CCSequence::create(CCMoveTo::create(0.4f, CCPoint(at.x, at.y + kBob)),
                                                CCMoveTo::create(0.4f, at), nullptr),
                             kArrowRepeats));
}
