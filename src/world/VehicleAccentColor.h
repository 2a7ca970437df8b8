#pragma once
// Each vehicle's accent colour, which background layers can take as a tint.
#include "base/ccTypes.h"

// The selected vehicle's colour (white for an unknown index). Brightened, the
// hue keeps its proportions in linear light at nearly full brightness.
cocos2d::ccColor4B vehicleAccentColor(bool brighten);
