#pragma once
// The event object handed to touch handlers alongside the touches.
#include "base/CCObject.h"

namespace cocos2d {

class CCEvent : public CCObject {};

}  // namespace cocos2d
