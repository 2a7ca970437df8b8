#pragma once
// Everything behind SimpleAudioEngine: the device, the effect bank and voices,
// the music player and its feeding thread, all under one lock.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "audio/AudioDevice.h"
#include "audio/AudioTestSeam.h"

namespace CocosDenshion::audio {

class EffectBank;
class EffectVoices;
class MusicPlayer;

// The device the next AudioSystem opens (tests pick a loopback device).
void setDeviceRequest(const DeviceRequest& request);

class AudioSystem {
 public:
  AudioSystem();
  ~AudioSystem();
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  void preloadEffect(const std::string& fullPath);
  void playEffect(unsigned int id, const std::string& fullPath, bool loop, float volume, float rate);
  void stopEffect(unsigned int id);
  void setEffectVolume(unsigned int id, float volume);
  void setEffectRate(unsigned int id, float rate);
  void setEffectVolumeAndRate(unsigned int id, float volume, float rate);
  void pauseAllEffects();
  void resumeAllEffects();

  void playMusic(const std::string& fullPath, bool loop);
  void stopMusic(bool releaseData);
  void pauseMusic();
  void resumeMusic();
  void setMusicVolume(float volume);

  // Test seam.
  bool hasDevice() const { return m_device != nullptr; }
  std::vector<float> renderLoopback(int frames);
  bool isEffectActive(unsigned int id);
  int activeEffectCount();
  EffectSourceValues effectSourceValues(unsigned int id);
  MusicState musicState();
  unsigned long musicRefills();
  void setMusicFeeding(bool enabled) { m_feeding = enabled; }
  int effectsDecodedByPreloader();

 private:
  // The effect's buffer (0: unplayable), decoding a new file with the lock released.
  // A preload still waiting is decoded here; one being decoded is waited for.
  unsigned int effectBuffer(std::unique_lock<std::mutex>& lock, const std::string& fullPath);
  void preloadLoop();
  void feedLoop();
  void wakeFeeder();

  std::mutex m_lock;
  std::unique_ptr<AudioDevice> m_device;
  // Declared before the voices: buffers outlive the sources that play them.
  std::unique_ptr<EffectBank> m_bank;
  std::unique_ptr<EffectVoices> m_voices;
  std::unique_ptr<MusicPlayer> m_music;
  bool m_loggedAllVoicesLoop = false;

  // Preloads are read by the caller and decoded on a worker, in the order
  // asked, so a loader's sound tasks leave its frames to the rest. The
  // worker runs while there is work; all of this is under m_lock.
  struct PendingPreload {
    std::vector<unsigned char> bytes;
    bool decoding = false;
  };
  std::unordered_map<std::string, PendingPreload> m_preloads;
  std::deque<std::string> m_preloadOrder;
  std::condition_variable m_preloadStored;
  bool m_preloaderRunning = false;
  bool m_stopPreloading = false;
  int m_decodedByPreloader = 0;
  std::thread m_preloader;

  std::atomic<bool> m_feeding{true};
  std::mutex m_threadLock;
  std::condition_variable m_wake;
  bool m_quit = false;
  unsigned long m_wakeRequests = 0;  // counted, so a wake between feed and wait is not lost
  std::thread m_feeder;
};

}  // namespace CocosDenshion::audio
