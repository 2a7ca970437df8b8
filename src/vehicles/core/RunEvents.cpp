/*
 * Default pop-up route for run layers: a cross-cast finds the node behind the interface.
 */
#include "vehicles/core/RunEvents.h"

#include "cocos2d.h"

void RunEvents::addPopup(cocos2d::CCNode* popup, int zOrder) {
  auto* layer = dynamic_cast<cocos2d::CCNode*>(this);
  if (!layer || !popup || popup->getParent()) return;
  layer->addChild(popup, zOrder);
}
