#pragma once
// Screens the menus lead to that have not been built yet. Each factory
// answers empty, so a button or request for one only clicks and changes
// nothing.
#include <string>

#include "cocos2d.h"

class MenuGarageMain : public cocos2d::CCLayer {
 public:
  static cocos2d::CCScene* scene() { return nullptr; }
};
