#include "objects/EffectVoices.h"

#include "SimpleAudioEngine.h"

int EffectVoices::play(const char* file, float pitch) {
  auto* audio = CocosDenshion::SimpleAudioEngine::sharedEngine();
  // Free the voice whose turn it is; when the turn points at a free voice,
  // the last busy one goes instead.
  if (ids_[0] != 0 && next_ == 1) {
    audio->stopEffect(ids_[0]);
    ids_[0] = 0;
  } else if (ids_[1] != 0 && next_ == 2) {
    audio->stopEffect(ids_[1]);
    ids_[1] = 0;
  } else if (ids_[2] != 0) {
    audio->stopEffect(ids_[2]);
    ids_[2] = 0;
  }
  for (int i = 0; i < 3; ++i) {
    if (ids_[static_cast<std::size_t>(i)] != 0) continue;
    ids_[static_cast<std::size_t>(i)] = audio->playEffect(file, false, volumes_[static_cast<std::size_t>(i)], pitch);
    next_ = i == 2 ? 1 : i + 2;
    return i + 1;
  }
  return 0;
}
