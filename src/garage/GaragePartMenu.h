#pragma once
// The workshop's part catalogue: the player's tyres or engines as cards in a
// scrolling column, one column per kind, one shown at a time. The workshop
// forwards its touches and keys here and does the dragging itself.
#include "cocos2d.h"
#include "garage/GaragePart.h"

class GarageStockBar;
class ScrollViewParts;

struct CataloguePanel {
  ScrollViewParts* scrollView = nullptr;
  cocos2d::CCLayer* container = nullptr;  // its content size is the scrollable area
  GarageStockBar* stockBar = nullptr;
};

class GaragePartMenu : public cocos2d::CCSprite {
 public:
  // Null when the background cannot be loaded. The delegate goes to every
  // part picture of the catalogue.
  static GaragePartMenu* create(GaragePart::Delegate* delegate);

  virtual cocos2d::CCSize getSize() { return getContentSize(); }

  // 1 tyres, 2 engines, 0 the (never shown) chassis column.
  void showKind(int type);
  void scrollToPart(GaragePart* part);

  // Touch began: the part under the touch, owned or not.
  GaragePart* beginTouch(cocos2d::CCTouch* touch);
  // Touch moved: true when the part may now be dragged out of the list.
  bool moveTouch(cocos2d::CCTouch* touch, GaragePart* part);
  // A touch ended: the pressed card stops wobbling, scrolling ends.
  void endTouch();
  // A long press took the touch: the list no longer follows it.
  void stopScrolling();
  // A card tapped: its part is no longer new.
  void selectPart(GaragePart* part);

  // Each frame while the focus is here: -1 it stays, 0 it leaves down,
  // 2 it leaves to the left.
  int updateNavigation();
  void setNavigationActive(bool active);
  bool isNavigationActive() const { return navigationActive; }
  GaragePart* getFocusedPart() const;
  int getFocusIndex() const { return focusIndex; }

  const CataloguePanel& getTirePanel() const { return tirePanel; }
  const CataloguePanel& getEnginePanel() const { return enginePanel; }
  const CataloguePanel& getChassisPanel() const { return chassisPanel; }
  const CataloguePanel* getActivePanel() const { return activePanel; }
  GaragePart* getPressedPart() const { return pressedPart; }
  bool getIsScrolling() const { return isScrolling; }

  // The workshop refreshes the cards of every column after an upgrade.
  CataloguePanel tirePanel;
  CataloguePanel enginePanel;
  CataloguePanel chassisPanel;

 private:
  GaragePartMenu() = default;
  void build(GaragePart::Delegate* delegate);
  void createPanel(CataloguePanel& panel, int cardCount);
  void createScrollView(CataloguePanel& panel, float contentHeight);
  void stopWobble();

  cocos2d::CCPoint touchStart;
  bool isScrolling = false;
  CataloguePanel* activePanel = nullptr;
  GaragePart* pressedPart = nullptr;
  bool navigationActive = false;
  int focusIndex = 0;
};
