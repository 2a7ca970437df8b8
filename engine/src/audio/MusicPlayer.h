#pragma once
// Background music streamed from its file through one OpenAL source and a
// queue of four buffers of about a quarter second each.
//
// The public operations run under the engine lock. feed() runs without it
// (from the music thread, or between loopback render slices): it takes the
// lock only to trade buffers with OpenAL and decodes in between, so the game's
// calls never wait for the decoder.
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "audio/AudioTestSeam.h"

namespace CocosDenshion::audio {

class OggStream;

class MusicPlayer {
 public:
  static constexpr int kQueuedBuffers = 4;
  static constexpr int kBuffersPerSecond = 4;

  explicit MusicPlayer(std::mutex& engineLock);
  ~MusicPlayer();
  MusicPlayer(const MusicPlayer&) = delete;
  MusicPlayer& operator=(const MusicPlayer&) = delete;

  // Engine lock held for these.
  void play(const std::string& fullPath, bool loop);
  void stop(bool releaseData);
  void pause();
  void resume();
  void setVolume(float volume);
  MusicState state() const { return m_state; }
  unsigned long refills() const { return m_refills; }

  // Engine lock NOT held: refills processed buffers, notices the end of a
  // track and restarts the source after an underrun. Returns whether a track
  // is still playing, i.e. whether feeding should go on.
  bool feed();

 private:
  struct Track {
    std::string path;
    bool loop = false;   // read by the decoder: changed under decodeLock
    bool ended = false;  // the decoder has delivered the last frame (engine lock)
    int format = 0;
    int sampleRate = 0;
    int channels = 0;
    std::mutex decodeLock;
    std::unique_ptr<OggStream> stream;
  };
  using Chunk = std::vector<std::int16_t>;

  // One buffer's worth; true when the track has no more to give.
  static std::pair<Chunk, bool> decodeChunk(Track& track);
  void halt();
  void reclaimProcessed();
  int queuedCount() const;
  void queue(Track& track, const Chunk& chunk);
  void restartAfterUnderrun();

  std::mutex& m_engineLock;
  std::mutex m_feedLock;  // one feeder at a time keeps the chunks in order
  unsigned int m_source = 0;
  std::array<unsigned int, kQueuedBuffers> m_buffers{};
  std::vector<unsigned int> m_freeBuffers;
  std::shared_ptr<Track> m_track;  // playing, paused, or stopped but kept
  MusicState m_state = MusicState::Stopped;
  std::uint64_t m_generation = 0;  // bumps whenever the queue is thrown away
  float m_volume = 1.0f;
  unsigned long m_refills = 0;
};

}  // namespace CocosDenshion::audio
