#pragma once
// Background-task registrations: the Linux stand-in keeps them in one file
// under the data root (background-tasks.json), written atomically under a
// named lock, so registering is idempotent by name across processes. Nothing
// is installed into cron or systemd: the task host program runs a task when
// asked.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Error.h"

namespace platform {

struct BackgroundTaskRegistration {
  std::string name;
  std::string entryPoint;         // runtime class name, e.g. "Veltrax.BackgroundTasks.UpdateTileTask"
  int freshnessMinutes = 15;      // maintenance trigger
  bool oneShot = false;
  friend bool operator==(const BackgroundTaskRegistration&, const BackgroundTaskRegistration&) = default;
};

// The registration named like `task` when one exists (it is returned
// unchanged), else `task` after it was stored.
Result<BackgroundTaskRegistration> registerBackgroundTask(const BackgroundTaskRegistration& task);
Result<std::vector<BackgroundTaskRegistration>> backgroundTaskRegistrations();
std::optional<BackgroundTaskRegistration> findBackgroundTask(std::string_view name);

// The registration file's reader and writer; nothing for anything malformed.
std::optional<std::vector<BackgroundTaskRegistration>> parseTaskRegistrations(std::string_view text);
std::string writeTaskRegistrations(const std::vector<BackgroundTaskRegistration>& tasks);

}  // namespace platform
