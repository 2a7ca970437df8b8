/*
 * Runs one screen with two pages: a grid of stages and the vehicle records of the chosen stage. A
 * page change goes through rebuild, which drops the old list and back menu, makes new ones and has
 * buildPage and fillGrid fill them from stageInfoList and carCatalog. The page, the chosen stage
 * and the saved scroll offset live in the screen object, so they outlast the nodes. fillGrid
 * leaves the cells in focusItems, where updateContentNavigation moves the focus and updateMenu
 * paints it each frame.
 */
#include "menus/HighscoreMenu.h"
#include "menus/MenuFade.h"

#include <algorithm>
#include <string>
#include <utility>

#include "foundation/DynamicFont.h"
#include "foundation/GameState.h"
#include "foundation/HostServices.h"
#include "foundation/Localization.h"
#include "foundation/MenuItemButton.h"
#include "foundation/QZSprite.h"
#include "foundation/ScrollViewEx.h"
#include "foundation/TextButton.h"
#include "foundation/TranslatedFormat.h"
#include "foundation/ValueDisplays.h"
#include "gameplay/GameController.h"
#include "menus/AchievementMenu.h"
#include "menus/LanguageMenu.h"
#include "menus/MenuListSupport.h"
#include "menus/MenuScreenFactories.h"
#include "menus/ReturnToMainMenu.h"
#include "vehicles/core/CarCatalog.h"
#include "world/StageInfo.h"

using namespace cocos2d;

namespace {

constexpr float kGridWidth = 800.0f;
constexpr float kColumnStep = 216.0f;
constexpr float kRowStep = 120.0f;
constexpr int kColumns = 3;
constexpr int kFocusSpriteTag = 101;
constexpr std::size_t kTitleBytes = 128;

// Rounds up: 7 cells give (7 + 2) / 3 = 3 rows.
int rowsFor(int count) { return (count + kColumns - 1) / kColumns; }

// At most `limit` bytes, never ending inside a UTF-8 sequence.
std::string clipUtf8(std::string text, std::size_t limit) {
  if (text.size() <= limit) return text;
  // text[end] is the first byte to be dropped. While it is a continuation byte its character began
  // earlier, so the cut moves back to the lead byte: a three-byte character at 126 to 128 with a
  // limit of 128 leaves 126 bytes.
  std::size_t end = limit;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  text.resize(end);
  return text;
}

// Null when the cell was built without its focus picture, so callers test the result.
CCSprite* focusSpriteOf(CCNode* cell) { return dynamic_cast<CCSprite*>(cell->getChildByTag(kFocusSpriteTag)); }

}  // namespace

std::vector<int> recordOrder(const std::vector<int>& records) {
  std::vector<std::pair<int, int>> pairs;
  for (int c = static_cast<int>(records.size()) - 1; c >= 0; --c) pairs.emplace_back(records[c], c);
  // Pairs compare by record first and by index second: records {5, 9, 5} give the order 1, 2, 0.
  std::stable_sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a > b; });
  std::vector<int> order;
  for (const auto& pair : pairs) order.push_back(pair.second);
  return order;
}

// Seven cells take three rows: 3 * 120 + 48 = 408.
float gridContentHeight(int count) { return kRowStep * rowsFor(count) + 48; }

CCPoint gridCellPosition(int cell, int count) {
  // Rows fill the content from its top; the grid is centred in the list.
  const int row = cell / kColumns;
  // With 7 cells, cell 4 is in row 1 and column 1, so x is 400 and y is 120 * (3 - 1) - 36 = 204.
  // In cocos2d y grows upwards, so later rows get smaller values.
  const int column = cell % kColumns;
  return CCPoint(kGridWidth * 0.5f + (column - 1) * kColumnStep, kRowStep * (rowsFor(count) - row) - 36);
}

HighscoreMenu* HighscoreMenu::create() {
  auto* menu = new HighscoreMenu();
  if (!menu->init()) {
    delete menu;
    return nullptr;
  }
  menu->autorelease();
  return menu;
}

HighscoreMenu::~HighscoreMenu() = default;

