#pragma once
// One chassis of the chooser's list: its picture, name and rarity; locked
// (greyed, with a padlock, not pressable) until the player owns it, and
// marked while newly obtained and not yet looked at.
#include <string>

#include "foundation/MenuItemButton.h"

class DynamicFont;
class LibPart;
class QZSprite;
class QZSprite2;

class GarageChassisItem : public MenuItemButton {
 public:
  class Delegate {
   public:
    virtual ~Delegate() = default;
    virtual void onChassisItemSelected(int chassisId) = 0;
  };

  // Null when the item cannot be built.
  static GarageChassisItem* create(LibPart* chassis, const char* imageName, const char* title,
                                   const char* description, const char* rarityText);
  ~GarageChassisItem() override;

  void setLocked(bool locked);
  void onTapped(cocos2d::CCObject* sender);

  LibPart* chassis = nullptr;  // the library's
  Delegate* itemDelegate = nullptr;
  std::string description;  // kept for the details, not shown here
  std::string title;
  std::string rarityText;
  std::string imageName;
  QZSprite* picture = nullptr;
  DynamicFont* titleLabel = nullptr;
  DynamicFont* rarityLabel = nullptr;
  bool locked = true;
  QZSprite* lockIcon = nullptr;
  QZSprite2* newIcon = nullptr;
  cocos2d::CCSprite* focusSprite = nullptr;

  static constexpr cocos2d::ccColor3B kLockedTint{70, 70, 70};

 private:
  bool init();
};
