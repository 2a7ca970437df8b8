#pragma once
// The three tabs above the part catalogue: tyres, engines and body, left to
// right. A press tells the workshop which kind of part to work on; a badge on
// each tab lights while a part of its kind can be raised a level.
#include "cocos2d.h"

class LibChassis;
class MenuItemButton;

class GaragePartsBar : public cocos2d::CCNode {
 public:
  class Delegate {
   public:
    virtual ~Delegate() = default;
    virtual void onTiresTab() = 0;
    virtual void onBodyTab() = 0;
    virtual void onEnginesTab() = 0;
  };

  // Tab indices (saved, selected, reported) and the order they are drawn in.
  enum Tab { kTiresTab = 0, kBodyTab = 1, kEnginesTab = 2 };
  enum Position { kTiresPosition = 0, kEnginesPosition = 1, kBodyPosition = 2 };

  static constexpr const char* kSelectedTabKey = "PASEL";
  static constexpr const char* kSheet = "garage/garage-parts-tab";
  static constexpr const char* kSelectedFrame = "part-tab_selected.png";
  static constexpr const char* kUnselectedFrame = "part-tab_unselected.png";
  static constexpr int kBadgeTag = 1021;
  static constexpr float kTabGap = 20.0f;
  static constexpr float kSelectedScale = 1.15f;

  static GaragePartsBar* create();
  bool init() override;

  void selectTires(cocos2d::CCObject* = nullptr) { selectTab(kTiresTab); }
  void selectBody(cocos2d::CCObject* = nullptr) { selectTab(kBodyTab); }
  void selectEngines(cocos2d::CCObject* = nullptr) { selectTab(kEnginesTab); }

  void highlightTab(int index);
  // The tyre and engine badges, from the library's lists.
  void refreshUpgradeBadges();
  // The body badge, for the chassis on the workbench (null: none).
  void refreshBodyBadge(const LibChassis* record);
  // Focus and Confirm by drawn position (−1 hides every focus frame).
  void setFocus(int position);
  void activatePosition(int position);

  MenuItemButton* buttonAtPosition(int position) const;
  cocos2d::CCNode* badgeOf(MenuItemButton* button) const;

  MenuItemButton* tiresButton = nullptr;
  MenuItemButton* enginesButton = nullptr;
  MenuItemButton* bodyButton = nullptr;
  Delegate* delegate = nullptr;
  int selectedTab = -1;
  int previousTab = 0;
  cocos2d::CCSize size{0, 0};
  cocos2d::CCMenu* menu = nullptr;

 private:
  void selectTab(int index);
  MenuItemButton* buildTab(int position, const char* iconFrame, cocos2d::SEL_MenuHandler handler);
};
