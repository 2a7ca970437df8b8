/*
 * Guards the audio engine with one stored id that start and restart fill and stop clears; playOnce
 * stores nothing and leaves its id to the caller.
 */
#include "vehicles/core/LoopSound.h"

#include "SimpleAudioEngine.h"
#include "foundation/GameState.h"

using CocosDenshion::SimpleAudioEngine;

void LoopSound::start(const char* file, float volume, float rate) {
  if (playing() || !soundEnabled) return;
  id_ = SimpleAudioEngine::sharedEngine()->playEffect(file, true, volume, rate);
}

void LoopSound::restart(const char* file, bool loop, float volume, float rate) {
  // Runs before the sound check, so an old effect ends even when no new one may play.
  stop();
  if (!soundEnabled) return;
  id_ = SimpleAudioEngine::sharedEngine()->playEffect(file, loop, volume, rate);
}

void LoopSound::stop() {
  if (!playing()) return;
  SimpleAudioEngine::sharedEngine()->stopEffect(id_);
  // Forgotten at once, so a second stop or the destructor does nothing.
  id_ = kNone;
}

void LoopSound::setVolume(float volume) {
  if (playing()) SimpleAudioEngine::sharedEngine()->setEffectVolume(id_, volume);
}

void LoopSound::setRate(float rate) {
  if (playing()) SimpleAudioEngine::sharedEngine()->setEffectRate(id_, rate);
}

unsigned LoopSound::playOnce(const char* file, float volume, float rate) {
  if (!soundEnabled) return kNone;
  return SimpleAudioEngine::sharedEngine()->playEffect(file, false, volume, rate);
}
