#include "audio/SimpleAudioEngine.h"

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <string>

#include "audio/AudioCallLog.h"
#include "audio/AudioSystem.h"
#include "audio/AudioValues.h"
#include "support/CCFileUtils.h"

namespace CocosDenshion {

namespace {

std::mutex g_instanceLock;
// Read without the lock once made: engine loops ask for it every step.
std::atomic<SimpleAudioEngine*> g_instance{nullptr};

std::string fullPath(const char* filePath) {
  if (!filePath) return {};
  return cocos2d::CCFileUtils::sharedFileUtils()->fullPathForFilename(filePath);
}

AudioCall call(AudioCallKind kind) {
  AudioCall made;
  made.kind = kind;
  return made;
}

void recordEffectVolume(unsigned int soundId, float volume) {
  AudioCall record = call(AudioCallKind::SetEffectVolume);
  record.id = soundId;
  record.volume = volume;
  audio::recordCall(record);
}

void recordEffectRate(unsigned int soundId, float rate) {
  AudioCall record = call(AudioCallKind::SetEffectRate);
  record.id = soundId;
  record.rate = rate;
  audio::recordCall(record);
}

std::string fileText(const char* filePath) { return filePath ? filePath : ""; }

}  // namespace

SimpleAudioEngine::SimpleAudioEngine() : m_system(std::make_unique<audio::AudioSystem>()) {
  // The file utilities are made on first use without a lock; make them here,
  // under the instance lock, before any thread resolves a sound's path.
  cocos2d::CCFileUtils::sharedFileUtils();
}

SimpleAudioEngine::~SimpleAudioEngine() = default;

SimpleAudioEngine* SimpleAudioEngine::sharedEngine() {
  if (SimpleAudioEngine* made = g_instance.load(std::memory_order_acquire)) return made;
  std::lock_guard<std::mutex> lock(g_instanceLock);
  if (SimpleAudioEngine* made = g_instance.load(std::memory_order_relaxed)) return made;
  // A process that never called end() would leave the feeder thread
  // queueing buffers while OpenAL's own exit clean-up tears its lists down,
  // which aborts inside the library. Stop the engine first: this runs before
  // library destructors. Nothing is recorded, the call log may be gone.
  static const bool endsBeforeExit = std::atexit([] {
    std::lock_guard<std::mutex> exitLock(g_instanceLock);
    delete g_instance.exchange(nullptr);
  }) == 0;
  (void)endsBeforeExit;
  SimpleAudioEngine* made = new SimpleAudioEngine();
  g_instance.store(made, std::memory_order_release);
  return made;
}

void SimpleAudioEngine::end() {
  std::lock_guard<std::mutex> lock(g_instanceLock);
  if (!g_instance.load(std::memory_order_relaxed)) return;
  audio::recordCall(call(AudioCallKind::End));
  delete g_instance.exchange(nullptr);
}

void SimpleAudioEngine::preloadEffect(const char* filePath) {
  AudioCall record = call(AudioCallKind::PreloadEffect);
  record.file = fileText(filePath);
  audio::recordCall(record);
  if (filePath) m_system->preloadEffect(fullPath(filePath));
}

unsigned int SimpleAudioEngine::playEffect(const char* filePath, bool loop, float volume, float pitch) {
  const unsigned int id = audio::takeEffectId();
  AudioCall record = call(AudioCallKind::PlayEffect);
  record.file = fileText(filePath);
  record.loop = loop;
  record.volume = volume;
  record.rate = pitch;
  record.id = id;
  audio::recordCall(record);
  if (filePath) m_system->playEffect(id, fullPath(filePath), loop, volume, pitch);
  return id;
}

void SimpleAudioEngine::stopEffect(unsigned int soundId) {
  AudioCall record = call(AudioCallKind::StopEffect);
  record.id = soundId;
  audio::recordCall(record);
  m_system->stopEffect(soundId);
}

void SimpleAudioEngine::setEffectVolume(unsigned int soundId, float volume) {
  recordEffectVolume(soundId, volume);
  m_system->setEffectVolume(soundId, volume);
}

void SimpleAudioEngine::setEffectRate(unsigned int soundId, float rate) {
  recordEffectRate(soundId, rate);
  m_system->setEffectRate(soundId, rate);
}

void SimpleAudioEngine::setEffectVolumeAndRate(unsigned int soundId, float volume, float rate) {
  // Every step of a run: the records are not even made unless tests record.
  if (audio::isRecordingCalls()) {
    recordEffectVolume(soundId, volume);
    recordEffectRate(soundId, rate);
  }
  m_system->setEffectVolumeAndRate(soundId, volume, rate);
}

void SimpleAudioEngine::pauseAllEffects() {
  audio::recordCall(call(AudioCallKind::PauseAllEffects));
  m_system->pauseAllEffects();
}

void SimpleAudioEngine::resumeAllEffects() {
  audio::recordCall(call(AudioCallKind::ResumeAllEffects));
  m_system->resumeAllEffects();
}

void SimpleAudioEngine::playBackgroundMusic(const char* filePath, bool loop) {
  AudioCall record = call(AudioCallKind::PlayBackgroundMusic);
  record.file = fileText(filePath);
  record.loop = loop;
  audio::recordCall(record);
  if (filePath) {
    m_system->playMusic(fullPath(filePath), loop);
  } else {
    m_system->stopMusic(false);  // a missing track replaces the current one with silence
  }
}

void SimpleAudioEngine::stopBackgroundMusic(bool releaseData) {
  AudioCall record = call(AudioCallKind::StopBackgroundMusic);
  record.releaseData = releaseData;
  audio::recordCall(record);
  m_system->stopMusic(releaseData);
}

void SimpleAudioEngine::pauseBackgroundMusic() {
  audio::recordCall(call(AudioCallKind::PauseBackgroundMusic));
  m_system->pauseMusic();
}

void SimpleAudioEngine::resumeBackgroundMusic() {
  audio::recordCall(call(AudioCallKind::ResumeBackgroundMusic));
  m_system->resumeMusic();
}

void SimpleAudioEngine::setBackgroundMusicVolume(float volume) {
  AudioCall record = call(AudioCallKind::SetBackgroundMusicVolume);
  record.volume = volume;
  audio::recordCall(record);
  m_system->setMusicVolume(volume);
}

}  // namespace CocosDenshion
