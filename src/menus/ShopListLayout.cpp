// The shop's list: the scroll view with the chest row, the pack rows, the gem
// and coin grids and their headers, laid out from the bottom up; the BACK
// button and the no-ads notice under it; scrolling to a section; and the
// keyboard and gamepad grid over the list.
#include <algorithm>
#include <cmath>

#include "foundation/DeviceFamily.h"
#include "foundation/DynamicFont.h"
#include "foundation/HostServices.h"
#include "foundation/Localization.h"
#include "foundation/QZSprite.h"
#include "foundation/ScrollViewEx.h"
#include "foundation/TextButton.h"
#include "gameplay/GameController.h"
#include "menus/CardFan.h"
#include "menus/IapCatalog.h"
#include "menus/InAppBundleMenuButton.h"
#include "menus/InAppPurchaseMenu.h"
#include "menus/MenuListSupport.h"
#include "menus/ShopButtons.h"

using namespace cocos2d;

namespace {

constexpr float kOriginX = -220.0f;
constexpr float kOriginY = -50.0f;
constexpr float kCellX = 220.0f;
constexpr float kCellY = -155.0f;
constexpr int kColumns = 3;
constexpr float kRowPitch = 335.0f;
constexpr float kTileScale = 0.8f;
// The list's coordinates put x = 0 in the middle of the view, while the
// scroll view's content starts at its left edge.
constexpr float kListCentreX = 500.0f;
// Tiles hang below their top edge, the price plates lower still: the whole
// list is lifted so that the chest row's plates clear the view's bottom.
constexpr float kContentLift = 270.0f;
constexpr float kContentExtraHeight = 30.0f;

template <typename Node>
void removeNode(Node*& node, bool cleanup) {
  if (node) node->removeFromParentAndCleanup(cleanup);
  node = nullptr;
}

}  // namespace

float InAppPurchaseMenu::layoutYOffset() const {
  const float s = mTabBar ? mTabBar->getScale() : 1.0f;
  return -(1.0f - (s - 0.8f) / 0.2f) * 57.0f;
}

void InAppPurchaseMenu::buildLayout() {
  // Every record lets go of the buttons about to be destroyed.
  for (InAppItem* item : products)
    if (item) item->priceSetter = nullptr;
  for (InAppBundleItem* item : {garagePackItem, offerItem})
    if (item) item->priceSetter = nullptr;
  grid.clear();
  removeNode(contentMenu, true);
  removeNode(scrollView, true);
  removeNode(backMenu, false);
  mShopTab = nullptr;
  if (mExtraTitleItem) {
    mExtraTitleItem->removeFromParentAndCleanup(true);
    mExtraTitleItem = nullptr;
  }
  removeNode(noAdsBadge, true);
  removeNode(noAdsIcon, true);
  removeNode(noAdsLabel, true);

  const CCSize win = CCDirector::sharedDirector()->getWinSize();
  const float s = mTabBar->getScale() > 0 ? mTabBar->getScale() : 1.0f;
  const float listHeight = 0.7f / s * win.height - 10;
  if ((scrollView = ScrollViewEx::create(CCSize(1000, win.height), false))) {
    mTabBar->addChild(scrollView);
    scrollView->setDirection(extension::kCCScrollViewDirectionVertical);
    scrollView->setViewSize(CCSize(1000, listHeight + 64 / s));
    scrollView->setPosition(CCPoint(0, 32 / s));
    scrollView->setAnchorPoint(CCPoint(0.5f, 0.5f));
    scrollView->scrollbarVisible = false;
  }
  const CCPoint p(-250, -listHeight * 0.5f);

  backMenu = CCMenu::create();
  backMenu->setPosition(CCPoint(0, 0));
  backMenu->setAnchorPoint(CCPoint(0, 0));
  contentMenu = CCMenu::create();
  contentMenu->setPosition(CCPoint(0, 0));
  contentMenu->setAnchorPoint(CCPoint(0, 0));
  if (!scrollView) mTabBar->addChild(contentMenu);

  MenuItemButton* back = createTextButton("button-bg-left", nullptr, Localization::translate("BACK"), this,
                                          menu_selector(InAppPurchaseMenu::onBack), 1.0f, kTextButtonCentre, 10, false,
                                          1.0f, 1.0f, 40);
  if (back) {
    back->setIcon("button-bg_focus", false);
    if (back->focusIcon) back->focusIcon->setScale(0.9f);
    back->setAnchorPoint(CCPoint(0.5f, 1.0f));
    back->setPosition(CCPoint(p.x, p.y - 7));
    back->setScale(0.8f);
    backMenu->addChild(back);
  }
  mShopTab = back;
  mShopTabTarget = this;
  mShopTabAction = menu_selector(InAppPurchaseMenu::onBack);

  createLikeButton();

  if (getDeviceFamily() != kDeviceFamilyConsole) {
    const float backWidth = back ? back->getContentSize().width : 0;
    if ((noAdsBadge = QZSprite::create("shop/no_ads_base"))) {
      noAdsBadge->setAnchorPoint(CCPoint(0, 1));
      noAdsBadge->setScale(1.3f);
      noAdsBadge->setPosition(CCPoint(p.x + backWidth * 0.5f + 10, p.y - 5));
      mTabBar->addChild(noAdsBadge);
    }
    const float badgeX = noAdsBadge ? noAdsBadge->getPositionX() : p.x + backWidth * 0.5f + 10;
    const CCSize badge = noAdsBadge ? static_cast<QZSprite*>(noAdsBadge)->normalContentSize() : CCSize(0, 0);
    if ((noAdsIcon = QZSprite::create("shop/no_ads_icon"))) {
      noAdsIcon->setAnchorPoint(CCPoint(0, 1));
      noAdsIcon->setScale(0.5f);
      noAdsIcon->setPosition(CCPoint(badgeX + badge.width + 50, p.y));
      mTabBar->addChild(noAdsIcon);
    }
    // One line on the plate in every language; a longer translation is drawn
    // smaller rather than run under the icon.
    noAdsLabel = DynamicFont::create(Localization::translate("Coins & Gems remove banner ads!"), 44,
                                     kCCTextAlignmentRight, kCCVerticalTextAlignmentCenter, CCSize(0, 0), false);
    if (noAdsLabel) {
      noAdsLabel->setAnchorPoint(CCPoint(0, 0.5f));
      noAdsLabel->setScale(0.5f);
      noAdsLabel->setPosition(CCPoint(badgeX + 10, p.y - 5 - badge.height * 1.3f * 0.5f));
      const float end = noAdsIcon ? noAdsIcon->getPositionX() - 8 : badgeX + badge.width * 1.3f - 10;
      const float room = end - noAdsLabel->getPositionX();
      const float width = noAdsLabel->getContentSize().width * noAdsLabel->getScaleX();
      if (room > 0 && width > room) noAdsLabel->CCNode::setScale(noAdsLabel->getScaleX() * room / width);
      mTabBar->addChild(noAdsLabel);
    }
  }

  buildProductList();

  mTabBar->addChild(backMenu);
  if (scrollView) {
    scrollView->setContainer(contentMenu);
    // Taps reach the list's buttons through the view only, so a drag never
    // presses one and a button scrolled out of sight never takes a touch.
    scrollView->tapTarget = contentMenu;
  }
  mTabBar->setPosition(CCPoint(win.width * 0.5f, win.height * 0.5f + 10));
  // The new menus follow the screen's current touch state.
  setListTouchEnabled(isTouchEnabled());
  if (!grid.empty() && scrollView) scrollToSection(section, false);
}

