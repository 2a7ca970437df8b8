#pragma once
// A line of text that pops in with a tilt and a shrink, holds, then grows and
// fades out. One node is reused; showing it again restarts the pop.
#include "cocos2d.h"

class DynamicFont;

class SplashText : public cocos2d::CCNode {
 public:
  enum State { kAppearing = 0, kHolding = 1, kDisappearing = 2, kHidden = 3 };

  static SplashText* create(bool removeWhenDone, float scale, float rotationDegrees, const cocos2d::CCPoint& position);
  ~SplashText() override;

  // restartProgress is where a pop already on screen resumes its appear phase.
  void show(const char* text, bool restart, bool withSound, float restartProgress);
  void preFrameUpdate(double dt) override;
  // The text colour (white until set).
  void setColor(const cocos2d::ccColor3B& color);

  float baseScale = 1.0f;
  float baseRotation = 0.0f;
  DynamicFont* textNode = nullptr;
  float t = 0.0f;
  int state = kHidden;
  float holdLength = 1.0f;  // in sixths of a second
  bool pulsing = false;
  float pulsePhase = 0.0f;
  bool removeWhenDone = false;

 private:
  bool init(bool remove, float scale, float rotationDegrees, const cocos2d::CCPoint& position);
  float fontFactor() const;
  void setTextOpacity(float opacity);
};
