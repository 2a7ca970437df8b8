/*
 * Runs a queue of part cards on a dimming node. A collect method fills parts, start takes the
 * input from the owner and shows the first card, and each touch or back key steps current until
 * finish hands the input back. showPart builds a card and its texts afresh under dim, after
 * removing the previous ones. PartsAnimation puts a timed fly-out between two cards and uses
 * advancing to ignore presses meanwhile. Collecting must come before start, which does nothing on
 * an empty list.
 */
#include "garage/PartsAnimation.h"

#include <string>

#include "foundation/DynamicFont.h"
#include "foundation/Localization.h"
#include "foundation/SaveData.h"
#include "foundation/TextFit.h"
#include "garage/GarageCardInfo.h"
#include "garage/GaragePartLibrary.h"
#include "garage/UIFullScreenDim.h"
#include "menus/FormatString.h"

using namespace cocos2d;

namespace {
constexpr int kRevealFontSize = 50;
constexpr float kEdge = 2.0f;
constexpr float kChassisCardMargin = 12.0f;
constexpr float kHintBlinkSeconds = 1.5f;
constexpr float kFlyOutEaseRate = 0.5f;
// Room kept free at the window's right edge for the heading and the hint.
constexpr float kRightMargin = 6.0f;
// The whole English text, %s included, is the key given to translate. The placeholder is filled
// only afterwards, so a translation needs its own %s to show the button.
constexpr const char* kChassisExplanation =
    "Press %s\nto replace existing car configuration with a new chassis or purchase a 'new car' empty slot to use "
    "new chassis";

DynamicFont* revealLabel(const char* text, CCTextAlignment align, const CCSize& box, float scale,
                         const CCPoint& anchor) {
  DynamicFont* label = DynamicFont::create(text, kRevealFontSize, align, kCCVerticalTextAlignmentCenter, box, false);
  label->setScale(scale);
  label->setAnchorPoint(anchor);
  return label;
}

float scaledHeight(CCNode* node) { return node->getContentSize().height * node->getScaleY(); }

// Takes the pointer by reference so that the member itself becomes null. The parent held the node,
// and a stale pointer would be used again by the next clear or fade.
void removeShown(DynamicFont*& node) {
  if (node) node->removeFromParentAndCleanup(true);
  node = nullptr;
}

// The fade goes to the inner text node, not to the wrapper. Labels that the current layout did not
// create are null and skipped.
void fadeLabel(DynamicFont* label, float seconds) {
  if (!label) return;
  if (CCNode* text = label->label()) text->runAction(CCFadeTo::create(seconds, 0));
}
}  // namespace

