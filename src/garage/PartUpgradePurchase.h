#pragma once
// What the upgrade panel and the tune dialog share: the UPGRADE button with
// its arrow and coin price, the price of a part's next level, the purchase
// itself, and the picture's spin after it.
#include "cocos2d.h"

class DynamicFont;
class LibPart;
class MenuItemButton;
class QZSprite2;

struct UpgradeButtonParts {
  MenuItemButton* button = nullptr;
  QZSprite2* arrow = nullptr;  // null when its picture is missing
  DynamicFont* caption = nullptr;
  DynamicFont* priceLabel = nullptr;
};

// "button-blue" with the arrow at the left, the translated UPGRADE above and
// the coin and price below; the caption dims with the button.
UpgradeButtonParts buildUpgradeButton(cocos2d::CCObject* target, cocos2d::SEL_MenuHandler handler, float arrowScale);

// Coins for the part's next level.
int partUpgradePrice(const LibPart& part);

// With enough coins (equal is enough): pays, raises the level, saves, and
// plays the purchase sounds; false (nothing paid) otherwise.
bool buyPartUpgrade(LibPart& part, int price);

// One turn, eased at both ends.
void spinOnce(cocos2d::CCNode* node);

inline constexpr const char* kUpgradeButtonImage = "button-blue";
inline constexpr const char* kButtonFocusFrame = "button-bg_focus";
inline constexpr const char* kUpgradeArrowImage = "garage/upgrade_arrow";
// The arrow's bob and the green it blinks to.
inline constexpr float kUpgradeArrowBob = 5.0f;
inline constexpr cocos2d::ccColor3B kUpgradeArrowGreen{52, 188, 99};
