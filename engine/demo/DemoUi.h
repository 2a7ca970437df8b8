#pragma once
// Shared pieces of the demo's menu screens: the button, the backdrop, the
// heading texts and the sounds they use.
#include "menus/CCMenuItem.h"

namespace cocos2d {
class CCLabelTTF;
class CCSprite;
}  // namespace cocos2d

namespace veltrax_demo {

inline constexpr const char* kUiFont = "Helvetica";
inline constexpr const char* kClickSound = "audio/click.ogg";
inline constexpr const char* kMenuMusic = "audio/bgmusic00.ogg";

// A code-drawn button with a TTF caption. It tints deeper while held and
// clicks when activated.
class DemoButton : public cocos2d::CCMenuItemSprite {
 public:
  static DemoButton* create(const char* caption, cocos2d::CCObject* target, cocos2d::SEL_MenuHandler selector,
                            float width = 240.0f, float height = 56.0f);

  void selected() override;
  void unselected() override;
  void activate() override;

  // Starts at nothing and grows in with an elastic overshoot after `delay`.
  void popIn(float delay);

 private:
  void tintTo(const cocos2d::ccColor3B& colour, float duration);
};

void playClick();

// The tiled backdrop, sized to the window (autoreleased).
cocos2d::CCSprite* createBackdrop();

// A centred caption with a soft drop shadow (autoreleased node).
cocos2d::CCNode* createShadowedText(const char* text, float fontSize, const cocos2d::ccColor3B& colour);

}  // namespace veltrax_demo