bool HighscoreMenu::init() {
  // These fields must be set before initMenu: cleared afterwards, they would lose the pointers to
  // the page it has just built.
  restoreOffset = false;
  savedOffset = 0;
  scrollView = nullptr;
  gridMenu = nullptr;
  backMenu = nullptr;
  page = kHighscoreStages;
  contentHeight = 0;
  focusIndex = 0;
  mScreenId = kScreenScores;
  mFocus = kFocusContent;
  // initMenu lays the screen out, which builds the first page.
  if (!initMenu(nullptr, true)) return false;
  setKeypadEnabled(true);
  setTouchEnabled(true);
  schedule(schedule_selector(HighscoreMenu::updateMenu));
  return true;
}

void HighscoreMenu::onScreenResize(const CCSize& size) {
  MainMenuLayer::onScreenResize(size);
  // Setting the title lays the screen out again while a page is being built.
  if (mTabBar && !mBuilding) rebuild();
}

void HighscoreMenu::rebuild() {
  const CCSize size = CCDirector::sharedDirector()->getWinSize();
  // The old nodes leave the tree first, or each page change would lay another list over the last
  // one.
  if (scrollView) scrollView->removeFromParentAndCleanup(true);
  if (backMenu) backMenu->removeFromParentAndCleanup(true);
  scrollView = createMenuListView(kGridWidth, size.height - 120);
  if (!scrollView) return;
  mTabBar->addChild(scrollView);
  backMenu = CCMenu::create();
  backMenu->setPosition(CCPoint(0, 0));
  backMenu->setAnchorPoint(CCPoint(0, 0));
  mBuilding = true;
  buildPage();
  mBuilding = false;
}

void HighscoreMenu::buildPage() {
  const CCSize size = CCDirector::sharedDirector()->getWinSize();
  if (page == kHighscoreStages) {
    setTitleText(Localization::translate("SELECT STAGE"));
  } else {
    // An index out of range or an empty slot gives an empty stage name, so the title can still be
    // built.
    const std::string stageTitle = chosenStage >= 0 && chosenStage < static_cast<int>(stageInfoList.size()) &&
                                           stageInfoList[chosenStage]
                                       ? stageInfoList[chosenStage]->getTitle()
                                       : std::string();
    setTitleText(clipUtf8(formatTranslated("%s HIGH SCORES", {stageTitle}), kTitleBytes).c_str());
  }
  gridMenu = CCMenu::create();
  gridMenu->setPosition(CCPoint(0, 0));
  gridMenu->setAnchorPoint(CCPoint(0, 0));
  scrollView->tapTarget = gridMenu;

  MenuItemButton* back = createTextButton("button-bg-left", nullptr, Localization::translate("BACK"), this,
                                          menu_selector(HighscoreMenu::onBack), 1.0f, kTextButtonCentre, 10, false,
                                          1.0f, 1.0f, 40);
  if (back) {
    back->setIcon("button-bg_focus", false);
    if (back->focusIcon) back->focusIcon->setScaleX(0.95f);
    back->setAnchorPoint(CCPoint(0.5f, 1.0f));
    back->setScale(0.8f);
    backMenu->addChild(back);
  }
  // The back button takes over the inherited shop tab fields. updateContentNavigation hands the
  // focus to kFocusShopTab when a step goes past the last cell.
  mShopTab = back;
  mShopTabTarget = this;
  mShopTabAction = menu_selector(HighscoreMenu::onBack);

  // Must run before the sizes below are worked out, because it sets contentHeight.
  fillGrid();
  mTabBar->addChild(backMenu);
  scrollView->setContainer(gridMenu);

  mTabBar->setPosition(CCPoint(size.width * 0.5f, size.height * 0.5f + 10));
  // The view height is in the tab bar's own units, so the bar's scale is divided out. At scale 0.5
  // in a window 600 high it is 0.7 / 0.5 * 600 = 840 units, which covers 420 of the window.
  const float tabScale = mTabBar->getScale() > 0 ? mTabBar->getScale() : 1.0f;
  scrollView->setViewSize(CCSize(kGridWidth, 0.7f / tabScale * size.height));
  const float viewHeight = scrollView->getViewSize().height;
  if (back) back->setPosition(CCPoint(-250, 5 - 0.5f * viewHeight));
  const float aspect = size.height > 0 ? size.width / size.height : 1.6f;
  // Screens squarer than 1.6 get spare room in the content: at 4:3 the difference is about 0.267,
  // which adds 40.
  gridMenu->setContentSize(CCSize(kGridWidth, contentHeight + std::max(0.0f, 1.6f - aspect) * 150));
  // This offset shows the top of the content: a view of 420 over a content of 648 starts at -228.
  // The saved offset replaces it only on the stages page, once a stage has been chosen.
  const float top = viewHeight - gridMenu->getContentSize().height;
  scrollView->setContentOffset(CCPoint(0, page == kHighscoreStages && restoreOffset ? savedOffset : top), false);
}

