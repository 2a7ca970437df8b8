/*
 * Lays out the panel of the booster purchase and keeps its amount, price and buttons in step with
 * the stored booster count and the gems in hand. After a change of amount, refresh() rewrites the
 * panel from amount and that count, and showNotEnoughGems() is laid on top when the price exceeds
 * the gems. The buy button's current handler is kept in buyHandler, so a touch and the select key
 * do the same thing. Outcomes go to the delegate, and holdWhileReporting() comes before each such
 * call because the receiver may remove the dialog. updateNavigation() has to be called every frame
 * for keys and focus frames to work.
 */
#include "menus/NitroConfirmDialog.h"

#include <algorithm>
#include <string>

#include "foundation/BoosterStock.h"
#include "foundation/DynamicFont.h"
#include "foundation/GameState.h"
#include "foundation/HostServices.h"
#include "foundation/Localization.h"
#include "foundation/MenuItemButton.h"
#include "foundation/QZSprite.h"
#include "foundation/RemoteTunables.h"
#include "foundation/SaveData.h"
#include "foundation/SaveStore.h"
#include "foundation/StartupTables.h"
#include "foundation/TextButton.h"
#include "foundation/ValueDisplays.h"
#include "gameplay/GameController.h"
#include "gameplay/GameLayer.h"
#include "menus/FormatString.h"
#include "menus/MainMenuLayer.h"
#include "menus/ShopButtons.h"

using namespace cocos2d;

namespace {

// Used both to place the panel in init() and to find its centre in onEnter(); the two must agree
// or the fit to the window comes out wrong.
constexpr float kPanelOffsetY = -8.0f;
constexpr float kWindowMargin = 4.0f;
constexpr float kCloseGap = 6.0f;  // between the description and the close button
constexpr float kCaptionInset = 8.0f;  // between the buy caption and the gem or the button's end

// The keys are readable text themselves, which lets formatted() fall back to the key when a
// translation cannot be used.
constexpr const char* kDescriptionKey = "BOOSTER WILL POWER YOUR CAR TO DRIVE SOME EXTRA METERS";
constexpr const char* kMaximumKey = "MAXIMUM ALLOWED AMOUNT OF BOOSTER IS %d";
constexpr const char* kMissingGemsKey = "NOT ENOUGH GEMS. BUY MISSING %d GEMS?";

// Reading a key also clears it, so one press moves the focus or fires a button once and is not
// seen again on the next frame.
bool consume(int action) {
  const bool set = pendingNavKeys[action] != 0;
  pendingNavKeys[action] = 0;
  return set;
}

// Both limits must have something left: with 5 a day and 5 watched today the answer is false,
// however many the session would still allow.
bool roomForVideo() { return adsPerDay - adsWatchedToday > 0 && adsPerSession - videosWatchedSinceStart > 0; }

DynamicFont* makeLabel(const char* text, int fontSize, CCTextAlignment align, CCVerticalTextAlignment valign,
                       const CCSize& box) {
  return DynamicFont::create(text, fontSize, align, valign, box, false);
}

// Fills the number into the translated text. When formatting fails or gives an empty string, the
// untranslated key is formatted instead, so a bad translation still shows the value. The result is
// limited to the 256-byte buffer.
std::string formatted(const char* key, int value) {
  char buffer[256] = {};
  if (formatString(buffer, sizeof(buffer), Localization::translate(key), value) < 0 || !buffer[0])
    formatString(buffer, sizeof(buffer), key, value);
  return buffer;
}

}  // namespace

NitroConfirmDialog::NitroConfirmDialog(Delegate* delegateIn, MainMenuLayer* ownerIn)
    : delegate(delegateIn), owner(ownerIn) {}

// Nothing to release: the control pointers are plain references to nodes that the node tree keeps
// alive, and the delegate and owner belong to others.
NitroConfirmDialog::~NitroConfirmDialog() = default;

// Returns null when init() fails. Otherwise the dialog is autoreleased, so the caller must add it
// to a parent or retain it before the pool is drained.
NitroConfirmDialog* NitroConfirmDialog::create(Delegate* delegate, MainMenuLayer* owner) {
  auto* dialog = new NitroConfirmDialog(delegate, owner);
  if (!dialog->init()) {
    delete dialog;
    return nullptr;
  }
  dialog->autorelease();
  return dialog;
}

