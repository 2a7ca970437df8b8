/*
 * Creates the catalogue's scroll view with its touch and tap state reset and the bar hidden,
 * deleting it outright if initialisation fails, and registers it for touches without swallowing
 * them.
 */
#include "garage/ScrollViewParts.h"

using namespace cocos2d;

ScrollViewParts* ScrollViewParts::create(const CCSize& viewSize) {
  auto* view = new ScrollViewParts();
  if (!view->initWithViewSize(viewSize, nullptr)) {
    delete view;
    return nullptr;
  }
  view->autorelease();
  view->loadScrollbarTextures();
  view->swallowTouches = false;
  view->locked = false;
  view->tapClaimed = false;
  view->tapTarget = nullptr;
  view->scrollbarVisible = false;
  return view;
}

void ScrollViewParts::registerWithTouchDispatcher() {
  CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, false);
}
