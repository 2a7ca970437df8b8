/*
 * Keeps one replaceable function pointer per screen and calls it on request, so the menus need not
 * name the classes behind those screens. The pointers start as null and are tested before each
 * call; the latest setter call wins.
 */
#include "menus/MenuScreenFactories.h"

namespace {
GarageSceneFactory garageSceneFactory = nullptr;
GarageSceneFactory workshopSceneFactory = nullptr;
ChestScreenFactory chestScreenFactory = nullptr;
}  // namespace

void setGarageSceneFactory(GarageSceneFactory factory) { garageSceneFactory = factory; }

cocos2d::CCScene* makeGarageScene() { return garageSceneFactory ? garageSceneFactory() : nullptr; }

void setWorkshopSceneFactory(GarageSceneFactory factory) { workshopSceneFactory = factory; }

cocos2d::CCScene* makeWorkshopScene() { return workshopSceneFactory ? workshopSceneFactory() : nullptr; }

void setChestScreenFactory(ChestScreenFactory factory) { chestScreenFactory = factory; }

ChestScreen* makeChestScreen(ChestItem* chest, ChestScreen::Delegate* delegate) {
  return chestScreenFactory ? chestScreenFactory(chest, delegate) : nullptr;
}