// Builds all controls first and calls refresh() last, because refresh() uses the buy, plus and
// minus buttons without a null check. Only a failing base init or a missing background picture
// makes it return false; labels and the gem icon may be null and are checked where used.
bool NitroConfirmDialog::init() {
  if (!CCNode::init()) return false;
  // Added before the panel so that the half-transparent black is drawn beneath it.
  addChild(UIFullScreenRect::create(ccColor4F{0, 0, 0, 0.5f}));

  auto* background = QZSprite::create("MessageBoxBackground");
  if (!background) return false;
  panel = background;
  background->setScale(kPanelScale);
  background->setPosition(CCPoint(0, kPanelOffsetY));
  addChild(background);
  // Fixed distances and scales below are divided by r to match the picture's resolution: with r =
  // 2, 39 / r is 19.5. A factor of zero or less counts as 1, which avoids dividing by zero.
  const float r = background->resolutionFactor > 0 ? background->resolutionFactor : 1.0f;
  const CCSize size = panel->getContentSize();
  const float W = size.width, H = size.height;

  const float titleY = H - 39 / r;
  if (DynamicFont* title = makeLabel(Localization::translate("BUY BOOSTER?"), 50, kCCTextAlignmentCenter,
                                     kCCVerticalTextAlignmentCenter, CCSize(0, 0))) {
    title->setPosition(CCPoint(0.5f * W, titleY));
    title->setScale(0.6f / r);
    panel->addChild(title);
  }
  closeButton = MenuItemButton::create("button-exit", this, menu_selector(NitroConfirmDialog::onClose));
  closeButton->setIcon("button-exit_focus", false);
  closeButton->setAnchorPoint(CCPoint(0.5f, 0.5f));
  closeButton->setPosition(CCPoint(W - 45 / r, H - 40 / r));
  closeButton->setScale(0.5f / r);

  // The left-aligned lines start at 0.05 W and wrap before the corner close
  // button, so the first line never runs under it.
  const float textLeft = 0.05f * W;
  // Half the scaled width is taken off because the button is anchored at its centre. With W = 500,
  // r = 1 and a button 80 wide, the centre is 455 and the left edge 435, so the text gets min(450,
  // 435 - 6 - 25) = 404.
  const float closeLeft = closeButton->getPositionX() - closeButton->getContentSize().width * closeButton->getScaleX() / 2;
  const float textWidth = std::min(0.9f * W, closeLeft - kCloseGap / r - textLeft);
  const float textScale = 0.6f / r;
  // The box is given in unscaled units since the label is scaled afterwards: a textWidth of 300 at
  // scale 0.6 needs a box 500 wide. The height, 0.7 H r, comes to 0.42 H on the panel.
  description = makeLabel(Localization::translate(kDescriptionKey), 36, kCCTextAlignmentLeft,
                          kCCVerticalTextAlignmentTop, CCSize(textWidth / textScale, 0.7f * H * r));
  if (description) {
    description->setAnchorPoint(CCPoint(0.5f, 1.0f));
    description->setPosition(CCPoint(textLeft + textWidth / 2, H - 65 / r - 5));
    description->setScale(textScale);
    panel->addChild(description);
  }

  buyButton = createTextButton("button-bg", "diamond", "", this, menu_selector(NitroConfirmDialog::onBuy), 1.0f, 18,
                               17, false, 0.9f, 1.0f, 40);
  buyButton->setIcon("button-bg_focus", true);
  buyButton->dimImageWhenDisabled = true;
  buyButton->setAnchorPoint(CCPoint(0.5f, 0.0f));
  buyButton->setPosition(CCPoint(0.5f * W, 23 / r));
  buyButton->setScale(0.8f / r);
  // Null when the button's value is not a DynamicFont; the caption code then does nothing. The
  // scales are stored before any text is fitted, as the starting point for each later fit.
  buyCaption = dynamic_cast<DynamicFont*>(buyButton->getValue());
  if (buyCaption) {
    buyCaptionScaleX = buyCaption->getScaleX();
    buyCaptionScaleY = buyCaption->getScaleY();
  }
  buyHandler = menu_selector(NitroConfirmDialog::onBuy);

  const float amountY = 0.35f * H;
  // The zeros are placeholders; refresh() replaces them before init() returns.
  amountLabel = makeLabel("0000", 44, kCCTextAlignmentCenter, kCCVerticalTextAlignmentCenter, CCSize(0, 0));
  if (amountLabel) {
    amountLabel->setPosition(CCPoint(0.5f * W, amountY));
    amountLabel->setScale(0.8f / r);
    panel->addChild(amountLabel);
  }
  priceLabel = makeLabel("0000", 44, kCCTextAlignmentCenter, kCCVerticalTextAlignmentCenter, CCSize(0, 0));
  if (priceLabel) {
    priceLabel->setPosition(CCPoint(0.55f * W, 0.525f * H));
    priceLabel->setScale(0.8f / r);
    panel->addChild(priceLabel);
  }
  gemIcon = QZSprite::create("diamond");
  if (gemIcon) {
    gemIcon->setPosition(CCPoint(0.45f * W, 0.525f * H));
    gemIcon->setScale(0.8f / r);
    panel->addChild(gemIcon);
  }

  minusButton = MenuItemButton::create("garage/button-minus", this, menu_selector(NitroConfirmDialog::onMinus));
  plusButton = MenuItemButton::create("garage/button-plus", this, menu_selector(NitroConfirmDialog::onPlus));
  for (MenuItemButton* button : {minusButton, plusButton}) {
    button->setIcon("garage/button-plus-minus_focus", false);
    button->dimImageWhenDisabled = true;
    button->setAnchorPoint(CCPoint(0.5f, 0.5f));
    button->setScale(0.8f / r);
  }
  minusButton->setPosition(CCPoint(0.375f * W, amountY));
  plusButton->setPosition(CCPoint(0.625f * W, amountY));

  // A CCMenu starts at the middle of the window; at the origin its buttons use the panel's
  // coordinates, like the labels.
  menu = CCMenu::create();
  menu->setPosition(CCPoint(0, 0));
  for (MenuItemButton* button : {closeButton, buyButton, plusButton, minusButton}) menu->addChild(button);
  if (!boosterVideoUsed && roomForVideo()) videoButton = createVideoButton();
  if (videoButton) {
    videoButton->setPosition(CCPoint(0.8f * W, titleY));
    menu->addChild(videoButton);
  }
  panel->addChild(menu);

  refresh();
  // Must follow refresh(), which sets the button back to onBuy. Quiet here, so the dialog opens
  // with the description that refresh() chose.
  if (currentPrice() > totalGems) showNotEnoughGems(currentPrice(), totalGems, true);

  // Scales the whole dialog, while onEnter() scales only the panel, so the entrance does not
  // disturb the fit to the window.
  setScale(0.9f);
  runAction(CCEaseElasticOut::create(CCScaleTo::create(0.5f, 1.0f, 1.0f)));
  return true;
}

