#pragma once
// Darkens the whole window behind a pop-up, wherever it sits in the scene,
// and fades like a sprite: its opacity is the fill's alpha. Colour, cascade
// and the opacity-modifies-colour switch do nothing.
#include "cocos2d.h"

class UIFullScreenDim : public cocos2d::CCNode, public cocos2d::CCRGBAProtocol {
 public:
  static UIFullScreenDim* create(const cocos2d::ccColor4F& color);
  ~UIFullScreenDim() override;

  void draw() override;
  void describeDrawing(cocos2d::CCDrawWalk& walk, const cocos2d::CCAffineTransform& toWorld) override;

  void setColor(const cocos2d::ccColor3B&) override {}
  // The fill's red, green and blue as bytes.
  const cocos2d::ccColor3B& getColor() override { return fillBytes; }
  const cocos2d::ccColor3B& getDisplayedColor() override { return fillBytes; }
  GLubyte getOpacity() override { return opacity; }
  GLubyte getDisplayedOpacity() override { return opacity; }
  void setOpacity(GLubyte value) override;
  void setOpacityModifyRGB(bool) override {}
  bool isOpacityModifyRGB() override { return false; }
  bool isCascadeColorEnabled() override { return false; }
  void setCascadeColorEnabled(bool) override {}
  void updateDisplayedColor(const cocos2d::ccColor3B&) override {}
  bool isCascadeOpacityEnabled() override { return false; }
  void setCascadeOpacityEnabled(bool) override {}
  void updateDisplayedOpacity(GLubyte) override {}

  cocos2d::ccColor4F fill{0, 0, 0, 0};

 private:
  // The byte last given, kept beside the float alpha: alpha x 255 read back
  // can come out one lower than what was set.
  GLubyte opacity = 0;
  cocos2d::ccColor3B fillBytes{0, 0, 0};
};
