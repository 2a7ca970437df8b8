#pragma once
// Where the window lies in design points. Outside the design aspect range the
// window is larger than the design area: bars beside it (wide windows) or
// above and below it (tall ones). The design area stays centred, so the
// window's centre is the design area's centre.
#include "base/CCGeometry.h"

// The whole window in design points: the design area and the bars.
cocos2d::CCRect windowArea();

// A resize hands the nodes the design size; this is the window around it:
// that size with the bars outside the design aspect added.
cocos2d::CCSize windowSizeAround(const cocos2d::CCSize& designSize);
