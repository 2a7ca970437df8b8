/*
 * Plays an animation's frames on a sprite. Init turns the frames' delay units into start times
 * within one loop, and updatePrecise maps the overall progress to the current loop and shows the
 * frame that is due. Where the animation asks for it, start keeps the frame on display and stop
 * puts it back. A target that is not a sprite is left unchanged.
 */
#include "actions/CCAnimate.h"

#include <cmath>

#include "actions/CCAnimation.h"
#include "base/ccMacros.h"
#include "sprites/CCSprite.h"
#include "sprites/CCSpriteFrame.h"

namespace cocos2d {

CCAnimate* CCAnimate::create(CCAnimation* animation) {
  auto* animate = new CCAnimate();
  if (!animate->initWithAnimation(animation)) {
    delete animate;
    return nullptr;
  }
  animate->autorelease();
  return animate;
}

bool CCAnimate::initWithAnimation(CCAnimation* animation) {
  if (!animation) return false;
  // Zero loops counts as one. updatePrecise makes the same choice, and the two must agree or the
  // loops would not fit the duration.
  const double loops = animation->getLoops() > 0 ? animation->getLoops() : 1;
  initWithDuration(0.0f);
  m_dDuration = static_cast<double>(animation->getDelayPerUnit()) *
                animation->getTotalDelayUnits() * loops;
  animation->retain();
  CC_SAFE_RELEASE(m_pAnimation);
  m_pAnimation = animation;

  m_splitTimes.clear();
  const double total = animation->getTotalDelayUnits();
  double units = 0.0;
  for (CCObject* object : animation->getFrames()->data()) {
    auto* frame = static_cast<CCAnimationFrame*>(object);
    // Units of 1, 1 and 2 give starts of 0, 0.25 and 0.5. These are fixed at init, so frames added
    // to the animation later are not played by this action.
    m_splitTimes.push_back(total > 0.0 ? units / total : 0.0);
    units += frame->getDelayUnits();
  }
  return true;
}

CCAnimate::~CCAnimate() {
  CC_SAFE_RELEASE(m_pAnimation);
  CC_SAFE_RELEASE(m_pOriginalFrame);
}

void CCAnimate::startWithTarget(CCNode* target) {
  CCActionInterval::startWithTarget(target);
  CC_SAFE_RELEASE_NULL(m_pOriginalFrame);
  auto* sprite = dynamic_cast<CCSprite*>(target);
  if (sprite && m_pAnimation->getRestoreOriginalFrame()) {
    m_pOriginalFrame = sprite->displayFrame();
    CC_SAFE_RETAIN(m_pOriginalFrame);
  }
  m_nextFrame = 0;
  m_executedLoops = 0;
}

// The frame is restored before the base class stop, while m_pTarget is still needed.
void CCAnimate::stop() {
  auto* sprite = dynamic_cast<CCSprite*>(m_pTarget);
  if (sprite && m_pOriginalFrame) sprite->setDisplayFrame(m_pOriginalFrame);
  CC_SAFE_RELEASE_NULL(m_pOriginalFrame);
  CCActionInterval::stop();
}

void CCAnimate::updatePrecise(double t) {
  auto* sprite = dynamic_cast<CCSprite*>(m_pTarget);
  if (!sprite || m_splitTimes.empty()) return;
  const unsigned int loops = m_pAnimation->getLoops() > 0 ? m_pAnimation->getLoops() : 1;
  double within = t;
  if (loops > 1) {
    // With 2 loops, t = 0.6 gives 1.2: one loop done and 0.2 into the next. At t = 1 no new loop
    // is opened, so the last one runs out to its final frame.
    const double loopsDone = std::floor(t * loops);
    if (loopsDone > m_executedLoops && loopsDone < loops) {
      m_nextFrame = 0;
      m_executedLoops = static_cast<unsigned int>(loopsDone);
    }
    within = t >= 1.0 ? 1.0 : t * loops - loopsDone;
  }
  // Show the latest frame whose start has passed (a long frame may skip some).
  CCArray* frames = m_pAnimation->getFrames();
  // The list size stands for no new frame due, in which case the sprite is not touched.
  size_t show = m_splitTimes.size();
  while (m_nextFrame < m_splitTimes.size() && m_splitTimes[m_nextFrame] <= within) {
    show = m_nextFrame++;
  }
  if (show < m_splitTimes.size()) {
    auto* frame = static_cast<CCAnimationFrame*>(frames->objectAtIndex(static_cast<unsigned int>(show)));
    sprite->setDisplayFrame(frame->getSpriteFrame());
  }
}

}  // namespace cocos2d
