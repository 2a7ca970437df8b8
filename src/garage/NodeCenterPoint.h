// Garage parts are placed in a chassis's physics frame: metres from the
// chassis's centre, scaled so that the chassis picture's height is `scale`
// metres. On screen they sit in the chassis node's own frame, whose origin is
// its lower-left corner. These two conversions move a point between the two;
// the height carries the scale because the chassis pictures are square.
#pragma once

#include "cocos2d.h"

// Physics frame -> the node's content frame.
cocos2d::CCPoint toNodeCenterPoint(const cocos2d::CCPoint& point, const cocos2d::CCNode* node, float scale);

// The node's content frame -> physics frame (the inverse of the above).
cocos2d::CCPoint fromNodeCenterPoint(const cocos2d::CCPoint& point, const cocos2d::CCNode* node, float scale);
