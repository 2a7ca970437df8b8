/*
 * Shows a text banner whose look depends on its age alone: update adds the frame time to mAge,
 * shown turns the age into a factor from 0 to 1, and applyFade writes that factor into label and
 * backdrop. Layout is kept apart from fading: place runs once at creation and again after a
 * resize. When both fades and the hold are over, the banner leaves its parent.
 */
#include "foundation/NoticeBanner.h"

#include <algorithm>

#include "foundation/DynamicFont.h"
#include "foundation/ValueDisplays.h"

using namespace cocos2d;

namespace {
constexpr int kFontSize = 22;
}  // namespace

NoticeBanner* NoticeBanner::create(const std::string& text, float holdSeconds) {
  auto* banner = new NoticeBanner();
  if (!banner->init(text, holdSeconds)) {
    delete banner;
    return nullptr;
  }
  banner->autorelease();
  return banner;
}

NoticeBanner* NoticeBanner::showOnRunningScene(const std::string& text, float holdSeconds) {
  CCScene* scene = CCDirector::sharedDirector()->getRunningScene();
  if (!scene) return nullptr;
  NoticeBanner* banner = create(text, holdSeconds);
  if (!banner) return nullptr;
  scene->addChild(banner, kZOrder);
  return banner;
}

bool NoticeBanner::init(const std::string& text, float holdSeconds) {
  if (!CCNode::init()) return false;
  // A negative hold counts as zero, so the fade out starts at the earliest when the fade in ends.
  mHoldSeconds = std::max(0.0f, holdSeconds);
  // The system font: a path may hold any character.
  label = DynamicFont::create(text.c_str(), kFontSize, kCCTextAlignmentCenter, kCCVerticalTextAlignmentCenter,
                              CCSizeZero, true);
  if (!label) return false;
  label->setAnchorPoint(CCPoint(0.5f, 0.5f));
  backdrop = UIRect::create(CCRect(0, 0, 0, 0), ccc4f(0, 0, 0, kBackdropAlpha));
  addChild(backdrop, 0);
  addChild(label, 1);
  place(CCDirector::sharedDirector()->getWinSize());
  applyFade();
  scheduleUpdate();
  return true;
}

void NoticeBanner::place(const CCSize& win) {
  if (!label) return;
  label->setScale(1.0f);
  const CCSize text = label->getContentSize();
  // In a window 480 wide the text may take 0.9 * 480 - 20 = 412. A text 824 wide gets scale 0.5,
  // and its box is 432 wide.
  const float widest = 0.9f * win.width - 2 * kPadding;
  const float scale = text.width > widest && text.width > 0 ? widest / text.width : 1.0f;
  label->setScale(scale);
  const CCSize shownText(text.width * scale, text.height * scale);
  const CCSize box(shownText.width + 2 * kPadding, shownText.height + 2 * kPadding);
  setPosition(CCPoint(win.width / 2, kBottomMargin + box.height / 2));
  label->setPosition(CCPointZero);
  if (backdrop) backdrop->rect = CCRect(0, 0, box.width, box.height);
}

void NoticeBanner::onScreenResize(const CCSize& size) {
  CCNode::onScreenResize(size);
  place(size);
}

float NoticeBanner::shown() const {
  // With a hold of 2 seconds, age 0.125 gives 0.5, ages 0.25 to 2.25 give 1, and age 2.375 gives
  // 0.5 again.
  if (mAge < kFadeSeconds) return mAge / kFadeSeconds;
  const float fadeOutAt = kFadeSeconds + mHoldSeconds;
  if (mAge < fadeOutAt) return 1.0f;
  return std::max(0.0f, 1.0f - (mAge - fadeOutAt) / kFadeSeconds);
}

void NoticeBanner::applyFade() {
  const float f = shown();
  if (label) label->setOpacity(static_cast<GLubyte>(255.0f * f));
  if (backdrop) backdrop->color.a = kBackdropAlpha * f;
}

void NoticeBanner::update(float dt) {
  mAge += dt;
  applyFade();
  if (mAge >= 2 * kFadeSeconds + mHoldSeconds) {
    unscheduleUpdate();
    // The parent may hold the last reference, so no member may be touched after this call.
    removeFromParentAndCleanup(true);
  }
}
