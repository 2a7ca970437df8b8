#include "textures/TextureDecodeAhead.h"

#include <sched.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "textures/ImageCodec.h"
#include "textures/PngRgbaDecoder.h"

namespace cocos2d {

namespace {

// Enough for the loading screen's background and the vehicle tab's
// pictures together; a run's screen change asks for nothing.
constexpr size_t kSharedBoundBytes = 24u << 20;
constexpr unsigned int kMostWorkers = 3;

// A plain pointer, so a texture freed late in the process's exit still
// finds "none" here; the guard joins the workers at exit if nothing did.
TextureDecodeAhead* g_shared = nullptr;
struct ExitGuard {
  ~ExitGuard() { TextureDecodeAhead::purgeShared(); }
};

// The cores this process may run on, not the machine's.
unsigned int usableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return static_cast<unsigned int>(std::max(1, CPU_COUNT(&set)));
  return std::max(1u, std::thread::hardware_concurrency());
}

bool readWholeFile(const std::string& path, std::vector<unsigned char>& bytes) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return !file.bad();
}

}  // namespace

TextureDecodeAhead::TextureDecodeAhead(unsigned int workers, size_t boundBytes) : m_bound(boundBytes) {
  for (unsigned int i = 0; i < std::max(1u, workers); ++i) m_workers.emplace_back([this] { work(); });
}

TextureDecodeAhead::~TextureDecodeAhead() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stopping = true;
    for (auto& job : m_queue) job->dropped = true;
    m_queue.clear();
  }
  m_changed.notify_all();
  for (std::thread& worker : m_workers) worker.join();
}

void TextureDecodeAhead::request(const std::string& path) {
  if (path.empty()) return;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_stopping || m_jobs.count(path)) return;
    auto job = std::make_shared<Job>();
    job->path = path;
    m_jobs.emplace(path, job);
    m_queue.push_back(std::move(job));
  }
  m_changed.notify_all();
}

std::optional<TextureDecodeAhead::Picture> TextureDecodeAhead::take(const std::string& path) {
  std::unique_lock<std::mutex> lock(m_mutex);
  auto found = m_jobs.find(path);
  if (found == m_jobs.end()) return std::nullopt;
  std::shared_ptr<Job> job = found->second;
  // A job waiting for room is not waited for (the room may be held by
  // pictures only this thread would take), unless the room is there.
  m_changed.wait(lock, [this, &job] { return job->state != State::Decoding && !roomWaitsFor(*job); });
  if (job->state != State::Ready) {
    dropLocked(job);
    lock.unlock();
    m_changed.notify_all();
    return std::nullopt;
  }
  Picture picture = std::move(job->picture);
  m_held -= job->reserved;
  job->reserved = 0;
  m_jobs.erase(path);
  lock.unlock();
  m_changed.notify_all();
  return picture;
}

bool TextureDecodeAhead::isReady(const std::string& path) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  const auto found = m_jobs.find(path);
  return found != m_jobs.end() && found->second->state == State::Ready;
}

void TextureDecodeAhead::forget(const std::string& path) {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_jobs.find(path);
    if (found == m_jobs.end()) return;
    dropLocked(found->second);
  }
  m_changed.notify_all();
}

void TextureDecodeAhead::dropUnclaimed() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    while (!m_jobs.empty()) dropLocked(m_jobs.begin()->second);
    m_queue.clear();
  }
  m_changed.notify_all();
}

void TextureDecodeAhead::dropLocked(const std::shared_ptr<Job>& job) {
  job->dropped = true;
  // A worker still on it gives its room back when it ends.
  if (job->state == State::Ready || job->state == State::Failed) {
    m_held -= job->reserved;
    job->reserved = 0;
    job->picture = Picture{};
  }
  m_jobs.erase(job->path);
}

size_t TextureDecodeAhead::heldBytes() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_held;
}

size_t TextureDecodeAhead::pendingCount() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_jobs.size();
}

