#pragma once
// Sound effects and background music.
//
// Effects are decoded once per file and play on up to 32 voices; music is
// streamed from its file. Every operation may be called from any thread, and
// every call is valid even when no sound device could be opened.
#include <memory>

namespace CocosDenshion {

namespace audio {
class AudioSystem;
}
class AudioTestSeam;

class SimpleAudioEngine {
 public:
  static SimpleAudioEngine* sharedEngine();
  // Stops every sound and closes the device; the next sharedEngine() starts over.
  static void end();

  // Loads an effect ahead of its first play (decoding is the slow part).
  void preloadEffect(const char* filePath);

  // Returns a fresh id (never 0 nor all bits set), also when nothing could be
  // played. Volume is clamped to 0..1 and pitch (the playback rate) to 0.05..8.
  unsigned int playEffect(const char* filePath, bool loop = false, float volume = 1.0f,
                          float pitch = 1.0f);
  // Calls with an unknown or finished id do nothing.
  void stopEffect(unsigned int soundId);
  void setEffectVolume(unsigned int soundId, float volume);
  void setEffectRate(unsigned int soundId, float rate);
  // The two above in one call (recorded as the two), for a loop given both every step.
  void setEffectVolumeAndRate(unsigned int soundId, float volume, float rate);

  // Pauses the effects playing now; resumeAllEffects resumes exactly those.
  void pauseAllEffects();
  void resumeAllEffects();

  // Replaces the current track.
  void playBackgroundMusic(const char* filePath, bool loop = false);
  // releaseData also closes the track's decoder.
  void stopBackgroundMusic(bool releaseData = false);
  // Act only on a playing or paused track: resuming never restarts a stopped one.
  void pauseBackgroundMusic();
  void resumeBackgroundMusic();
  void setBackgroundMusicVolume(float volume);

  SimpleAudioEngine(const SimpleAudioEngine&) = delete;
  SimpleAudioEngine& operator=(const SimpleAudioEngine&) = delete;

 private:
  friend class AudioTestSeam;
  SimpleAudioEngine();
  ~SimpleAudioEngine();

  std::unique_ptr<audio::AudioSystem> m_system;
};

}  // namespace CocosDenshion
