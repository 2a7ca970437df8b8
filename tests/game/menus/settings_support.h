#pragma once
// The saved display and sound settings the SETTINGS pop-up and the MORE
// screen change, put back (and saved back) after each test.
#include <vector>

#include "foundation/GameState.h"
#include "foundation/SaveData.h"
#include "menu_support.h"

namespace menu_test {

class SavedSettings {
 public:
  SavedSettings()
      : music(musicEnabled),
        sound(soundEnabled),
        dirt(renderDirt),
        scrolling(scrollingBackground),
        halloween(halloweenContent),
        mode(displayMode) {}
  ~SavedSettings() {
    musicEnabled = music;
    soundEnabled = sound;
    renderDirt = dirt;
    scrollingBackground = scrolling;
    halloweenContent = halloween;
    displayMode = mode;
    SaveData::save(false);
  }
  SavedSettings(const SavedSettings&) = delete;
  SavedSettings& operator=(const SavedSettings&) = delete;

 private:
  bool music, sound, dirt, scrolling, halloween;
  int mode;
};

// A node's children, in order.
inline std::vector<cocos2d::CCNode*> childrenOf(cocos2d::CCNode* node) {
  std::vector<cocos2d::CCNode*> out;
  cocos2d::CCArray* children = node ? node->getChildren() : nullptr;
  for (unsigned i = 0; children && i < children->count(); ++i)
    out.push_back(static_cast<cocos2d::CCNode*>(children->objectAtIndex(i)));
  return out;
}

// The running scene's first layer as T once a transition has ended; null
// when it never shows within the frames given.
template <typename T, typename Frame>
T* shownLayer(cocos2d::CCDirector* director, Frame frame, int limit = 60) {
  for (int i = 0; i < limit; ++i) {
    cocos2d::CCScene* running = director->getRunningScene();
    if (running && running->getChildren() && running->getChildren()->count() > 0)
      if (T* layer = dynamic_cast<T*>(static_cast<cocos2d::CCNode*>(running->getChildren()->objectAtIndex(0))))
        return layer;
    frame();
  }
  return nullptr;
}

}  // namespace menu_test
