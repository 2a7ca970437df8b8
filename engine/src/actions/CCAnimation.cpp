/*
 * Holds the timed frames that an animation action plays. Each sprite frame is wrapped with a
 * length in delay units, m_fTotalDelayUnits keeps their sum, and m_fDelayPerUnit gives the time
 * per unit. An init call creates the frame array, so it must come before frames are added.
 */
#include "actions/CCAnimation.h"

#include "base/ccMacros.h"
#include "sprites/CCSpriteFrame.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

namespace cocos2d {

CCAnimationFrame::~CCAnimationFrame() { CC_SAFE_RELEASE(m_pSpriteFrame); }

bool CCAnimationFrame::initWithSpriteFrame(CCSpriteFrame* spriteFrame, float delayUnits) {
  if (!spriteFrame) return false;
  spriteFrame->retain();
  CC_SAFE_RELEASE(m_pSpriteFrame);
  m_pSpriteFrame = spriteFrame;
  m_fDelayUnits = delayUnits;
  return true;
}

CCAnimation::~CCAnimation() { CC_SAFE_RELEASE(m_pFrames); }

CCAnimation* CCAnimation::create() {
  auto* animation = new CCAnimation();
  animation->init();
  animation->autorelease();
  return animation;
}

CCAnimation* CCAnimation::createWithSpriteFrames(CCArray* frames, float delayPerUnit) {
  auto* animation = new CCAnimation();
  animation->initWithSpriteFrames(frames, delayPerUnit);
  animation->autorelease();
  return animation;
}

bool CCAnimation::init() { return initWithSpriteFrames(nullptr, 0.0f); }

// Calling this again drops the old frames and resets the totals and loop count. Objects in the
// array that are not sprite frames are skipped.
bool CCAnimation::initWithSpriteFrames(CCArray* frames, float delayPerUnit) {
  CC_SAFE_RELEASE(m_pFrames);
  m_pFrames = CCArray::create();
  m_pFrames->retain();
  m_fTotalDelayUnits = 0.0f;
  m_fDelayPerUnit = delayPerUnit;
  m_uLoops = 1;
  if (frames) {
    for (CCObject* object : frames->data()) {
      if (auto* frame = dynamic_cast<CCSpriteFrame*>(object)) addSpriteFrame(frame);
    }
  }
  return true;
}

// Each frame added here lasts one unit, so four frames at 0.1 per unit play for 0.4 per loop.
void CCAnimation::addSpriteFrame(CCSpriteFrame* frame) {
  if (!frame) return;
  auto* animationFrame = new CCAnimationFrame();
  animationFrame->initWithSpriteFrame(frame, 1.0f);
  m_pFrames->addObject(animationFrame);
  // Gives up the creation reference, leaving the array as the holder.
  animationFrame->release();
  m_fTotalDelayUnits += 1.0f;
}

// Uses the whole texture as one frame. If no texture comes back, it returns false and the list
// stays as it was.
bool CCAnimation::addSpriteFrameWithFileName(const char* fileName) {
  CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(fileName);
  if (!texture) return false;
  const CCSize size = texture->getContentSize();
  addSpriteFrame(CCSpriteFrame::createWithTexture(texture, CCRect(0, 0, size.width, size.height)));
  return true;
}

}  // namespace cocos2d
