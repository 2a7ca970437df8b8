/*
 * Shows a window onto a container node and moves that container by touch, wheel or call. The
 * scroll offset is the container's position, so more negative values show what lies further up and
 * to the right. Drags, wheel steps, animations and slides all go through moveContainerTo, which
 * tells the delegate. A released drag can become a slide and a slide past an end a spring-back
 * animation; scrollStep runs both from one scheduled selector that it removes when neither is
 * left. Drawing is clipped with the GL scissor.
 */
#include "extension/CCScrollView.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/CCArray.h"

#include "director/CCDirector.h"
#include "director/CCEGLView.h"
#include "gl/ccGLStateCache.h"
#include "input/CCTouch.h"
#include "input/CCTouchDispatcher.h"

namespace cocos2d::extension {

namespace {
constexpr float kDefaultAnimationSeconds = 0.15f;
// Travel before a touch counts as a drag, so a tap does not nudge the list.
constexpr float kDragThreshold = 7.0f;
// Release speed decays by 5 % per 1/60 s.
constexpr float kDecayPerSecond = 3.0776f;  // -ln(0.95) * 60
// A release slower than this starts no slide, and a slide ends once it falls below it. With the
// decay above, a release at 300 points per second gets there after ln(10) / 3.0776, about 0.75 s.
constexpr float kStopSpeed = 30.0f;          // points per second

CCRect intersection(const CCRect& a, const CCRect& b) {
  const float left = std::max(a.getMinX(), b.getMinX());
  const float bottom = std::max(a.getMinY(), b.getMinY());
  const float right = std::min(a.getMaxX(), b.getMaxX());
  const float top = std::min(a.getMaxY(), b.getMaxY());
  return CCRect(left, bottom, std::max(0.0f, right - left), std::max(0.0f, top - bottom));
}
}  // namespace

CCScrollView::CCScrollView() {
  m_bIgnoreAnchorPointForPosition = false;
  m_obAnchorPoint = CCPointZero;
}

CCScrollView::~CCScrollView() = default;

CCScrollView* CCScrollView::create() { return create(CCSize(200, 200), nullptr); }

CCScrollView* CCScrollView::create(CCSize size, CCNode* container) {
  auto* view = new CCScrollView();
  if (view->initWithViewSize(size, container)) {
    view->autorelease();
    return view;
  }
  delete view;
  return nullptr;
}

bool CCScrollView::init() { return initWithViewSize(CCSize(200, 200), nullptr); }

bool CCScrollView::initWithViewSize(CCSize size, CCNode* container) {
  if (!CCLayer::init()) return false;
  ignoreAnchorPointForPosition(false);
  setAnchorPoint(CCPointZero);
  // The default container is anchored at its lower left corner, so that its position is the scroll
  // offset the limits are reckoned for. A container passed in keeps its own anchor.
  if (!container) {
    container = CCNode::create();
    container->ignoreAnchorPointForPosition(false);
    container->setAnchorPoint(CCPointZero);
  }
  setViewSize(size);
  setContainer(container);
  m_eDirection = kCCScrollViewDirectionBoth;
  m_bBounceable = true;
  m_bClippingToBounds = true;
  setTouchEnabled(true);
  return true;
}

// The new container is retained across the swap so that removing the old one cannot free it; once
// added as a child, the extra reference goes. Null or the current container changes nothing, and
// the reset to zero does not reach the delegate.
void CCScrollView::setContainer(CCNode* container) {
  if (!container || container == m_pContainer) return;
  container->retain();
  if (m_pContainer) removeChild(m_pContainer, true);
  m_pContainer = container;
  addChild(m_pContainer);
  container->release();
  m_pContainer->setPosition(CCPointZero);
}

void CCScrollView::setViewSize(CCSize size) {
  m_tViewSize = size;
  CCLayer::setContentSize(size);
}

CCPoint CCScrollView::getContentOffset() {
  return m_pContainer ? m_pContainer->getPosition() : CCPointZero;
}

CCPoint CCScrollView::maxContainerOffset() { return CCPointZero; }

// Lowest offset, where the content's upper right corner meets the view's. A view 200 high over
// content 500 high gives -300, or -800 at scale 2.
CCPoint CCScrollView::minContainerOffset() {
  if (!m_pContainer) return CCPointZero;
  const CCSize content = m_pContainer->getContentSize();
  return CCPoint(m_tViewSize.width - content.width * m_pContainer->getScaleX(),
                 m_tViewSize.height - content.height * m_pContainer->getScaleY());
}

CCPoint CCScrollView::clampedOffset(const CCPoint& offset) {
  // Content smaller than the view rests at its top (and right) end. Across
  // its direction the view never moves the content: a list narrower than
  // its view stays where its owner put it.
  const CCPoint low = minContainerOffset();
  const CCPoint high = maxContainerOffset();
  const bool horizontal = m_eDirection == kCCScrollViewDirectionHorizontal || m_eDirection == kCCScrollViewDirectionBoth;
  const bool vertical = m_eDirection == kCCScrollViewDirectionVertical || m_eDirection == kCCScrollViewDirectionBoth;
  // The outer max lets the lower limit win when the content is smaller than the view: 120 points
  // in a view of 200 give low 80 and high 0, so every offset ends at 80. An axis the direction
  // leaves out passes through unchanged, hence with no direction nothing is outside the limits.
  return CCPoint(horizontal ? std::max(low.x, std::min(high.x, offset.x)) : offset.x,
                 vertical ? std::max(low.y, std::min(high.y, offset.y)) : offset.y);
}

bool CCScrollView::outsideLimits(const CCPoint& offset) {
  const CCPoint inside = clampedOffset(offset);
  return std::fabs(inside.x - offset.x) > 0.01f || std::fabs(inside.y - offset.y) > 0.01f;
}

void CCScrollView::moveContainerTo(const CCPoint& offset) {
  if (!m_pContainer) return;
  m_pContainer->setPosition(offset);
  if (m_pDelegate) m_pDelegate->scrollViewDidScroll(this);
}

void CCScrollView::setContentOffset(CCPoint offset, bool animated, float duration) {
  if (!m_bBounceable) offset = clampedOffset(offset);
  if (animated) {
    setContentOffsetInDuration(offset, duration < 0.0f ? kDefaultAnimationSeconds : duration);
    return;
  }
  m_bAnimating = false;
  moveContainerTo(offset);
}

void CCScrollView::setContentOffsetInDuration(CCPoint offset, float duration) {
  m_bDecelerating = false;
  // A duration of zero or less moves at once; scrollStep divides by the duration, so zero must not
  // be stored.
  if (duration <= 0.0f) {
    m_bAnimating = false;
    moveContainerTo(offset);
    return;
  }
  m_bAnimating = true;
  m_tAnimationFrom = getContentOffset();
  m_tAnimationTo = offset;
  m_fAnimationDuration = duration;
  m_fAnimationElapsed = 0.0f;
  ensureStepping();
}

void CCScrollView::relocateContainer(bool animated) {
  const CCPoint current = getContentOffset();
  const CCPoint inside = clampedOffset(current);
  if (inside.x != current.x || inside.y != current.y) setContentOffset(inside, animated);
}

// m_bStepping keeps the selector from being scheduled twice; scrollStep and onExit clear it
// together with the unschedule.
void CCScrollView::ensureStepping() {
  if (m_bStepping) return;
  m_bStepping = true;
  schedule(schedule_selector(CCScrollView::scrollStep));
}

void CCScrollView::scrollStep(float dt) {
  if (m_bAnimating) {
    m_fAnimationElapsed += dt;
    // Capped at 1 so the last step lands on the target: 0.16 s into a 0.15 s animation gives 1,
    // not 1.07.
    const float t = std::min(1.0f, m_fAnimationElapsed / m_fAnimationDuration);
    moveContainerTo(m_tAnimationFrom.lerp(m_tAnimationTo, t));
    if (t >= 1.0f) m_bAnimating = false;
  } else if (m_bDecelerating) {
    CCPoint offset = getContentOffset() + m_tVelocity * dt;
    if (!m_bBounceable) {
      const CCPoint inside = clampedOffset(offset);
      if (inside.x != offset.x) m_tVelocity.x = 0.0f;
      if (inside.y != offset.y) m_tVelocity.y = 0.0f;
      offset = inside;
    }
    moveContainerTo(offset);
    // The exponential makes the decay independent of the frame rate: two steps of 1/120 s slow it
    // as much as one of 1/60 s, to about 95 %.
    m_tVelocity = m_tVelocity * std::exp(-kDecayPerSecond * dt);
    if (outsideLimits(offset) || m_tVelocity.getLength() < kStopSpeed) {
      // Past an end the content springs back; otherwise it just stops.
      m_bDecelerating = false;
      relocateContainer(true);
    }
  }
  // This check comes last because relocateContainer may just have started a spring-back, which
  // needs the selector to stay scheduled.
  if (!m_bAnimating && !m_bDecelerating) {
    m_bStepping = false;
    unschedule(schedule_selector(CCScrollView::scrollStep));
  }
}

void CCScrollView::onExit() {
  // Finish any movement at once: cleanup would drop the stepping selector.
  if (m_bAnimating) moveContainerTo(m_tAnimationTo);
  m_bAnimating = m_bDecelerating = false;
  if (m_bStepping) {
    m_bStepping = false;
    unschedule(schedule_selector(CCScrollView::scrollStep));
  }
  m_pTouch = nullptr;
  m_bDragging = m_bTouchMoved = m_bIgnoringTouch = false;
  CCLayer::onExit();
}

// ---- Touch ----

void CCScrollView::registerWithTouchDispatcher() {
  CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, m_nTouchPriority,
                                                                          false);
}

