/*
 * Plain record that readLayer fills key by key, so changing an initializer here changes each layer
 * whose file omits that key.
 */
#pragma once
// One parallax layer of a stage's background file, with the defaults that a
// missing key leaves.
#include <cstdint>
#include <string>

struct BackgroundLayer {
  bool continuousParallax = false;
  int alpha = 255;
  int zOrder = 0;
  float scaleX = 1.0f;
  float scaleY = 1.0f;
  float positionOffsetY = 0.0f;
  float positionOffsetX = 0.0f;
  float speedX = 0.0f;
  float speedY = 0.0f;
  float baseSpeedX = 0.0f;
  float baseSpeedY = 0.0f;
  // Within 0..256 once readLayer is done, and exactly 1 for a one-shot layer.
  int count = 1;
  std::string texture;
  float distanceSpeedModifier = 1.0f;
  float distanceScaleModifier = 1.0f;
  int maxDistance = 3;
  bool oneShot = false;
  bool disableFade = false;
  bool disableFlip = false;
  bool hasAnimation = false;
  float animationSpeed = 1.0f;
  float animationAmp = 1.0f;
  bool yRelativeToCamera = false;
  // White unless the file's colour keys or the vehicle's accent replace it.
  std::uint8_t colorR = 255;
  std::uint8_t colorG = 255;
  std::uint8_t colorB = 255;
  bool disableInLowres = false;
  bool enableFlashEffect = false;
  int flashParticleAmount = 30;
};
