#pragma once
// The reveal of newly won parts over a darkened window, one card at a time:
// NEW PART, the card and a blinking TOUCH TO CONTINUE. A touch or the back
// key moves on; the screen underneath has no input until the last is shown.
// The garage main screen presents new chassis (with how to use one), the
// workshop new engines and tyres, each card flying out before the next.
#include <cstddef>
#include <vector>

#include "cocos2d.h"

class DynamicFont;
class GarageCardInfo;
class LibPart;
class UIFullScreenDim;

class PartsAnimationBase : public cocos2d::CCLayer {
 public:
  static PartsAnimationBase* create(cocos2d::CCLayer* owner);
  ~PartsAnimationBase() override;
  bool init() override;

  // The chassis whose reveal is pending, in library order, but the first
  // chassis (every player has it). Returns the count.
  int collectNewChassis();
  // Nothing without parts; else blocks the owner's input and shows the first.
  void start();
  void ccTouchesEnded(cocos2d::CCSet* touches, cocos2d::CCEvent* event) override;
  void keyBackClicked() override;

  // Collected parts not yet shown.
  int getPendingCount() const { return static_cast<int>(parts.size() - shownCount); }
  bool isShowing() const;

  static constexpr int kOwnerZOrder = 15;
  static constexpr GLubyte kDimOpacity = 200;
  static constexpr int kFirstChassisId = 1;

  DynamicFont* title = nullptr;
  DynamicFont* name = nullptr;
  DynamicFont* hint = nullptr;
  DynamicFont* explanation = nullptr;
  cocos2d::CCLayer* owner = nullptr;  // not owned; may be null
  UIFullScreenDim* dim = nullptr;
  GarageCardInfo* card = nullptr;
  std::vector<LibPart*> parts;  // the library's
  std::size_t current = 0;
  std::size_t shownCount = 0;

 protected:
  explicit PartsAnimationBase(cocos2d::CCLayer* screen) : owner(screen) {}
  template <class Layer>
  static Layer* createLayer(Layer* layer);
  void showPart(LibPart* part);
  virtual void finish();
  void clearShown();

 private:
  void layOutChassis(LibPart* part, float cardW, float cardH);
  void layOutEngineOrTire(float cardW, float cardH);
};

class PartsAnimation : public PartsAnimationBase {
 public:
  static PartsAnimation* create(cocos2d::CCLayer* owner);
  ~PartsAnimation() override;

  // The engines, then the tyres, whose reveal is pending (library order).
  int collectNewTiresAndEngines();
  // Ignored while a card flies out.
  void keyBackClicked() override;

  bool advancing = false;
  static constexpr float kFlyOutSeconds = 0.25f;

 protected:
  void finish() override;

 private:
  explicit PartsAnimation(cocos2d::CCLayer* screen) : PartsAnimationBase(screen) {}
  void advance();
  void fadeOutTexts();
  void showNextPart();
};
