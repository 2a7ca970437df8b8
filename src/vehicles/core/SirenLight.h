#pragma once
// The beam of a roof lamp while the siren sounds: it grows out of the lamp
// to one side, shrinks and grows to the other, swinging at 11.6 per second
// between -1 and 1. It hangs on the chassis sprite at a point of that
// sprite's picture (halved in the low-resolution tier) and goes when its
// lamp is gone.
#include "cocos2d.h"

class SirenLight {
 public:
  // Swing speed of the phase, per second.
  static constexpr float kSwing = 11.6f;

  SirenLight() = default;
  // Which way the first sweep goes: the fire truck's swings left first.
  explicit SirenLight(bool startsRising) : rising_(startsRising) {}

  // Hangs the beam (opacity 200, z 1) on `chassis` at `position` (points of
  // the chassis picture); nothing without a chassis sprite or a picture.
  void attach(cocos2d::CCSprite* chassis, const char* texture, cocos2d::CCPoint position, bool lowResolution);
  // One update: while `sounding` the beam swings and shows, else it hides
  // and the phase goes back to 0. With the lamp gone (`lampHeld` false) a
  // sounding update takes the beam away for good.
  void step(bool sounding, bool lampHeld, float dt);
  // Takes the beam off the chassis sprite.
  void remove();

  cocos2d::CCSprite* sprite() const { return sprite_; }
  float phase() const { return phase_; }
  bool rising() const { return rising_; }
  cocos2d::CCPoint position() const { return position_; }

 private:
  cocos2d::CCSprite* sprite_ = nullptr;  // owned by the chassis sprite
  float phase_ = 0.0f;
  bool rising_ = true;
  cocos2d::CCPoint position_;
};
