#pragma once
// The overlay that stops a run: a darkened screen with the "PAUSED" panel.
// Its buttons belong to the run layer's pause menu; the overlay itself only
// swallows touches on the darkened area.
#include "cocos2d.h"

class GameLayer;
class QZSprite;

class PauseScreen : public cocos2d::CCLayer {
 public:
  static PauseScreen* create();
  ~PauseScreen() override;
  void ccTouchesBegan(cocos2d::CCSet* touches, cocos2d::CCEvent* event) override;

  QZSprite* panel = nullptr;
  GameLayer* gameLayer = nullptr;  // the owner, not retained
};
