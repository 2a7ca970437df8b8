#pragma once
// Host configuration: an optional JSON object in
// $XDG_CONFIG_HOME/veltrax/host.json (default ~/.config/veltrax/host.json),
// read on first use. Unknown keys are ignored; a broken file gives the
// defaults and one warning. Service addresses and account identifiers live
// here and nowhere in the source; never log their values.
//
// Keys read by the platform layer:
//   "device_family"            text, e.g. "Windows.Mobile" (default "Windows.Desktop")
//   "package_version"          text, four-part version (default: the build's)
//   "processor_architecture"   text (default from uname)
//   "system_product_name"      text (default from DMI, else "Linux")
//   "home_region"              text (default from the locale, else "ZZ")
//   "launcher"                 "xdg-open" or "record" (default: record without a display)
//   "launcher_answer"          bool, what the recording launcher answers (default true)
//   "network"                  "online" or "offline" (default: from the routing table)
//   "http_connect_timeout_ms"  integer (default 5000)
//   "http_read_timeout_ms"     integer (default 10000)
//   "http_write_timeout_ms"    integer (default 10000)
//   "server_time_url"          text (default on the loopback address)
//   "ad_server_base_url"       text (default on the loopback address)
//   "log_file"                 text, path the debug output is appended to
// Other components read their own keys through hostString() and friends.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/Error.h"

namespace platform {

// A scalar value of the configuration. Arrays and objects are not kept.
using HostValue = std::variant<std::string, std::int64_t, double, bool>;

// The file the configuration is read from (it need not exist).
std::filesystem::path hostConfigPath();

// Top-level values by key; empty when absent or of another type.
std::optional<std::string> hostString(std::string_view key);
std::optional<std::int64_t> hostInteger(std::string_view key);
std::optional<bool> hostBool(std::string_view key);

struct HttpTimeouts {
  std::chrono::milliseconds connect{5000};
  std::chrono::milliseconds read{10000};
  std::chrono::milliseconds write{10000};
};
HttpTimeouts httpTimeouts();

enum class LauncherMode { XdgOpen, Record };
// "launcher" when set; otherwise Record when neither DISPLAY nor
// WAYLAND_DISPLAY is set, else XdgOpen.
LauncherMode launcherMode();
bool recordingLauncherAnswer();

enum class NetworkOverride { None, Online, Offline };
NetworkOverride networkOverride();

std::string serverTimeUrl();
std::string adServerBaseUrl();

// Writes one value into the file and into the values in memory, keeping the
// file's other keys and its comments; the write is atomic. A file that is
// not a JSON object is kept aside (host.json.damaged) and logged, and a new
// one holds just this value. The error says why the file was not written.
Result<void> storeHostValue(const std::string& key, const HostValue& value);

// Reads the file again, dropping values set through the test API.
void reloadHostConfig();

// Test API: set or remove one value in memory (the file is not touched).
void setHostValue(std::string key, HostValue value);
void removeHostValue(std::string_view key);

// Tests: sets a value for the lifetime of the object and restores the
// previous state afterwards.
class ScopedHostValue {
 public:
  ScopedHostValue(std::string key, HostValue value);
  ~ScopedHostValue();
  ScopedHostValue(const ScopedHostValue&) = delete;
  ScopedHostValue& operator=(const ScopedHostValue&) = delete;

 private:
  std::string key_;
  std::optional<HostValue> previous_;
};

}  // namespace platform