bool CCScrollView::visibleWithAncestors() {
  for (CCNode* node = this; node; node = node->getParent()) {
    if (!node->isVisible()) return false;
  }
  return true;
}

// Claims a touch that starts inside the view. It halts any animation or slide where it stands;
// endTouch later springs the content back if that left it past an end.
bool CCScrollView::ccTouchBegan(CCTouch* touch, CCEvent*) {
  if (!touch || !m_pContainer || !visibleWithAncestors()) return false;
  const CCPoint point = convertTouchToNodeSpace(touch);
  if (!CCRect(0, 0, m_tViewSize.width, m_tViewSize.height).containsPoint(point)) return false;
  m_pTouch = touch;
  m_tTouchStart = m_tLastTouchPoint = point;
  m_tVelocity = m_tFrameDelta = CCPointZero;
  m_bDragging = true;
  m_bTouchMoved = false;
  m_bIgnoringTouch = false;
  m_bAnimating = false;
  m_bDecelerating = false;
  return true;
}

void CCScrollView::ccTouchMoved(CCTouch* touch, CCEvent*) {
  if (touch != m_pTouch || m_bIgnoringTouch || !m_pContainer) return;
  const CCPoint point = convertTouchToNodeSpace(touch);
  if (!m_bTouchMoved) {
    if ((point - m_tTouchStart).getLength() < kDragThreshold) return;
    m_bTouchMoved = true;
  }
  // m_tLastTouchPoint still holds the start until the threshold is passed, so the first real move
  // makes up the whole travel: a finger 5 and then 9 points from the start moves the content by
  // nothing, then by 9.
  CCPoint delta = point - m_tLastTouchPoint;
  m_tLastTouchPoint = point;
  if (m_eDirection == kCCScrollViewDirectionHorizontal) delta.y = 0.0f;
  if (m_eDirection == kCCScrollViewDirectionVertical) delta.x = 0.0f;
  if (m_eDirection == kCCScrollViewDirectionNone) delta = CCPointZero;

  CCPoint offset = getContentOffset() + delta;
  if (!m_bBounceable) offset = clampedOffset(offset);
  moveContainerTo(offset);

  // Speed from the movement within the current frame.
  CCDirector* director = CCDirector::sharedDirector();
  const unsigned int frame = director->getTotalFrames();
  // Several moves in one frame add up before the division: 4 and 6 points in a frame of 1/60 s
  // give 600 points per second, not the 360 of the last one alone.
  m_tFrameDelta = frame == m_uLastMoveFrame ? m_tFrameDelta + delta : delta;
  m_uLastMoveFrame = frame;
  // The floor on the frame time avoids a division by zero and limits the speed after a very short
  // frame.
  const float dt = std::max(director->getDeltaTime(), 1.0f / 240.0f);
  m_tVelocity = m_tFrameDelta / dt;
}

