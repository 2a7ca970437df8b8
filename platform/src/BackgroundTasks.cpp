/*
 * Keeps the registered background tasks in one JSON file under the data root. Reading turns the
 * file into a list through a strict parser: a missing file counts as no tasks, and a rejected one
 * is set aside and also counts as none. Registering holds a named lock, shared between processes,
 * across the whole read, append and rewrite, so two registrations cannot lose each other's entry.
 * The plain queries read without taking that lock.
 */
#include "platform/BackgroundTasks.h"

#include <json/value.h>
#include <json/writer.h>

#include <set>

#include "platform/DataFolders.h"
#include "platform/DebugOutput.h"
#include "platform/Files.h"
#include "platform/JsonText.h"
#include "platform/NamedLock.h"

namespace platform {
namespace {

constexpr std::size_t kMaxFileBytes = 64 * 1024;
constexpr std::size_t kMaxTasks = 64;
constexpr std::size_t kMaxTextBytes = 200;

std::filesystem::path registrationFile() { return dataRoot() / "background-tasks.json"; }

// Accepts a text of 1 to 200 bytes without ASCII control characters; bytes of 0x80 and above pass,
// since the loop compares them as unsigned.
bool isName(const Json::Value& value) {
  if (!value.isString()) return false;
  const std::string text = value.asString();
  if (text.empty() || text.size() > kMaxTextBytes) return false;
  for (unsigned char c : text)
    if (c < 0x20 || c == 0x7f) return false;
  return true;
}

Result<std::vector<BackgroundTaskRegistration>> readRegistrations() {
  auto text = readFile(registrationFile(), kMaxFileBytes);
  if (!text) {
    // A missing file is the normal state before the first registration, so it gives an empty list.
    // Other read errors go to the caller, which keeps registerBackgroundTask from overwriting a
    // list it could not read.
    if (text.error().code() == ErrorCode::NotFound) return std::vector<BackgroundTaskRegistration>{};
    return text.error();
  }
  auto tasks = parseTaskRegistrations(text.value());
  if (!tasks) {
    (void)keepAside(registrationFile(), "damaged");
    logWarning("background tasks: the registration file was damaged and was kept aside");
    return std::vector<BackgroundTaskRegistration>{};
  }
  return std::move(*tasks);
}

}  // namespace

std::optional<std::vector<BackgroundTaskRegistration>> parseTaskRegistrations(std::string_view text) {
  const auto root = parseJson(text, nullptr, JsonReadOptions{8, false, true});
  if (!root || !root->isObject()) return std::nullopt;
  // Indexing a const value gives null for a missing key, so a text without "tasks" fails the
  // isArray test.
  const Json::Value& tasks = (*root)["tasks"];
  if (!tasks.isArray() || tasks.size() > kMaxTasks) return std::nullopt;
  std::vector<BackgroundTaskRegistration> out;
  std::set<std::string> names;
  // One bad entry rejects the whole text, so a caller never gets part of a list.
  for (const Json::Value& task : tasks) {
    if (!task.isObject() || !isName(task["name"]) || !isName(task["entry_point"])) return std::nullopt;
    const Json::Value& trigger = task["trigger"];
    if (!trigger.isObject() || trigger["kind"] != "maintenance" || !trigger["freshness_minutes"].isInt() ||
        !trigger["one_shot"].isBool())
      return std::nullopt;
    const int freshness = trigger["freshness_minutes"].asInt();
    // From 15 minutes to seven days: 7 * 24 * 60 = 10080 is accepted, 10081 is not.
    if (freshness < 15 || freshness > 7 * 24 * 60) return std::nullopt;
    BackgroundTaskRegistration registration{task["name"].asString(), task["entry_point"].asString(), freshness,
                                            trigger["one_shot"].asBool()};
    // The insert reports false for a name already seen, so a duplicate makes the text invalid.
    if (!names.insert(registration.name).second) return std::nullopt;
    out.push_back(std::move(registration));
  }
  return out;
}

std::string writeTaskRegistrations(const std::vector<BackgroundTaskRegistration>& tasks) {
  Json::Value root(Json::objectValue);
  Json::Value& list = root["tasks"] = Json::Value(Json::arrayValue);
  for (const auto& task : tasks) {
    Json::Value entry(Json::objectValue);
    entry["name"] = task.name;
    entry["entry_point"] = task.entryPoint;
    Json::Value trigger(Json::objectValue);
    trigger["kind"] = "maintenance";
    trigger["freshness_minutes"] = task.freshnessMinutes;
    trigger["one_shot"] = task.oneShot;
    entry["trigger"] = trigger;
    list.append(entry);
  }
  Json::StreamWriterBuilder builder;
  builder["indentation"] = "  ";
  return Json::writeString(builder, root) + "\n";
}

Result<BackgroundTaskRegistration> registerBackgroundTask(const BackgroundTaskRegistration& task) {
  if (!isName(Json::Value(task.name)) || !isName(Json::Value(task.entryPoint)) || task.freshnessMinutes < 15)
    return PlatformError(ErrorCode::InvalidArgument, "a background task needs a name, an entry point and 15 minutes");
  auto lock = NamedLock::open("Veltrax.TaskRegistry");
  if (!lock) return lock.error();
  if (auto held = lock.value().lock(); !held) return held.error();
  NamedLockGuard guard(lock.value());
  auto tasks = readRegistrations();
  if (!tasks) return tasks.error();
  // A name already registered wins: the stored entry is returned unchanged, even when the entry
  // point or freshness asked for differs, and nothing is written.
  for (const auto& existing : tasks.value())
    if (existing.name == task.name) return existing;
  tasks.value().push_back(task);
  if (auto root = dataFolder(DataFolder::Root); !root) return root.error();
  if (auto written = writeFileAtomic(registrationFile(), writeTaskRegistrations(tasks.value())); !written)
    return written.error();
  return task;
}

Result<std::vector<BackgroundTaskRegistration>> backgroundTaskRegistrations() { return readRegistrations(); }

std::optional<BackgroundTaskRegistration> findBackgroundTask(std::string_view name) {
  auto tasks = readRegistrations();
  if (!tasks) return std::nullopt;
  for (const auto& task : tasks.value())
    if (task.name == name) return task;
  return std::nullopt;
}

}  // namespace platform
