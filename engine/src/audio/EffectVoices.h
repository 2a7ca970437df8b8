#pragma once
// The effect voices: a fixed set of OpenAL sources, each playing at most one
// effect id. Sources play head-relative at the listener with no rolloff, so
// every sound is heard unpanned and at its own volume.
#include <cstdint>
#include <vector>

#include "audio/AudioTestSeam.h"

namespace CocosDenshion::audio {

class EffectVoices {
 public:
  explicit EffectVoices(int count);
  ~EffectVoices();
  EffectVoices(const EffectVoices&) = delete;
  EffectVoices& operator=(const EffectVoices&) = delete;

  int size() const { return static_cast<int>(m_voices.size()); }

  enum class PlayOutcome { Played, EveryVoiceLoops };
  // Takes a free voice, else the oldest one-shot; a looping voice is never taken.
  PlayOutcome play(unsigned int id, unsigned int buffer, bool loop, float volume, float rate);

  void stop(unsigned int id);
  void setVolume(unsigned int id, float volume);
  void setRate(unsigned int id, float rate);
  // Both at once, as an engine loop is given them every step: one look-up.
  void setVolumeAndRate(unsigned int id, float volume, float rate);
  void pauseAll();
  void resumeAll();
  void stopAll();

  bool isActive(unsigned int id);
  int activeCount();
  // Test seam: the gain and pitch OpenAL holds for the voice given `id`.
  EffectSourceValues sourceValues(unsigned int id);

 private:
  struct Voice {
    unsigned int source = 0;
    unsigned int id = 0;  // 0: free
    bool loop = false;
    bool heldByPauseAll = false;
    std::uint64_t startOrder = 0;
    float gain = 1.0f;   // what the source was last given
    float pitch = 1.0f;
  };

  bool isBusy(Voice& voice);
  Voice* find(unsigned int id);
  // The voice given `id`, without asking OpenAL whether it still plays.
  Voice* holding(unsigned int id);
  // Gives the source a new gain or pitch, unless it holds that one already.
  void sendGain(Voice& voice, float volume);
  void sendPitch(Voice& voice, float rate);
  // Whether a held voice takes a new level or rate: it still plays.
  bool adjustable(Voice& voice);
  Voice* pickVoice();

  std::vector<Voice> m_voices;
  std::uint64_t m_starts = 0;
};

}  // namespace CocosDenshion::audio