// Needs the parent to turn the dialog's position into window coordinates, which is why this cannot
// be done in init().
void NitroConfirmDialog::onEnter() {
  CCNode::onEnter();
  QZSprite* background = panel;
  if (!background || !getParent()) return;
  // Placed 43 above the middle of a window 480 high, the panel would reach
  // past the top edge: it keeps its layout and only grows smaller.
  const float centreY = getParent()->convertToWorldSpace(getPosition()).y + kPanelOffsetY;
  const float winHeight = CCDirector::sharedDirector()->getWinSize().height;
  // The panel is centred on centreY, so the nearer window edge limits half its height. In a window
  // 480 high with the dialog at 283, centreY is 275 and room is min(205, 275) - 4 = 201. A picture
  // 600 high then gets 402 / 600 = 0.67 instead of 0.7.
  const float room = std::min(winHeight - centreY, centreY) - kWindowMargin;
  const float height = background->normalContentSize().height;
  if (room <= 0 || height <= 0) return;
  background->setScale(std::min(kPanelScale, 2 * room / height));
}

// Checks the ad limits itself although init() has done so, since it is public and can be called on
// its own. A remote reward of 0 switches the offer off.
MenuItemButton* NitroConfirmDialog::createVideoButton() {
  if (!owner || !adsAllowed || !isRewardedVideoAvailable() || !roomForVideo())
    return nullptr;
  const int reward = readRemoteAmount(kVideoGemsReward, menuRemoteInt);
  if (reward == 0) return nullptr;
  const std::string caption = formatted("+%d", reward);
  InAppSpecialMenuButton* button = InAppSpecialMenuButton::create("ad-icon_gems", caption.c_str(), this,
                                                                  menu_selector(NitroConfirmDialog::onVideo));
  if (!button) return nullptr;
  button->setAnchorPoint(CCPoint(0.5f, 0.5f));
  button->setIcon("ad-icon-focus", false);
  if (button->focusIcon) button->focusIcon->setScale(0.5f);
  if (button->textLabel) button->textLabel->setVisible(false);
  button->forGems = true;
  button->setScale(0.9f);
  return button;
}

// Computed afresh from the stored count on each call, so onBuy() must take the price before it
// writes the new count.
int NitroConfirmDialog::currentPrice() const { return totalBoosterPrice(boosterCount(), amount, boosterPriceGems); }

