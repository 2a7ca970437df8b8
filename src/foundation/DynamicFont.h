#pragma once
// The game's text node: the bitmap game font of the resolution tier, or the
// language's system font when the bitmap font cannot draw the language (or
// the caller forces it). The node is as large as its label and keeps the
// label centred in itself.
#include "cocos2d.h"

class DynamicFont : public cocos2d::CCNode {
 public:
  // Font size and alignments apply to the system font only; a zero
  // dimension means unbounded text.
  static DynamicFont* create(const char* text, int fontSize, cocos2d::CCTextAlignment hAlignment,
                             cocos2d::CCVerticalTextAlignment vAlignment, const cocos2d::CCSize& dimensions,
                             bool forceSystemFont);
  ~DynamicFont() override;

  void updateLayout();
  void setString(const char* text);
  void setOpacity(GLubyte opacity);
  void setColor(const cocos2d::ccColor3B& color);
  // With the bitmap font the tier's label scale is applied on top.
  using cocos2d::CCNode::setScale;
  void setScale(float scale) override;
  void setScaleX(float scaleX) override;
  void setScaleY(float scaleY) override;

  bool usesSystemFont() const { return systemLabel != nullptr; }
  cocos2d::CCNode* label() const;

  cocos2d::CCLabelBMFont* bitmapLabel = nullptr;
  cocos2d::CCLabelTTF* systemLabel = nullptr;

 private:
  bool init(const char* text, int fontSize, cocos2d::CCTextAlignment hAlignment,
            cocos2d::CCVerticalTextAlignment vAlignment, const cocos2d::CCSize& dimensions, bool forceSystemFont);
  float scaleFactor() const;
};
