#pragma once
// The garage main screen on a headless window over the shipped part library:
// a clean garage folder, the menus' fakes, a workshop that can be entered
// (an empty scene) and helpers for touches and keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "card_support.h"
#include "foundation/MenuNavigation.h"
#include "foundation/SaveStore.h"
#include "foundation/StartupTables.h"
#include "garage/GarageCarStore.h"
#include "garage/MenuGarageMain.h"
#include "menus/MenuScreenFactories.h"
#include "menus/menu_support.h"
#include "workbench_fixture.h"

namespace garage_test {

inline cocos2d::CCScene* enterableWorkshop() { return cocos2d::CCScene::create(); }

class GarageMainTest : public menu_test::CatalogueMenuTest {
 protected:
  void SetUp() override {
    clearGarageFiles();
    SaveStore::setInt("tutorialstep", 2);
    SaveStore::setString("garage_car_selection", "");
    selectedGarageCar = 0;
    menu_test::CatalogueMenuTest::SetUp();
    if (IsSkipped()) return;
    for (auto& key : pendingNavKeys) key = 0;
    totalCoins = 0;
  }
  void TearDown() override {
    for (auto& key : pendingNavKeys) key = 0;
    keyboardPresent = false;
    setWorkshopSceneFactory(nullptr);
    if (harness && harness->ok()) harness->scene()->removeAllChildrenWithCleanup(true);
    menu_test::CatalogueMenuTest::TearDown();
    clearGarageFiles();
  }
  // Stored slots named in order; "" keys are the store's own.
  void storeSlots(int count) {
    for (int i = 0; i < count; ++i) garageCarStore()->addEmptySlot();
  }
  MenuGarageMain* open() {
    MenuGarageMain* screen = MenuGarageMain::create();
    EXPECT_NE(screen, nullptr);
    if (!screen) return nullptr;
    harness->scene()->addChild(screen);
    screen->mTransitionDone = true;
    frame();
    return screen;
  }
  float middleX() const { return cocos2d::CCDirector::sharedDirector()->getWinSize().width / 2; }
  static cocos2d::CCTouch* touchAt(const cocos2d::CCPoint& gl, int id = 1) {
    auto* touch = new cocos2d::CCTouch();
    touch->autorelease();
    const float h = cocos2d::CCDirector::sharedDirector()->getWinSize().height;
    touch->setTouchInfo(id, gl.x, h - gl.y);
    return touch;
  }
  static void send(MenuGarageMain* screen, int phase, cocos2d::CCTouch* touch) {
    cocos2d::CCSet touches;
    touches.addObject(touch);
    if (phase == 0) screen->ccTouchesBegan(&touches, nullptr);
    if (phase == 1) screen->ccTouchesMoved(&touches, nullptr);
    if (phase == 2) screen->ccTouchesEnded(&touches, nullptr);
  }
  static void tap(MenuGarageMain* screen, const cocos2d::CCPoint& gl) {
    cocos2d::CCTouch* touch = touchAt(gl);
    send(screen, 0, touch);
    send(screen, 2, touch);
  }
  static void drag(MenuGarageMain* screen, const cocos2d::CCPoint& from, const cocos2d::CCPoint& to) {
    cocos2d::CCTouch* touch = touchAt(from);
    send(screen, 0, touch);
    const float h = cocos2d::CCDirector::sharedDirector()->getWinSize().height;
    touch->setTouchInfo(1, to.x, h - to.y);
    send(screen, 1, touch);
  }
  // One frame with the one-shot key set, read by the screen's navigation.
  void press(MenuGarageMain* screen, int key) {
    pendingNavKeys[key] = 1;
    screen->updateContentNavigation();
    pendingNavKeys[key] = 0;
  }
};

}  // namespace garage_test
