/*
 * Builds the shop's buttons as small node trees on top of MenuItemButton: a product tile, a header
 * bar and a half-size picture button with a text. Each create returns an autoreleased object, so
 * the caller has to add it to a parent or retain it. Pictures and labels that could not be made
 * leave their member null, and the code that uses them later checks for that. A tile keeps its own
 * shine going: a random wait leads to playShine, whose last action asks for the next wait. Prices
 * can be replaced afterwards through setPrice.
 */
#include "menus/ShopButtons.h"

#include <cmath>
#include <cstring>

#include "foundation/DynamicFont.h"
#include "foundation/GameRandom.h"
#include "foundation/QZSprite.h"
#include "foundation/ValueDisplays.h"

using namespace cocos2d;

namespace {

constexpr float kShineMargin = 60.0f;
// CCRepeat needs a finite count. At 3 seconds a round this lasts about 347 days, which is endless
// for a shop screen.
constexpr int kEndlessRepeats = 9999999;

// CCEaseOut raises the time to the power 1/rate, so at rate 1 the wrapped action runs at an even
// pace.
CCFiniteTimeAction* easedOut(CCActionInterval* action) { return CCEaseOut::create(action, 1.0f); }

// One coordinate of the shine: 60 in from the low edge plus a draw over what
// is left before 60 from the high edge; a side of 120 or less has no such
// room, and the shine sits at its middle.
float shineCoordinate(float side) {
  // A side of 150 leaves a room of 30; a draw of 47 gives 47 % 30 = 17 and the shine sits at 77.
  // The check below also keeps the modulo from dividing by zero.
  const int room = static_cast<int>(side - 2 * kShineMargin);
  if (room <= 0) return side / 2;
  return static_cast<float>(gameRand() % room) + kShineMargin;
}

}  // namespace

InAppMenuButton* InAppMenuButton::create(const char* priceText, const char* amountText, const char* iconName,
                                         bool bestOffer, bool mostPopular, CCObject* target, SEL_MenuHandler selector,
                                         bool specialOffer, int amountFontSize) {
  auto* button = new InAppMenuButton();
  button->initTile(priceText, amountText, iconName, bestOffer, mostPopular, target, selector, specialOffer,
                   amountFontSize);
  button->autorelease();
  return button;
}

InAppMenuButton::~InAppMenuButton() = default;

// The sprite is set first because every position below is worked out from the content size it
// gives. Depth decides what covers what: plate and price at 0, icon and amount at 1, badges and
// sale tag at 2.
bool InAppMenuButton::initTile(const char* priceText, const char* amountText, const char* iconName, bool bestOffer,
                               bool mostPopular, CCObject* target, SEL_MenuHandler selector, bool specialOffer,
                               int amountFontSize) {
  initWithSprite("shop/shop_bg", target, selector);
  const CCSize size = getContentSize();
  const float w = size.width;
  const float h = size.height;
  setIcon("shop/shop_bg_focus", false);
  if (focusIcon) focusIcon->setPosition(CCPoint(w / 2 - 2, h / 2));

  productIcon = QZSprite::create(iconName ? iconName : "");
  if (productIcon) {
    productIcon->setPosition(CCPoint(w / 2, h / 2 + 17));
    // The match is on any part of the path, so every icon with "toolbox" in its name is drawn at
    // the smaller scale.
    productIcon->setScale(iconName && std::strstr(iconName, "toolbox") ? 0.65f : 0.75f);
    addChild(productIcon, 1);
  }

  amountLabel = DynamicFont::create(amountText ? amountText : "", amountFontSize, kCCTextAlignmentRight,
                                    kCCVerticalTextAlignmentCenter, CCSize(0, 0), false);
  if (amountLabel) {
    amountLabel->setPosition(CCPoint(w / 2, 28));
    amountLabel->setScale(0.6f);
    addChild(amountLabel, 1);
    setValue(amountLabel);
  }

  if ((pricePlate = QZSprite::create("shop/button_shop"))) {
    pricePlate->setPosition(CCPoint(w / 2, -40));
    addChild(pricePlate);
    // The plate hangs below the tile and buys like the tile itself.
    addPressablePart(pricePlate);
  }
  // Shares the plate's depth, and cocos2d draws equal depths in the order of adding, so the label
  // must be added after the plate to stay readable.
  priceLabel = DynamicFont::create(priceText ? priceText : "", 44, kCCTextAlignmentCenter,
                                   kCCVerticalTextAlignmentCenter, CCSize(0, 0), true);
  if (priceLabel) {
    priceLabel->setPosition(CCPoint(w / 2, -40));
    priceLabel->setScale(kPriceScale);
    addChild(priceLabel);
  }

  if (bestOffer && (bestOfferBadge = QZSprite::create("shop/bestoffer"))) {
    bestOfferBadge->setPosition(CCPoint(18, h - 16));
    bestOfferBadge->setScale(0.4f);
    bestOfferBadge->setRotation(-10);
    addChild(bestOfferBadge, 2);
  }
  if (mostPopular && (mostPopularBadge = QZSprite::create("shop/mostpopular"))) {
    mostPopularBadge->setPosition(CCPoint(22, h - 26));
    mostPopularBadge->setScale(0.35f);
    mostPopularBadge->setRotation(-10);
    addChild(mostPopularBadge, 2);
  }
  if (specialOffer) addSaleTags();

  // The shine is a child of the icon, so its position is in the icon's own coordinates and it
  // follows the icon's scale. Scale 0 hides it until playShine; without an icon the loop never
  // starts.
  if (productIcon && (shine = QZSprite::create("shop/shine"))) {
    shine->setPosition(CCPoint(10, 10));
    shine->setScale(0);
    productIcon->addChild(shine);
    scheduleShine();
  }
  return true;
}

