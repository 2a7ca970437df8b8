#include "foundation/SplashText.h"

#include <algorithm>
#include <cmath>

#include "SimpleAudioEngine.h"
#include "foundation/DynamicFont.h"
#include "foundation/GameState.h"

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
  textNode->setOpacity(static_cast<GLubyte>(std::clamp(opacity, 0.0f, 255.0f)));
}

void SplashText::show(const char* text, bool restart, bool withSound, float restartProgress) {
  if (restart) {
    const char* sound = "audio/splash-add.ogg";
    switch (state) {
      case kHolding:
      case kDisappearing: t = restartProgress; break;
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
  preFrameUpdate(0.005);
}

void SplashText::preFrameUpdate(double dt) {
  retain();  // removing itself at the end must not free it mid-call
  CCNode::preFrameUpdate(dt);
  float pulse = 1.0f;
  if (pulsing) {
    pulsePhase += static_cast<float>(8.0 * dt);
    pulse = std::pow(std::sin(pulsePhase) * 0.5f + 0.5f, 0.25f);
  }
  const float step = static_cast<float>(6.0 * dt);
  const float k = fontFactor();
  const float S = baseScale;

  if (state == kAppearing && t < 1.0f) {
    textNode->setVisible(true);
    t = std::clamp(t + step, 0.0f, 1.0f);
    textNode->setRotation((baseRotation - 50.0f) + 50.0f * t);
    textNode->setScale((1.15f * S + (S - 1.15f * S) * t) * k);
    setTextOpacity(static_cast<float>(static_cast<int>(t * 255.0f * pulse)));
    if (t >= 1.0f) {
      t = 0.0f;
      state = kHolding;
    }
  }
  if (state == kHolding) {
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
  release();
}
