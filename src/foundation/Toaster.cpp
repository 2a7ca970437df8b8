/*
 * Shows a toast as one icon node in the running scene, with a dimming rectangle and a label as its
 * children. Each part runs its own fade, and the end of the icon's fade removes the node, lowers
 * the count and calls the owner's handler. Owner and handler are single fields shared by all
 * toasts: each call to show replaces them, even one that then shows nothing.
 */
#include "foundation/Toaster.h"

#include <algorithm>

#include "foundation/DynamicFont.h"
#include "foundation/Localization.h"
#include "foundation/QZSprite.h"
#include "foundation/ValueDisplays.h"

using namespace cocos2d;

namespace {

// A null `then` simply ends the argument list early, which makes the last step optional. The fades
// add 0.6 seconds to the hold.
CCAction* fadeInHoldOut(float holdSeconds, CCFiniteTimeAction* then = nullptr) {
  return CCSequence::create(CCFadeIn::create(0.3f), CCDelayTime::create(holdSeconds), CCFadeOut::create(0.3f), then,
                            nullptr);
}

}  // namespace

void Toaster::show(const char* text, CCObject* toastOwner, SEL_CallFuncO onFinished, const CCPoint& offset,
                   float holdSeconds) {
  owner = toastOwner;
  finishedHandler = onFinished;
  CCDirector* director = CCDirector::sharedDirector();
  CCScene* scene = director->getRunningScene();
  if (!scene) return;
  if (scene != lastScene) toastsOnScreen = 0;
  // At the limit a toast is dropped, not queued.
  if (toastsOnScreen >= kMaxToasts) return;

  QZSprite* icon = QZSprite::create("car-icon-garage");
  if (!icon) return;
  const CCSize win = director->getWinSize();
  icon->setPosition(CCPoint(win.width / 2 + offset.x, win.height / 2 + offset.y + 40));
  icon->setOpacity(10);
  // Only the icon's sequence carries the callback, so a toast is counted out once.
  icon->runAction(fadeInHoldOut(holdSeconds, CCCallFuncN::create(this, callfuncN_selector(Toaster::toastDone))));

  UIFullScreenRect* dim = UIFullScreenRect::create(ccColor4F{0, 0, 0, 0});
  dim->color.a = 0.8f;
  dim->setVisible(false);
  dim->setPosition(CCPoint(400, 240));
  icon->addChild(dim, -1);
  dim->setVisible(true);
  dim->runAction(fadeInHoldOut(holdSeconds));

  const CCSize iconSize = icon->getContentSize();
  const float iconScale = icon->getScale();
  // The bitmap font gets twice the box width of the system font.
  const float boxWidth = 2.75f * iconSize.width * (useSystemFont ? 1.0f : 2.0f);
  DynamicFont* label = DynamicFont::create(text ? text : "", 24, kCCTextAlignmentCenter,
                                           kCCVerticalTextAlignmentCenter, CCSize(boxWidth, iconSize.height), false);
  if (label) {
    if (!label->usesSystemFont()) {
      const float width = label->getContentSize().width * label->getScaleX();
      // For an icon 100 wide at scale 1 the limit is 275: a label 600 wide gets about 0.46, one
      // 300 wide stops at the 0.75 ceiling. The width check avoids dividing by zero for an empty
      // label.
      if (width > 0) label->setScale(std::min(0.75f, (2.75f * iconSize.width * iconScale) / width));
    }
    label->setAnchorPoint(CCPoint(0.5f, 0.5f));
    label->setPosition(CCPoint(iconSize.width / 2 + offset.x, iconSize.height / 2 + offset.y - 130));
    if (CCNode* shown = label->label()) shown->runAction(fadeInHoldOut(holdSeconds));
    icon->addChild(label);
  }

  scene->addChild(icon, 10);
  lastScene = scene;
  // Counted only once the toast is in the scene; the early returns above leave nothing to count
  // back.
  ++toastsOnScreen;
}

void Toaster::toastDone(CCNode* icon) {
  // Removal drops the parent's reference, so this one keeps the icon alive until the finish step
  // has had it.
  icon->retain();
  icon->removeFromParentAndCleanup(true);
  onToastFinished(icon);
  icon->release();
}

void Toaster::onToastFinished(CCNode*) {
  // A scene change resets the count while older toasts still finish.
  toastsOnScreen = std::max(0, toastsOnScreen - 1);
  // Runs after the count is lowered, so a handler that shows the next toast finds the place free.
  // It receives the toaster, not the icon.
  if (owner && finishedHandler) (owner->*finishedHandler)(this);
}
