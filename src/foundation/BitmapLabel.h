#pragma once
// Labels in the game's bitmap font, which comes in one size per resolution
// tier (DisplayFacts).
namespace cocos2d {
class CCLabelBMFont;
}

// A label in the game font of the current tier. Unless keepScale, a tier 0
// or 2 font gets the tier's label scale inside the label, so its node scale
// stays 1. Null when the font cannot be loaded.
cocos2d::CCLabelBMFont* createBitmapLabel(const char* text, float width, bool keepScale = false);
