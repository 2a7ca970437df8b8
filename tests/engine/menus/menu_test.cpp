// Menus under scripted touches: press, reselect, activate, cancel, the
// topmost enabled visible item, refusal rules and handlers that tear the
// menu down.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cocos2d.h"
#include "engine_testing/PixelHarness.h"

using namespace cocos2d;

namespace {

// Plays touches on a menu of two items and checks what is selected, what is activated and what
// passes through to a layer below. A touch is queued in the view and handled when the next frame
// is drawn; the menu then finds the item under it, and a release on an item calls the log. The log
// tells items apart by tag, 1 giving "A" and other tags "B". It records the press before running
// the optional hook, so the entry is there even when the hook tears down the menu or the scene.
class PressLog : public CCObject {
 public:
  std::vector<std::string> pressed;
  std::function<void(CCObject*)> onPress;
  void press(CCObject* sender) {
    pressed.push_back(static_cast<CCNode*>(sender)->getTag() == 1 ? "A" : "B");
    if (onPress) onPress(sender);
  }
};

class MenuTest : public testing::Test {
 protected:
  static constexpr int kW = 200;
  static constexpr int kH = 100;

  void SetUp() override {
    ASSERT_TRUE(harness.ok()) << harness.error();
    harness.drawFrame();
    // Two 40x20 hit areas left and right of the window centre (100, 50).
    a = CCMenuItem::create(&log, menu_selector(PressLog::press));
    b = CCMenuItem::create(&log, menu_selector(PressLog::press));
    // The items are created without a picture, so this size is what gives them an area to hit.
    a->setContentSize(CCSize(40, 20));
    b->setContentSize(CCSize(40, 20));
    a->setTag(1);
    b->setTag(2);
    // Relative to the menu, which sits at (100, 50): a covers 30..70 x 40..60 and b 130..170 x
    // 40..60 in the window.
    a->setPosition(CCPoint(-50, 0));
    b->setPosition(CCPoint(50, 0));
    // The null pointer ends the variable argument list; without it the call would read past the
    // last item.
    menu = CCMenu::create(a, b, nullptr);
    harness.scene()->addChild(menu);
  }

  // Scripted touch in design points (bottom-left origin).
  void touch(PointerEventType type, float x, float y) {
    PointerEventArgs args;
    args.pointerId = 0;
    args.x = x;
    // View events count y from the top, so the design point is flipped: y 35 becomes 100 - 35 =
    // 65.
    args.y = static_cast<float>(kH) - y;
    harness.view()->QueuePointerEvent(type, args);
    harness.drawFrame();
  }
  void tap(float x, float y) {
    touch(PointerEventType::Pressed, x, y);
    touch(PointerEventType::Released, x, y);
  }

