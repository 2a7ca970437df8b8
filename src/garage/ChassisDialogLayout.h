#pragma once
// What the chassis chooser and its details panel share: the message-box
// frame with its title and close button.
#include "cocos2d.h"

class DynamicFont;
class MenuItemButton;
class QZSprite;

// 2 on the HD art tier, else 1: the dialogs' lengths are given for normal art.
float chassisDialogScale();

// The dim over the window and the message box, added to `owner`; null when
// the box cannot be loaded.
QZSprite* addChassisDialogFrame(cocos2d::CCNode* owner);
// The title centred in the box's top band.
DynamicFont* addChassisDialogTitle(QZSprite* background, const char* text);
// The close button in the box's top right corner.
MenuItemButton* makeChassisDialogCloseButton(QZSprite* background, cocos2d::CCObject* target,
                                             cocos2d::SEL_MenuHandler handler);
