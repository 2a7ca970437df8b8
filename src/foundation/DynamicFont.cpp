#include "foundation/DynamicFont.h"

#include "foundation/DisplayFacts.h"
#include "foundation/Localization.h"

using namespace cocos2d;

namespace {

int tier() { return displayFacts().resolutionTier; }
float labelScale() { return displayFacts().labelScale; }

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
    addChild(systemLabel);
  }
  setScale(1.0f);
  setAnchorPoint(CCPoint(0.5f, 0.5f));
  updateLayout();
  return true;
}

CCNode* DynamicFont::label() const {
  if (bitmapLabel) return bitmapLabel;
  return systemLabel;
}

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

float DynamicFont::scaleFactor() const { return bitmapLabel ? labelScale() : 1.0f; }

void DynamicFont::setScale(float scale) { CCNode::setScale(scale * scaleFactor()); }
void DynamicFont::setScaleX(float scaleX) { CCNode::setScaleX(scaleX * scaleFactor()); }
void DynamicFont::setScaleY(float scaleY) { CCNode::setScaleY(scaleY * scaleFactor()); }