// The slot must be filled; fillGrid checks that first. A missing picture gives null, and fillGrid
// then leaves the cell out.
CCMenuItemSprite* HighscoreMenu::addStageCell(int stage) {
  StageInfo* info = stageInfoList[stage].get();
  // The same picture is made twice because the item takes both sprites as children and a node can
  // have only one parent.
  CCSprite* normal = QZSprite::create(info->getIconName().c_str());
  CCSprite* selected = QZSprite::create(info->getIconName().c_str());
  if (!normal || !selected) return nullptr;
  CCMenuItemSprite* cell =
      CCMenuItemSprite::create(normal, selected, this, menu_selector(HighscoreMenu::onStageChosen));
  cell->setScale(0.396f);
  // The index travels in the pointer value itself, so there is nothing to free; onStageChosen
  // casts it back.
  cell->setUserData(reinterpret_cast<void*>(static_cast<intptr_t>(stage)));
  const CCSize cellSize = cell->getContentSize();
  const CCPoint centre(cellSize.width * 0.5f, cellSize.height * 0.5f);

  DynamicFont* title = DynamicFont::create(info->getTitle().c_str(), 40, kCCTextAlignmentCenter,
                                           kCCVerticalTextAlignmentCenter,
                                           CCSize(cellSize.width / 1.5f, cellSize.height), false);
  if (title) {
    title->setPosition(centre);
    title->setScale(1.5f);
    const float k = useSystemFont ? 0.4f : 1.0f;
    const float plateHeight = title->getContentSize().height * k * 1.5f;
    if (UIRect* plate = UIRect::create(CCRect(0, 0, 512, plateHeight), ccc4f(0, 0, 0, 0.5f))) {
      plate->setAnchorPoint(CCPoint(0.5f, 0.5f));
      plate->setPosition(centre);
      // Added before the title: children of equal order are drawn in the order they were added, so
      // the plate lies behind the words.
      cell->addChild(plate);
    }
    cell->addChild(title);
  }
  if (QZSprite* focus = QZSprite::create("car-icon-focus")) {
    focus->setPosition(centre);
    focus->setScale(1.08f);
    focus->setVisible(false);
    cell->addChild(focus, 0, kFocusSpriteTag);
  }
  return cell;
}

