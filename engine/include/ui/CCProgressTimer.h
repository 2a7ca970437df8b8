#pragma once
// Shows part of a sprite as a bar. The bar grows from the midpoint along
// the axes whose change rate is 1: midpoint (0, 0.5) with rate (1, 0) fills
// left to right, (0.5, 0) with (0, 1) fills upwards. The visible part is
// drawn with the sprite's texture, colour and opacity; the timer's own
// children draw on top of it.
#include "nodes/CCNodeRGBA.h"

namespace cocos2d {

class CCSprite;

enum CCProgressTimerType {
  kCCProgressTimerTypeRadial,  // not supported: drawn as nothing
  kCCProgressTimerTypeBar,
};

class CCProgressTimer : public CCNodeRGBA {
 public:
  CCProgressTimer();
  ~CCProgressTimer() override;

  static CCProgressTimer* create(CCSprite* sprite);
  bool initWithSprite(CCSprite* sprite);

  int getNodeType() const override { return kCCNodeTypeProgressTimer; }

  CCProgressTimerType getType() const { return m_eType; }
  void setType(CCProgressTimerType type) { m_eType = type; }
  // 0 to 100, clamped.
  float getPercentage() const { return m_fPercentage; }
  void setPercentage(float percentage);
  CCPoint getMidpoint() const { return m_tMidpoint; }
  void setMidpoint(const CCPoint& midpoint);
  CCPoint getBarChangeRate() const { return m_tBarChangeRate; }
  void setBarChangeRate(const CCPoint& rate);
  CCSprite* getSprite() { return m_pSprite; }
  void setSprite(CCSprite* sprite);

  // The shown part in the sprite's unit square (0..1 on both axes).
  CCRect visibleUnitRect() const;

  // Colour and opacity are the sprite's.
  void setColor(const ccColor3B& color) override;
  const ccColor3B& getColor() override;
  void setOpacity(GLubyte opacity) override;
  GLubyte getOpacity() override;

  void draw() override;

 protected:
  CCSprite* m_pSprite = nullptr;  // retained
  CCProgressTimerType m_eType = kCCProgressTimerTypeBar;
  float m_fPercentage = 0.0f;
  CCPoint m_tMidpoint{0.5f, 0.5f};
  CCPoint m_tBarChangeRate{1.0f, 1.0f};
};

}  // namespace cocos2d
