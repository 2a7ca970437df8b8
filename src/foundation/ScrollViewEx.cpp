/*
 * Adds a scrollbar, a lock and tap forwarding to the engine's scroll view. A touch goes to the
 * base view first and then to the tap target; when it ends, the distance travelled decides whether
 * the target gets an end or a cancel. The bar's place is worked out afresh from the container's
 * height and offset, and both draw and describeDrawing use that one result. The lock is tested
 * separately by touch, wheel and bar code.
 */
#include "foundation/ScrollViewEx.h"

#include <algorithm>
#include <cmath>

#include "nodes/CCDrawDamage.h"

using namespace cocos2d;
using namespace cocos2d::extension;

ScrollViewEx* ScrollViewEx::create(const CCSize& viewSize, bool swallowTouches) {
  auto* view = new ScrollViewEx();
  if (!view->initWithViewSize(viewSize, nullptr)) {
    delete view;
    return nullptr;
  }
  // The caller gets an autoreleased view and must retain it or add it to a parent to keep it.
  view->autorelease();
  view->loadScrollbarTextures();
  view->swallowTouches = swallowTouches;
  view->locked = false;
  view->tapClaimed = false;
  view->tapTarget = nullptr;
  view->scrollbarVisible = true;
  return view;
}

ScrollViewEx::~ScrollViewEx() {
  if (barTexture) barTexture->release();
  if (trackTexture) trackTexture->release();
}

void ScrollViewEx::loadScrollbarTextures() {
  CCTextureCache* cache = CCTextureCache::sharedTextureCache();
  CCTexture2D* bar = cache->addImage("scrollbar-bar.png");
  CCTexture2D* track = cache->addImage("scrollbar-bg.png");
  // The new textures are retained before the old ones are released: on a second call the cache may
  // return the same objects, which must not lose their last reference in between.
  if (bar) bar->retain();
  if (track) track->retain();
  if (barTexture) barTexture->release();
  if (trackTexture) trackTexture->release();
  barTexture = bar;
  trackTexture = track;
}

void ScrollViewEx::registerWithTouchDispatcher() {
  // The dispatcher serves lower numbers first, so this priority puts the view ahead of the menus
  // inside it.
  CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, swallowTouches);
}

bool ScrollViewEx::takesWheel() {
  if (locked) return false;
  // With wheelMove set, the base class is not asked: being on stage and visible is enough.
  if (wheelMove) return isRunning() && visibleWithAncestors();
  return CCScrollView::takesWheel();
}

bool ScrollViewEx::scrollByWheel(const CCPoint& notches) {
  if (!wheelMove) return CCScrollView::scrollByWheel(notches);
  if (!takesWheel()) return false;
  // A notch towards the player drags the content up.
  wheelMove(-notches.y * kWheelNotchPoints);
  return true;
}

// Gives null both for no target and for a node that is not a touch delegate, so callers test the
// result.
CCTouchDelegate* ScrollViewEx::tapDelegate() const { return dynamic_cast<CCTouchDelegate*>(tapTarget); }

bool ScrollViewEx::ccTouchBegan(CCTouch* touch, CCEvent* event) {
  if (locked) return false;
  touchStart = touch->getLocationInView();
  // Only a touch the view takes reaches the target: one outside the view
  // would find buttons scrolled out of sight, and its end would never come
  // back here, leaving the target holding it.
  tapClaimed = false;
  if (!CCScrollView::ccTouchBegan(touch, event)) return false;
  if (CCTouchDelegate* target = tapDelegate()) tapClaimed = target->ccTouchBegan(touch, event);
  return true;
}

void ScrollViewEx::ccTouchEnded(CCTouch* touch, CCEvent* event) {
  if (locked) return;
  CCTouchDelegate* target = tapDelegate();
  if (target && tapClaimed) {
    const CCPoint now = touch->getLocationInView();
    const float distance = std::hypot(now.x - touchStart.x, now.y - touchStart.y);
    // Only the start and end points count, so a drag that returns close to its start is still a
    // tap. The limit is exclusive: a move of 6 by 8 points is exactly 10 and cancels.
    if (distance < kTapDistance) {
      target->ccTouchEnded(touch, event);
    } else {
      target->ccTouchCancelled(touch, event);
    }
  }
  CCScrollView::ccTouchEnded(touch, event);
  tapClaimed = false;
}

