#pragma once
// A flip-book: sprite frames, each shown for a number of delay units.
#include "base/CCArray.h"
#include "base/CCObject.h"

namespace cocos2d {

class CCSpriteFrame;

class CCAnimationFrame : public CCObject {
 public:
  ~CCAnimationFrame() override;
  bool initWithSpriteFrame(CCSpriteFrame* spriteFrame, float delayUnits);

  CCSpriteFrame* getSpriteFrame() { return m_pSpriteFrame; }
  float getDelayUnits() const { return m_fDelayUnits; }
  void setDelayUnits(float units) { m_fDelayUnits = units; }

 private:
  CCSpriteFrame* m_pSpriteFrame = nullptr;  // retained
  float m_fDelayUnits = 1.0f;
};

class CCAnimation : public CCObject {
 public:
  CCAnimation() = default;
  ~CCAnimation() override;

  static CCAnimation* create();
  // One delay unit per frame (an array of CCSpriteFrame).
  static CCAnimation* createWithSpriteFrames(CCArray* frames, float delayPerUnit = 0.0f);
  bool init();
  bool initWithSpriteFrames(CCArray* frames, float delayPerUnit = 0.0f);

  void addSpriteFrame(CCSpriteFrame* frame);
  // Adds the whole image file as a frame; false when it cannot be loaded.
  bool addSpriteFrameWithFileName(const char* fileName);

  float getDelayPerUnit() const { return m_fDelayPerUnit; }
  void setDelayPerUnit(float delay) { m_fDelayPerUnit = delay; }
  // Whether the frame shown before the animation comes back when it stops.
  bool getRestoreOriginalFrame() const { return m_bRestoreOriginalFrame; }
  void setRestoreOriginalFrame(bool restore) { m_bRestoreOriginalFrame = restore; }
  unsigned int getLoops() const { return m_uLoops; }
  void setLoops(unsigned int loops) { m_uLoops = loops; }

  // The CCAnimationFrame list.
  CCArray* getFrames() { return m_pFrames; }
  float getTotalDelayUnits() const { return m_fTotalDelayUnits; }
  // Seconds for one loop.
  float getDuration() const { return m_fTotalDelayUnits * m_fDelayPerUnit; }

 private:
  CCArray* m_pFrames = nullptr;  // retained
  float m_fTotalDelayUnits = 0.0f;
  float m_fDelayPerUnit = 0.0f;
  bool m_bRestoreOriginalFrame = false;
  unsigned int m_uLoops = 1;
};

}  // namespace cocos2d