void InAppPurchaseMenu::buildProductList() {
  hideBanners();
  grid.clear();
  const float yOffset = layoutYOffset();
  float cursor = -105;
  int layoutColumn = 0;
  int gridRow = 0;
  int gridColumn = 0;
  const auto placeTop = [&](CCNode* node, float x) {
    node->setAnchorPoint(CCPoint(0.5f, 1.0f));
    node->setPosition(CCPoint(kListCentreX + x, kContentLift + kOriginY + yOffset - cursor));
    contentMenu->addChild(node);
  };
  const auto header = [&](const char* title, bool hidden) {
    InAppSeparator* bar = InAppSeparator::create(Localization::translate(title));
    bar->setScale(0.9f);
    bar->setAnchorPoint(CCPoint(0.5f, 1.0f));
    bar->setPosition(CCPoint(kListCentreX, kContentLift + kOriginY + yOffset - cursor - 80 - 120));
    bar->setVisible(!hidden);
    contentMenu->addChild(bar);
    cursor -= 80;
  };
  const auto packRow = [&](InAppBundleItem* item, bool bundleLayout) {
    InAppBundleMenuButton* button =
        InAppBundleMenuButton::create(item, getProductPrice(item->productId.c_str()).c_str(), bundleLayout);
    placeTop(button, 0);
    item->priceSetter = button;
    for (int column = 0; column < kColumns; ++column) grid[{gridRow, column}] = button;
    ++gridRow;
  };

  // The chests, spaced wider when no garage pack sits above them.
  const float k = garagePackItem ? 1.1f : 1.3f;
  for (ChestItem* chest : chestItems) {
    InAppMenuButton* button = createChestOfferButton(chest, kTileScale);
    placeTop(button, layoutColumn * kCellX + kOriginX);
    grid[{0, gridColumn}] = button;
    ++gridColumn;
    if (++layoutColumn == kColumns) {
      layoutColumn = 0;
      cursor += k * kCellY - 125;
    }
  }
  gridRow = 1;
  gridColumn = 0;

  if (garagePackItem) {
    cursor += 100;
    packRow(garagePackItem, false);
    cursor += kCellY - 65;
  }
  header("GET PARTS", garagePackItem != nullptr);

  int placed = 0;
  for (auto record = products.rbegin(); record != products.rend(); ++record) {
    InAppItem* item = *record;
    const std::string icon = "shop/" + item->icon;
    InAppMenuButton* button = InAppMenuButton::create(
        getProductPrice(item->productId.c_str()).c_str(), item->amountText.c_str(), icon.c_str(), item->bestOffer,
        item->mostPopular, item, menu_selector(InAppItem::purchase), item->specialOffer, 44);
    button->setScale(kTileScale);
    item->priceSetter = button;
    if (!storeGrantsProduct(item->productId)) {
      // Listed as the settings ask, but greyed: buying it would grant nothing.
      button->dimImageWhenDisabled = true;
      button->setEnabled(false);
      for (CCNode* part : {static_cast<CCNode*>(button->productIcon), static_cast<CCNode*>(button->amountLabel),
                           static_cast<CCNode*>(button->priceLabel)}) {
        if (auto* font = dynamic_cast<DynamicFont*>(part)) font->setColor(MenuItemButton::kDisabledCaption);
        else if (auto* sprite = dynamic_cast<CCSprite*>(part)) sprite->setColor(MenuItemButton::kDisabledCaption);
      }
    }
    placeTop(button, layoutColumn * kCellX + kOriginX);
    grid[{gridRow, gridColumn}] = button;
    if (++layoutColumn == kColumns) {
      layoutColumn = 0;
      cursor += kCellY - 125;
    }
    if (++gridColumn == kColumns) {
      ++gridRow;
      gridColumn = 0;
    }
    ++placed;
    if (placed == 6) header("GEMS", false);
    if (placed == 12) {
      header("COINS", false);
      if (offerItem) {
        cursor += 130;
        packRow(offerItem, true);
        cursor += kCellY - 50;
      }
    }
  }

  focusColumn = 0;
  rowCount = gridRow;
  focusRow = rowCount - 1;
  contentMenu->setContentSize(CCSize(800, std::fabs(cursor) + kOriginY + 38 + kContentExtraHeight));
  refreshPrices();
}