// plateHeight is carried from cell to cell and a name can only raise it, so plates never get lower
// along the page.
CCMenuItemSprite* HighscoreMenu::addRecordCell(int vehicle, int record, float& plateHeight) {
  const CarInfo& car = carCatalog[vehicle];
  // The festival van's icon while the festival runs.
  std::string icon = car.getIconName();
  if (const std::size_t dot = icon.rfind('.'); dot != std::string::npos) icon.resize(dot);
  CCSprite* normal = QZSprite::create(icon.c_str());
  CCSprite* selected = QZSprite::create(icon.c_str());
  if (!normal || !selected) return nullptr;
  // Made without a target or selector, so a tap on a record cell calls nothing.
  CCMenuItemSprite* cell = CCMenuItemSprite::create(normal, selected);
  // Our vehicle pictures are larger than a grid slot: they are shrunk to
  // fit it so neighbouring cells do not cover each other.
  const CCSize iconSize = cell->getContentSize();
  // The smallest of the limits wins: an icon of 400 by 200 gives 0.51 by width and 0.56 by height,
  // so the scale is 0.51.
  float cellScale = 0.792f;
  if (iconSize.width > 0) cellScale = std::min(cellScale, 204.0f / iconSize.width);
  if (iconSize.height > 0) cellScale = std::min(cellScale, 112.0f / iconSize.height);
  cell->setScale(cellScale);
  cell->setOpacity(200);
  cell->setUserData(reinterpret_cast<void*>(static_cast<intptr_t>(vehicle)));
  const CCSize cellSize = cell->getContentSize();
  const CCPoint centre(cellSize.width * 0.5f, cellSize.height * 0.5f);

  DynamicFont* name = DynamicFont::create(car.displayName.c_str(), 36, kCCTextAlignmentCenter,
                                          kCCVerticalTextAlignmentCenter, CCSize(0, 0), false);
  if (name) {
    // In a cell 300 wide at scale 0.68 the name is measured against 204. One 400 wide would take
    // 270, so its scale becomes 153 / 270, about 0.57.
    float nameScale = 0.675f;
    const float nameWidth = name->getContentSize().width;
    // A long name is shrunk to three quarters of the cell.
    if (nameWidth * 0.675f > cellSize.width * cellScale && nameWidth > 0)
      nameScale = (cellSize.width * cellScale * 0.75f) / (nameWidth * 0.675f);
    name->setScale(nameScale);
    name->setPosition(CCPoint(cellSize.width * 0.5f, cellSize.height * 0.75f));
    const float k = useSystemFont ? 3.3f : 2.4f;
    plateHeight = std::max(plateHeight, name->getContentSize().height * k * nameScale);
  }
  DynamicFont* value = DynamicFont::create(std::to_string(record).c_str(), 40, kCCTextAlignmentCenter,
                                           kCCVerticalTextAlignmentCenter,
                                           CCSize(cellSize.width / 0.75f, cellSize.height), false);
  if (value) {
    value->setPosition(CCPoint(cellSize.width * 0.5f, cellSize.height * 0.3f));
    value->setScale(1.05f);
  }
  if (UIRect* plate = UIRect::create(CCRect(0, 0, 256, plateHeight), ccc4f(0, 0, 0, 0.5f))) {
    plate->setAnchorPoint(CCPoint(0.5f, 0.5f));
    plate->setPosition(centre);
    cell->addChild(plate);
  }
  // The labels are added only now: the plate needs the name's height first, yet must go in before
  // them to lie behind.
  if (name) cell->addChild(name);
  if (value) cell->addChild(value);
  if (QZSprite* focus = QZSprite::create("car-icon-focus")) {
    focus->setPosition(centre);
    focus->setScale(0.54f);
    focus->setVisible(false);
    cell->addChild(focus, 0, kFocusSpriteTag);
  }
  return cell;
}

void HighscoreMenu::fillGrid() {
  // The list holds plain pointers to the cells of the previous page, so it is emptied before new
  // ones come in.
  focusItems.clear();
  focusIndex = 0;
  mFocus = kFocusContent;
  if (!adFreeFlag) hideBanners();

  // The cells in reading order: stages by registry index, vehicles best first.
  std::vector<CCMenuItemSprite*> cells;
  if (page == kHighscoreStages) {
    for (int stage = 0; stage < static_cast<int>(stageInfoList.size()); ++stage)
      if (stageInfoList[stage])
        if (CCMenuItemSprite* cell = addStageCell(stage)) cells.push_back(cell);
  } else if (chosenStage >= 0 && chosenStage < static_cast<int>(stageInfoList.size()) && stageInfoList[chosenStage]) {
    // Filled by catalogue index with no gaps, so records[vehicle] still finds the right value once
    // the order is sorted.
    std::vector<int> records;
    for (int c = 0; c < static_cast<int>(carCatalog.size()); ++c)
      records.push_back(stageInfoList[chosenStage]->getVehicleBest(c));
    float plateHeight = 0;
    for (int vehicle : recordOrder(records))
      if (CCMenuItemSprite* cell = addRecordCell(vehicle, records[vehicle], plateHeight)) cells.push_back(cell);
  }
  const int count = static_cast<int>(cells.size());
  // Cells are placed only when their number is known, since y depends on the row count. A cell
  // that could not be built therefore leaves no hole.
  for (int j = 0; j < count; ++j) {
    cells[j]->setPosition(gridCellPosition(j, count));
    gridMenu->addChild(cells[j]);
    focusItems.push_back(cells[j]);
  }
  contentHeight = gridContentHeight(count);
}

void HighscoreMenu::setTouchEnabled(bool enabled) {
  MainMenuLayer::setTouchEnabled(enabled);
  if (scrollView) scrollView->setTouchEnabled(enabled);
}

