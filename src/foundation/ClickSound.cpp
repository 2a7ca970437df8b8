/*
 * Plays one fixed effect through SimpleAudioEngine, gated on the soundEnabled flag.
 */
#include "foundation/ClickSound.h"

#include "SimpleAudioEngine.h"
#include "foundation/GameState.h"

void playClickSound() {
  if (soundEnabled) CocosDenshion::SimpleAudioEngine::sharedEngine()->playEffect("audio/click.ogg", false, 1.0f, 1.0f);
}
