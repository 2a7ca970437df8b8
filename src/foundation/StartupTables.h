#pragma once
// Constant tables built once at program load: what each store product grants,
// which keys drive which input action, a few shared colours and points, and
// the base64 alphabet.
#include <map>
#include <string>

#include "base/CCGeometry.h"
#include "base/ccTypes.h"
#include "foundation/VirtualKeys.h"

struct StoreProductReward {
  int coins = 0;
  int gems = 0;
  int bundle = 0;  // special pack or bundle number, 0 for none
};

// Store product id (compared byte by byte) to its reward.
extern const std::map<std::string, StoreProductReward> storeProductRewards;

// Input actions of keyBindings; 6 is never bound.
enum InputAction {
  kInputDown = 0,
  kInputUp = 1,
  kInputBrake = 2,  // "left" in menus
  kInputGas = 3,    // "right" in menus
  kInputSelect = 4,
  kInputBack = 5,
  kInputMenu = 7,
  kInputActionCount = 9,
};

// Virtual key to input action; keys not listed are ignored.
extern const std::map<int, int> keyBindings;

extern const cocos2d::ccColor3B nightHudTint;
extern const cocos2d::ccColor3B menuFocusTint;
extern const cocos2d::ccColor3B menuNormalTint;
extern const cocos2d::CCPoint tuneLayoutOffset;

extern const std::string base64Alphabet;