// Two copies of one picture lie on the same spot. The upper one blinks, while the black,
// half-transparent one below stays, so the tag's shape remains visible when the upper one has
// faded out.
void InAppMenuButton::addSaleTags() {
  saleTag = QZSprite::create("shop/sale_tag");
  saleTagShadow = QZSprite::create("shop/sale_tag");
  for (CCSprite* tag : {saleTag, saleTagShadow}) {
    if (!tag) continue;
    tag->setPosition(CCPoint(46, 100));
    tag->setScale(0.6f);
    tag->setRotation(-30);
  }
  if (saleTag) {
    // One round is 1 second in, 1 second held and 1 second out. The fade-in starts from zero
    // opacity, so rounds join without a jump.
    auto* blink = CCSequence::create(easedOut(CCFadeIn::create(1.0f)), CCDelayTime::create(1.0f),
                                     easedOut(CCFadeOut::create(1.0f)), nullptr);
    saleTag->runAction(CCRepeat::create(blink, kEndlessRepeats));
    addChild(saleTag, 2);
  }
  if (saleTagShadow) {
    saleTagShadow->setColor(ccColor3B{0, 0, 0});
    saleTagShadow->setOpacity(100);
    addChild(saleTagShadow, 1);
  }
}

// Meant to be called once per tile: each call adds another gem and moves the label 15 further
// right to make room for it.
void InAppMenuButton::showGemPrice() {
  const CCSize size = getContentSize();
  if (CCSprite* gem = CCSprite::create("diamond.png")) {
    gem->setPosition(CCPoint(size.width / 2 - 46, -37));
    gem->setScale(0.7f);
    addChild(gem);
  }
  if (priceLabel) priceLabel->setPositionX(priceLabel->getPositionX() + 15);
}

// The scale only ever shrinks, so a short price that follows a long one keeps the small scale. A
// euro sign, a space and 12.99 make 3 + 1 + 5 = 9 bytes and already count as long.
void InAppMenuButton::setPrice(const char* priceText) {
  if (!priceLabel) return;
  const char* text = priceText ? priceText : "";
  // Bytes, not letters: a currency sign of two or three bytes counts as such.
  if (std::strlen(text) >= kLongPriceBytes) priceLabel->setScale(kLongPriceScale);
  priceLabel->setString(text);
}

CCPoint InAppMenuButton::shinePosition(const CCSize& iconSize) {
  // Drawn in two statements because C++ leaves the order of evaluating arguments open; this way x
  // always takes the first random number.
  const float x = shineCoordinate(iconSize.width);
  const float y = shineCoordinate(iconSize.height);
  return CCPoint(x, y);
}

