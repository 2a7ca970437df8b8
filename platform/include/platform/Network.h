#pragma once
// Network connectivity: internet access when the kernel has a default route
// (IPv4 or IPv6) on an interface that is up; local access when only other
// interfaces are up. Host configuration "network": "online"/"offline" overrides.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Event.h"

namespace platform {

enum class NetworkLevel { None, LocalAccess, InternetAccess };

// The answer now, asked afresh.
NetworkLevel networkLevel();

// Asks afresh and raises networkStatusChanged() when the answer differs from
// the previous check. The UI dispatcher's timer calls this every few seconds.
NetworkLevel checkNetworkNow();

// Raised (on the thread calling checkNetworkNow) when the level flips.
Event<NetworkLevel>& networkStatusChanged();

struct NetworkInterface {
  std::string name;
  bool up = false;
  bool loopback = false;
};

// The interfaces under /sys/class/net (or a folder laid out like it), by name.
std::vector<NetworkInterface> readNetworkInterfaces(const std::filesystem::path& sysClassNet = "/sys/class/net");

// The classification on given inputs: the text of /proc/net/route and
// /proc/net/ipv6_route and the interfaces with their state.
NetworkLevel classifyNetwork(std::string_view ipv4Routes, std::string_view ipv6Routes,
                             const std::vector<NetworkInterface>& interfaces);

}  // namespace platform
