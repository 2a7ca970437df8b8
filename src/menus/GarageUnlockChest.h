#pragma once
// The gift chest a vehicle or stage carries until it is opened: a tinted
// chest with a glow turning behind it and the word "GIFT". The tab that
// shows it hands its picture and tint to the chest screen.
#include <string>

#include "cocos2d.h"

class DynamicFont;

class GarageUnlockChest : public cocos2d::CCSprite {
 public:
  static GarageUnlockChest* create();
  ~GarageUnlockChest() override;

  static constexpr cocos2d::ccColor3B kChestColor{70, 200, 40};
  static constexpr float kGlowTurnSeconds = 18.0f;

  // One more endless turn of the glow (a tab shown again restarts it).
  void spinGlow();

  cocos2d::CCSprite* glow = nullptr;
  std::string spriteName = "garage/toolbox_silver";
  cocos2d::ccColor3B chestColor = kChestColor;
  DynamicFont* giftLabel = nullptr;

 private:
  bool initChest();
};
