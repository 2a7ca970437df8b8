#pragma once
// Moves, scales and rotations of the target node.
#include "actions/CCActionInterval.h"
#include "base/CCGeometry.h"

namespace cocos2d {

// Moves by a distance. Moves running together add up: each applies its own
// share on top of wherever the others have put the node.
class CCMoveBy : public CCActionInterval {
 public:
  static CCMoveBy* create(float duration, const CCPoint& delta);
  bool initWithDuration(float duration, const CCPoint& delta);
  void startWithTarget(CCNode* target) override;
  void update(float time) override { updatePrecise(time); }
  void updatePrecise(double time) override;

 protected:
  CCPoint m_positionDelta;
  CCPoint m_startPosition;
  CCPoint m_previousPosition;
};

class CCMoveTo : public CCMoveBy {
 public:
  static CCMoveTo* create(float duration, const CCPoint& position);
  bool initWithDuration(float duration, const CCPoint& position);
  void startWithTarget(CCNode* target) override;

 protected:
  CCPoint m_endPosition;
};

class CCScaleTo : public CCActionInterval {
 public:
  static CCScaleTo* create(float duration, float scale);
  static CCScaleTo* create(float duration, float scaleX, float scaleY);
  bool initWithDuration(float duration, float scaleX, float scaleY);
  void startWithTarget(CCNode* target) override;
  void update(float time) override { updatePrecise(time); }
  void updatePrecise(double time) override;

 protected:
  float m_fStartScaleX = 1.0f;
  float m_fStartScaleY = 1.0f;
  float m_fEndScaleX = 1.0f;
  float m_fEndScaleY = 1.0f;
  float m_fDeltaX = 0.0f;
  float m_fDeltaY = 0.0f;
};

// Multiplies the scale it finds.
class CCScaleBy : public CCScaleTo {
 public:
  static CCScaleBy* create(float duration, float scale);
  static CCScaleBy* create(float duration, float scaleX, float scaleY);
  void startWithTarget(CCNode* target) override;
};

// Turns by an angle in clockwise degrees.
class CCRotateBy : public CCActionInterval {
 public:
  static CCRotateBy* create(float duration, float deltaAngle);
  bool initWithDuration(float duration, float deltaAngle);
  void startWithTarget(CCNode* target) override;
  void update(float time) override { updatePrecise(time); }
  void updatePrecise(double time) override;

 protected:
  float m_fAngle = 0.0f;
  float m_fStartAngle = 0.0f;
};

}  // namespace cocos2d
