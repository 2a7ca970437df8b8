/*
 * Reads the director's visible rectangle anew on each call, so results follow a resize without any
 * state kept here.
 */
#include "foundation/WindowArea.h"

#include "director/CCDirector.h"

using namespace cocos2d;

CCRect windowArea() {
  CCDirector* director = CCDirector::sharedDirector();
  const CCSize size = director->getVisibleSize();
  const CCPoint origin = director->getVisibleOrigin();
  return CCRect(origin.x, origin.y, size.width, size.height);
}

CCSize windowSizeAround(const CCSize& designSize) {
  CCDirector* director = CCDirector::sharedDirector();
  const CCSize window = director->getVisibleSize();
  const CCSize design = director->getWinSize();
  // With a window 100 points wider than the design, a width of 800 gives 900.
  return CCSize(designSize.width + window.width - design.width, designSize.height + window.height - design.height);
}
