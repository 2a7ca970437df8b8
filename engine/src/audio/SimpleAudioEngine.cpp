#include "audio/SimpleAudioEngine.h"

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
SimpleAudioEngine* g_instance = nullptr;

std::string fullPath(const char* filePath) {
  if (!filePath) return {};
  return cocos2d::CCFileUtils::sharedFileUtils()->fullPathForFilename(filePath);
}

AudioCall call(AudioCallKind kind) {
  AudioCall made;
  made.kind = kind;
  return made;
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
  std::lock_guard<std::mutex> lock(g_instanceLock);
  if (!g_instance) {
    // A process that never called end() would leave the feeder thread
    // queueing buffers while OpenAL's own exit clean-up tears its lists down,
    // which aborts inside the library. Stop the engine first: this runs before
    // library destructors. Nothing is recorded, the call log may be gone.
    static const bool endsBeforeExit = std::atexit([] {
      std::lock_guard<std::mutex> exitLock(g_instanceLock);
      delete g_instance;
      g_instance = nullptr;
    }) == 0;
    (void)endsBeforeExit;
    g_instance = new SimpleAudioEngine();
  }
  return g_instance;
}

void SimpleAudioEngine::end() {
  std::lock_guard<std::mutex> lock(g_instanceLock);
  if (!g_instance) return;
  audio::recordCall(call(AudioCallKind::End));
  delete g_instance;
  g_instance = nullptr;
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
  AudioCall record = call(AudioCallKind::SetEffectVolume);
  record.id = soundId;
  record.volume = volume;
  audio::recordCall(record);
  m_system->setEffectVolume(soundId, volume);
}

void SimpleAudioEngine::setEffectRate(unsigned int soundId, float rate) {
  AudioCall record = call(AudioCallKind::SetEffectRate);
  record.id = soundId;
  record.rate = rate;
  audio::recordCall(record);
  m_system->setEffectRate(soundId, rate);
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
