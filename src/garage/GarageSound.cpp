/*
 * Hands one unlooped effect to SimpleAudioEngine, or does nothing while soundEnabled is false.
 */
#include "garage/GarageSound.h"

#include "SimpleAudioEngine.h"
#include "foundation/GameState.h"

void playGarageSound(const char* file, float volume) {
  if (soundEnabled) CocosDenshion::SimpleAudioEngine::sharedEngine()->playEffect(file, false, volume, 1.0f);
}