// The handler is kept here as well as in the button because updateNavigation() calls it directly,
// without going through the button.
void NitroConfirmDialog::setBuyAction(SEL_MenuHandler handler) {
  buyHandler = handler;
  buyButton->setTarget(this, handler);
}

// Fades only the gem and the caption; the button's own picture is left to its enabled state.
void NitroConfirmDialog::setBuyFaded(bool faded) {
  const GLubyte opacity = faded ? kFadedOpacity : 255;
  if (buyButton->iconSprite) buyButton->iconSprite->setOpacity(opacity);
  if (buyCaption) buyCaption->setOpacity(opacity);
}

// Starts from the stored scales each time, so a long caption does not leave the next short one
// narrowed.
void NitroConfirmDialog::setBuyCaption(const char* text) {
  if (!buyCaption) return;
  buyCaption->setString(text);
  // The node's own scales as first laid out (the text node's font factor
  // included), then narrower when the text would run over the gem.
  buyCaption->CCNode::setScaleX(buyCaptionScaleX);
  buyCaption->CCNode::setScaleY(buyCaptionScaleY);
  CCSprite* gem = buyButton->iconSprite;
  if (!gem) return;
  // Centred in the room right of the gem, and narrower when it would not fit.
  const float gemRight = gem->getPositionX() + gem->boundingBox().size.width / 2;
  // With the gem ending at 40 and a button 160 wide, right is 152, the caption is centred at 96
  // and room is 104. A text 130 wide is scaled by 0.8 in both directions, keeping its proportions.
  const float right = buyButton->getContentSize().width - kCaptionInset;
  buyCaption->setPositionX((gemRight + right) / 2);
  const float room = right - gemRight - kCaptionInset;
  const float width = buyCaption->getContentSize().width * buyCaptionScaleX;
  if (room <= 0 || width <= room) return;
  buyCaption->CCNode::setScaleX(buyCaptionScaleX * room / width);
  buyCaption->CCNode::setScaleY(buyCaptionScaleY * room / width);
}

// Also undoes showNotEnoughGems(), restoring price, handler and, below the maximum, the
// description. Callers therefore compare price and gems again afterwards.
void NitroConfirmDialog::refresh() {
  const int held = boosterCount();
  const int amountOnEntry = amount;
  // With the store full there is nothing to sell: the amount drops to 0 and the price shows as a
  // dash.
  if (held >= kMaxBoostersHeld) {
    amount = 0;
    buyButton->setEnabled(false);
    setBuyFaded(true);
    minusButton->setEnabled(false);
  }
  if (amountLabel) amountLabel->setString(std::to_string(amount).c_str());
  const std::string price = held >= kMaxBoostersHeld ? "-" : std::to_string(currentPrice());
  setBuyCaption(price.c_str());
  if (priceLabel) priceLabel->setString(price.c_str());
  setBuyAction(menu_selector(NitroConfirmDialog::onBuy));

  // Were the maximum 10, holding 7 and choosing 3 would land here: plus is blocked and the text
  // names the limit, while buy and minus keep the state they had.
  if (amountOnEntry + held >= kMaxBoostersHeld) {
    if (description) description->setString(formatted(kMaximumKey, kMaxBoostersHeld).c_str());
    plusButton->setEnabled(false);
  } else {
    buyButton->setEnabled(true);
    plusButton->setEnabled(true);
    minusButton->setEnabled(true);
    setBuyFaded(false);
    if (description) description->setString(Localization::translate(kDescriptionKey));
  }
}

// Changes only the caption, the handler and perhaps the description; the price label goes on
// showing the full price. At a price of 60 with 50 gems the text names 10.
void NitroConfirmDialog::showNotEnoughGems(int price, int gems, bool quiet) {
  setBuyCaption(Localization::translate("GET GEMS"));
  setBuyAction(menu_selector(NitroConfirmDialog::onGetGems));
  if (!quiet && description) description->setString(formatted(kMissingGemsKey, price - gems).c_str());
}

void NitroConfirmDialog::onPlus(CCObject*) {
  playMenuClick();
  const int held = boosterCount();
  // Only an affordable amount is raised, so the player can go one step past
  // what the gems pay for and is then offered gems.
  if (currentPrice() <= totalGems) ++amount;
  // Needed even though plus is disabled at the limit, because the select key calls this handler
  // regardless.
  if (amount + held > kMaxBoostersHeld) amount = kMaxBoostersHeld - held;
  refresh();
  if (currentPrice() > totalGems) showNotEnoughGems(currentPrice(), totalGems, false);
}