void TextureDecodeAhead::settle() {
  std::unique_lock<std::mutex> lock(m_mutex);
  m_changed.wait(lock, [this] {
    if (m_stopping) return true;
    if (m_busy != 0 || (!m_queue.empty() && m_waiting.size() != m_workers.size())) return false;
    // A worker whose room is there, or whose job went, has not seen it yet.
    for (const Job* job : m_waiting) {
      if (job->dropped || fits(job->wanted)) return false;
    }
    return true;
  });
}

void TextureDecodeAhead::work() {
  std::unique_lock<std::mutex> lock(m_mutex);
  for (;;) {
    m_changed.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
    if (m_stopping) return;
    std::shared_ptr<Job> job = std::move(m_queue.front());
    m_queue.pop_front();
    if (job->dropped) continue;
    job->state = State::Decoding;
    ++m_busy;
    lock.unlock();
    const bool decoded = decode(*job);
    lock.lock();
    --m_busy;
    if (job->dropped || !decoded) {
      m_held -= job->reserved;
      job->reserved = 0;
      job->picture = Picture{};
    }
    job->state = decoded ? State::Ready : State::Failed;
    m_changed.notify_all();
  }
}

bool TextureDecodeAhead::reserve(Job& job, size_t bytes) {
  std::unique_lock<std::mutex> lock(m_mutex);
  job.state = State::WaitingForRoom;
  job.wanted = bytes;
  --m_busy;
  m_waiting.push_back(&job);
  m_changed.notify_all();
  m_changed.wait(lock, [&] { return m_stopping || job.dropped || fits(bytes); });
  m_waiting.erase(std::find(m_waiting.begin(), m_waiting.end(), &job));
  ++m_busy;
  job.state = State::Decoding;
  if (m_stopping || job.dropped) return false;
  m_held += bytes;
  job.reserved = bytes;
  // Room taken: whoever waited for it to be there looks again.
  m_changed.notify_all();
  return true;
}

// The rows arrive in the strips a draw uploads and are premultiplied strip
// by strip, as the draw does, so the bytes are the same.
bool TextureDecodeAhead::decode(Job& job) {
  std::vector<unsigned char> bytes;
  if (!readWholeFile(job.path, bytes)) return false;
  Picture& picture = job.picture;
  size_t rowBytes = 0;
  detail::PngStripSink sink;
  sink.begin = [&](int width, int height) {
    rowBytes = static_cast<size_t>(width) * 4;
    if (!reserve(job, rowBytes * static_cast<size_t>(height))) return false;
    picture.width = static_cast<unsigned int>(width);
    picture.height = static_cast<unsigned int>(height);
    picture.rgba.resize(rowBytes * static_cast<size_t>(height));
    picture.coverage.begin(picture.width, picture.height);
    return true;
  };
  sink.strip = [&](const unsigned char* rows, int firstRow, int rowCount) {
    unsigned char* target = picture.rgba.data() + rowBytes * static_cast<size_t>(firstRow);
    const size_t length = rowBytes * static_cast<size_t>(rowCount);
    std::memcpy(target, rows, length);
    detail::premultiplyRgba(target, length);
    picture.coverage.addRgbaRows(target, static_cast<unsigned int>(rowCount));
  };
  std::string error;
  return detail::streamRgba8Png(bytes.data(), bytes.size(), sink, error) == detail::PngRgbaResult::Decoded;
}

TextureDecodeAhead& TextureDecodeAhead::shared() {
  static ExitGuard guard;
  if (!g_shared) {
    const unsigned int cores = usableCores();
    const unsigned int spare = cores > 1 ? cores - 1 : 1;
    g_shared = new TextureDecodeAhead(std::min(spare, kMostWorkers), kSharedBoundBytes);
  }
  return *g_shared;
}

TextureDecodeAhead* TextureDecodeAhead::existing() { return g_shared; }

void TextureDecodeAhead::purgeShared() {
  TextureDecodeAhead* queue = g_shared;
  g_shared = nullptr;
  delete queue;
}

}  // namespace cocos2d
