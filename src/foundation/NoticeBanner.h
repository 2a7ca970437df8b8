#pragma once
// A short notice along the bottom of the screen, on a dark backdrop so it
// reads over any picture and stays clear of the prompts higher up: fades
// in, holds, fades out and removes itself.
#include <string>

#include "cocos2d.h"

class DynamicFont;
class UIRect;

class NoticeBanner : public cocos2d::CCNode {
 public:
  static constexpr float kFadeSeconds = 0.25f;
  static constexpr float kBottomMargin = 12.0f;  // design units under the backdrop
  static constexpr float kPadding = 10.0f;
  static constexpr float kBackdropAlpha = 0.75f;
  static constexpr int kZOrder = 10000;

  static NoticeBanner* create(const std::string& text, float holdSeconds);
  // On the running scene, above everything; null when there is none.
  static NoticeBanner* showOnRunningScene(const std::string& text, float holdSeconds);

  void update(float dt) override;
  void onScreenResize(const cocos2d::CCSize& size) override;
  // Centred, its bottom edge kBottomMargin above the window's, no wider
  // than nine tenths of the window.
  void place(const cocos2d::CCSize& win);
  // How far faded in now, 0 .. 1.
  float shown() const;

  DynamicFont* label = nullptr;
  UIRect* backdrop = nullptr;

 private:
  bool init(const std::string& text, float holdSeconds);
  void applyFade();

  float mHoldSeconds = 0.0f;
  float mAge = 0.0f;
};
