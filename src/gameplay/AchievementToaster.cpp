#include "gameplay/AchievementToaster.h"

#include <algorithm>

#include "foundation/DynamicFont.h"
#include "foundation/Localization.h"
#include "foundation/QZSprite.h"
#include "gameplay/Achievement.h"

using namespace cocos2d;

AchievementToaster* achievementToaster = nullptr;

namespace {

constexpr float kFadeSeconds = 0.3f;
constexpr float kHoldSeconds = 3.0f;
constexpr float kStackStep = 0.14f;  // of the screen height, from 0.9 down
constexpr float kTitleHeightShare = 0.34f;

// The strip's last step before it removes itself: tells the toaster that
// one fewer is on screen.
class ToastFinished : public CCActionInstant {
 public:
  static ToastFinished* create(AchievementToaster* toaster) {
    auto* action = new ToastFinished(toaster);
    action->autorelease();
    return action;
  }

 protected:
  void execute() override {
    if (toaster_) toaster_->onToastRemoved(getTarget());
  }

 private:
  explicit ToastFinished(AchievementToaster* toaster) : toaster_(toaster) { CC_SAFE_RETAIN(toaster_); }
  ~ToastFinished() override { CC_SAFE_RELEASE(toaster_); }
  AchievementToaster* toaster_;
};

CCFiniteTimeAction* fadeInHoldOut() {
  return CCSequence::create(CCFadeIn::create(kFadeSeconds), CCDelayTime::create(kHoldSeconds),
                            CCFadeOut::create(kFadeSeconds), nullptr);
}

}  // namespace

void AchievementToaster::show(const std::string& icon, const std::string& title) {
  CCDirector* director = CCDirector::sharedDirector();
  CCScene* scene = director->getRunningScene();
  if (!scene) return;
  if (scene->m_uID != toastSceneSerial) visibleCount = 0;
  if (visibleCount >= kMaxVisible) return;

  QZSprite* strip = QZSprite::create("achievement_popup_bg");
  if (!strip) return;
  const CCSize win = director->getWinSize();
  const CCSize size = strip->getContentSize();
  // Our strip art is taller than the stack's step: shrunk so that stacked
  // strips do not cover each other.
  const float drawnHeight = strip->boundingBox().size.height;
  if (drawnHeight > kStackStep * win.height) strip->setScale(kStackStep * win.height / drawnHeight * 0.93f);
  strip->setPosition(CCPoint(win.width / 2, (0.9f - kStackStep * static_cast<float>(visibleCount)) * win.height));
  strip->setOpacity(10);
  strip->setTag(static_cast<int>(scene->m_uID));
  strip->runAction(CCSequence::create(fadeInHoldOut(), ToastFinished::create(this), CCRemoveSelf::create(true), nullptr));

  if (CCSprite* picture = CCSprite::create(icon.c_str())) {
    picture->setPosition(CCPoint(54.0f * size.height / 96.0f, size.height / 2));
    // 0.45 on the normal strip art (96 high); larger art scales the medal with it.
    const float medal = picture->getContentSize().height;
    if (medal > 0) picture->setScale(0.45f * 128.0f / 96.0f * size.height / medal);
    picture->runAction(fadeInHoldOut());
    strip->addChild(picture);
  }

  const float widthFactor = useSystemFont ? 1.0f : 2.0f;
  if (DynamicFont* text = DynamicFont::create(title.c_str(), 24, kCCTextAlignmentCenter, kCCVerticalTextAlignmentCenter,
                                              CCSize(widthFactor * 0.75f * size.width, size.height), false)) {
    // Within three quarters of the strip's width and a third of its height,
    // whichever art variant the strip loaded (its own scale applies on top).
    if (CCNode* label = text->label()) {
      const float unit = label->getScale() * text->getScale();
      const float width = label->getContentSize().width * unit;
      const float height = label->getContentSize().height * unit;
      if (width > 0 && height > 0)
        text->setScale(std::min(size.width * 0.75f / width, size.height * kTitleHeightShare / height));
    }
    text->setAnchorPoint(CCPoint(0.5f, 0.5f));
    text->setPosition(CCPoint(0.55f * size.width, size.height / 2));
    if (CCNode* label = text->label()) label->runAction(fadeInHoldOut());
    strip->addChild(text);
  }

  scene->addChild(strip, kStripDepth);
  toastSceneSerial = scene->m_uID;
  ++visibleCount;
}

void AchievementToaster::onToastRemoved(CCNode* strip) {
  if (!strip || static_cast<unsigned int>(strip->getTag()) != toastSceneSerial) return;
  visibleCount = std::max(0, visibleCount - 1);
}

void showAchievementToast(const Achievement* record) {
  if (!achievementToaster || !record) return;
  achievementToaster->show(record->icon, record->title);
}
