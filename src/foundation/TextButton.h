#pragma once
// The shared text-button factory: a background picture with an optional icon
// and a caption, laid out by flags.
#include "cocos2d.h"

class MenuItemButton;

// Caption and icon layout flags of createTextButton.
enum TextButtonFlags {
  kTextButtonLeft = 1,      // caption from the left edge
  kTextButtonCentre = 2,    // caption centred in the room the icon leaves
  kTextButtonRight = 4,     // caption up to the right edge; ignores a left icon
  kTextButtonIconRight = 8, // icon on the right
  kTextButtonIconFree = 32, // icon left at the origin for the caller to place
};

// The width scale stretches the background only: caption and icon divide it
// out of their horizontal scale. A placed caption too wide for the room its
// place leaves (a long translation) is shrunk to fit it.
MenuItemButton* createTextButton(const char* backgroundName, const char* iconName, const char* caption,
                                 cocos2d::CCObject* target, cocos2d::SEL_MenuHandler handler, float captionScale,
                                 int flags, float margin, bool forceSystemFont, float iconScale, float widthScale,
                                 int fontSize);
