#pragma once
// The achievements screen: every record of the table in a vertical list, two
// cells a row, locked ones greyed with their progress; BACK leads to the main
// tabs and HIGH SCORE to the records screen.
#include <string>
#include <vector>

#include "cocos2d.h"
#include "menus/MainMenuLayer.h"

class Achievement;
class ScrollViewEx;

// The progress shown on a locked counting record: one decimal below 10 %
// (above 0.01 %), whole percent otherwise.
std::string achievementPercentText(int steps, int target);

class AchievementMenu : public MainMenuLayer {
 public:
  static AchievementMenu* create();
  ~AchievementMenu() override;

  bool init() override;
  void onScreenResize(const cocos2d::CCSize& size) override;
  void setTouchEnabled(bool enabled) override;
  void updateContentNavigation() override;
  void focusContentItem(int previousFocus) override;
  void keyBackClicked() override;
  // HIGH SCORE is the second focusable button: confirming it opens the records.
  void onStageTab(cocos2d::CCObject* sender) override;

  void layoutScreen();
  void buildScreen(float width, float height);
  void buildList();
  void onBack(cocos2d::CCObject* sender);
  void onHighScore(cocos2d::CCObject* sender);
  void tick(float dt);
  // The offset that shows the cell row of scrollIndex.
  cocos2d::CCPoint navigationOffset() const;
  // An offset of the container held inside the view's scroll range.
  cocos2d::CCPoint offsetInRange(float y) const;

  static constexpr float kListWidth = 800.0f;
  static constexpr float kRowStep = 130.0f;
  // Where the list's own coordinates start in the scroll view's container.
  // The list puts its bottom row at y -120 and counts its height
  // (contentHeight) from 195 below its origin, where the container's bottom
  // is; its two columns (x -330 to 360 with the cells' width) come out
  // centred in the 800 points of the view.
  static inline const cocos2d::CCPoint kListOrigin{385.0f, 195.0f};
  // The list opens scrolled to this offset, kept inside the scroll range:
  // on wide windows the range ends short of it, and the top row then shows.
  static constexpr float kStartOffset = 340.0f;
  // A point of the list's coordinates in the container.
  static cocos2d::CCPoint cellPosition(const cocos2d::CCPoint& listPoint);

  ScrollViewEx* scrollView = nullptr;
  cocos2d::CCMenu* listMenu = nullptr;
  cocos2d::CCMenu* buttonsMenu = nullptr;
  float contentHeight = 0.0f;
  int scrollIndex = 0;
  std::vector<cocos2d::CCMenuItemSprite*> cells;  // in id order

 private:
  void addCell(const Achievement& record, const cocos2d::CCPoint& listPoint);
  void scrollToIndex();
  bool mBuilding = false;
};
