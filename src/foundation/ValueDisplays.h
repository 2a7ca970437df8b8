#pragma once
// Small shared nodes: a watched number with a pulse, the run's meter bar,
// the dimming rectangle behind dialogs and a plain solid rectangle.
#include "cocos2d.h"
#include "foundation/WindowArea.h"

class QZSprite;

// A number that lives elsewhere (the coin and gem totals) next to an icon;
// it pulses whenever the number changes.
class UIDisplayValueNode : public cocos2d::CCNode {
 public:
  static UIDisplayValueNode* create(const char* iconName, int* value);
  ~UIDisplayValueNode() override;
  void preFrameUpdate(double dt) override;

  int* valuePointer = nullptr;  // not owned
  int lastValue = 0;
  float pulse = 0.0f;
  bool initialised = false;
  cocos2d::CCLabelBMFont* label = nullptr;

 private:
  bool init(const char* iconName, int* value);
  void showValue(int value);
};

// What the meter bar reads of the run that owns it.
class ValueBarOwner {
 public:
  virtual ~ValueBarOwner() = default;
  virtual int barGameMode() = 0;            // the run stage's game mode
  virtual float risingMeterIndicator() = 0; // above 0.01 while the meter rises
  virtual bool vehicleWarningFlag() = 0;    // the vehicle's warning light
};

// A meter between a minimum and a maximum, red through yellow to green,
// blinking red in danger.
class UIDisplayValueProgressBarNode : public cocos2d::CCNode {
 public:
  static UIDisplayValueProgressBarNode* create(ValueBarOwner* owner, const char* iconName, float* value,
                                               float minimum, float maximum);
  ~UIDisplayValueProgressBarNode() override;
  void preFrameUpdate(double dt) override;
  void draw() override;

  // Position of value in minimum … maximum, clamped to 0 … 1; 0 for an empty range.
  static float ratioOf(float value, float minimum, float maximum);
  // The bar colour for a ratio and blink state.
  cocos2d::ccColor3B barColor(float ratio) const;

  ValueBarOwner* owner = nullptr;
  float* valuePointer = nullptr;
  float minimum = 0.0f;
  float maximum = 1.0f;
  float blinkTimer = 0.0f;
  bool alternateMode = false;
  cocos2d::ccColor3B fixedColor{255, 255, 255};
  QZSprite* bar = nullptr;

 private:
  bool init(ValueBarOwner* owner, const char* iconName, float* value, float minimum, float maximum);
};


// Fills the whole window from inside `node`'s drawing, whatever moves, scales
// or turns its parents: the window's four corners are taken into the node's
// own space, so the fill stays a window-sized quad.
void drawWindowCover(cocos2d::CCNode* node, const cocos2d::ccColor4F& color);
// What drawWindowCover draws, told to a damage walk.
void describeWindowCover(cocos2d::CCDrawWalk& walk, cocos2d::CCNode* node, const cocos2d::CCAffineTransform& toWorld,
                         const cocos2d::ccColor4F& color);

// Covers the whole window wherever it is placed. Its opacity scales the
// colour's alpha, so fade actions work on it.
class UIFullScreenRect : public cocos2d::CCNodeRGBA {
 public:
  static UIFullScreenRect* create(const cocos2d::ccColor4F& color);
  ~UIFullScreenRect() override;
  void draw() override;
  void describeDrawing(cocos2d::CCDrawWalk& walk, const cocos2d::CCAffineTransform& toWorld) override;
  cocos2d::ccColor4F color{0, 0, 0, 0.5f};
};

// A solid rectangle given by its centre and size.
class UIRect : public cocos2d::CCNode {
 public:
  static UIRect* create(const cocos2d::CCRect& rect, const cocos2d::ccColor4F& color);
  ~UIRect() override;
  void draw() override;
  void describeDrawing(cocos2d::CCDrawWalk& walk, const cocos2d::CCAffineTransform& toWorld) override;
  cocos2d::CCRect rect;  // origin is the centre
  cocos2d::ccColor4F color{1, 1, 1, 1};
};
