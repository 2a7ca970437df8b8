#pragma once
// Pictures decoded on worker threads before they are first drawn. A screen
// about to show names its files; a parked texture's first draw then only
// uploads what a worker decoded, instead of decoding on the game thread.
//
// A worker decodes exactly as the draw would (the same rows, premultiplied
// the same way). What it does not decode (another kind of file, a damaged
// one, work not yet started when the draw comes) is left to the draw, which
// reads the file as before and gives the same verdict.
//
// Decoded pictures that wait for their upload cost memory, so their bytes
// (with those being decoded) stay under a bound: workers wait for room, in
// queue order. One picture larger than the bound is still decoded alone.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "textures/CCTextureCoverage.h"

namespace cocos2d {

class TextureDecodeAhead {
 public:
  struct Picture {
    unsigned int width = 0;
    unsigned int height = 0;
    std::vector<unsigned char> rgba;  // premultiplied, rows top first
    CCTextureCoverage coverage;       // of rgba, worked out here rather than at the upload
  };

  TextureDecodeAhead(unsigned int workers, size_t boundBytes);
  // Queued work is dropped; decodes in flight finish and the workers are joined.
  ~TextureDecodeAhead();
  TextureDecodeAhead(const TextureDecodeAhead&) = delete;
  TextureDecodeAhead& operator=(const TextureDecodeAhead&) = delete;

  // Queues a picture file (full path) behind the ones already asked for. A
  // file already queued or decoded is not queued twice.
  void request(const std::string& path);
  // The decoded picture of `path`, waiting for a decode in flight. Nothing
  // when it was not asked for, could not be decoded here, or had not started
  // (then it is dropped: the caller decodes it sooner than a worker would).
  std::optional<Picture> take(const std::string& path);
  // Whether the picture of `path` is decoded and waits to be taken (never waits).
  bool isReady(const std::string& path) const;
  // Drops queued work for the file and frees its decoded picture.
  void forget(const std::string& path);
  // Drops every queued file and frees every decoded picture nobody took.
  void dropUnclaimed();

  // Bytes of decoded pictures waiting and of those being decoded.
  size_t heldBytes() const;
  // Files asked for and not yet taken, forgotten or dropped.
  size_t pendingCount() const;
  // Waits until no worker is busy: every file asked for is decoded, could
  // not be, or waits for room (tests and measuring).
  void settle();
  unsigned int workerCount() const { return static_cast<unsigned int>(m_workers.size()); }

  // The process-wide queue (made on first use, with a worker per spare core
  // up to three), and the same without making it.
  static TextureDecodeAhead& shared();
  static TextureDecodeAhead* existing();
  // Ends the process-wide queue (the texture cache's purge does).
  static void purgeShared();

 private:
  enum class State { Queued, Decoding, WaitingForRoom, Ready, Failed };
  struct Job {
    std::string path;
    State state = State::Queued;
    bool dropped = false;
    size_t reserved = 0;
    size_t wanted = 0;  // while waiting for room
    Picture picture;
  };

  void work();
  bool decode(Job& job);
  bool reserve(Job& job, size_t bytes);
  // With the lock held.
  bool fits(size_t bytes) const { return m_held == 0 || m_held + bytes <= m_bound; }
  bool roomWaitsFor(const Job& job) const { return job.state == State::WaitingForRoom && fits(job.wanted); }
  // Called with the lock held: takes the job out of the books.
  void dropLocked(const std::shared_ptr<Job>& job);

  mutable std::mutex m_mutex;
  std::condition_variable m_changed;
  std::deque<std::shared_ptr<Job>> m_queue;
  std::map<std::string, std::shared_ptr<Job>> m_jobs;
  size_t m_bound;
  size_t m_held = 0;
  unsigned int m_busy = 0;     // workers decoding, not waiting for room
  std::vector<const Job*> m_waiting;  // the jobs of workers waiting for room
  bool m_stopping = false;
  std::vector<std::thread> m_workers;
};

}  // namespace cocos2d