  PixelHarness harness{kW, kH};
  PressLog log;
  CCMenuItem* a = nullptr;
  CCMenuItem* b = nullptr;
  CCMenu* menu = nullptr;
};

TEST_F(MenuTest, SitsAtTheWindowCentreWithItemsRelativeToIt) {
  EXPECT_EQ(menu->getPosition(), CCPoint(kW / 2, kH / 2));
  // The item's lower left corner: 100 - 50 - 20 = 30 and 50 - 10 = 40.
  EXPECT_EQ(a->convertToWorldSpace(CCPointZero), CCPoint(30, 40));
  EXPECT_EQ(harness.director()->getTouchDispatcher()->priorityOf(menu), kCCMenuHandlerPriority);
}

TEST_F(MenuTest, PressSelectsAndReleaseActivates) {
  touch(PointerEventType::Pressed, 50, 50);
  EXPECT_EQ(menu->getState(), kCCMenuStateTrackingTouch);
  EXPECT_TRUE(a->isSelected());
  EXPECT_TRUE(log.pressed.empty());
  // Slightly off the press point but still inside a, so the release counts.
  touch(PointerEventType::Released, 52, 51);
  EXPECT_EQ(menu->getState(), kCCMenuStateWaiting);
  EXPECT_FALSE(a->isSelected());
  EXPECT_EQ(log.pressed, std::vector<std::string>{"A"});
}

TEST_F(MenuTest, MovesReselectAndReleaseOutsideActivatesNothing) {
  touch(PointerEventType::Pressed, 50, 50);
  // The press began on a, yet the selection follows the finger to b.
  touch(PointerEventType::Moved, 150, 50);
  EXPECT_FALSE(a->isSelected());
  EXPECT_TRUE(b->isSelected());
  touch(PointerEventType::Moved, 100, 50);  // between the items
  EXPECT_FALSE(b->isSelected());
  touch(PointerEventType::Released, 100, 50);
  EXPECT_TRUE(log.pressed.empty());
  EXPECT_EQ(menu->getState(), kCCMenuStateWaiting);
}

TEST_F(MenuTest, CancelUnselectsWithoutActivating) {
  touch(PointerEventType::Pressed, 150, 50);
  CCTouch* stray = new CCTouch();
  // The touch passed here is not the one being tracked; the menu drops its selection all the same.
  menu->ccTouchCancelled(stray, nullptr);  // public, as a scroll view calls it
  stray->release();
  EXPECT_FALSE(b->isSelected());
  EXPECT_EQ(menu->getState(), kCCMenuStateWaiting);
  // The real touch still ends later and must find nothing left to activate.
  touch(PointerEventType::Released, 150, 50);
  EXPECT_TRUE(log.pressed.empty());
}

// An item that draws a pressable part below itself (a price plate under a
// tile) is pressed there too.
class ItemWithPlate : public CCMenuItem {
 public:
  CCRect touchArea() override {
    const CCRect own = CCMenuItem::touchArea();
    // With y pointing up, lowering the origin by 15 and adding 15 to the height extends the area
    // downwards and keeps the top edge where it was.
    return CCRect(own.origin.x, own.origin.y - 15, own.size.width, own.size.height + 15);
  }
};

TEST_F(MenuTest, AnItemsTouchAreaDecidesWhereItIsPressed) {
  auto* plated = new ItemWithPlate();
  plated->initWithTarget(&log, menu_selector(PressLog::press));
  // Hands the reference from new to the autorelease pool, so the menu's own reference decides how
  // long the item lives.
  plated->autorelease();
  plated->setContentSize(CCSize(40, 20));
  plated->setTag(1);
  plated->setPosition(CCPoint(0, 20));  // 80..120 x 60..80, its plate down to 45
  menu->addChild(plated);
  tap(100, 50);
  EXPECT_EQ(log.pressed, std::vector<std::string>{"A"}) << "pressed on its plate";
  tap(100, 42);
  EXPECT_EQ(log.pressed.size(), 1u) << "nothing below the plate";
  // Item a starts at y 40, so 35 misses it; with a plate it would reach down to 25 and be hit.
  tap(50, 35);
  EXPECT_EQ(log.pressed.size(), 1u) << "a plain item keeps its own rectangle";
  tap(50, 45);
  EXPECT_EQ(log.pressed.size(), 2u);
}

TEST_F(MenuTest, TopmostEnabledVisibleItemTakesTheTouch) {
  // b on top of a; then hidden; then disabled.
  b->setPosition(a->getPosition());
  tap(50, 50);
  b->setVisible(false);
  tap(50, 50);
  // Shown again so that the third tap tests the disabled state alone.
  b->setVisible(true);
  b->setEnabled(false);
  tap(50, 50);
  // A hidden or disabled item does not block the touch: b takes the first tap, and the item
  // beneath it takes the other two.
  EXPECT_EQ(log.pressed, (std::vector<std::string>{"B", "A", "A"}));
}

TEST_F(MenuTest, ScaledItemsAreHitWhereTheyAreDrawn) {
  a->setScale(2.0f);  // 80x40 around (50, 50)
  // Inside only because of the scale: the drawn area is 10..90 x 30..70, while the unscaled one
  // begins at (30, 40).
  tap(15, 35);
  tap(5, 50);  // outside
  EXPECT_EQ(log.pressed, std::vector<std::string>{"A"});
}

// The function makes the menu refuse a touch, by changing either the menu or its holder. It runs
// after a first tap has been accepted.
struct RefusalCase {
  const char* name;
  std::function<void(CCMenu*, CCNode* holder)> setUp;
};

// Lets the test framework print a case by its name.
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class MenuRefusal : public MenuTest, public testing::WithParamInterface<RefusalCase> {};

TEST_P(MenuRefusal, RefusesTheTouchAndLetsItThrough) {
  // Move the menu under a holder node so ancestor visibility can be tested.
  CCNode* holder = CCNode::create();
  harness.scene()->addChild(holder);
  // Removing the menu gives up the scene's reference, so this one keeps it alive until the holder
  // has taken its own.
  menu->retain();
  menu->removeFromParentAndCleanup(false);
  holder->addChild(menu);
  menu->release();
  std::vector<std::string> below;
  struct Below : CCLayer {
    std::vector<std::string>* seen = nullptr;
    // Receives touches that the menu has not swallowed.
    void ccTouchesBegan(CCSet*, CCEvent*) override { seen->push_back("layer"); }
  };
  auto* layer = new Below();
  layer->init();
  layer->seen = &below;
  layer->setTouchEnabled(true);
  harness.scene()->addChild(layer);
  // The scene now holds the layer, so the reference from new is given back.
  layer->release();

  tap(50, 50);
  EXPECT_TRUE(below.empty()) << "an accepted touch is swallowed";
  GetParam().setUp(menu, holder);
  tap(50, 50);
  // Still a single entry, from the first tap: the second activated nothing and went to the layer
  // instead.
  EXPECT_EQ(log.pressed, std::vector<std::string>{"A"});
  EXPECT_EQ(below, std::vector<std::string>{"layer"});
}

// Each name becomes part of a test's name, so the names must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Table, MenuRefusal,
    testing::Values(RefusalCase{"disabled", [](CCMenu* m, CCNode*) { m->setEnabled(false); }},
                    RefusalCase{"hidden", [](CCMenu* m, CCNode*) { m->setVisible(false); }},
                    RefusalCase{"hiddenAncestor",
                                [](CCMenu*, CCNode* holder) { holder->setVisible(false); }},
                    RefusalCase{"noItemThere",
                                [](CCMenu* m, CCNode*) {
                                  // The first child is a; its centre moves to (10, 10), so it ends
                                  // at x 30 and y 20 and leaves (50, 50) bare.
                                  static_cast<CCNode*>(m->getChildren()->objectAtIndex(0))
                                      ->setPosition(CCPoint(-90, -40));
                                }}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

TEST_F(MenuTest, HandlerMayRemoveTheMenu) {
  // Runs while the menu is still handling the release, so the menu has to survive its own removal
  // until that call returns.
  log.onPress = [this](CCObject*) { menu->removeFromParentAndCleanup(true); };
  const long before = CCObject::liveObjectCount();
  tap(50, 50);
  // Empties the autorelease pool, which may hold the last references; the count is compared after
  // that.
  CCPoolManager::sharedPoolManager()->pop();
  EXPECT_EQ(log.pressed, std::vector<std::string>{"A"});
  EXPECT_LT(CCObject::liveObjectCount(), before) << "menu and items are freed";
  tap(50, 50);
  EXPECT_EQ(log.pressed.size(), 1u);
}

TEST_F(MenuTest, HandlerMayReplaceTheScene) {
  CCScene* next = CCScene::create();
  // Keeps the new scene alive for the comparison below, whatever the director does with it.
  next->retain();
  log.onPress = [&](CCObject*) { harness.director()->replaceScene(next); };
  tap(150, 50);
  // The director swaps scenes when a frame begins, not inside the handler, so one more frame makes
  // sure the change is done.
  harness.drawFrame();
  EXPECT_EQ(harness.director()->getRunningScene(), next);
  EXPECT_FALSE(harness.director()->getTouchDispatcher()->isRegistered(menu));
  next->release();
}

TEST(MenuItemSprite, ShowsTheImageForItsStateAndSizesToTheNormalOne) {
  PixelHarness harness(32, 32);
  ASSERT_TRUE(harness.ok()) << harness.error();
  CCNode* normal = CCNodeRGBA::create();
  CCNode* pressed = CCNodeRGBA::create();
  CCNode* disabled = CCNodeRGBA::create();
  normal->setContentSize(CCSize(30, 12));
  CCMenuItemSprite* item = CCMenuItemSprite::create(normal, pressed, disabled);
  // The other two images have no size of their own here, so the item's size can only come from the
  // normal one.
  EXPECT_EQ(item->getContentSize(), CCSize(30, 12));
  // Adds a letter for each visible image, so two shown at once would give two letters and fail the
  // comparison.
  auto shown = [&] {
    return std::string(normal->isVisible() ? "n" : "") + (pressed->isVisible() ? "s" : "") +
           (disabled->isVisible() ? "d" : "");
  };
  EXPECT_EQ(shown(), "n");
  item->selected();
  EXPECT_EQ(shown(), "s");
  item->unselected();
  item->setEnabled(false);
  EXPECT_EQ(shown(), "d");
  item->setOpacity(100);
  // The opacity reaches the pressed image although the disabled one is showing, so a later change
  // of state keeps the same look.
  EXPECT_EQ(static_cast<CCNodeRGBA*>(pressed)->getOpacity(), 100);
}

}  // namespace
