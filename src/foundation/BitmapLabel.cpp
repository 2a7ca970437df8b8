/*
 * Picks the font file by resolution tier, then sets scale and render mode to match; null text
 * becomes an empty label.
 */
#include "foundation/BitmapLabel.h"

#include "cocos2d.h"
#include "foundation/DisplayFacts.h"

using namespace cocos2d;

CCLabelBMFont* createBitmapLabel(const char* text, float width, bool keepScale) {
  const int tier = displayFacts().resolutionTier;
  const float scale = displayFacts().labelScale;
  const char* fontFile = tier == 2 ? "fonts/gamefont-hd.fnt"
                         : tier == 0 ? "fonts/gamefont_lowres.fnt"
                                     : "fonts/gamefont.fnt";
  CCLabelBMFont* label = CCLabelBMFont::create(text ? text : "", fontFile, width);
  if (!label) return nullptr;
  if (tier != 1 && !keepScale) {
    label->setAdditionalScale(scale);
    label->setScale(1.0f);
  }
  // Tiers 1 and 2 get their render mode even with keepScale, whereas a tier 0 label with keepScale
  // keeps the mode it was created with.
  if (tier == 1 || tier == 2) {
    label->setRenderMode(3);
  } else if (!keepScale) {
    label->setRenderMode(0);
  }
  return label;
}
