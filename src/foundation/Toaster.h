#pragma once
// Short notices for the menus: an icon over a dimmed screen with a text under
// it, faded in, held and faded out; at most three at a time per scene.
#include "cocos2d.h"

class Toaster : public cocos2d::CCObject {
 public:
  static constexpr int kMaxToasts = 3;

  // The owner's handler is called with the toaster when a toast has gone.
  void show(const char* text, cocos2d::CCObject* owner, cocos2d::SEL_CallFuncO onFinished,
            const cocos2d::CCPoint& offset, float holdSeconds);
  void onToastFinished(cocos2d::CCNode* icon);

  int toastsOnScreen = 0;
  cocos2d::CCScene* lastScene = nullptr;  // compared only, never dereferenced
  cocos2d::CCObject* owner = nullptr;
  cocos2d::SEL_CallFuncO finishedHandler = nullptr;

 private:
  void toastDone(cocos2d::CCNode* icon);
};
