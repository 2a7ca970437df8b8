#pragma once
// Opacity, colour and visibility changes. Fades and tints work on any target
// implementing CCRGBAProtocol and leave other nodes alone.
#include "actions/CCActionInterval.h"
#include "base/ccTypes.h"

namespace cocos2d {

class CCRGBAProtocol;

class CCFadeTo : public CCActionInterval {
 public:
  static CCFadeTo* create(float duration, GLubyte opacity);
  bool initWithDuration(float duration, GLubyte opacity);
  void startWithTarget(CCNode* target) override;
  void update(float time) override { updatePrecise(time); }
  void updatePrecise(double time) override;

 protected:
  CCRGBAProtocol* rgba();
  double m_fromOpacity = 255.0;
  double m_toOpacity = 255.0;
};

// From transparent to opaque.
class CCFadeIn : public CCFadeTo {
 public:
  static CCFadeIn* create(float duration);
  void startWithTarget(CCNode* target) override;
};

// From opaque to transparent.
class CCFadeOut : public CCFadeTo {
 public:
  static CCFadeOut* create(float duration);
  void startWithTarget(CCNode* target) override;
};

class CCTintTo : public CCActionInterval {
 public:
  static CCTintTo* create(float duration, GLubyte red, GLubyte green, GLubyte blue);
  bool initWithDuration(float duration, GLubyte red, GLubyte green, GLubyte blue);
  void startWithTarget(CCNode* target) override;
  void update(float time) override { updatePrecise(time); }
  void updatePrecise(double time) override;

 protected:
  ccColor3B m_to{255, 255, 255};
  ccColor3B m_from{255, 255, 255};
};

// Shows and hides the target `blinks` times; puts back the visibility it
// found when it ends or is stopped.
class CCBlink : public CCActionInterval {
 public:
  static CCBlink* create(float duration, unsigned int blinks);
  bool initWithDuration(float duration, unsigned int blinks);
  void startWithTarget(CCNode* target) override;
  void stop() override;
  void update(float time) override { updatePrecise(time); }
  void updatePrecise(double time) override;

 protected:
  unsigned int m_nTimes = 1;
  bool m_bOriginalState = true;
};

}  // namespace cocos2d
