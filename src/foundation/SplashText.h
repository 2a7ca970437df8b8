#pragma once
// A line of text that pops in with a tilt and a shrink, holds, then grows and
// fades out. One node is reused; showing it again restarts the pop. A text
// too long for the window at its scale (a long translation) is shrunk until
// it stays inside, once it is on screen.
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
  // Where the text must stay, in the window's coordinates (points); an empty
  // one means the whole window. The owner narrows it where other things
  // stand beside the text (the result's picture).
  cocos2d::CCRect fitArea;
  // The share of the base scale the shown text keeps to stay inside its
  // area (1 when it fits); worked out again for every text shown.
  float windowFit = 1.0f;

  // Kept clear of the window's edges, in points.
  static constexpr float kWindowMargin = 4.0f;

 private:
  bool init(bool remove, float scale, float rotationDegrees, const cocos2d::CCPoint& position);
  float fontFactor() const;
  void setTextOpacity(float opacity);
  // The fit of the text at rest (base scale and tilt) in its area, for a
  // splash whose text is anchored inside the window; 1 otherwise.
  float fitInWindow();
  bool fitPending = false;
  // What was last given to the text's opacity; -1 before the first.
  int shownOpacity = -1;
};
