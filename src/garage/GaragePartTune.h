#pragma once
// The modal dialog in which the player tunes one workbench part (one tune
// row per adjustable property) and raises its level with coins. The
// workshop opens it and hears of tuning, upgrades, closing and missing coins.
#include <vector>

#include "cocos2d.h"
#include "garage/GarageUpgradeNode.h"

class DynamicFont;
class GaragePart;
class MenuItemButton;
class QZSprite;

class GaragePartTune : public cocos2d::CCLayer, public GarageUpgradeNode::Delegate {
 public:
  class Delegate {
   public:
    virtual ~Delegate() = default;
    virtual void onPartTuned(GaragePart* part) = 0;
    virtual void onTunedPartUpgraded(GaragePart* part) = 0;
    virtual void onTuneClosed() = 0;
    virtual void onTuneNeedsCoins(int price, GaragePart* part) = 0;
  };

  GaragePartTune(GaragePart* tunedPart, Delegate* listener) : delegate(listener), part(tunedPart) {}
  ~GaragePartTune() override = default;
  // Null when the part has no library record or definition.
  static GaragePartTune* create(GaragePart* part, Delegate* delegate);
  bool init() override;

  void updateKeyNavigation();
  void setTouchEnabled(bool enabled) override;
  void onClose(cocos2d::CCObject* = nullptr);
  void onUpgrade(cocos2d::CCObject* = nullptr);
  void onTuneValueChanged(GaragePart* tuned) override;

  // UPGRADE is offered (and can take the focus).
  bool upgradeOffered() const;
  int upgradePrice() const;
  int rowCount() const { return static_cast<int>(tuneRows.size()); }
  int closeRow() const { return rowCount() + 1; }

  Delegate* delegate = nullptr;
  GaragePart* part = nullptr;
  QZSprite* icon = nullptr;
  DynamicFont* titleLabel = nullptr;
  DynamicFont* levelLabel = nullptr;
  DynamicFont* adLabel = nullptr;
  DynamicFont* dialogTitle = nullptr;
  MenuItemButton* upgradeButton = nullptr;
  DynamicFont* priceLabel = nullptr;
  QZSprite* upgradeArrow = nullptr;
  cocos2d::CCPoint arrowRestPosition;
  float arrowRestScale = 1.0f;
  MenuItemButton* closeButton = nullptr;
  cocos2d::CCMenu* menu = nullptr;
  std::vector<GarageUpgradeNode*> tuneRows;  // the scene graph owns them
  QZSprite* background = nullptr;
  int focusRow = 0;
  int focusColumn = 0;

  static constexpr const char* kBackground = "MessageBoxBackground";

 private:
  void buildUpgradeButton();
  void refreshUpgradeButton();
  void buildPartInfo();
  void buildTuneRows();
  GarageUpgradeNode* addTuneRow(int propertyIndex);
  void showLevel();
  void showFocus();
  // A tyre's picture at its tuned size; false for other parts.
  bool fitTireIcon();
};
