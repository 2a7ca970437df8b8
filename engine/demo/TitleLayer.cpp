/*
 * Builds the opening menu: a pulsing title, a subtitle, a column of buttons that pop in one after
 * another and a hint line. Choosing a screen goes through showScreen(), which builds the next
 * scene and fades to it. The Quit button and the back key both end the director.
 */
#include "TitleLayer.h"

#include "DemoUi.h"
#include "Navigation.h"
#include "actions/CCActionCompound.h"
#include "actions/CCActionEase.h"
#include "actions/CCActionInterval.h"
#include "actions/CCActionTransform.h"
#include "director/CCDirector.h"
#include "labels/CCLabelTTF.h"
#include "menus/CCMenu.h"
#include "nodes/CCScene.h"
#include "sprites/CCSprite.h"

namespace veltrax_demo {

using namespace cocos2d;

CCScene* TitleLayer::scene() {
  CCScene* scene = CCScene::create();
  TitleLayer* layer = create();
  if (!scene || !layer) return nullptr;
  scene->addChild(layer);
  return scene;
}

TitleLayer* TitleLayer::create() {
  auto* layer = new TitleLayer();
  if (layer->init()) {
    layer->autorelease();
    return layer;
  }
  delete layer;
  return nullptr;
}

bool TitleLayer::init() {
  if (!CCLayer::init()) return false;
  const CCSize win = CCDirector::sharedDirector()->getWinSize();
  // The negative z-order keeps the backdrop behind everything else on the layer.
  if (CCSprite* backdrop = createBackdrop()) addChild(backdrop, -10);

  CCNode* title = createShadowedText("VELTRAX", 72.0f, ccc3(94, 234, 255));
  title->setPosition(CCPoint(win.width / 2, win.height - 105));
  addChild(title, 1);
  // The title breathes gently so the screen never looks frozen.
  title->runAction(CCRepeatForever::create(CCSequence::createWithTwoActions(
      CCEaseSineInOut::create(CCScaleTo::create(1.6f, 1.04f)), CCEaseSineInOut::create(CCScaleTo::create(1.6f, 1.0f)))));

  CCNode* subtitle = createShadowedText("engine demo", 24.0f, ccc3(255, 214, 74));
  subtitle->setPosition(CCPoint(win.width / 2, win.height - 160));
  addChild(subtitle, 1);

  DemoButton* buttons[] = {
      DemoButton::create("Sprites", this, menu_selector(TitleLayer::onSprites)),
      DemoButton::create("List", this, menu_selector(TitleLayer::onList)),
      DemoButton::create("Quit", this, menu_selector(TitleLayer::onQuit)),
  };
  CCMenu* menu = CCMenu::create();
  // The menu's origin sits on the window's bottom edge, so each button's y is a window height and
  // x = 0 is the centre line.
  menu->setPosition(CCPoint(win.width / 2, 0));
  float y = win.height - 245;
  int index = 0;
  for (DemoButton* button : buttons) {
    // A button that failed to build takes neither a slot nor a delay, so the others close up.
    if (!button) continue;
    button->setPosition(CCPoint(0, y));
    // Each button starts 0.1 s after the one above. In a window 640 high, three buttons sit at
    // 395, 323 and 251 with delays of 0.15, 0.25 and 0.35.
    button->popIn(0.15f + 0.1f * static_cast<float>(index++));
    menu->addChild(button);
    y -= 72;
  }
  addChild(menu, 2);

  if (CCLabelTTF* hint = CCLabelTTF::create("Esc or the back key quits", kUiFont, 16.0f)) {
    hint->setColor(ccc3(150, 165, 200));
    hint->setPosition(CCPoint(win.width / 2, 22));
    addChild(hint, 1);
  }
  // Without this the layer would not receive keyBackClicked().
  setKeypadEnabled(true);
  return true;
}

void TitleLayer::keyBackClicked() { CCDirector::sharedDirector()->end(); }

void TitleLayer::onSprites(CCObject*) { showScreen(Screen::Sprites); }

void TitleLayer::onList(CCObject*) { showScreen(Screen::List); }

void TitleLayer::onQuit(CCObject*) { CCDirector::sharedDirector()->end(); }

}  // namespace veltrax_demo