// Ends tracking for both a lift and a cancel. The decision to slide reads the touch flags, so it
// is made before they are cleared; without a slide the content is brought back inside its limits.
void CCScrollView::endTouch(bool released) {
  CCDirector* director = CCDirector::sharedDirector();
  // A finger held still before letting go leaves no speed.
  const bool recentMove = director->getTotalFrames() <= m_uLastMoveFrame + 1;
  const bool slide = released && !m_bIgnoringTouch && m_bTouchMoved && recentMove &&
                     m_tVelocity.getLength() >= kStopSpeed;
  m_pTouch = nullptr;
  m_bDragging = false;
  m_bTouchMoved = false;
  m_bIgnoringTouch = false;
  if (slide) {
    m_bDecelerating = true;
    ensureStepping();
  } else {
    relocateContainer(true);
  }
}

void CCScrollView::ccTouchEnded(CCTouch* touch, CCEvent*) {
  if (touch != m_pTouch) return;
  endTouch(true);
}

void CCScrollView::ccTouchCancelled(CCTouch* touch, CCEvent*) {
  if (touch != m_pTouch) return;
  endTouch(false);
}

// Leaves m_pTouch set, so later moves of this touch are ignored and its end still reaches
// endTouch, which then only brings the content back inside.
void CCScrollView::stopTouchTracking() {
  if (m_pTouch) m_bIgnoringTouch = true;
  m_bDragging = false;
  m_bTouchMoved = false;
}

// ---- Wheel ----

bool CCScrollView::takesWheel() { return m_pContainer && isRunning() && isTouchEnabled() && visibleWithAncestors(); }

