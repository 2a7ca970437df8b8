#pragma once
// The screens the menus open that live in the garage, above them. The
// garage installs a factory for each at start-up (installGarageMenuHooks);
// a factory not installed answers empty, so a button or request for its
// screen only clicks and changes nothing.
#include "cocos2d.h"
#include "menus/ChestScreen.h"

// The garage's main screen and its workshop, each as a new scene to switch
// to.
using GarageSceneFactory = cocos2d::CCScene* (*)();
void setGarageSceneFactory(GarageSceneFactory factory);
cocos2d::CCScene* makeGarageScene();
void setWorkshopSceneFactory(GarageSceneFactory factory);
cocos2d::CCScene* makeWorkshopScene();

// The chest screen for `chest`, not autoreleased (refcount 1); tests install
// a fake. Null installs none.
using ChestScreenFactory = ChestScreen* (*)(ChestItem* chest, ChestScreen::Delegate* delegate);
void setChestScreenFactory(ChestScreenFactory factory);
ChestScreen* makeChestScreen(ChestItem* chest, ChestScreen::Delegate* delegate);