void ScrollViewEx::describeDrawing(CCDrawWalk& walk, const CCAffineTransform& toWorld) {
  // These rectangles, colours and textures repeat those in draw(); change both together, or the
  // description no longer matches what is drawn.
  describeAround(walk, toWorld, [&] {
    const BarGeometry g = scrollbarGeometry();
    if (!g.visible) return;
    const CCSize view = getViewSize();
    const CCPoint c(view.width / 2, view.height / 2);
    if (trackTexture) {
      walk.addTexturedRect(this, toWorld, c + CCPoint(g.trackX0, g.trackBottom), c + CCPoint(g.trackX0 + 25, g.trackTop),
                           ccColor4F{0.5f, 0.5f, 0.5f, 1.0f}, trackTexture);
    }
    if (barTexture) {
      walk.addTexturedRect(this, toWorld, c + CCPoint(g.trackX0 + 2, g.barBottom),
                           c + CCPoint(g.trackX0 + 25 - 2, g.barTop), ccColor4F{0.925f, 0.925f, 0.925f, 1.0f},
                           barTexture);
    }
  });
}

ScrollViewEx::BarGeometry ScrollViewEx::scrollbarGeometry() {
  BarGeometry geometry;
  if (locked || !scrollbarVisible || !m_pContainer) return geometry;
  const CCSize view = getViewSize();
  const float contentHeight = m_pContainer->getContentSize().height;
  const float track = 0.9f * view.height;
  if (contentHeight <= 0) return geometry;
  // The bar takes the share of the track that the view takes of the content: a view 200 high over
  // content 800 high has a track of 180 and a bar of 45.
  const float bar = (view.height / contentHeight) * track;
  // Content that fits needs no bar. This also keeps the divisor below above zero.
  if (bar >= track) return geometry;
  const float fraction = getContentOffset().y / (contentHeight - view.height);
  geometry.visible = true;
  geometry.trackX0 = 30 - 0.495f * view.width;
  geometry.trackBottom = -track / 2 - 2;
  geometry.trackTop = track / 2 + 2;
  // The offset runs from view minus content height at the top to 0 at the bottom. For 200 over
  // 800, offset -600 gives fraction -1 and a bar from 45 to 90; offset 0 gives -90 to -45.
  const float bottom = -track / 2 - (track - bar) * fraction;
  // Past either end the bar is cut off at the track, so it shortens: in the same example an offset
  // of 60 leaves -90 to -58.5.
  geometry.barBottom = std::max(bottom, -track / 2);
  geometry.barTop = std::min(bottom + bar, track / 2);
  return geometry;
}

void ScrollViewEx::draw() {
  CCScrollView::draw();
  const BarGeometry g = scrollbarGeometry();
  if (!g.visible) return;
  const CCDrawTracking::DescribedDraw described;
  // The geometry is measured from the view's centre; the node's origin is its
  // bottom-left corner, so the bar lands just inside the left edge.
  const CCSize view = getViewSize();
  const CCPoint c(view.width / 2, view.height / 2);
  if (trackTexture) {
    ccGLBindTexture2D(trackTexture->getName());
    ccDrawSolidRectWithUVs(c + CCPoint(g.trackX0, g.trackBottom), c + CCPoint(g.trackX0 + 25, g.trackTop),
                           CCPoint(0, 0), CCPoint(1, 1), ccColor4F{0.5f, 0.5f, 0.5f, 1.0f});
  }
  if (barTexture) {
    ccGLBindTexture2D(barTexture->getName());
    ccDrawSolidRectWithUVs(c + CCPoint(g.trackX0 + 2, g.barBottom), c + CCPoint(g.trackX0 + 25 - 2, g.barTop),
                           CCPoint(0, 0), CCPoint(1, 1), ccColor4F{0.925f, 0.925f, 0.925f, 1.0f});
  }
}
