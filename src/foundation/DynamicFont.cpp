/*
 * Wraps one label, bitmap or system font, in a node that hides the difference from callers. init
 * tries the bitmap font first and falls back to the system font when that is ruled out or fails to
 * load; from then on setters reach whichever label exists. Bitmap fonts come in different sizes
 * per resolution tier, so each scale set on the node is multiplied by the tier's label scale. A
 * change of text ends in updateLayout, which fits the node to the label again.
 */
#include "foundation/DynamicFont.h"

#include <algorithm>
#include <cmath>

#include "foundation/DisplayFacts.h"
#include "foundation/Localization.h"

using namespace cocos2d;

namespace {

int tier() { return displayFacts().resolutionTier; }
float labelScale() { return displayFacts().labelScale; }

// The bitmap font's glyphs carry a dark rim and a soft drop shadow that keep
// them readable on the light sky (tools/assets/lib/vxfont.py); the system
// font gets the same, in the same proportion to its size.
constexpr ccColor3B kRimColor{23, 18, 36};
constexpr float kRimShare = 0.075f;
constexpr float kNarrowestRim = 1.5f;
constexpr float kShadowShare = 0.05f;
constexpr float kShadowOpacity = 0.45f;

// Size 40 gives a shadow offset of 2 and a rim of 3; size 16 falls to the minimums, 1 and 1.5. The
// negative height puts the shadow below the text. Only the second call asks for the texture to be
// redrawn, so the label is rendered once with both effects.
void giveBitmapFontLook(CCLabelTTF* label, int fontSize) {
  const float size = static_cast<float>(fontSize);
  const float shadow = std::max(1.0f, std::round(size * kShadowShare));
  label->enableStroke(kRimColor, std::max(kNarrowestRim, size * kRimShare), false);
  label->enableShadow(CCSize(shadow, -shadow), kShadowOpacity, 0.0f, true);
}

const char* bitmapFontFile() {
  switch (tier()) {
    case 1: return "fonts/gamefont.fnt";
    case 2: return "fonts/gamefont-hd.fnt";
    default: return "fonts/gamefont_lowres.fnt";
  }
}

}  // namespace

DynamicFont* DynamicFont::create(const char* text, int fontSize, CCTextAlignment hAlignment,
                                 CCVerticalTextAlignment vAlignment, const CCSize& dimensions, bool forceSystemFont) {
  // The node joins the autorelease pool only after init succeeds, so a failed one is deleted
  // directly. Callers must retain the result or add it to a parent to keep it.
  auto* node = new DynamicFont();
  if (!node->init(text, fontSize, hAlignment, vAlignment, dimensions, forceSystemFont)) {
    delete node;
    return nullptr;
  }
  node->autorelease();
  return node;
}

DynamicFont::~DynamicFont() = default;

bool DynamicFont::init(const char* text, int fontSize, CCTextAlignment hAlignment, CCVerticalTextAlignment vAlignment,
                       const CCSize& dimensions, bool forceSystemFont) {
  if (!CCNode::init()) return false;
  if (!text) text = "";
  if (!useSystemFont && !forceSystemFont) {
    // The wrap width is divided by the label scale because the node is scaled by it afterwards: at
    // scale 2.05 a width of 410 wraps at 200 label units, which show as 410 again. A width of 0
    // stays 0.
    bitmapLabel = CCLabelBMFont::create(text, bitmapFontFile(), dimensions.width / labelScale());
    if (bitmapLabel) {
      if (tier() == 1 || tier() == 2) bitmapLabel->setRenderMode(3);
      addChild(bitmapLabel);
    } else {
      CCLog("DynamicFont: %s cannot be loaded, using the system font", bitmapFontFile());
    }
  }
  if (!bitmapLabel) {
    systemLabel = CCLabelTTF::create(text, Localization::systemFontName(), static_cast<float>(fontSize), dimensions,
                                     hAlignment, vAlignment);
    if (!systemLabel) return false;
    systemLabel->setBlendFunc(ccBlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA});
    giveBitmapFontLook(systemLabel, fontSize);
    addChild(systemLabel);
  }
  // Not a no-op: the override multiplies by scaleFactor(), so this applies the tier's scale. It
  // has to follow the choice of label, which scaleFactor() depends on.
  setScale(1.0f);
  setAnchorPoint(CCPoint(0.5f, 0.5f));
  updateLayout();
  return true;
}

CCNode* DynamicFont::label() const {
  if (bitmapLabel) return bitmapLabel;
  return systemLabel;
}

// Sizes are in the label's own units, before the node's scale. Anything that changes the label's
// size must call this, or the node keeps its old bounds and the text sits off centre.
void DynamicFont::updateLayout() {
  CCNode* shown = label();
  if (!shown) return;
  const CCSize size = shown->getContentSize();
  setContentSize(size);
  shown->setPosition(CCPoint(size.width * 0.5f, size.height * 0.5f));
}

void DynamicFont::setString(const char* text) {
  if (!text) text = "";
  if (bitmapLabel) bitmapLabel->setString(text);
  if (systemLabel) systemLabel->setString(text);
  updateLayout();
}

void DynamicFont::setOpacity(GLubyte opacity) {
  if (bitmapLabel) bitmapLabel->setOpacity(opacity);
  if (systemLabel) systemLabel->setOpacity(opacity);
}

void DynamicFont::setColor(const ccColor3B& color) {
  if (bitmapLabel) bitmapLabel->setColor(color);
  if (systemLabel) systemLabel->setColor(color);
}

// System text is created at its requested size and takes no correction. With a bitmap label at
// scale 0.45, setScale(2) stores 0.9 in the node.
float DynamicFont::scaleFactor() const { return bitmapLabel ? labelScale() : 1.0f; }

void DynamicFont::setScale(float scale) { CCNode::setScale(scale * scaleFactor()); }
void DynamicFont::setScaleX(float scaleX) { CCNode::setScaleX(scaleX * scaleFactor()); }
void DynamicFont::setScaleY(float scaleY) { CCNode::setScaleY(scaleY * scaleFactor()); }