void NitroConfirmDialog::onMinus(CCObject*) {
  playMenuClick();
  // Stops at 1; when the store is full, refresh() sets the amount back to 0.
  amount = std::max(1, amount - 1);
  refresh();
  if (currentPrice() > totalGems) showNotEnoughGems(currentPrice(), totalGems, false);
}

// Count and price are both read before anything changes, so the gems taken match the price shown.
// The purchase is written out before the delegate hears of it.
void NitroConfirmDialog::onBuy(CCObject*) {
  playMenuClick();
  const int held = boosterCount();
  const int price = currentPrice();
  if (price > totalGems) {
    showNotEnoughGems(price, totalGems, false);
    return;
  }
  // Reachable by key while the button is disabled, so a full store or an amount of 0 has to be
  // turned away here.
  if (held >= kMaxBoostersHeld || amount <= 0) return;
  totalGems -= price;
  SaveStore::setInt(kBoosterCountKey, held + amount);
  SaveStore::flush();
  SaveData::save(true);
  // Without an opener to close it the dialog stays and shows the new count.
  refresh();
  if (!delegate) return;
  holdWhileReporting();
  delegate->onBoosterPurchased();
}

void NitroConfirmDialog::onClose(CCObject*) {
  playMenuClick();
  if (!delegate) return;
  holdWhileReporting();
  delegate->onBoosterDialogCancelled();
}

// Stands in for onBuy while gems are short; it changes no amount or gems and leaves the next step
// to the delegate.
void NitroConfirmDialog::onGetGems(CCObject*) {
  playMenuClick();
  if (!delegate) return;
  holdWhileReporting();
  delegate->onBoosterNeedGems();
}

void NitroConfirmDialog::onVideo(CCObject*) {
  // The focus leaves the video button because it is hidden next and must not keep the selection.
  // Marking the video as used stops init() from offering it in a dialog opened later.
  focus = kFocusPlus;
  if (videoButton) videoButton->setVisible(false);
  boosterVideoUsed = true;
  if (owner && videoButton) owner->onVideoButton(videoButton);
}

void NitroConfirmDialog::holdWhileReporting() {
  // The extra reference is given back when the autorelease pool drains, so the calling handler can
  // finish even if the delegate has removed the dialog.
  retain();
  autorelease();
}

// The focus moves over three rows: video and close on top, minus and plus in the middle, buy at
// the bottom. Going up from buy or down from the top row lands on plus. The video button is
// skipped while hidden or absent.
void NitroConfirmDialog::updateNavigation() {
  const bool videoShown = videoButton && videoButton->isVisible();
  if (consume(kInputBrake)) {
    if (focus == kFocusPlus) focus = kFocusMinus;
    else if (focus == kFocusClose && videoShown) focus = kFocusVideo;
  }
  if (consume(kInputGas)) {
    if (focus == kFocusMinus) focus = kFocusPlus;
    else if (focus == kFocusVideo) focus = kFocusClose;
  }
  if (consume(kInputUp)) {
    if (focus == kFocusBuy) focus = kFocusPlus;
    else if (focus == kFocusMinus || focus == kFocusPlus) focus = kFocusClose;
  }
  if (consume(kInputDown)) {
    if (focus == kFocusMinus || focus == kFocusPlus) focus = kFocusBuy;
    else if (focus == kFocusVideo || focus == kFocusClose) focus = kFocusPlus;
  }
  // Frames are set before the handlers run, so a focus changed by onVideo() shows on the next
  // call.
  buyButton->setFocusVisible(focus == kFocusBuy);
  closeButton->setFocusVisible(focus == kFocusClose);
  plusButton->setFocusVisible(focus == kFocusPlus);
  minusButton->setFocusVisible(focus == kFocusMinus);
  if (videoButton) videoButton->setFocusVisible(focus == kFocusVideo);

  if (consume(kInputBack)) {
    // A confirm pressed with back must not reach the screen once the dialog is gone.
    pendingNavKeys[kInputSelect] = 0;
    playMenuClick();
    if (!delegate) return;
    holdWhileReporting();
    delegate->onBoosterDialogCancelled();
    return;
  }
  if (!consume(kInputSelect)) return;
  // Keys act on the focused control even when it is disabled; the handlers
  // keep the state valid themselves.
  switch (focus) {
    // Goes through the stored handler, so select buys or asks for gems just as a touch on the
    // button would.
    case kFocusBuy: (this->*buyHandler)(buyButton); break;
    case kFocusClose: onClose(closeButton); break;
    case kFocusMinus: onMinus(minusButton); break;
    case kFocusPlus: onPlus(plusButton); break;
    case kFocusVideo:
      if (videoButton) onVideo(videoButton);
      break;
    default: break;
  }
}
