#include "platform/Network.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <mutex>
#include <optional>
#include <sstream>

#include "platform/Files.h"
#include "platform/HostConfig.h"
#include "TextHelpers.h"

namespace platform {
namespace {

constexpr std::size_t kRouteFileCap = 4 * 1024 * 1024;
constexpr unsigned kRouteUp = 0x0001;      // RTF_UP
constexpr unsigned kRouteReject = 0x0200;  // RTF_REJECT: "unreachable" placeholders
constexpr unsigned kInterfaceUp = 0x1;        // IFF_UP
constexpr unsigned kInterfaceLoopback = 0x8;  // IFF_LOOPBACK

std::optional<unsigned long long> parseHex(std::string_view text) {
  unsigned long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

using text::trimmed;

std::vector<std::string> fields(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string field; in >> field;) out.push_back(std::move(field));
  return out;
}

// Interfaces carrying a default route, from either routing table.
std::vector<std::string> defaultRouteInterfaces(std::string_view ipv4Routes, std::string_view ipv6Routes) {
  std::vector<std::string> found;
  // Iface Destination Gateway Flags RefCnt Use Metric Mask MTU Window IRTT; first line is a header.
  std::istringstream v4{std::string(ipv4Routes)};
  std::string line;
  std::getline(v4, line);
  while (std::getline(v4, line)) {
    const auto f = fields(line);
    if (f.size() < 8) continue;
    const auto destination = parseHex(f[1]);
    const auto flags = parseHex(f[3]);
    const auto mask = parseHex(f[7]);
    if (destination == 0ull && mask == 0ull && flags && (*flags & kRouteUp) && !(*flags & kRouteReject)) {
      found.push_back(f[0]);
    }
  }
  // Destination PrefixLen Source PrefixLen NextHop Metric RefCnt Use Flags Iface; no header.
  std::istringstream v6{std::string(ipv6Routes)};
  while (std::getline(v6, line)) {
    const auto f = fields(line);
    if (f.size() < 10) continue;
    const bool anyDestination = f[0] == std::string(32, '0') && parseHex(f[1]) == 0ull;
    const auto flags = parseHex(f[8]);
    if (anyDestination && flags && (*flags & kRouteUp) && !(*flags & kRouteReject)) found.push_back(f[9]);
  }
  return found;
}

struct State {
  std::mutex mutex;
  std::optional<NetworkLevel> lastChecked;
};

State& state() {
  // Never destroyed: threads and other singletons may still use it while the process exits.
  static auto* instance = new State;
  return *instance;
}

}  // namespace

std::vector<NetworkInterface> readNetworkInterfaces(const std::filesystem::path& sysClassNet) {
  std::vector<NetworkInterface> interfaces;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(sysClassNet, error)) {
    auto flagsText = readFile(entry.path() / "flags", 256);
    if (!flagsText) continue;
    std::string value = trimmed(flagsText.value());
    if (value.starts_with("0x")) value.erase(0, 2);
    const auto flags = parseHex(value);
    if (!flags) continue;
    // Configured up is not enough: an unplugged cable keeps its default
    // route. The operational state says whether the link works; virtual
    // links (loopback, tunnels) report "unknown" while working.
    auto operstate = readFile(entry.path() / "operstate", 256);
    const std::string state = operstate ? trimmed(operstate.value()) : "unknown";
    const bool up = (*flags & kInterfaceUp) && (state == "up" || state == "unknown");
    interfaces.push_back({entry.path().filename().string(), up, (*flags & kInterfaceLoopback) != 0});
  }
  std::sort(interfaces.begin(), interfaces.end(),
            [](const auto& a, const auto& b) { return a.name < b.name; });
  return interfaces;
}

NetworkLevel classifyNetwork(std::string_view ipv4Routes, std::string_view ipv6Routes,
                             const std::vector<NetworkInterface>& interfaces) {
  const auto routed = defaultRouteInterfaces(ipv4Routes, ipv6Routes);
  bool anyUp = false;
  for (const auto& interface : interfaces) {
    if (!interface.up || interface.loopback) continue;
    anyUp = true;
    if (std::find(routed.begin(), routed.end(), interface.name) != routed.end()) {
      return NetworkLevel::InternetAccess;
    }
  }
  return anyUp ? NetworkLevel::LocalAccess : NetworkLevel::None;
}

NetworkLevel networkLevel() {
  switch (networkOverride()) {
    case NetworkOverride::Online: return NetworkLevel::InternetAccess;
    case NetworkOverride::Offline: return NetworkLevel::None;
    case NetworkOverride::None: break;
  }
  const auto v4 = readFile("/proc/net/route", kRouteFileCap);
  const auto v6 = readFile("/proc/net/ipv6_route", kRouteFileCap);
  return classifyNetwork(v4 ? v4.value() : std::string(), v6 ? v6.value() : std::string(), readNetworkInterfaces());
}

Event<NetworkLevel>& networkStatusChanged() {
  // Never destroyed: threads and other singletons may still use it while the process exits.
  static auto* event = new Event<NetworkLevel>;
  return *event;
}

NetworkLevel checkNetworkNow() {
  const NetworkLevel level = networkLevel();
  bool changed = false;
  {
    State& s = state();
    std::lock_guard lock(s.mutex);
    changed = s.lastChecked.has_value() && *s.lastChecked != level;
    s.lastChecked = level;
  }
  if (changed) networkStatusChanged().raise(level);
  return level;
}

}  // namespace platform
