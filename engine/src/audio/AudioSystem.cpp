/*
 * Plays effects and music on one OpenAL device, with a feeder thread and a preload worker beside
 * the callers. Playback calls take m_lock and go on to the bank, the voices or the music player;
 * when no device could be opened those pointers stay null and the calls do nothing or return empty
 * values. Effect files are decoded with m_lock released, by the playing caller or by the worker,
 * and stored once it is held again. The feeder waits on m_threadLock, which is not held together
 * with m_lock.
 */
#include "audio/AudioSystem.h"

#include <algorithm>
#include <chrono>

#include "audio/AudioValues.h"
#include "audio/EffectBank.h"
#include "audio/EffectVoices.h"
#include "audio/MusicPlayer.h"
#include "base/CCCommon.h"

namespace CocosDenshion::audio {

namespace {

// Outside the class because a request is set before the system that reads it exists.
std::mutex g_requestLock;
DeviceRequest g_request;

DeviceRequest currentRequest() {
  std::lock_guard<std::mutex> lock(g_requestLock);
  return g_request;
}

// Four queued quarter-second buffers hold a second of music; looking in this
// often refills them long before they run dry.
constexpr auto kFeedInterval = std::chrono::milliseconds(40);

// Loopback mixing goes in slices well below one music buffer, feeding the
// music between slices, so a long render never starves the queue.
constexpr int kRenderSlice = 1024;

}  // namespace

void setDeviceRequest(const DeviceRequest& request) {
  std::lock_guard<std::mutex> lock(g_requestLock);
  g_request = request;
}

// The device comes first because the other parts make their OpenAL objects in its context. The
// feeder starts last, since it uses m_music without a null check.
AudioSystem::AudioSystem() {
  std::string error;
  m_device = AudioDevice::open(currentRequest(), error);
  if (!m_device) {
    cocos2d::CCLogError("Sound is off: %s", error.c_str());
    return;
  }
  m_bank = std::make_unique<EffectBank>();
  m_voices = std::make_unique<EffectVoices>(kEffectVoices);
  m_music = std::make_unique<MusicPlayer>(m_lock);
  m_feeder = std::thread([this] { feedLoop(); });
}

// Both threads are joined before anything they use is destroyed. The worker is joined with m_lock
// free, because it needs that lock to store its last sound.
AudioSystem::~AudioSystem() {
  {
    // The file being decoded is finished and stored; the rest are dropped.
    std::lock_guard<std::mutex> lock(m_lock);
    m_stopPreloading = true;
  }
  if (m_preloader.joinable()) m_preloader.join();
  if (m_feeder.joinable()) {
    {
      std::lock_guard<std::mutex> lock(m_threadLock);
      // Set under m_threadLock so the feeder cannot check its wait condition, miss the change and
      // then sleep through the notification.
      m_quit = true;
    }
    m_wake.notify_all();
    m_feeder.join();
  }
  std::lock_guard<std::mutex> lock(m_lock);
  // Sources go before the buffers they play, and the device with its context goes last, as
  // deleting OpenAL objects needs a current context.
  m_music.reset();
  m_voices.reset();
  m_bank.reset();
  m_device.reset();
}

void AudioSystem::feedLoop() {
  std::unique_lock<std::mutex> lock(m_threadLock);
  bool playing = false;
  unsigned long seen = 0;  // wake requests already answered
  const auto woken = [&] { return m_quit || m_wakeRequests != seen; };
  while (!m_quit) {
    // With nothing playing the thread sleeps until a track starts or resumes.
    if (playing) {
      m_wake.wait_for(lock, kFeedInterval, woken);
    } else {
      m_wake.wait(lock, woken);
    }
    if (m_quit) break;
    // Noted before feeding, so a request made during the feed still counts as new. If seen is 3
    // and playMusic raises the count to 4 meanwhile, the next wait returns at once even when
    // feed() found nothing playing.
    seen = m_wakeRequests;
    lock.unlock();
    playing = !m_feeding || m_music->feed();  // a paused feeder keeps looking in
    lock.lock();
  }
}

void AudioSystem::wakeFeeder() {
  {
    std::lock_guard<std::mutex> lock(m_threadLock);
    ++m_wakeRequests;
  }
  m_wake.notify_all();
}

// Enters and leaves with the lock held, but may release it in between, so callers must not rely on
// state they read before the call. Two callers may decode the same new file at once; store() keeps
// the first result and both get that buffer.
unsigned int AudioSystem::effectBuffer(std::unique_lock<std::mutex>& lock, const std::string& fullPath) {
  for (;;) {
    if (const auto known = m_bank->find(fullPath)) return *known;
    const auto pending = m_preloads.find(fullPath);
    if (pending == m_preloads.end()) break;
    if (pending->second.decoding) {
      m_preloadStored.wait(lock);
      // Looks again from the start: the worker stores its result before it notifies, so find()
      // then answers, with 0 if decoding failed.
      continue;
    }
    // Still waiting for the worker: decode it here rather than wait behind the others.
    const std::vector<unsigned char> bytes = std::move(pending->second.bytes);
    // The path stays in m_preloadOrder; the worker skips it when it finds no entry here.
    m_preloads.erase(pending);
    lock.unlock();
    const std::optional<PcmSound> sound = EffectBank::decodeBytes(fullPath, bytes);
    lock.lock();
    return m_bank->store(fullPath, sound);
  }
  lock.unlock();  // the game's other audio calls need not wait for the decoder
  const std::optional<PcmSound> sound = EffectBank::decode(fullPath);
  lock.lock();
  return m_bank->store(fullPath, sound);
}

void AudioSystem::preloadEffect(const std::string& fullPath) {
  std::unique_lock<std::mutex> lock(m_lock);
  const auto known = [&] { return m_bank->find(fullPath) || m_preloads.count(fullPath) > 0; };
  if (!m_bank || known()) return;
  // Reading stays with the caller: the file may go once this returns.
  lock.unlock();
  std::optional<std::vector<unsigned char>> bytes = EffectBank::read(fullPath);
  lock.lock();
  // Asked again because another call may have stored or queued the same file while the lock was
  // free. Without this the path could be queued twice.
  if (known()) return;
  if (!bytes) {
    m_bank->store(fullPath, std::nullopt);  // logged once; plays stay silent without a second look
    return;
  }
  m_preloads[fullPath].bytes = std::move(*bytes);
  m_preloadOrder.push_back(fullPath);
  if (m_preloaderRunning) return;
  // Joining with m_lock held cannot deadlock: the worker clears m_preloaderRunning under m_lock as
  // its last step, so seeing false here means it no longer needs the lock. A joinable thread must
  // be joined before it is assigned over.
  if (m_preloader.joinable()) m_preloader.join();  // the last worker has stopped, or is stopping
  m_preloaderRunning = true;
  m_preloader = std::thread([this] { preloadLoop(); });
}

void AudioSystem::preloadLoop() {
  std::unique_lock<std::mutex> lock(m_lock);
  while (!m_stopPreloading && !m_preloadOrder.empty()) {
    const std::string path = std::move(m_preloadOrder.front());
    m_preloadOrder.pop_front();
    const auto pending = m_preloads.find(path);
    if (pending == m_preloads.end() || pending->second.decoding) continue;  // a play took it
    pending->second.decoding = true;
    const std::vector<unsigned char> bytes = std::move(pending->second.bytes);
    lock.unlock();
    const std::optional<PcmSound> sound = EffectBank::decodeBytes(path, bytes);
    lock.lock();
    m_bank->store(path, sound);
    ++m_decodedByPreloader;
    // Erased by key, since insertions made while the lock was free may have rehashed the map and
    // invalidated the iterator.
    m_preloads.erase(path);
    m_preloadStored.notify_all();
  }
  // Cleared in the same locked stretch that found the queue empty, so a path added later sees
  // false and starts a new worker.
  m_preloaderRunning = false;
}

void AudioSystem::playEffect(unsigned int id, const std::string& fullPath, bool loop, float volume,
                             float rate) {
  std::unique_lock<std::mutex> lock(m_lock);
  // A device means the bank and voices exist too, which effectBuffer relies on.
  if (!m_device) return;
  const unsigned int buffer = effectBuffer(lock, fullPath);
  if (buffer == 0) return;
  const auto outcome = m_voices->play(id, buffer, loop, clampVolume(volume), clampRate(rate));
  if (outcome == EffectVoices::PlayOutcome::EveryVoiceLoops && !m_loggedAllVoicesLoop) {
    m_loggedAllVoicesLoop = true;
    cocos2d::CCLog("All %d effect voices hold looping sounds; \"%s\" and later effects are dropped",
                   m_voices->size(), fullPath.c_str());
  }
}

void AudioSystem::stopEffect(unsigned int id) {
  std::lock_guard<std::mutex> lock(m_lock);
  if (m_voices) m_voices->stop(id);
}

void AudioSystem::setEffectVolume(unsigned int id, float volume) {
  std::lock_guard<std::mutex> lock(m_lock);
  if (m_voices) m_voices->setVolume(id, clampVolume(volume));
}

void AudioSystem::setEffectRate(unsigned int id, float rate) {
  std::lock_guard<std::mutex> lock(m_lock);
  if (m_voices) m_voices->setRate(id, clampRate(rate));
}

void AudioSystem::setEffectVolumeAndRate(unsigned int id, float volume, float rate) {
  std::lock_guard<std::mutex> lock(m_lock);
  if (m_voices) m_voices->setVolumeAndRate(id, clampVolume(volume), clampRate(rate));
}

void AudioSystem::pauseAllEffects() {
  std::lock_guard<std::mutex> lock(m_lock);
  if (m_voices) m_voices->pauseAll();
}

void AudioSystem::resumeAllEffects() {
  std::lock_guard<std::mutex> lock(m_lock);
  if (m_voices) m_voices->resumeAll();
}

void AudioSystem::playMusic(const std::string& fullPath, bool loop) {
  {
    std::lock_guard<std::mutex> lock(m_lock);
    if (!m_music) return;
    m_music->play(fullPath, loop);
  }
  // Called after m_lock is released, as the feeder may be asleep with no timeout and must be told
  // there is music to feed.
  wakeFeeder();
}

void AudioSystem::stopMusic(bool releaseData) {
  std::lock_guard<std::mutex> lock(m_lock);
  if (m_music) m_music->stop(releaseData);
}

void AudioSystem::pauseMusic() {
  std::lock_guard<std::mutex> lock(m_lock);
  if (m_music) m_music->pause();
}

void AudioSystem::resumeMusic() {
  {
    std::lock_guard<std::mutex> lock(m_lock);
    if (!m_music) return;
    m_music->resume();
  }
  wakeFeeder();
}

void AudioSystem::setMusicVolume(float volume) {
  std::lock_guard<std::mutex> lock(m_lock);
  if (m_music) m_music->setVolume(clampVolume(volume));
}

// Mixes in slices and returns interleaved samples: 2500 frames go as 1024, 1024 and 452. The lock
// is taken per slice, so other audio calls can get in between.
std::vector<float> AudioSystem::renderLoopback(int frames) {
  if (!m_device || !m_device->isLoopback() || frames <= 0) return {};
  std::vector<float> out(static_cast<std::size_t>(frames) * AudioTestSeam::kLoopbackChannels);
  for (int done = 0; done < frames;) {
    if (m_feeding) m_music->feed();
    const int slice = std::min(kRenderSlice, frames - done);
    {
      std::lock_guard<std::mutex> lock(m_lock);
      m_device->render(out.data() + static_cast<std::size_t>(done) * AudioTestSeam::kLoopbackChannels,
                       slice);
    }
    done += slice;
  }
  return out;
}

bool AudioSystem::isEffectActive(unsigned int id) {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_voices && m_voices->isActive(id);
}

int AudioSystem::activeEffectCount() {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_voices ? m_voices->activeCount() : 0;
}

EffectSourceValues AudioSystem::effectSourceValues(unsigned int id) {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_voices ? m_voices->sourceValues(id) : EffectSourceValues{};
}

MusicState AudioSystem::musicState() {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_music ? m_music->state() : MusicState::Stopped;
}

unsigned long AudioSystem::musicRefills() {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_music ? m_music->refills() : 0;
}

int AudioSystem::effectsDecodedByPreloader() {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_decodedByPreloader;
}

}  // namespace CocosDenshion::audio
