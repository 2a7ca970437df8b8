/*
 * Runs a text label through a small state machine: appearing, holding, disappearing, hidden.
 * show() sets the text and may restart the pop; preFrameUpdate then advances t and derives tilt,
 * scale and opacity from it. The field t is shared by all phases and goes back to 0 at each change
 * of phase. The fit to the window is measured once per shown text, on the first update with the
 * node on stage, and scales every phase after that.
 */
#include "foundation/SplashText.h"

#include <algorithm>
#include <cmath>

#include "SimpleAudioEngine.h"
#include "foundation/DynamicFont.h"
#include "foundation/GameState.h"
#include "foundation/TextFit.h"

using namespace cocos2d;

SplashText* SplashText::create(bool removeWhenDone, float scale, float rotationDegrees, const CCPoint& position) {
  auto* node = new SplashText();
  if (!node->init(removeWhenDone, scale, rotationDegrees, position)) {
    delete node;
    return nullptr;
  }
  node->autorelease();
  return node;
}

SplashText::~SplashText() = default;

bool SplashText::init(bool remove, float scale, float rotationDegrees, const CCPoint& position) {
  if (!CCNode::init()) return false;
  removeWhenDone = remove;
  baseScale = scale;
  baseRotation = rotationDegrees;
  setPosition(position);
  textNode = DynamicFont::create("", 72, kCCTextAlignmentLeft, kCCVerticalTextAlignmentTop, CCSizeZero, false);
  if (!textNode) return false;
  textNode->setAnchorPoint(CCPoint(0.5f, 0.5f));
  // Must follow the creation of textNode, because fontFactor() asks it which font is in use.
  textNode->setScale(baseScale * fontFactor());
  textNode->setVisible(false);
  addChild(textNode);
  return true;
}

// The system font is drawn at twice the bitmap font's size.
float SplashText::fontFactor() const { return textNode && textNode->usesSystemFont() ? 0.5f : 1.0f; }

void SplashText::setColor(const ccColor3B& color) {
  if (textNode) textNode->setColor(color);
}

void SplashText::setTextOpacity(float opacity) {
  const auto value = static_cast<GLubyte>(std::clamp(opacity, 0.0f, 255.0f));
  // A held text asks for the same opacity every frame: the glyphs have it
  // already (a new text's glyphs take the label's opacity as they are laid out).
  if (value == shownOpacity) return;
  shownOpacity = value;
  textNode->setOpacity(value);
}

void SplashText::show(const char* text, bool restart, bool withSound, float restartProgress) {
  if (restart) {
    const char* sound = "audio/splash-add.ogg";
    switch (state) {
      case kHolding:
      case kDisappearing: t = restartProgress; break;
      // The smaller value wins, so a restart never skips ahead: with restartProgress 0.5, a pop at
      // 0.2 stays there and one at 0.8 drops back to 0.5.
      case kAppearing: t = std::min(t, restartProgress); break;
      default:
        sound = "audio/splash.ogg";
        t = 0.0f;
        break;
    }
    if (withSound && soundEnabled) CocosDenshion::SimpleAudioEngine::sharedEngine()->playEffect(sound, false);
    state = kAppearing;
  }
  textNode->setString(text ? text : "");
  textNode->updateLayout();
  fitPending = true;
  // A tiny step applies scale and opacity to the new text at once instead of leaving it in the old
  // state until the next frame.
  preFrameUpdate(0.005);
}

float SplashText::fitInWindow() {
  const CCSize size = textNode->getContentSize();
  if (size.width <= 0.0f || size.height <= 0.0f) return 1.0f;
  const float scaleX = textNode->getScaleX();
  const float scaleY = textNode->getScaleY();
  const float rotation = textNode->getRotation();
  // The text is put into its resting pose for the measurement, since mid-pop it is tilted and
  // larger; the current pose is restored below.
  textNode->setScale(baseScale * fontFactor());
  textNode->setRotation(baseRotation);
  const CCRect box = CCRectApplyAffineTransform(CCRect(0, 0, size.width, size.height), textNode->nodeToWorldTransform());
  const CCPoint anchor = textNode->convertToWorldSpace(textNode->getAnchorPointInPoints());
  // The qualified calls go to CCNode's own setters and bypass any override in the label's class.
  textNode->CCNode::setScaleX(scaleX);
  textNode->CCNode::setScaleY(scaleY);
  textNode->setRotation(rotation);

  const CCSize win = CCDirector::sharedDirector()->getWinSize();
  if (!CCRect(0, 0, win.width, win.height).containsPoint(anchor)) return 1.0f;
  const CCRect area = fitArea.size.width > 0 && fitArea.size.height > 0 ? fitArea : CCRect(0, 0, win.width, win.height);
  // The margin comes off both sides: an area 480 wide starting at 0 leaves 4 to 476.
  const CCRect inside(area.getMinX() + kWindowMargin, area.getMinY() + kWindowMargin,
                      area.size.width - 2 * kWindowMargin, area.size.height - 2 * kWindowMargin);
  return fitAboutAnchor(box, anchor, inside);
}

void SplashText::preFrameUpdate(double dt) {
  retain();  // removing itself at the end must not free it mid-call
  CCNode::preFrameUpdate(dt);
  float pulse = 1.0f;
  if (pulsing) {
    pulsePhase += static_cast<float>(8.0 * dt);
    // The sine is moved into 0 to 1, and the fourth root keeps the pulse bright for most of the
    // cycle: the midpoint 0.5 becomes about 0.84.
    pulse = std::pow(std::sin(pulsePhase) * 0.5f + 0.5f, 0.25f);
  }
  // At 6 units a second, a phase that runs t from 0 to 1 lasts a sixth of a second.
  const float step = static_cast<float>(6.0 * dt);
  const float k = fontFactor();
  // Once on screen, the text's room in the window is known.
  if (fitPending && isRunning()) {
    windowFit = fitInWindow();
    fitPending = false;
  }
  const float S = baseScale * windowFit;

  if (state == kAppearing && t < 1.0f) {
    textNode->setVisible(true);
    t = std::clamp(t + step, 0.0f, 1.0f);
    textNode->setRotation((baseRotation - 50.0f) + 50.0f * t);
    // Shrinks from 1.15 times the resting size to the resting size. At t 0.5 the scale is 1.075 S,
    // the tilt is 25 degrees short of its final value and the opacity is 127 without a pulse.
    textNode->setScale((1.15f * S + (S - 1.15f * S) * t) * k);
    setTextOpacity(static_cast<float>(static_cast<int>(t * 255.0f * pulse)));
    if (t >= 1.0f) {
      t = 0.0f;
      state = kHolding;
    }
  }
  // A separate if, not an else: a pop that has just finished starts its hold in this same update,
  // with no frame between.
  if (state == kHolding) {
    textNode->setScale(S * k);
    setTextOpacity(255.0f * pulse);
    t += step;
    if (t > holdLength) {
      state = kDisappearing;
      t = 0.0f;
    }
  } else if (state == kDisappearing && t < 1.0f) {
    t = std::clamp(t + step, 0.0f, 1.0f);
    textNode->setScale((S + (1.15f * S - S) * t) * k);
    setTextOpacity((255.0f - t * 255.0f) * pulse);
    if (t >= 1.0f) {
      t = 0.0f;
      textNode->setVisible(false);
      state = kHidden;
      if (removeWhenDone) removeFromParentAndCleanup(true);
    }
  }
  // This may free the node if it removed itself above, so no member may be used after it.
  release();
}
