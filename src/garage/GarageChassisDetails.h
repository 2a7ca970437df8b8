#pragma once
// The chooser's details panel for one chassis: picture, name, description,
// SELECT and close. Either callback may be unset; the panel removes itself
// after running one.
#include <string>

#include "cocos2d.h"

class MenuItemButton;
class QZSprite;

class GarageChassisDetails : public cocos2d::CCNode {
 public:
  // Null when the panel cannot be built. The creator sets the callbacks.
  static GarageChassisDetails* create(int chassisId, const char* imageName, const char* title, const char* description);
  ~GarageChassisDetails() override;

  void updateNavigation();
  void onClose(cocos2d::CCObject* sender);
  void onSelect(cocos2d::CCObject* sender);

  int chassisId = 0;
  std::string description;
  std::string title;
  std::string imageName;
  QZSprite* background = nullptr;
  cocos2d::SEL_MenuHandler selectHandler = nullptr;
  cocos2d::SEL_MenuHandler closeHandler = nullptr;
  cocos2d::CCObject* selectTarget = nullptr;
  cocos2d::CCObject* closeTarget = nullptr;
  MenuItemButton* closeButton = nullptr;
  MenuItemButton* selectButton = nullptr;
  int focus = kFocusSelect;

  static constexpr int kFocusClose = 0;
  static constexpr int kFocusSelect = 1;

 private:
  bool init() override;
  // Runs the callback with this panel, then removes the panel.
  void finish(cocos2d::CCObject* target, cocos2d::SEL_MenuHandler handler);
};
