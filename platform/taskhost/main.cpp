// veltrax-taskhost: runs one registered background task once, the way the
// system would on its trigger: it looks the task up by name in the
// registrations, activates its entry point by class name and calls Run with
// a deferral and a cancellation event, then waits for the deferral.
//
//   veltrax-taskhost <task name>      (default "TileUpdateTask")
//
// Exit codes: 0 done, 2 usage, 3 not registered, 4 activation failed,
// 5 the task failed, 6 the task never completed its deferral.
#include <chrono>
#include <cstdio>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/Activation.h"
#include "platform/BackgroundTask.h"
#include "platform/BackgroundTasks.h"
#include "platform/Error.h"

namespace {

class TaskInstance final : public platform::IBackgroundTaskInstance {
 public:
  std::shared_ptr<platform::BackgroundTaskDeferral> getDeferral() override {
    std::lock_guard lock(mutex_);
    if (!deferral_) deferral_ = std::make_shared<platform::BackgroundTaskDeferral>();
    return deferral_;
  }
  void onCanceled(std::function<void(const std::string&)> handler) override {
    std::lock_guard lock(mutex_);
    canceled_ = std::move(handler);
  }
  // The deferral the task took, if any.
  std::shared_ptr<platform::BackgroundTaskDeferral> deferral() {
    std::lock_guard lock(mutex_);
    return deferral_;
  }
  void cancel(const std::string& reason) {
    std::function<void(const std::string&)> handler;
    {
      std::lock_guard lock(mutex_);
      handler = canceled_;
    }
    if (handler) handler(reason);
  }

 private:
  std::mutex mutex_;
  std::shared_ptr<platform::BackgroundTaskDeferral> deferral_;
  std::function<void(const std::string&)> canceled_;
};

int fail(int code, const std::string& line) {
  std::fprintf(stderr, "veltrax-taskhost: %s\n", line.c_str());
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2) return fail(2, "usage: veltrax-taskhost [task name]");
  const std::string name = argc == 2 ? argv[1] : "TileUpdateTask";
  const auto task = platform::findBackgroundTask(name);
  if (!task) return fail(3, "no background task named \"" + name + "\" is registered");

  std::unique_ptr<platform::IBackgroundTask> instance;
  try {
    auto factory = platform::activationFactory<platform::IBackgroundTaskFactory>(task->entryPoint);
    instance = factory->ActivateInstance();
  } catch (const std::exception& error) {
    return fail(4, "cannot activate " + task->entryPoint + ": " + error.what());
  }
  if (!instance) return fail(4, "the factory of " + task->entryPoint + " made no task");

  TaskInstance host;
  try {
    instance->Run(host);
  } catch (const std::exception& error) {
    return fail(5, name + " failed: " + error.what());
  }
  if (const auto deferral = host.deferral(); deferral && !deferral->waitFor(std::chrono::seconds(30))) {
    host.cancel("timed out");
    return fail(6, name + " did not complete");
  }
  return 0;
}
