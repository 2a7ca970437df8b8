// The save file's storage: one ordered background worker compresses and
// writes atomically, reads and decodes; merging happens on the game thread.
#include "foundation/SaveFile.h"

#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <utility>

#include "foundation/GameThread.h"
#include "platform/DataFolders.h"
#include "platform/DebugOutput.h"
#include "platform/Files.h"
#include "platform/SaveCodec.h"
#include "platform/WorkItem.h"

int SaveFile::loadRequests = 0;
int SaveFile::saveRequests = 0;

namespace {

constexpr const char* kFileName = "qzusda.data";
constexpr const char* kDamagedTag = "bad";
constexpr const char* kDamagedFileName = "qzusda.data.bad";

enum class MergeState { NotLoaded, Loading, Merged };

// Shared between the game thread and the worker. Deliberately never
// destroyed: a write may still be finishing while statics go away.
struct Storage {
  platform::SerialContext worker{"save file"};

  std::mutex mutex;
  std::condition_variable idle;
  int jobs = 0;                         // posted to the worker and not yet ended
  std::optional<std::string> nextText;  // newest export waiting for a write
  bool writeQueued = false;             // a write job will pick nextText up
  bool writesBlocked = false;           // a damaged file could not be kept aside
  std::function<void()> writeHook;

  // Game thread only.
  MergeState mergeState = MergeState::NotLoaded;
  bool saveAfterMerge = false;
};

Storage& storage() {
  static Storage* instance = new Storage();
  return *instance;
}

// Posts a job and counts it until it has run (or could not be queued).
void postJob(std::function<void()> job) {
  Storage& s = storage();
  {
    std::lock_guard lock(s.mutex);
    ++s.jobs;
  }
  const auto endJob = [&s] {
    std::lock_guard lock(s.mutex);
    if (--s.jobs == 0) s.idle.notify_all();
  };
  if (!s.worker.post([job = std::move(job), endJob] {
        try {
          job();
        } catch (const std::exception& error) {  // the count must still drop
          platform::logWarning(std::string("save file: job failed: ") + error.what());
        }
        endJob();
      })) {
    platform::logWarning("save file: the worker is closed; the job was dropped");
    endJob();
  }
}

void logFailure(const std::string& what, const platform::PlatformError& error) {
  platform::logWarning("save file: " + what + ": " + error.message());
}

// The worker's write job: takes the newest text; later saves queue another.
void writeNewest() {
  Storage& s = storage();
  std::optional<std::string> text;
  std::function<void()> hook;
  {
    std::lock_guard lock(s.mutex);
    text.swap(s.nextText);
    s.writeQueued = false;
    if (s.writesBlocked) {
      platform::logWarning("save file: not written, the damaged file could not be kept aside");
      return;
    }
    hook = s.writeHook;
  }
  if (hook) hook();
  if (text) SaveFile::writeDocument(*text);
}

// The worker: keeps a file that cannot be read as ours for inspection (the
// last few such files), before anything can overwrite it.
void keepDamagedFile(const std::string& cause) {
  platform::logWarning("save file: " + cause + "; kept aside as " + kDamagedFileName);
  const platform::Result<void> kept = platform::keepAside(SaveFile::filePath(), kDamagedTag);
  if (!kept.ok()) {
    platform::logWarning("save file: cannot keep the damaged file aside: " + kept.error().message());
    Storage& s = storage();
    std::lock_guard lock(s.mutex);
    s.writesBlocked = true;
  }
}

// A save asked for before the start-up merge, marked on disk: a process that
// ends before its merge still has the save written after the next start's.
std::filesystem::path pendingMarkPath() {
  std::filesystem::path path = SaveFile::filePath();
  path += ".pending";
  return path;
}

void markSavePending() {
  std::error_code error;
  if (std::filesystem::exists(pendingMarkPath(), error)) return;
  if (auto written = platform::writeFileAtomic(pendingMarkPath(), ""); !written.ok())
    platform::logWarning("save file: cannot mark the save as pending: " + written.error().message());
}

bool takeSavePending() {
  std::error_code error;
  return std::filesystem::remove(pendingMarkPath(), error);
}

// Game thread: the start-up merge is over, whatever it found.
void mergeDone() {
  Storage& s = storage();
  s.mergeState = MergeState::Merged;
  const bool pendingFromBefore = takeSavePending();
  if (s.saveAfterMerge || pendingFromBefore) {
    s.saveAfterMerge = false;
    SaveFile::save();
  }
}

std::optional<std::string> readDocument();

// The worker's read job. The game thread hears back even without a text, so
// the merge always finishes there and waiting saves go out.
void readAndDecode() {
  std::error_code error;
  if (std::filesystem::exists(SaveFile::filePath().parent_path(), error))
    platform::removeStaleTemporaries(SaveFile::filePath().parent_path());
  std::optional<std::string> text;
  try {
    text = readDocument();
  } catch (const std::exception& error) {  // out of memory, say: keep the file, go on without it
    keepDamagedFile(std::string("cannot read the file (") + error.what() + ")");
  }
  const bool posted = runOnGameThread([text = std::move(text)] {
    if (text) SaveFile::importJson(text->c_str());
    mergeDone();
  });
  if (!posted) platform::logWarning("save file: the game is shutting down; the file was not merged");
}

// The document in the file, or nothing when there is no usable file.
std::optional<std::string> readDocument() {
  std::optional<std::string> text;
  platform::Result<std::string> packed = platform::readFile(SaveFile::filePath(), platform::kSaveDecodeCap);
  if (!packed.ok()) {
    if (packed.error().code() != platform::ErrorCode::NotFound) {
      keepDamagedFile("cannot read the file (" + packed.error().message() + ")");
    }
  } else {
    platform::Result<std::string> plain = platform::defaultSaveCodec().decode(packed.value(), platform::kSaveDecodeCap);
    if (!plain.ok()) {
      keepDamagedFile("the file is damaged (" + plain.error().message() + ")");
    } else if (!SaveFile::isSaveDocument(plain.value())) {
      keepDamagedFile("the file does not hold a save document");
    } else {
      text = std::move(plain.value());
    }
  }
  return text;
}

// Finishes the pending save when the process ends without a host shutdown.
struct ExitGuard {
  ~ExitGuard() { SaveFile::finishPendingWork(std::chrono::seconds(10)); }
} exitGuard;

}  // namespace

