/*
 * Acts on the result screen and on video overlays as a player would. A tap is resolved from a name
 * to a node, its centre is converted to touch coordinates, and a touch goes through the director's
 * dispatcher, so the usual touch handling decides what happens. Closing a video instead sends an
 * action to the platform overlay.
 */
#include "AutoplayTaps.h"

#include "base/CCSet.h"
#include "foundation/MenuItemButton.h"
#include "nodes/CCNode.h"
#include "director/CCDirector.h"
#include "foundation/UIRewardDialog.h"
#include "gameplay/GameLayer.h"
#include "input/CCTouch.h"
#include "input/CCTouchDispatcher.h"
#include "platform/Clock.h"
#include "platform/Overlay.h"
#include "winrt/OverlayLayout.h"

namespace autoplay {

namespace {

constexpr int kTapTouchId = 41;  // apart from the host's pointer ids

// Null covers a missing layer, an unknown name and a bonus dialog that is not open; the caller
// reports them all alike.
cocos2d::CCNode* resultButton(GameLayer* layer, const std::string& target) {
  if (!layer) return nullptr;
  if (target == "share") return layer->shareButton;
  if (target == "double") return layer->bonusDialog ? layer->bonusDialog->acceptButton : nullptr;
  return nullptr;
}

}  // namespace

bool isResultTapTarget(const std::string& name) { return name == "share" || name == "double"; }

bool tapResultButton(GameLayer* layer, const std::string& target, std::string* error) {
  cocos2d::CCNode* button = resultButton(layer, target);
  if (!button || !button->isVisible() || !button->getParent()) {
    *error = "the result screen shows no " + target + " button to tap";
    return false;
  }
  // The box is in the parent's coordinates, so the parent, not the button, converts its centre to
  // world space. convertToUI then flips y, as touches count from the top: in a 480-high view, 100
  // becomes 380.
  const cocos2d::CCRect box = button->boundingBox();
  const cocos2d::CCPoint centre(box.getMidX(), box.getMidY());
  cocos2d::CCDirector* director = cocos2d::CCDirector::sharedDirector();
  const cocos2d::CCPoint onScreen = director->convertToUI(button->getParent()->convertToWorldSpace(centre));

  cocos2d::CCTouch* touch = new cocos2d::CCTouch();
  touch->autorelease();
  touch->setTouchInfo(kTapTouchId, onScreen.x, onScreen.y);
  cocos2d::CCSet touches;
  touches.addObject(touch);
  cocos2d::CCTouchDispatcher* dispatcher = director->getTouchDispatcher();
  // Both phases carry the same touch at the same point, which makes it a tap and not a drag.
  dispatcher->touchesBegan(&touches, nullptr);
  dispatcher->touchesEnded(&touches, nullptr);
  return true;
}

// Closes at most one video per call and returns whether the action was delivered.
bool closeFinishedVideo() {
  const platform::OverlaySnapshot snapshot = platform::overlaySnapshot();
  for (const platform::OverlayItem& item : snapshot.items) {
    if (item.content.kind != platform::OverlayContent::Kind::FullScreen || !item.content.video) continue;
    // A video still counting down is skipped, so a later item may be closed instead.
    if (!cocos2d::closeButtonShown(item.content, platform::clock().now())) continue;
    return platform::deliverOverlayAction(item.id, "close");
  }
  return false;
}

}  // namespace autoplay
