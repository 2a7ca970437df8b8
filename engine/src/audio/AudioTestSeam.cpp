/*
 * Lets tests choose the sound device and look inside the running engine. The device functions
 * store a request for the next AudioSystem; the others go through the shared engine to its
 * m_system and return what that reports. A device should therefore be chosen before sounds are
 * played or queried.
 */
#include "audio/AudioTestSeam.h"

#include "audio/AudioSystem.h"
#include "audio/SimpleAudioEngine.h"

namespace CocosDenshion {

namespace {

// Ends the running engine first, because a request is read just once, when an AudioSystem is
// constructed.
void requestDevice(const audio::DeviceRequest& request) {
  SimpleAudioEngine::end();
  audio::setDeviceRequest(request);
}

}  // namespace

// Returns false before touching the engine when OpenAL lacks loopback, so the device in use stays.
// True means the request was stored, not that the device opened or accepts this rate; hasDevice()
// tells that.
bool AudioTestSeam::useLoopbackDevice(int sampleRate) {
  if (!audio::loopbackAvailable()) return false;
  audio::DeviceRequest request;
  request.kind = audio::DeviceRequest::Kind::Loopback;
  request.loopbackRate = sampleRate;
  requestDevice(request);
  return true;
}

void AudioTestSeam::useOutputDevice(const std::string& name) {
  audio::DeviceRequest request;
  request.kind = audio::DeviceRequest::Kind::Named;
  request.name = name;
  requestDevice(request);
}

void AudioTestSeam::useDefaultDevice() { requestDevice(audio::DeviceRequest{}); }

std::vector<float> AudioTestSeam::renderLoopback(int frames) {
  return SimpleAudioEngine::sharedEngine()->m_system->renderLoopback(frames);
}

bool AudioTestSeam::hasDevice() { return SimpleAudioEngine::sharedEngine()->m_system->hasDevice(); }

bool AudioTestSeam::isEffectActive(unsigned int id) {
  return SimpleAudioEngine::sharedEngine()->m_system->isEffectActive(id);
}

int AudioTestSeam::activeEffectCount() {
  return SimpleAudioEngine::sharedEngine()->m_system->activeEffectCount();
}

EffectSourceValues AudioTestSeam::effectSourceValues(unsigned int id) {
  return SimpleAudioEngine::sharedEngine()->m_system->effectSourceValues(id);
}

MusicState AudioTestSeam::musicState() { return SimpleAudioEngine::sharedEngine()->m_system->musicState(); }

unsigned long AudioTestSeam::musicRefills() {
  return SimpleAudioEngine::sharedEngine()->m_system->musicRefills();
}

void AudioTestSeam::setMusicFeeding(bool enabled) {
  SimpleAudioEngine::sharedEngine()->m_system->setMusicFeeding(enabled);
}

int AudioTestSeam::effectsDecodedByPreloader() {
  return SimpleAudioEngine::sharedEngine()->m_system->effectsDecodedByPreloader();
}

}  // namespace CocosDenshion
