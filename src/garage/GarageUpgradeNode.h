#pragma once
// One tune row of the tune dialog: a bar with minus and plus buttons that
// shows and changes one tune value of a workbench part, from 0 to the part's
// level + 1. The value lives in the part's definition; the row only reads
// and writes it there and reports every change.
#include <string>

#include "cocos2d.h"

class DynamicFont;
class GaragePart;
class MenuItemButton;
struct PartProperty;

class GarageUpgradeNode : public cocos2d::CCNode {
 public:
  class Delegate {
   public:
    virtual ~Delegate() = default;
    // After the row stored a new value.
    virtual void onTuneValueChanged(GaragePart* part) = 0;
  };

  static constexpr const char* kBarImage = "garage/upgrade_node_progress";
  static constexpr const char* kEndSound = "audio/bone-crack.ogg";
  static constexpr float kButtonOffset = 190.0f;

  static GarageUpgradeNode* create(GaragePart* part, PartProperty* property, Delegate* delegate);
  bool init() override;

  void refresh();
  void onPlus(cocos2d::CCObject* = nullptr) { setValue(currentValue() + 1); }
  void onMinus(cocos2d::CCObject* = nullptr) { setValue(currentValue() - 1); }
  void setValue(int v);

  int currentValue() const;
  // The top of the range: the part's level + 1.
  int maximum() const;
  // What the title shows: the property's label, or ACCELERATION for the
  // TURBO of the two electric engines.
  std::string titleText() const;
  void setTouchEnabled(bool enabled);

  cocos2d::CCMenu* menu = nullptr;
  DynamicFont* valueLabel = nullptr;
  DynamicFont* titleLabel = nullptr;
  MenuItemButton* plusButton = nullptr;
  MenuItemButton* minusButton = nullptr;
  cocos2d::CCProgressTimer* progressBar = nullptr;
  GaragePart* part = nullptr;          // not owned
  PartProperty* property = nullptr;    // not owned
  Delegate* delegate = nullptr;        // not owned

  // The electric engines, whose TURBO reads as acceleration.
  static bool isElectricEngine(int libid) { return libid == 24 || libid == 26; }

 private:
  GarageUpgradeNode(GaragePart* p, PartProperty* prop, Delegate* d) : part(p), property(prop), delegate(d) {}
  MenuItemButton* buildButton(const char* image, cocos2d::SEL_MenuHandler handler, float x);
};
