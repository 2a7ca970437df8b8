/*
 * Describes the device and the installed package as strings. Apart from the advertising id, the
 * values it reports come from the host configuration when set there. Otherwise they fall back to a
 * constant or to what the system tells: uname for the processor, a sysfs file for the product name
 * and the locale variables for the region. Failed lookups end in a fixed default rather than an
 * error.
 */
#include "platform/Device.h"

#include <sys/utsname.h>

#include <cctype>
#include <cstdlib>

#include "platform/Files.h"
#include "platform/HostConfig.h"
#include "TextHelpers.h"

#ifndef VELTRAX_PACKAGE_VERSION
#error "the build passes the package version"
#endif

namespace platform {
namespace {

using text::isSet;
using text::trimmed;

}  // namespace

std::string deviceFamily() { return hostString("device_family").value_or("Windows.Desktop"); }

std::string packageVersion() { return hostString("package_version").value_or(VELTRAX_PACKAGE_VERSION); }

std::string packageName() { return hostString("package_name").value_or(std::string(kPackageName)); }

std::string packageFamilyName() {
  return hostString("package_family_name").value_or(std::string(kPackageFamilyName));
}

// Folds the spellings of one architecture together: "amd64" gives "X64" and "armv8l" gives
// "Arm64". An unlisted name such as "riscv64" comes back unchanged.
std::string architectureFromMachine(std::string_view machine) {
  if (machine == "x86_64" || machine == "amd64") return "X64";
  if (machine == "i386" || machine == "i486" || machine == "i586" || machine == "i686" || machine == "x86") {
    return "X86";
  }
  if (machine == "aarch64" || machine == "arm64" || machine.starts_with("armv8")) return "Arm64";
  return std::string(machine);
}

std::string processorArchitecture() {
  if (auto configured = hostString("processor_architecture")) return *configured;
  utsname info{};
  if (uname(&info) != 0) return "Unknown";
  return architectureFromMachine(info.machine);
}

std::string systemProductName() {
  if (auto configured = hostString("system_product_name")) return *configured;
  // A file that is unreadable, over 4096 bytes or blank after trimming leads to "Linux".
  auto product = readFile("/sys/class/dmi/id/product_name", 4096);
  if (product) {
    std::string name = trimmed(product.value());
    if (!name.empty()) return name;
  }
  return "Linux";
}

// Strips the modifier, then the encoding, and takes what follows the underscore:
// "de_at.UTF-8@euro" becomes "de_at", then "AT". "C.UTF-8" has no underscore and "es_419" no
// two-letter region, so both give "ZZ".
std::string regionFromLocale(std::string_view locale) {
  locale = locale.substr(0, locale.find('@'));
  locale = locale.substr(0, locale.find('.'));
  const auto underscore = locale.find('_');
  if (underscore == std::string_view::npos) return "ZZ";
  std::string region(locale.substr(underscore + 1));
  const bool twoLetters = region.size() == 2 && std::isalpha(static_cast<unsigned char>(region[0])) &&
                          std::isalpha(static_cast<unsigned char>(region[1]));
  if (!twoLetters) return "ZZ";
  for (auto& c : region) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return region;
}

std::string homeRegion() {
  if (auto configured = hostString("home_region")) return *configured;
  // The first variable that is set decides, even without a region: LC_ALL=C gives "ZZ" although
  // LANG may be de_DE.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (isSet(value)) return regionFromLocale(value);
  }
  return "ZZ";
}

std::string advertisingId() { return ""; }

}  // namespace platform
