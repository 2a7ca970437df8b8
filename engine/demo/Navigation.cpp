/*
 * Maps a screen name to an enum value and an enum value to a fresh scene, which then replaces the
 * running one through a fade.
 */
#include "Navigation.h"

#include "DemoScene.h"
#include "ListLayer.h"
#include "TitleLayer.h"
#include "base/CCCommon.h"
#include "director/CCDirector.h"
#include "transitions/CCTransitionScene.h"

namespace veltrax_demo {

using namespace cocos2d;

namespace {
constexpr float kFadeSeconds = 0.5f;
}

// Writes *screen only on an exact, case-sensitive match; an unknown name returns false and leaves
// the caller's value alone.
bool screenFromName(const std::string& name, Screen* screen) {
  if (name == "title") *screen = Screen::Title;
  else if (name == "list") *screen = Screen::List;
  else if (name == "sprites") *screen = Screen::Sprites;
  else return false;
  return true;
}

CCScene* createScreen(Screen screen) {
  switch (screen) {
    case Screen::Title: return TitleLayer::scene();
    case Screen::List: return ListLayer::scene();
    case Screen::Sprites: return DemoScene::create();
  }
  return nullptr;
}

void showScreen(Screen screen) {
  CCScene* next = createScreen(screen);
  if (!next) {
    CCLog("demo: a screen could not be built; staying here");
    return;
  }
  CCDirector::sharedDirector()->replaceScene(CCTransitionFade::create(kFadeSeconds, next));
}

}  // namespace veltrax_demo
