#pragma once
// The modal chooser of a garage car's chassis: every chassis of the part
// library in rows of three (locked until owned, marked while new), and a
// details panel whose SELECT hands the chassis to the opener. The opener
// drives updateNavigation every frame while the dialog is up.
#include <vector>

#include "cocos2d.h"
#include "garage/GarageChassisItem.h"

class GarageChassisDetails;
class MenuItemButton;
class QZSprite;
class ScrollViewEx;

class GarageChassisDialog : public cocos2d::CCNode, public GarageChassisItem::Delegate {
 public:
  class Delegate {
   public:
    virtual ~Delegate() = default;
    virtual void onChassisDialogClosed() = 0;
  };

  // Null when the dialog cannot be built.
  static GarageChassisDialog* create();
  ~GarageChassisDialog() override;

  void updateNavigation();
  void onChassisItemSelected(int chassisId) override;
  void onDetailsClosed(cocos2d::CCObject* sender);
  void onDetailsSelected(cocos2d::CCObject* sender);
  void onClose(cocos2d::CCObject* sender);

  // Where item `index` of a list of `count` sits: its row (0 the first) and
  // column. The first row holds what is left over from full rows of three.
  static void rowAndColumn(int index, int count, int& row, int& column);

  cocos2d::CCMenu* closeMenu = nullptr;
  Delegate* delegate = nullptr;
  QZSprite* background = nullptr;
  ScrollViewEx* scrollView = nullptr;
  cocos2d::CCObject* selectTarget = nullptr;
  cocos2d::SEL_MenuHandler selectHandler = nullptr;
  int focusArea = kFocusList;
  int focusIndex = 0;
  std::vector<GarageChassisItem*> items;  // retained
  GarageChassisDetails* details = nullptr;
  MenuItemButton* closeButton = nullptr;
  cocos2d::CCMenu* listMenu = nullptr;

  static constexpr int kFocusList = 0;
  static constexpr int kFocusClose = 1;
  static constexpr int kColumns = 3;

 private:
  bool init() override;
  void buildList();
  void setListEnabled(bool enabled);
};
