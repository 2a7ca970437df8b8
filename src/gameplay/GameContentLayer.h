#pragma once
// The world layer of a run. Only what the application object drives lives
// here until the run exists.
#include "cocos2d.h"

class PlayerCar;

class GameContentLayer : public cocos2d::CCLayer {
 public:
  // Steps the run's physics by the elapsed time unless paused (force steps anyway).
  virtual void stepWorld(bool force, float elapsed) {
    (void)force;
    (void)elapsed;
  }

  // The run's vehicle (owned by the run) and the camera's target after and
  // before the last physics step; the terrain and backdrops read them.
  PlayerCar* car = nullptr;
  cocos2d::CCPoint cameraTarget;
  cocos2d::CCPoint prevCameraTarget;
};
