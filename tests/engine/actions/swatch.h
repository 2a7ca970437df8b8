#pragma once
// A node that takes colour and opacity through CCRGBAProtocol only (no
// sprite, no CCNodeRGBA), so tests show fades and tints reach any such node.
#include "cocos2d.h"

class Swatch : public cocos2d::CCNode, public cocos2d::CCRGBAProtocol {
 public:
  static Swatch* create() {
    auto* swatch = new Swatch();
    swatch->init();
    swatch->autorelease();
    return swatch;
  }

  void setColor(const cocos2d::ccColor3B& color) override { m_color = color; }
  const cocos2d::ccColor3B& getColor() override { return m_color; }
  const cocos2d::ccColor3B& getDisplayedColor() override { return m_color; }
  GLubyte getDisplayedOpacity() override { return m_opacity; }
  GLubyte getOpacity() override { return m_opacity; }
  void setOpacity(GLubyte opacity) override { m_opacity = opacity; }
  void setOpacityModifyRGB(bool) override {}
  bool isOpacityModifyRGB() override { return false; }
  bool isCascadeColorEnabled() override { return false; }
  void setCascadeColorEnabled(bool) override {}
  void updateDisplayedColor(const cocos2d::ccColor3B&) override {}
  bool isCascadeOpacityEnabled() override { return false; }
  void setCascadeOpacityEnabled(bool) override {}
  void updateDisplayedOpacity(GLubyte) override {}

 private:
  cocos2d::ccColor3B m_color{255, 255, 255};
  GLubyte m_opacity = 255;
};
