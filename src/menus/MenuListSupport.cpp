/*
 * Builds the scroll area that list screens put their buttons in, and hands out pending navigation
 * keys, each press once.
 */
#include "menus/MenuListSupport.h"

#include "foundation/ScrollViewEx.h"
#include "gameplay/GameController.h"

using namespace cocos2d;

ScrollViewEx* createMenuListView(float width, float viewHeight) {
  ScrollViewEx* view = ScrollViewEx::create(CCSize(width, 2000), false);
  if (!view) return nullptr;
  view->setDirection(extension::kCCScrollViewDirectionVertical);
  view->setViewSize(CCSize(width, viewHeight));
  view->setPosition(CCPoint(0, 0));
  view->setBounceable(true);
  view->setAnchorPoint(CCPoint(0.5f, 0.5f));
  view->scrollbarVisible = false;
  return view;
}

bool consumeNavKey(int action) {
  // The flag must be read before it is cleared; action is the index itself, so it has to be a slot
  // of pendingNavKeys.
  const bool set = pendingNavKeys[action] != 0;
  pendingNavKeys[action] = 0;
  return set;
}
