#pragma once
// The player's records: a grid of every stage, then for a chosen stage one
// cell per vehicle, best record first.
#include <vector>

#include "cocos2d.h"
#include "menus/MainMenuLayer.h"

class ScrollViewEx;

enum HighscorePage { kHighscoreStages = 0, kHighscoreRecords = 1 };

// The screen id of the records screen (the achievements screen shares it).
constexpr int kScreenScores = 8;

// Catalogue indices in the order of the records page: higher record first,
// equal records higher index first.
std::vector<int> recordOrder(const std::vector<int>& records);

// Where the grid puts cell `cell` of `count`: three columns 216 apart, rows
// 120 apart, cell 0 at the top left.
cocos2d::CCPoint gridCellPosition(int cell, int count);
// The height the rows of `count` cells take.
float gridContentHeight(int count);

class HighscoreMenu : public MainMenuLayer {
 public:
  static HighscoreMenu* create();
  ~HighscoreMenu() override;

  virtual bool init() override;
  void onScreenResize(const cocos2d::CCSize& size) override;
  void setTouchEnabled(bool enabled) override;
  void updateContentNavigation() override;
  void keyBackClicked() override;

  void rebuild();
  void buildPage();
  void fillGrid();
  void onStageChosen(cocos2d::CCObject* cell);
  void onBack(cocos2d::CCObject* sender);
  void updateMenu(float dt);
  // The grid offset that keeps the focused row in view.
  cocos2d::CCPoint focusOffset() const;

  float savedOffset = 0;
  bool restoreOffset = false;
  ScrollViewEx* scrollView = nullptr;
  cocos2d::CCMenu* gridMenu = nullptr;
  cocos2d::CCMenu* backMenu = nullptr;
  int page = kHighscoreStages;
  int chosenStage = 0;
  float contentHeight = 0;
  int focusIndex = 0;
  std::vector<cocos2d::CCMenuItemSprite*> focusItems;

 private:
  bool mBuilding = false;
  cocos2d::CCMenuItemSprite* addStageCell(int stage);
  cocos2d::CCMenuItemSprite* addRecordCell(int vehicle, int record, float& plateHeight);
};
