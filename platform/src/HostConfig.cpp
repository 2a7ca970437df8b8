/*
 * Serves settings from one JSON file, host.json in the user's configuration folder. The values are
 * read on first use into a process-wide map behind a mutex; the typed getters look there and yield
 * nothing, or a built-in default, when a key is missing or holds another type. setHostValue,
 * removeHostValue and ScopedHostValue change only that map, while storeHostValue rewrites the file
 * and then updates the map. Warnings about a broken file wait until the map's lock is released,
 * since logging reads these same values.
 */
#include "platform/HostConfig.h"

#include <json/value.h>
#include <json/writer.h>

#include <cstdlib>
#include <map>
#include <type_traits>
#include <mutex>

#include "platform/DebugOutput.h"
#include "platform/Files.h"
#include "platform/JsonText.h"
#include "UserHome.h"

namespace platform {
namespace {

// The file is a handful of keys; anything bigger is not ours.
constexpr std::size_t kHostConfigCap = 1024 * 1024;

using Values = std::map<std::string, HostValue, std::less<>>;

// `mutex` guards the other two fields. `loaded` becomes true after a failed read as well, so a
// broken file is reported once and not tried again until reloadHostConfig.
struct State {
  std::mutex mutex;
  bool loaded = false;
  Values values;
};

State& state() {
  // Never destroyed: threads and other singletons may still use it while the process exits.
  static auto* instance = new State;
  return *instance;
}

// Reads the file; returns the values and sets `warning` when it was broken.
Values loadFile(std::string& warning) {
  const auto path = hostConfigPath();
  auto text = readFile(path, kHostConfigCap);
  if (!text) {
    // A missing file is the normal case: an empty map and no warning.
    if (text.error().code() != ErrorCode::NotFound) {
      warning = "cannot read host configuration " + path.string() + " (" + text.error().message() +
                "); using defaults";
    }
    return {};
  }
  // Hand-edited, so comments are fine; the reason never quotes the content.
  std::string why = "not a JSON object";
  JsonReadOptions options;
  // Text after the closing brace makes the whole file unusable, so `{} x` is not half accepted.
  options.failIfExtra = true;
  const std::optional<Json::Value> parsed = parseJson(text.value(), &why, options);
  // `why` keeps its first text when the document parses but is, say, an array; parseJson replaces
  // it when parsing fails.
  if (!parsed || !parsed->isObject()) {
    warning = "host configuration " + path.string() + " is unusable (" + why + "); using defaults";
    return {};
  }
  const Json::Value& root = *parsed;
  Values values;
  for (const auto& key : root.getMemberNames()) {
    const Json::Value& v = root[key];
    switch (v.type()) {
      case Json::stringValue: values[key] = v.asString(); break;
      case Json::booleanValue: values[key] = v.asBool(); break;
      case Json::intValue: values[key] = static_cast<std::int64_t>(v.asInt64()); break;
      case Json::uintValue:
        // A number above 9223372036854775807 has no signed form, and its key is skipped. Others
        // are stored like signed ones, so hostInteger finds both.
        if (v.isInt64()) values[key] = static_cast<std::int64_t>(v.asInt64());
        break;
      case Json::realValue: values[key] = v.asDouble(); break;
      default: break;  // arrays, objects and null are not configuration values here
    }
  }
  return values;
}

// Runs `fn` on the loaded values under the lock. The first call loads the
// file; its warning goes out after the lock is released, because the debug
// output itself reads the configuration.
template <class Fn>
auto withValues(Fn&& fn) {
  State& s = state();
  std::string warning;
  // `fn` runs with this lock held and must not come back here, as a std::mutex cannot be locked
  // twice by one thread. It has to return copies, because references into the map are unprotected
  // once the lock is gone.
  std::unique_lock lock(s.mutex);
  if (!s.loaded) {
    s.values = loadFile(warning);
    // Set before the warning is logged, so a lookup made by the logging finds the values loaded
    // and does not start over.
    s.loaded = true;
  }
  if (warning.empty()) return fn(s.values);
  auto result = fn(s.values);
  lock.unlock();
  logWarning(warning);
  return result;
}

// The stored type must match exactly, without conversion: "5000" in quotes or 5000.0 in the file
// is no integer, and hostInteger returns nothing for it.
template <class T>
std::optional<T> lookup(std::string_view key) {
  return withValues([&](const Values& values) -> std::optional<T> {
    auto found = values.find(key);
    if (found == values.end()) return std::nullopt;
    if (const T* value = std::get_if<T>(&found->second)) return *value;
    return std::nullopt;
  });
}

// Zero and negative numbers count as unset and give the fallback.
std::chrono::milliseconds positiveOr(std::string_view key, std::chrono::milliseconds fallback) {
  auto value = hostInteger(key);
  if (value && *value > 0) return std::chrono::milliseconds(*value);
  return fallback;
}

// A variable that is set but empty counts as no display.
bool hasDisplay() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 && *x11) || (wayland && *wayland);
}

}  // namespace

std::filesystem::path hostConfigPath() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  std::filesystem::path base;
  // With /cfg in the variable the result is /cfg/veltrax/host.json. A relative or empty value is
  // ignored, so the file's place does not depend on the working directory.
  if (xdg && std::filesystem::path(xdg).is_absolute()) {
    base = xdg;
  } else {
    base = detail::userHome() / ".config";
  }
  return base / "veltrax" / "host.json";
}

