#pragma once
// The interface a background task implements and the instance the task host
// hands it: a deferral (the host waits until it is completed) and a
// cancellation event. Task classes are activated by runtime class name; their
// factory implements IBackgroundTaskFactory.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace platform {

class BackgroundTaskDeferral {
 public:
  void complete();
  bool waitFor(std::chrono::milliseconds timeout);

 private:
  std::mutex mutex_;
  std::condition_variable done_;
  bool completed_ = false;
};

class IBackgroundTaskInstance {
 public:
  virtual ~IBackgroundTaskInstance() = default;
  virtual std::shared_ptr<BackgroundTaskDeferral> getDeferral() = 0;
  // The handler runs when the host cancels the task (from the host's thread).
  virtual void onCanceled(std::function<void(const std::string& reason)> handler) = 0;
};

class IBackgroundTask {
 public:
  virtual ~IBackgroundTask() = default;
  // May throw PlatformError; the host reports it and fails.
  virtual void Run(IBackgroundTaskInstance& instance) = 0;
};

class IBackgroundTaskFactory {
 public:
  virtual ~IBackgroundTaskFactory() = default;
  virtual std::unique_ptr<IBackgroundTask> ActivateInstance() = 0;
};

}  // namespace platform
