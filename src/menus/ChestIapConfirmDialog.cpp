/*
 * Shows a chest's contents in a box and reports the player's choice back to the caller. create
 * stores the two targets and their actions, and initWithChest lays out the cards from cardEntries,
 * the cost text and the two buttons. Taps reach the button handlers through the menu, key presses
 * through updateNavigation, and both routes end in finish, which runs the chosen action and then
 * removes the dialog.
 */
#include "menus/ChestIapConfirmDialog.h"

#include <algorithm>

#include "foundation/DynamicFont.h"
#include "foundation/GameState.h"
#include "foundation/Localization.h"
#include "foundation/MenuItemButton.h"
#include "foundation/NumberFormat.h"
#include "foundation/QZSprite.h"
#include "foundation/TextButton.h"
#include "foundation/TranslatedFormat.h"
#include "foundation/ValueDisplays.h"
#include "gameplay/GameController.h"
#include "menus/CardFan.h"
#include "menus/ChestContents.h"
#include "menus/InAppPurchaseMenu.h"
#include "menus/MenuListSupport.h"
#include "menus/ShopItems.h"

using namespace cocos2d;

namespace {

const char* kindText(int kind) {
  switch (kind) {
    case kCardRandom: return "random part";
    case kCardEpic: return "epic part";
    case kCardRare: return "rare part";
    case kCardLegendary: return "legendary part";
    default: return "common part";
  }
}


}  // namespace

ChestIapConfirmDialog* ChestIapConfirmDialog::create(ChestItem* chest, CCObject* confirmTarget,
                                                     SEL_CallFuncO confirmAction, CCObject* cancelTarget,
                                                     bool enoughGems) {
  auto* dialog = new ChestIapConfirmDialog();
  dialog->confirmTarget = confirmTarget;
  dialog->confirmAction = confirmAction;
  dialog->cancelTarget = cancelTarget;
  // This member belongs to InAppPurchaseMenu, so cancelTarget has to be one: finish calls it on
  // that object through a cast selector, with no check of its type.
  dialog->cancelAction = callfuncO_selector(InAppPurchaseMenu::onChestDialogCancelled);
  if (!chest || !dialog->initWithChest(chest, enoughGems)) {
    delete dialog;
    return nullptr;
  }
  dialog->autorelease();
  return dialog;
}

ChestIapConfirmDialog::~ChestIapConfirmDialog() = default;

// Tier 3 gives five entries: one legendary, one epic, one rare, four random and one common. A tier
// outside the table has zero counts and gives none.
std::vector<ChestIapConfirmDialog::CardEntry> ChestIapConfirmDialog::cardEntries(int chestTier) {
  const ChestCardCounts counts = chestCardCounts(chestTier);
  std::vector<CardEntry> entries;
  for (int column : {kChestColumnLegendary, kChestColumnEpic, kChestColumnRare, kChestColumnRandom,
                     kChestColumnCommon}) {
    const int count = counts[static_cast<std::size_t>(column)];
    if (count != 0) entries.push_back({cardKindForChestColumn(column), count});
  }
  return entries;
}

namespace {
// The box art's frame, in its pixels: text stays inside it.
constexpr float kFrameInset = 24;
}  // namespace

