#pragma once
// Screens the menus lead to that have not been built yet. Each factory
// answers empty, so a button or request for one only clicks and changes
// nothing.
#include <string>

#include "cocos2d.h"

class NewSettingsMenu : public cocos2d::CCLayer {
 public:
  static NewSettingsMenu* create() { return nullptr; }
};

class MoreMenu : public cocos2d::CCLayer {
 public:
  static MoreMenu* create() { return nullptr; }
};

// A saved custom vehicle of the garage; none can be read yet.
class GarageCarDef {
 public:
  bool loadFromFile(const std::string& name) {
    (void)name;
    return false;
  }
};
inline std::string getGarageCarSelection() { return {}; }

class MenuGarageMain : public cocos2d::CCLayer {
 public:
  static cocos2d::CCScene* scene() { return nullptr; }
};
