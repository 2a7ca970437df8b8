/*
 * Keeps a touch's start, previous and current points in view coordinates and flips them to the
 * scene graph's axis on each read.
 */
#include "input/CCTouch.h"

#include "director/CCDirector.h"

namespace cocos2d {

namespace {
// View points have a top-left origin; the scene graph's a bottom-left one.
CCPoint flipToGL(const CCPoint& inView) {
  return CCPoint(inView.x, CCDirector::sharedDirector()->getWinSize().height - inView.y);
}
}  // namespace

CCPoint CCTouch::getLocation() const { return flipToGL(m_point); }
CCPoint CCTouch::getPreviousLocation() const { return flipToGL(m_previousPoint); }
CCPoint CCTouch::getStartLocation() const { return flipToGL(m_startPoint); }
CCPoint CCTouch::getDelta() const { return getLocation() - getPreviousLocation(); }

void CCTouch::setTouchInfo(int id, float x, float y) {
  m_id = id;
  // Must run before m_point is overwritten. The first call makes both points equal, so the delta
  // is zero; moving from (10, 20) to (13, 25) then gives (3, -5), as y is flipped.
  m_previousPoint = m_started ? m_point : CCPoint(x, y);
  m_point = CCPoint(x, y);
  if (!m_started) {
    m_startPoint = m_point;
    m_started = true;
  }
}

}  // namespace cocos2d
