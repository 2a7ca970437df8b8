#pragma once
// A clipped window onto a larger container node that the player drags.
//
// The view is a layer of its own size (its content size is the view size)
// that honours its anchor point (default (0, 0)). The container's position
// is the content offset; offsets run from minContainerOffset() (content
// scrolled to its end) to maxContainerOffset() = (0, 0). Children are
// clipped to the view's rectangle on screen, intersected with any scissor
// already active. As a targeted touch delegate (priority 0, not swallowing)
// it claims touches that begin inside it, drags the container along its
// direction, keeps the release speed and lets it decay, and with bounce on
// springs back inside the limits. Limits hold only along its direction. A
// turn of the mouse wheel over it moves the content as a drag of
// kWheelNotchPoints per notch would.
#include "nodes/CCLayer.h"

namespace cocos2d::extension {

enum CCScrollViewDirection {
  kCCScrollViewDirectionNone = -1,
  kCCScrollViewDirectionHorizontal = 0,
  kCCScrollViewDirectionVertical,
  kCCScrollViewDirectionBoth,
};

class CCScrollView;

class CCScrollViewDelegate {
 public:
  virtual ~CCScrollViewDelegate() = default;
  virtual void scrollViewDidScroll(CCScrollView* view) = 0;
  virtual void scrollViewDidZoom(CCScrollView* view) = 0;
};

class CCScrollView : public CCLayer {
 public:
  CCScrollView();
  ~CCScrollView() override;

  static CCScrollView* create();
  static CCScrollView* create(CCSize size, CCNode* container = nullptr);
  bool init() override;
  // Without a container the view makes a plain node for one.
  bool initWithViewSize(CCSize size, CCNode* container = nullptr);

  int getNodeType() const override { return kCCNodeTypeScrollView; }

  // ---- Geometry ----
  CCNode* getContainer() { return m_pContainer; }
  void setContainer(CCNode* container);
  CCSize getViewSize() const { return m_tViewSize; }
  void setViewSize(CCSize size);
  CCScrollViewDirection getDirection() const { return m_eDirection; }
  void setDirection(CCScrollViewDirection direction) { m_eDirection = direction; }
  bool isBounceable() const { return m_bBounceable; }
  void setBounceable(bool bounceable) { m_bBounceable = bounceable; }
  bool isClippingToBounds() const { return m_bClippingToBounds; }
  void setClippingToBounds(bool clipping) { m_bClippingToBounds = clipping; }

  // ---- Offsets ----
  // Animated moves take `duration` seconds; a negative duration means 0.15.
  void setContentOffset(CCPoint offset, bool animated = false, float duration = -1.0f);
  CCPoint getContentOffset();
  void setContentOffsetInDuration(CCPoint offset, float duration);
  CCPoint minContainerOffset();
  CCPoint maxContainerOffset();
  bool isAnimatingOffset() const { return m_bAnimating; }
  bool isDecelerating() const { return m_bDecelerating; }

  CCScrollViewDelegate* getDelegate() { return m_pDelegate; }
  void setDelegate(CCScrollViewDelegate* delegate) { m_pDelegate = delegate; }

  // ---- Touch ----
  bool isDragging() const { return m_bDragging; }
  bool isTouchMoved() const { return m_bTouchMoved; }
  // Ignores the current touch until it ends and clears both touch flags.
  void stopTouchTracking();

  // ---- Wheel ----
  static constexpr float kWheelNotchPoints = 48.0f;
  // Whether the wheel may move it now: running, shown, taking touches.
  virtual bool takesWheel();
  // Moves the content as a drag would: a notch away from the player shows
  // what lies above (or, in a horizontal view, to the left), and the content
  // stays inside its ends. True when the view took the turn.
  virtual bool scrollByWheel(const CCPoint& notches);
  // The topmost view under `point` (world points) that takes the wheel, in
  // the drawing order of `root`'s tree; null for none.
  static CCScrollView* wheelTargetAt(CCNode* root, const CCPoint& point);

  void registerWithTouchDispatcher() override;
  bool ccTouchBegan(CCTouch* touch, CCEvent* event) override;
  void ccTouchMoved(CCTouch* touch, CCEvent* event) override;
  void ccTouchEnded(CCTouch* touch, CCEvent* event) override;
  void ccTouchCancelled(CCTouch* touch, CCEvent* event) override;

  // ---- Drawing ----
  void visit() override;
  void onExit() override;

  // The view's rectangle in world (design) points: the bounds of its four
  // transformed corners, parent scales included.
  CCRect getViewRect();

 protected:
  // Per frame while an offset animates or a released drag slides.
  void scrollStep(float dt);
  void ensureStepping();
  CCPoint clampedOffset(const CCPoint& offset);
  bool outsideLimits(const CCPoint& offset);
  void relocateContainer(bool animated);
  void moveContainerTo(const CCPoint& offset);
  void endTouch(bool released);
  bool visibleWithAncestors();

  CCNode* m_pContainer = nullptr;  // a child
  CCSize m_tViewSize;
  CCScrollViewDirection m_eDirection = kCCScrollViewDirectionBoth;
  bool m_bBounceable = true;
  bool m_bClippingToBounds = true;
  CCScrollViewDelegate* m_pDelegate = nullptr;

  // Touch state; the two flags stay readable and writable for subclasses.
  bool m_bDragging = false;
  bool m_bTouchMoved = false;
  CCTouch* m_pTouch = nullptr;  // the tracked touch (not retained; compared only)
  bool m_bIgnoringTouch = false;
  CCPoint m_tTouchStart;
  CCPoint m_tLastTouchPoint;
  CCPoint m_tVelocity;  // points per second
  CCPoint m_tFrameDelta;  // movement within the frame of the last move
  unsigned int m_uLastMoveFrame = 0;

  // Offset animation and released-drag sliding.
  bool m_bAnimating = false;
  CCPoint m_tAnimationFrom;
  CCPoint m_tAnimationTo;
  float m_fAnimationDuration = 0.0f;
  float m_fAnimationElapsed = 0.0f;
  bool m_bDecelerating = false;
  bool m_bStepping = false;
};

}  // namespace cocos2d::extension