void HighscoreMenu::onStageChosen(CCObject* cell) {
  auto* item = dynamic_cast<CCNode*>(cell);
  if (!item || !scrollView) return;
  playMenuClick();
  page = kHighscoreRecords;
  chosenStage = static_cast<int>(reinterpret_cast<intptr_t>(item->getUserData()));
  // Read before rebuild replaces the list; buildPage uses it when the stages page comes back.
  savedOffset = scrollView->getContentOffset().y;
  restoreOffset = true;
  rebuild();
}

void HighscoreMenu::onBack(CCObject*) { keyBackClicked(); }

void HighscoreMenu::keyBackClicked() {
  if (!mTransitionDone) return;
  playMenuClick();
  // From the records, back only returns to the stages; from the stages it leaves the screen.
  if (page == kHighscoreRecords) {
    page = kHighscoreStages;
    rebuild();
    return;
  }
  // Keys go off before the switch, so another back key during the fade does not start a second
  // one.
  setKeypadEnabled(false);
  // The achievements screen is where the records are opened from; while it
  // cannot be built the main tabs are.
  if (AchievementMenu* achievements = AchievementMenu::create()) {
    CCScene* scene = CCScene::create();
    scene->addChild(achievements);
    switchScene(CCTransitionFade::create(kMenuFadeSeconds, scene));
    return;
  }
  returnToMainMenu();
}

void HighscoreMenu::updateMenu(float) {
  if (mRequestedMenu == kMenuRequestLanguage) {
    // Cleared before the switch, or the next frame would act on the same request again.
    mRequestedMenu = kMenuRequestNone;
    if (CCScene* scene = LanguageMenu::scene(4)) switchScene(CCTransitionFade::create(kMenuFadeSeconds, scene));
    return;
  }
  if (!keyboardPresent || focusItems.empty()) return;
  // Every cell is reset and then the focused one is marked, so code that moves the focus never has
  // to unmark the old cell.
  for (CCMenuItemSprite* cell : focusItems) {
    cell->setColor(ccc3(255, 255, 255));
    if (CCSprite* focus = focusSpriteOf(cell)) focus->setVisible(false);
  }
  if (mFocus == kFocusContent && focusIndex >= 0 && focusIndex < static_cast<int>(focusItems.size())) {
    focusItems[focusIndex]->setColor(ccc3(172, 172, 172));
    if (CCSprite* focus = focusSpriteOf(focusItems[focusIndex])) focus->setVisible(true);
  }
}

CCPoint HighscoreMenu::focusOffset() const {
  const float viewHeight = scrollView ? scrollView->getViewSize().height : 0;
  const float content = gridMenu ? gridMenu->getContentSize().height : 0;
  // Rows 0 to 2 keep the list at its top, and each later row moves it by 160: cell 10 is in row 3,
  // which gives one step.
  return CCPoint(0, viewHeight - content + std::max(focusIndex / kColumns - 2, 0) * 160.0f);
}

void HighscoreMenu::updateContentNavigation() {
  const int count = static_cast<int>(focusItems.size());
  bool moved = false;
  const std::pair<int, int> steps[] = {{kInputUp, -kColumns}, {kInputDown, kColumns}, {kInputGas, 1}, {kInputBrake, -1}};
  for (const auto& [action, step] : steps) {
    if (!consumeNavKey(action)) continue;
    moved = true;
    focusIndex += step;
    if (focusIndex < 0) {
      // A step above the grid rests on cell 0 and passes the focus to the settings button if there
      // is one.
      focusIndex = 0;
      if (mSettingsButton) mFocus = kFocusSettings;
    } else if (focusIndex >= count) {
      // A step past the end rests on the first cell of the last row: 7 cells leave a remainder of
      // 1 and give 6, while 6 cells leave 0 and give 3. The max keeps an empty grid at 0.
      const int remainder = count % kColumns;
      focusIndex = std::max(0, count - (remainder ? remainder : kColumns));
      mFocus = kFocusShopTab;
    }
  }
  // onStageChosen ends in rebuild, so after it scrollView, focusItems and focusIndex belong to the
  // records page, while count is still that of the stages.
  if (consumeNavKey(kInputSelect) && page == kHighscoreStages && focusIndex >= 0 && focusIndex < count)
    onStageChosen(focusItems[focusIndex]);
  if (moved && scrollView) scrollView->setContentOffset(focusOffset(), true);
}