// Two-step cocos2d creation for both classes: a layer whose init fails is deleted and gives null,
// one that succeeds is autoreleased, so the caller must add it to a parent or retain it.
template <class Layer>
Layer* PartsAnimationBase::createLayer(Layer* layer) {
  if (!layer->init()) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

PartsAnimationBase* PartsAnimationBase::create(CCLayer* owner) { return createLayer(new PartsAnimationBase(owner)); }
PartsAnimation* PartsAnimation::create(CCLayer* owner) { return createLayer(new PartsAnimation(owner)); }

PartsAnimationBase::~PartsAnimationBase() = default;
PartsAnimation::~PartsAnimation() = default;

bool PartsAnimationBase::init() {
  if (!CCLayer::init()) return false;
  dim = UIFullScreenDim::create(ccColor4F{0, 0, 0, 0});
  if (!dim) return false;
  dim->setVisible(false);
  dim->setOpacity(kDimOpacity);
  addChild(dim);
  return true;
}

bool PartsAnimationBase::isShowing() const { return dim && dim->isVisible(); }

// Starts a new list each time. shownCount returns to 0 with it, so the unsigned subtraction in
// getPendingCount cannot go below zero.
int PartsAnimationBase::collectNewChassis() {
  parts.clear();
  shownCount = 0;
  for (LibChassis* chassis : GaragePartLibrary::getInstance()->getChassisList())
    if (chassis->revealFlag == 1 && chassis->libid != kFirstChassisId) parts.push_back(chassis);
  return static_cast<int>(parts.size());
}

int PartsAnimation::collectNewTiresAndEngines() {
  parts.clear();
  shownCount = 0;
  GaragePartLibrary* library = GaragePartLibrary::getInstance();
  for (LibEngine* engine : library->getEngineList())
    if (engine->revealFlag == 1) parts.push_back(engine);
  for (LibTire* tire : library->getTireList())
    if (tire->revealFlag == 1) parts.push_back(tire);
  return static_cast<int>(parts.size());
}

void PartsAnimationBase::start() {
  if (parts.empty()) return;
  // A reveal that ended in a fly-out left the dim faded out.
  dim->stopAllActions();
  dim->setOpacity(kDimOpacity);
  dim->setVisible(true);
  if (owner) {
    owner->setTouchEnabled(false);
    owner->setKeypadEnabled(false);
  }
  current = 0;
  shownCount = 0;
  setTouchEnabled(true);
  setKeypadEnabled(true);
  showPart(parts[current]);
}

// Goes through the virtual keyBackClicked, so in PartsAnimation a touch obeys the same fly-out
// guard as the key.
void PartsAnimationBase::ccTouchesEnded(CCSet*, CCEvent*) { keyBackClicked(); }

void PartsAnimationBase::keyBackClicked() {
  if (parts.empty() || !isShowing()) return;
  // With two parts, the first press moves current from 0 to 1 and shows the second card; the next
  // makes it 2 and finishes.
  if (++current >= parts.size()) {
    finish();
  } else {
    showPart(parts[current]);
  }
}

// The last card and its texts stay under the hidden dim until the next showPart clears them.
void PartsAnimationBase::finish() {
  dim->setVisible(false);
  if (owner) {
    owner->setTouchEnabled(true);
    owner->setKeypadEnabled(true);
  }
  setTouchEnabled(false);
  setKeypadEnabled(false);
}

void PartsAnimationBase::clearShown() {
  if (card) card->removeFromParentAndCleanup(true);
  card = nullptr;
  removeShown(title);
  removeShown(name);
  removeShown(hint);
  removeShown(explanation);
}

void PartsAnimationBase::showPart(LibPart* part) {
  clearShown();
  const CCSize window = CCDirector::sharedDirector()->getWinSize();
  card = GarageCardInfo::create(part);
  const float s = card->getZoomScale();
  card->setScale(s);
  const CCSize content = card->getContentSize();
  const float cardW = content.width * s * card->resolutionFactor;
  const float cardH = content.height * s * card->resolutionFactor;
  // Anchored at the middle of its top edge, so the y set below is where the card's top lies, 2
  // under the window's top.
  card->setAnchorPoint(CCPoint(0.5f, 1));
  dim->addChild(card);
  if (part->getType() == PART_CHASSIS) {
    card->setPosition(CCPoint(cardW / 2 + kChassisCardMargin, window.height - kEdge));
    layOutChassis(part, cardW, cardH);
  } else {
    card->setPosition(CCPoint(window.width / 2, window.height - kEdge));
    layOutEngineOrTire(cardW, cardH);
  }
  // Needs hint, so both layouts must create it. One blink takes 1.5 seconds and repeats until the
  // label is removed.
  hint->runAction(CCRepeatForever::create(CCBlink::create(kHintBlinkSeconds, 1)));
  ++shownCount;
  // Marked and saved as each card appears rather than in finish, so progress is kept card by card.
  GaragePartLibrary::getInstance()->markRevealShown(part->libid);
  SaveData::save(true);
}

void PartsAnimationBase::layOutChassis(LibPart* part, float cardW, float cardH) {
  const CCSize window = CCDirector::sharedDirector()->getWinSize();
  // The middle between the card's width and the window's right edge: a window 480 wide and a card
  // of 200 give 340.
  const float xT = (window.width + cardW) / 2;
  title = revealLabel(Localization::translate("NEW PART"), kCCTextAlignmentCenter, CCSizeZero, 1.0f,
                      CCPoint(0.5f, 0.5f));
  title->setPosition(CCPoint(xT, window.height - scaledHeight(title) / 2 - kEdge));
  dim->addChild(title);
  // Beside the card the texts have the window's right part.
  shrinkBetween(title, cardW + 2 * kChassisCardMargin, window.width - kRightMargin);
  // Measured after the shrink, so the name follows the title's height as drawn, even when a long
  // translation made it smaller.
  const float titleBottom = title->getPositionY() - scaledHeight(title) / 2;
  name = revealLabel(part->getTitleText().c_str(), kCCTextAlignmentCenter, CCSizeZero, 0.7f, CCPoint(0.5f, 0.5f));
  name->setPosition(CCPoint(xT, titleBottom - scaledHeight(name) / 2 - kEdge));
  dim->addChild(name);
  shrinkBetween(name, cardW + 2 * kChassisCardMargin, window.width - kRightMargin);
  hint = revealLabel(Localization::translate("TOUCH TO CONTINUE"), kCCTextAlignmentCenter, CCSizeZero, 0.7f,
                     CCPoint(0.5f, 0.5f));
  // 0.35 is half of the 0.7 scale, so the hint's lower edge lies cardH below the window's top: a
  // text 60 high is drawn 42 high and its centre is raised by 21.
  hint->setPosition(CCPoint(xT, window.height - cardH + 0.35f * hint->getContentSize().height));
  dim->addChild(hint);
  shrinkBetween(hint, cardW + 2 * kChassisCardMargin, window.width - kRightMargin);

  char text[1024];
  formatString(text, sizeof text, Localization::translate(kChassisExplanation), "[x]");
  // Doubled because the label is drawn at half scale. With the title at 300 and the hint at 60 the
  // box is 380 high and covers 190 in the window; its width likewise covers half the window.
  const float boxHeight = 2 * (title->getPositionY() - hint->getPositionY() - 50);
  explanation = revealLabel(text, kCCTextAlignmentLeft, CCSize(window.width, boxHeight), 0.5f, CCPoint(0.5f, 0.5f));
  explanation->setPosition(CCPoint(xT, window.height / 2 + 20));
  dim->addChild(explanation);
}

// The card is centred here, so the texts are left-aligned near the window's right quarter. name
// and explanation stay null, which the clearing and fading helpers accept.
void PartsAnimationBase::layOutEngineOrTire(float, float cardH) {
  const CCSize window = CCDirector::sharedDirector()->getWinSize();
  title = revealLabel(Localization::translate("NEW PART"), kCCTextAlignmentCenter, CCSizeZero, 0.7f,
                      CCPoint(0, 0.5f));
  // In a window 480 wide the text starts at 348 with the system font and at 365 otherwise.
  const float x = title->usesSystemFont() ? 0.75f * window.width - 12 : 0.75f * window.width + 5;
  title->setPosition(CCPoint(x, 0.75f * window.height));
  dim->addChild(title);
  // A long translation shrinks to stay in the window.
  shrinkBetween(title, x, window.width - kRightMargin);
  hint = revealLabel(Localization::translate("TOUCH TO CONTINUE"), kCCTextAlignmentCenter, CCSizeZero, 0.4f,
                     CCPoint(0, 0.5f));
  hint->setPosition(CCPoint(x - 4, window.height - cardH + 0.35f * hint->getContentSize().height));
  dim->addChild(hint);
  shrinkBetween(hint, x - 4, window.width - kRightMargin);
}

void PartsAnimation::keyBackClicked() {
  if (!advancing && !parts.empty() && isShowing()) advance();
}

void PartsAnimation::advance() {
  if (current >= parts.size() || !card) return;
  const CCSize window = CCDirector::sharedDirector()->getWinSize();
  const float s = card->getZoomScale();
  // The card keeps its height and its centre stops a tenth of its scaled width before the right
  // edge, 20 for a card 200 wide.
  const CCPoint target(window.width - 0.1f * s * card->getContentSize().width, card->getPositionY());
  // A rate of 0.5 makes CCEaseOut square the time, so the card starts slowly and speeds up: at
  // half time it has gone a quarter of the way.
  card->runAction(CCSpawn::create(CCEaseOut::create(CCMoveTo::create(kFlyOutSeconds, target), kFlyOutEaseRate),
                                  CCEaseOut::create(CCScaleTo::create(kFlyOutSeconds, 0), kFlyOutEaseRate), nullptr));
  fadeOutTexts();
  // The next card follows from the layer, not from the card it removes.
  runAction(CCSequence::create(CCDelayTime::create(kFlyOutSeconds),
                               CCCallFunc::create(this, callfunc_selector(PartsAnimation::showNextPart)), nullptr));
  // Without this, a second press during the flight would queue another showNextPart and skip a
  // card.
  advancing = true;
}

void PartsAnimation::fadeOutTexts() {
  fadeLabel(title, kFlyOutSeconds);
  fadeLabel(name, kFlyOutSeconds);
  fadeLabel(hint, kFlyOutSeconds);
  dim->runAction(CCFadeTo::create(kFlyOutSeconds, 0));
}

void PartsAnimation::showNextPart() {
  if (parts.empty()) return;
  if (++current >= parts.size()) {
    finish();  // the dim stays faded out
    return;
  }
  // The fade lasts as long as the delay that led here, so it may still be running and would
  // overwrite the opacity set next.
  dim->stopAllActions();
  dim->setOpacity(kDimOpacity);
  showPart(parts[current]);
  advancing = false;
}

void PartsAnimation::finish() {
  PartsAnimationBase::finish();
  // A later start must take touches and keys again.
  advancing = false;
}