std::optional<std::string> hostString(std::string_view key) { return lookup<std::string>(key); }
std::optional<std::int64_t> hostInteger(std::string_view key) { return lookup<std::int64_t>(key); }
std::optional<bool> hostBool(std::string_view key) { return lookup<bool>(key); }

HttpTimeouts httpTimeouts() {
  HttpTimeouts defaults;
  return HttpTimeouts{positiveOr("http_connect_timeout_ms", defaults.connect),
                      positiveOr("http_read_timeout_ms", defaults.read),
                      positiveOr("http_write_timeout_ms", defaults.write)};
}

// The `launcher` key wins. Any other word counts as unset, and then the display decides, so a
// machine without one records addresses instead of starting a browser.
LauncherMode launcherMode() {
  const auto mode = hostString("launcher");
  if (mode == "record") return LauncherMode::Record;
  if (mode == "xdg-open") return LauncherMode::XdgOpen;
  return hasDisplay() ? LauncherMode::XdgOpen : LauncherMode::Record;
}

bool recordingLauncherAnswer() { return hostBool("launcher_answer").value_or(true); }

NetworkOverride networkOverride() {
  // An empty optional equals neither word, so a missing key ends in None just as an unknown word
  // does.
  const auto mode = hostString("network");
  if (mode == "online") return NetworkOverride::Online;
  if (mode == "offline") return NetworkOverride::Offline;
  return NetworkOverride::None;
}

// No server of ours exists, so the defaults point at this machine.
std::string serverTimeUrl() {
  return hostString("server_time_url").value_or("http://127.0.0.1:8470/time");
}

std::string adServerBaseUrl() {
  return hostString("ad_server_base_url").value_or("http://127.0.0.1:8470/adwick/");
}

// Starts from the file and not from the map, so temporary values of setHostValue stay off the disk
// and keys that loadFile skips, such as arrays, survive. An error return leaves the value in
// memory as it was.
Result<void> storeHostValue(const std::string& key, const HostValue& value) {
  // One writer at a time: two stores racing would each drop the other's key.
  static std::mutex writeMutex;
  std::lock_guard writing(writeMutex);
  const auto path = hostConfigPath();
  Json::Value root(Json::objectValue);
  auto text = readFile(path, kHostConfigCap);
  if (text) {
    JsonReadOptions options;
    options.failIfExtra = true;
    options.keepComments = true;
    std::optional<Json::Value> parsed = parseJson(text.value(), nullptr, options);
    if (parsed && parsed->isObject()) {
      root = std::move(*parsed);
    } else {
      // Never written over: the player's own keys stay readable aside.
      if (auto kept = keepAside(path, "damaged"); !kept) return kept.error();
      logWarning("host configuration " + path.string() + " was unusable; kept aside as host.json.damaged");
    }
  } else if (text.error().code() != ErrorCode::NotFound) {
    // Going on would replace a file whose keys could not be read.
    return text.error();
  }
  std::visit([&](const auto& v) {
    using V = std::decay_t<decltype(v)>;
    if constexpr (std::is_same_v<V, std::int64_t>) {
      // The cast names jsoncpp's own 64-bit type, which keeps the choice of constructor clear
      // where the two types differ.
      root[key] = Json::Value(static_cast<Json::Int64>(v));
    } else {
      root[key] = Json::Value(v);
    }
  }, value);
  Json::StreamWriterBuilder writer;
  writer["indentation"] = "  ";
  std::error_code error;
  std::filesystem::create_directories(path.parent_path(), error);
  if (auto written = writeFileAtomic(path, Json::writeString(writer, root) + "\n"); !written) return written.error();
  // Still under writeMutex, so two stores of one key leave the same last value in the file and in
  // memory.
  setHostValue(key, value);
  return {};
}

void reloadHostConfig() {
  State& s = state();
  std::string warning;
  {
    std::lock_guard lock(s.mutex);
    // Replaces the whole map; values that were set only in memory are gone afterwards.
    s.values = loadFile(warning);
    s.loaded = true;
  }
  if (!warning.empty()) logWarning(warning);
}

void setHostValue(std::string key, HostValue value) {
  withValues([](const Values&) { return 0; });  // load first, so the file cannot overwrite this later
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.values[std::move(key)] = std::move(value);
}

void removeHostValue(std::string_view key) {
  // Loads first here too: otherwise a later first lookup would bring the key back from the file.
  withValues([](const Values&) { return 0; });
  State& s = state();
  std::lock_guard lock(s.mutex);
  if (auto found = s.values.find(key); found != s.values.end()) s.values.erase(found);
}

// Puts a value in place for the object's lifetime. An empty `previous_` means the key was absent
// and is removed again at the end. Nested objects must end in reverse order: with 1 stored, an
// outer 2 and an inner 3, the inner one restores 2 and the outer one 1.
ScopedHostValue::ScopedHostValue(std::string key, HostValue value) : key_(std::move(key)) {
  previous_ = withValues([&](const Values& values) -> std::optional<HostValue> {
    auto found = values.find(key_);
    if (found == values.end()) return std::nullopt;
    return found->second;
  });
  setHostValue(key_, std::move(value));
}

ScopedHostValue::~ScopedHostValue() {
  if (previous_) {
    setHostValue(key_, *previous_);
  } else {
    removeHostValue(key_);
  }
}

}  // namespace platform
