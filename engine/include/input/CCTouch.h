#pragma once
// One finger or the mouse button: where it is now and where it was at the
// previous event. Positions are kept in design points with a top-left origin
// ("in view"); getLocation/getPreviousLocation flip them to the bottom-left
// origin the scene graph uses.
#include "base/CCGeometry.h"
#include "base/CCObject.h"

namespace cocos2d {

class CCTouch : public CCObject {
 public:
  CCTouch() = default;

  int getID() const { return m_id; }

  CCPoint getLocationInView() const { return m_point; }
  CCPoint getPreviousLocationInView() const { return m_previousPoint; }
  CCPoint getStartLocationInView() const { return m_startPoint; }
  // The older spellings some game code uses.
  CCPoint locationInView() const { return m_point; }
  CCPoint previousLocationInView() const { return m_previousPoint; }
  CCPoint getLocation() const;
  CCPoint getPreviousLocation() const;
  CCPoint getStartLocation() const;
  // Movement since the previous event, in the bottom-left-origin space.
  CCPoint getDelta() const;

  // Sets the current position in view points; the first call also sets the
  // start and previous positions.
  void setTouchInfo(int id, float x, float y);

 private:
  int m_id = 0;
  bool m_started = false;
  CCPoint m_point;
  CCPoint m_previousPoint;
  CCPoint m_startPoint;
};

}  // namespace cocos2d
