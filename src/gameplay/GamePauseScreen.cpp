/*
 * Creates the pause overlay and fills it for the run layer. PauseScreen supplies the layer, while
 * GameLayer::createPauseScreen adds the backdrop, panel, title and a menu whose items call back
 * into GameLayer, so resuming, restarting and leaving are handled there. The overlay is built
 * hidden. The button pointers and pauseSelection are shared with updateKeyNavigation, which takes
 * a null pointer to mean that the button doesn't exist.
 */
#include "gameplay/GamePauseScreen.h"

#include <cstring>

#include "foundation/DynamicFont.h"
#include "foundation/Localization.h"
#include "foundation/MenuItemButton.h"
#include "foundation/QZSprite.h"
#include "foundation/StageIds.h"
#include "foundation/TextButton.h"
#include "foundation/ValueDisplays.h"
#include "gameplay/GameLayer.h"
#include "world/Stage.h"

using namespace cocos2d;
using Localization::translate;

namespace {

// Counted in bytes, not letters: RESTART has 7 and is short, while six Cyrillic letters in UTF-8
// take 12 and count as long.
constexpr std::size_t kLongCaptionBytes = 10;
constexpr int kButtonLayoutFlags = 18;

}  // namespace

// Null when the layer can't be initialised. The result is autoreleased, so it must be added to a
// parent to live on.
PauseScreen* PauseScreen::create() {
  auto* screen = new PauseScreen();
  if (!screen->CCLayer::init()) {
    delete screen;
    return nullptr;
  }
  screen->autorelease();
  return screen;
}

PauseScreen::~PauseScreen() = default;

void PauseScreen::ccTouchesBegan(CCSet* touches, CCEvent*) {
  if (!isTouchEnabled() || !panel) return;
  // Touches on the darkened area are swallowed here; the buttons answer
  // through the pause menu.
  for (CCObject* object : *touches) {
    CCPoint local = panel->convertToNodeSpace(
        CCDirector::sharedDirector()->convertToGL(static_cast<CCTouch*>(object)->getLocationInView()));
    const CCSize size = panel->getContentSize();
    if (local.x < 0 || local.y < 0 || local.x > size.width || local.y > size.height) break;
  }
}

void GameLayer::createPauseScreen() {
  pauseSelection = 0;
  pauseScreen = PauseScreen::create();
  if (!pauseScreen) return;
  pauseScreen->setVisible(false);
  pauseScreen->setAnchorPoint(CCPoint(0, 0));

  const char* resume = translate("RESUME");
  const char* restart = translate("RESTART");
  const char* exitText = translate("EXIT");
  const bool longCaptions = std::strlen(resume) > kLongCaptionBytes || std::strlen(restart) > kLongCaptionBytes ||
                            std::strlen(exitText) > kLongCaptionBytes;

  if (UIFullScreenRect* backdrop = UIFullScreenRect::create(ccColor4F{0, 0, 0, 0.75f})) pauseScreen->addChild(backdrop);
  pauseScreen->panel = QZSprite::create("PauseScreen");
  pauseScreen->gameLayer = this;
  if (pauseScreen->panel) {
    // Short captions get a narrower panel; long ones keep its full width and stretch the buttons
    // by 1.4 instead.
    if (!longCaptions) pauseScreen->panel->setScaleX(0.85f);
    pauseScreen->addChild(pauseScreen->panel);
  }
  if (DynamicFont* title = DynamicFont::create(translate("PAUSED"), 40, kCCTextAlignmentCenter, kCCVerticalTextAlignmentCenter, CCSize(0, 0), false)) {
    title->setPosition(CCPoint(0, 158));
    title->setScale(0.5f);
    pauseScreen->addChild(title);
  }

  pauseMenu = CCMenu::create();
  const float stretch = longCaptions ? 1.4f : 1.0f;
  auto textButton = [&](const char* icon, const char* caption, SEL_MenuHandler selector, const CCPoint& position) {
    MenuItemButton* button = createTextButton("button-bg-long", icon, caption, this, selector, 1.0f,
                                              kButtonLayoutFlags, 10.0f, false, 0.5f, stretch, 40);
    if (!button) return button;
    if (QZSprite* focus = QZSprite::create("button-bg_focus")) {
      focus->setScale(0.6f);
      // Has to follow setScale, which sets both axes: the focus art ends at 1.55 across and 0.6 in
      // height.
      focus->setScaleX(1.55f);
      focus->setAnchorPoint(CCPoint(0.5f, 0.5f));
      button->setFocusNodeOnce(focus);
    }
    button->setPosition(position);
    pauseMenu->addChild(button);
    return button;
  };
  // The challenge stage gets no restart; exit then moves up into its place at y 15, and the null
  // restartButton makes the arrow keys skip row 1.
  const bool withRestart = !(stage && stage->getStageId() == stage_id::kChallenge);
  resumeButton = textButton("icon-accept", resume, menu_selector(GameLayer::onResumeButton), CCPoint(0, 105));
  restartButton = withRestart ? textButton("icon-restart", restart, menu_selector(GameLayer::onRestartButton),
                                           CCPoint(0, 15))
                              : nullptr;
  exitButton = textButton("icon-discard", exitText, menu_selector(GameLayer::onExitButton),
                          CCPoint(0, withRestart ? -75.0f : 15.0f));
  pauseMenu->setAnchorPoint(CCPoint(0.5f, 0.5f));
  pauseMenu->setPosition(CCPoint(0, -50));

  if (MenuItemButton* close = MenuItemButton::create("button-exit", this, menu_selector(GameLayer::onResumeButton))) {
    if (QZSprite* focus = QZSprite::create("button-exit_focus")) close->setFocusNodeOnce(focus);
    close->setScale(0.4f);
    close->setAnchorPoint(CCPoint(0.5f, 0.5f));
    if (QZSprite* panel = pauseScreen->panel) {
      const CCSize size = panel->getContentSize();
      // The panel is scaled, so its drawn half size counts: 600 wide at 0.85 gives 255 - 30 = 225.
      // The menu sits 50 lower, so +20 puts the button 30 below the panel's top edge, matching the
      // 30 from its side.
      close->setPosition(CCPoint(panel->getScaleX() * size.width / 2 - 30, panel->getScaleY() * size.height / 2 + 20));
    }
    pauseMenu->addChild(close);
    closeButton = close;
  }
  pauseScreen->addChild(pauseMenu);
  // Above the result nodes, which sit at 4 and 5.
  addChild(pauseScreen, 10);
}