void InAppPurchaseMenu::scrollToSection(int shopSection, bool animated) {
  if (!scrollView || !contentMenu) return;
  const float viewHeight = scrollView->getViewSize().height;
  const float contentHeight = contentMenu->getContentSize().height;
  const auto scrollTo = [&](float y) { scrollView->setContentOffset(CCPoint(0, std::min(y, 0.0f)), animated, -1.0f); };
  if (shopSection < 1) {
    // Coins while an offer runs: the offer just above the coins header.
    scrollTo(viewHeight - contentHeight + (offerItem && shopSection == 0 ? 215.0f : 0.0f));
    if (keyboardPresent && shopSection == kShopSectionCoins) focusRow = rowCount - 2;
  } else if (shopSection == kShopSectionGems) {
    // Measured from the list's unlifted bottom.
    const float y = std::min(viewHeight - (garagePackNumber() > 0 ? 785.0f : 650.0f), 0.0f) - kContentLift;
    scrollView->setContentOffset(CCPoint(0, y), animated, -1.0f);
    if (keyboardPresent) focusRow = rowCount - 4;
  } else if (shopSection == kShopSectionParts) {
    // The chests are at the bottom, where the list starts.
    if (keyboardPresent) focusRow = 0;
  }
}

void InAppPurchaseMenu::updateContentNavigation() {
  const bool onPack = dynamic_cast<InAppBundleMenuButton*>(gridButton(focusRow, focusColumn)) != nullptr;
  const bool up = consumeNavKey(kInputUp);
  const bool down = consumeNavKey(kInputDown);
  const bool right = consumeNavKey(kInputGas);
  const bool left = consumeNavKey(kInputBrake);
  if (up) ++focusRow;
  if (down) --focusRow;
  // A pack fills its row: sideways moves go to the row below or above.
  if (right) {
    if (onPack) --focusRow;
    else ++focusColumn;
  }
  if (left) {
    if (onPack) ++focusRow;
    else --focusColumn;
  }
  if (up || down || left || right) mFocus = kFocusContent;

  // Reading order: off the left end to the row above, off the right end to the row below.
  if (focusColumn < 0) {
    ++focusRow;
    focusColumn = kColumns - 1;
  } else if (focusColumn > kColumns - 1) {
    --focusRow;
    focusColumn = 0;
  }
  const int top = rowCount - 1;
  if (focusRow > top) {
    focusRow = top;
    focusColumn = 0;
    if (mVideoButton && mVideoButton->getOpacity() > 0.05f) {
      mFocus = kFocusVideo;
    } else if (mSettingsButton) {
      mFocus = kFocusSettings;
    }
  }
  if (focusRow < 0) {
    focusRow = 0;
    focusColumn = 0;
    mFocus = kFocusShopTab;
  }
  if (consumeNavKey(kInputSelect))
    if (CCMenuItem* button = gridButton(focusRow, focusColumn)) button->activate();
  if ((up || down || left || right) && scrollView && rowCount > 2) {
    const float viewHeight = scrollView->getViewSize().height;
    const float contentHeight = contentMenu ? contentMenu->getContentSize().height : 0;
    scrollView->setContentOffset(
        CCPoint(0, std::min((top - focusRow) * kRowPitch + viewHeight - contentHeight, 0.0f)), true, -1.0f);
  }
}
