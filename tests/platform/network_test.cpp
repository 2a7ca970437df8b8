/*
 * Tests how connectivity is graded as none, local or internet. classifyNetwork is fed text in the
 * format of the kernel's route tables plus a list of interfaces, and readNetworkInterfaces is run
 * on a fake sysfs tree. The later tests go through networkLevel, where the "network" host value
 * either forces an answer or, as "auto", leaves it to the real tables. The last one follows the
 * change event, which checkNetworkNow raises when its answer differs from the one before.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/HostConfig.h"
#include "platform/Network.h"
#include "temp_folder.h"

namespace platform {
namespace {

const char* kIpv4Header =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
// A destination and mask of all zeros make this a default route. Flags are hex, and 0003 is "up"
// (1) plus "uses a gateway" (2).
const char* kIpv4Default = "eth0\t00000000\t0101A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n";
// The mask 00FFFFFF is not zero, so this route covers one subnet and gives no way out to the
// internet.
const char* kIpv4Subnet = "eth0\t0001A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n";
// Same route as kIpv4Default, but flags 0002 lack the "up" bit, so it must not count.
const char* kIpv4DefaultDown = "eth0\t00000000\t0101A8C0\t0002\t0\t0\t100\t00000000\t0\t0\t0\n";
const char* kIpv6Default =
    "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
    "fe800000000000000000000000000001 00000400 00000001 00000000 00000003     wlan0\n";
// A default route by its zero destination and prefix length, but the lowest flag bit, "up", is
// clear in 00200200 and it sits on lo. Systems without IPv6 connectivity list such an entry, so
// matching on the destination alone would report internet access.
const char* kIpv6Unreachable =
    "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
    "00000000000000000000000000000000 ffffffff 00000001 00000000 00200200       lo\n";
// The prefix length is hex as well: 40 means 64 bits, so this is a link-local route and not a
// default one.
const char* kIpv6Link =
    "fe800000000000000000000000000000 40 00000000000000000000000000000000 00 "
    "00000000000000000000000000000000 00000100 00000001 00000000 00000001    wlan0\n";

struct RouteCase {
  const char* name;
  std::string ipv4;
  std::string ipv6;
  std::vector<NetworkInterface> interfaces;
  NetworkLevel expected;
};

TEST(NetworkTest, RouteTable) {
  const NetworkInterface lo{"lo", true, true};
  const NetworkInterface ethUp{"eth0", true, false};
  const NetworkInterface ethDown{"eth0", false, false};
  const NetworkInterface wlanUp{"wlan0", true, false};
  const std::string header = kIpv4Header;
  // Internet access needs a default route that is marked up and runs through a listed interface
  // that is up. Failing that, one non-loopback interface that is up gives local access, and
  // otherwise the answer is none. So the eth0 default route gives none when eth0 is down, but
  // local access when just wlan0 is listed, because wlan0 is up although the route does not use
  // it.
  const RouteCase cases[] = {
      {"IPv4 default route", header + kIpv4Subnet + kIpv4Default, "", {lo, ethUp}, NetworkLevel::InternetAccess},
      {"IPv6 default route", header, kIpv6Link + std::string(kIpv6Default), {lo, wlanUp}, NetworkLevel::InternetAccess},
      {"default route on a down interface", header + kIpv4Default, "", {lo, ethDown}, NetworkLevel::None},
      {"route not marked up", header + kIpv4DefaultDown, "", {lo, ethUp}, NetworkLevel::LocalAccess},
      {"only a subnet route", header + kIpv4Subnet, "", {lo, ethUp}, NetworkLevel::LocalAccess},
      {"unreachable default on loopback", header, kIpv6Unreachable, {lo, ethUp}, NetworkLevel::LocalAccess},
      {"loopback only", header, kIpv6Unreachable, {lo}, NetworkLevel::None},
      {"default route on an unknown interface", header + kIpv4Default, "", {lo, wlanUp}, NetworkLevel::LocalAccess},
      {"empty files", "", "", {}, NetworkLevel::None},
      {"garbage lines", header + "eth0 zz\nnot a route at all\n", "short line\n", {ethUp}, NetworkLevel::LocalAccess},
  };
  for (const auto& c : cases) EXPECT_EQ(classifyNetwork(c.ipv4, c.ipv6, c.interfaces), c.expected) << c.name;
}

TEST(NetworkTest, InterfacesAreUpWhenConfiguredUpAndOperational) {
  platform_test::TempFolder sys;
  auto add = [&](const char* name, const char* flags, const char* operstate) {
    std::filesystem::create_directories(sys / name);
    std::ofstream(sys / name / "flags") << flags << "\n";
    if (operstate) std::ofstream(sys / name / "operstate") << operstate << "\n";
  };
  // Bit 0 of the flags means configured up and bit 3 means loopback: 0x1003 has the first, 0x82
  // has neither and 0x9 has both. An operstate of "unknown" counts as operational, since loopback
  // and tunnel devices commonly report it, while "dormant" does not.
  add("eth0", "0x1003", "up");
  add("eth1", "0x1003", "down");  // unplugged cable
  add("ifb0", "0x82", "down");    // configured down
  add("lo", "0x9", "unknown");
  add("tun0", "0x1091", "unknown");
  add("wlan0", "0x1003", "dormant");
  add("odd", "not-hex", "up");

  const auto interfaces = readNetworkInterfaces(sys.path());
  std::vector<std::string> summary;
  for (const auto& i : interfaces) summary.push_back(i.name + (i.up ? " up" : " down") + (i.loopback ? " loopback" : ""));
  // "odd" is missing because its flags do not parse. The list is compared in name order, which
  // directory iteration alone does not promise.
  EXPECT_EQ(summary, (std::vector<std::string>{"eth0 up", "eth1 down", "ifb0 down", "lo up loopback", "tun0 up",
                                                "wlan0 down"}));
  EXPECT_TRUE(readNetworkInterfaces(sys / "missing").empty());
}

TEST(NetworkTest, WithoutOverrideTheKernelTablesDecide) {
  // "auto" keeps a setting on the host from forcing the answer.
  ScopedHostValue automatic("network", std::string("auto"));
  auto read = [](const char* path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  // The expected value is computed from the same live inputs, so the test passes with or without a
  // connection.
  EXPECT_EQ(networkLevel(),
            classifyNetwork(read("/proc/net/route"), read("/proc/net/ipv6_route"), readNetworkInterfaces()));
}

TEST(NetworkTest, HostConfigurationOverrides) {
  {
    ScopedHostValue online("network", std::string("online"));
    EXPECT_EQ(networkLevel(), NetworkLevel::InternetAccess);
  }
  ScopedHostValue offline("network", std::string("offline"));
  EXPECT_EQ(networkLevel(), NetworkLevel::None);
}

TEST(NetworkTest, ChangeEventFiresOnlyWhenTheAnswerFlips) {
  ScopedHostValue mode("network", std::string("offline"));
  checkNetworkNow();  // whatever an earlier check saw, the answer is now "none"
  std::vector<NetworkLevel> seen;
  // The handler writes to the local vector by reference, so it has to be removed before the test
  // returns.
  const EventToken token = networkStatusChanged().add([&](NetworkLevel level) { seen.push_back(level); });
  checkNetworkNow();
  setHostValue("network", std::string("online"));
  EXPECT_EQ(checkNetworkNow(), NetworkLevel::InternetAccess);
  checkNetworkNow();
  setHostValue("network", std::string("offline"));
  checkNetworkNow();
  networkStatusChanged().remove(token);
  // Four checks follow the registration: offline, online, online, offline. Just the second and
  // fourth differ from the check before them, hence two events.
  EXPECT_EQ(seen, (std::vector<NetworkLevel>{NetworkLevel::InternetAccess, NetworkLevel::None}));
}

}  // namespace
}  // namespace platform