bool ChestIapConfirmDialog::initWithChest(ChestItem* shownChest, bool enoughGems) {
  if (!CCLayer::init()) return false;
  chest = shownChest;
  setAnchorPoint(CCPoint(0, 0));
  addChild(UIFullScreenRect::create(ccColor4F{0, 0, 0, 0.5f}));

  background = QZSprite::create("MessageBoxBackground");
  if (!background) return false;
  background->setScale(0.7f);
  addChild(background);
  const float r = background->resolutionFactor;
  // The box's children are placed in the pixels of the art it loaded.
  const float h = background->hdLoaded ? 2.0f : 1.0f;
  const CCSize box = background->getContentSize();
  const float bw = box.width;
  const float bh = box.height;

  const std::string title = formatTranslated("BUY PART %s? ", {chest->title});
  if ((titleLabel = DynamicFont::create(title.c_str(), 50, kCCTextAlignmentCenter, kCCVerticalTextAlignmentCenter,
                                        CCSize(0, 0), false))) {
    titleLabel->setScale(h * 0.6f);
    titleLabel->setAnchorPoint(CCPoint(0.5f, 0.5f));
    titleLabel->setPosition(CCPoint(bw * 0.5f, bh - h * 39));
    background->addChild(titleLabel);
  }
  background->setPosition(CCPoint(0, -8));

  const std::vector<CardEntry> entries = cardEntries(chest->tier);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const int c = static_cast<int>(i % 2);
    const int k = static_cast<int>(i / 2);
    CCNode* card = createSmallCard(entries[i].kind);
    const float ch = card->getContentSize().height;
    const float x = bw * r * h * 0.5f * c + h * 10;
    // Each row lies lower by a gap of 10 and the card's drawn height. With h and r at 1, a box 400
    // high and cards 100 high, row 0 is centred at 305 and row 1 at 255.
    const float y = (bh - h * 65) * r * h - (k + 1) * h * 10 - k * ch * 0.4f * h - ch * 0.4f * h * 0.5f;
    card->setScale(h * 0.4f);
    card->setAnchorPoint(CCPoint(0, 0.5f));
    card->setPosition(CCPoint(x, y));
    background->addChild(card);
    cards.push_back(card);

    const std::string text =
        formatToStaticBuffer("%d x %s", entries[i].count, Localization::translate(kindText(entries[i].kind)));
    DynamicFont* label = DynamicFont::create(text.c_str(), 40, kCCTextAlignmentLeft, kCCVerticalTextAlignmentCenter,
                                             CCSize(0, 0), false);
    // The card stays without its text, so cards and cardLabels can differ in length and an index
    // into one need not fit the other.
    if (!label) continue;
    label->setScale(h * 0.6f);
    label->setAnchorPoint(CCPoint(0, 0.5f));
    // Past the card also where the card art is wider than the row expects.
    const float cardWidth = card->getContentSize().width * card->getScaleX();
    label->setPosition(CCPoint(x + std::max(h * 55, cardWidth + h * 10), y));
    // A long kind text (or translation) stays inside its half of the box,
    // and in the right half inside the box's frame.
    const float columnEnd = std::min(x + bw * 0.5f - h * 10, bw - h * kFrameInset);
    const float room = columnEnd - label->getPositionX();
    const float width = label->getContentSize().width * label->getScaleX();
    // In a box 500 wide with h and r at 1, the left column ends at 250 and the right one at 476. A
    // label starting at 65 has 185 of room; drawn 222 wide, it goes from scale 0.6 to 0.5.
    if (room > 0 && width > room) label->CCNode::setScale(label->getScaleX() * room / width);
    // The fifth entry opens the third row; the shortage form dims its text but not its card. In
    // the present table tier 3 alone has that many kinds.
    if (!enoughGems && i == 4) label->setOpacity(kFaintOpacity);
    background->addChild(label);
    cardLabels.push_back(label);
  }

  std::string caption;
  if (!enoughGems) {
    // Relies on the caller's enoughGems: at a price of 500 and 120 gems owned the text names 380
    // more, but nothing here compares the two again.
    const std::string cost = formatTranslated("Cost: %s gems You need %s more gems",
                                              {formatGrouped(chest->gemPrice), formatGrouped(chest->gemPrice - totalGems)});
    if ((costLabel = DynamicFont::create(cost.c_str(), 40, kCCTextAlignmentCenter, kCCVerticalTextAlignmentCenter,
                                         CCSize(bw / h, bh / h), false))) {
      costLabel->setScale(h * 0.5f);
      costLabel->setAnchorPoint(CCPoint(0.5f, 0.5f));
      costLabel->setPosition(CCPoint(bw * 0.5f, bh * 0.5f - 60));
      background->addChild(costLabel);
    }
    caption = Localization::translate("GET GEMS");
  } else {
    caption = std::to_string(chest->gemPrice);
  }

  // Both forms share this button and its handler. The caption alone changes, so the caller has to
  // pass a confirmAction that suits enoughGems.
  buyButton = createTextButton("button-bg", "diamond", caption.c_str(), this,
                               menu_selector(ChestIapConfirmDialog::onBuyButton), 1.0f, 18, 17, false, 0.9f, 1.0f, 40);
  if (!buyButton) return false;
  buyButton->setIcon("button-bg_focus", false);
  buyButton->setScale(h * 0.8f);
  buyButton->setAnchorPoint(CCPoint(0.5f, 0));
  buyButton->setPosition(CCPoint(bw * 0.5f, h * 23));

  exitButton = MenuItemButton::create("button-exit", this, menu_selector(ChestIapConfirmDialog::onCloseButton));
  exitButton->setScale(h * 0.5f);
  exitButton->setAnchorPoint(CCPoint(0.5f, 0.5f));
  exitButton->setIcon("button-exit_focus", false);
  exitButton->setPosition(CCPoint(bw - h * 22, bh - h * 22));

  menu = CCMenu::create(buyButton, exitButton, nullptr);
  // CCMenu starts out at the centre of the window; at zero the buttons' positions count from the
  // box's corner.
  menu->setPosition(CCPoint(0, 0));
  background->addChild(menu);

  // Pops in.
  setScale(0.9f);
  runAction(CCEaseElasticOut::create(CCScaleTo::create(0.5f, 1.0f)));
  return true;
}

// The action runs before the dialog is removed, so the target can still read its fields. Where the
// action removed it already, the second removal finds no parent and does nothing.
void ChestIapConfirmDialog::finish(CCObject* target, SEL_CallFuncO action) {
  // The shop's operation may drop its last reference to this dialog.
  retain();
  if (target && action) (target->*action)(this);
  removeFromParentAndCleanup(true);
  release();
}

void ChestIapConfirmDialog::onBuyButton(CCObject*) { finish(confirmTarget, confirmAction); }

void ChestIapConfirmDialog::onCloseButton(CCObject*) { finish(cancelTarget, cancelAction); }

void ChestIapConfirmDialog::updateNavigation() {
  if (consumeNavKey(kInputDown)) focusedButton = kFocusBuy;
  if (consumeNavKey(kInputUp)) focusedButton = kFocusClose;
  if (exitButton) exitButton->setFocusVisible(focusedButton == kFocusClose);
  if (buyButton) buyButton->setFocusVisible(focusedButton == kFocusBuy);
  if (consumeNavKey(kInputSelect)) {
    if (focusedButton == kFocusClose) {
      onCloseButton(exitButton);
    } else {
      onBuyButton(buyButton);
    }
    // finish may have destroyed the dialog, so no field may be read after it; the Back key is left
    // unread in this call.
    return;
  }
  if (consumeNavKey(kInputBack)) onCloseButton(nullptr);
}
