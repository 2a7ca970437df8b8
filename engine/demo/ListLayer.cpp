/*
 * Shows a fixed table of stages as a scrolling list under a heading, with a Back button beside it.
 * The scene factory wraps the layer, whose init() measures the window, has the rows built into one
 * tall container and hands that container to a scroll view. The button and the back key both leave
 * through showScreen().
 */
#include "ListLayer.h"

#include <algorithm>
#include <cstdio>

#include "DemoArt.h"
#include "DemoUi.h"
#include "Navigation.h"
#include "cocos-ext.h"
#include "director/CCDirector.h"
#include "labels/CCLabelTTF.h"
#include "menus/CCMenu.h"
#include "nodes/CCScene.h"
#include "sprites/CCSprite.h"
#include "textures/CCTexture2D.h"

namespace veltrax_demo {

using namespace cocos2d;
using cocos2d::extension::CCScrollView;

namespace {

constexpr float kRowHeight = 54.0f;
constexpr float kRowGap = 6.0f;

struct Row {
  const char* place;
  int metres;
};

const Row kRows[] = {
    {"Countryside", 1250}, {"Desert Flats", 980},  {"Arctic Ridge", 1730}, {"Highway", 2410},
    {"Cave", 640},         {"Moon Base", 3120},    {"Rusty Mine", 870},    {"Beach", 1490},
    {"Forest Trail", 1120}, {"Volcano", 560},      {"Junkyard", 1340},     {"Glacier", 2050},
    {"Canyon Run", 1860},  {"Night City", 2720},   {"Swamp", 730},         {"Rooftops", 1610},
    {"Mountain Pass", 2280}, {"Ice Lake", 1950},   {"Dunes", 1410},        {"Orbit", 4200},
};

}  // namespace

CCScene* ListLayer::scene() {
  CCScene* scene = CCScene::create();
  ListLayer* layer = create();
  // Null travels up through createScreen() to showScreen(), which then keeps the current screen.
  if (!scene || !layer) return nullptr;
  scene->addChild(layer);
  return scene;
}

ListLayer* ListLayer::create() {
  auto* layer = new ListLayer();
  if (layer->init()) {
    layer->autorelease();
    return layer;
  }
  delete layer;
  return nullptr;
}

bool ListLayer::init() {
  if (!CCLayer::init()) return false;
  const CCSize win = CCDirector::sharedDirector()->getWinSize();
  if (CCSprite* backdrop = createBackdrop()) addChild(backdrop, -10);

  CCNode* heading = createShadowedText("Stages", 40.0f, ccc3(94, 234, 255));
  heading->setPosition(CCPoint(win.width / 2, win.height - 44));
  addChild(heading, 1);

  // Leaves 20 units at each side of a narrow window and caps the width at 560: a window 480 wide
  // gives 440, one 800 wide gives 560.
  const CCSize viewSize(std::min(560.0f, win.width - 40.0f), win.height - 110.0f);
  CCNode* rows = buildRows(viewSize.width);
  CCScrollView* list = CCScrollView::create(viewSize, rows);
  // Failing here makes create() delete the layer and return null.
  if (!list) return false;
  list->setDirection(cocos2d::extension::kCCScrollViewDirectionVertical);
  list->setPosition(CCPoint((win.width - viewSize.width) / 2, 20));
  // The container's origin is its bottom edge, so offset zero would show the last rows. With a
  // window 640 high the view is 530 and the rows 1194, giving an offset of -664 that lines up the
  // two top edges.
  list->setContentOffset(list->minContainerOffset());  // first row at the top
  addChild(list, 1);

  if (DemoButton* back = DemoButton::create("Back", this, menu_selector(ListLayer::onBack), 120.0f, 44.0f)) {
    CCMenu* menu = CCMenu::createWithItem(back);
    // The extra 60 is half the button's width, which puts its left edge 20 from the window's side.
    menu->setPosition(CCPoint(20 + 60, win.height - 44));
    back->setPosition(CCPointZero);
    back->popIn(0.1f);
    addChild(menu, 2);
  }
  setKeypadEnabled(true);
  return true;
}

CCNode* ListLayer::buildRows(float width) {
  const int count = static_cast<int>(sizeof(kRows) / sizeof(kRows[0]));
  CCNode* container = CCNode::create();
  // The last row has no gap below it, hence the subtraction: 20 rows give 20 * 60 - 6 = 1194.
  const float height = count * (kRowHeight + kRowGap) - kRowGap;
  container->setContentSize(CCSize(width, height));

  // Two plates serve all the rows, alternating by index; if one is missing, its rows still get
  // their text.
  CCTexture2D* plates[] = {buildRowTexture(static_cast<int>(width), static_cast<int>(kRowHeight), false),
                           buildRowTexture(static_cast<int>(width), static_cast<int>(kRowHeight), true)};
  for (int i = 0; i < count; ++i) {
    // With a height of 1194 the first centre is 1167 and the twentieth 27, so the end rows touch
    // the container's edges exactly.
    const float y = height - i * (kRowHeight + kRowGap) - kRowHeight / 2;  // row centre, first at the top
    if (CCTexture2D* plate = plates[i % 2]) {
      CCSprite* background = CCSprite::createWithTexture(plate);
      background->setPosition(CCPoint(width / 2, y));
      container->addChild(background, 0);
    }
    char name[64];
    std::snprintf(name, sizeof(name), "%02d   %s", i + 1, kRows[i].place);
    if (CCLabelTTF* label = CCLabelTTF::create(name, kUiFont, 22.0f)) {
      label->setAnchorPoint(CCPoint(0, 0.5f));
      label->setPosition(CCPoint(28, y));
      container->addChild(label, 1);
    }
    char distance[32];
    std::snprintf(distance, sizeof(distance), "%d m", kRows[i].metres);
    if (CCLabelTTF* label = CCLabelTTF::create(distance, kUiFont, 20.0f)) {
      label->setAnchorPoint(CCPoint(1, 0.5f));
      label->setPosition(CCPoint(width - 20, y));
      label->setColor(ccc3(255, 214, 74));
      container->addChild(label, 1);
    }
  }
  return container;
}

// The key does not pass through DemoButton::activate(), so the click is played here; onBack()
// needs none because the button has already played it.
void ListLayer::keyBackClicked() {
  playClick();
  showScreen(Screen::Title);
}

void ListLayer::onBack(CCObject*) { showScreen(Screen::Title); }

}  // namespace veltrax_demo
