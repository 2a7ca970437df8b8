#pragma once
// The ABOUT screen: the credits file as an endless roll moving up through a
// clipped view, and BACK. Long enough on it over all visits unlocks the
// credits achievement.
#include <vector>

#include "menus/MainMenuLayer.h"

class ScrollViewEx;

class MenuAbout : public MainMenuLayer {
 public:
  static MenuAbout* create();
  ~MenuAbout() override;
  bool init() override;

  void onScreenResize(const cocos2d::CCSize& size) override;
  void keyBackClicked() override;
  void updateContentNavigation() override;
  void update(float dt) override;

  void buildCredits();
  // Moves every line of the roll up by dy (down when negative), wrapping.
  void rollCredits(float dy);
  void onBack(cocos2d::CCObject* sender);

  // Set by the opener: 0 vehicle tab, 1 stage tab, 2 upgrade tab, any other
  // value the main menu as it was last left.
  int returnTarget = 3;
  cocos2d::CCMenu* menu = nullptr;
  ScrollViewEx* scrollView = nullptr;
  cocos2d::CCNode* container = nullptr;
  std::vector<cocos2d::CCNode*> lines;  // in the container, in file order
  float totalHeight = 0.0f;

  static constexpr float kLineStep = 60.0f;
  static constexpr float kRollSpeed = 45.0f;        // units a second, upward
  static constexpr float kAchievementSeconds = 145.0f;
};

// Seconds spent on the ABOUT screen since the program started, counted
// toward the credits achievement.
extern float aboutScreenSeconds;
