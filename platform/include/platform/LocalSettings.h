#pragma once
// The local-settings store: nested containers of typed values, shared by the
// game, the ad library and the tile task, in every process, through one file
// (settings.json in the data root).
//
// Every change takes this process's lock and an exclusive flock on
// settings.lock, re-reads the file, applies itself and writes the file
// atomically, so no update from another process is lost and no reader ever
// sees half a file. Reads reuse the in-memory copy while the file's inode,
// size and modification time are unchanged. A damaged file is moved aside to
// settings.json.corrupt (with a warning) and the store starts empty.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/Error.h"

namespace platform {

struct Guid {
  std::array<std::uint8_t, 16> bytes{};

  // "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx", upper or lower case, optional braces.
  static std::optional<Guid> parse(std::string_view text);
  // Lower case, no braces.
  std::string toString() const;
  friend bool operator==(const Guid&, const Guid&) = default;
};

// A point in time as milliseconds since 1970-01-01 UTC.
struct DateTime {
  std::int64_t msSince1970 = 0;
  friend bool operator==(const DateTime&, const DateTime&) = default;
};

// Anything but a composite.
using SettingScalar = std::variant<std::int32_t, std::int64_t, bool, double, std::string,
                                   std::vector<std::string>, std::vector<Guid>, DateTime>;
// A small record stored as one value: name -> scalar.
using CompositeValue = std::map<std::string, SettingScalar>;

using SettingValue = std::variant<std::int32_t, std::int64_t, bool, double, std::string,
                                  std::vector<std::string>, std::vector<Guid>, DateTime, CompositeValue>;

enum class CreateDisposition {
  Always,        // open it, creating it when missing
  ExistingOnly,  // open it; an error (not found) when missing
};

// A handle naming a container by its path from the root. It holds no data:
// every call reads or changes the store, so two handles to one container,
// in one process or in two, always agree.
class SettingsContainer {
 public:
  // The last path segment; "" for the root.
  std::string name() const { return path_.empty() ? std::string() : path_.back(); }
  const std::vector<std::string>& path() const { return path_; }
  // False once the container (or a parent) was deleted.
  bool exists() const;

  Result<SettingsContainer> createContainer(std::string_view name, CreateDisposition disposition) const;
  // Deletes it with everything inside; deleting a missing container is not an error.
  Result<void> deleteContainer(std::string_view name) const;
  std::vector<std::string> containerNames() const;

  std::optional<SettingValue> lookup(std::string_view key) const;
  bool hasKey(std::string_view key) const;
  std::map<std::string, SettingValue> values() const;

  Result<void> insert(std::string_view key, SettingValue value) const;
  // True when there was something to remove.
  Result<bool> remove(std::string_view key) const;
  // Read-modify-write of one value under the store's locks, so concurrent
  // counters lose no step: `change` gets the current value (if any) and
  // returns the new one, or nothing to remove it. Gives what was stored.
  Result<std::optional<SettingValue>> update(
      std::string_view key, const std::function<std::optional<SettingValue>(std::optional<SettingValue>)>& change) const;
  // Replaces every value of the container in one write (subcontainers stay).
  Result<void> replaceValues(std::map<std::string, SettingValue> values) const;

 private:
  friend SettingsContainer localSettings();
  explicit SettingsContainer(std::vector<std::string> path) : path_(std::move(path)) {}
  std::vector<std::string> path_;
};

// The root container.
SettingsContainer localSettings();

// Tests: forget the in-memory copy, as a fresh process would start.
void dropLocalSettingsCacheForTesting();

}  // namespace platform