bool CCScrollView::scrollByWheel(const CCPoint& notches) {
  if (!takesWheel()) return false;
  // A drag of d points moves the content d points; a notch away from the
  // player is a drag downwards (or to the right), so what lies above shows.
  CCPoint delta(-notches.x * kWheelNotchPoints, -notches.y * kWheelNotchPoints);
  switch (m_eDirection) {
    case kCCScrollViewDirectionHorizontal:
      // A plain wheel turns only one way: away from the player is leftwards.
      delta = CCPoint(notches.x != 0.0f ? delta.x : -delta.y, 0.0f);
      break;
    case kCCScrollViewDirectionVertical: delta.x = 0.0f; break;
    case kCCScrollViewDirectionNone: delta = CCPointZero; break;
    case kCCScrollViewDirectionBoth: break;
  }
  // Where a drag of that distance would come to rest once let go.
  m_bAnimating = false;
  m_bDecelerating = false;
  // Clamped even in a bounceable view, as no release follows that would spring the content back.
  moveContainerTo(clampedOffset(getContentOffset() + delta));
  return true;
}

namespace {

// Depth first in drawing order: children below zero, the node, the rest.
void collectWheelTargets(CCNode* node, const CCPoint& point, CCScrollView*& found) {
  if (!node || !node->isVisible()) return;
  std::vector<CCNode*> children;
  if (CCArray* list = node->getChildren()) {
    for (unsigned int i = 0; i < list->count(); ++i) children.push_back(static_cast<CCNode*>(list->objectAtIndex(i)));
  }
  std::stable_sort(children.begin(), children.end(), [](CCNode* a, CCNode* b) {
    if (a->getZOrder() != b->getZOrder()) return a->getZOrder() < b->getZOrder();
    return a->getOrderOfArrival() < b->getOrderOfArrival();
  });
  // A later hit overwrites an earlier one, so the view drawn last, on top, is the one left in
  // found.
  auto self = [&] {
    if (node->getNodeType() != kCCNodeTypeScrollView) return;
    auto* view = dynamic_cast<CCScrollView*>(node);
    if (view && view->takesWheel() && view->getViewRect().containsPoint(point)) found = view;
  };
  bool selfDone = false;
  for (CCNode* child : children) {
    if (!selfDone && child->getZOrder() >= 0) {
      self();
      selfDone = true;
    }
    collectWheelTargets(child, point, found);
  }
  if (!selfDone) self();
}

}  // namespace

CCScrollView* CCScrollView::wheelTargetAt(CCNode* root, const CCPoint& point) {
  CCScrollView* found = nullptr;
  collectWheelTargets(root, point, found);
  return found;
}

// ---- Drawing ----

CCRect CCScrollView::getViewRect() {
  // The box around the transformed corners also holds under rotation: a 200 by 100 view turned by
  // 90 degrees gives 100 by 200.
  const CCPoint corners[4] = {CCPoint(0, 0), CCPoint(m_tViewSize.width, 0),
                              CCPoint(0, m_tViewSize.height),
                              CCPoint(m_tViewSize.width, m_tViewSize.height)};
  float left = 0, right = 0, bottom = 0, top = 0;
  for (int i = 0; i < 4; ++i) {
    const CCPoint p = convertToWorldSpace(corners[i]);
    if (i == 0 || p.x < left) left = p.x;
    if (i == 0 || p.x > right) right = p.x;
    if (i == 0 || p.y < bottom) bottom = p.y;
    if (i == 0 || p.y > top) top = p.y;
  }
  return CCRect(left, bottom, right - left, top - bottom);
}

void CCScrollView::visit() {
  if (!isVisible()) return;
  CCEGLView* view = CCDirector::sharedDirector()->getOpenGLView();
  if (!m_bClippingToBounds || !view) {
    CCLayer::visit();
    return;
  }
  CCRect clip = getViewRect();
  const bool enclosed = view->isScissorEnabled();
  const CCRect enclosing = enclosed ? view->getScissorRect() : CCRect();
  // A nested view may only narrow the enclosing clip, or its content would show outside the outer
  // view.
  if (enclosed) clip = intersection(clip, enclosing);

  // Draws queued before this view must go out before the scissor changes, and its own must go out
  // before the scissor is restored.
  ccGLFlushPendingDraws();
  glEnable(GL_SCISSOR_TEST);
  view->setScissorInPoints(clip.origin.x, clip.origin.y, clip.size.width, clip.size.height);
  CCLayer::visit();
  ccGLFlushPendingDraws();
  if (enclosed) {
    view->setScissorInPoints(enclosing.origin.x, enclosing.origin.y, enclosing.size.width,
                             enclosing.size.height);
  } else {
    glDisable(GL_SCISSOR_TEST);
  }
}

}  // namespace cocos2d::extension