std::filesystem::path SaveFile::filePath() { return platform::dataRoot() / "roaming" / kFileName; }

std::filesystem::path SaveFile::damagedFilePath() { return platform::dataRoot() / "roaming" / kDamagedFileName; }

void SaveFile::load() {
  ++loadRequests;
  Storage& s = storage();
  if (s.mergeState == MergeState::Loading) return;  // one read at a time
  s.mergeState = MergeState::Loading;
  postJob(readAndDecode);
}

void SaveFile::save() {
  ++saveRequests;
  Storage& s = storage();
  if (s.mergeState != MergeState::Merged) {
    // Writing now would replace the file with a state that lacks what only
    // the file holds; export once the merge is done.
    s.saveAfterMerge = true;
    markSavePending();
    return;
  }
  std::string text = exportJson();
  bool queueWrite = false;
  {
    std::lock_guard lock(s.mutex);
    s.nextText = std::move(text);  // an older export not yet started is dropped
    queueWrite = !s.writeQueued;
    s.writeQueued = true;
  }
  if (queueWrite) postJob(writeNewest);
}

bool SaveFile::writeDocument(const std::string& json) {
  platform::Result<std::filesystem::path> folder = platform::dataFolder(platform::DataFolder::Roaming);
  if (!folder.ok()) {
    logFailure("no roaming folder", folder.error());
    return false;
  }
  platform::Result<std::string> packed = platform::defaultSaveCodec().encode(json);
  if (!packed.ok()) {
    logFailure("cannot compress", packed.error());
    return false;
  }
  platform::Result<void> written = platform::writeFileAtomic(folder.value() / kFileName, packed.value());
  if (!written.ok()) {
    logFailure("cannot write", written.error());
    return false;
  }
  return true;
}

bool SaveFile::finishPendingWork(std::chrono::milliseconds timeout) {
  Storage& s = storage();
  std::unique_lock lock(s.mutex);
  return s.idle.wait_for(lock, timeout, [&s] { return s.jobs == 0; });
}

void SaveFile::setWriteHookForTesting(std::function<void()> hook) {
  Storage& s = storage();
  std::lock_guard lock(s.mutex);
  s.writeHook = std::move(hook);
}

void SaveFile::resetForTesting() {
  Storage& s = storage();
  finishPendingWork(std::chrono::seconds(10));
  std::lock_guard lock(s.mutex);
  s.mergeState = MergeState::NotLoaded;
  s.saveAfterMerge = false;
  s.writesBlocked = false;
  s.nextText.reset();
}
