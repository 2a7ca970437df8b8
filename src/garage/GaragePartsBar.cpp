/*
 * Builds a row of three picture tabs and turns a choice into saved state, a new look and a call to
 * the delegate. Menu presses and activatePosition both end in selectTab, which records the tab,
 * repaints the row and then reports. Tab indices and drawn positions are separate numberings: 1 is
 * the body as a tab but the engines as a position. Badges change only when a refresh method is
 * called, and init has to succeed before the tabs are highlighted or focused.
 */
#include "garage/GaragePartsBar.h"

#include <string>

#include "foundation/AssetVariant.h"
#include "foundation/MenuItemButton.h"
#include "foundation/QZSprite.h"
#include "foundation/SaveStore.h"
#include "garage/GaragePartLibrary.h"

using namespace cocos2d;

namespace {
constexpr float kBadgeScale = 1.25f;
constexpr float kFocusFrameScale = 0.5f;

// A sprite of a frame of the loaded sheet; null when the sheet lacks it.
CCSprite* sheetSprite(const char* frameName) {
  CCSpriteFrame* frame = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frameName);
  return frame ? CCSprite::createWithSpriteFrame(frame) : nullptr;
}

// The tab's picture, kept under its icon, badge and focus frame.
void showTabFrame(MenuItemButton* button, const char* frameName) {
  button->setImage(sheetSprite(frameName));
  // highlightTab swaps the picture after the icon and badge exist, so each new one is pushed to
  // order -1, below children added at the default order 0.
  if (button->image) button->reorderChild(button->image, -1);
}

// Stops at the first hit and gives false for an empty list. Entries are dereferenced unchecked, so
// the list must hold no null.
template <class Record>
bool anyUpgradable(const std::vector<Record*>& records) {
  for (const Record* record : records)
    if (record->canUpgrade()) return true;
  return false;
}
}  // namespace

GaragePartsBar* GaragePartsBar::create() {
  auto* bar = new GaragePartsBar();
  if (!bar->init()) {
    delete bar;
    return nullptr;
  }
  bar->autorelease();
  return bar;
}

bool GaragePartsBar::init() {
  if (!CCNode::init()) return false;
  menu = CCMenu::create();
  menu->setPosition(CCPointZero);
  // The sheet has to be in the frame cache before buildTab runs, because sheetSprite only looks
  // frames up there.
  CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(resolvePlistFile(kSheet, ".plist").c_str());
  tiresButton = buildTab(kTiresPosition, "icon-tab-tires.png", menu_selector(GaragePartsBar::selectTires));
  enginesButton = buildTab(kEnginesPosition, "icon-tab-engines.png", menu_selector(GaragePartsBar::selectEngines));
  bodyButton = buildTab(kBodyPosition, "icon-tab-body.png", menu_selector(GaragePartsBar::selectBody));
  addChild(menu);
  const CCSize tab = tiresButton->getContentSize();
  // With tabs 100 wide this is 3 * 100 + 2 * 20 = 340, which is also the right edge of the last
  // tab: centre 50 + 2 * 120 = 290, plus 50.
  size = CCSize(3 * tab.width + 2 * kTabGap, tab.height);
  for (MenuItemButton* button : {tiresButton, enginesButton, bodyButton})
    if (button->focusIcon) button->focusIcon->setScale(kFocusFrameScale);
  return true;
}

MenuItemButton* GaragePartsBar::buildTab(int position, const char* iconFrame, SEL_MenuHandler handler) {
  MenuItemButton* button = MenuItemButton::create("", this, handler);
  showTabFrame(button, kUnselectedFrame);
  const CCSize tab = button->getContentSize();
  button->setPosition(CCPoint(tab.width * 0.5f + position * (tab.width + kTabGap), tab.height * 0.5f));
  button->setIcon("icon_bg_focus", false);
  if (CCSprite* icon = sheetSprite(iconFrame)) {
    icon->setPosition(CCPoint(tab.width * 0.5f, tab.height * 0.5f));
    button->addChild(icon);
  }
  if (QZSprite* badge = QZSprite::create("garage/upgrade_arrow")) {
    badge->setScale(kBadgeScale);
    badge->setTag(kBadgeTag);
    badge->setVisible(false);
    const float badgeWidth = badge->normalContentSize().width;
    // Subtracting half the scaled width puts the badge's right edge on the tab's: a 40-wide arrow
    // covers 50, so its centre stands 25 inside.
    badge->setPosition(CCPoint(tab.width - kBadgeScale * badgeWidth * 0.5f, tab.height * 0.3f));
    button->addChild(badge);
  }
  menu->addChild(button);
  return button;
}

void GaragePartsBar::selectTab(int index) {
  // Pressing the current tab again saves and repaints nothing, yet the delegate below is still
  // told.
  if (selectedTab != index) {
    previousTab = selectedTab;
    selectedTab = index;
    SaveStore::setInt(kSelectedTabKey, index);
    highlightTab(index);
  }
  if (!delegate) return;
  switch (index) {
    case kTiresTab: delegate->onTiresTab(); break;
    case kBodyTab: delegate->onBodyTab(); break;
    default: delegate->onEnginesTab(); break;
  }
}

void GaragePartsBar::highlightTab(int index) {
  // An index that matches no tab highlights the tyres. Only looks change here; selectedTab and the
  // saved value are left alone.
  MenuItemButton* selected = index == kEnginesTab ? enginesButton : index == kBodyTab ? bodyButton : tiresButton;
  for (MenuItemButton* button : {tiresButton, enginesButton, bodyButton}) {
    const bool on = button == selected;
    button->setScale(on ? kSelectedScale : 1.0f);
    showTabFrame(button, on ? kSelectedFrame : kUnselectedFrame);
  }
}

CCNode* GaragePartsBar::badgeOf(MenuItemButton* button) const {
  return button ? button->getChildByTag(kBadgeTag) : nullptr;
}

void GaragePartsBar::refreshUpgradeBadges() {
  GaragePartLibrary* library = GaragePartLibrary::getInstance();
  if (CCNode* badge = badgeOf(tiresButton)) badge->setVisible(anyUpgradable(library->getTireList()));
  if (CCNode* badge = badgeOf(enginesButton)) badge->setVisible(anyUpgradable(library->getEngineList()));
}

void GaragePartsBar::refreshBodyBadge(const LibChassis* record) {
  if (CCNode* badge = badgeOf(bodyButton)) badge->setVisible(record && record->canUpgrade());
}

MenuItemButton* GaragePartsBar::buttonAtPosition(int position) const {
  switch (position) {
    case kTiresPosition: return tiresButton;
    case kEnginesPosition: return enginesButton;
    case kBodyPosition: return bodyButton;
    default: return nullptr;
  }
}

void GaragePartsBar::setFocus(int position) {
  // Every position in the loop has a button, so no null check is needed; a value outside the range
  // matches none and clears all three.
  for (int k = kTiresPosition; k <= kBodyPosition; ++k) buttonAtPosition(k)->setFocusVisible(k == position);
}

void GaragePartsBar::activatePosition(int position) {
  if (position == kTiresPosition) {
    selectTires();
  } else if (position == kEnginesPosition) {
    selectEngines();
  } else {
    selectBody();
  }
}
