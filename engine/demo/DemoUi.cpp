/*
 * Builds the widgets the menu screens share: a button with two code-drawn plates, a backdrop sized
 * to the window and a two-layer caption. The menu's callbacks drive the button: pressing and
 * releasing change its tint through one tagged action, and activation plays the click before the
 * base class runs the handler. The pop-in runs under a second tag, so scaling and tinting can
 * overlap without stopping each other.
 */
#include "DemoUi.h"

#include "DemoArt.h"
#include "actions/CCActionColor.h"
#include "actions/CCActionCompound.h"
#include "actions/CCActionEase.h"
#include "actions/CCActionInterval.h"
#include "actions/CCActionTransform.h"
#include "audio/SimpleAudioEngine.h"
#include "director/CCDirector.h"
#include "labels/CCLabelTTF.h"
#include "sprites/CCSprite.h"
#include "textures/CCTexture2D.h"

namespace veltrax_demo {

using namespace cocos2d;

namespace {

constexpr int kTintTag = 0x7701;
constexpr int kPopTag = 0x7702;
const ccColor3B kPressedTint = {150, 195, 255};  // tints multiply: a deeper blue
const ccColor3B kNoTint = {255, 255, 255};

}  // namespace

DemoButton* DemoButton::create(const char* caption, CCObject* target, SEL_MenuHandler selector, float width,
                               float height) {
  const int w = static_cast<int>(width), h = static_cast<int>(height);
  CCTexture2D* normalArt = buildButtonTexture(w, h, ButtonLook::Normal);
  CCTexture2D* pressedArt = buildButtonTexture(w, h, ButtonLook::Pressed);
  CCSprite* normal = normalArt ? CCSprite::createWithTexture(normalArt) : nullptr;
  CCSprite* pressed = pressedArt ? CCSprite::createWithTexture(pressedArt) : nullptr;
  // Both plates are required, so a failed texture gives the caller null, which it must check
  // before using the button.
  if (!normal || !pressed) return nullptr;

  auto* button = new DemoButton();
  if (!button->initWithNormalSprite(normal, pressed, nullptr, target, selector)) {
    delete button;
    return nullptr;
  }
  button->autorelease();
  // The caption is the item's own child so it scales with the pop-in but
  // keeps its colour when the plate is tinted.
  CCNode* text = createShadowedText(caption, height * 0.42f, ccc3(255, 255, 255));
  text->setPosition(CCPoint(width / 2.0f, height / 2.0f + 1.0f));
  button->addChild(text, 1);
  return button;
}

// Stops a tint that is still running before starting the next; otherwise a quick press and release
// would leave two actions writing the colour each frame.
void DemoButton::tintTo(const ccColor3B& colour, float duration) {
  stopActionByTag(kTintTag);
  CCAction* tint = CCTintTo::create(duration, colour.r, colour.g, colour.b);
  tint->setTag(kTintTag);
  runAction(tint);
}

void DemoButton::selected() {
  CCMenuItemSprite::selected();
  tintTo(kPressedTint, 0.08f);
}

void DemoButton::unselected() {
  CCMenuItemSprite::unselected();
  tintTo(kNoTint, 0.2f);
}

// A disabled button returns before the sound, so it neither clicks nor calls its handler.
void DemoButton::activate() {
  if (!isEnabled()) return;
  playClick();
  CCMenuItemSprite::activate();
}

void DemoButton::popIn(float delay) {
  stopActionByTag(kPopTag);
  // Zero scale is set at once to keep the button hidden through the delay; popIn(0.1f) then
  // settles after about one second.
  setScale(0.0f);
  CCAction* pop = CCSequence::createWithTwoActions(CCDelayTime::create(delay),
                                                   CCEaseElasticOut::create(CCScaleTo::create(0.9f, 1.0f), 0.35f));
  pop->setTag(kPopTag);
  runAction(pop);
}

void playClick() { CocosDenshion::SimpleAudioEngine::sharedEngine()->playEffect(kClickSound); }

CCSprite* createBackdrop() {
  CCTexture2D* tile = buildTileTexture();
  CCSprite* backdrop = tile ? CCSprite::createWithTexture(tile) : CCSprite::create();
  const CCSize win = CCDirector::sharedDirector()->getWinSize();
  backdrop->setAnchorPoint(CCPointZero);
  // A rect larger than the tile fills the window only through the texture's repeat wrapping.
  if (tile) backdrop->setTextureRect(CCRect(0, 0, win.width, win.height));
  return backdrop;
}

// Both labels sit around the node's origin, so positioning the node places the centre of the text.
CCNode* createShadowedText(const char* text, float fontSize, const ccColor3B& colour) {
  CCNode* node = CCNode::create();
  CCLabelTTF* shadow = CCLabelTTF::create(text, kUiFont, fontSize);
  CCLabelTTF* label = CCLabelTTF::create(text, kUiFont, fontSize);
  if (shadow) {
    shadow->setColor(ccc3(0, 0, 0));
    shadow->setOpacity(110);
    shadow->setPosition(CCPoint(1.5f, -2.0f));
    node->addChild(shadow, 0);
  }
  if (label) {
    label->setColor(colour);
    node->addChild(label, 1);
  }
  return node;
}

}  // namespace veltrax_demo