void InAppMenuButton::scheduleShine() {
  // Waits 0.0 to 5.9 seconds in steps of a tenth: a draw of 97 gives 37, so 3.7 seconds.
  const float delay = static_cast<float>(gameRand() % 60) / 10.0f;
  runAction(CCSequence::create(CCDelayTime::create(delay),
                               CCCallFunc::create(this, callfunc_selector(InAppMenuButton::playShine)), nullptr));
}

// The shine grows for 1 second and shrinks for 1 second, then scheduleShine sets up the next
// round. The spin lasts 3.6 seconds, longer than the shine is visible, so it never stands still in
// view.
void InAppMenuButton::playShine() {
  if (!shine || !productIcon) return;
  shine->setPosition(shinePosition(productIcon->getContentSize()));
  shine->runAction(CCRepeat::create(CCRotateBy::create(1.8f, 360), 2));
  shine->runAction(CCSequence::create(easedOut(CCScaleTo::create(1.0f, 1.0f)), easedOut(CCScaleTo::create(1.0f, 0.0f)),
                                      CCCallFunc::create(this, callfunc_selector(InAppMenuButton::scheduleShine)),
                                      nullptr));
}

InAppSeparator* InAppSeparator::create(const char* title) {
  auto* separator = new InAppSeparator();
  separator->initWithSprite(nullptr, nullptr, nullptr);
  separator->autorelease();
  // There is no sprite to take a size from, so it is set by hand before the bar is centred in it.
  separator->setContentSize(CCSize(400, 69.5f));
  const CCSize size = separator->getContentSize();
  UIRect* bar = UIRect::create(CCRect(0, 0, 660, 50), ccColor4F{0, 0, 0, 0.5f});
  bar->setPosition(CCPoint(size.width / 2, size.height / 2));
  separator->addChild(bar);
  if (DynamicFont* label = DynamicFont::create(title ? title : "", 40, kCCTextAlignmentLeft,
                                               kCCVerticalTextAlignmentTop, CCSize(0, 0), false)) {
    label->setScale(0.7f);
    bar->addChild(label);  // the bar is drawn around its own origin
  }
  // CCMenu passes over disabled items when it looks for the one under a touch.
  separator->setEnabled(false);
  return separator;
}

InAppSeparator::~InAppSeparator() = default;

InAppSpecialMenuButton* InAppSpecialMenuButton::create(const char* spriteName, const char* text, CCObject* target,
                                                       SEL_MenuHandler selector) {
  auto* button = new InAppSpecialMenuButton();
  button->initWithSprite(spriteName, target, selector);
  button->autorelease();
  const CCSize full = button->getContentSize();
  // Picture and content size are halved together, so the touch area matches what is drawn.
  button->setContentSize(CCSize(full.width / 2, full.height / 2));
  if (CCNode* picture = button->getImage()) picture->setScale(0.5f);
  const CCSize size = button->getContentSize();
  button->textLabel = DynamicFont::create(text ? text : "", 44, kCCTextAlignmentRight,
                                          kCCVerticalTextAlignmentCenter, CCSize(0, 0), false);
  if (button->textLabel) {
    // Anchored at its right edge, so a longer text grows to the left. A picture 300 wide gives a
    // button of 150, with the text ending at 124.
    button->textLabel->setAnchorPoint(CCPoint(1, 0.5f));
    button->textLabel->setPosition(CCPoint(size.width - 26, size.height / 2));
    button->textLabel->setScale(0.6f);
    button->addChild(button->textLabel);
    button->setValue(button->textLabel);
  }
  return button;
}

InAppSpecialMenuButton::~InAppSpecialMenuButton() = default;

// Opacity set on a parent is not relied on to reach its children, so the direct children are set
// one by one. The child array can be null while nothing has been added.
void InAppSpecialMenuButton::setOpacity(GLubyte opacity) {
  MenuItemButton::setOpacity(opacity);
  CCArray* children = getChildren();
  for (unsigned i = 0; children && i < children->count(); ++i) {
    CCObject* child = children->objectAtIndex(i);
    if (auto* sprite = dynamic_cast<CCSprite*>(child)) sprite->setOpacity(opacity);
    else if (auto* font = dynamic_cast<DynamicFont*>(child)) font->setOpacity(opacity);
  }
}
